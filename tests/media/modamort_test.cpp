// Damping models: the Makris and Biot moduli against their closed forms,
// the printed lines, and the stops for parameters that would give infinite
// moduli.
#include <gtest/gtest.h>

#include <cmath>

#include "media/media_model.hpp"

namespace zk {
namespace {

constexpr double kPi = 3.141592653589793;

void two_domains() {
  test::allocate_domains(2);
  test::set_solid(1, 1.0e7, 0.3, 0.125, 1800.0);
  test::set_porous(2, viscoelastico, equiv_rapida, test::porous_record{});
}

TEST(Modamort, MakrisAndBiotModuliFollowTheirClosedForms) {
  struct { int model; double eps, a0; } cases[] = {
      {makris, 0.5, 0.5}, {makris, 0.5, 3.0}, {makris, 2.0, 0.01}, {biot, 0.5, 0.0},
      {biot, 0.5, 0.7},   {biot, 3.0, 10.0}};
  for (auto c : cases) {
    two_domains();
    cm.kmodamort = c.model;
    cm.xmodamort = c.eps;
    cm.frre = 40.0;
    cm.fr = c.a0 * cm.frre;
    cm.xnu(2) = cplx(0.41, -0.03);  // as an equivalent solid leaves it
    modamort();
    for (int d = 1; d <= 2; ++d) {
      const double x = c.a0 / c.eps, g0 = cm.rge(d), xi = cm.dam(d);
      // Makris: G0 (1 + 2 i xi) times the logarithmic stiffening of x;
      // Biot: the Kelvin-Voigt chain with a log-normal spread.
      const cplx expect = c.model == makris
                              ? g0 * cplx(1.0 + 4.0 * xi * std::log(x) / kPi, 2.0 * xi)
                              : g0 * cplx(1.0 + 2.0 * xi * std::log(1.0 + x * x) / kPi,
                                          4.0 * xi * std::atan(x) / kPi);
      EXPECT_LE(std::abs(cm.ge(d) - expect), 1e-14 * g0) << c.model << " " << c.a0 << " " << d;
      // The Lame constant from the Poisson ratio read: 2 G nu/(1 - 2 nu).
      const double nu = cm.rxnu(d);
      EXPECT_LE(std::abs(cm.xlame(d) - cm.ge(d) * (2.0 * nu / (1.0 - 2.0 * nu))), 1e-14 * g0);
    }
    // The equivalent solid starts this frequency from the new modulus.
    EXPECT_EQ(cm.tempge(2), cm.ge(2));
  }
}

TEST(Modamort, HystereticModelLeavesModuliAlone) {
  two_domains();
  cm.kmodamort = histeretico;
  cm.fr = 3.0;
  cm.frre = 1.0;
  const test::child_run r = test::run_in_child([] {
    modamort();
    test::report(cm.ge(1));
    test::report(cm.xlame(1));
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  ASSERT_EQ(r.data.size(), 4u);
  EXPECT_EQ(cplx(r.data[0], r.data[1]), cplx(1.0e7, 2.5e6));
  EXPECT_EQ(cplx(r.data[2], r.data[3]), cm.xlame(1));
}

// Free-format real field for a value written in fixed notation.
std::string fixed_field(const std::string& digits) {
  return std::string(20 - digits.size(), ' ') + digits + "     ";
}

TEST(Modamort, PrintsTheModelLineAndOneLinePerDomain) {
  test::allocate_domains(2);
  test::set_solid(1, 1.0e7, 0.3, 0.125, 1800.0);
  test::set_solid(2, 4.0e7, 0.25, 0.0, 2000.0);
  cm.kmodamort = makris;
  cm.xmodamort = 0.5;
  cm.fr = 1.0;
  cm.frre = 2.0;  // a0 = 0.5 = eps: the hysteretic modulus
  const test::child_run r = test::run_in_child([] { modamort(); });
  EXPECT_EQ(r.status, 0);
  const std::string half = fixed_field("0.50000000000000000");
  const std::string expected =
      " MODELO DE MAKRIS: EPSILON = " + half + "\n" +                                      //
      " AO " + half + " DOMINIO           1 RGE " + fixed_field("10000000.000000000") +  //
      " GE " + fixed_field("10000000.000000000") + " " + fixed_field("2500000.0000000000") + "\n" +
      " AO " + half + " DOMINIO           2 RGE " + fixed_field("40000000.000000000") +  //
      " GE " + fixed_field("40000000.000000000") + " " + fixed_field("0.0000000000000000") + "\n";
  EXPECT_EQ(r.out, expected);
}

TEST(Modamort, StopsWhenTheModuliWouldBeInfinite) {
  struct { int model; double eps, a0; const char* text; } cases[] = {
      {makris, 0.0, 1.0, "EPSILON DEL MODELO DE AMORTIGUAMIENTO DEBE SER POSITIVO"},
      {biot, -1.0, 1.0, "EPSILON DEL MODELO DE AMORTIGUAMIENTO DEBE SER POSITIVO"},
      {makris, 0.5, 0.0, "NECESITA UNA FRECUENCIA POSITIVA"},
      {makris, HUGE_VAL, 1.0, "EPSILON DEL MODELO DE AMORTIGUAMIENTO DEBE SER FINITO"},
      {biot, HUGE_VAL, 1.0, "EPSILON DEL MODELO DE AMORTIGUAMIENTO DEBE SER FINITO"}};
  for (auto c : cases) {
    two_domains();
    cm.kmodamort = c.model;
    cm.xmodamort = c.eps;
    cm.frre = 1.0;
    cm.fr = c.a0;
    const test::child_run r = test::run_in_child([] { modamort(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
  }
  // Zero frequency is the static limit of the Biot model: G = G0.
  two_domains();
  cm.kmodamort = biot;
  cm.xmodamort = 0.5;
  cm.frre = 1.0;
  cm.fr = 0.0;
  modamort();
  EXPECT_EQ(cm.ge(1), cplx(1.0e7, 0.0));
}

}  // namespace
}  // namespace zk
