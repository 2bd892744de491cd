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
#include <array>
#include <complex>
#include <vector>

#include "system/quadrant_pile.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;

// Head forces of the quadrant pile of a capped 2 x 2 group (8 elements)
// at (2.9, 2.7) d, inside a surface element of 0.83 d, the surface
// doubling out to 10 d, a0 = 0.8, its head `depth` diameters below the
// surface (0: on it, flagged), every length times s, over s: Fx under a
// unit sway, the vertical force Fz the sway induces, and K_zz.
std::array<cplx, 3> head_forces(double depth, double s) {
  test::quadrant q;
  q.mesh = test::graded_about(2.5, 0.83, 10.0, s);
  q.x = 2.9, q.y = 2.7, q.elements = 8, q.length = s;
  test::read_model(test::ground_input(test::quadrant_pile(depth, {0.8}, q)));
  const auto k = test::head_stiffness(1);
  return {k[0][0] / s, k[2][0] / s, k[2][2] / s};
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
