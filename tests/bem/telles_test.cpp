// The Telles cubic map: fixed ends, identity at rbar = 1, and slope rbar
// with zero curvature at the preimage of xibar.
#include <gtest/gtest.h>

#include <cmath>

#include "bem/telles.hpp"

namespace zk {
namespace {

struct cubic {
  double a, b, c, d;
  double f(double g) const { return ((a * g + b) * g + c) * g + d; }
  double df(double g) const { return (3 * a * g + 2 * b) * g + c; }
  double d2f(double g) const { return 6 * a * g + 2 * b; }
};

cubic map_of(int itipo, double xibar, double rbar) {
  cubic m{0, 0, 0, 0};
  telles_jcf(itipo, xibar, rbar, m.a, m.b, m.c, m.d);
  return m;
}

TEST(Telles, FixedEndsSlopeAndCurvatureAtTheNearestPoint) {
  for (int itipo : {9, 6}) {
    const double lo = itipo == 9 ? -1 : 0;
    for (double xibar : {0.0, 0.13, 0.5, 0.77, 0.999, 1.0, -0.4, -1.0}) {
      if (itipo == 6 && xibar < 0) continue;
      for (double rbar : {0.0, 0.003, 0.05, 0.3, 0.49, 0.8}) {
        const cubic m = map_of(itipo, xibar, rbar);
        EXPECT_NEAR(m.f(lo), lo, 1e-14) << itipo << " " << xibar << " " << rbar;
        EXPECT_NEAR(m.f(1.0), 1.0, 1e-14) << itipo << " " << xibar << " " << rbar;
        // Increasing on the interval: a one-to-one map of the interval.
        for (int k = 0; k <= 100; ++k) EXPECT_GE(m.df(lo + (1 - lo) * k / 100.0), -1e-7);
        // At the inflection point the map passes through xibar (to the
        // ~1e-8 of its single-precision cube roots) with slope rbar.
        const double g = -m.b / (3 * m.a);
        EXPECT_NEAR(m.f(g), xibar, 3e-8) << itipo << " " << xibar << " " << rbar;
        EXPECT_NEAR(m.df(g), rbar, 1e-12) << itipo << " " << xibar << " " << rbar;
      }
    }
  }
}

TEST(Telles, ClosedFormCases) {
  for (double rbar : {0.0, 0.2, 0.7}) {
    const cubic s = map_of(9, 0.0, rbar);  // symmetric about 0
    EXPECT_NEAR(s.a, 1 - rbar, 1e-15);
    EXPECT_EQ(s.b, 0.0);
    EXPECT_NEAR(s.c, rbar, 1e-15);
    EXPECT_EQ(s.d, 0.0);
    const cubic h = map_of(6, 0.5, rbar);  // symmetric about 1/2
    EXPECT_NEAR(h.a, 4 * (1 - rbar), 1e-7);
    EXPECT_NEAR(h.b, -6 * (1 - rbar), 1e-7);
    EXPECT_NEAR(h.c, 3 - 2 * rbar, 1e-7);
    EXPECT_EQ(h.d, 0.0);
  }
  for (int itipo : {9, 6}) {
    for (double xibar : {0.0, 0.3, 1.0}) {
      const cubic id = map_of(itipo, xibar, 1.0);
      EXPECT_EQ(id.a, 0.0);
      EXPECT_EQ(id.b, 0.0);
      EXPECT_EQ(id.c, 1.0);
      EXPECT_EQ(id.d, 0.0);
    }
  }
  double a = 5, b = 5, c = 5, d = 5;
  telles_jcf(7, 0.2, 0.3, a, b, c, d);
  EXPECT_EQ(a + b + c + d, 20);
}

// A smaller rbar gathers more of the mapped 20 Gauss points near xibar.
TEST(Telles, SmallerSlopeGathersMorePointsNearTheSingularity) {
  const double g20[10] = {0.076526521133497, 0.227785851141645, 0.373706088715420,
                          0.510867001950827, 0.636053680726515, 0.746331906460151,
                          0.839116971822219, 0.912234428251326, 0.963971927277914,
                          0.993128599185095};
  int previous = -1;
  for (double rbar : {1.0, 0.5, 0.2, 0.05, 0.01}) {
    const cubic m = map_of(9, 0.6, rbar);
    int near = 0;
    for (double g : g20)
      for (double s : {g, -g}) near += std::fabs(m.f(s) - 0.6) < 0.1;
    EXPECT_GT(near, previous) << rbar;
    previous = near;
  }
}

}  // namespace
}  // namespace zk
