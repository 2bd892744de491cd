// Fundamental solution of Biot's saturated poroelastic medium in the
// variables (u_1, u_2, u_3, tau): the solid displacements and the pore-fluid
// variable, with the frequency-dependent Biot coefficients of the domain
// (gamma, kappa, theta, J, zeta) and the two compressional wave numbers
// k1, k2 and the shear wave number k3.
//
// The compressional part of the solid block is the viscoelastic one at k1
// weighted by (alpha + k1^2)/D plus the one at k2 weighted by
// -(alpha + k2^2)/D (alpha = i w / kappa, D = k1^2 - k2^2; the weights add
// up to one), so that its static limit is the drained Kelvin solution.
#include "media/fundamental.hpp"
#include "media/kernel_geometry.hpp"
#include "media/series.hpp"

namespace zk {

namespace {

using series::closed;

// Constants of the medium shared by both kernels.
struct biot_medium {
  double qn, s2, lr;  // M/mu = 2(1-nu)/(1-2nu), its inverse, lambda/mu
  cplx m;             // constrained modulus M = qn mu
  cplx alpha, d;      // i w / kappa, k1^2 - k2^2
  cplx k2[3];         // squared wave numbers

  biot_medium(double fr, cplx ge, double nu, cplx thk, const vec3c& xk) {
    qn = 2.0 * (1.0 - nu) / (1.0 - 2.0 * nu);
    s2 = 1.0 / qn;
    lr = 2.0 * nu / (1.0 - 2.0 * nu);
    m = qn * ge;
    alpha = cplx(0.0, fr) / thk;
    for (int k = 0; k < 3; ++k) k2[k] = xk(k + 1) * xk(k + 1);
    d = k2[0] - k2[1];
  }
};

// Compressional waves, displacement kernel: S3, S2, S5, S4.
struct p_funcs { cplx s3, s2, s5, s4; };
p_funcs p_group(cplx z) {
  std::array<cplx, 4> s;
  auto coef = [](int m) {
    return std::array<double, 4>{series::pd_s3[m], series::pd_s2[m], -series::pd_s5[m],
                                 series::pd_s4[m]};
  };
  if (series::sum_group<4>(z, series::sfnosing_rule, coef, s)) return {s[0], s[1], -s[2], s[3]};
  closed c(z);
  return {c.s3(), c.s2(), c.s5(), c.s4()};
}

// Shear wave, displacement kernel: S1, S2.
struct s_funcs { cplx s1, s2; };
s_funcs s_group(cplx z) {
  std::array<cplx, 2> s;
  auto coef = [](int m) { return std::array<double, 2>{series::pd_s1[m], series::pd_s2[m]}; };
  if (series::sum_group<2>(z, series::sfnosing_rule, coef, s)) return {s[0], s[1]};
  closed c(z);
  return {c.s1(), c.s2()};
}

// Compressional wave k, traction kernel: S7, S8 and
// P(z) = 2 (alpha + k^2) S7(z) + [L (alpha + k^2) - eta] S5(z).
struct pt_funcs { cplx s7, s8, p; };
pt_funcs pt_group(cplx z, cplx ak, double lr, cplx eta) {
  std::array<cplx, 3> s;
  auto coef = [ak, lr, eta](int m) {
    const double m4 = m + 4.0;
    return std::array<cplx, 3>{series::pd_s7[m], series::pd_s8[m],
                               ((2.0 + m4 * lr) * ak - m4 * eta) / ((m + 2.0) * m4)};
  };
  if (series::sum_group<3>(z, series::sfsing_rule, coef, s)) return {s[0], s[1], s[2]};
  closed c(z);
  const cplx s7 = c.s7();
  return {s7, c.s8(), 2.0 * ak * s7 + (lr * ak - eta) * c.s5()};
}

// Shear wave, traction kernel: S6, S8, S7.
struct st_funcs { cplx s6, s8, s7; };
st_funcs st_group(cplx z) {
  std::array<cplx, 3> s;
  auto coef = [](int m) {
    return std::array<double, 3>{series::pd_s6[m], series::pd_s8[m], series::pd_s7[m]};
  };
  if (series::sum_group<3>(z, series::sfsing_rule, coef, s)) return {s[0], s[1], s[2]};
  closed c(z);
  return {c.s6(), c.s8(), c.s7()};
}

}  // namespace

void sfnosing(double fr, cplx ge_d, double rxnu_d, double cq_d, double cr_d, cplx thgamma_d,
              cplx thk_d, cplx theta_d, cplx jota_d, cplx zeta_d, const vec3c& xkd,
              const mat3r& delta, blk4& ufs, blk4& tfs, double xc, double yc, double zc,
              const vec3r& vn, double xf, double yf, double zf) {
  const biot_medium b(fr, ge_d, rxnu_d, thk_d, xkd);
  const source_field g(xc, yc, zc, vn, xf, yf, zf);
  const double r = g.r, qn = b.qn;
  const cplx gam = thgamma_d, zet = zeta_d, J = jota_d, invD = 1.0 / b.d, alpha = b.alpha;
  const cplx k1s = b.k2[0], k2s = b.k2[1], k3s = b.k2[2];
  const cplx b1 = alpha * zet + k1s * (gam + zet);
  const cplx b2 = alpha * zet + k2s * (gam + zet);
  const double qr = cq_d / cr_d;
  const cplx beta = qn * qr / gam + b.lr;
  const cplx q = qr / gam;
  const cplx iwtheta = cplx(0.0, fr) * theta_d;

  const cplx z1 = series::zarg(xkd(1), r), z2 = series::zarg(xkd(2), r),
             z3 = series::zarg(xkd(3), r);
  const p_funcs f1 = p_group(z1), f2 = p_group(z2);
  const s_funcs f3 = s_group(z3);

  const cplx x1 = (z1 * b1 * f1.s3 * invD - z2 * b2 * f2.s3 * invD + z3 * qn * zet * f3.s1 +
                   ((1.0 + qn) * zet + gam) / 2.0) / r;
  const cplx x2 = (z1 * (alpha + k1s) * f1.s3 * invD - z2 * (alpha + k2s) * f2.s3 * invD +
                   z3 * qn * f3.s1 + (1.0 + qn) / 2.0) / r;
  const cplx x3 = (-z1 * (alpha + k1s) * f1.s2 * invD + z2 * (alpha + k2s) * f2.s2 * invD +
                   z3 * qn * f3.s2 + (1.0 - qn) / 2.0) / r;
  const cplx x4 = (z1 * b1 * f1.s2 * invD - z2 * b2 * f2.s2 * invD - z3 * qn * zet * f3.s2 +
                   ((qn - 1.0) * zet - gam) / 2.0) / r;
  const cplx x5 = (z1 * f1.s4 * (beta * k1s - q * k3s) * invD - z2 * f2.s4 * (beta * k2s - q * k3s) * invD +
                   2.0 * z1 * k1s * f1.s3 * invD - 2.0 * z2 * k2s * f2.s3 * invD + 1.0 + beta) / r;
  const cplx x6 = (2.0 * z1 * k1s * f1.s2 * invD - 2.0 * z2 * k2s * f2.s2 * invD - 1.0) / r;
  const cplx w = (k1s * f1.s5 - k2s * f2.s5) * invD;

  const cplx inv_fpm = 1.0 / (kFourPi * b.m);  // 1/(4 pi M)
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i)
      ufs(i, j) = (x2 * delta(i, j) - x3 * (g.rdi(i) * g.rdi(j))) * inv_fpm;
  for (int i = 1; i <= 3; ++i) {
    ufs(i, 4) = -g.rdi(i) * w * iwtheta * inv_fpm;
    ufs(4, i) = g.rdi(i) * w * gam * inv_fpm;
  }
  ufs(4, 4) = -(z1 * (k1s - k3s / qn) * f1.s4 * invD - z2 * (k2s - k3s / qn) * f2.s4 * invD + 1.0) /
              (kFourPi * r);

  for (int i = 1; i <= 3; ++i) {
    tfs(i, 4) = -(vn(i) * x1 + g.rdi(i) * g.drdn * x4) * inv_fpm;
    tfs(4, i) = gam * (vn(i) * x5 + g.rdi(i) * g.drdn * x6) / (kFourPi * qn);
  }
  const cplx c0 = J * k3s / qn + gam * zet / b.m;
  tfs(4, 4) = -(g.drdn / kFourPi) *
              (k1s * f1.s5 * (c0 - J * k1s) * invD - k2s * f2.s5 * (c0 - J * k2s) * invD - J / (r * r));
}

void sfsing(double fr, cplx ge_d, double rxnu_d, double cq_d, double cr_d, cplx thk_d,
            cplx theta_d, const vec3c& xkd, const mat3r& delta, mat3c& treg3, mat3r& ts1r,
            mat3r& ts2r, blk4& tfs, double xc, double yc, double zc, const vec3r& vn, double xf,
            double yf, double zf) {
  const biot_medium b(fr, ge_d, rxnu_d, thk_d, xkd);
  const source_field g(xc, yc, zc, vn, xf, yf, zf);
  const double s2 = b.s2;
  const cplx invD = 1.0 / b.d;
  const cplx a1 = b.alpha + b.k2[0], a2 = b.alpha + b.k2[1];
  const cplx w1 = a1 * invD, w2 = -a2 * invD;
  const cplx eta = cplx(0.0, fr) * theta_d * cq_d / (cr_d * ge_d);

  const cplx z1 = series::zarg(xkd(1), g.r), z2 = series::zarg(xkd(2), g.r),
             z3 = series::zarg(xkd(3), g.r);
  const pt_funcs f1 = pt_group(z1, a1, b.lr, eta), f2 = pt_group(z2, a2, b.lr, eta);
  const st_funcs f3 = st_group(z3);
  const cplx z1s = z1 * z1, z2s = z2 * z2, z3s = z3 * z3;

  const cplx c1 = z3s * f3.s6 + 2.0 * s2 * (w1 * z1s * f1.s7 + w2 * z2s * f2.s7);
  const cplx c3 = -2.0 * z3s * f3.s7 + s2 * (z1s * f1.p - z2s * f2.p) * invD;
  const cplx c4 = -2.0 * z3s * f3.s8 + 2.0 * s2 * (w1 * z1s * f1.s8 + w2 * z2s * f2.s8);

  traction_form(g, vn, delta, c1, c3, c4, [&treg3](int i, int j) -> cplx& { return treg3(i, j); });
  static_traction_parts(rxnu_d, g, vn, delta, ts1r, ts2r);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) tfs(i, j) = treg3(i, j) + ts1r(i, j) + ts2r(i, j);
}

}  // namespace zk
