// Gauss rules of the element geometry: exactness on the reference interval,
// square and triangle, and the abscissae and weights as they are tabulated.
#include <gtest/gtest.h>

#include <cmath>

#include "bem/geometry.hpp"

namespace zk {
namespace {

double ipow(double x, int p) {
  double r = 1;
  for (int i = 0; i < p; ++i) r *= x;
  return r;
}

TEST(GaussRules, LegendreAndJacobiIntegrateTheirDegreeExactly) {
  for (int n = 1; n <= 20; ++n) {
    const quad_rule& gl = gauss_legendre(n);
    const quad_rule& gj = gauss_jacobi_s(n);
    ASSERT_EQ(gl.n, n);
    ASSERT_EQ(gj.n, n);
    for (int p = 0; p <= 2 * n - 1; ++p) {
      double sl = 0, sj = 0;
      for (int k = 0; k < n; ++k) {
        sl += gl.w[k] * ipow(gl.x[k], p);
        sj += gj.w[k] * ipow(gj.x[k], p);
      }
      const double exact_l = p % 2 ? 0.0 : 2.0 / (p + 1);        // int_-1^1 x^p
      const double exact_j = 1.0 / ((p + 1.0) * (p + 2.0));      // int_0^1 (1-s) s^p
      EXPECT_NEAR(sl, exact_l, 2e-15) << "n=" << n << " p=" << p;
      EXPECT_NEAR(sj, exact_j, 2e-16) << "n=" << n << " p=" << p;
    }
    for (int k = 1; k < n; ++k) {
      EXPECT_LT(gl.x[k - 1], gl.x[k]);
      EXPECT_LT(gj.x[k - 1], gj.x[k]);
    }
  }
}

// The rules in the orders the element geometry uses them: +/- pairs on
// [-1, 1] and ascending or paired rules on [0, 1].
TEST(GaussRules, ElementOrderedRulesIntegrateTheirDegreeExactly) {
  struct rule_case {
    const quad_rule& r;
    double lo;
  } cases[] = {{quad_element_rule(4), -1},  {quad_element_rule(6), -1},
               {quad_element_rule(10), -1}, {quad_element_rule(20), -1},
               {tri_rule_r(4), 0},          {tri_rule_r(6), 0},
               {tri_rule_r(10), 0},         {tri_rule_pairs20(), 0}};
  for (const rule_case& c : cases) {
    for (int p = 0; p <= 2 * c.r.n - 1; ++p) {
      double sum = 0;
      for (int k = 0; k < c.r.n; ++k) sum += c.r.w[k] * ipow(c.r.x[k], p);
      const double exact = (1.0 - ipow(c.lo, p + 1)) / (p + 1);
      EXPECT_NEAR(sum, exact, 2e-15) << "n=" << c.r.n << " lo=" << c.lo << " p=" << p;
    }
  }
}

TEST(GaussRules, TabulatedValues) {
  // 4-point triangle rules.
  const double r4[4] = {0.069431844202974, 0.330009478207572, 0.669990521792428,
                        0.930568155797026};
  const double s4[4] = {0.057104196114518, 0.276843013638124, 0.583590432368917,
                        0.86024013565622};
  const double wr4[4] = {0.173927422568727, 0.326072577431273, 0.326072577431273,
                         0.173927422568727};
  const double ws4[4] = {0.135506913431488, 0.203464568010271, 0.129847547608232,
                         0.031180970950008};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(tri_rule_r(4).x[k], r4[k], 6e-16);
    EXPECT_NEAR(tri_rule_s(4).x[k], s4[k], 6e-15);
    EXPECT_NEAR(tri_rule_r(4).w[k], wr4[k], 6e-16);
    EXPECT_NEAR(tri_rule_s(4).w[k], ws4[k], 6e-16);
  }
  // Quadrilateral rules in +/- pairs.
  struct row {
    int npg, k;
    double x, w;
  } rows[] = {
      {10, 0, 0.973906528517172, 0.066671344308688},
      {10, 1, -0.973906528517172, 0.066671344308688},
      {10, 9, -0.148874338981631, -1},
      {6, 0, 0.238619186083197, -1},
      {6, 1, -0.238619186083197, -1},
      {6, 2, 0.661209386466265, -1},
      {6, 5, -0.932469514203152, -1},
      {4, 0, 0.861136311594053, -1},
      {4, 3, -0.339981043584856, -1},
      {20, 0, 0.993128599185095, 0.017614007139152},
      {20, 1, -0.993128599185095, 0.017614007139152},
      {20, 2, 0.963971927277914, -1},
      {20, 19, -0.076526521133497, 0.152753387130726},
  };
  for (const row& r : rows) {
    EXPECT_NEAR(quad_element_rule(r.npg).x[r.k], r.x, 6e-16) << r.npg << " " << r.k;
    if (r.w > 0) {
      EXPECT_NEAR(quad_element_rule(r.npg).w[r.k], r.w, 6e-16) << r.npg;
    }
  }
  // Near-singular triangle rule: pairs (x, 1 - x) from the ends inwards.
  const quad_rule& p = tri_rule_pairs20();
  const double px[] = {0.996564299592547, 0.003435700407453, 0.981985963638957,
                       0.018014036361043};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.x[k], px[k], 6e-16);
  EXPECT_NEAR(p.x[18], 0.538263260566749, 6e-16);
  EXPECT_NEAR(p.x[19], 0.461736739433251, 6e-16);
  EXPECT_NEAR(p.w[0], 0.017614007139152 / 2, 6e-16);
  EXPECT_NEAR(p.w[19], 0.152753387130726 / 2, 6e-16);
}

// Monomials x^p y^q over the reference square and triangle, integrated with
// the element geometry at the rule's points and the weights of the rule in
// the pairing the integrators use (outer index i, inner index j).
TEST(GaussRules, ElementRulesIntegrateMonomialsOnSquareAndTriangle) {
  const double qx[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0}, qy[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
  const double qz[9] = {};
  const double tx[6] = {1, 0, 0, 0.5, 0, 0.5}, ty[6] = {0, 1, 0, 0.5, 0.5, 0};
  const double tz[6] = {};
  elem_geom q, t;
  etaxjadp(9, qx, qy, qz, q);
  etaxjadp(6, tx, ty, tz, t);
  auto fact = [](int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
  };
  for (int npg : {4, 6, 10}) {
    const gp_view gq = q.rule(npg), gt = t.rule(npg);
    const quad_rule &wq = quad_element_rule(npg), &wr = tri_rule_r(npg), &ws = tri_rule_s(npg);
    for (int p = 0; p <= 2 * npg - 1; ++p) {
      for (int qd = 0; p + qd <= 2 * npg - 1; ++qd) {
        double sq = 0, st = 0, area_q = 0, area_t = 0;
        for (int i = 0; i < npg; ++i)
          for (int j = 0; j < npg; ++j) {
            const int k = i * npg + j;
            sq += wq.w[i] * wq.w[j] * gq.gj[k] * ipow(gq.gx[k] + 1, p) * ipow(gq.gy[k] + 1, qd);
            st += wr.w[i] * ws.w[j] * gt.gj[k] * ipow(gt.gx[k], p) * ipow(gt.gy[k], qd);
            area_q += wq.w[i] * wq.w[j] * gq.gj[k];
            area_t += wr.w[i] * ws.w[j] * gt.gj[k];
          }
        // int over [0,2]^2 of u^p v^q; int over the triangle of L1^p L2^q.
        const double exq = ipow(2, p + 1) / (p + 1) * ipow(2, qd + 1) / (qd + 1);
        const double ext = fact(p) * fact(qd) / fact(p + qd + 2);
        EXPECT_NEAR(sq / exq, 1.0, 1e-13) << npg << ":" << p << "," << qd;
        EXPECT_NEAR(st / ext, 1.0, 1e-13) << npg << ":" << p << "," << qd;
        EXPECT_NEAR(area_q, 4.0, 1e-14);
        EXPECT_NEAR(area_t, 0.5, 1e-15);
      }
    }
  }
}

}  // namespace
}  // namespace zk
