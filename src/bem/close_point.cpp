#include "bem/close_point.hpp"

#include <algorithm>
#include <cmath>

#include "bem/distance.hpp"
#include "bem/geometry.hpp"

namespace zk {

namespace {

constexpr double kEmptyArea = 1e-12;   // natural area of a sub-triangle taken as none

// A point of the natural coordinates.
struct nat {
  double xi, eta;
};

double dist3(const double a[3], const double b[3]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Position of the element at a natural point.
void position(int nnod, const double* xe, const double* ye, const double* ze, nat p, double x[3]) {
  static constexpr double origin[3] = {0.0, 0.0, 0.0};
  double a[3], b[3];
  position_and_tangents(nnod, origin, xe, ye, ze, p.xi, p.eta, x, a, b);
}

// Products of the tangents dx/dxi, dx/deta of the element at a natural
// point: the metric of its natural coordinates there.
void tangent_metric(int nnod, const double* xe, const double* ye, const double* ze, nat p, double& g11,
                    double& g12, double& g22) {
  static constexpr double origin[3] = {0.0, 0.0, 0.0};
  double x[3], a[3], b[3];
  position_and_tangents(nnod, origin, xe, ye, ze, p.xi, p.eta, x, a, b);
  g11 = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  g12 = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  g22 = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
}

// Gauss points of [0, 1] on intervals growing geometrically from 0:
// [0, eps], [eps, q eps], [q eps, q^2 eps], ... up to 1, kRadial points on
// each.  Used from the foot outwards: each interval holds the part of the
// kernel that varies on its own scale, from the peak of width eps at the
// foot to the smooth far part.
struct graded_rule {
  static constexpr int kRadial = 12, kRatio = 8, kMaxIntervals = 24;
  double t[kRadial * kMaxIntervals], w[kRadial * kMaxIntervals];
  int n = 0;
  explicit graded_rule(double eps) {
    const quad_rule& g = gauss_legendre(kRadial);
    double a = 0.0, b = std::min(eps, 1.0);
    for (int i = 0; i < kMaxIntervals && a < 1.0; ++i) {
      if (i == kMaxIntervals - 1) b = 1.0;
      for (int k = 0; k < kRadial; ++k, ++n) {
        t[n] = a + 0.5 * (b - a) * (1.0 + g.x[k]);
        w[n] = 0.5 * (b - a) * g.w[k];
      }
      a = b;
      b = std::min(b * kRatio, 1.0);
    }
  }
};

// The element's geometry and the point, as every piece needs them.
struct close_case {
  const medium_s& m;
  const medium_kernels mk;
  const double* xp;
  const double *xe, *ye, *ze;
  int nnod;
  double h, sign;
  nat foot;
  double xfoot[3];
  double g11 = 0, g12 = 0, g22 = 0;  // metric of the natural coordinates at the foot
};

// The piece with vertex at the foot and opposite side from p (v = 0, the
// side's point nearest to the foot) to q: (u, v) -> foot + u (s(v) - foot),
// s(v) = p + v (q - p).
void integrate_piece(const close_case& c, nat p, nat q, elem_block& hel, elem_block& gel) {
  double xp_side[3], xq_side[3];
  position(c.nnod, c.xe, c.ye, c.ze, p, xp_side);
  position(c.nnod, c.xe, c.ye, c.ze, q, xq_side);
  const double along = dist3(xp_side, xq_side);
  if (!(along > 0.0)) return;
  // Twice the natural area of the piece: the map's Jacobian over u.
  const double cross = std::fabs((p.xi - c.foot.xi) * (q.eta - p.eta) - (p.eta - c.foot.eta) * (q.xi - p.xi));
  if (cross < 2.0 * kEmptyArea) return;
  const graded_rule rv(std::max(dist3(xp_side, c.xfoot), c.h) / along);
  kernel_out k;
  double phi[9];
  for (int j = 0; j < rv.n; ++j) {
    const nat s = {p.xi + rv.t[j] * (q.xi - p.xi), p.eta + rv.t[j] * (q.eta - p.eta)};
    double xs[3];
    position(c.nnod, c.xe, c.ye, c.ze, s, xs);
    const graded_rule ru(c.h / dist3(xs, c.xfoot));
    for (int i = 0; i < ru.n; ++i) {
      const double u = ru.t[i];
      const nat f = {c.foot.xi + u * (s.xi - c.foot.xi), c.foot.eta + u * (s.eta - c.foot.eta)};
      double n[9], xf[3], un[3], jac;
      element_point(c.nnod, c.xe, c.ye, c.ze, f.xi, f.eta, n, xf, un, jac);
      vec3r vn;
      for (int a = 0; a < 3; ++a) vn(a + 1) = un[a] * c.sign;
      const double w = ru.w[i] * rv.w[j] * u * cross * jac;
      for (int a = 0; a < c.nnod; ++a) phi[a] = n[a] * w;
      eval_kernels(c.mk, c.xp, xf, vn, k, kernel_parts::full);
      add_kernels(c.m, k, phi, c.nnod, hel, gel);
    }
  }
}

// The sub-triangle of the foot and the side from corner a to corner b, cut
// at the side's point nearest to the foot, taken in the metric of the
// element's tangents at the foot (exact as the foot nears the side, where
// the cut matters).
void integrate_subtriangle(const close_case& c, nat a, nat b, elem_block& hel, elem_block& gel) {
  const double ab[2] = {b.xi - a.xi, b.eta - a.eta}, af[2] = {c.foot.xi - a.xi, c.foot.eta - a.eta};
  auto metric = [&c](const double u[2], const double v[2]) {
    return c.g11 * u[0] * v[0] + c.g12 * (u[0] * v[1] + u[1] * v[0]) + c.g22 * u[1] * v[1];
  };
  const double t = std::clamp(metric(af, ab) / metric(ab, ab), 0.0, 1.0);
  const nat p = {a.xi + t * ab[0], a.eta + t * ab[1]};
  integrate_piece(c, p, a, hel, gel);
  integrate_piece(c, p, b, hel, gel);
}

}  // namespace

void integrate_about_foot(const medium_s& m, const double xp[3], const double* xe, const double* ye,
                          const double* ze, double fxi, double feta, double h, elem_block& hel,
                          elem_block& gel, int nnod, double sgim, int iori) {
  hel.zero();
  gel.zero();
  close_case c{m, medium_kernels(m), xp, xe, ye, ze, nnod, h, (iori % 2 != 0) ? -sgim : sgim, {fxi, feta}, {}};
  position(nnod, xe, ye, ze, c.foot, c.xfoot);
  tangent_metric(nnod, xe, ye, ze, c.foot, c.g11, c.g12, c.g22);
  side_line sides[4];
  const int nsides = element_sides(nnod, sides);
  for (int k = 0; k < nsides; ++k) {
    const side_line& sd = sides[k];
    integrate_subtriangle(c, {sd.xi0, sd.eta0}, {sd.xi0 + sd.dxi, sd.eta0 + sd.deta}, hel, gel);
  }
}

}  // namespace zk
