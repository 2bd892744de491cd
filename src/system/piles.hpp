// Piles as beam elements coupled to the soil, and the rigid caps that join
// their heads: the element matrices, their rotation for inclined piles, the
// pile equations in the system, the coupling of pile and soil displacements
// at the load-line nodes, and the condensation of capped heads.
#pragma once

#include <cmath>

#include "model/stcomun_s.hpp"

namespace zk {

using mat13 = fmat<double, 13, 13>;  // element stiffness, mass, dynamic stiffness
using mat13x9 = fmat<double, 13, 9>; // element load matrix (13 forces from 9 tractions)
using mat5x6 = fmat<double, 5, 6>;   // capped head motion from the cap's six reference unknowns

// Distance between nodes a and b: the length of the element with first
// node a and third node b.
inline double node_distance(int a, int b) {
  const double dx = cm.x(b) - cm.x(a), dy = cm.y(b) - cm.y(a), dz = cm.z(b) - cm.z(a);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ---- Element matrices in the pile's local axes (axis z along the pile)
void matrizk(double xl, mat13& ak, int il);
void matrizm(double xl, mat13& am, int il);
void matrizq(double xl, mat13x9& aq);

// ---- Rotation of an inclined element to global axes
void inv(const mat13& ain, mat13& aout);
void rotatematrix(mat13& xmat, int il);
void rotatematrixq(mat13x9& aq, int il);

// ---- Pile equations of one element in the system
// Rows, columns and fixed flags of the 13 element degrees of freedom of the
// element with first node ni of line il: ifijo(a) = 1 for a degree of
// freedom prescribed by an end condition (no row, no column); the head
// flags are formed only when with_head is true.
struct pile_dof_map {
  fmat<int, 13> ifijo, row, col;
};
pile_dof_map element_dof_map(int il, int ni, bool with_head);
void assemble_kp(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int il, int ni, const mat13& akd);
void assemble_q(farray<cplx, 2>& amat, int il, int ni, const mat13x9& aq);
void assemble_q_f(farray<cplx, 2>& bmat, int il, int ni, const mat13x9& aq);

// ---- Coupling of the pile to the soil equations of its nodes, after the
// line's elements: xl1 the length of the first element, xl of the last, mp
// the cap matrix of a capped head (unused otherwise).
void soil_coupling(int il, farray<cplx, 2>& amat, farray<cplx, 2>& bmat, farray<int, 1>& nnflag, double xl1,
                   double xl, const mat5x6& mp);

// ---- Rigid caps: the head of a capped pile through the cap's reference
// unknowns
// Column of the j-th (1..6) reference unknown of cap c: the five head
// unknowns of its first reference pile, then the one its second keeps.
inline int cap_reference_column(int c, int j) {
  return j <= 5 ? cm.icolumu(cm.nnlcf(cm.penrig(c, 1))) + j - 1 : cm.icolumu(cm.nnlcf(cm.penrig(c, 2)));
}
void matrizmpa(int il, mat5x6& mp);
void matrizmpb(int il, mat5x6& mp);
void matrizmppa(int il, mat5x6& mp);
void matrizmppb(int il, mat5x6& mp);
// The one of the four above that fits the role of capped pile il.
void cap_head_matrix(int il, mat5x6& mp);
void assemble_kmp(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int il, int ni, const mat13& akd, const mat5x6& mp);
void assemble_ipa_condensar(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int il, const mat5x6& mp);

}  // namespace zk
