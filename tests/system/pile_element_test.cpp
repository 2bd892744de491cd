// The pile element: its matrices against the integrals of its shape
// functions computed here by Gauss quadrature, its rigid-body modes, and the
// rotation of an inclined element to global axes, which must leave every
// rigid motion of the element free of force.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "input/input.hpp"
#include "input/input_helpers.hpp"
#include "system/piles.hpp"

extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info, std::size_t, std::size_t);

namespace zk {
namespace {

constexpr double kPi = 3.141592653589793;

// A polynomial in the natural coordinate xi, coefficients of xi^0..xi^4.
using poly = std::array<double, 5>;

double value(const poly& p, double xi) {
  double v = 0.0;
  for (int k = 4; k >= 0; --k) v = v * xi + p[static_cast<std::size_t>(k)];
  return v;
}
poly derivative(const poly& p) {
  poly d{};
  for (int k = 1; k <= 4; ++k) d[static_cast<std::size_t>(k - 1)] = k * p[static_cast<std::size_t>(k)];
  return d;
}

// Shape functions of the element of length L: the quartic bending
// functions of (w1, w1', w2, w3, w3') and the quadratic functions of the
// axial displacement and of the tractions.
std::array<poly, 5> bending_shapes(double L) {
  const double c = L / 8.0;
  return {{{0.0, -0.75, 1.0, 0.25, -0.5},
           {0.0, -c, c, c, -c},
           {1.0, 0.0, -2.0, 0.0, 1.0},
           {0.0, 0.75, 1.0, -0.25, -0.5},
           {0.0, -c, -c, c, c}}};
}
std::array<poly, 3> quadratic_shapes() { return {{{0.0, -0.5, 0.5, 0, 0}, {1.0, 0.0, -1.0, 0, 0}, {0.0, 0.5, 0.5, 0, 0}}}; }

// Five-point Gauss-Legendre rule on [-1, 1] (exact to degree 9).
const double kGx[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831, 0.9061798459386640};
const double kGw[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                       0.2369268850561891};

// int_0^L f(z) g(z) dz with z = (1 + xi) L / 2.
double integral(const poly& f, const poly& g, double L) {
  double s = 0.0;
  for (int k = 0; k < 5; ++k) s += kGw[k] * value(f, kGx[k]) * value(g, kGx[k]);
  return s * L / 2.0;
}

const int kBendX[5] = {1, 4, 6, 9, 12}, kBendY[5] = {2, 5, 7, 10, 13}, kAxial[3] = {3, 8, 11};

struct section {
  double e, inertia, area, mass;
};

void one_line_with(const section& s) {
  reset_model();
  cm.nlcdmax = 1;
  cm.fmodulok.allocate("fmodulok", 1);
  cm.finercia.allocate("finercia", 1);
  cm.farea.allocate("farea", 1);
  cm.fmasadis.allocate("fmasadis", 1);
  cm.fmodulok(1) = s.e, cm.finercia(1) = s.inertia, cm.farea(1) = s.area, cm.fmasadis(1) = s.mass;
}

double max_abs(const double* v, int n) {
  double m = 0.0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::abs(v[i]));
  return m;
}

TEST(PileElement, MatricesAreTheIntegralsOfTheShapeFunctions) {
  for (const double L : {1.0, 2.5, 7.0}) {
    SCOPED_TRACE(L);
    const section s{3.0e7, 0.02, 0.5, 1200.0};
    one_line_with(s);
    mat13 ak, am;
    mat13x9 aq;
    matrizk(L, ak, 1);
    matrizm(L, am, 1);
    matrizq(L, aq);
    const auto nb = bending_shapes(L);
    const auto na = quadratic_shapes();
    // d/dz = (2/L) d/dxi.
    mat13 ek, em;
    mat13x9 eq;
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) {
        const double k = s.e * s.inertia * std::pow(2.0 / L, 4) *
                         integral(derivative(derivative(nb[i])), derivative(derivative(nb[j])), L);
        const double m = s.mass * integral(nb[i], nb[j], L);
        ek(kBendX[i], kBendX[j]) = ek(kBendY[i], kBendY[j]) = k;
        em(kBendX[i], kBendX[j]) = em(kBendY[i], kBendY[j]) = m;
      }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        ek(kAxial[i], kAxial[j]) = s.e * s.area * std::pow(2.0 / L, 2) * integral(derivative(na[i]), derivative(na[j]), L);
        em(kAxial[i], kAxial[j]) = s.mass * integral(na[i], na[j], L);
      }
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 3; ++j) {
        eq(kBendX[i], 3 * j + 1) = eq(kBendY[i], 3 * j + 2) = integral(nb[i], na[j], L);
        if (i < 3) eq(kAxial[i], 3 * j + 3) = integral(na[i], na[j], L);
      }
    const double kmax = max_abs(ek.data(), 169), mmax = max_abs(em.data(), 169), qmax = max_abs(eq.data(), 117);
    for (int j = 1; j <= 13; ++j)
      for (int i = 1; i <= 13; ++i) {
        EXPECT_NEAR(ak(i, j), ek(i, j), 1e-13 * kmax) << i << "," << j;
        EXPECT_NEAR(am(i, j), em(i, j), 1e-13 * mmax) << i << "," << j;
        EXPECT_EQ(ak(i, j), ak(j, i));
        EXPECT_EQ(am(i, j), am(j, i));
      }
    for (int j = 1; j <= 9; ++j)
      for (int i = 1; i <= 13; ++i) EXPECT_NEAR(aq(i, j), eq(i, j), 1e-14 * qmax) << i << "," << j;
  }
}

// Element vectors of the rigid motions in local axes: the three
// translations and the rotations about the local x and y axes (u = w x r,
// slopes (wy, -wx)), nodes at z = 0, L/2, L.
std::vector<fmat<double, 13>> local_rigid_modes(double L) {
  std::vector<fmat<double, 13>> modes;
  for (int c = 1; c <= 3; ++c) {
    fmat<double, 13> v;
    for (int a : {c, c + 5, c + 8}) v(a) = 1.0;
    modes.push_back(v);
  }
  const double z[3] = {0.0, L / 2, L};
  const int first[3] = {1, 6, 9};
  for (const std::array<double, 2> w : {std::array<double, 2>{1.0, 0.0}, std::array<double, 2>{0.0, 1.0}}) {
    fmat<double, 13> v;
    for (int n = 0; n < 3; ++n) {
      v(first[n]) = w[1] * z[n];       // ux = wy z
      v(first[n] + 1) = -w[0] * z[n];  // uy = -wx z
    }
    for (int a : {4, 12}) v(a) = w[1], v(a + 1) = -w[0];
    modes.push_back(v);
  }
  return modes;
}

TEST(PileElement, FiveRigidModesSpanTheNullSpaceOfTheStiffness) {
  const double L = 2.5;
  one_line_with({2.0e8, 0.03, 0.4, 900.0});
  mat13 ak, am;
  matrizk(L, ak, 1);
  matrizm(L, am, 1);
  const double kmax = max_abs(ak.data(), 169);
  for (const auto& v : local_rigid_modes(L))
    for (int i = 1; i <= 13; ++i) {
      double f = 0.0;
      for (int j = 1; j <= 13; ++j) f += ak(i, j) * v(j);
      EXPECT_LT(std::abs(f), 1e-12 * kmax * L);
    }
  // Exactly five zero eigenvalues.
  mat13 a = ak;
  double w[13], work[13 * 13];
  const int n = 13, lwork = 13 * 13;
  int info = 0;
  dsyev_("N", "U", &n, a.data(), &n, w, work, &lwork, &info, 1, 1);
  ASSERT_EQ(info, 0);
  int zeros = 0;
  for (double lam : w) {
    if (std::abs(lam) < 1e-12 * kmax) ++zeros;
    else EXPECT_GT(lam, 1e-6 * kmax);
  }
  EXPECT_EQ(zeros, 5);
  // A rigid translation carries the element's mass m L in each direction.
  const auto modes = local_rigid_modes(L);
  for (int c = 0; c < 3; ++c) {
    double mass = 0.0;
    for (int i = 1; i <= 13; ++i)
      for (int j = 1; j <= 13; ++j) mass += modes[static_cast<std::size_t>(c)](i) * am(i, j) * modes[static_cast<std::size_t>(c)](j);
    EXPECT_NEAR(mass, 900.0 * L, 1e-12 * 900.0 * L);
  }
}

TEST(PileElement, UniformTractionGivesItsStaticResultant) {
  // qx = 1 along the element: forces 7L/30, 8L/15, 7L/30 and end moments
  // +-L^2/60, the resultant L and no net moment about the element's centre.
  const double L = 3.0;
  mat13x9 aq;
  matrizq(L, aq);
  double f[14] = {};
  for (int a = 1; a <= 13; ++a)
    for (int b : {1, 4, 7}) f[a] += aq(a, b);
  EXPECT_NEAR(f[1], 7 * L / 30, 1e-15);
  EXPECT_NEAR(f[6], 8 * L / 15, 1e-15);
  EXPECT_NEAR(f[9], 7 * L / 30, 1e-15);
  EXPECT_NEAR(f[4], L * L / 60, 1e-15);
  EXPECT_NEAR(f[12], -L * L / 60, 1e-15);
  for (int a : {2, 3, 5, 7, 8, 10, 11, 13}) EXPECT_EQ(f[a], 0.0);
}

// ---- rotation

// The rotation matrices of one load line of direction d (after
// one_line_with, which starts the model).
void line_of_direction(const std::array<double, 3>& d) {
  cm.ndom = 1;
  cm.nlcd.allocate("nlcd", 1);
  cm.nlcid.allocate("nlcid", 1);
  cm.nlcfd.allocate("nlcfd", 1);
  cm.nlcd(1) = cm.nlcid(1) = cm.nlcfd(1) = 1;
  cm.piledir.allocate("piledir", 3, 1);
  for (int k = 0; k < 3; ++k) cm.piledir(k + 1, 1) = d[static_cast<std::size_t>(k)];
  cm.ldt.allocate("ldt", 13, 13, 1);
  cm.lqt.allocate("lqt", 9, 9, 1);
  cm.inclinedpile.allocate("inclinedpile", 1);
  cm.inclinedpile(1) = true;
  computetransformationmatrix();
}

std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The global element vector of a rigid motion: translation t plus the
// rotation w (perpendicular to the pile) about the first node; nodes at
// s d, s = 0, L/2, L; slopes (wy, -wx).
fmat<double, 13> global_rigid_motion(const std::array<double, 3>& t, const std::array<double, 3>& w,
                                      const std::array<double, 3>& d, double L) {
  fmat<double, 13> v;
  const double s[3] = {0.0, L / 2, L};
  const int first[3] = {1, 6, 9};
  for (int n = 0; n < 3; ++n) {
    const auto u = cross(w, {s[n] * d[0], s[n] * d[1], s[n] * d[2]});
    for (int c = 0; c < 3; ++c) v(first[n] + c) = t[static_cast<std::size_t>(c)] + u[static_cast<std::size_t>(c)];
  }
  for (int a : {4, 12}) v(a) = w[1], v(a + 1) = -w[0];
  return v;
}

TEST(PileRotation, InclinedElementLeavesGlobalRigidMotionsFreeOfForce) {
  const double L = 2.0, tilt = 20.0;
  for (const double azimuth : {0.0, 30.0, 45.0, 200.0}) {
    SCOPED_TRACE(azimuth);
    const double th = tilt * kPi / 180, ph = azimuth * kPi / 180;
    const std::array<double, 3> d = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
    one_line_with({2.0e8, 0.03, 0.4, 900.0});
    line_of_direction(d);
    mat13 ak;
    matrizk(L, ak, 1);
    rotatematrix(ak, 1);
    const double kmax = max_abs(ak.data(), 169);
    // Two rotation axes perpendicular to the pile.
    auto e1 = cross({0.0, 0.0, 1.0}, d);
    const double n1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1]);
    for (auto& c : e1) c /= n1;
    const auto e2 = cross(d, e1);
    const std::array<double, 3> zero{};
    const std::vector<fmat<double, 13>> motions = {
        global_rigid_motion({1, 0, 0}, zero, d, L), global_rigid_motion({0, 1, 0}, zero, d, L),
        global_rigid_motion({0, 0, 1}, zero, d, L), global_rigid_motion(zero, e1, d, L),
        global_rigid_motion(zero, e2, d, L)};
    for (const auto& v : motions) {
      const double vmax = max_abs(v.data(), 13);
      for (int i = 1; i <= 13; ++i) {
        double f = 0.0;
        for (int j = 1; j <= 13; ++j) f += ak(i, j) * v(j);
        EXPECT_LT(std::abs(f), 1e-12 * kmax * vmax) << "row " << i;
      }
    }
    // A rigid rotation of the pile about its local x and y axes gives the
    // global slopes (wy, -wx) of the same rotation in global axes: ldt maps
    // the global vector onto the local one.
    for (const auto& wl : {std::array<double, 3>{1.0, 0.0, 0.0}, std::array<double, 3>{0.0, 1.0, 0.0}}) {
      std::array<double, 3> w{};
      for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) w[static_cast<std::size_t>(i)] += cm.ldt(k + 1, i + 1, 1) * wl[static_cast<std::size_t>(k)];
      const auto vg = global_rigid_motion(zero, w, d, L);
      const auto vl = global_rigid_motion(zero, wl, {0.0, 0.0, 1.0}, L);
      for (int i = 1; i <= 13; ++i) {
        double s = 0.0;
        for (int j = 1; j <= 13; ++j) s += cm.ldt(i, j, 1) * vg(j);
        EXPECT_NEAR(s, vl(i), 1e-14 * L) << "dof " << i;
      }
    }
  }
}

TEST(PileRotation, RotationIsInverseTimesMatrixTimesTransformation) {
  one_line_with({1.0, 1.0, 1.0, 1.0});
  line_of_direction({0.36, 0.48, 0.8});
  mat13 x, r;
  for (int j = 1; j <= 13; ++j)
    for (int i = 1; i <= 13; ++i) x(i, j) = 1.0 / (i + 2 * j) + (i == j ? 1.0 : 0.0);
  r = x;
  rotatematrix(r, 1);
  // ldt r = x ldt, without forming the inverse.
  for (int j = 1; j <= 13; ++j)
    for (int i = 1; i <= 13; ++i) {
      double a = 0.0, b = 0.0;
      for (int k = 1; k <= 13; ++k) a += cm.ldt(i, k, 1) * r(k, j), b += x(i, k) * cm.ldt(k, j, 1);
      EXPECT_NEAR(a, b, 1e-14) << i << "," << j;
    }
  // The load matrix: ldt rq = q lqt.
  mat13x9 q, rq;
  for (int j = 1; j <= 9; ++j)
    for (int i = 1; i <= 13; ++i) q(i, j) = 1.0 / (i + 3 * j);
  rq = q;
  rotatematrixq(rq, 1);
  for (int j = 1; j <= 9; ++j)
    for (int i = 1; i <= 13; ++i) {
      double a = 0.0, b = 0.0;
      for (int k = 1; k <= 13; ++k) a += cm.ldt(i, k, 1) * rq(k, j);
      for (int k = 1; k <= 9; ++k) b += q(i, k) * cm.lqt(k, j, 1);
      EXPECT_NEAR(a, b, 1e-14) << i << "," << j;
    }
  // A vertical line: both unchanged.
  one_line_with({1.0, 1.0, 1.0, 1.0});
  line_of_direction({0.0, 0.0, 1.0});
  r = x;
  rotatematrix(r, 1);
  rq = q;
  rotatematrixq(rq, 1);
  for (int k = 0; k < 169; ++k) EXPECT_NEAR(r.v[k], x.v[k], 1e-15);
  for (int k = 0; k < 117; ++k) EXPECT_NEAR(rq.v[k], q.v[k], 1e-15);
}

TEST(PileRotationDeath, SingularTransformationStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  one_line_with({1.0, 1.0, 1.0, 1.0});
  line_of_direction({0.0, 0.0, 1.0});
  cm.ldt.fill(0.0);
  EXPECT_EXIT(
      {
        mat13 a;
        rotatematrix(a, 1);
      },
      testing::ExitedWithCode(1), "^STOP MATRIX IS NUMERICALLY SINGULAR!\n$");
}

}  // namespace
}  // namespace zk
