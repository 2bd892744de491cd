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

namespace {

// Series coefficients of each group, m = 0, 1, ...
auto fundex_shear_coef() {
  return [](int m) { return std::array<double, 2>{series::fx_s1[m], series::fx_s2[m]}; };
}
auto fundex_comp_coef() {
  return [](int m) { return std::array<double, 2>{-series::fx_g[m], series::fx_s2[m]}; };
}
auto fundlo_shear_coef() {
  return [](int m) {
    return std::array<double, 3>{series::fl_s6[m], series::fl_ms8[m], series::fl_2s7[m]};
  };
}
auto fundlo_comp_coef(cplx r2) {
  return [r2](int m) {
    const double w = series::fl_w[m];
    return std::array<cplx, 3>{-series::fl_2s7[m], series::fl_ms8[m],
                               w * ((4.0 + m) - 2.0 * r2 * (3.0 + m))};
  };
}

// The closed forms of each group from one exponential of the wave.
fundex_shear fundex_shear_closed(const closed& c) { return {c.s1(), c.s2()}; }
fundex_comp fundex_comp_closed(const closed& c) { return {-c.s3(), c.s2()}; }
fundlo_shear fundlo_shear_closed(const closed& c) {
  const cplx s5 = c.s5(), s6 = c.s6();
  return {s6, -closed::s8(s5, s6), 2.0 * closed::s7(s5, s6)};
}
fundlo_comp fundlo_comp_closed(const closed& c, cplx r2) {
  const cplx s5 = c.s5(), s6 = c.s6();
  return {-2.0 * closed::s7(s5, s6), -closed::s8(s5, s6), (1.0 - r2) * s5 - r2 * s6};
}

// One wave at z: the displacement group (u) and the traction group (t)
// by their series where |z| is small, both series summed in one loop, and
// by the closed forms from one exponential wherever a series is not used.
template <class UG, class TG, class UCoef, class TCoef, class UClosed, class TClosed>
void wave_groups(cplx z, bool u, bool t, UCoef ucoef, TCoef tcoef, UClosed uclosed,
                 TClosed tclosed, UG& ug, TG& tg) {
  const auto s =
      series::sum_joint<2, 3>(z, u, series::fundex_rule, ucoef, t, series::fundlo_rule, tcoef);
  if (s.ok1) ug = {s.s1[0], s.s1[1]};
  if (s.ok2) tg = {s.s2[0], s.s2[1], s.s2[2]};
  if ((s.ok1 || !u) && (s.ok2 || !t)) return;
  const closed c(z);
  if (u && !s.ok1) ug = uclosed(c);
  if (t && !s.ok2) tg = tclosed(c);
}

// R^2 = (1 - 2 nu)/(2 - 2 nu), the square of its principal square root.
cplx speed_ratio_sq(cplx nu) {
  const cplx root = std::sqrt((1.0 - 2.0 * nu) / (2.0 - 2.0 * nu));
  return root * root;
}

}  // namespace

fundex_shear fundex_shear_group(cplx z) {
  std::array<cplx, 2> s;
  if (series::sum_group<2>(z, series::fundex_rule, fundex_shear_coef(), s)) return {s[0], s[1]};
  return fundex_shear_closed(closed(z));
}

fundex_comp fundex_comp_group(cplx z) {
  std::array<cplx, 2> s;
  if (series::sum_group<2>(z, series::fundex_rule, fundex_comp_coef(), s)) return {s[0], s[1]};
  return fundex_comp_closed(closed(z));
}

fundlo_shear fundlo_shear_group(cplx z) {
  std::array<cplx, 3> s;
  if (series::sum_group<3>(z, series::fundlo_rule, fundlo_shear_coef(), s))
    return {s[0], s[1], s[2]};
  return fundlo_shear_closed(closed(z));
}

fundlo_comp fundlo_comp_group(cplx z, cplx r2) {
  std::array<cplx, 3> s;
  if (series::sum_group<3>(z, series::fundlo_rule, fundlo_comp_coef(r2), s))
    return {s[0], s[1], s[2]};
  return fundlo_comp_closed(closed(z), r2);
}

viscoelastic_medium::viscoelastic_medium(cplx xnu, cplx ge, const vec3c& xkd)
    : k1(xkd(1)), k3(xkd(3)), r2(speed_ratio_sq(xnu)), inv_4pi_mu(1.0 / (kFourPi * ge)),
      nu(xnu) {}

viscoelastic_medium::viscoelastic_medium(cplx xnu, const vec3c& xkd)
    : k1(xkd(1)), k3(xkd(3)), r2(speed_ratio_sq(xnu)), nu(xnu) {}

viscoelastic_waves::viscoelastic_waves(const viscoelastic_medium& m, double r, bool u, bool t)
    : z1(series::zarg(m.k1, r)), z3(series::zarg(m.k3, r)) {
  wave_groups(
      z3, u, t, fundex_shear_coef(), fundlo_shear_coef(),
      [](const closed& c) { return fundex_shear_closed(c); },
      [](const closed& c) { return fundlo_shear_closed(c); }, us, ts);
  const cplx r2 = m.r2;
  wave_groups(
      z1, u, t, fundex_comp_coef(), fundlo_comp_coef(r2),
      [](const closed& c) { return fundex_comp_closed(c); },
      [r2](const closed& c) { return fundlo_comp_closed(c, r2); }, uc, tc);
}

psi_chi viscoelastic_psi_chi(const viscoelastic_medium& m, const viscoelastic_waves& w, double r) {
  const cplx r2 = m.r2, z1 = w.z1, z3 = w.z3;
  return {(1.0 + r2) / (2.0 * r) + (z3 / r) * w.us.s1 - r2 * (z1 / r) * w.uc.ms3,
          (z3 / r) * w.us.s2 - r2 * (z1 / r) * w.uc.s2 - (1.0 - r2) / (2.0 * r)};
}

traction_coefs viscoelastic_traction_coefs(const viscoelastic_medium& m,
                                           const viscoelastic_waves& w) {
  const cplx r2 = m.r2, z1s = w.z1 * w.z1, z3s = w.z3 * w.z3;
  return {z3s * w.ts.s6 - r2 * z1s * w.tc.ms7x2, -z3s * w.ts.s7x2 + z1s * w.tc.s56,
          2.0 * z3s * w.ts.ms8 - 2.0 * r2 * z1s * w.tc.ms8};
}

void fundex(cplx xnu_d, cplx ge_d, const vec3c& xkd, const mat3r& delta, blk4& ufs, double xc,
            double yc, double zc, double xf, double yf, double zf) {
  ufs.zero();
  const viscoelastic_medium m(xnu_d, ge_d, xkd);
  const source_field g(xc, yc, zc, xf, yf, zf);
  const viscoelastic_waves w(m, g.r, true, false);
  viscoelastic_displacement(m, viscoelastic_psi_chi(m, w, g.r), g, delta,
                            [&ufs](int i, int j) -> cplx& { return ufs(i, j); });
}

// The scalar parts alone, for integrands that form the tensor themselves:
// psi, and chi over r^2 (it multiplies the unnormalised d_i d_j).
void fundex_partes(cplx xnu_d, cplx /*ge_d*/, const vec3c& xkd, const mat3r& /*delta*/, cplx& chi, cplx& psi,
                   double xc, double yc, double zc, double xf, double yf, double zf) {
  const viscoelastic_medium m(xnu_d, xkd);
  const source_field g(xc, yc, zc, xf, yf, zf);
  const viscoelastic_waves w(m, g.r, true, false);
  const psi_chi pc = viscoelastic_psi_chi(m, w, g.r);
  psi = pc.psi;
  chi = pc.chi / (g.r * g.r);
}

void fundlo(cplx xnu_d, const vec3c& xkd, const mat3r& delta, blk4& tfs, mat3c& ts1, mat3c& ts2,
            mat3c& treg, double xc, double yc, double zc, const vec3r& vn, double xf, double yf,
            double zf) {
  tfs.zero();
  const viscoelastic_medium m(xnu_d, xkd);
  const source_field g(xc, yc, zc, vn, xf, yf, zf);
  const viscoelastic_waves w(m, g.r, false, true);
  const traction_coefs c = viscoelastic_traction_coefs(m, w);
  viscoelastic_traction(m, c, g, vn, delta, [&tfs](int i, int j) -> cplx& { return tfs(i, j); });
  traction_form(g, vn, delta, c.c1, c.c3, c.c4, [&treg](int i, int j) -> cplx& { return treg(i, j); });
  static_traction_parts(xnu_d, g, vn, delta, ts1, ts2);
}

}  // namespace zk
