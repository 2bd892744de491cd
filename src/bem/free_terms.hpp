// Free terms of the boundary integral equations.
//
// The jump term of a collocation point depends on how the boundary faces
// meet there.  With the unit outward normals n_k of the faces around a
// vertex and the unit tangent a_k of the edge along which each face leaves
// the vertex, the scalar term is the interior solid angle over 4 pi and the
// static elastic term is the matrix
//   c_ij = cpot delta_ij - sum_k ((a_{k+1} - a_k) x n_k)_i n_kj / (8 pi (1 - nu)),
// the faces taken in their order around the vertex.  A point inside an
// element (a moved collocation point) is smooth and gets one half.
#pragma once

#include "bem/kernel_dispatch.hpp"
#include "bem/simetria.hpp"
#include "model/farray.hpp"

namespace zk {

// Unit normal vnf (dr/dxi x dr/deta, or dr/dL1 x dr/dL2, normalised) and the
// unit tangents of the two element edges that leave local node kloc: tan1
// towards the next corner of the element, tan2 towards the previous one
// (zero at the centre node of the quadrilateral).  nnod 6: triangle, 9:
// quadrilateral; any other value, or a node outside the element, stops.
void vec_cont_elem(int nnod, const double* xe, const double* ye, const double* ze, int kloc,
                   double vnf[3], double tan1[3], double tan2[3]);

// Scalar free term from nf faces: vnf(3, nf) unit outward normals, tan(3, nf)
// start tangents (column-major, three per face).  tol is the coplanarity
// tolerance used to order the faces (outside [1e-12, 1e-3] it is 1e-6).
// Faces that cannot be ordered around the vertex stop the run.
void calc_tlibre_pot(int nf, const double* vnf, const double* tan, double tol, double& cpot);

// Static elastic free-term matrix from the same face data.
void calc_tlibre_ela(int nf, const double* vnf, const double* tan, double tol, cplx xnu_d,
                     fmat<cplx, 3, 3>& cela);

// Adds the free term of boundary node `nodo` into the block of local node
// kloc of hel (entry (i, 4(kloc-1)+j)), from the elements ke(1..nesim_d,
// nodo, isd) that meet at the node, completed by their mirror images when
// the node lies on a plane of symmetry (a plane that planes declares one).  ktdom_d selects the entries: the
// elastic matrix for the solids, the scalar term for the pressure and the
// scalar fields (-jota times it for the pore pressure).
void tlibredp(cplx xnu_d, cplx jota_d, const farray<double, 1>& x, const farray<double, 1>& y,
              const farray<double, 1>& z, const farray<int, 1>& nconec,
              const farray<int, 2>& kconec, int ktdom_d, int nodo, int kloc, int nesim_d,
              const farray<int, 3>& ke, int isd, symmetry_planes planes, elem_block& hel);

// Adds the smooth free term of a collocation point inside an element, spread
// over the element's nnod nodes with the shape values fic at the point.
void freeterm1(int nnod, int ktdom_d, cplx jota_d, elem_block& hel, const double* fic);

}  // namespace zk
