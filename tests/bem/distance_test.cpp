// Integration order by distance, and nearest points of elements and sides.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <random>
#include <string>

#include "bem/distance.hpp"
#include "bem/geometry.hpp"
#include "bem/element_cases.hpp"

namespace zk {
namespace {

// Flat square [-1, 1]^2 at z = 0 (side 2) and the flat 3-4-5 right triangle
// with corners 1 (3,0,0), 2 (0,4,0), 3 (0,0,0) (longest side 5).
struct flat_elements {
  double qx[9], qy[9], qz[9] = {};
  double tx[6] = {3, 0, 0, 1.5, 0, 1.5}, ty[6] = {0, 4, 0, 2, 2, 0}, tz[6] = {};
  flat_elements() {
    for (int k = 0; k < 9; ++k) {
      qx[k] = quad9_xi[k];
      qy[k] = quad9_eta[k];
    }
  }
};

TEST(CalNpg, OrderChangesExactlyAtOneAndFourLongestSides) {
  const flat_elements f;
  struct row {
    int nnod;
    double x, y, z;
    int npg;
  } rows[] = {
      {9, 1 + 8, -1, 0, 6},          // 4L from corner 3, L = 2
      {9, std::nextafter(9.0, 0.0), -1, 0, 10},
      {9, -1, -1, -8, 6},            // below corner 1
      {9, 1 + 2, -1, 0, 10},         // exactly L
      {9, std::nextafter(3.0, 0.0), -1, 0, 20},  // just below L
      {9, 0, 0, 0.5, 20},            // above the centre node
      {6, 3 + 20, 0, 0, 6},          // 4L from corner 1, L = 5
      {6, 3 + 5, 0, 0, 10},
      {6, std::nextafter(8.0, 0.0), 0, 0, 20},
      {6, 0, 0, 20, 6},              // above corner 3
  };
  for (const row& r : rows) {
    const double xp[3] = {r.x, r.y, r.z};
    int npg = -1;
    if (r.nnod == 9)
      cal_npg(9, xp, f.qx, f.qy, f.qz, npg);
    else
      cal_npg(6, xp, f.tx, f.ty, f.tz, npg);
    EXPECT_EQ(npg, r.npg) << r.nnod << " (" << r.x << "," << r.y << "," << r.z << ")";
  }
}

TEST(Eledistan, NearestPointsOfSquareAndTriangle) {
  const flat_elements f;
  double xi = -9, eta = -9, d = -9;
  // Above the centre of the square of side 2: the centre exactly, d = h.
  for (double h : {0.01, 0.3, 2.0}) {
    const double xp[3] = {0, 0, h};
    eledistan(9, xp, f.qx, f.qy, f.qz, xi, eta, d);
    EXPECT_EQ(xi, 0.0);
    EXPECT_EQ(eta, 0.0);
    EXPECT_NEAR(d, h, 1e-15);
  }
  // Above an interior point of the square: the nearest grid point.
  {
    const double xp[3] = {0.337, -0.512, 0.2};
    eledistan(9, xp, f.qx, f.qy, f.qz, xi, eta, d);
    EXPECT_NEAR(xi, 0.34, 1e-12);
    EXPECT_NEAR(eta, -0.51, 1e-12);
    EXPECT_NEAR(d, std::hypot(0.2, std::hypot(0.003, 0.002)), 1e-12);
  }
  // Beside side 3-5 (xi = 1): the side, at the foot of the perpendicular.
  {
    const double xp[3] = {1.5, 0.25, 0.0};
    eledistan(9, xp, f.qx, f.qy, f.qz, xi, eta, d);
    EXPECT_NEAR(xi, 1.0, 1e-12);
    EXPECT_NEAR(eta, 0.25, 1e-12);
    EXPECT_NEAR(d, 0.5, 1e-12);
  }
  // Above corner 2 of the triangle (L2 = 1): that corner's grid point.
  {
    const double xp[3] = {0, 4, 0.7};
    eledistan(6, xp, f.tx, f.ty, f.tz, xi, eta, d);
    EXPECT_EQ(xi, 0.0);
    EXPECT_NEAR(eta, 1.0, 1e-12);
    EXPECT_NEAR(d, 2 * 0.7 / 5, 1e-12);
  }
  // Beyond side 1-2 (the hypotenuse 4x + 3y = 12), 1 away along its normal
  // from the point (1.5, 2): found on the side within one grid step.
  {
    const double xp[3] = {1.5 + 0.8, 2 + 0.6, 0};
    eledistan(6, xp, f.tx, f.ty, f.tz, xi, eta, d);
    EXPECT_NEAR(xi + eta, 1.0, 1e-12);
    EXPECT_NEAR(xi, 0.5, 0.005);
    EXPECT_NEAR(d, 2 * 1.0 / 5, 2 * 2e-4);
  }
  // An element of another node count leaves the outputs alone.
  xi = eta = d = 42;
  const double xp[3] = {0, 0, 1};
  eledistan(8, xp, f.qx, f.qy, f.qz, xi, eta, d);
  EXPECT_EQ(xi, 42);
  EXPECT_EQ(d, 42);
}

// The search tabulates its 1-D functions and skips square roots that cannot
// win; it must pick exactly the point of the plain scan, ties included
// (a point over the middle of the square's side 1-3 is equally near to
// grid points on either side of a symmetric element).
TEST(Eledistan, SameResultAsThePlainGridScan) {
  auto plain = [](int nnod, const double xp[3], const double* xe, const double* ye,
                  const double* ze, double& bu, double& bv, double& bd) {
    bool first = true;
    auto visit = [&](double u, double v) {
      double n[9], x = 0, y = 0, z = 0;
      shape_functions(nnod, u, v, n);
      for (int k = 0; k < nnod; ++k) {
        x += n[k] * xe[k];
        y += n[k] * ye[k];
        z += n[k] * ze[k];
      }
      const double r = std::sqrt((x - xp[0]) * (x - xp[0]) + (y - xp[1]) * (y - xp[1]) +
                                 (z - xp[2]) * (z - xp[2]));
      if (first || r < bd) {
        bd = r;
        bu = u;
        bv = v;
        first = false;
      }
    };
    if (nnod == 9) {
      double v = -1;
      for (int i = 0; i < 201; ++i) {
        double u = -1;
        for (int j = 0; j < 201; ++j) {
          visit(u, v);
          u += 0.01;
          if (std::fabs(u) < 9.999999747378752e-05) u = 0;
        }
        v += 0.01;
        if (std::fabs(v) < 9.999999747378752e-05) v = 0;
      }
    } else {
      double l2 = 0;
      for (int i = 0; i < 201; ++i, l2 += 0.005)
        for (double l1 = 0; l1 == 0 || l1 <= std::fabs(1.0010000467300415 - l2); l1 += 0.005)
          visit(l1, l2);
    }
  };
  const flat_elements f;
  double cx[9], cy[9], cz[9];
  for (int k = 0; k < 9; ++k) {
    cx[k] = 1.3 * quad9_xi[k] + 0.2 * quad9_eta[k];
    cy[k] = quad9_eta[k];
    cz[k] = 0.3 * cx[k] * cx[k] - 0.2 * cy[k];
  }
  const double points[][3] = {{0.005, 0.005, 0.3}, {0.2, 0.7, 0.05}, {-2.0, 0.3, 1.0},
                              {1.0, 1.0, -0.3}, {0.5, 0.5, 0.5}};
  for (const auto& xp : points) {
    for (int kind = 0; kind < 3; ++kind) {
      const int nnod = kind == 2 ? 6 : 9;
      const double* xe = kind == 0 ? f.qx : (kind == 1 ? cx : f.tx);
      const double* ye = kind == 0 ? f.qy : (kind == 1 ? cy : f.ty);
      const double* ze = kind == 0 ? f.qz : (kind == 1 ? cz : f.tz);
      double u = 0, v = 0, d = 0, pu = 0, pv = 0, pd = 0;
      eledistan(nnod, xp, xe, ye, ze, u, v, d);
      plain(nnod, xp, xe, ye, ze, pu, pv, pd);
      EXPECT_EQ(u, pu) << kind;
      EXPECT_EQ(v, pv) << kind;
      // Longest corner-to-corner side: 2 (square), 5 (triangle), side 1-3
      // of the sheared curved element.
      const double lmax = kind == 0 ? 2.0
                          : kind == 2 ? 5.0
                                      : std::sqrt(2.6 * 2.6 + 0.312 * 0.312);
      EXPECT_NEAR(d, 2 * pd / lmax, 1e-15) << kind;
    }
  }
}

// The plain scan of every grid point in scan order, the first strict
// minimum kept; positions summed node by node from the 1-D quadratics
// (quadrilateral) or the six triangle functions, as the search forms them.
void plain_scan(int nnod, const double xp[3], const double* xe, const double* ye,
                const double* ze, double& bu, double& bv, double& bd) {
  bool first = true;
  auto visit = [&](double u, double v, const double x[3]) {
    const double dx = x[0] - xp[0], dy = x[1] - xp[1], dz = x[2] - xp[2];
    const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (first || r < bd) {
      bd = r;
      bu = u;
      bv = v;
      first = false;
    }
  };
  if (nnod == 9) {
    auto l = [](double t) {
      return std::array<double, 3>{t * (t - 1.0) / 2.0, 1.0 - t * t, t * (t + 1.0) / 2.0};
    };
    double v = -1;
    for (int i = 0; i < 201; ++i) {
      double u = -1;
      for (int j = 0; j < 201; ++j) {
        const auto lu = l(u), lv = l(v);
        double x[3] = {0, 0, 0};
        for (int k = 0; k < 9; ++k) {
          const double n = lu[static_cast<int>(quad9_xi[k]) + 1] * lv[static_cast<int>(quad9_eta[k]) + 1];
          x[0] += n * xe[k];
          x[1] += n * ye[k];
          x[2] += n * ze[k];
        }
        visit(u, v, x);
        u += 0.01;
        if (std::fabs(u) < 9.999999747378752e-05) u = 0;
      }
      v += 0.01;
      if (std::fabs(v) < 9.999999747378752e-05) v = 0;
    }
  } else {
    double l2 = 0;
    for (int i = 0; i < 201; ++i, l2 += 0.005)
      for (double a = 0; a == 0 || a <= std::fabs(1.0010000467300415 - l2); a += 0.005) {
        const double b = l2, c = 1.0 - a - b;
        const double n[6] = {a * (2.0 * a - 1.0), b * (2.0 * b - 1.0), c * (2.0 * c - 1.0),
                             4.0 * a * b, 4.0 * b * c, 4.0 * c * a};
        double x[3];
        const double* co[3] = {xe, ye, ze};
        for (int q = 0; q < 3; ++q)
          x[q] = n[0] * co[q][0] + n[1] * co[q][1] + n[2] * co[q][2] + n[3] * co[q][3] +
                 n[4] * co[q][4] + n[5] * co[q][5];
        visit(a, l2, x);
      }
  }
}

// The search skips the parts of the grid that cannot hold the nearest
// point; over curved, skewed elements of both kinds, far from the origin
// or not, and points on, near and far from them (over the centre of a
// symmetric element, where many grid points tie), it must return exactly
// the plain scan's point and distance.
TEST(Eledistan, SameNearestPointAsThePlainScanOverManyElements) {
  std::mt19937_64 gen(17);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int c = 0; c < 120; ++c) {
    const int nnod = c % 2 == 0 ? 9 : 6;
    const double shift = c % 3 == 0 ? 250.0 : 0.0, wobble = c % 4 == 0 ? 0.0 : 0.25;
    double xe[9], ye[9], ze[9];
    for (int k = 0; k < nnod; ++k) {
      const double a = nnod == 9 ? quad9_xi[k] : 2 * tri6_l1[k] - 1;
      const double b = nnod == 9 ? quad9_eta[k] : 2 * tri6_l2[k] - 1;
      xe[k] = shift + 1.5 * a + 0.3 * b + wobble * u(gen);
      ye[k] = -shift + b + wobble * u(gen);
      ze[k] = wobble * (a * a - 0.5 * b) + wobble * u(gen);
    }
    // Near a point of the element (height 0 to 0.6), or anywhere around it.
    double xp[3];
    if (c % 5 == 4) {
      xp[0] = xe[nnod - 1];
      xp[1] = ye[nnod - 1];
      xp[2] = ze[nnod - 1] + (wobble == 0.0 ? 0.3 : 0.0);
    } else {
      const int k = static_cast<int>((u(gen) + 1) * 0.5 * nnod) % nnod;
      const double h = c % 5 < 2 ? 0.6 * (u(gen) + 1) / 2 : 3.0 * (u(gen) + 1);
      xp[0] = xe[k] + h * u(gen);
      xp[1] = ye[k] + h * u(gen);
      xp[2] = ze[k] + h * u(gen);
    }
    double su = 0, sv = 0, sd = 0, pu = 0, pv = 0, pd = 0;
    eledistan(nnod, xp, xe, ye, ze, su, sv, sd);
    plain_scan(nnod, xp, xe, ye, ze, pu, pv, pd);
    double lmax = 0;
    const int corners[2][4] = {{1, 7, 5, 3}, {1, 3, 2, 1}};
    const int* cc = corners[nnod == 9 ? 0 : 1];
    for (int s = 0; s < (nnod == 9 ? 4 : 3); ++s) {
      const int a = cc[s] - 1, b = (nnod == 9 ? cc[(s + 1) % 4] : (s == 0 ? 3 : (s == 1 ? 2 : 1))) - 1;
      lmax = std::fmax(lmax, std::hypot(xe[a] - xe[b], ye[a] - ye[b], ze[a] - ze[b]));
    }
    EXPECT_EQ(su, pu) << c;
    EXPECT_EQ(sv, pv) << c;
    EXPECT_NEAR(sd, 2.0 * pd / lmax, 1e-14 * sd) << c;
  }
}

TEST(Contdistan, StraightAndCurvedSides) {
  // Straight side from (0,0,0) to (4,0,0) (length 4), point 0.5 above x = 1.3.
  const double xs[3] = {0, 2, 4}, ys[3] = {0, 0, 0}, zs[3] = {0, 0, 0};
  double t = -9, d = -9;
  contdistan(9, xs, ys, zs, 1.3, 0, 0.5, t, d);
  EXPECT_NEAR(t, -0.35, 1e-12);  // x = 2 (1 + t)
  EXPECT_NEAR(d, std::hypot(0.5, 0.0) / 4, 1e-12);
  contdistan(6, xs, ys, zs, 1.3, 0, 0.5, t, d);
  EXPECT_NEAR(t, 0.325, 1e-12);  // x = 4 t
  EXPECT_NEAR(d, 0.5 / 4, 1e-12);
  // Above the middle node: the centre parameter exactly.
  contdistan(9, xs, ys, zs, 2.0, 0.0, -3.0, t, d);
  EXPECT_EQ(t, 0.0);
  EXPECT_NEAR(d, 0.75, 1e-15);
  // A circular-looking quadratic arc: start (1,0), middle (0,1), end (-1,0)
  // on the parabola y = 1 - x^2; from the origin the nearest points are at
  // x^2 = 1/2 (distance sqrt(3)/2), the first in scan order at x = +sqrt(1/2).
  const double ax[3] = {1, 0, -1}, ay[3] = {0, 1, 0}, az[3] = {0, 0, 0};
  contdistan(9, ax, ay, az, 0, 0, 0, t, d);
  EXPECT_NEAR(t, -std::sqrt(0.5), 0.005);
  EXPECT_NEAR(d, std::sqrt(3.0) / 2 / 2, 1e-4);
  t = d = 42;
  contdistan(7, xs, ys, zs, 1, 1, 1, t, d);
  EXPECT_EQ(t, 42);
  EXPECT_EQ(d, 42);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// A point of the element's surface is found with its natural coordinates,
// on a curved element of each kind (the paraboloid patch is exact for both);
// a point on a side is put exactly on it; points off the surface or beyond
// a side are not on the element.
TEST(PointOnElement, FindsSurfacePointsAndTheSidesThatHoldThem) {
  const test::paraboloid_patch patch{0.15, 0.4, -0.3, 1.1, 0.2, -0.3, 0.9};
  struct probe {
    int nnod;
    double u, v;    // natural point (L1, L2 on the triangle)
    double lift;    // distance from the surface along the normal
    bool on;        // expected answer
    double wu, wv;  // expected natural point when on
  };
  const probe probes[] = {
      {9, 0.3, -0.55, 0.0, true, 0.3, -0.55},      {9, -0.7, 0.85, 0.0, true, -0.7, 0.85},
      {9, 0.3, -1.0 + 3e-7, 0.0, true, 0.3, -1.0},  {9, 1.0, 0.25, 0.0, true, 1.0, 0.25},
      {9, 0.3, -0.55, 1e-3, false, 0, 0},          {9, 0.3, -1.2, 0.0, false, 0, 0},
      {6, 0.2, 0.5, 0.0, true, 0.2, 0.5},          {6, 0.0, 0.4, 0.0, true, 0.0, 0.4},
      {6, 0.6, 0.4 - 2e-7, 0.0, true, 0.6, 0.4},    {6, 0.2, 0.5, -1e-3, false, 0, 0},
      {6, 0.7, 0.5, 0.0, false, 0, 0},
  };
  for (const probe& pr : probes) {
    SCOPED_TRACE(std::to_string(pr.nnod) + " " + std::to_string(pr.u) + " " + std::to_string(pr.v));
    double xe[9] = {}, ye[9] = {}, ze[9] = {};
    patch.nodes(pr.nnod, xe, ye, ze);
    double p[3], n[3], jac;
    patch.surface(pr.u, pr.v, p, n, jac);
    for (int q = 0; q < 3; ++q) p[q] += pr.lift * n[q];
    double xi = 9, eta = 9;
    ASSERT_EQ(point_on_element(pr.nnod, p, xe, ye, ze, 1e-6, xi, eta), pr.on);
    if (!pr.on) continue;
    EXPECT_NEAR(xi, pr.wu, 1e-9);
    EXPECT_NEAR(eta, pr.wv, 1e-9);
    // A coordinate on its bound is exactly there, so the side is recognised.
    for (double b : {-1.0, 0.0, 1.0}) {
      if (std::fabs(pr.wu - b) < 1e-12 && (pr.nnod == 9 || b == 0.0)) {
        EXPECT_EQ(xi, b);
      }
      if (std::fabs(pr.wv - b) < 1e-12 && (pr.nnod == 9 || b == 0.0)) {
        EXPECT_EQ(eta, b);
      }
    }
    if (pr.nnod == 6 && std::fabs(pr.wu + pr.wv - 1) < 1e-12) {
      EXPECT_EQ(1 - xi - eta, 0.0);
    }
  }
}

}  // namespace
}  // namespace zk
