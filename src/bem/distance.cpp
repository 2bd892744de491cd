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

// Distance from xp to the element point with shape values n.
double point_dist(int nnod, const double* n, const double xp[3], const double* xe,
                  const double* ye, const double* ze) {
  double x = 0, y = 0, z = 0;
  for (int k = 0; k < nnod; ++k) {
    x += n[k] * xe[k];
    y += n[k] * ye[k];
    z += n[k] * ze[k];
  }
  return dist3(x, y, z, xp[0], xp[1], xp[2]);
}

// Next grid value of a scan from -1 in steps of 0.01, with the value next to
// 0 snapped to exactly 0 so that the centre line is hit.
double next_centred(double t) {
  t += 0.01;
  return std::fabs(t) < kSnapZero ? 0.0 : t;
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
  double n[9];
  double best = 0, bxi = 0, beta = 0;
  bool first = true;
  auto visit = [&](double u, double v) {
    shape_functions(nnod, u, v, n);
    const double r = point_dist(nnod, n, xp, xe, ye, ze);
    if (first || r < best) {
      best = r;
      bxi = u;
      beta = v;
      first = false;
    }
  };
  if (nnod == 9) {
    double v = -1.0;
    for (int iv = 0; iv < 201; ++iv, v = next_centred(v)) {
      double u = -1.0;
      for (int iu = 0; iu < 201; ++iu, u = next_centred(u)) visit(u, v);
    }
  } else if (nnod == 6) {
    double l2 = 0.0;
    for (int i2 = 0; i2 < 201; ++i2, l2 += 0.005) {
      const double l1max = std::fabs(kTriEdge - l2);
      double l1 = 0.0;
      do {
        visit(l1, l2);
        l1 += 0.005;
      } while (l1 <= l1max);
    }
  } else {
    return;
  }
  xi = bxi;
  eta = beta;
  d = 2.0 * best / longest_corner_side(nnod, xe, ye, ze);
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
