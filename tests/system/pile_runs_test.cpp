// Piles without a ground mesh, assembled and solved as one frequency of a
// run, against the closed forms of beam and rod theory: the cantilever
// (static deflections, dynamic receptances, a uniform load, an inclined
// cantilever), the natural frequencies of a free-free pile, and rigid
// motions carried from prescribed ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "results/results.hpp"
#include "system/one_frequency.hpp"
#include "system/pile_decks.hpp"

extern "C" void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* b, const int* ldb, double* w, double* work, const int* lwork, int* info, std::size_t,
                       std::size_t);

namespace zk {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double L = 10.0, EI = 2.0, EA = 50.0, MASS = 1.0;

// A pile of `elements` elements, L long, EI = 2, EA = 50, m = 1, from tip
// (0, 0, -L) to head (0, 0, 0) or along the direction d.
test::pile_desc beam(int elements, std::array<double, 3> d = {0.0, 0.0, 1.0}) {
  test::pile_desc p = test::pile_between(1, 2 * elements + 1, {-L * d[0], -L * d[1], -L * d[2]}, {0.0, 0.0, 0.0});
  p.e = 1.0, p.inertia = EI, p.area = EA, p.mass = MASS;
  return p;
}

// A cantilever: clamped tip, head loaded by degree of freedom.
std::string cantilever(int elements, std::vector<double> a0, std::array<cplx, 5> head_loads,
                       std::array<double, 3> d = {0.0, 0.0, 1.0}) {
  test::pile_deck deck;
  deck.piles.push_back(beam(elements, d));
  deck.piles[0].tip_end = test::clamped_end();
  deck.piles[0].head_end = test::loaded_end(head_loads);
  return test::pile_alone_input(a0, 1.0, deck);
}

std::array<cplx, 5> head_motion(const nodal_results& r) {
  const int h = cm.nnlcf(1);
  return {r.u1(h), r.u2(h), r.u3(h), r.rot1(h), r.rot2(h)};
}

TEST(PileRuns, StaticCantileverMatchesBeamTheory) {
  const double fx = 1.0, fy = -0.5, fz = 2.0;
  for (const int elements : {4, 8}) {
    SCOPED_TRACE(elements);
    const auto m = head_motion(test::pile_nodes(test::one_frequency(cantilever(elements, {0.0}, {fx, fy, fz, 0.0, 0.0}))));
    // Deflection FL^3/3EI, slope FL^2/2EI (both planes with the same sign),
    // axial FL/EA.
    const double defl = L * L * L / (3 * EI), slope = L * L / (2 * EI), axial = L / EA;
    EXPECT_NEAR(m[0].real(), fx * defl, 1e-9 * defl);
    EXPECT_NEAR(m[1].real(), fy * defl, 1e-9 * defl);
    EXPECT_NEAR(m[2].real(), fz * axial, 1e-9 * axial);
    EXPECT_NEAR(m[3].real(), fx * slope, 1e-9 * slope);
    EXPECT_NEAR(m[4].real(), fy * slope, 1e-9 * slope);
    for (const cplx& v : m) EXPECT_EQ(v.imag(), 0.0);
  }
}

// Head receptances of the Euler-Bernoulli cantilever (b^4 = m w^2 / EI,
// x = b L): deflection and slope per unit head force, and of the
// clamped-free rod (k = w sqrt(m / EA)).
double deflection_receptance(double w) {
  const double b = std::sqrt(std::sqrt(MASS * w * w / EI)), x = b * L;
  return (std::sin(x) * std::cosh(x) - std::cos(x) * std::sinh(x)) / (EI * b * b * b * (1 + std::cos(x) * std::cosh(x)));
}
double slope_receptance(double w) {
  const double b = std::sqrt(std::sqrt(MASS * w * w / EI)), x = b * L;
  return std::sin(x) * std::sinh(x) / (EI * b * b * (1 + std::cos(x) * std::cosh(x)));
}
double axial_receptance(double w) {
  const double k = w * std::sqrt(MASS / EA);
  return std::tan(k * L) / (EA * k);
}

TEST(PileRuns, DynamicCantileverMatchesTheContinuousBeam) {
  // First natural frequency: (1.8751040687119611)^2 sqrt(EI / (m L^4)).
  const double w1 = 1.8751040687119611 * 1.8751040687119611 * std::sqrt(EI / (MASS * L * L * L * L));
  const std::vector<double> ratios = {0.3, 0.7, 1.3};
  for (const auto& [elements, tol] : {std::pair{4, 1e-6}, std::pair{8, 1e-7}}) {
    SCOPED_TRACE(elements);
    std::vector<double> a0;
    for (double r : ratios) a0.push_back(r * w1);
    test::read_model(cantilever(elements, a0, {1.0, 0.0, 1.0, 0.0, 0.0}));
    for (int ifr = 1; ifr <= 3; ++ifr) {
      auto s = test::assemble_frequency(ifr);
      const auto m = head_motion(test::pile_nodes(test::solve(s)));
      const double w = cm.fr;
      const double ux = deflection_receptance(w), th = slope_receptance(w), uz = axial_receptance(w);
      EXPECT_LT(std::abs(m[0] - ux) / std::abs(ux), tol) << "ratio " << ratios[ifr - 1];
      EXPECT_LT(std::abs(m[3] - th) / std::abs(th), tol) << "ratio " << ratios[ifr - 1];
      EXPECT_LT(std::abs(m[2] - uz) / std::abs(uz), tol) << "ratio " << ratios[ifr - 1];
    }
  }
}

TEST(PileRuns, UniformKnownTractionBendsTheCantilever) {
  // The known tractions are those the pile exerts on the ground: the pile
  // carries -q per unit length.  Head deflection -qL^4/8EI, slope
  // -qL^3/6EI; an axial -p gives -pL^2/2EA.
  const int elements = 4;
  test::pile_deck deck;
  deck.piles.push_back(beam(elements));
  deck.piles[0].tip_end = test::clamped_end();
  const double q = 0.3, p = 0.7;
  deck.known_loads.assign(2 * elements + 1, {q, 0.0, p});
  const auto m = head_motion(test::pile_nodes(test::one_frequency(test::pile_alone_input({0.0}, 1.0, deck))));
  const double defl = q * L * L * L * L / (8 * EI), slope = q * L * L * L / (6 * EI), axial = p * L * L / (2 * EA);
  EXPECT_NEAR(m[0].real(), -defl, 1e-9 * defl);
  EXPECT_NEAR(m[3].real(), -slope, 1e-9 * slope);
  EXPECT_NEAR(m[2].real(), -axial, 1e-9 * axial);
  EXPECT_EQ(m[1], 0.0);
}

std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

TEST(PileRuns, InclinedCantileverGivesTheRotatedClosedForm) {
  // Tilted 30 degrees at azimuth 45: a head force F splits into its part
  // along the pile d (rod) and across it (beam).  Head displacement
  // L^3/3EI F_perp + L/EA F_par d; head rotation w = L^2/2EI d x F, whose
  // slopes are (wy, -wx).
  const double th = 30.0 * kPi / 180, ph = 45.0 * kPi / 180;
  const std::array<double, 3> d = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
  const std::array<double, 3> f = {1.0, -0.4, 0.6};
  const auto m = head_motion(test::pile_nodes(test::one_frequency(cantilever(4, {0.0}, {f[0], f[1], f[2], 0.0, 0.0}, d))));
  ASSERT_TRUE(cm.inclinedpile(1));
  const double fd = f[0] * d[0] + f[1] * d[1] + f[2] * d[2];
  const auto w = cross(d, f);
  for (int c = 0; c < 3; ++c) {
    const double u = L * L * L / (3 * EI) * (f[c] - fd * d[c]) + L / EA * fd * d[c];
    EXPECT_NEAR(m[c].real(), u, 1e-9 * L * L * L / (3 * EI)) << c;
  }
  const double s = L * L / (2 * EI);
  EXPECT_NEAR(m[3].real(), s * w[1], 1e-9 * s);
  EXPECT_NEAR(m[4].real(), -s * w[0], 1e-9 * s);
}

TEST(PileRuns, FreeFreePileHasItsRigidModesAndNaturalFrequencies) {
  // K and M from the systems at w = 0 and w = 2, then K v = w^2 M v.
  test::pile_deck deck;
  deck.piles.push_back(beam(20));
  test::read_model(test::pile_alone_input({0.0, 2.0}, 1.0, deck));
  auto s0 = test::assemble_frequency(1);
  auto s1 = test::assemble_frequency(2);
  const int n = cm.ngdl;
  std::vector<double> k(static_cast<std::size_t>(n) * n), m(k.size());
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) {
      const std::size_t at = static_cast<std::size_t>(j - 1) * n + (i - 1);
      k[at] = s0.amat(i, j).real();
      m[at] = (k[at] - s1.amat(i, j).real()) / 4.0;
      EXPECT_EQ(s0.amat(i, j).imag(), 0.0);
    }
  std::vector<double> w2(static_cast<std::size_t>(n)), work(static_cast<std::size_t>(n) * 8);
  const int itype = 1, lwork = 8 * n;
  int info = 0;
  dsygv_(&itype, "N", "U", &n, k.data(), &n, m.data(), &n, w2.data(), work.data(), &lwork, &info, 1, 1);
  ASSERT_EQ(info, 0);
  // Free-free beam: (4.730040744862704)^2 sqrt(EI / (m L^4)), twice (two
  // planes); free-free rod: pi/L sqrt(EA/m).
  const double bending = 4.730040744862704 * 4.730040744862704 * std::sqrt(EI / (MASS * L * L * L * L));
  const double axial = kPi / L * std::sqrt(EA / MASS);
  // The five rigid modes: w^2 zero to the rounding of the largest element
  // eigenvalues (about 1e-16 of 1e5 times the first one).
  for (int i = 0; i < 5; ++i) EXPECT_LT(std::abs(w2[static_cast<std::size_t>(i)]), 1e-6 * bending * bending) << i;
  EXPECT_NEAR(std::sqrt(w2[5]), bending, 1e-6 * bending);
  EXPECT_NEAR(std::sqrt(w2[6]), bending, 1e-6 * bending);
  double nearest = 0.0;
  for (double v : w2)
    if (std::abs(std::sqrt(std::abs(v)) - axial) < std::abs(nearest - axial)) nearest = std::sqrt(std::abs(v));
  EXPECT_NEAR(nearest, axial, 1e-6 * axial);
}

struct prescribed_case {
  const char* name;
  test::pile_end tip, head;
};

// An end given by degree of freedom: code 0 prescribes the value, code 1
// leaves the degree of freedom free and unloaded.
test::pile_end by_dof(std::array<int, 5> codes, std::array<double, 5> values) {
  test::pile_end e;
  e.condition = 1;
  for (std::size_t k = 0; k < 5; ++k) e.dofs[k] = {codes[k], codes[k] == 0 ? values[k] : 0.0};
  return e;
}

TEST(PileRuns, PrescribedEndValuesMoveTheWholePileRigidly) {
  // Rigid motion: translation (0.3, -0.2, 0.1) plus the small rotation with
  // slopes (0.02, -0.05) about the tip; ux = 0.3 + 0.02 (z - zt), uy = -0.2
  // - 0.05 (z - zt), uz = 0.1.  Every combination of prescribed values that
  // fixes the five rigid modes reproduces it with no force in any element.
  const std::array<double, 5> tip_values = {0.3, -0.2, 0.1, 0.02, -0.05};
  const std::array<double, 5> head_values = {0.3 + 0.02 * L, -0.2 - 0.05 * L, 0.1, 0.02, -0.05};
  const std::vector<prescribed_case> cases = {
      {"tip given", by_dof({0, 0, 0, 0, 0}, tip_values), test::free_end()},
      {"head given", test::free_end(), by_dof({0, 0, 0, 0, 0}, head_values)},
      {"tip translations, head slopes", by_dof({0, 0, 0, 1, 1}, tip_values), by_dof({1, 1, 1, 0, 0}, head_values)},
      {"ux, uz and slopes at the tip, uy at the head", by_dof({0, 1, 0, 0, 0}, tip_values),
       by_dof({1, 0, 1, 1, 1}, head_values)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::pile_deck deck;
    deck.piles.push_back(beam(3));
    deck.piles[0].mass = 0.0;
    deck.piles[0].tip_end = c.tip;
    deck.piles[0].head_end = c.head;
    const auto r = test::pile_nodes(test::one_frequency(test::pile_alone_input({0.4}, 1.0, deck)));
    for (int n = cm.nnlci(1); n <= cm.nnlcf(1); ++n) {
      const double h = cm.z(n) + L;
      EXPECT_NEAR(r.u1(n).real(), 0.3 + 0.02 * h, 1e-12) << n;
      EXPECT_NEAR(r.u2(n).real(), -0.2 - 0.05 * h, 1e-12) << n;
      EXPECT_NEAR(r.u3(n).real(), 0.1, 1e-12) << n;
      if ((n - cm.nnlci(1)) % 2 == 0) {
        EXPECT_NEAR(r.rot1(n).real(), 0.02, 1e-12) << n;
        EXPECT_NEAR(r.rot2(n).real(), -0.05, 1e-12) << n;
      }
    }
    fmat<cplx, 13> fe;
    for (int ni = cm.nnlci(1); ni < cm.nnlcf(1); ni += 2) {
      esfuerzos(1, 1, ni, r.u1, r.u2, r.u3, r.q1, r.q2, r.q3, r.rot1, r.rot2, fe);
      for (int a = 1; a <= 13; ++a) EXPECT_LT(std::abs(fe(a)), 1e-10) << ni << " " << a;
    }
  }
}

}  // namespace
}  // namespace zk
