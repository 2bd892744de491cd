// Wave numbers and Biot coefficients of the media.
#include <gtest/gtest.h>

#include <cmath>

#include "media/media_model.hpp"
#include "model/fio.hpp"

namespace zk {
namespace {

using test::porous_record;
using lcplx = std::complex<long double>;

lcplx L(cplx z) { return lcplx(z.real(), z.imag()); }
lcplx L(double x) { return lcplx(x, 0.0L); }

// Biot's equations for plane waves of wave number k in the solid and fluid
// displacements (time factor exp(i w t)), with a = w^2 r11 - i w b,
// c = w^2 r22 - i w b, e = w^2 r12 + i w b and P = lambda + 2 G + Q^2/R:
//   compressional: (P k^2 - a)(R k^2 - c) - (Q k^2 - e)^2 = 0,
//   shear:         -(G k^2 - a) c - e^2 = 0.
// The compressional relation is the quadratic A x^2 - B x + C in x = k^2
// with A = P R - Q^2, B = P c + R a - 2 Q e, C = a c - e^2, whose terms in
// b are expanded so that none cancels; its roots are taken in long double
// without cancellation (the smaller one from the product C/A).
struct biot_reference {
  lcplx fast2, slow2, shear2;  // squared wave numbers
};
biot_reference reference_waves(int d) {
  const long double w = cm.fr, wb = w * cm.cb(d);
  const long double r11 = cm.ro11(d), r12 = cm.ro12(d), r22 = cm.ro22(d);
  const lcplx g = L(cm.ge(d)), q = L(cm.cq(d)), r = L(cm.cr(d));
  const lcplx p = L(cm.xlame(d)) + 2.0L * g + q * q / r;
  const lcplx i(0, 1);
  const lcplx c_ = w * w * r22 - i * wb;
  const lcplx cc = w * w * w * w * (r11 * r22 - r12 * r12) - i * wb * w * w * (r11 + r22 + 2 * r12);
  const lcplx aa = p * r - q * q;
  const lcplx bb = w * w * (p * r22 + r * r11 - 2.0L * q * r12) - i * wb * (p + r + 2.0L * q);
  const lcplx disc = std::sqrt(bb * bb - 4.0L * aa * cc);
  const lcplx big = std::abs(bb + disc) >= std::abs(bb - disc) ? (bb + disc) / 2.0L : (bb - disc) / 2.0L;
  biot_reference o;
  o.fast2 = cc / big;  // the smaller squared wave number
  o.slow2 = big / aa;
  o.shear2 = cc / (g * c_);
  return o;
}

double relerr(cplx k, lcplx k2ref) {
  const lcplx k2 = L(k) * L(k);
  return static_cast<double>(std::abs(k2 - k2ref) / std::abs(k2ref));
}

struct biot_case {
  const char* name;
  porous_record rec;
  double w;
};
const biot_case kBiotCases[] = {
    {"sand", porous_record{}, 30.0},
    {"no drag", porous_record{2.0e7, 0.25, 0.05, 2650.0, 1000.0, 150.0, 0.4, 0.0, 5.0e8, 3.5e8}, 30.0},
    // Clay at a low frequency: the slow wave is diffusive and its squared
    // wave number is many orders smaller than the fast one.
    {"clay, low frequency", porous_record{2.0e7, 0.3, 0.05, 2650.0, 1000.0, 150.0, 0.5, 1.0e12, 5.0e8, 3.5e8}, 0.01},
};

TEST(Nonda, PoroelasticWaveNumbersSatisfyBiotDispersionAndDecay) {
  for (const auto& c : kBiotCases) {
    test::allocate_domains(1);
    test::set_porous(1, poroelastico, 0, c.rec);
    cm.fr = c.w;
    test::call_nonda(1);
    const biot_reference ref = reference_waves(1);
    const cplx kp = cm.xk(1, 1), km = cm.xk(2, 1);
    const bool plus_fast = std::abs(kp) < std::abs(km);
    EXPECT_LT(relerr(plus_fast ? kp : km, ref.fast2), 1e-13) << c.name;
    EXPECT_LT(relerr(plus_fast ? km : kp, ref.slow2), 1e-13) << c.name;
    EXPECT_LT(relerr(cm.xk(3, 1), ref.shear2), 1e-13) << c.name;
    for (int s = 1; s <= 3; ++s) {
      EXPECT_GT(cm.xk(s, 1).real(), 0.0) << c.name << s;
      EXPECT_LT(cm.xk(s, 1).imag(), 0.0) << c.name << s;
    }
  }
}

TEST(Nonda, PlainSolidAndWater) {
  test::allocate_domains(3);
  test::set_solid(1, 1.0e7, 0.3, 0.05, 1800.0);
  cm.ktdom(2) = agua;
  cm.itipoagua(2) = agua_pura;
  cm.cw(2) = cplx(1500.0, 15.0);
  cm.ktdom(3) = agua;
  cm.itipoagua(3) = 3;  // not a kind of water: left alone
  const cplx mark(-9.0, 9.0);
  for (int d = 1; d <= 3; ++d) {
    cm.jota(d) = mark;
    for (int s = 1; s <= 3; ++s) cm.xk(s, d) = mark;
  }
  cm.fr = 20.0;
  test::call_nonda(1);
  // cS = sqrt(G/rho), cP^2 = cS^2 (2 - 2 nu)/(1 - 2 nu).
  const cplx cs = std::sqrt(cm.ge(1) / cm.ro1(1)), cp = cs * std::sqrt(1.4 / 0.4);
  EXPECT_LE(std::abs(cm.xk(1, 1) - 20.0 / cp), 1e-14 * std::abs(20.0 / cp));
  EXPECT_EQ(cm.xk(2, 1), 0.0);
  EXPECT_LE(std::abs(cm.xk(3, 1) - 20.0 / cs), 1e-14 * std::abs(20.0 / cs));
  EXPECT_LT(cm.xk(1, 1).imag(), 0.0);
  EXPECT_LE(std::abs(cm.xk(1, 2) - 20.0 / cm.cw(2)), 1e-16);
  EXPECT_EQ(cm.xk(2, 2), 0.0);
  EXPECT_EQ(cm.xk(3, 2), 0.0);
  for (int d = 1; d <= 3; ++d) EXPECT_EQ(cm.jota(d), mark);
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(cm.xk(s, 3), mark);
}

// Domains 1 to 3 hold the same poroelastic data as a poroelastic medium,
// a fluid carrying its fast wave and a fluid carrying its undrained wave.
TEST(Nonda, EquivalentFluids) {
  test::allocate_domains(3);
  const porous_record rec;
  test::set_porous(1, poroelastico, 0, rec);
  test::set_porous(2, agua, agua_equiv_rapida, rec);
  test::set_porous(3, agua, agua_equiv_nodrenada, rec);
  cm.fr = 30.0;
  test::call_nonda(1);
  const cplx kp = cm.xk(1, 1), km = cm.xk(2, 1), ks = cm.xk(3, 1);
  const cplx kf = std::abs(kp) <= std::abs(km) ? kp : km;
  EXPECT_EQ(cm.xk(1, 2), kf);
  EXPECT_EQ(cm.xk(2, 2), 0.0);
  // Gassmann's undrained modulus Ku = Kd + (Q + R)^2/R with the real moduli;
  // the undrained wave is the shear wave slowed by cS/cP of that solid.
  const double g = rec.rge, nu = rec.rxnu;
  const double kd = 2.0 * g * (1.0 + nu) / (3.0 * (1.0 - 2.0 * nu));
  const double ku = kd + (rec.cq + rec.cr) * (rec.cq + rec.cr) / rec.cr;
  const double ratio2 = g / (ku + 4.0 * g / 3.0);  // (cS/cP)^2
  EXPECT_LE(std::abs(cm.xk(1, 3) - ks * std::sqrt(ratio2)), 1e-13 * std::abs(ks));
  EXPECT_EQ(cm.xk(3, 3), 0.0);
}

struct equivalent_run {
  cplx ge[4], xnu[4], xk[4][4];
};

TEST(Nonda, EquivalentSolidsCarryTheChosenWavesAndWriteTheirRecord) {
  test::allocate_domains(4);
  const porous_record rec;
  test::set_porous(1, poroelastico, 0, rec);
  for (int t = 1; t <= 3; ++t) test::set_porous(t + 1, viscoelastico, t, rec);
  cm.fr = 30.0;
  const test::child_run r = test::run_in_child([] {
    test::call_nonda(1);
    for (int d = 1; d <= 4; ++d) {
      test::report(cm.ge(d));
      test::report(cm.xnu(d));
      for (int s = 1; s <= 3; ++s) test::report(cm.xk(s, d));
    }
  });
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.data.size(), 4u * 10u);
  auto c = [&](int d, int item) { return cplx(r.data[10 * (d - 1) + 2 * item], r.data[10 * (d - 1) + 2 * item + 1]); };
  const double w = cm.fr;
  const cplx kp = c(1, 2), km = c(1, 3), ks = c(1, 4);
  const cplx kf = std::abs(kp) <= std::abs(km) ? kp : km, kl = std::abs(kp) <= std::abs(km) ? km : kp;
  const cplx cps[3] = {w / kf, w / kl, (w / kf + w / kl) / 2.0};
  std::string expected;
  for (int t = 1; t <= 3; ++t) {
    const int d = t + 1;
    const cplx ge = c(d, 0), nu = c(d, 1), cp = cps[t - 1], cs = w / ks;
    // The solid of these constants carries exactly the chosen waves.
    const cplx cs_solid = std::sqrt(ge / cm.ro1(d));
    const cplx cp_solid = cs_solid * std::sqrt((2.0 - 2.0 * nu) / (1.0 - 2.0 * nu));
    EXPECT_LE(std::abs(cs_solid - cs), 1e-12 * std::abs(cs)) << t;
    EXPECT_LE(std::abs(cp_solid - cp), 1e-12 * std::abs(cp)) << t;
    EXPECT_LE(std::abs(c(d, 2) - w / cp), 1e-14 * std::abs(w / cp)) << t;
    EXPECT_EQ(c(d, 3), 0.0);
    EXPECT_LE(std::abs(c(d, 4) - ks), 1e-14 * std::abs(ks)) << t;
    auto e = [](double v) { return fio::edit_E(v, 12, 5); };
    expected += "\n  TIPO DE SOLIDO EQUIVALENTE = " + std::to_string(t) + "\n";
    expected += "  CP =" + e(cp.real()) + "," + e(cp.imag()) + "\n";
    expected += "  CS =" + e(cs.real()) + "," + e(cs.imag()) + "\n\n";
    expected += "  GE =" + e(ge.real()) + "," + e(ge.imag()) + "\n";
    expected += "  XNU=" + e(nu.real()) + "," + e(nu.imag()) + "\n\n";
  }
  EXPECT_EQ(r.fort7, expected);
  EXPECT_EQ(r.out, "");
}

// Everything nonda writes, for comparing two calls.
std::vector<cplx> snapshot() {
  std::vector<cplx> v;
  for (int d = 1; d <= cm.ndom; ++d) {
    for (int s = 1; s <= 3; ++s) v.push_back(cm.xk(s, d));
    for (auto* a : {&cm.ge, &cm.xnu, &cm.jota, &cm.zeta, &cm.thgamma, &cm.thro, &cm.thk,
                    &cm.theta, &cm.a11, &cm.a12, &cm.a21, &cm.a22})
      v.push_back((*a)(d));
    v.push_back(cplx(cm.ro2(d), cm.ro22(d)));
  }
  return v;
}

TEST(Nonda, SecondCallAtTheSameFrequencyReproducesTheFirst) {
  // The assembly and then the internal points call nonda at every
  // frequency; the copies are taken at the very first call only.
  test::allocate_domains(4);
  porous_record other;
  other.rof = 1030.0;
  test::set_porous(1, viscoelastico, equiv_media, porous_record{});
  test::set_porous(2, biescalar, 0, porous_record{});
  test::set_porous(3, biescalar, 0, other);
  test::set_porous(4, bipotencial, 0, porous_record{});
  const double ro2_in[2] = {cm.ro2(2), cm.ro2(3)}, ro22_in[2] = {cm.ro22(2), cm.ro22(3)};
  const test::child_run r = test::run_in_child([&] {
    for (double w : {30.0, 55.0}) {
      cm.fr = w;
      for (int call = 1; call <= 2; ++call) {
        test::call_nonda(w == 30.0 ? 1 : 2);
        for (cplx v : snapshot()) test::report(v);
      }
    }
    for (int d = 2; d <= 3; ++d) test::report({cm.tempro2(d), cm.tempro22(d)});
  });
  ASSERT_EQ(r.status, 0);
  const std::size_t n = r.data.size() - 4;
  ASSERT_EQ(n % 4, 0u);
  const std::size_t q = n / 4;
  for (std::size_t i = 0; i < q; ++i) {
    EXPECT_EQ(r.data[i], r.data[q + i]) << i;          // first frequency, second call
    EXPECT_EQ(r.data[2 * q + i], r.data[3 * q + i]) << i;  // second frequency
  }
  // Each biescalar domain keeps its own input densities.
  EXPECT_EQ(r.data[n], ro2_in[0]);
  EXPECT_EQ(r.data[n + 1], ro22_in[0]);
  EXPECT_EQ(r.data[n + 2], ro2_in[1]);
  EXPECT_EQ(r.data[n + 3], ro22_in[1]);
  // The record of the equivalent solid is written at every call.
  std::size_t records = 0;
  for (std::size_t p = r.fort7.find("TIPO DE SOLIDO"); p != std::string::npos;
       p = r.fort7.find("TIPO DE SOLIDO", p + 1))
    ++records;
  EXPECT_EQ(records, 4u);
}

TEST(Nonda, EquivalentSolidDoesNotDependOnTheOrderOfFrequencies) {
  // Under a frequency-dependent damping model the equivalent solid at a0 = 2
  // is the same whether a0 = 0.5 came first or not.
  auto run = [](std::vector<double> a0s) {
    test::allocate_domains(1);
    test::set_porous(1, viscoelastico, equiv_rapida, porous_record{});
    cm.kmodamort = makris;
    cm.xmodamort = 1.0;
    cm.frre = 20.0;
    return test::run_in_child([a0s] {
      for (std::size_t f = 0; f < a0s.size(); ++f) {
        cm.fr = a0s[f] * cm.frre;
        modamort();
        test::call_nonda(static_cast<int>(f) + 1);
      }
      for (cplx v : snapshot()) test::report(v);
    });
  };
  const test::child_run both = run({0.5, 2.0}), alone = run({2.0});
  ASSERT_EQ(both.status, 0);
  ASSERT_EQ(alone.status, 0);
  EXPECT_EQ(both.data, alone.data);
}

TEST(Nonda, BiescalarReproducesTheFastAndShearWavesAndPrintsItsRecords) {
  test::allocate_domains(2);
  test::set_porous(1, poroelastico, 0, porous_record{});
  test::set_porous(2, biescalar, 0, porous_record{});
  cm.fr = 30.0;
  const double ro1 = cm.ro1(2), ro11 = cm.ro11(2);
  const test::child_run r = test::run_in_child([] {
    test::call_nonda(1);
    for (int s = 1; s <= 3; ++s) test::report(cm.xk(s, 1));
    for (int s = 1; s <= 3; ++s) test::report(cm.xk(s, 2));
    test::report({cm.ro2(2), cm.ro22(2)});
  });
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.data.size(), 14u);
  auto c = [&](int i) { return cplx(r.data[2 * i], r.data[2 * i + 1]); };
  const cplx kp = c(0), km = c(1), ks = c(2);
  const cplx kf = std::abs(kp) <= std::abs(km) ? kp : km;
  // The two coupled waves are the fast compressional and the shear wave (to
  // the single-precision thirds used for the bulk modulus).
  const cplx k1 = c(3), k2 = c(4);
  const bool k1_fast = std::abs(k1 - kf) < std::abs(k1 - ks);
  EXPECT_LE(std::abs((k1_fast ? k1 : k2) - kf), 1e-6 * std::abs(kf));
  EXPECT_LE(std::abs((k1_fast ? k2 : k1) - ks), 1e-6 * std::abs(ks));
  EXPECT_EQ(c(5), 0.0);
  EXPECT_EQ(r.data[12], ro1);
  EXPECT_EQ(r.data[13], ro11);
  // Layout of the first record (B1): frequency, the two waves and speeds.
  auto e = [](cplx v) { return fio::edit_E(v.real(), 12, 5) + " " + fio::edit_E(v.imag(), 12, 5); };
  const std::string b1 = "   30.00  XK(1)=" + e(kf) + "\n          XK(3)=" + e(ks) +
                         "\n          CP1  =" + e(30.0 / kf) + "\n          CS   =" + e(30.0 / ks) +
                         "\n\n\n";
  ASSERT_GE(r.out.size(), b1.size());
  EXPECT_EQ(r.out.substr(0, b1.size()), b1);
  // Then AT11, AT12; the coupling matrix; the roots; the equivalent data.
  for (const char* label : {"          AT11=", "          AT12=", "          A11(I)=",
                            "          A22(I)=", "  XKN(1)=", "          XKN(2)=", "  AGE  =",
                            "  AXNU =", "  ARO2 =", "  ACR  ="})
    EXPECT_NE(r.out.find(label), std::string::npos) << label;
  EXPECT_EQ(r.out.substr(r.out.size() - 3), "\n\n\n");
}

TEST(Nonda, BipotencialSecondWaveAndRecord) {
  test::allocate_domains(2);
  test::set_porous(1, poroelastico, 0, porous_record{});
  test::set_porous(2, bipotencial, 0, porous_record{});
  cm.fr = 30.0;
  const test::child_run r = test::run_in_child([] {
    test::call_nonda(1);
    for (int s = 1; s <= 3; ++s) test::report(cm.xk(s, 1));
    for (int s = 1; s <= 3; ++s) test::report(cm.xk(s, 2));
  });
  ASSERT_EQ(r.status, 0);
  auto c = [&](int i) { return cplx(r.data[2 * i], r.data[2 * i + 1]); };
  const cplx kp = c(0), km = c(1), ks = c(2);
  const cplx kf = std::abs(kp) <= std::abs(km) ? kp : km;
  EXPECT_EQ(c(3), kf);
  EXPECT_EQ(c(4), 0.0);
  // The second wave is -i conj(kf).
  EXPECT_LE(std::abs(c(5) - cplx(-kf.imag(), -kf.real())), 1e-14 * std::abs(kf));
  const cplx cp = 30.0 / kf, cs = 30.0 / ks;
  auto e = [](cplx v) { return fio::edit_E(v.real(), 12, 5) + "," + fio::edit_E(v.imag(), 12, 5); };
  EXPECT_EQ(r.out, "  CP =" + e(cp) + "\n  CS =" + e(cs) + "\n  CP2=" + e(cplx(cp.imag(), cp.real())) + "\n");
}

}  // namespace
}  // namespace zk
