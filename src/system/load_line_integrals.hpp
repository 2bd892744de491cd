// Integrals of the viscoelastic displacement fundamental solution over one
// 3-node load-line element against its quadratic shape functions: the
// displacement at a collocation point caused by the soil-pile tractions
// carried by the element.
#pragma once

#include "model/farray.hpp"
#include "model/stcomun_s.hpp"

namespace zk {

// gli(r, s, k): displacement component r at the collocation point due to a
// unit traction component s spread over the element with the shape
// function of its node k (1 tip side, 2 middle, 3 head side).  Rows and
// columns 1..3 are x, y, z; row and column 4 stay zero, as in the 4 x 4
// blocks of the boundary elements.
struct gli_block : fmat<cplx, 4, 12> {
  using fmat<cplx, 4, 12>::operator();
  cplx& operator()(int r, int s, int k) { return v[16 * (k - 1) + 4 * (s - 1) + (r - 1)]; }
  const cplx& operator()(int r, int s, int k) const { return v[16 * (k - 1) + 4 * (s - 1) + (r - 1)]; }
};

// Element (xe, ye, ze: its three nodes, as placed in the symmetry image)
// seen from a point xp off the pile axis.  The element is the straight
// chord from node 1 to node 3; node 2 is taken at its middle.  A 20-point
// Gauss rule, crowded by a Telles map about the point of the chord nearest
// to xp.  Domain idom must be viscoelastic.  Reads the model only.
void intufi_ext(int idom, const double xe[3], const double ye[3], const double ze[3], const double xp[3],
                gli_block& gli);

// Element seen from a point on or next to the axis of load line il: the
// mean of intufi_ext at the four points one pile radius away from xp along
// the pile's local x and y axes, on both sides.
void intufi_int(int idom, const double xe[3], const double ye[3], const double ze[3], const double xp[3],
                gli_block& gli, int il);

// The same mean across a section of the given radius whose two axes e1,
// e2 (unit vectors normal to the pile's axis, normal to each other) are
// given: in the order +e1, +e2, -e1, -e2.
void section_mean(int idom, const double xe[3], const double ye[3], const double ze[3], const double xp[3],
                  double radius, const double e1[3], const double e2[3], gli_block& gli);

// Foot of the perpendicular from xp to the axis of the element (xe, ye,
// ze: its three nodes as placed), the straight line through nodes 1 and 3
// extended beyond them, when xp lies closer to that axis than the pile
// radius: the point then lies inside the pile's section, or inside the
// cylinder that continues the pile beyond its ends.  Returns false, and
// leaves on_axis as it was, for a point on the pile's surface (within a
// relative 1e-6 of the radius) or farther.
bool in_pile_section(const double xe[3], const double ye[3], const double ze[3], double radius, const double xp[3],
                     double on_axis[3]);

// True when xp lies on the axis of the element (xe, ye, ze: its three
// nodes as placed): its offset from the chord through nodes 1 and 3 is
// below tol in every component and its projection falls between the two
// end nodes, ends included.  For a vertical element these are the tests
// |x - x1|, |y - y1| < tol and z1 <= z <= z3.
bool on_element_axis(const double xe[3], const double ye[3], const double ze[3], const double xp[3], double tol);

}  // namespace zk
