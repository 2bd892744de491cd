#include "bem/distance.hpp"

#include <cmath>

#include "bem/geometry.hpp"

namespace zk {

namespace {

// Single-precision thresholds of the grid searches, widened to double.
constexpr double kSnapZero = static_cast<double>(1e-4f);
constexpr double kTriEdge = static_cast<double>(1.001f);

double dist3(double ax, double ay, double az, double bx, double by, double bz) {
  const double dx = ax - bx, dy = ay - by, dz = az - bz;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double node_dist(const double* xe, const double* ye, const double* ze, int a, int b) {
  return dist3(xe[a - 1], ye[a - 1], ze[a - 1], xe[b - 1], ye[b - 1], ze[b - 1]);
}

// Longest straight side between consecutive corners (1,3,5,7 of the
// quadrilateral, 1,2,3 of the triangle).
double longest_corner_side(int nnod, const double* xe, const double* ye, const double* ze) {
  if (nnod == 9) {
    return std::fmax(std::fmax(node_dist(xe, ye, ze, 1, 7), node_dist(xe, ye, ze, 7, 5)),
                     std::fmax(node_dist(xe, ye, ze, 5, 3), node_dist(xe, ye, ze, 3, 1)));
  }
  return std::fmax(std::fmax(node_dist(xe, ye, ze, 1, 3), node_dist(xe, ye, ze, 3, 2)),
                   node_dist(xe, ye, ze, 2, 1));
}

// Next grid value of a scan from -1 in steps of 0.01, with the value next to
// 0 snapped to exactly 0 so that the centre line is hit.
double next_centred(double t) {
  t += 0.01;
  return std::fabs(t) < kSnapZero ? 0.0 : t;
}

// Running minimum of a grid search: the first point sets it, a later one
// replaces it only when strictly nearer.  The square root is taken only for
// candidates whose squared distance does not exceed the best one's.
struct nearest_point {
  bool first = true;
  double best = 0, best2 = 0, u = 0, v = 0;
  void visit(double r2, double pu, double pv) {
    if (!first && r2 > best2) return;
    const double r = std::sqrt(r2);
    if (first || r < best) {
      best = r;
      best2 = r2;
      u = pu;
      v = pv;
      first = false;
    }
  }
};

// Squared distances from xp of m points.
void squared_distances(int m, const double* px, const double* py, const double* pz,
                       const double xp[3], double* r2) {
  for (int i = 0; i < m; ++i) {
    const double dx = px[i] - xp[0], dy = py[i] - xp[1], dz = pz[i] - xp[2];
    r2[i] = dx * dx + dy * dy + dz * dz;
  }
}

// Quadrilateral: 201 x 201 grid of (xi, eta), eta outer.  The 1-D
// quadratics are tabulated once per call, and the points of one grid row are
// formed together (each with the same products and the same order of the
// node sum as a point on its own), which lets the compiler vectorise.
void nearest_on_quad(const double xp[3], const double* xe, const double* ye, const double* ze,
                     nearest_point& best) {
  constexpr int m = 201, mp = 204;  // grid size, padded for whole vector lanes
  double t[mp], l[3][mp];
  t[0] = -1.0;
  for (int i = 1; i < m; ++i) t[i] = next_centred(t[i - 1]);
  for (int i = m; i < mp; ++i) t[i] = t[m - 1];
  for (int i = 0; i < mp; ++i) {
    l[0][i] = t[i] * (t[i] - 1.0) / 2.0;
    l[1][i] = 1.0 - t[i] * t[i];
    l[2][i] = t[i] * (t[i] + 1.0) / 2.0;
  }
  double px[mp], py[mp], pz[mp], r2[mp];
  for (int iv = 0; iv < m; ++iv) {
    for (int iu = 0; iu < mp; ++iu) px[iu] = py[iu] = pz[iu] = 0.0;
    for (int k = 0; k < 9; ++k) {
      const double* lu = l[static_cast<int>(quad9_xi[k]) + 1];
      const double lv = l[static_cast<int>(quad9_eta[k]) + 1][iv];
      const double x = xe[k], y = ye[k], z = ze[k];
      for (int iu = 0; iu < mp; ++iu) {
        const double n = lu[iu] * lv;
        px[iu] += n * x;
        py[iu] += n * y;
        pz[iu] += n * z;
      }
    }
    squared_distances(mp, px, py, pz, xp, r2);
    for (int iu = 0; iu < m; ++iu) best.visit(r2[iu], t[iu], t[iv]);
  }
}

// Triangle: L2 outer from 0 in steps of 0.005 (201 values), L1 inner from 0
// in steps of 0.005 while L1 <= |1.001 - L2| (1.001 in single precision).
// The L1 sequence is the same in every row; a row is formed at once as in
// the quadrilateral search.
void nearest_on_triangle(const double xp[3], const double* xe, const double* ye,
                         const double* ze, nearest_point& best) {
  constexpr int m = 208;  // longest row (201 values, or 202 by rounding), padded
  double l1[m];
  l1[0] = 0.0;
  for (int i = 1; i < m; ++i) l1[i] = l1[i - 1] + 0.005;
  double px[m], py[m], pz[m], r2[m];
  double l2 = 0.0;
  for (int i2 = 0; i2 < 201; ++i2, l2 += 0.005) {
    const double l1max = std::fabs(kTriEdge - l2);
    int count = 1;
    while (count < m && l1[count] <= l1max) ++count;
    const int formed = (count + 7) / 8 * 8;  // whole chunks of 8 points
    for (int base = 0; base < formed; base += 8) {
      for (int i = base; i < base + 8; ++i) {
        const double a = l1[i], b = l2, c = 1.0 - a - b;
        const double n1 = a * (2.0 * a - 1.0), n2 = b * (2.0 * b - 1.0),
                     n3 = c * (2.0 * c - 1.0), n4 = 4.0 * a * b, n5 = 4.0 * b * c,
                     n6 = 4.0 * c * a;
        px[i] = n1 * xe[0] + n2 * xe[1] + n3 * xe[2] + n4 * xe[3] + n5 * xe[4] + n6 * xe[5];
        py[i] = n1 * ye[0] + n2 * ye[1] + n3 * ye[2] + n4 * ye[3] + n5 * ye[4] + n6 * ye[5];
        pz[i] = n1 * ze[0] + n2 * ze[1] + n3 * ze[2] + n4 * ze[3] + n5 * ze[4] + n6 * ze[5];
      }
    }
    squared_distances(formed, px, py, pz, xp, r2);
    for (int i = 0; i < count; ++i) best.visit(r2[i], l1[i], l2);
  }
}

}  // namespace

void cal_npg(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze,
             int& npg) {
  double dmin = 0;
  for (int k = 0; k < nnod && k < 9; ++k) {
    const double d = dist3(xp[0], xp[1], xp[2], xe[k], ye[k], ze[k]);
    if (k == 0 || d < dmin) dmin = d;
  }
  const double side = longest_corner_side(nnod, xe, ye, ze);
  if (dmin >= 4.0 * side)
    npg = 6;
  else if (dmin >= side)
    npg = 10;
  else
    npg = 20;
}

void eledistan(int nnod, const double xp[3], const double* xe, const double* ye,
               const double* ze, double& xi, double& eta, double& d) {
  nearest_point best;
  if (nnod == 9)
    nearest_on_quad(xp, xe, ye, ze, best);
  else if (nnod == 6)
    nearest_on_triangle(xp, xe, ye, ze, best);
  else
    return;
  xi = best.u;
  eta = best.v;
  d = 2.0 * best.best / longest_corner_side(nnod, xe, ye, ze);
}

void contdistan(int itipo, const double xs[3], const double ys[3], const double zs[3], double xc,
                double yc, double zc, double& xibar, double& d) {
  if (itipo != 9 && itipo != 6) return;
  double t = itipo == 9 ? -1.0 : 0.0;
  for (int k = 0; k < 201; ++k) {
    double n1, n2, n3;
    if (itipo == 9) {
      n1 = t * (t - 1.0) / 2.0;
      n2 = 1.0 - t * t;
      n3 = t * (t + 1.0) / 2.0;
    } else {
      n1 = (1.0 - 2.0 * t) * (1.0 - t);
      n2 = 4.0 * t * (1.0 - t);
      n3 = (2.0 * t - 1.0) * t;
    }
    const double r = dist3(n1 * xs[0] + n2 * xs[1] + n3 * xs[2], n1 * ys[0] + n2 * ys[1] + n3 * ys[2],
                           n1 * zs[0] + n2 * zs[1] + n3 * zs[2], xc, yc, zc);
    if (k == 0 || r < d) {
      d = r;
      xibar = t;
    }
    if (itipo == 9) {
      t = next_centred(t);
    } else {
      t += 0.005;
    }
  }
  d /= dist3(xs[0], ys[0], zs[0], xs[2], ys[2], zs[2]);
}

}  // namespace zk
