// Scatter of one boundary element's kernel blocks into the system.
//
// For one collocation point, one element and one symmetry image the
// integrators produce hel (traction kernel times shape functions, free term
// included) and gel (displacement kernel times shape functions):
// entry (i, 4(j-1)+k) is the coefficient of component k of element node j in
// equation i of the collocation point.  `assemble` adds them, multiplied by
// the image's symmetry factors, into the system: a coefficient whose nodal
// value is unknown goes to that unknown's column of amat, one whose value is
// prescribed goes, times the value, to right-hand side column 1 of bmat.
// Which value is unknown follows from the contour type of the element, the
// boundary-condition codes of the contour and, on an interface, the medium
// of the domain being integrated.  With an incident wave in the domain the
// equations are written for the scattered field and the incident terms go
// to every right-hand side column.
#pragma once

#include <complex>
#include <vector>

#include "model/codes.hpp"
#include "model/farray.hpp"

namespace zk {

using cplx = std::complex<double>;

// True for a contour type that the scatter can assemble: every type of the
// input format except the closure type 10 (`cierre`), whose closure relation
// nothing in the system computes.  The input reader refuses a model that
// holds a contour for which this is false.
constexpr bool assemble_supports_contour_type(int icon) {
  return icon_defined(icon) && icon != cierre;
}

// The additions of one element into the equations of one collocation point
// (rows r to r + 3 of amat and bmat), gathered privately before they reach
// the system: the blocks of the element's four symmetry images go into the
// same entries, so a loop sums them here and adds the sum into the system
// in one short pass under the lock of those rows.  Each entry of amat is
// kept by element node and column offset from that node's first column, so
// entries are added exactly where `assemble` would add them, and only the
// entries written are added (no entry outside them is touched).
class row_patch {
 public:
  // Empties the patch for the collocation point's equations in the columns
  // of element iel (the row is set by the first `assemble_into`).
  void start(int iel);
  // First row of the equations, 0 while nothing was gathered.
  int row() const { return r_; }
  // Adds the gathered values into amat and bmat (nothing when empty).
  void add_into(farray<cplx, 2>& amat, farray<cplx, 2>& bmat) const;

  // Used by the scatter rules: row i (1..4) of the point, column `col` of
  // element node j (1..9, first column c_j, col - c_j < 8) or column h of
  // the right-hand sides.
  void set_row(int r);
  void add(int i, int j, int col, cplx v) {
    const int off = col - col_[j - 1];
    a_[i - 1][j - 1][off] += v;
    used_[i - 1][j - 1] = static_cast<unsigned char>(used_[i - 1][j - 1] | (1u << off));
  }
  void add_rhs(int i, int h, cplx v);

 private:
  static constexpr int kOffsets = 8;
  int r_ = 0, nnod_ = 0;
  int col_[9] = {};
  cplx a_[4][9][kOffsets];
  unsigned char used_[4][9] = {};
  std::vector<cplx> b_;     // (row - 1) nhip + h - 1
  std::vector<char> bused_;
  int nhip_ = 0;
};

// Gathers the blocks hel, gel of element `iel` for collocation node `nodo`
// into `patch`, as `assemble` adds them into the system; the patch must be
// started for iel, and every call gathered into one patch must write the
// same rows.  Same arguments and stops as `assemble`.
void assemble_into(row_patch& patch, int idom, int kc, int kcc, int iel, int nodo,
                   const fmat<double, 9, 3>& vnod, const fmat<double, 9, 3>& vnel,
                   const fmat<cplx, 4, 36>& hel, const fmat<cplx, 4, 36>& gel,
                   const farray<cplx, 2>& ui, const farray<cplx, 2>& ti,
                   const fmat<double, 9, 4>& fsim, int npa);

// Adds the blocks hel, gel of element `iel` (of contour `kc`) into the
// equations of collocation node `nodo` (on contour `kcc`) for domain `idom`.
//   amat (nx, nx), bmat (nx, nhipmax): updated, never overwritten.
//   vnod: unit normals at the element's nodes in the current image (the
//         contour's orientation sign applied); vnel: the same in the
//         element's own position, used for the incident traction.
//   ui (3 nnmax, nhipmax), ti (6 nnmax, nhipmax): incident displacements and
//         stresses (xx, xy, xz, yy, yz, zz) at the nodes.
//   xcierre, bcierre: closure relation of type 10; not used (type 10 is
//         refused at input, and stops the run if it ever reaches here).
//   fsim (9, 4): symmetry factors of the image, component 4 = pressure/flux.
//   npa: non-zero selects the three tip-load rows just before the node's
//         first row (first node of a load line with the tip load on).
// Adds only into rows r to r + 3 of amat and bmat, r = collocation_row(idom,
// kcc, nodo, npa); calls that may touch one row must not run at once (the
// loops hold a lock of those rows).  Keeps no state.
// Stops the run (status 1) for a type-10 contour and for a collocation node
// without equation rows in `idom`.
void assemble(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int idom, int kc, int kcc,
              int iel, int nodo, const fmat<double, 9, 3>& vnod,
              const fmat<double, 9, 3>& vnel, const fmat<cplx, 4, 36>& hel,
              const fmat<cplx, 4, 36>& gel, const farray<cplx, 2>& ui,
              const farray<cplx, 2>& ti, const farray<cplx, 2>& xcierre,
              const farray<cplx, 2>& bcierre, const fmat<double, 9, 4>& fsim, int npa);

// First equation row of collocation node `nodo` (on contour `kcc`) in
// domain `idom`; npa non-zero selects the tip-load rows.  0 when the node
// has no equations in idom.
int collocation_row(int idom, int kcc, int nodo, int npa);

}  // namespace zk
