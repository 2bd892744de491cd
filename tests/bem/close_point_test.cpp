// Integration of an element for a point much closer to it than its size,
// about the point's foot on the element: against closed forms over a flat
// square and an independent adaptive reference over curved elements, at
// heights down to the tolerance of coincident points, where the gathered
// 20 x 20 rule is off by about the whole traction block.  The boundary-element
// loop takes this rule for a pile's own collocation points within a tenth
// of an element's size, and the gathered rule from there on.
#include <gtest/gtest.h>

#include <cmath>

#include "bem/close_point.hpp"
#include "bem/element_cases.hpp"
#include "bem/integrate.hpp"

namespace zk {
namespace {

using test::adaptive_reference;
using test::block_error;
using test::paraboloid_patch;

elem_geom geo;  // test-thread work space
nearsing_work nearwork;

void integrate(const medium_s& m, int nnod, const double* xe, const double* ye, const double* ze, const double xp[3],
               closest_rule rule, elem_block& hel, elem_block& gel) {
  etaxjadp(nnod, xe, ye, ze, geo);
  integrate_off_element(m, geo, xp, xe, ye, ze, hel, gel, nnod, 1.0, 2, nearwork, rule);
}

// Static potential 1/(4 pi r) of water with its surface at z = 3 over the
// flat square [-1, 1]^2 at z = 0 (normal +z), seen from (x0, y0, h), and
// the image source at height 6 - h: sum_a G(4,4,a) = (F(h) - F(6 - h)) /
// (4 pi) and sum_a H(4,4,a) = (W(h) - W(6 - h)) / (4 pi), F the integral of
// 1/r and W the solid angle, each the signed sum over the four rectangles
// that have a corner at the foot (x0, y0).
struct flat_square {
  double x0, y0;
  // Over the rectangle [0, a] x [0, b] (a, b signed) from height h above
  // its corner.
  static double corner_f(double a, double b, double h) {
    const double s = (a > 0) == (b > 0) ? 1.0 : -1.0;
    a = std::fabs(a), b = std::fabs(b);
    const double d = std::sqrt(a * a + b * b + h * h);
    return s * (a * std::log((b + d) / std::hypot(a, h)) + b * std::log((a + d) / std::hypot(b, h)) -
                h * std::atan(a * b / (h * d)));
  }
  static double corner_w(double a, double b, double h) {
    const double s = (a > 0) == (b > 0) ? 1.0 : -1.0;
    a = std::fabs(a), b = std::fabs(b);
    return s * std::atan(a * b / (h * std::sqrt(a * a + b * b + h * h)));
  }
  template <class C>
  double over_square(C corner, double h) const {
    return corner(1 - x0, 1 - y0, h) + corner(-1 - x0, -1 - y0, h) - corner(1 - x0, -1 - y0, h) -
           corner(-1 - x0, 1 - y0, h);
  }
  double g(double h) const { return (over_square(corner_f, h) - over_square(corner_f, 6 - h)) / (4 * M_PI); }
  double w(double h) const { return (over_square(corner_w, h) - over_square(corner_w, 6 - h)) / (4 * M_PI); }
};

void square_element(double* xe, double* ye, double* ze) {
  for (int k = 0; k < 9; ++k) xe[k] = quad9_xi[k], ye[k] = quad9_eta[k], ze[k] = 0.0;
}

struct sums {
  double g, h;
};
sums potential_sums(const elem_block& hel, const elem_block& gel) {
  cplx sg = 0, sh = 0;
  for (int a = 1; a <= 9; ++a) sg += gel(4, 4, a), sh += hel(4, 4, a);
  return {sg.real(), sh.real()};
}

// Above the inside of the element, close to a side, on a side, above a
// corner node and beside the element, from 1e-3 of its size (2) down to
// the tolerance of coincident points: both integrals within 1e-6 of the
// closed forms.
TEST(CloseToElement, FlatSquareMatchesClosedFormsAtAnyHeight) {
  const medium_s m = test::water_medium(cplx(0.0, 0.0), 3.0);
  double xe[9], ye[9], ze[9];
  square_element(xe, ye, ze);
  const flat_square feet[] = {{0.2, -0.3}, {0.999, 0.3}, {1.0, 0.5}, {1.0, 1.0}, {1.004, 0.2}};
  for (const flat_square& f : feet)
    for (double h : {2e-3, 2e-5, 2e-6}) {
      const double xp[3] = {f.x0, f.y0, h};
      elem_block hel, gel;
      integrate(m, 9, xe, ye, ze, xp, closest_rule::about_foot, hel, gel);
      const sums s = potential_sums(hel, gel);
      EXPECT_NEAR(s.g / f.g(h), 1.0, 1e-6) << f.x0 << " " << f.y0 << " " << h;
      EXPECT_NEAR(s.h / f.w(h), 1.0, 1e-6) << f.x0 << " " << f.y0 << " " << h;
    }
}

// Curved elements of about 2 x 2, viscoelastic and poroelastic kernels,
// the point 1e-4 (1/20000 of the size) above the inside, near a side and
// near or at a corner: every entry within 1e-6 of the largest.
TEST(CloseToElement, CurvedElementsAgreeWithAdaptiveReference) {
  const paraboloid_patch quad{0.25, 0.3, -0.1, 1.1, 0.2, -0.3, 0.9};
  const paraboloid_patch tri{-0.2, -0.4, 0.3, 2.1, 0.3, 0.4, 1.8};
  const medium_s visco = test::viscoelastic_medium(), poro = test::poroelastic_medium();
  const struct {
    const medium_s& m;
    int nnod;
    double u, v;
  } cases[] = {{visco, 9, 0.2, -0.3}, {visco, 9, 0.999, 0.3},  {visco, 9, 1.0, 1.0},    {visco, 6, 0.3, 0.25},
               {visco, 6, 0.001, 0.4}, {visco, 6, 0.995, 0.002}, {poro, 9, 0.999, 0.3}, {poro, 6, 0.3, 0.25}};
  for (const auto& f : cases) {
    const paraboloid_patch& pp = f.nnod == 9 ? quad : tri;
    double xe[9], ye[9], ze[9], p[3], n[3], jac;
    pp.nodes(f.nnod, xe, ye, ze);
    pp.surface(f.u, f.v, p, n, jac);
    const double h = 1e-4, xp[3] = {p[0] + h * n[0], p[1] + h * n[1], p[2] + h * n[2]};
    elem_block hel, gel, rh, rg;
    integrate(f.m, f.nnod, xe, ye, ze, xp, closest_rule::about_foot, hel, gel);
    adaptive_reference(f.m, pp, f.nnod, xp).integrate(rh, rg);
    EXPECT_LT(block_error(hel, rh), 1e-6) << f.m.ktdom << " " << f.nnod << " " << f.u << " " << f.v;
    EXPECT_LT(block_error(gel, rg), 1e-6) << f.m.ktdom << " " << f.nnod << " " << f.u << " " << f.v;
  }
}

// A point a tenth of the element's size from it, or farther, is integrated
// by the gathered rule whichever rule the caller asks for, bit for bit;
// just inside that distance the rule about the foot takes over.  There the
// two rules agree within 1e-5 of the blocks (above the inside, near a side
// and over a side's middle node), so the blocks do not step where the rule
// changes; a hundredth of the size from the element the gathered rule is
// off by about 1% of the traction block.
TEST(CloseToElement, TheRuleChangesATenthOfTheSizeFromTheElementWhereBothAgree) {
  const medium_s m = test::viscoelastic_medium();
  double xe[9], ye[9], ze[9];
  square_element(xe, ye, ze);
  for (double h : {0.2, 0.5, 0.199}) {
    const double xp[3] = {0.0, 0.0, h};  // the grid search finds the foot exactly: d = h
    elem_block hf, gf, hg, gg;
    integrate(m, 9, xe, ye, ze, xp, closest_rule::about_foot, hf, gf);
    integrate(m, 9, xe, ye, ze, xp, closest_rule::gathered, hg, gg);
    const bool same = std::equal(std::begin(hf.v), std::end(hf.v), std::begin(hg.v)) &&
                      std::equal(std::begin(gf.v), std::end(gf.v), std::begin(gg.v));
    EXPECT_EQ(same, h >= 0.2) << h;
  }
  const double feet[][2] = {{0.4, 0.3}, {0.97, 0.3}, {1.0, 0.0}};
  for (const auto& f : feet) {
    const double switch_at[3] = {f[0], f[1], 0.199}, hundredth[3] = {f[0], f[1], 0.02};
    elem_block hf, gf, hg, gg;
    integrate(m, 9, xe, ye, ze, switch_at, closest_rule::about_foot, hf, gf);
    integrate(m, 9, xe, ye, ze, switch_at, closest_rule::gathered, hg, gg);
    EXPECT_LT(block_error(hg, hf), 1e-5) << f[0] << " " << f[1];
    EXPECT_LT(block_error(gg, gf), 1e-5) << f[0] << " " << f[1];
    integrate(m, 9, xe, ye, ze, hundredth, closest_rule::about_foot, hf, gf);
    integrate(m, 9, xe, ye, ze, hundredth, closest_rule::gathered, hg, gg);
    EXPECT_GT(block_error(hg, hf), 1e-3) << f[0] << " " << f[1];
  }
}

}  // namespace
}  // namespace zk
