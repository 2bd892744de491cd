// Closed line integrals around a quadratic boundary element.
//
// The static tangential part of the solid traction kernel,
// (n_j r,i - n_i r,j) / r^2, is a tangential derivative of 1/r, so by Stokes'
// theorem its integral over an element is a line integral around the
// element's boundary: with f = 1/r, (n x grad f)_q integrated over the surface
// equals the closed integral of f dx_q.  These routines return
//   vcon = (closed integral of dz/r, of dy/r, of dx/r),
// r the distance to the collocation point (xc, yc, zc), the boundary run in
// the sense of the element's node order (1 -> 2 -> 3 -> 1 on the triangle,
// 1 -> 3 -> 5 -> 7 -> 1 on the quadrilateral), i.e. positively about the
// element normal.  For a collocation node the sides through the node are
// left out: they cancel between the elements that share them.
#pragma once

namespace zk {

// 6-node triangle, collocation at local node kloc (sides through it skipped),
// 10-point Gauss rule per side.
void incurtri(const double* xe, const double* ye, const double* ze, double xc, double yc,
              double zc, int kloc, double vcon[3]);

// 9-node quadrilateral, collocation at local node kloc (sides through it
// skipped; none for the centre node 9), 10-point Gauss rule per side.
void incurcua(const double* xe, const double* ye, const double* ze, double xc, double yc,
              double zc, int kloc, double vcon[3]);

// 6-node triangle and a collocation point inside it: the whole boundary,
// 20-point Gauss rule per side, gathered by the Telles map about the side
// point nearest to the collocation point when that point is close.  A
// point on the element's boundary lies on the sides marked in on_side
// (sides 1 to 3: nodes 2-4-1, 3-5-2, 3-6-1; null: none): those are left
// out, as the sides through a collocation node are.
void incurtri1(const double* xe, const double* ye, const double* ze, double xc, double yc,
               double zc, double vcon[3], const bool* on_side = nullptr);

// 9-node quadrilateral and a collocation point inside it, as incurtri1;
// sides 1 to 4: nodes 1-2-3, 3-4-5, 7-6-5, 1-8-7.
void incurcua1(const double* xe, const double* ye, const double* ze, double xc, double yc,
               double zc, double vcon[3], const bool* on_side = nullptr);

}  // namespace zk
