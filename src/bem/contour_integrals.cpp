#include "bem/contour_integrals.hpp"

#include <cmath>

#include "bem/distance.hpp"
#include "bem/geometry.hpp"
#include "bem/telles.hpp"

namespace zk {

namespace {

// Parameter interval of a quadratic side: [-1, 1] on the quadrilateral,
// [0, 1] on the triangle.
enum class side_kind { quad, tri };

// Shape functions of the first, middle and last node of a side and their
// derivatives along the parameter.
void side_shape(side_kind kind, double t, double n[3], double dn[3]) {
  if (kind == side_kind::quad) {
    n[0] = t * (t - 1) / 2;
    n[1] = 1 - t * t;
    n[2] = t * (t + 1) / 2;
    dn[0] = t - 0.5;
    dn[1] = -2 * t;
    dn[2] = t + 0.5;
  } else {
    n[0] = (1 - t) * (1 - 2 * t);
    n[1] = 4 * t * (1 - t);
    n[2] = t * (2 * t - 1);
    dn[0] = 4 * t - 3;
    dn[1] = 4 - 8 * t;
    dn[2] = 4 * t - 1;
  }
}

// One side: its first, middle and last node, and the same relative to the
// collocation point.
struct side {
  side_kind kind;
  double x[3], y[3], z[3];
  double dx[3], dy[3], dz[3];
};

side make_side(side_kind kind, const double* xe, const double* ye, const double* ze, int f, int m,
               int l, double xc, double yc, double zc) {
  side s{kind, {}, {}, {}, {}, {}, {}};
  const int nodes[3] = {f, m, l};
  for (int a = 0; a < 3; ++a) {
    s.x[a] = xe[nodes[a] - 1];
    s.y[a] = ye[nodes[a] - 1];
    s.z[a] = ze[nodes[a] - 1];
    s.dx[a] = s.x[a] - xc;
    s.dy[a] = s.y[a] - yc;
    s.dz[a] = s.z[a] - zc;
  }
  return s;
}

// Adds w (dz/dt, dy/dt, dx/dt) / r at parameter t into acc.
void add_point(const side& s, double t, double w, double acc[3]) {
  double n[3], dn[3];
  side_shape(s.kind, t, n, dn);
  double px = 0, py = 0, pz = 0, tx = 0, ty = 0, tz = 0;
  for (int a = 0; a < 3; ++a) {
    px += n[a] * s.dx[a];
    py += n[a] * s.dy[a];
    pz += n[a] * s.dz[a];
    tx += dn[a] * s.dx[a];
    ty += dn[a] * s.dy[a];
    tz += dn[a] * s.dz[a];
  }
  const double wr = w / std::sqrt(px * px + py * py + pz * pz);
  acc[0] += wr * tz;
  acc[1] += wr * ty;
  acc[2] += wr * tx;
}

// 10-point Gauss-Legendre rules held to 10 decimal places.
constexpr double kGl10x[10] = {-0.9739065285, -0.8650633667, -0.6794095683, -0.4333953941,
                               -0.1488743390, 0.1488743390,  0.4333953941,  0.6794095683,
                               0.8650633667,  0.9739065285};
constexpr double kGl10w[10] = {0.0666713443, 0.1494513492, 0.2190863625, 0.2692667193,
                               0.2955242247, 0.2955242247, 0.2692667193, 0.2190863625,
                               0.1494513492, 0.0666713443};
constexpr double kGl10x01[10] = {0.0130467357, 0.0674683167, 0.1602952159, 0.2833023029,
                                 0.4255628305, 0.5744371695, 0.7166976971, 0.8397047841,
                                 0.9325316833, 0.9869532643};
constexpr double kGl10w01[10] = {0.0333356722, 0.0747256746, 0.1095431813, 0.1346333597,
                                 0.1477621124, 0.1477621124, 0.1346333597, 0.1095431813,
                                 0.0747256746, 0.0333356722};

void side_integral_10(const side& s, double acc[3]) {
  const bool quad = s.kind == side_kind::quad;
  const double* x = quad ? kGl10x : kGl10x01;
  const double* w = quad ? kGl10w : kGl10w01;
  acc[0] = acc[1] = acc[2] = 0;
  for (int q = 0; q < 10; ++q) add_point(s, x[q], w[q], acc);
}

bool has_node(int f, int m, int l, int k) { return k == f || k == m || k == l; }

// Side integral with the 20-point rule, through the Telles map about the
// nearest side point when the collocation point is close to the side.
void side_integral_20(const side& s, double xc, double yc, double zc, double acc[3]) {
  const bool quad = s.kind == side_kind::quad;
  const int itipo = quad ? 9 : 6;
  double xibar = 0, dside = 0;
  contdistan(itipo, s.x, s.y, s.z, xc, yc, zc, xibar, dside);
  // Slope of the map at the nearest point: a logarithmic law of the
  // normalised distance, held constant below 0.029.
  const double dmin = static_cast<double>(0.029f);
  const double rbar = dside < dmin ? 0.00028976816948589335
                                   : static_cast<double>(0.24f) * std::log(dside) +
                                         static_cast<double>(0.85f);
  const quad_rule& r = quad ? quad_element_rule(20) : tri_rule_pairs20();
  acc[0] = acc[1] = acc[2] = 0;
  if (rbar > 0.5) {
    for (int q = 0; q < r.n; ++q) add_point(s, r.x[q], r.w[q], acc);
    return;
  }
  double at = 0, bt = 0, ct = 0, dt = 0;
  telles_jcf(itipo, xibar, rbar, at, bt, ct, dt);
  for (int q = 0; q < r.n; ++q) {
    const double g = r.x[q];
    const double t = at * g * g * g + bt * g * g + ct * g + dt;
    const double jac = 3 * at * g * g + 2 * bt * g + ct;
    add_point(s, t, r.w[q] * jac, acc);
  }
}

// The sides of each element kind as (first, middle, last) nodes, and the
// sign with which each enters the boundary run in the node order:
// triangle 1 -> 2 -> 3 -> 1 = -side1 - side2 + side3, quadrilateral
// 1 -> 3 -> 5 -> 7 -> 1 = side1 + side2 - side3 - side4.
struct side_table {
  side_kind kind;
  int count;
  int nodes[4][3];
  double sign[4];
};
constexpr side_table kTriSides = {side_kind::tri, 3, {{2, 4, 1}, {3, 5, 2}, {3, 6, 1}}, {-1, -1, 1}};
constexpr side_table kQuadSides = {
    side_kind::quad, 4, {{1, 2, 3}, {3, 4, 5}, {7, 6, 5}, {1, 8, 7}}, {1, 1, -1, -1}};

// The closed integral; sides through node kloc (0: none) and sides marked
// in on_side (null: none) are left out, and `near` chooses the distance-
// adapted 20-point rule over the fixed 10-point one.
void closed_integral(const side_table& t, const double* xe, const double* ye, const double* ze,
                     double xc, double yc, double zc, int kloc, const bool* on_side, bool near,
                     double vcon[3]) {
  vcon[0] = vcon[1] = vcon[2] = 0;
  for (int k = 0; k < t.count; ++k) {
    const int* sd = t.nodes[k];
    if (has_node(sd[0], sd[1], sd[2], kloc)) continue;
    if (on_side != nullptr && on_side[k]) continue;
    const side s = make_side(t.kind, xe, ye, ze, sd[0], sd[1], sd[2], xc, yc, zc);
    double acc[3];
    if (near)
      side_integral_20(s, xc, yc, zc, acc);
    else
      side_integral_10(s, acc);
    for (int i = 0; i < 3; ++i) vcon[i] += t.sign[k] * acc[i];
  }
}

}  // namespace

void incurtri(const double* xe, const double* ye, const double* ze, double xc, double yc,
              double zc, int kloc, double vcon[3]) {
  closed_integral(kTriSides, xe, ye, ze, xc, yc, zc, kloc, nullptr, false, vcon);
}

void incurcua(const double* xe, const double* ye, const double* ze, double xc, double yc,
              double zc, int kloc, double vcon[3]) {
  closed_integral(kQuadSides, xe, ye, ze, xc, yc, zc, kloc, nullptr, false, vcon);
}

void incurtri1(const double* xe, const double* ye, const double* ze, double xc, double yc,
               double zc, double vcon[3], const bool* on_side) {
  closed_integral(kTriSides, xe, ye, ze, xc, yc, zc, 0, on_side, true, vcon);
}

void incurcua1(const double* xe, const double* ye, const double* ze, double xc, double yc,
               double zc, double vcon[3], const bool* on_side) {
  closed_integral(kQuadSides, xe, ye, ze, xc, yc, zc, 0, on_side, true, vcon);
}

}  // namespace zk
