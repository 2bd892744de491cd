// Geometry shared by the kernels: the distance from the source point to the
// field point, its direction cosines and its derivative along the normal at
// the field point.
#pragma once

#include <cmath>

#include "media/fundamental.hpp"

namespace zk {

// 4 pi and 8 pi of the kernels.
inline constexpr double kFourPi = 12.566370614359172;
inline constexpr double kEightPi = 25.132741228718345;

struct source_field {
  double r;       // |x - xi|
  double rd[3];   // r,i = (x_i - xi_i) / r
  double drdn;    // dr/dn = r,i n_i (0 when no normal is given)

  source_field(double xc, double yc, double zc, double xf, double yf, double zf) {
    const double d[3] = {xf - xc, yf - yc, zf - zc};
    r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) rd[i] = d[i] / r;
    drdn = 0.0;
  }
  source_field(double xc, double yc, double zc, const vec3r& vn, double xf, double yf, double zf)
      : source_field(xc, yc, zc, xf, yf, zf) {
    drdn = rd[0] * vn(1) + rd[1] * vn(2) + rd[2] * vn(3);
  }
  // 1-based direction cosine.
  double rdi(int i) const { return rd[i - 1]; }
};

// [C1 (delta_ij dr/dn + r,j n_i) + C3 r,i n_j + C4 r,i r,j dr/dn] / (4 pi r^2)
template <class Out>
inline void traction_form(const source_field& g, const vec3r& vn, const mat3r& delta, cplx c1, cplx c3,
                   cplx c4, Out&& out) {
  const double den = kFourPi * g.r * g.r;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      const double ri = g.rdi(i), rj = g.rdi(j);
      out(i, j) = (c1 * (delta(i, j) * g.drdn + rj * vn(i)) + c3 * (ri * vn(j)) +
                   c4 * (ri * rj * g.drdn)) /
                  den;
    }
}

// Static singular parts of the traction kernel of a solid of Poisson ratio
// nu (complex for the viscoelastic kernel, real for the drained poroelastic
// one).
template <class T, class M>
inline void static_traction_parts(T nu, const source_field& g, const vec3r& vn, const mat3r& delta,
                           M& ts1, M& ts2) {
  const T a = 1.0 - 2.0 * nu;
  const T inv = 1.0 / (kEightPi * (1.0 - nu) * (g.r * g.r));
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      const double ri = g.rdi(i), rj = g.rdi(j);
      ts1(i, j) = -(a * delta(i, j) + 3.0 * (ri * rj)) * g.drdn * inv;
      ts2(i, j) = a * (vn(j) * ri - vn(i) * rj) * inv;
    }
}
}  // namespace zk
