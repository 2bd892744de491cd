#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "incident_test_model.hpp"
#include "media/incident_oblique.hpp"
#include "media/incident_vertical.hpp"

namespace zk {
namespace {

using namespace testing_incident;
constexpr cplx I{0.0, 1.0};
constexpr double kPi = 3.141592653589793;
constexpr double kMu = 4.0e7, kRho = 2000.0, kW = 50.0;  // shear modulus, density, frequency

using angles = std::vector<std::pair<double, double>>;  // (theta, phi) in degrees

// One half-space domain whose boundary nodes are the given points, surface
// at level z0, one hypothesis per pair of angles.
void build_half_space(const std::vector<pt>& pts, const angles& a, const std::string& type,
                      double a11, double a21, double nu = 0.25, double xi = 0.03,
                      double z0 = 3.0) {
  model_desc s;
  s.nodes = pts;
  s.domain_nodes.resize(1);
  for (int n = 1; n <= static_cast<int>(pts.size()); ++n) s.domain_nodes[0].push_back(n);
  s.nhip = s.nhipmax = static_cast<int>(a.size());
  build_model(s);
  set_elastic(1, kMu, nu, kRho, kW, xi);
  set_strata({1}, {z0});
  cm.tipoonda = type;
  cm.incivert = oblicua;
  cm.alfa(1, 1) = a11;
  cm.alfa(2, 1) = a21;
  cm.angtheta.allocate("angtheta", s.nhip);
  cm.angphi.allocate("angphi", s.nhip);
  for (int h = 1; h <= s.nhip; ++h) {
    cm.angtheta(h) = a[h - 1].first * kPi / 180.0;
    cm.angphi(h) = a[h - 1].second * kPi / 180.0;
  }
}

angles all_angles() {
  angles a;
  for (double th : {90.0, 60.0, 35.0, 20.0, 120.0, 160.0})
    for (double ph : {0.0, 30.0, 135.0, -70.0}) a.push_back({th, ph});
  return a;
}

const std::pair<double, double> kSigns[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
const char* const kTypes[4] = {"P ", "SV", "SH", "R "};

// Wave number of the incident wave and its Rayleigh speed ratio.
cplx incident_k(const std::string& t) {
  if (t == "P ") return cm.xk(1, 1);
  if (t == "R ") {
    double g;
    rayvel(cm.rxnu(1), g);
    return cm.xk(3, 1) / g;
  }
  return cm.xk(3, 1);
}

TEST(IncidentOblique, SurfaceTractionsVanishForEveryWaveAngleAndSymmetry) {
  const double z0 = 3.0;
  const std::vector<pt> surface = {{0, 0, z0}, {3, -2, z0}, {-7, 5, z0}, {0, 4, z0}, {6, 0, z0}};
  const angles a = all_angles();
  for (const char* t : kTypes) {
    for (auto [a11, a21] : kSigns) {
      build_half_space(surface, a, t, a11, a21);
      field f;
      instrato_s_ang(1, f.ui, f.ti);
      const double scale = std::abs(cm.ge(1) * cm.xk(3, 1));  // stress of a unit motion
      const double tol = std::string(t) == "R " ? 1e-6 : 1e-12;
      double biggest = 0.0;
      for (int h = 1; h <= cm.nhip; ++h)
        for (int n = 1; n <= 5; ++n) {
          for (int m : {3, 5, 6}) EXPECT_LT(std::abs(f.s(n, m, h)), tol * scale) << t << h << n << m;
          for (int m : {1, 2, 4}) biggest = std::max(biggest, std::abs(f.s(n, m, h)));
        }
      EXPECT_GT(biggest, 0.1 * scale) << t;  // a real field, not an empty one
    }
  }
}

// At a point inside the half-space: the stored stresses equal Hooke's law on
// central differences of the displacements, and their divergence balances
// the inertia, div sigma + rho w^2 u = 0 (each wave is a true elastic wave).
TEST(IncidentOblique, StressesFollowHookeAndSatisfyTheEquationOfMotion) {
  const double h = 1e-3;
  const pt c{1.3, -2.1, -0.7};
  std::vector<pt> pts = {c};
  for (int m = 0; m < 3; ++m)
    for (double sgn : {1.0, -1.0}) {
      pt p = c;
      (m == 0 ? p.x : m == 1 ? p.y : p.z) += sgn * h;
      pts.push_back(p);
    }
  const angles a = {{60, 30}, {20, -70}, {160, 135}, {90, 0}};
  for (const char* t : kTypes) {
    for (auto [a11, a21] : kSigns) {
      build_half_space(pts, a, t, a11, a21);
      field f;
      instrato_s_ang(1, f.ui, f.ti);
      const cplx lam = cm.xlame(1), mu = cm.ge(1);
      for (int hy = 1; hy <= cm.nhip; ++hy) {
        cplx g[3][3], div_sigma[3] = {};
        for (int m = 0; m < 3; ++m) {
          const int plus = 2 + 2 * m, minus = 3 + 2 * m;  // nodes at c +- h e_m
          for (int q = 0; q < 3; ++q) g[q][m] = (f.u(plus, q + 1, hy) - f.u(minus, q + 1, hy)) / (2 * h);
          const int rows[3][3] = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};
          for (int p = 0; p < 3; ++p)
            div_sigma[p] += (f.s(plus, rows[p][m], hy) - f.s(minus, rows[p][m], hy)) / (2 * h);
        }
        const cplx tr = g[0][0] + g[1][1] + g[2][2];
        const int order[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
        const double scale = std::abs(mu * cm.xk(3, 1)) * 4.0;
        for (int m = 0; m < 6; ++m) {
          const int p = order[m][0], q = order[m][1];
          const cplx hooke = (p == q ? lam * tr : cplx(0.0)) + mu * (g[p][q] + g[q][p]);
          EXPECT_LT(std::abs(f.s(1, m + 1, hy) - hooke), 1e-6 * scale) << t << hy << m;
        }
        for (int p = 0; p < 3; ++p)
          EXPECT_LT(std::abs(div_sigma[p] + kRho * kW * kW * f.u(1, p + 1, hy)),
                    1e-6 * scale * std::abs(cm.xk(1, 1)))
              << t << hy << p;
      }
    }
  }
}

// Solves the 3 x 3 complex system m c = b by Cramer's rule.
void solve3(const cplx m[3][3], const cplx b[3], cplx c[3]) {
  auto det = [](const cplx a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const cplx d = det(m);
  for (int j = 0; j < 3; ++j) {
    cplx mj[3][3];
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) mj[i][k] = k == j ? b[i] : m[i][k];
    c[j] = det(mj) / d;
  }
}

// Each selection has the parity of a physical mirror: about x = 0 the x
// displacement takes the sign alfa(2,1) and y, z the opposite one; about
// y = 0 the x displacement takes alfa(1,1), y the opposite and z the same.
TEST(IncidentOblique, SelectionsHaveTheParityOfTheMirrors) {
  const pt p{2.2, -1.7, -3.1};
  const std::vector<pt> pts = {p, {-p.x, p.y, p.z}, {p.x, -p.y, p.z}};
  for (const char* t : kTypes) {
    for (auto [a11, a21] : kSigns) {
      build_half_space(pts, {{55, 25}, {140, -110}}, t, a11, a21);
      field f;
      instrato_s_ang(1, f.ui, f.ti);
      const double sx[3] = {a21, -a21, -a21}, sy[3] = {a11, -a11, a11};
      for (int h = 1; h <= 2; ++h)
        for (int q = 1; q <= 3; ++q) {
          EXPECT_LT(std::abs(f.u(2, q, h) - sx[q - 1] * f.u(1, q, h)), 1e-13) << t << h << q;
          EXPECT_LT(std::abs(f.u(3, q, h) - sy[q - 1] * f.u(1, q, h)), 1e-13) << t << h << q;
        }
    }
  }
}

// The four symmetry selections add up to the whole plane-wave field:
// it varies horizontally as exp(-i kh (sin phi X + cos phi Y)) with the
// horizontal wave number kh of the incident wave (Snell), and along the
// vertical through the origin it holds the incident wave with its unit
// amplitude (P, SV: fitted from the three vertical wave numbers) or the
// standing SH wave of unit surface motion.
TEST(IncidentOblique, FourSymmetrySelectionsAddUpToThePlaneWave) {
  const std::vector<double> depths = {-1.0, -4.5, -9.0};
  const std::vector<std::pair<double, double>> offsets = {{0, 0}, {2.5, -1.0}, {-4.0, 3.5}};
  std::vector<pt> pts;
  const double z0 = 3.0;
  for (double d : depths)
    for (auto [x, y] : offsets) pts.push_back({x, y, z0 + d});
  const angles a = {{60, 30}, {35, -70}, {120, 135}, {75, 0}};
  for (const char* t : kTypes) {
    const std::string type = t;
    std::vector<cplx> sum(3 * pts.size() * a.size(), 0.0);
    auto at = [&](int n, int q, int h) -> cplx& { return sum[((h - 1) * pts.size() + n - 1) * 3 + q - 1]; };
    for (auto [a11, a21] : kSigns) {
      build_half_space(pts, a, t, a11, a21);
      field f;
      instrato_s_ang(1, f.ui, f.ti);
      for (int h = 1; h <= cm.nhip; ++h)
        for (int n = 1; n <= static_cast<int>(pts.size()); ++n)
          for (int q = 1; q <= 3; ++q) at(n, q, h) += f.u(n, q, h);
    }
    const cplx kinc = incident_k(type), kp = cm.xk(1, 1), ks = cm.xk(3, 1);
    const double r = std::sqrt(0.5 / 1.5);  // speed ratio at nu = 0.25
    for (int h = 1; h <= cm.nhip; ++h) {
      const double th = a[h - 1].first * kPi / 180, ph = a[h - 1].second * kPi / 180;
      const cplx kh = type == "R " ? kinc : kinc * std::cos(th);
      for (std::size_t id = 0; id < depths.size(); ++id) {
        const int n0 = static_cast<int>(id * offsets.size()) + 1;
        for (std::size_t io = 1; io < offsets.size(); ++io) {
          const auto [x, y] = offsets[io];
          const cplx phase = std::exp(-I * kh * (std::sin(ph) * x + std::cos(ph) * y));
          for (int q = 1; q <= 3; ++q)
            EXPECT_LT(std::abs(at(n0 + io, q, h) - at(n0, q, h) * phase), 1e-12) << t << h << q;
        }
      }
      // Global polarisation of a local vector (dx, dy, dz).
      auto global = [&](cplx dx, cplx dy, cplx dz, int q) {
        return q == 1 ? std::cos(ph) * dx + std::sin(ph) * dy : q == 2 ? -std::sin(ph) * dx + std::cos(ph) * dy : dz;
      };
      const double c = std::cos(th), s = std::sin(th);
      if (type == "SH") {
        for (std::size_t id = 0; id < depths.size(); ++id)
          for (int q = 1; q <= 3; ++q)
            EXPECT_LT(std::abs(at(id * offsets.size() + 1, q, h) - global(1, 0, 0, q) * std::cos(ks * s * depths[id])),
                      1e-12);
      }
      if (type == "P " || type == "SV") {
        // Vertical wave numbers: incident (upgoing), reflected like, converted.
        const cplx ki = type == "P " ? kp : ks, kc = type == "P " ? ks : kp;
        const double ratio = type == "P " ? r : 1.0 / r;
        // The converted wave goes down, or decays downwards: Im kz > 0.
        cplx kz3 = -kc * std::sqrt(cplx(1.0 - ratio * ratio * c * c));
        if (kz3.imag() < 0) kz3 = -kz3;
        const cplx kz[3] = {ki * s, -ki * s, kz3};
        cplx m[3][3];
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) m[i][j] = std::exp(-I * kz[j] * depths[i]);
        for (int q = 1; q <= 3; ++q) {
          cplx b[3], coef[3];
          for (int i = 0; i < 3; ++i) b[i] = at(static_cast<int>(i * offsets.size()) + 1, q, h);
          solve3(m, b, coef);
          const cplx incident = type == "P " ? global(0, c, s, q) : global(0, s, -c, q);
          EXPECT_LT(std::abs(coef[0] - incident), 1e-9) << t << h << q;
        }
      }
    }
  }
}

// Vertical incidence: the oblique routine reproduces the layered field of one
// stratum; an SH wave has the same unit surface motion, a P wave (incident
// amplitude 1, reflected -1) twice it.  Selections of the other parity vanish.
TEST(IncidentOblique, VerticalIncidenceMatchesTheLayeredField) {
  struct row {
    const char* type;
    double phi, a11, a21;
    int q_oblique, q_layer;  // component carrying the wave (0: none)
    double factor;
  } rows[] = {
      {"SH", -90, -1, -1, 2, 2, 1.0},  // polarised along y, as the layered SH
      {"SH", 0, 1, 1, 1, 2, 1.0},      // polarised along x
      {"SH", 0, 1, -1, 0, 2, 0.0},     // odd part in x of an even field
      {"P ", 0, 1, -1, 3, 3, 2.0},
      {"P ", 0, 1, 1, 0, 3, 0.0},
  };
  const double z0 = 3.0;
  const std::vector<pt> pts = {{0, 0, z0}, {2, -1, z0 - 2.5}, {-3, 4, z0 - 11}, {5, 5, z0 - 17}};
  for (const row& r : rows) {
    build_half_space(pts, {{90, r.phi}}, r.type, r.a11, r.a21);
    field vert, obl;
    instrato_s(1, vert.ui, vert.ti);
    instrato_s_ang(1, obl.ui, obl.ti);
    for (int n = 1; n <= 4; ++n) {
      for (int q = 1; q <= 3; ++q) {
        const cplx want = q == r.q_oblique ? r.factor * vert.u(n, r.q_layer) : cplx(0.0);
        EXPECT_LT(std::abs(obl.u(n, q) - want), 1e-12) << r.type << r.phi << n << q;
      }
      if (r.q_oblique == r.q_layer) {
        const double scale = std::abs(cm.ge(1) * cm.xk(3, 1));
        for (int m = 1; m <= 6; ++m)
          EXPECT_LT(std::abs(obl.s(n, m) - r.factor * vert.s(n, m)), 1e-12 * scale) << r.type << n << m;
      }
    }
  }
}

// SV beyond the critical angle (on either side of the vertical) in an
// undamped half-space: the reflected P wave is evanescent, so deep down only
// the two SV waves remain and the reflection is total, |R_SS| = 1.
TEST(IncidentOblique, SvBeyondCriticalAngleIsTotallyReflected) {
  const double z0 = 0.0, d1 = -300.0, d2 = -307.0;
  for (double th : {20.0, 160.0, 40.0}) {
    build_half_space({{0, 0, d1}, {0, 0, d2}}, {{th, 0}}, "SV", -1, -1, 0.25, 0.0, z0);
    field f;
    instrato_s_ang(1, f.ui, f.ti);
    const double s = std::sin(th * kPi / 180), c = std::cos(th * kPi / 180);
    const cplx kz = cm.xk(3, 1) * s;
    // uy(d) = s e^{-i kz d} + R (-s) e^{+i kz d} along the vertical x = y = 0.
    const cplx e1 = std::exp(-I * kz * d1), e2 = std::exp(-I * kz * d2);
    const cplx m[2][2] = {{s * e1, -s / e1}, {s * e2, -s / e2}};
    const cplx b[2] = {f.u(1, 2), f.u(2, 2)};
    const cplx det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    const cplx inc = (b[0] * m[1][1] - m[0][1] * b[1]) / det;
    const cplx refl = (m[0][0] * b[1] - b[0] * m[1][0]) / det;
    EXPECT_LT(std::abs(inc - 1.0), 1e-9) << th;
    if (std::abs(c) > std::sqrt(1.0 / 3.0)) {
      EXPECT_NEAR(std::abs(refl), 1.0, 1e-9) << th;
    } else {
      EXPECT_LT(std::abs(refl), 1.0 - 1e-3) << th;  // part goes into the P wave
    }
  }
}

TEST(IncidentOblique, RayleighWaveHasUnitSurfaceMotionAndIgnoresTheAngle) {
  const double z0 = 3.0;
  build_half_space({{0, 0, z0}, {1.5, 2.0, z0 - 4.0}, {0, 0, z0 - 400.0}},
                   {{90, 0}, {17, 0}, {50, 40}}, "R ", -1, -1, 0.25, 0.0, z0);
  field f;
  instrato_s_ang(1, f.ui, f.ti);
  EXPECT_NEAR(std::abs(f.u(1, 2) - 1.0), 0.0, 1e-12);
  EXPECT_EQ(f.u(1, 1), cplx(0.0));
  EXPECT_EQ(f.u(1, 3), cplx(0.0));
  for (int n = 1; n <= 3; ++n)
    for (int q = 1; q <= 3; ++q) EXPECT_EQ(f.u(n, q, 1), f.u(n, q, 2));
  for (int q = 1; q <= 3; ++q) EXPECT_LT(std::abs(f.u(3, q, 3)), 1e-12);  // decays with depth
}

// Only the domain's boundary nodes get stresses; load-line nodes get the same
// displacements as a boundary node at their place; used columns only.
TEST(IncidentOblique, NodesColumnsAndLoadLines) {
  for (int haylc : {pilotes, fuente_puntual}) {
    model_desc s;
    s.nodes = {{1, 2, -1}, {3, -1, -4}, {0, 0, -60}, {1, 2, -1}, {3, -1, -4}};
    s.domain_nodes = {{1, 2, 1}, {3}};
    s.load_lines = {{1, 4, 5}};
    s.haylc = haylc;
    s.nhip = 2;
    s.nhipmax = 3;
    build_model(s);
    set_elastic(1, kMu, 0.3, kRho, kW, 0.05);
    set_elastic(2, kMu, 0.3, kRho, kW, 0.05);
    set_strata({1}, {0.0});
    cm.tipoonda = "P ";
    cm.alfa(1, 1) = -1;
    cm.angtheta.allocate("angtheta", 2);
    cm.angphi.allocate("angphi", 2);
    cm.angtheta(1) = 0.9;
    cm.angtheta(2) = 1.2;
    cm.angphi(2) = 0.4;
    field f;
    f.ui.fill(cplx(5.0));
    instrato_s_ang(1, f.ui, f.ti);
    for (int h = 1; h <= 3; ++h)
      for (int q = 1; q <= 3; ++q) {
        EXPECT_EQ(f.u(3, q, h), cplx(0.0));
        for (int n : {4, 5})
          EXPECT_EQ(f.u(n, q, h), haylc == pilotes && h <= 2 ? f.u(n - 3, q, h) : cplx(0.0));
        if (h == 3) {
          EXPECT_EQ(f.u(1, q, h), cplx(0.0));
        }
      }
    for (int m = 1; m <= 6; ++m) {
      EXPECT_NE(f.s(2, m, 2), cplx(0.0));
      EXPECT_EQ(f.s(4, m, 1), cplx(0.0));
    }
    cm.tipoonda = "S ";  // no such wave: no field
    instrato_s_ang(1, f.ui, f.ti);
    for (int row = 1; row <= 3 * cm.nnmax; ++row) EXPECT_EQ(f.ui(row, 1), cplx(0.0));
  }
}

TEST(IncidentOblique, RotationByAzimuthAddsToTheGlobalVectors) {
  wave_vectors pl, dl, pg, dg;
  pl(2, 1) = 1.0;            // local y
  dl(1, 2) = cplx(0, 2.0);   // local x
  dl(3, 3) = 3.0;            // vertical
  pg(1, 1) = 10.0;
  const double phi = 0.3;
  pldl2pgdg(pl, dl, phi, pg, dg);
  EXPECT_EQ(pg(1, 1), 10.0 + std::sin(phi));
  EXPECT_EQ(pg(2, 1), std::cos(phi));
  EXPECT_EQ(dg(1, 2), cplx(0, 2.0 * std::cos(phi)));
  EXPECT_EQ(dg(2, 2), cplx(0, -2.0 * std::sin(phi)));
  EXPECT_EQ(dg(3, 3), 3.0);
  EXPECT_EQ(pg(3, 1), 0.0);
}

// Exact Rayleigh speed ratio: the root x = gamma^2 in (0, 1) of
// (2 - x)^2 = 4 sqrt(1 - x) sqrt(1 - r^2 x), r^2 = (1 - 2 nu) / (2 - 2 nu),
// by bisection.
double exact_rayleigh_ratio(double nu) {
  const double r2 = (1 - 2 * nu) / (2 - 2 * nu);
  auto f = [&](double x) { return (2 - x) * (2 - x) - 4 * std::sqrt(1 - x) * std::sqrt(1 - r2 * x); };
  double lo = 0.5, hi = 1.0;  // f(0.5) < 0 < f(1) for every nu in [0, 0.5)
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) > 0 ? hi : lo) = mid;
  }
  return std::sqrt(0.5 * (lo + hi));
}

TEST(Rayvel, MatchesTheExactRootWithinItsStatedAccuracy) {
  struct row {
    double nu, tol;
  } rows[] = {{0.0, 1e-7}, {0.25, 1e-7}, {0.3, 1e-7}, {0.4, 7e-4}, {0.45, 1e-5}};
  for (const row& r : rows) {
    double g;
    rayvel(r.nu, g);
    EXPECT_NEAR(g, exact_rayleigh_ratio(r.nu), r.tol) << r.nu;
  }
}

// The closed form with its single-precision constants reproduces these
// values to rounding.
TEST(Rayvel, ClosedFormValues) {
  const std::pair<double, double> rows[] = {{0.0, 0.8740321055585245}, {0.25, 0.9194017191536712},
                                            {0.4, 0.9421953088399453}, {0.45, 0.9489626680362439}};
  for (auto [nu, want] : rows) {
    double g;
    rayvel(nu, g);
    EXPECT_NEAR(g, want, 1e-12) << nu;
  }
}

TEST(Rayvel, EveryPoissonRatioGivesASpeedRatioBelowOne) {
  const double nu1 = 0.39500001072883606, nu2 = 0.4050000011920929;
  std::vector<double> nus = {nu1, std::nextafter(nu1, 0.0), std::nextafter(nu1, 1.0), nu2,
                             std::nextafter(nu2, 0.0)};
  for (int i = 0; i <= 4990; ++i) nus.push_back(i * 1e-4);
  for (double nu : nus) {
    double g;
    rayvel(nu, g);
    EXPECT_LT(std::abs(g - exact_rayleigh_ratio(nu)), 2.5e-3) << nu;
  }
}

void alfa_case(double a11, double a21, bool with_nodes) {
  std::fflush(stdout);  // earlier output stays on standard output
  dup2(STDERR_FILENO, STDOUT_FILENO);
  build_half_space(with_nodes ? std::vector<pt>{{0, 0, -1}} : std::vector<pt>{}, {{45, 0}}, "P ", a11, a21);
  field f;
  instrato_s_ang(1, f.ui, f.ti);
  std::exit(0);
}

TEST(IncidentObliqueDeath, ZeroSymmetrySignStops) {
  const char* msg = "^ ERROR EN LA MATRIZ ALFA\n$";
  EXPECT_EXIT(alfa_case(0.0, 1.0, true), ::testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(alfa_case(-1.0, 0.0, true), ::testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(alfa_case(std::numeric_limits<double>::quiet_NaN(), 1.0, true), ::testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(alfa_case(0.0, 0.0, false), ::testing::ExitedWithCode(0), "");  // no node reached
}

}  // namespace
}  // namespace zk
