// Load-line element integrals checked against Kelvin's solution integrated
// in closed form along a segment, and against a composite 200-panel Gauss
// rule of the same kernel; the averaged on-axis integral against the mean
// of the closed form over the pile's surface points and against the
// rotation of the whole element.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bem/geometry.hpp"
#include "input/input_helpers.hpp"
#include "media/fundamental.hpp"
#include "media/media_model.hpp"
#include "system/load_line_integrals.hpp"
#include "model/tolerances.hpp"

namespace zk {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMu = 3.0e7, kNu = 0.3;

using vec = std::array<double, 3>;

vec add(vec a, vec b, double s = 1.0) { return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]}; }
vec cross(vec a, vec b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
vec unit(vec a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return {a[0] / n, a[1] / n, a[2] / n};
}

// One viscoelastic domain with the given wave numbers (P in xk(1), S in
// xk(3)); zero wave numbers give the static kernel.
void solid_domain(cplx kp, cplx ks) {
  test::allocate_domains(1);
  test::set_solid(1, kMu, kNu, 0.0, 2000.0);
  test::set_wave_numbers(1, kp, ks);
}

// An element from p1 to p3, its middle node where asked.
struct element {
  double xe[3], ye[3], ze[3];
  element(vec p1, vec p3, double middle = 0.5, vec off = {0, 0, 0}) {
    const vec p2 = add(add(p1, add(p3, p1, -1.0), middle), off);
    const vec p[3] = {p1, p2, p3};
    for (int k = 0; k < 3; ++k) {
      xe[k] = p[k][0];
      ye[k] = p[k][1];
      ze[k] = p[k][2];
    }
  }
};

gli_block exterior(const element& e, vec xp) {
  gli_block g;
  intufi_ext(1, e.xe, e.ye, e.ze, xp.data(), g);
  return g;
}

// Kelvin's static displacement of a unit traction spread uniformly over a
// segment of length 2a along the unit vector t, seen at distance d from its
// middle along the unit normal n:
//   U = c [(3 - 4 nu) 2A I + (2a/R) n n + (2A - 2a/R) t t],
// A = asinh(a/d), R = sqrt(a^2 + d^2), c = 1 / (16 pi mu (1 - nu)).
// (The integrals of 1/r, d^2/r^3 and s^2/r^3 along the segment.)
std::array<double, 9> kelvin_segment(double a, double d, vec t, vec n) {
  const double c = 1.0 / (16.0 * kPi * kMu * (1.0 - kNu));
  const double A = std::asinh(a / d), R = std::sqrt(a * a + d * d);
  std::array<double, 9> u{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      u[3 * i + j] = c * ((i == j ? (3.0 - 4.0 * kNu) * 2.0 * A : 0.0) + 2.0 * a / R * n[i] * n[j] +
                          (2.0 * A - 2.0 * a / R) * t[i] * t[j]);
  return u;
}

// Sum over the three nodes: the integral of a uniform traction.
cplx node_sum(const gli_block& g, int r, int s) { return g(r, s, 1) + g(r, s, 2) + g(r, s, 3); }

double max_abs(const std::array<double, 9>& u) {
  double m = 0;
  for (double v : u) m = std::max(m, std::fabs(v));
  return m;
}

// An inclined element and a unit normal to it.
const vec kP1 = {1.0, -2.0, -7.0};
const vec kT = unit({0.3, -0.2, 1.0});
const vec kN = unit({1.0, 0.0, -0.3});  // normal to kT: 0.3 - 0.3 = 0
constexpr double kL = 2.0;

TEST(IntufiExt, StaticSumsEqualKelvinAlongASegment) {
  solid_domain(0.0, 0.0);
  const element e(kP1, add(kP1, kT, kL));
  const vec mid = add(kP1, kT, kL / 2);
  // The 20-point rule crowded by the Telles map resolves the near-singular
  // kernel to 1e-7 from 2d/L = 0.2 on; at 0.1 the d^2/r^3 part of the
  // kernel is resolved to 3e-7.
  const struct {
    double dnorm, tol;
  } cases[] = {{0.1, 5e-7}, {0.2, 1e-8}, {0.5, 1e-12}, {1.0, 1e-12}, {1.3, 1e-12},
               {2.0, 1e-12}, {3.618, 1e-12}, {6.0, 1e-12}, {10.0, 1e-12}};
  for (const auto [dnorm, tol] : cases) {
    SCOPED_TRACE("2d/L = " + std::to_string(dnorm));
    const double d = dnorm * kL / 2;
    const gli_block g = exterior(e, add(mid, kN, d));
    const auto u = kelvin_segment(kL / 2, d, kT, kN);
    const double scale = max_abs(u);
    for (int r = 1; r <= 3; ++r)
      for (int s = 1; s <= 3; ++s) {
        EXPECT_NEAR(node_sum(g, r, s).real(), u[3 * (r - 1) + (s - 1)], tol * scale);
        EXPECT_EQ(node_sum(g, r, s).imag(), 0.0);
      }
    for (int k = 1; k <= 3; ++k)
      for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(g(4, i, k), cplx{});
        EXPECT_EQ(g(i, 4, k), cplx{});
      }
  }
}

// Reference: 200 equal panels of the 10-point Gauss rule along the chord.
gli_block panel_reference(const element& e, vec xp) {
  gli_block g;
  const vec p1 = {e.xe[0], e.ye[0], e.ze[0]}, p3 = {e.xe[2], e.ye[2], e.ze[2]};
  const vec chord = add(p3, p1, -1.0);
  const double L = std::sqrt(chord[0] * chord[0] + chord[1] * chord[1] + chord[2] * chord[2]);
  const quad_rule& q = gauss_legendre(10);
  vec3c xkd;
  for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, 1);
  blk4 u;
  const int panels = 200;
  for (int p = 0; p < panels; ++p) {
    const double e0 = -1.0 + 2.0 * p / panels, h = 2.0 / panels;
    for (int i = 0; i < q.n; ++i) {
      const double eta = e0 + h * (1.0 + q.x[i]) / 2.0, w = q.w[i] * h / 2.0 * L / 2.0;
      const vec x = add(p1, chord, (1.0 + eta) / 2.0);
      const double nk[3] = {eta * (eta - 1.0) / 2.0, 1.0 - eta * eta, eta * (eta + 1.0) / 2.0};
      fundex(cm.xnu(1), cm.ge(1), xkd, cm.delta, u, xp[0], xp[1], xp[2], x[0], x[1], x[2]);
      for (int k = 1; k <= 3; ++k)
        for (int s = 1; s <= 3; ++s)
          for (int r = 1; r <= 3; ++r) g(r, s, k) += u(r, s) * (nk[k - 1] * w);
    }
  }
  return g;
}

double block_error(const gli_block& a, const gli_block& b) {
  double err = 0, scale = 0;
  for (int i = 0; i < 48; ++i) {
    err = std::max(err, std::abs(a.v[i] - b.v[i]));
    scale = std::max(scale, std::abs(b.v[i]));
  }
  return err / scale;
}

TEST(IntufiExt, DynamicNodeIntegralsAgreeWithA200PanelRule) {
  // A wave length of about three elements, with material damping.
  solid_domain(cplx(1.1, -0.022), cplx(2.0, -0.04));
  const element e(kP1, add(kP1, kT, kL));
  struct point_case {
    double xibar;  // nearest point on the chord (1: beyond the head end, on the axis)
    double dnorm;  // 2 d / L
    double tol;    // relative to the largest entry of the block
  };
  // Below 2d/L = 0.1 the 20 crowded points no longer resolve the kernel's
  // peak: about 1e-5 at 0.05 and 1e-3 at 0.03, the least distance of the
  // map (these are the accuracies of the method, not of the test).
  const double near_tol[] = {2e-3, 5e-5, 1e-6, 1e-9, 1e-13, 1e-13, 1e-13, 1e-13, 1e-13};
  const double dnorms[] = {0.03, 0.05, 0.1, 0.3, 1.0, 1.3, 2.0, 3.618, 10.0};
  std::vector<point_case> cases;
  for (double xb : {0.0, 0.6, -0.9})
    for (int i = 0; i < 9; ++i) cases.push_back({xb, dnorms[i], near_tol[i]});
  for (double dn : {0.05, 0.5, 3.0}) cases.push_back({1.0, dn, 1e-9});
  for (const auto& c : cases) {
    SCOPED_TRACE("xibar " + std::to_string(c.xibar) + ", 2d/L " + std::to_string(c.dnorm));
    const double d = c.dnorm * kL / 2;
    const vec foot = add(kP1, kT, kL * (1.0 + c.xibar) / 2.0);
    const vec xp = c.xibar >= 1.0 ? add(foot, kT, d) : add(foot, kN, d);
    EXPECT_LT(block_error(exterior(e, xp), panel_reference(e, xp)), c.tol);
  }
}

TEST(IntufiExt, MiddleNodeIsNotUsed) {
  solid_domain(cplx(1.1, -0.022), cplx(2.0, -0.04));
  const vec p3 = add(kP1, kT, kL), xp = add(add(kP1, kT, 0.7), kN, 0.2);
  const gli_block g = exterior(element(kP1, p3), xp);
  for (const element& moved : {element(kP1, p3, 0.3), element(kP1, p3, 0.5, {0.1, 0.2, -0.05})}) {
    const gli_block h = exterior(moved, xp);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(h.v[i], g.v[i]);
  }
}

TEST(IntufiExt, PointOnTheElementIsIntegratedAtTheLeastDistance) {
  solid_domain(0.0, 0.0);
  const element e({0, 0, 0}, {0, 0, 2});
  testing::internal::CaptureStdout();
  const gli_block on_axis = exterior(e, {0, 0, 0.5});
  const std::string out = testing::internal::GetCapturedStdout();
  using input_test::F;
  using input_test::rec;
  const std::string zero = F("0.0000000000000000"), two = F("2.0000000000000000");
  EXPECT_EQ(out, rec({"D MENOR DE 0.029, D=", zero}) + rec({zero, zero, zero}) + rec({zero, zero, two}) +
                     rec({two, zero, zero}));
  // The point on the axis is integrated with the map of the least
  // distance: finite, no Gauss point falls on it.
  for (int i = 0; i < 48; ++i) EXPECT_TRUE(std::isfinite(std::abs(on_axis.v[i])));
  EXPECT_GT(on_axis(1, 1, 2).real(), 0.0);
  // Beside the tip node, at 2d/L = 0.02: the distance to that node.
  testing::internal::CaptureStdout();
  exterior(e, {0.02, 0, 0});
  const std::string e2 = "  2.0000000000000000E-002";
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            rec({"D MENOR DE 0.029, D=", e2}) + rec({zero, zero, zero}) + rec({zero, zero, two}) +
                rec({two, e2, e2}));
  testing::internal::CaptureStdout();
  exterior(e, {0.03, 0, 0});  // 2d/L = 0.03: no diagnostics
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(IntufiExt, DiagnosticsOfThreadsAtOnceStayInWholeBlocks) {
  // The load-line loop integrates elements on all threads at once: the four
  // diagnostic lines of a point on an element's axis must come out together,
  // so that the coordinates and distances read with their "D MENOR" line.
  // Eight threads, each on its own element (told apart by x), print many
  // blocks at once; the output must be whole blocks only.
  solid_domain(0.0, 0.0);
  constexpr int kThreads = 8, kCalls = 60;
  auto element_of = [](int t) { return element({double(t), 0, 0}, {double(t), 0, 2}); };
  std::map<std::string, int> block_thread;
  for (int t = 0; t < kThreads; ++t) {
    testing::internal::CaptureStdout();
    exterior(element_of(t), {double(t), 0, 0.5});
    block_thread[testing::internal::GetCapturedStdout()] = t;
  }
  ASSERT_EQ(block_thread.size(), static_cast<std::size_t>(kThreads));
  int team = 0;
  testing::internal::CaptureStdout();
#pragma omp parallel num_threads(kThreads)
  {
    const int t = omp_get_thread_num();
#pragma omp single
    team = omp_get_num_threads();
    const element e = element_of(t);
    for (int c = 0; c < kCalls; ++c) exterior(e, {double(t), 0, 0.5});
  }
  std::istringstream out(testing::internal::GetCapturedStdout());
  std::vector<int> blocks(kThreads, 0);
  int broken = 0;
  for (std::string line;;) {
    std::string block;
    int n = 0;
    for (; n < 4 && std::getline(out, line); ++n) block += line + "\n";
    if (n == 0) break;
    const auto it = block_thread.find(block);
    if (it == block_thread.end())
      ++broken;
    else
      ++blocks[static_cast<std::size_t>(it->second)];
  }
  EXPECT_EQ(broken, 0) << "blocks of different threads interleaved";
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(blocks[static_cast<std::size_t>(t)], t < team ? kCalls : 0) << t;
}

TEST(IntufiExtDeath, NonElasticDomainStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  solid_domain(0.0, 0.0);
  cm.ktdom(1) = agua;
  const element e({0, 0, 0}, {0, 0, 2});
  EXPECT_EXIT(
      {
        input_test::stdout_to_stderr();
        exterior(e, {1, 0, 1});
      },
      testing::ExitedWithCode(1), "^ ERROR\\. MEDIO NO ELASTICO\n$");
}

// Pile of radius rho on load line 1 with the local axes R (rows: local x,
// y, and the pile direction).
void pile_axes(double rho, const double R[3][3]) {
  cm.nlcdmax = 1;
  if (!cm.ep.allocated()) cm.ep.allocate("ep", 1);
  if (!cm.ldt.allocated()) cm.ldt.allocate("ldt", 13, 13, 1);
  cm.ep(1) = rho;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) cm.ldt(i, j, 1) = R[i - 1][j - 1];
}

gli_block interior(const element& e, vec xp) {
  gli_block g;
  intufi_int(1, e.xe, e.ye, e.ze, xp.data(), g, 1);
  return g;
}

TEST(IntufiInt, StaticSumOnTheAxisIsKelvinMeanOverFourSurfacePoints) {
  solid_domain(0.0, 0.0);
  const double I[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (double rho : {0.25, 0.4}) {
    pile_axes(rho, I);
    const element e({0.5, 0.5, -3.0}, {0.5, 0.5, -1.0});
    const gli_block g = interior(e, {0.5, 0.5, -2.0});
    // Mean of n n over n = +-x, +-y is diag(1/2, 1/2, 0).
    const auto ux = kelvin_segment(1.0, rho, {0, 0, 1}, {1, 0, 0});
    const auto uy = kelvin_segment(1.0, rho, {0, 0, 1}, {0, 1, 0});
    for (int r = 1; r <= 3; ++r)
      for (int s = 1; s <= 3; ++s) {
        const int i = 3 * (r - 1) + (s - 1);
        EXPECT_NEAR(node_sum(g, r, s).real(), (ux[i] + uy[i]) / 2, 1e-7 * max_abs(ux));
      }
  }
}

TEST(IntufiInt, InclinedPileGivesTheRotatedIntegrals) {
  solid_domain(cplx(1.1, -0.022), cplx(2.0, -0.04));
  // Local axes of a pile leaning towards (1, -2) by about 25 degrees, and
  // the same element stood up vertically.
  const vec d = unit({0.3, -0.6, 1.0});
  const vec ex = unit({d[2], 0.0, -d[0]});
  const vec ey = {d[1] * ex[2] - d[2] * ex[1], d[2] * ex[0] - d[0] * ex[2], d[0] * ex[1] - d[1] * ex[0]};
  const double R[3][3] = {{ex[0], ex[1], ex[2]}, {ey[0], ey[1], ey[2]}, {d[0], d[1], d[2]}};
  const double I[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Global = R^T local.
  auto turn = [&](vec v) {
    vec o{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) o[i] += R[j][i] * v[j];
    return o;
  };
  const vec a = {0, 0, -4.0}, b = {0, 0, -2.5};
  for (const vec xp : {vec{0, 0, -3.2}, vec{0, 0, -2.5}, vec{0.05, -0.02, -4.0}}) {
    pile_axes(0.2, I);
    const gli_block gv = interior(element(a, b), xp);
    pile_axes(0.2, R);
    const gli_block gi = interior(element(turn(a), turn(b)), turn(xp));
    // gi = R^T gv R for every node.
    double err = 0, scale = 0;
    for (int k = 1; k <= 3; ++k)
      for (int r = 1; r <= 3; ++r)
        for (int s = 1; s <= 3; ++s) {
          cplx v{};
          for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) v += R[i - 1][r - 1] * gv(i, j, k) * R[j - 1][s - 1];
          err = std::max(err, std::abs(gi(r, s, k) - v));
          scale = std::max(scale, std::abs(v));
        }
    EXPECT_LT(err, 1e-12 * scale);
  }
}

// The mirror image of an inclined pile in x = 0 sees the mirrored point as
// the pile sees the point: every entry of the block mirrored (x components
// change sign), provided the four points across the section are mirrored
// with the pile.  The pile's own cross-section axes, unmirrored, would
// put two of them closer to the mirrored axis than the radius.
TEST(SectionMean, InclinedPileInItsMirrorImageSeesTheMirroredPoint) {
  solid_domain(cplx(1.1, -0.022), cplx(2.0, -0.04));
  const vec d = unit({0.35, 0.1, 1.0});
  const vec e1 = unit(cross({0, 1, 0}, d)), e2 = cross(d, e1);
  const double R[3][3] = {{e1[0], e1[1], e1[2]}, {e2[0], e2[1], e2[2]}, {d[0], d[1], d[2]}};
  pile_axes(0.3, R);
  auto mirror = [](vec v) { return vec{-v[0], v[1], v[2]}; };
  const vec a = {1.0, 0.5, -4.0}, b = add(a, d, 1.5), xp = add(add(a, d, 1.7), e2, 0.1);
  gli_block own, image;
  section_mean(1, element(a, b).xe, element(a, b).ye, element(a, b).ze, xp.data(), 0.3, e1.data(), e2.data(), own);
  const element m(mirror(a), mirror(b));
  section_mean(1, m.xe, m.ye, m.ze, mirror(xp).data(), 0.3, mirror(e1).data(), mirror(e2).data(), image);
  const double sign[3] = {-1, 1, 1};
  double err = 0, scale = 0;
  for (int k = 1; k <= 3; ++k)
    for (int r = 1; r <= 3; ++r)
      for (int s = 1; s <= 3; ++s) {
        err = std::max(err, std::abs(image(r, s, k) - sign[r - 1] * sign[s - 1] * own(r, s, k)));
        scale = std::max(scale, std::abs(own(r, s, k)));
      }
  EXPECT_LT(err, 1e-12 * scale);
  // intufi_int takes the pile's own axes: right for the pile, not for its
  // mirror image.
  EXPECT_LT(std::abs(interior(element(a, b), xp)(1, 1, 2) - own(1, 1, 2)), 1e-14 * scale);
  EXPECT_GT(std::abs(interior(m, mirror(xp))(1, 1, 2) - image(1, 1, 2)), 1e-3 * scale);
}

// A point lies on an element's axis when it is on the chord (within the
// single-precision 1e-6 in every component) between the end nodes, ends
// included; for a vertical element that is |x - x1|, |y - y1| < 1e-6 and
// z1 <= z <= z3.
TEST(LoadLineAxis, PointOnTheChordBetweenTheEnds) {
  const vec dir = unit({0.6, -0.3, 0.74});
  const vec p1 = {1.0, 2.0, -6.0}, p3 = add(p1, dir, 2.0);
  const vec normal = unit(cross(dir, {0, 0, 1}));
  const struct {
    vec p1, p3, xp;
    bool on;
  } cases[] = {
      {p1, p3, add(p1, dir, 0.7), true},
      {p1, p3, p1, true},
      {p1, p3, p3, true},
      {p1, p3, add(add(p1, dir, 0.7), normal, 5e-7), true},
      {p1, p3, add(add(p1, dir, 0.7), normal, 2e-6), false},
      {p1, p3, add(p1, dir, 2.01), false},
      {p1, p3, add(p1, dir, -0.01), false},
      {{0.5, 0.5, -4.0}, {0.5, 0.5, -3.0}, {0.5 + 9e-7, 0.5 - 9e-7, -3.5}, true},
      {{0.5, 0.5, -4.0}, {0.5, 0.5, -3.0}, {0.5 + 1.1e-6, 0.5, -3.5}, false},
      {{0.5, 0.5, -4.0}, {0.5, 0.5, -3.0}, {0.5, 0.5, -3.0 + 1e-9}, false},
  };
  for (const auto& c : cases) {
    const element e(c.p1, c.p3);
    EXPECT_EQ(on_element_axis(e.xe, e.ye, e.ze, c.xp.data(), kMillionth), c.on) << c.xp[0] << " " << c.xp[1] << " " << c.xp[2];
  }
}

// A point closer to the axis of an element (the line through its end
// nodes, continued beyond them) than the pile's radius lies in the pile's
// section or in the cylinder that continues the pile; it is then seen from
// the foot of its perpendicular on the axis.  A point on the pile's surface
// lies outside.
TEST(LoadLineAxis, PointInThePilesSectionAndTheFootOfItsPerpendicular) {
  const vec dir = unit({0.6, -0.3, 0.74});
  const vec p1 = {1.0, 2.0, -6.0}, p3 = add(p1, dir, 2.0);
  const vec normal = unit(cross(dir, {0, 0, 1})), binormal = cross(dir, normal);
  const double radius = 0.4;
  const struct {
    const char* where;
    double along, off;  // position along the axis from p1, distance from it
    bool inside;
  } cases[] = {
      {"on the axis between the nodes", 0.7, 0.0, true},
      {"beside the element", 0.7, 0.39, true},
      {"beside the element, beyond the middle node", 1.5, 0.2, true},
      {"beyond the third node", 2.3, 0.3, true},
      {"before the first node", -0.1, 0.3, true},
      {"far beyond the third node", 50.0, 0.1, true},
      {"on the pile's surface", 0.7, 0.4, false},
      {"just inside the surface", 0.7, 0.4 * (1 - 3e-6), true},
      {"outside the pile", 0.7, 0.41, false},
      {"outside, beyond the third node", 2.3, 0.5, false},
  };
  for (const auto& c : cases) {
    for (const vec side : {normal, binormal, unit(add(normal, binormal, -0.7))}) {
      SCOPED_TRACE(c.where);
      const element e(p1, p3, 0.4, {0.02, 0.0, -0.01});  // node 2 off the chord plays no part
      const vec foot = add(p1, dir, c.along), xp = add(foot, side, c.off);
      double on_axis[3] = {-99, -99, -99};
      EXPECT_EQ(in_pile_section(e.xe, e.ye, e.ze, radius, xp.data(), on_axis), c.inside);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(on_axis[i], c.inside ? foot[i] : -99.0, 1e-12);
    }
  }
}

}  // namespace
}  // namespace zk
