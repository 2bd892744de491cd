// The pile element in the system: rows and columns of its degrees of
// freedom with the end conditions, prescribed values and end loads on the
// right-hand side of every hypothesis, and the traction columns, checked
// against the numbering worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "input/input_helpers.hpp"
#include "system/one_frequency.hpp"
#include "system/pile_decks.hpp"
#include "system/piles.hpp"

namespace zk {
namespace {

// A distinct value for every entry.
mat13 numbered_matrix() {
  mat13 a;
  for (int j = 1; j <= 13; ++j)
    for (int i = 1; i <= 13; ++i) a(i, j) = i + 100.0 * j;
  return a;
}

struct system_t {
  farray<cplx, 2> amat, bmat;
};

// Empty system of the model read, with two hypotheses.
system_t empty_system_with_two_hypotheses() {
  cm.nhip = cm.nhipmax = 2;
  system_t s;
  s.amat.allocate("amat", cm.ngdl, cm.ngdl);
  s.bmat.allocate("bmat", cm.ngdl, 2);
  return s;
}

const cplx v1{0.3, 0.1}, v2{2.0, 0.0}, v3{-0.2, 0.0}, v4{5.0, 1.0}, v5{-7.0, 0.0};   // tip values
const cplx h1{11.0, 0.0}, h2{0.4, 0.0}, h3{13.0, 0.0}, h4{17.0, 0.0}, h5{0.05, 0.0};  // head values

// Two elements on nodes 1..5.  Tip by degree of freedom, codes (0, 1, 0, 1,
// 1): ux and uz prescribed, uy and the slopes unknown with given end loads.
// Head codes (1, 0, 1, 1, 0).  Rows and columns: tip 1..3, node 2 4..6,
// node 3 7..11, node 4 12..14, head 15..17.
void read_two_element_pile() {
  test::pile_deck deck;
  test::pile_desc p = test::pile_between(1, 5, {0.0, 0.0, -4.0}, {0.0, 0.0, 0.0});
  p.tip_end.condition = por_gdl;
  p.tip_end.dofs = {{{0, v1}, {1, v2}, {0, v3}, {1, v4}, {1, v5}}};
  p.head_end.condition = por_gdl;
  p.head_end.dofs = {{{1, h1}, {0, h2}, {1, h3}, {1, h4}, {0, h5}}};
  deck.piles.push_back(p);
  test::read_model(test::pile_alone_input({0.0}, 1.0, deck));
  ASSERT_EQ(cm.ngdl, 17);
}

TEST(PileEquations, DegreesOfFreedomOfTheEndElementsFollowTheEndCodes) {
  read_two_element_pile();
  struct map_case {
    int ni;
    bool with_head;
    int rows[13];  // 0: prescribed, no row
  };
  const map_case cases[] = {
      {1, true, {0, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {3, true, {7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 16, 17, 0}},
      {3, false, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},  // head flags left to the caller
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ni);
    const pile_dof_map m = element_dof_map(1, c.ni, c.with_head);
    for (int a = 1; a <= 13; ++a) {
      EXPECT_EQ(m.ifijo(a), c.rows[a - 1] == 0 ? 1 : 0) << a;
      if (c.rows[a - 1] == 0) continue;
      EXPECT_EQ(m.row(a), c.rows[a - 1]) << a;
      EXPECT_EQ(m.col(a), c.rows[a - 1]) << a;  // rows and columns coincide without a ground mesh
    }
  }
}

TEST(PileEquations, PrescribedValuesAndEndLoadsGoToEveryHypothesis) {
  read_two_element_pile();
  system_t s = empty_system_with_two_hypotheses();
  const mat13 akd = numbered_matrix();
  assemble_kp(s.amat, s.bmat, 1, 1, akd);
  assemble_kp(s.amat, s.bmat, 1, 3, akd);
  // Free-free entries land at the kept rows and columns: tip uy (row 1)
  // against the tip slope x (column 2), the shared node 3 (rows 7..11)
  // receives both elements.
  EXPECT_EQ(s.amat(1, 2).real(), akd(2, 4));
  EXPECT_EQ(s.amat(3, 4).real(), akd(5, 6));
  EXPECT_EQ(s.amat(7, 7).real(), akd(9, 9) + akd(1, 1));
  EXPECT_EQ(s.amat(11, 12).real(), akd(5, 6));
  EXPECT_EQ(s.amat(16, 15).real(), akd(11, 9));
  struct rhs_case {
    int row;
    cplx rhs;
  };
  const rhs_case expected[] = {
      {1, -akd(2, 1) * v1 - akd(2, 3) * v3 + v2},
      {2, -akd(4, 1) * v1 - akd(4, 3) * v3 + v4},
      {3, -akd(5, 1) * v1 - akd(5, 3) * v3 + v5},
      {4, -akd(6, 1) * v1 - akd(6, 3) * v3},
      {7, -akd(9, 1) * v1 - akd(9, 3) * v3 - akd(1, 10) * h2 - akd(1, 13) * h5},
      {12, -akd(6, 10) * h2 - akd(6, 13) * h5},
      {15, -akd(9, 10) * h2 - akd(9, 13) * h5 + h1},
      {16, -akd(11, 10) * h2 - akd(11, 13) * h5 + h3},
      {17, -akd(12, 10) * h2 - akd(12, 13) * h5 + h4},
  };
  for (const auto& [row, rhs] : expected)
    for (int h = 1; h <= 2; ++h) {
      EXPECT_NEAR(std::abs(s.bmat(row, h) - rhs), 0.0, 1e-12 * std::abs(rhs)) << "row " << row << " hypothesis " << h;
    }
}

TEST(PileEquations, TipMovingWithTheFreeFieldHasNoUnknowns) {
  test::pile_deck deck;
  deck.piles.push_back(test::pile_between(1, 3, {0.0, 0.0, -2.0}, {0.0, 0.0, 0.0}));
  // A tip following the free field needs a vertical wave in its domain,
  // which a pile without ground has not: the clamped tip is read (the same
  // codes, all five prescribed) and then given the field-following code.
  deck.piles[0].tip_end.condition = empotrada;
  test::read_model(test::pile_alone_input({0.0}, 1.0, deck));
  cm.ncclcni(1) = empotrada_campo;
  ASSERT_EQ(cm.ngdl, 8);  // middle node 3, head 5
  const cplx field[3] = {{0.1, 0.2}, {-0.3, 0.0}, {0.0, 0.5}};
  for (int k = 1; k <= 3; ++k) cm.vcclc(1, k) = field[k - 1];
  system_t s = empty_system_with_two_hypotheses();
  const mat13 akd = numbered_matrix();
  assemble_kp(s.amat, s.bmat, 1, 1, akd);
  const pile_dof_map m = element_dof_map(1, 1, true);
  for (int a = 1; a <= 5; ++a) EXPECT_EQ(m.ifijo(a), 1);
  for (int a = 6; a <= 13; ++a) {
    ASSERT_EQ(m.row(a), a - 5);
    const cplx rhs = -akd(a, 1) * field[0] - akd(a, 2) * field[1] - akd(a, 3) * field[2];
    for (int h = 1; h <= 2; ++h) EXPECT_NEAR(std::abs(s.bmat(a - 5, h) - rhs), 0.0, 1e-12 * std::abs(rhs)) << a;
    EXPECT_EQ(s.amat(a - 5, 1).real(), akd(a, 6));
  }
}

TEST(PileEquations, CoupledEndsTakeNoEndCondition) {
  // Lines 1 (nodes 101..103) and 2 (104..106) share the joint 103-104:
  // its five rows and columns start at 45.  End codes set on the coupled
  // ends are ignored.
  test::read_model(input_test::file_text(input_test::data_path("pile_coupled.dat")));
  cm.ncclcnf(1) = por_gdl;
  cm.ncclcni(2) = empotrada;
  for (int k = 1; k <= 5; ++k) cm.kodepnf(1, k) = cm.kodepni(2, k) = desplazamiento;
  for (int k = 1; k <= 5; ++k) cm.vcclc(1, 8 + k) = cm.vcclc(2, k) = 1.0;
  const pile_dof_map head = element_dof_map(1, 101, true), tip = element_dof_map(2, 104, true);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(head.ifijo(8 + k), 0);
    EXPECT_EQ(tip.ifijo(k), 0);
    EXPECT_EQ(head.row(8 + k), 44 + k);
    EXPECT_EQ(tip.row(k), 44 + k);
    EXPECT_EQ(tip.col(k), 44 + k);
  }
  system_t s = empty_system_with_two_hypotheses();
  assemble_kp(s.amat, s.bmat, 2, 104, numbered_matrix());
  assemble_kp(s.amat, s.bmat, 1, 101, numbered_matrix());
  for (int i = 1; i <= cm.ngdl; ++i) EXPECT_EQ(s.bmat(i, 1), 0.0) << i;
}

TEST(PileEquations, TractionsEnterTheirNineConsecutiveColumns) {
  // Pile of nodes 101..105 in a mesh: tractions of node 101 from column 19,
  // pile rows of node 101 from 34 (numbering of the input tests).
  test::read_model(input_test::file_text(input_test::data_path("pile_in_mesh.dat")));
  system_t s = empty_system_with_two_hypotheses();
  mat13x9 aq;
  for (int j = 1; j <= 9; ++j)
    for (int i = 1; i <= 13; ++i) aq(i, j) = i + 20.0 * j;
  assemble_q(s.amat, 1, 103, aq);
  const int rows[13] = {42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54};
  double written = 0.0, expected = 0.0;
  for (int a = 1; a <= 13; ++a)
    for (int b = 1; b <= 9; ++b) {
      EXPECT_EQ(s.amat(rows[a - 1], 25 + b - 1).real(), aq(a, b)) << a << "," << b;
      expected += aq(a, b);
    }
  for (int j = 1; j <= cm.ngdl; ++j)
    for (int i = 1; i <= cm.ngdl; ++i) written += s.amat(i, j).real();
  EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace zk
