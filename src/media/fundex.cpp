// Fundamental solution of a viscoelastic full space (time factor exp(+i w t)).
//
// With R^2 = (1 - 2 nu)/(2 - 2 nu) the squared ratio of the shear to the
// compressional wave speed and z_k = -i k_k r, the displacement kernel is
//
//   U*(i,j) = (psi delta_ij - chi r,i r,j) / (4 pi mu),
//   psi = (1 + R^2)/(2r) + (z3/r) S1(z3) + R^2 (z1/r) S3(z1),
//   chi = (z3/r) S2(z3) - R^2 (z1/r) S2(z1) - (1 - R^2)/(2r),
//
// which is Kelvin's solution plus a dynamic correction that stays finite
// as r -> 0.  The traction kernel on a surface of normal n at the field
// point is
//
//   T*(i,j) = [C1 (delta_ij dr/dn + r,j n_i) + C3 r,i n_j + C4 r,i r,j dr/dn]
//             / (4 pi r^2),
//
// whose constant parts of C1, C3, C4 (-R^2, R^2, -3(1 - R^2)) are the
// static (strongly singular) kernel and whose z-dependent parts form the
// regular remainder.
#include "media/fundamental.hpp"
#include "media/kernel_geometry.hpp"
#include "media/series.hpp"
#include "media/viscoelastic_groups.hpp"

namespace zk {

using series::closed;

fundex_shear fundex_shear_group(cplx z) {
  std::array<cplx, 2> s;
  auto coef = [](int m) { return std::array<double, 2>{series::fx_s1[m], series::fx_s2[m]}; };
  if (series::sum_group<2>(z, series::fundex_rule, coef, s)) return {s[0], s[1]};
  closed c(z);
  return {c.s1(), c.s2()};
}

fundex_comp fundex_comp_group(cplx z) {
  std::array<cplx, 2> s;
  auto coef = [](int m) { return std::array<double, 2>{-series::fx_g[m], series::fx_s2[m]}; };
  if (series::sum_group<2>(z, series::fundex_rule, coef, s)) return {s[0], s[1]};
  closed c(z);
  return {-c.s3(), c.s2()};
}

fundlo_shear fundlo_shear_group(cplx z) {
  std::array<cplx, 3> s;
  auto coef = [](int m) {
    return std::array<double, 3>{series::fl_s6[m], series::fl_ms8[m], series::fl_2s7[m]};
  };
  if (series::sum_group<3>(z, series::fundlo_rule, coef, s)) return {s[0], s[1], s[2]};
  closed c(z);
  return {c.s6(), -c.s8(), 2.0 * c.s7()};
}

fundlo_comp fundlo_comp_group(cplx z, cplx r2) {
  std::array<cplx, 3> s;
  auto coef = [r2](int m) {
    const double w = series::fl_w[m];
    return std::array<cplx, 3>{-series::fl_2s7[m], series::fl_ms8[m],
                               w * ((4.0 + m) - 2.0 * r2 * (3.0 + m))};
  };
  if (series::sum_group<3>(z, series::fundlo_rule, coef, s)) return {s[0], s[1], s[2]};
  closed c(z);
  return {-2.0 * c.s7(), -c.s8(), (1.0 - r2) * c.s5() - r2 * c.s6()};
}

namespace {

// R^2 = (1 - 2 nu)/(2 - 2 nu), the square of its principal square root.
cplx speed_ratio_sq(cplx nu) {
  const cplx root = std::sqrt((1.0 - 2.0 * nu) / (2.0 - 2.0 * nu));
  return root * root;
}

}  // namespace

void fundex(cplx xnu_d, cplx ge_d, const vec3c& xkd, const mat3r& delta, blk4& ufs, double xc,
            double yc, double zc, double xf, double yf, double zf) {
  ufs.zero();
  const cplx r2 = speed_ratio_sq(xnu_d);
  const source_field g(xc, yc, zc, xf, yf, zf);
  const double r = g.r;
  const cplx z1 = series::zarg(xkd(1), r);
  const cplx z3 = series::zarg(xkd(3), r);
  const fundex_shear sh = fundex_shear_group(z3);
  const fundex_comp cp = fundex_comp_group(z1);

  const cplx psi = (1.0 + r2) / (2.0 * r) + (z3 / r) * sh.s1 - r2 * (z1 / r) * cp.ms3;
  const cplx chi = (z3 / r) * sh.s2 - r2 * (z1 / r) * cp.s2 - (1.0 - r2) / (2.0 * r);
  const cplx inv = 1.0 / (kFourPi * ge_d);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i)
      ufs(i, j) = (psi * delta(i, j) - chi * (g.rdi(i) * g.rdi(j))) * inv;
}

void fundlo(cplx xnu_d, const vec3c& xkd, const mat3r& delta, blk4& tfs, mat3c& ts1, mat3c& ts2,
            mat3c& treg, double xc, double yc, double zc, const vec3r& vn, double xf, double yf,
            double zf) {
  tfs.zero();
  const cplx r2 = speed_ratio_sq(xnu_d);
  const source_field g(xc, yc, zc, vn, xf, yf, zf);
  const cplx z1 = series::zarg(xkd(1), g.r);
  const cplx z3 = series::zarg(xkd(3), g.r);
  const fundlo_shear sh = fundlo_shear_group(z3);
  const fundlo_comp cp = fundlo_comp_group(z1, r2);
  const cplx z1s = z1 * z1, z3s = z3 * z3;

  // Dynamic (regular) parts of C1, C3, C4.
  const cplx c1 = z3s * sh.s6 - r2 * z1s * cp.ms7x2;
  const cplx c3 = -z3s * sh.s7x2 + z1s * cp.s56;
  const cplx c4 = 2.0 * z3s * sh.ms8 - 2.0 * r2 * z1s * cp.ms8;

  traction_form(g, vn, delta, c1 - r2, c3 + r2, c4 - 3.0 * (1.0 - r2),
                [&tfs](int i, int j) -> cplx& { return tfs(i, j); });
  traction_form(g, vn, delta, c1, c3, c4, [&treg](int i, int j) -> cplx& { return treg(i, j); });
  static_traction_parts(xnu_d, g, vn, delta, ts1, ts2);
}

}  // namespace zk
