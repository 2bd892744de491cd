// Closed line integrals (of dz/r, dy/r, dx/r) around quadratic elements:
// closed forms for straight sides, the cancellation of the sides shared in
// a fan of elements, and Stokes' theorem for curved elements.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bem/contour_integrals.hpp"
#include "oracle_quadrature.hpp"

namespace zk {
namespace {

using v3 = std::array<double, 3>;
v3 add(v3 a, v3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
v3 sub(v3 a, v3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
v3 scale(double s, v3 a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(v3 a, v3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(v3 a) { return std::sqrt(dot(a, a)); }
v3 cross(v3 a, v3 b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
v3 mid(v3 a, v3 b) { return scale(0.5, add(a, b)); }

// Integral of dx/r along the straight segment a -> b seen from p:
// t ln((r_b + d_b) / (r_a + d_a)), written with asinh for p off the line.
v3 segment(v3 a, v3 b, v3 p) {
  const v3 t = scale(1 / norm(sub(b, a)), sub(b, a));
  const double da = dot(sub(a, p), t), db = dot(sub(b, p), t);
  const double h = norm(sub(sub(a, p), scale(da, t)));
  return scale(std::asinh(db / h) - std::asinh(da / h), t);
}

// Closed boundary through the given corners, sides through p left out when
// `skip` marks them.
v3 polygon(const std::vector<v3>& c, v3 p, const std::vector<bool>& skip) {
  v3 s = {0, 0, 0};
  for (std::size_t k = 0; k < c.size(); ++k)
    if (!skip[k]) s = add(s, segment(c[k], c[(k + 1) % c.size()], p));
  return s;
}

struct elem {
  double x[9] = {}, y[9] = {}, z[9] = {};
  void set(int k, v3 p) {
    x[k - 1] = p[0];
    y[k - 1] = p[1];
    z[k - 1] = p[2];
  }
  v3 at(int k) const { return {x[k - 1], y[k - 1], z[k - 1]}; }
};

// Straight-sided triangle and parallelogram with their mid-side nodes.
elem triangle(v3 c1, v3 c2, v3 c3) {
  elem e;
  const v3 n[6] = {c1, c2, c3, mid(c1, c2), mid(c2, c3), mid(c3, c1)};
  for (int k = 1; k <= 6; ++k) e.set(k, n[k - 1]);
  return e;
}
elem parallelogram(v3 c1, v3 a, v3 b) {
  elem e;
  const v3 c[4] = {c1, add(c1, a), add(add(c1, a), b), add(c1, b)};
  for (int k = 0; k < 4; ++k) {
    e.set(2 * k + 1, c[k]);
    e.set(2 * k + 2, mid(c[k], c[(k + 1) % 4]));
  }
  e.set(9, mid(mid(c[0], c[1]), mid(c[2], c[3])));
  return e;
}

// vcon holds (z, y, x).
void expect_vcon(const double vcon[3], v3 want, double tol, const std::string& what) {
  EXPECT_NEAR(vcon[0], want[2], tol) << what << " z";
  EXPECT_NEAR(vcon[1], want[1], tol) << what << " y";
  EXPECT_NEAR(vcon[2], want[0], tol) << what << " x";
}

// The fixed 10-point rule: from a corner node every integrated side stays
// far from the node; from a mid-side node the neighbouring sides start half
// a side away, where the rule resolves 1/r to about 1e-6.
double rule10_tolerance(bool corner, v3 want) { return corner ? 1e-8 : 1e-8 + 1e-5 * norm(want); }

const v3 tc1 = {1.0, 0.2, 0.3}, tc2 = {-0.2, 1.1, 0.5}, tc3 = {0.1, -0.3, -0.4};
const v3 qc1 = {0.2, -0.1, 0.4}, qa = {1.3, 0.2, -0.3}, qb = {0.3, 0.9, 0.5};

TEST(ContourIntegrals, FlatTriangleAtEachNodeMatchesStraightSides) {
  const elem e = triangle(tc1, tc2, tc3);
  // Sides 1-2, 2-3, 3-1 and the nodes on each.
  const std::vector<std::vector<int>> on_side = {{1, 4, 2}, {2, 5, 3}, {3, 6, 1}};
  for (int kloc = 1; kloc <= 6; ++kloc) {
    std::vector<bool> skip;
    for (const auto& s : on_side)
      skip.push_back(s[0] == kloc || s[1] == kloc || s[2] == kloc);
    const v3 p = e.at(kloc);
    double vcon[3];
    incurtri(e.x, e.y, e.z, p[0], p[1], p[2], kloc, vcon);
    const v3 want = polygon({tc1, tc2, tc3}, p, skip);
    expect_vcon(vcon, want, rule10_tolerance(kloc <= 3, want), "node " + std::to_string(kloc));
  }
}

TEST(ContourIntegrals, FlatQuadrilateralAtEachNodeMatchesStraightSides) {
  const elem e = parallelogram(qc1, qa, qb);
  const std::vector<v3> corners = {e.at(1), e.at(3), e.at(5), e.at(7)};
  const std::vector<std::vector<int>> on_side = {{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}};
  for (int kloc = 1; kloc <= 9; ++kloc) {
    std::vector<bool> skip;
    for (const auto& s : on_side)
      skip.push_back(s[0] == kloc || s[1] == kloc || s[2] == kloc);
    const v3 p = e.at(kloc);
    double vcon[3];
    incurcua(e.x, e.y, e.z, p[0], p[1], p[2], kloc, vcon);
    const v3 want = polygon(corners, p, skip);
    expect_vcon(vcon, want, rule10_tolerance(kloc % 2 == 1 && kloc < 9, want),
                "node " + std::to_string(kloc));
  }
}

TEST(ContourIntegrals, InsidePointsNearAndFarFromTheSidesMatchStraightSides) {
  // Points inside the flat elements whose distance to the nearest side is
  // the given fraction of that side's length: from the plain rule (0.3)
  // through the Telles map (0.2, 0.05) to its smallest slope (0.01).  Below
  // a distance of 0.029 the slope is held at its value there, and 20 points
  // resolve a side as close as 0.01 only to about 1e-3.
  const elem t = triangle(tc1, tc2, tc3);
  const elem q = parallelogram(qc1, qa, qb);
  const v3 t_in = scale(1.0 / 3, add(add(tc1, tc2), tc3));  // centroid
  const v3 q_in = q.at(9);
  for (double frac : {0.3, 0.2, 0.05, 0.01}) {
    const double rel = frac < 0.029 ? 5e-3 : 1e-5;
    // Move from the centre towards the middle of the first side until the
    // distance to that side is frac times its length.
    auto towards = [frac](v3 centre, v3 a, v3 b) {
      const v3 m = mid(a, b), d = sub(centre, m);
      const v3 ab = scale(1 / norm(sub(b, a)), sub(b, a));
      const double h = norm(sub(d, scale(dot(d, ab), ab)));
      return add(m, scale(frac * norm(sub(b, a)) / h, d));
    };
    const v3 pt = towards(t_in, tc1, tc2);
    double vcon[3];
    incurtri1(t.x, t.y, t.z, pt[0], pt[1], pt[2], vcon);
    const v3 want_t = polygon({tc1, tc2, tc3}, pt, {false, false, false});
    expect_vcon(vcon, want_t, rel * norm(want_t), "triangle " + std::to_string(frac));
    const v3 pq = towards(q_in, q.at(1), q.at(3));
    incurcua1(q.x, q.y, q.z, pq[0], pq[1], pq[2], vcon);
    const v3 want_q = polygon({q.at(1), q.at(3), q.at(5), q.at(7)}, pq, {false, false, false, false});
    expect_vcon(vcon, want_q, rel * norm(want_q), "quadrilateral " + std::to_string(frac));
  }
}

// ------------------------------------------------------------- curved sides

// Line integral of dx/r along the quadratic curve through a, m, b (t in
// [0, 1], m at t = 1/2), by a high-order rule.
v3 curve(v3 a, v3 m, v3 b, v3 p) {
  v3 s;
  for (int i = 0; i < 3; ++i)
    s[i] = oracle::integrate(
        [&](double t) {
          const double na = (1 - t) * (1 - 2 * t), nm = 4 * t * (1 - t), nb = t * (2 * t - 1);
          const v3 x = add(add(scale(na, a), scale(nm, m)), scale(nb, b));
          const v3 dx = add(add(scale(4 * t - 3, a), scale(4 - 8 * t, m)), scale(4 * t - 1, b));
          return dx[i] / norm(sub(x, p));
        },
        0, 1, 60);
  return s;
}

// A curved surface through the origin.
v3 lift(double x, double y) { return {x, y, 0.15 * x * x - 0.1 * y * y + 0.08 * x * y}; }
v3 ring(double r, double deg) {
  const double a = deg * std::acos(-1.0) / 180;
  return lift(r * std::cos(a), r * std::sin(a));
}

// Quadratic triangle with corners p, a, b (counter-clockwise seen from +z)
// and curved sides, p at local corner `at`.
elem curved_triangle(v3 p, v3 a, v3 b, int at) {
  v3 c[3] = {p, a, b};
  elem e;
  const int shift = (3 - (at - 1)) % 3;
  v3 r[3];
  for (int k = 0; k < 3; ++k) r[(k + 3 - shift) % 3] = c[k];
  auto m = [](v3 u, v3 v) { const v3 w = mid(u, v); return lift(w[0], w[1]); };
  const v3 n[6] = {r[0], r[1], r[2], m(r[0], r[1]), m(r[1], r[2]), m(r[2], r[0])};
  for (int k = 1; k <= 6; ++k) e.set(k, n[k - 1]);
  return e;
}

TEST(ContourIntegrals, SharedSidesCancelAroundACornerNodeOfAFan) {
  // Five curved triangles and two curved quadrilaterals around the origin:
  // the sum of their contour terms is the integral around the fan's rim.
  const v3 p = lift(0, 0);
  const double ang[8] = {0, 40, 95, 150, 200, 250, 305, 360};
  const double rad[8] = {1.0, 1.2, 0.9, 1.1, 1.0, 0.8, 1.05, 1.0};
  double sum[3] = {0, 0, 0};
  v3 rim = {0, 0, 0};
  for (int k = 0; k < 7; ++k) {
    const v3 a = ring(rad[k], ang[k]), b = ring(rad[k + 1], ang[k + 1]);
    double v[3];
    if (k < 5) {
      const int at = k % 3 + 1;
      const elem e = curved_triangle(p, a, b, at);
      incurtri(e.x, e.y, e.z, p[0], p[1], p[2], at, v);
      const v3 m = mid(a, b);
      rim = add(rim, curve(a, lift(m[0], m[1]), b, p));
    } else {
      // Quadrilateral p, a, c, b with its centre and mid nodes on the surface;
      // p at local corner 3 or 5.
      const v3 cm = mid(a, b);
      const v3 c = lift(1.6 * cm[0], 1.6 * cm[1]);
      v3 corner[4] = {p, a, c, b};
      const int at = k == 5 ? 3 : 5;
      const int shift = (at - 1) / 2;
      elem e;
      for (int j = 0; j < 4; ++j) {
        const v3 u = corner[(j + 4 - shift) % 4], w = corner[(j + 5 - shift) % 4];
        e.set(2 * j + 1, u);
        const v3 mm = mid(u, w);
        e.set(2 * j + 2, lift(mm[0], mm[1]));
      }
      const v3 cc = scale(0.25, add(add(p, a), add(c, b)));
      e.set(9, lift(cc[0], cc[1]));
      incurcua(e.x, e.y, e.z, p[0], p[1], p[2], at, v);
      const v3 m1 = mid(a, c), m2 = mid(c, b);
      rim = add(rim, curve(a, lift(m1[0], m1[1]), c, p));
      rim = add(rim, curve(c, lift(m2[0], m2[1]), b, p));
    }
    for (int i = 0; i < 3; ++i) sum[i] += v[i];
  }
  expect_vcon(sum, rim, 1e-7, "fan");
}

TEST(ContourIntegrals, SharedSideCancelsAroundAMidSideNode) {
  // A curved quadrilateral whose side 1-2-3 passes through the origin at
  // node 2, and a curved triangle on the other side of that side with the
  // origin as its node 4.
  const v3 p = lift(0, 0), a = lift(-0.6, 0), b = lift(0.7, 0.05);
  const v3 c = lift(0.8, 1.0), d = lift(-0.5, 0.9), f = lift(0.1, -0.8);
  elem q;
  const v3 qc[4] = {a, b, c, d};
  for (int j = 0; j < 4; ++j) {
    q.set(2 * j + 1, qc[j]);
    const v3 mm = mid(qc[j], qc[(j + 1) % 4]);
    q.set(2 * j + 2, j == 0 ? p : lift(mm[0], mm[1]));
  }
  const v3 cc = scale(0.25, add(add(a, b), add(c, d)));
  q.set(9, lift(cc[0], cc[1]));
  elem t;  // corners b, a, f: side 1-2 is the shared side run backwards
  const v3 m23 = mid(a, f), m31 = mid(f, b);
  const v3 tn[6] = {b, a, f, p, lift(m23[0], m23[1]), lift(m31[0], m31[1])};
  for (int k = 1; k <= 6; ++k) t.set(k, tn[k - 1]);
  double vq[3], vt[3];
  incurcua(q.x, q.y, q.z, p[0], p[1], p[2], 2, vq);
  incurtri(t.x, t.y, t.z, p[0], p[1], p[2], 4, vt);
  v3 rim = {0, 0, 0};
  rim = add(rim, curve(b, q.at(4), c, p));
  rim = add(rim, curve(c, q.at(6), d, p));
  rim = add(rim, curve(d, q.at(8), a, p));
  rim = add(rim, curve(a, t.at(5), f, p));
  rim = add(rim, curve(f, t.at(6), b, p));
  const double sum[3] = {vq[0] + vt[0], vq[1] + vt[1], vq[2] + vt[2]};
  expect_vcon(sum, rim, 1e-7, "mid-side fan");
}

// ------------------------------------------------------------------- Stokes

// Surface integral of n x grad(1/r) over an element given by its exact
// parametrisation x(u, v) on the natural domain and the tangents there.
using surface_map = std::function<void(double, double, v3&, v3&, v3&)>;

v3 stokes_quad(const surface_map& x, v3 p) {
  v3 s = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    s[i] = oracle::integrate(
        [&](double v) {
          return oracle::integrate(
              [&](double u) {
                v3 pos, xu, xv;
                x(u, v, pos, xu, xv);
                const v3 d = sub(pos, p);
                const double r = norm(d);
                return cross(cross(xu, xv), scale(-1 / (r * r * r), d))[i];
              },
              -1, 1, 60);
        },
        -1, 1, 60);
  return s;
}

// Triangle in area coordinates (L1, L2) through the collapsed square.
v3 stokes_tri(const surface_map& x, v3 p) {
  v3 s = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    s[i] = oracle::integrate(
        [&](double l1) {
          return oracle::integrate(
              [&](double l2) {
                v3 pos, xu, xv;
                x(l1, l2, pos, xu, xv);
                const v3 d = sub(pos, p);
                const double r = norm(d);
                return cross(cross(xu, xv), scale(-1 / (r * r * r), d))[i];
              },
              0, 1 - l1, 60);
        },
        0, 1, 60);
  return s;
}

// A biquadratic patch, reproduced exactly by the 9-node element.
void quad_map(double u, double v, v3& x, v3& xu, v3& xv) {
  x = {u + 0.1 * v * v, v + 0.05 * u * v, 0.2 * u * u - 0.1 * v * v + 0.05 * u * v * v};
  xu = {1, 0.05 * v, 0.4 * u + 0.05 * v * v};
  xv = {0.2 * v, 1 + 0.05 * u, -0.2 * v + 0.1 * u * v};
}
// A quadratic triangle, reproduced exactly by the 6-node element.
void tri_map(double l1, double l2, v3& x, v3& xu, v3& xv) {
  x = {1.2 * l1 + 0.1 * l2 * l2, 1.0 * l2 + 0.2 * l1 * l2, 0.3 * l1 * l1 - 0.2 * l2 * l2 + 0.1 * l1 * l2};
  xu = {1.2, 0.2 * l2, 0.6 * l1 + 0.1 * l2};
  xv = {0.2 * l2, 1.0 + 0.2 * l1, -0.4 * l2 + 0.1 * l1};
}

TEST(ContourIntegrals, StokesTheoremForCurvedElementsAndPointsOffThem) {
  elem q, t;
  const double xi[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0}, eta[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
  const double l1[6] = {1, 0, 0, 0.5, 0, 0.5}, l2[6] = {0, 1, 0, 0.5, 0.5, 0};
  v3 pos, du, dv;
  for (int k = 1; k <= 9; ++k) {
    quad_map(xi[k - 1], eta[k - 1], pos, du, dv);
    q.set(k, pos);
  }
  for (int k = 1; k <= 6; ++k) {
    tri_map(l1[k - 1], l2[k - 1], pos, du, dv);
    t.set(k, pos);
  }
  // Points above, below and beside the elements.
  const std::vector<v3> points = {{0.1, 0.2, 0.9}, {-0.3, 0.4, -1.2}, {2.5, 0.3, 0.1}, {0.4, 0.3, 0.6}};
  for (const v3& p : points) {
    const v3 sq = stokes_quad(quad_map, p), st = stokes_tri(tri_map, p);
    double v[3];
    incurcua(q.x, q.y, q.z, p[0], p[1], p[2], 9, v);  // the centre node skips no side
    expect_vcon(v, sq, 1e-5 * norm(sq), "incurcua");
    incurcua1(q.x, q.y, q.z, p[0], p[1], p[2], v);
    expect_vcon(v, sq, 1e-7 * norm(sq), "incurcua1");
    incurtri1(t.x, t.y, t.z, p[0], p[1], p[2], v);
    expect_vcon(v, st, 1e-7 * norm(st), "incurtri1");
  }
}

TEST(ContourIntegrals, PlaneElementHasNoComponentAlongItsNormal) {
  // In the plane z = 0.3 the line integral of dz/r vanishes.
  const elem q = parallelogram({0, 0, 0.3}, {1, 0.2, 0}, {-0.1, 1, 0});
  const elem t = triangle({0, 0, 0.3}, {1, 0.1, 0.3}, {0.2, 0.9, 0.3});
  double v[3];
  for (int k = 1; k <= 9; ++k) {
    incurcua(q.x, q.y, q.z, q.x[k - 1], q.y[k - 1], q.z[k - 1], k, v);
    EXPECT_EQ(v[0], 0.0);
  }
  for (int k = 1; k <= 6; ++k) {
    incurtri(t.x, t.y, t.z, t.x[k - 1], t.y[k - 1], t.z[k - 1], k, v);
    EXPECT_EQ(v[0], 0.0);
  }
}

}  // namespace
}  // namespace zk
