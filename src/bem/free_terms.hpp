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

#include <vector>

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

// Why faces cannot be ordered around a vertex: the face (1-based, in the
// order given) that no later face can follow, the later face whose start
// edge comes nearest to its plane and the angle (radians) between them.
struct face_order_failure {
  int face = 0, nearest = 0;
  double angle = 0;
};
// Whether the nf faces can be ordered around their vertex as the free
// terms order them: after each face the one whose start edge lies in its
// plane within tol (within a wider band of 0.1, the sine of 5.7 degrees,
// where none lies within tol: the faces of an open edge of a ground that
// is not quite flat); `why` says where not.
bool faces_in_order(int nf, const double* vnf, const double* tan, double tol, face_order_failure& why);

// Static elastic free-term matrix from the same face data.
void calc_tlibre_ela(int nf, const double* vnf, const double* tan, double tol, cplx xnu_d,
                     fmat<cplx, 3, 3>& cela);

// The faces that meet at boundary node `nodo`: the elements ke(1..nesim_d,
// nodo, isd), and their mirror images when the node lies on a plane of
// symmetry.  normals and tangents hold three values per face (unit outward
// normal, start tangent), element the element of each face.  smooth: the
// node is the centre of a quadrilateral (no faces are gathered);
// too_many: more than 20 faces with the images (`planes` names the case).
struct node_faces {
  std::vector<double> normals, tangents;
  std::vector<int> element;
  bool smooth = false, too_many = false;
  const char* planes = "";
  int count() const { return static_cast<int>(element.size()); }
};
node_faces faces_of_node(const farray<double, 1>& x, const farray<double, 1>& y, const farray<double, 1>& z,
                         const farray<int, 1>& nconec, const farray<int, 2>& kconec, int nodo, int nesim_d,
                         const farray<int, 3>& ke, int isd, symmetry_planes planes);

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
