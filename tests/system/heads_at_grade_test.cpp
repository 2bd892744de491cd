// Pile heads at grade: a head flagged as lying on a boundary element is
// collocated at a point of the meshed free surface.  The coupling between
// piles must keep the reciprocity of the elastodynamic problem there as it
// does for heads below the surface.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "system/cap_runs.hpp"
#include "system/pile_ground.hpp"

namespace zk {
namespace {

constexpr int kAlongX = 5;  // symmetry signs of a motion along x

// The quadrant pile of a 2 x 2 group (s/d = 5, L/d = 15, Ep/Es = 1000,
// nu = 0.4, 5% soil damping, rho_s/rho_p = 0.7) in a quarter model under a
// free surface of 2 d elements out to 10 d; the pile at (2.5, 2.5) d lies
// inside a surface element and its mirror images are the group's other
// three piles.  Head at depth `depth` (0: on the surface, flagged).
test::ground_model quadrant_pile(double depth, const std::vector<double>& a0) {
  const double d = 1.0, L = 15.0, nu = 0.4, es = 1.0, c = 2.5 * d;
  test::ground_model g;
  g.mesh = test::flat_square(10.0, 5);
  const int t = test::first_line_node(g);
  auto p = test::round_pile(t, t + 12, {c, c, -depth - L}, {c, c, -depth}, d, 1000.0 * es);
  p.mass = p.area / 0.7;
  if (depth == 0.0) p.end_flags = {0, 1, 0, 0};
  p.head_end = test::loaded_end({});
  g.deck.piles = {p};
  g.g = es / (2 * (1 + nu)), g.nu = nu, g.damping = 0.05, g.rho = 1.0;
  g.a0 = a0;
  g.frre = std::sqrt(g.g) / d;
  g.alfa = test::impedance_signs(kAlongX);
  return g;
}

// Head stiffness of the pile in the group's sway pattern: the inverse of
// the 5 x 5 compliance of unit head loads.  Entry (i, j): force i under a
// unit head motion j (ux, uy, uz, dux/dz, duy/dz).
std::vector<std::vector<cplx>> head_stiffness(int ifr) {
  std::vector<test::head_load> loads;
  for (int dof = 1; dof <= 5; ++dof) loads.push_back({1, dof});
  const auto u = test::head_motions(ifr, loads, {1});
  std::vector<std::vector<cplx>> c(5, std::vector<cplx>(5)), k(5, std::vector<cplx>(5));
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) c[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = u[static_cast<std::size_t>(j)][0][static_cast<std::size_t>(i)];
  for (int j = 0; j < 5; ++j) {
    std::vector<cplx> e(5);
    e[static_cast<std::size_t>(j)] = 1.0;
    const auto x = test::gauss(c, e);
    for (int i = 0; i < 5; ++i) k[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = x[static_cast<std::size_t>(i)];
  }
  return k;
}

// The quadrant pile alone has no coupling of its vertical and horizontal
// motions (its section is symmetric); in the group's sway pattern they are
// coupled through the other three piles, and reciprocity asks K_zx = K_xz.
// The load-line collocation is not symmetric, so the two differ a little
// for any head: the heads half a diameter below the surface, on the same
// mesh, set the tolerance (1.5 times their asymmetry, which is 2 to 5% of
// the scale sqrt(K_xx K_zz) at these frequencies).  Heads on the surface
// must do as well.
TEST(HeadsAtGrade, CrossTermsBetweenPilesStayAsReciprocalAsForBuriedHeads) {
  const std::vector<double> a0 = {0.01, 0.3, 0.8};
  std::vector<double> asymmetry[2];
  const double depths[2] = {0.5, 0.0};
  for (int c = 0; c < 2; ++c) {
    test::read_model(test::ground_input(quadrant_pile(depths[c], a0)));
    for (std::size_t i = 0; i < a0.size(); ++i) {
      const auto k = head_stiffness(static_cast<int>(i) + 1);
      asymmetry[c].push_back(std::abs(k[2][0] - k[0][2]) / std::sqrt(std::abs(k[0][0] * k[2][2])));
    }
  }
  for (std::size_t i = 0; i < a0.size(); ++i)
    EXPECT_LT(asymmetry[1][i], 1.5 * asymmetry[0][i]) << "a0 " << a0[i] << ": heads half a diameter below "
                                                       << asymmetry[0][i];
}

}  // namespace
}  // namespace zk
