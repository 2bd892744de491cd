// The finite-element equations of one pile element in the system: its
// dynamic stiffness with the end conditions of the pile, and its load
// matrix times the soil-pile tractions (unknowns with a ground mesh, known
// loads without one).
//
// The element equations read (K - w^2 M) u + Q q = end forces, q being the
// tractions the pile exerts on the soil.  A degree of freedom prescribed at
// a pile end has neither row nor column: its value times the stiffness
// column goes to the right-hand side.  A given end force or moment of a
// free end degree of freedom goes to the right-hand side of its row.
#include "system/piles.hpp"
#include "system/rhs_columns.hpp"

namespace zk {

namespace {

// Node of element degree of freedom a (1..13) relative to the element's
// first node, and its position among the degrees of freedom of that node.
constexpr int kNodeOffset[13] = {0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2};
constexpr int kPosition[13] = {0, 1, 2, 3, 4, 0, 1, 2, 0, 1, 2, 3, 4};

bool is_tip_element(int il, int ni) { return ni == cm.nnlci(il); }
bool is_head_element(int il, int ni) { return ni + 2 == cm.nnlcf(il); }
bool uncoupled(int node) { return cm.acoplam(node) == sin_acoplar; }

}  // namespace

pile_dof_map element_dof_map(int il, int ni, bool with_head) {
  pile_dof_map m;
  const int t = cm.nnlci(il), h = cm.nnlcf(il);
  if (is_tip_element(il, ni) && uncoupled(t) && cm.ncclcni(il) != libre)
    for (int k = 1; k <= 5; ++k) m.ifijo(k) = cm.kodepni(il, k) == desplazamiento ? 1 : 0;
  if (with_head && is_head_element(il, ni) && uncoupled(h) && cm.ncclcnf(il) == por_gdl)
    for (int k = 1; k <= 5; ++k) m.ifijo(8 + k) = cm.kodepnf(il, k) == desplazamiento ? 1 : 0;
  // The kept degrees of freedom of a node follow one another without gaps.
  int fixed_before = 0;
  for (int a = 1; a <= 13; ++a) {
    if (kPosition[a - 1] == 0) fixed_before = 0;
    const int n = ni + kNodeOffset[a - 1];
    if (m.ifijo(a) == 1) {
      ++fixed_before;
      continue;
    }
    m.row(a) = cm.ifila(n, 2) + kPosition[a - 1] - fixed_before;
    m.col(a) = cm.icolumu(n) + kPosition[a - 1] - fixed_before;
  }
  return m;
}

namespace {

// Row a of the element stiffness over the element degrees of freedom 1..nb:
// free ones into their own columns; the prescribed motion of fixed ones is
// returned, negated, as the row's right-hand side.
cplx stiffness_row(farray<cplx, 2>& amat, int il, const pile_dof_map& m, const mat13& akd, int a, int nb) {
  cplx rhs = 0.0;
  for (int b = 1; b <= nb; ++b) {
    if (m.ifijo(b) == 1) {
      rhs -= akd(a, b) * cm.vcclc(il, b);  // prescribed end motion
    } else {
      amat(m.row(a), m.col(b)) += akd(a, b);
    }
  }
  return rhs;
}

}  // namespace

void assemble_kp(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int il, int ni, const mat13& akd) {
  const pile_dof_map m = element_dof_map(il, ni, true);
  const bool tip_loads = is_tip_element(il, ni) && uncoupled(cm.nnlci(il));
  const bool head_loads = is_head_element(il, ni) && uncoupled(cm.nnlcf(il));
  for (int a = 1; a <= 13; ++a) {
    if (m.ifijo(a) == 1) continue;
    cplx rhs = stiffness_row(amat, il, m, akd, a, 13);
    // Given end forces and moments (zero except at ends given by degree of
    // freedom).
    if (a <= 5 && tip_loads) rhs += cm.vcclc(il, a);
    if (a >= 9 && head_loads) rhs += cm.vcclc(il, a);
    add_to_every_hypothesis(bmat, m.row(a), rhs);
  }
}

// The head element of a capped pile: its head moves as mp q, q the cap's six
// reference unknowns, so the head columns of the stiffness become
// akd(:, 9..13) mp on the columns of q.  The head rows are all present; the
// head carries no given end loads (the cap's forces are unknowns of their
// own).
void assemble_kmp(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int il, int ni, const mat13& akd,
                  const mat5x6& mp) {
  const pile_dof_map m = element_dof_map(il, ni, false);
  const int c = cm.nenclc(il);
  const bool tip_loads = is_tip_element(il, ni) && uncoupled(cm.nnlci(il));
  for (int a = 1; a <= 13; ++a) {
    if (m.ifijo(a) == 1) continue;
    cplx rhs = stiffness_row(amat, il, m, akd, a, 8);
    for (int k = 1; k <= 6; ++k) {
      double kmp = 0.0;
      for (int g = 1; g <= 5; ++g) kmp += akd(a, 8 + g) * mp(g, k);
      amat(m.row(a), cap_reference_column(c, k)) += kmp;
    }
    if (a <= 5 && tip_loads) rhs += cm.vcclc(il, a);
    add_to_every_hypothesis(bmat, m.row(a), rhs);
  }
}

void assemble_q(farray<cplx, 2>& amat, int il, int ni, const mat13x9& aq) {
  const pile_dof_map m = element_dof_map(il, ni, true);
  const int first = cm.icolum(ni);  // tractions of the three nodes, consecutive
  for (int a = 1; a <= 13; ++a) {
    if (m.ifijo(a) == 1) continue;
    for (int b = 1; b <= 9; ++b) amat(m.row(a), first + b - 1) += aq(a, b);
  }
}

void assemble_q_f(farray<cplx, 2>& bmat, int il, int ni, const mat13x9& aq) {
  const pile_dof_map m = element_dof_map(il, ni, true);
  for (int a = 1; a <= 13; ++a) {
    if (m.ifijo(a) == 1) continue;
    cplx work = 0.0;
    for (int b = 1; b <= 9; ++b) work += aq(a, b) * known_load(ni + (b - 1) / 3, (b - 1) % 3 + 1);
    // The known tractions act on the soil; the pile carries their reaction.
    add_to_every_hypothesis(bmat, m.row(a), -work);
  }
}

}  // namespace zk
