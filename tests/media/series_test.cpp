// The auxiliary functions of the exponential kernels: closed forms and
// series against a long-double Taylor sum built from the defining rational
// coefficients.
#include <gtest/gtest.h>

#include <functional>

#include "media/series.hpp"
#include "media/viscoelastic_groups.hpp"

namespace zk {
namespace {

using series::cplx;
using lcplx = std::complex<long double>;

// c_m of S1 .. S8 as exact rationals.
long double coef(int fn, int m) {
  const long double x = m;
  switch (fn) {
    case 1: return (x + 2) / ((x + 1) * (x + 3));
    case 2: return x / ((x + 1) * (x + 3));
    case 3: return 1 / ((x + 1) * (x + 3));
    case 4: return 1 / (x + 1);
    case 5: return 1 / (x + 2);
    case 6: return 1 / (x + 4);
    case 7: return 1 / ((x + 2) * (x + 4));
    default: return (x - 1) / ((x + 2) * (x + 4));
  }
}

cplx reference(int fn, cplx z) {
  lcplx zl(z.real(), z.imag()), q(1, 0), sum(0, 0);
  for (int m = 0; m < 80; ++m) {
    if (m > 0) q *= zl / static_cast<long double>(m);
    sum += coef(fn, m) * q;
  }
  return cplx(static_cast<double>(sum.real()), static_cast<double>(sum.imag()));
}

cplx closed_value(int fn, cplx z) {
  series::closed c(z);
  switch (fn) {
    case 1: return c.s1();
    case 2: return c.s2();
    case 3: return c.s3();
    case 4: return c.s4();
    case 5: return c.s5();
    case 6: return c.s6();
    case 7: return c.s7();
    default: return c.s8();
  }
}

double relerr(cplx a, cplx b) { return std::abs(a - b) / std::abs(b); }

TEST(SeriesFunctions, ClosedFormsMatchTheirTaylorSeries) {
  // Damped outgoing waves: z = -i k r with Re k > 0, Im k < 0.
  const cplx zs[] = {cplx(-0.05, -0.6), cplx(-0.3, -1.2), cplx(-0.8, -3.0), cplx(-0.1, -0.45)};
  for (cplx z : zs)
    for (int fn = 1; fn <= 8; ++fn)
      EXPECT_LT(relerr(closed_value(fn, z), reference(fn, z)), 1e-11) << "S" << fn << " z=" << z;
}

TEST(SeriesFunctions, ValuesAtZeroArgument) {
  const double at0[] = {2.0 / 3, 0.0, 1.0 / 3, 1.0, 0.5, 0.25, 0.125, -0.125};
  for (int fn = 1; fn <= 8; ++fn) EXPECT_EQ(reference(fn, 0.0), at0[fn - 1]);
}

// Each kernel group summed by its series (just below its switch value and
// far below it) against the reference.  The viscoelastic groups use
// single-precision coefficients and agree to half a unit of single precision (6e-8); the poroelastic
// coefficients are exact to double precision.
TEST(SeriesFunctions, ViscoelasticGroupsAgreeWithReference) {
  const cplx dir = cplx(-0.2, -1.0) / std::abs(cplx(-0.2, -1.0));
  const cplx r2(0.4, 0.01);
  for (double mag : {1e-4, 0.1, 0.3999, 0.4001, 1.5}) {
    const cplx z = mag * dir;
    const auto sh = fundex_shear_group(z);
    const auto cp = fundex_comp_group(z);
    EXPECT_LT(relerr(sh.s1, reference(1, z)), 6e-8) << mag;
    EXPECT_LT(relerr(sh.s2, reference(2, z)), 6e-8) << mag;
    EXPECT_LT(relerr(-cp.ms3, reference(3, z)), 6e-8) << mag;
    EXPECT_LT(relerr(cp.s2, reference(2, z)), 6e-8) << mag;
    const auto ls = fundlo_shear_group(z);
    const auto lc = fundlo_comp_group(z, r2);
    EXPECT_LT(relerr(ls.s6, reference(6, z)), 6e-8) << mag;
    EXPECT_LT(relerr(-ls.ms8, reference(8, z)), 6e-8) << mag;
    EXPECT_LT(relerr(ls.s7x2 / 2.0, reference(7, z)), 6e-8) << mag;
    EXPECT_LT(relerr(-lc.ms7x2 / 2.0, reference(7, z)), 6e-8) << mag;
    const cplx s56 = (1.0 - r2) * reference(5, z) - r2 * reference(6, z);
    EXPECT_LT(relerr(lc.s56, s56), 6e-8) << mag;
  }
}

TEST(SeriesFunctions, ZeroArgumentConvergesToStaticValues) {
  // Every term after the first is exactly zero at z = 0: the loop must
  // accept that as converged and return the constant terms.
  const auto sh = fundex_shear_group(0.0);
  const auto cp = fundex_comp_group(0.0);
  EXPECT_EQ(sh.s1, cplx(static_cast<double>(2.0f / 3.0f), 0.0));
  EXPECT_EQ(sh.s2, 0.0);
  EXPECT_EQ(cp.ms3, cplx(-static_cast<double>(1.0f / 3.0f), 0.0));
  const auto ls = fundlo_shear_group(0.0);
  EXPECT_EQ(ls.s6, 0.25);
  EXPECT_EQ(ls.ms8, 0.125);
  EXPECT_EQ(ls.s7x2, 0.25);
}

TEST(SeriesFunctions, GroupLoopStopsOnItsRule) {
  // One function with c_m = 1: exp(z).  The loop stops at the first tested
  // term whose ratio passes, else hands over to the closed forms.
  std::array<cplx, 1> s;
  auto one = [](int) { return std::array<double, 1>{1.0}; };
  const series::rule ru{0.5, 100, 1e-10, false, 1};
  ASSERT_TRUE(series::sum_group<1>(cplx(0.3, -0.2), ru, one, s));
  EXPECT_LT(std::abs(s[0] - std::exp(cplx(0.3, -0.2))), 1e-10);
  EXPECT_FALSE(series::sum_group<1>(cplx(0.6, 0.0), ru, one, s));       // above the switch
  const series::rule short_rule{0.5, 3, 1e-10, false, 1};
  EXPECT_FALSE(series::sum_group<1>(cplx(0.3, 0.0), short_rule, one, s));  // no convergence
}

}  // namespace
}  // namespace zk
