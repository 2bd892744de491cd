// The same model in other units.  Every length of a model multiplied by s,
// its frequency scale by 1/s and the pile's section by the powers of s of
// its dimensions, is the same physical problem: the head stiffnesses that
// couple forces with displacements scale by s, and every decision that
// compares lengths (two nodes at one point, a head on the surface or below
// it, a point on a pile's axis) must come out the same.  Tolerances that
// were absolute lengths broke this: in kilometres (s = 1e-3) the pile's
// radius fell below the 0.001 of the test of points on its axis, and at
// s = 1e-4 a head 0.005 d below the surface counted as lying on it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "system/cap_runs.hpp"
#include "system/pile_ground.hpp"
#include "system/run_files.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;

// The quadrant pile of a capped 2 x 2 group (s/d = 5, L/d = 15,
// Ep/Es = 1000, nu = 0.4, 5% damping, 8 elements) at (2.9, 2.7) d, inside a
// surface element of 0.83 d, the surface doubling out to 10 d, in the
// group's sway pattern (signs of a motion along x), a0 = 0.8, its head
// `depth` diameters below the surface (0: on it, flagged); d = s.
std::string quadrant_pile(double depth, double s) {
  const double d = s, L = 15.0 * s, nu = 0.4, es = 1.0;
  test::ground_model g;
  g.mesh = test::graded_about(2.5, 0.83, 10.0, s);
  const int t = test::first_line_node(g);
  const double x = 2.9 * s, y = 2.7 * s, z = -depth * s;
  auto p = test::round_pile(t, t + 16, {x, y, z - L}, {x, y, z}, d, 1000.0 * es);
  p.mass = p.area / 0.7;
  if (depth == 0.0) p.end_flags = {0, 1, 0, 0};
  p.head_end = test::loaded_end({});
  g.deck.piles = {p};
  g.g = es / (2 * (1 + nu)), g.nu = nu, g.damping = 0.05, g.rho = 1.0;
  g.a0 = {0.8};
  g.frre = std::sqrt(g.g) / d;
  g.alfa = test::impedance_signs(5);
  return test::ground_input(g);
}

// Head forces of the sway pattern over the length scale s: Fx under a unit
// sway, the vertical force Fz the sway induces, and K_zz; from the inverse
// of the head's 3 x 3 compliance of unit forces.
std::array<cplx, 3> head_forces(double depth, double s) {
  test::read_model(quadrant_pile(depth, s));
  std::vector<test::head_load> loads;
  for (int dof = 1; dof <= 5; ++dof) loads.push_back({1, dof});
  const auto u = test::head_motions(1, loads, {1});
  std::vector<std::vector<cplx>> c(5, std::vector<cplx>(5));
  for (std::size_t j = 0; j < 5; ++j)
    for (std::size_t i = 0; i < 5; ++i) c[i][j] = u[j][0][i];
  std::vector<cplx> e(5);
  e[0] = 1.0;
  const auto sway = test::gauss(c, e);
  e[0] = 0.0, e[2] = 1.0;
  const auto heave = test::gauss(c, e);
  return {sway[0] / s, sway[2] / s, heave[2] / s};
}

// The head at grade at s = 1e-3 (pile radius 5e-4), and 0.005 d below the
// surface at s = 1e-4 and 1e6, against the model in units of d.
TEST(Units, PileHeadForcesAreTheSameInAnyUnits) {
  const struct {
    double depth;
    std::vector<double> scales;
  } cases[] = {{0.0, {1e-3}}, {0.005, {1e-4, 1e6}}};
  for (const auto& c : cases) {
    const auto ref = head_forces(c.depth, 1.0);
    for (double s : c.scales) {
      const auto f = head_forces(c.depth, s);
      const char* names[] = {"Fx", "Fz", "K_zz"};
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_LT(std::abs(f[k] - ref[k]), 1e-5 * std::abs(ref[k]))
            << names[k] << " of the head " << c.depth << " d below at s = " << s << ": " << f[k] << " against " << ref[k];
    }
  }
}

}  // namespace
}  // namespace zk
