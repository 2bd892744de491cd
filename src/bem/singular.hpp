// Integration of an element that holds the collocation point.
//
// The element is split, in its natural coordinates, into straight
// sub-triangles that all have the collocation point as their first vertex.
// A collapsed (Duffy) map of the unit square onto each sub-triangle puts a
// factor into the integrand that vanishes like the distance from that
// vertex, so the 1/r and 1/r^2 kernels times the area element are bounded
// there and a product Gauss rule applies.  The static tangential part of the
// solid traction kernel, (1 - 2nu)(n_j r,i - n_i r,j) / (8 pi (1 - nu) r^2),
// is odd about the point and has no ordinary integral; it is integrated with
// the weight N_k - N_k(P), which vanishes at the point, and what that leaves
// out, N_k(P) times its integral over the element, is a closed line integral
// around the element's boundary (Stokes' theorem) added afterwards.  The
// jump (free) term is not part of these integrals.
#pragma once

#include "bem/kernel_dispatch.hpp"

namespace zk {

// One sub-triangle with vertex 1 at local node kloc, vertices (xiv(m),
// etav(m)) in natural coordinates ((L1, L2) on a triangle) and natural
// area `area`: adds the integrals of the kernels of the medium times the
// shape functions into hel and gel (all 9 node slots).  The unit normal at
// the field points is multiplied by sgim and reversed for an odd iori.
// nnod >= 9: quadrilateral, otherwise triangle.  20 x 20 points.
void triloc(const medium_s& m, const double xp[3], const double* xe, const double* ye,
            const double* ze, elem_block& hel, elem_block& gel, double area, const double xiv[3],
            const double etav[3], int nnod, int kloc, double sgim, int iori);
void triloc(int idom, const double xp[3], const double* xe, const double* ye, const double* ze,
            elem_block& hel, elem_block& gel, double area, const double xiv[3],
            const double etav[3], int nnod, int kloc, double sgim, int iori);

// As triloc for a collocation point inside the element, where the shape
// functions take the values fic; 32 x 32 points.
void triloc1(const medium_s& m, const double* fic, const double xp[3], const double* xe,
             const double* ye, const double* ze, elem_block& hel, elem_block& gel, double area,
             const double xiv[3], const double etav[3], double sgim, int iori, int nnod);
void triloc1(int idom, const double* fic, const double xp[3], const double* xe, const double* ye,
             const double* ze, elem_block& hel, elem_block& gel, double area,
             const double xiv[3], const double etav[3], double sgim, int iori, int nnod);

// Element blocks for the collocation point at local node kloc: node slots
// 1..nnod of hel and gel are overwritten with the singular integrals and,
// for the solid media, the contour term of the tangential part.
void locin(const medium_s& m, const double* xe, const double* ye, const double* ze,
           elem_block& hel, elem_block& gel, int kloc, int nnod, double sgim, int iori);
void locin(int idom, const double* xe, const double* ye, const double* ze, elem_block& hel,
           elem_block& gel, int kloc, int nnod, double sgim, int iori);

// The same for a collocation point xp inside the element at natural
// coordinates (xic, etac) ((L1, L2) on a triangle) with shape values fic.
// The point may also lie on the element's boundary, a natural coordinate
// at its bound within 1e-12 (xic or etac = +-1 on a quadrilateral, L1, L2
// or L3 = 0 on a triangle): the sub-triangles and the line integrals of
// the sides that hold it are left out, as at a collocation node, since the
// elements sharing those sides cancel them.
void locin1te(const medium_s& m, const double* xe, const double* ye, const double* ze,
              elem_block& hel, elem_block& gel, const double xp[3], double xic, double etac,
              const double* fic, double sgim, int iori, int nnod);
void locin1te(int idom, const double* xe, const double* ye, const double* ze, elem_block& hel,
              elem_block& gel, const double xp[3], double xic, double etac, const double* fic,
              double sgim, int iori, int nnod);

}  // namespace zk
