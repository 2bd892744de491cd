// Regular and near-singular integration of the kernels over one element,
// against closed forms and an independent adaptive reference.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "bem/distance.hpp"
#include "bem/element_cases.hpp"
#include "bem/integrate.hpp"
#include "model/stcomun_s.hpp"

namespace zk {
namespace {

using test::adaptive_reference;
using test::block_error;
using test::paraboloid_patch;

// Curved elements of about 2 x 2 (quadrilateral) and 2 x 2 legs (triangle).
const paraboloid_patch kQuadPatch{0.25, 0.3, -0.1, 1.1, 0.2, -0.3, 0.9};
const paraboloid_patch kTriPatch{-0.2, -0.4, 0.3, 2.1, 0.3, 0.4, 1.8};

// Order of integration as the boundary-element loop chooses it.
int order_for(const medium_s& m, int nnod, const double xp[3], const double* xe,
              const double* ye, const double* ze) {
  int npg = 0;
  cal_npg(nnod, xp, xe, ye, ze, npg);
  if (m.ktdom == agua && npg != 20) npg = 4;
  return npg;
}

elem_geom geo;          // test-thread work space
nearsing_work nearwork;

void integrate_element(const medium_s& m, int nnod, const double* xe, const double* ye,
                       const double* ze, const double xp[3], int npg, elem_block& hel,
                       elem_block& gel) {
  if (npg == 20) {
    extelldp(m, xp, xe, ye, ze, hel, gel, nnod, 1.0, 2, nearwork);
  } else {
    etaxjadp(nnod, xe, ye, ze, geo);
    extin(m, geo.rule(npg), xp, hel, gel, nnod, npg);
  }
}

// Heights above a point of the element along its normal, with the error
// each rule is expected to stay within (relative to the largest entry of
// the block): 6 points at 4 or more longest sides, 10 points from one side
// on (water: 4 points for both), the plain and the Telles-gathered 20 x 20
// rule below one side, down to 1% of the element size.
struct height_case {
  double h, tol_h, tol_g;
};
const height_case kHeights[] = {
    {12.0, 1e-6, 1e-6},  // 6 points (water 4)
    {2.5, 1e-9, 1e-9},   // 10 points (water 4)
    {1.2, 1e-12, 1e-12}, // 20 points, plain (normalised distance above 0.5)
    {0.2, 2e-5, 3e-7},   // 20 points, gathered
    {0.02, 5e-2, 5e-4},  // 20 points, 1% of the element size
};
constexpr double kWaterRuleTol = 1e-3;  // 4 x 4 points from one side on

void check_against_reference(const medium_s& m) {
  for (int nnod : {9, 6}) {
    const paraboloid_patch& pp = nnod == 9 ? kQuadPatch : kTriPatch;
    double xe[9], ye[9], ze[9];
    pp.nodes(nnod, xe, ye, ze);
    const double u = nnod == 9 ? 0.2 : 0.3, v = nnod == 9 ? -0.3 : 0.25;
    double p[3], n[3], jac;
    pp.surface(u, v, p, n, jac);
    for (const height_case& c : kHeights) {
      const double xp[3] = {p[0] + c.h * n[0], p[1] + c.h * n[1], p[2] + c.h * n[2]};
      const int npg = order_for(m, nnod, xp, xe, ye, ze);
      elem_block hel, gel, rh, rg;
      integrate_element(m, nnod, xe, ye, ze, xp, npg, hel, gel);
      adaptive_reference(m, pp, nnod, xp).integrate(rh, rg);
      const bool water4 = npg == 4;
      EXPECT_LT(block_error(hel, rh), water4 ? kWaterRuleTol : c.tol_h)
          << "H, nodes " << nnod << ", h " << c.h << ", order " << npg;
      EXPECT_LT(block_error(gel, rg), water4 ? kWaterRuleTol : c.tol_g)
          << "G, nodes " << nnod << ", h " << c.h << ", order " << npg;
    }
  }
}

TEST(ElementIntegration, ViscoelasticAgreesWithAdaptiveReference) {
  check_against_reference(test::viscoelastic_medium());
}
TEST(ElementIntegration, PoroelasticAgreesWithAdaptiveReference) {
  check_against_reference(test::poroelastic_medium());
}
TEST(ElementIntegration, WaterAgreesWithAdaptiveReference) {
  check_against_reference(test::water_medium(cplx(0.9, -0.01), 6.0));
}

// Where the loop switches from 10 points to the near-singular rule (least
// node distance equal to the longest side) both give the same blocks.
TEST(ElementIntegration, TenPointAndNearSingularRulesAgreeAtTheSwitch) {
  const medium_s media[] = {test::viscoelastic_medium(), test::poroelastic_medium()};
  for (const medium_s& m : media) {
    for (int nnod : {9, 6}) {
      const paraboloid_patch& pp = nnod == 9 ? kQuadPatch : kTriPatch;
      double xe[9], ye[9], ze[9];
      pp.nodes(nnod, xe, ye, ze);
      double p[3], n[3], jac;
      const double u = nnod == 9 ? 0.0 : 1.0 / 3, v = nnod == 9 ? 0.0 : 1.0 / 3;
      pp.surface(u, v, p, n, jac);
      // Find the height at which the order changes from 10 to 20.
      double lo = 0.1, hi = 10.0;
      for (int it = 0; it < 60; ++it) {
        const double mid = (lo + hi) / 2;
        const double xp[3] = {p[0] + mid * n[0], p[1] + mid * n[1], p[2] + mid * n[2]};
        (order_for(m, nnod, xp, xe, ye, ze) == 20 ? lo : hi) = mid;
      }
      for (double h : {lo, hi}) {
        const double xp[3] = {p[0] + h * n[0], p[1] + h * n[1], p[2] + h * n[2]};
        elem_block h10, g10, h20, g20;
        integrate_element(m, nnod, xe, ye, ze, xp, 10, h10, g10);
        integrate_element(m, nnod, xe, ye, ze, xp, 20, h20, g20);
        EXPECT_LT(block_error(h10, h20), 1e-9) << nnod;
        EXPECT_LT(block_error(g10, g20), 1e-9) << nnod;
      }
    }
  }
}

// Static potential 1/(4 pi r) of water with its surface at z = 3, over the
// flat square [-1, 1]^2 at z = 0 with normal +z, from a point at height h
// above its centre: with the image source at height h' = 6 - h,
//   sum_a G(4,4,a) = (F(h) - F(h')) / (4 pi),  F = int dA / r,
//   sum_a H(4,4,a) = (W(h) - W(h')) / (4 pi),  W = int h/r^3 dA (solid angle),
// F(h) = 4 [2 ln((1 + d)/sqrt(1 + h^2)) - h atan(1/(h d))], d = sqrt(2 + h^2),
// W(h) = 4 atan(1/(h d)).
TEST(ElementIntegration, StaticPotentialOverFlatSquareMatchesClosedForm) {
  auto f_int = [](double h) {
    const double d = std::sqrt(2 + h * h);
    return 4 * (2 * std::log((1 + d) / std::sqrt(1 + h * h)) - h * std::atan(1 / (h * d)));
  };
  auto w_int = [](double h) { return 4 * std::atan(1 / (h * std::sqrt(2 + h * h))); };
  const double pi = std::acos(-1.0);
  const medium_s m = test::water_medium(cplx(0.0, 0.0), 3.0);
  double xe[9], ye[9], ze[9] = {};
  for (int k = 0; k < 9; ++k) {
    xe[k] = quad9_xi[k];
    ye[k] = quad9_eta[k];
  }
  // The H row at 1% of the size shows the limit of the gathered product
  // rule for the 1/r^3 flux kernel: about 1.5%.
  struct row {
    double h;
    int npg;
    double tol_g, tol_h;
  } rows[] = {{20.0, 6, 1e-12, 1e-12}, {2.5, 10, 1e-12, 1e-12}, {2.5, 4, 1e-4, 1e-4},
              {1.5, 20, 1e-12, 1e-12}, {0.3, 20, 1e-8, 1e-7},    {0.02, 20, 3e-4, 3e-2}};
  for (const row& r : rows) {
    const double xp[3] = {0, 0, r.h};
    elem_block hel, gel;
    integrate_element(m, 9, xe, ye, ze, xp, r.npg, hel, gel);
    cplx sg = 0, sh = 0;
    for (int a = 1; a <= 9; ++a) {
      sg += gel(4, 4, a);
      sh += hel(4, 4, a);
    }
    const double g_exact = (f_int(r.h) - f_int(6 - r.h)) / (4 * pi);
    const double h_exact = (w_int(r.h) - w_int(6 - r.h)) / (4 * pi);
    EXPECT_NEAR(sg.real() / g_exact, 1.0, r.tol_g) << r.h << " " << r.npg;
    EXPECT_NEAR(sh.real() / h_exact, 1.0, r.tol_h) << r.h << " " << r.npg;
    EXPECT_EQ(sg.imag(), 0.0);
    // The four corners, and the four mid-side nodes, see the same share.
    for (int a : {3, 5, 7})
      EXPECT_NEAR(std::abs(gel(4, 4, a) - gel(4, 4, 1)), 0, 1e-13 * std::abs(sg)) << a;
    for (int a : {4, 6, 8})
      EXPECT_NEAR(std::abs(hel(4, 4, a) - hel(4, 4, 2)), 0, 1e-13 * std::abs(sh)) << a;
  }
}

// Each medium fills only its own entries; a triangle leaves node slots 7-9
// zero; nothing accumulates from one call to the next.
TEST(ElementIntegration, BlocksHoldOnlyTheMediumEntries) {
  const medium_s media[] = {test::water_medium(cplx(0.9, -0.01), 6.0),
                            test::viscoelastic_medium(),
                            test::scalar_pair_medium(biescalar),
                            test::scalar_pair_medium(bipotencial)};
  for (const medium_s& m : media) {
    for (int nnod : {9, 6}) {
      const paraboloid_patch& pp = nnod == 9 ? kQuadPatch : kTriPatch;
      double xe[9], ye[9], ze[9];
      pp.nodes(nnod, xe, ye, ze);
      for (double h : {3.0, 0.3}) {
        const double xp[3] = {0.2, 0.1, 1.0 + h};
        const int npg = h > 1 ? 10 : 20;
        elem_block hel, gel, hel2, gel2;
        for (cplx& v : hel.v) v = cplx(7, 7);
        for (cplx& v : gel.v) v = cplx(7, 7);
        integrate_element(m, nnod, xe, ye, ze, xp, npg, hel, gel);
        integrate_element(m, nnod, xe, ye, ze, xp, npg, hel2, gel2);
        for (int a = 1; a <= 9; ++a)
          for (int j = 1; j <= 4; ++j)
            for (int i = 1; i <= 4; ++i) {
              const bool used = a <= nnod && i >= m.lo && i <= m.hi && j >= m.lo &&
                                j <= m.hi && (m.ktdom != bipotencial || i == j);
              EXPECT_EQ(hel(i, j, a) != cplx(0, 0), used) << m.ktdom << " " << i << j << a;
              EXPECT_EQ(gel(i, j, a) != cplx(0, 0), used) << m.ktdom << " " << i << j << a;
              EXPECT_EQ(hel(i, j, a), hel2(i, j, a));
              EXPECT_EQ(gel(i, j, a), gel2(i, j, a));
            }
      }
    }
  }
}

// The normal is turned by the image sign and by an odd orientation code:
// the traction block changes sign, the displacement block does not.
TEST(ElementIntegration, ImageSignAndOrientationTurnTheNormal) {
  const medium_s m = test::poroelastic_medium();
  for (int nnod : {9, 6}) {
    const paraboloid_patch& pp = nnod == 9 ? kQuadPatch : kTriPatch;
    double xe[9], ye[9], ze[9];
    pp.nodes(nnod, xe, ye, ze);
    const double xp[3] = {0.3, 0.2, 0.4};
    elem_block h0, g0;
    extelldp(m, xp, xe, ye, ze, h0, g0, nnod, 1.0, 2, nearwork);
    struct row {
      double sgim;
      int iori;
      double sign;
    } rows[] = {{-1.0, 2, -1}, {1.0, 1, -1}, {-1.0, 1, 1}, {1.0, 4, 1}, {1.0, 3, -1}};
    for (const row& r : rows) {
      elem_block h, g;
      extelldp(m, xp, xe, ye, ze, h, g, nnod, r.sgim, r.iori, nearwork);
      for (int k = 0; k < 144; ++k) {
        EXPECT_NEAR(std::abs(h.v[k] - r.sign * h0.v[k]), 0.0, 1e-15 * std::abs(h0.v[k]));
        EXPECT_EQ(g.v[k], g0.v[k]);
      }
    }
  }
}

// Run from many threads at once, each with its own work space, the
// integrators give what they give serially: no hidden shared state.
TEST(ElementIntegration, ParallelCallsGiveTheSerialBlocks) {
  const medium_s m = test::poroelastic_medium();
  double xe[9], ye[9], ze[9];
  kQuadPatch.nodes(9, xe, ye, ze);
  constexpr int npts = 16;
  elem_block serial[npts], parallel[npts];
  auto point = [](int k, double xp[3]) {
    xp[0] = -0.8 + 0.1 * k;
    xp[1] = 0.05 * k;
    xp[2] = 0.5 + 0.2 * (k % 5);
  };
  elem_block g;
  for (int k = 0; k < npts; ++k) {
    double xp[3];
    point(k, xp);
    extelldp(m, xp, xe, ye, ze, serial[k], g, 9, 1.0, 2, nearwork);
  }
#pragma omp parallel num_threads(4)
  {
    auto work = std::make_unique<nearsing_work>();
    elem_block gt;
#pragma omp for schedule(dynamic, 1)
    for (int k = 0; k < npts; ++k) {
      double xp[3];
      point(k, xp);
      extelldp(m, xp, xe, ye, ze, parallel[k], gt, 9, 1.0, 2, *work);
    }
  }
  for (int k = 0; k < npts; ++k)
    for (int i = 0; i < 144; ++i) EXPECT_EQ(parallel[k].v[i], serial[k].v[i]) << k;
}

// The integrators read the domain's medium from the shared model.
TEST(ElementIntegration, DomainOverloadsReadTheSharedModel) {
  const medium_s v = test::viscoelastic_medium();
  reset_model();
  cm.ktdom.allocate("ktdom", 2);
  cm.xk.allocate("xk", 3, 2);
  cm.ge.allocate("ge", 2);
  cm.xnu.allocate("xnu", 2);
  cm.ktdom(2) = viscoelastico;
  for (int i = 1; i <= 3; ++i) {
    cm.xk(i, 2) = v.xkd(i);
    cm.delta(i, i) = 1.0;
  }
  cm.ge(2) = v.ge;
  cm.xnu(2) = v.xnu;
  double xe[9], ye[9], ze[9];
  kQuadPatch.nodes(9, xe, ye, ze);
  const double far[3] = {0.5, 0.5, 5.0}, near[3] = {0.5, 0.5, 0.9};
  elem_block h1, g1, h2, g2;
  etaxjadp(9, xe, ye, ze, geo);
  extin(v, geo.rule(10), far, h1, g1, 9, 10);
  extin(2, geo.rule(10), far, h2, g2, 9, 10);
  for (int k = 0; k < 144; ++k) {
    EXPECT_EQ(h1.v[k], h2.v[k]);
    EXPECT_EQ(g1.v[k], g2.v[k]);
  }
  extelldp(v, near, xe, ye, ze, h1, g1, 9, 1.0, 2, nearwork);
  extelldp(2, near, xe, ye, ze, h2, g2, 9, 1.0, 2, nearwork);
  for (int k = 0; k < 144; ++k) {
    EXPECT_EQ(h1.v[k], h2.v[k]);
    EXPECT_EQ(g1.v[k], g2.v[k]);
  }
  reset_model();
}

}  // namespace
}  // namespace zk
