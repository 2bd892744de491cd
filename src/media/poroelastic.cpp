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
#include "media/poroelastic.hpp"
#include "media/series.hpp"

namespace zk {

namespace {

using series::closed;

// Series coefficients of each group, m = 0, 1, ...
auto p_coef() {
  return [](int m) {
    return std::array<double, 4>{series::pd_s3[m], series::pd_s2[m], -series::pd_s5[m],
                                 series::pd_s4[m]};
  };
}
auto s_coef() {
  return [](int m) { return std::array<double, 2>{series::pd_s1[m], series::pd_s2[m]}; };
}
auto st_coef() {
  return [](int m) {
    return std::array<double, 3>{series::pd_s6[m], series::pd_s8[m], series::pd_s7[m]};
  };
}
// {[2 + (m + 4) L] (alpha + k^2) - (m + 4) eta} / ((m + 2)(m + 4)), the
// coefficient of P(z) = 2 (alpha + k^2) S7(z) + [L (alpha + k^2) - eta] S5(z).
cplx p_term(int m, cplx ak, double lr, cplx eta) {
  const double m4 = m + 4.0;
  return ((2.0 + m4 * lr) * ak - m4 * eta) / ((m + 2.0) * m4);
}

// Compressional waves, displacement kernel: S3, S2, S5, S4.
struct p_funcs { cplx s3, s2, s5, s4; };
// Shear wave, displacement kernel: S1, S2.
struct s_funcs { cplx s1, s2; };
// Compressional wave k, traction kernel: S7, S8 and P(z).
struct pt_funcs { cplx s7, s8, p; };
// Shear wave, traction kernel: S6, S8, S7.
struct st_funcs { cplx s6, s8, s7; };

// Compressional wave k (0 or 1) at z: the groups of either kernel or both,
// by their series (in one loop where both are summed) or by the closed
// forms from one exponential.
void compressional_wave(const poroelastic_medium& b, int k, cplx z, poroelastic_parts parts,
                        p_funcs& f, pt_funcs& ft) {
  const cplx ak = k == 0 ? b.a1 : b.a2;
  const double lr = b.lr;
  const cplx eta = b.eta;
  const cplx* table = b.p_coef ? (*b.p_coef)[k].data() : nullptr;
  auto pt_coef = [ak, lr, eta, table](int m) {
    return std::array<cplx, 3>{series::pd_s7[m], series::pd_s8[m],
                               table && m < poroelastic_medium::kTabulated
                                   ? table[m]
                                   : p_term(m, ak, lr, eta)};
  };
  const auto s = series::sum_joint<4, 3>(z, parts.nosing, series::sfnosing_rule, p_coef(),
                                         parts.sing, series::sfsing_rule, pt_coef);
  if (s.ok1) f = {s.s1[0], s.s1[1], -s.s1[2], s.s1[3]};
  if (s.ok2) ft = {s.s2[0], s.s2[1], s.s2[2]};
  const bool need1 = parts.nosing && !s.ok1, need2 = parts.sing && !s.ok2;
  if (!need1 && !need2) return;
  const closed c(z);
  const cplx s5 = c.s5();
  if (need1) f = {c.s3(), c.s2(), s5, c.s4()};
  if (need2) {
    const cplx s6 = c.s6(), s7 = closed::s7(s5, s6);
    ft = {s7, closed::s8(s5, s6), 2.0 * ak * s7 + (lr * ak - eta) * s5};
  }
}

void shear_wave(cplx z, poroelastic_parts parts, s_funcs& f, st_funcs& ft) {
  const auto s = series::sum_joint<2, 3>(z, parts.nosing, series::sfnosing_rule, s_coef(),
                                         parts.sing, series::sfsing_rule, st_coef());
  if (s.ok1) f = {s.s1[0], s.s1[1]};
  if (s.ok2) ft = {s.s2[0], s.s2[1], s.s2[2]};
  const bool need1 = parts.nosing && !s.ok1, need2 = parts.sing && !s.ok2;
  if (!need1 && !need2) return;
  const closed c(z);
  if (need1) f = {c.s1(), c.s2()};
  if (need2) {
    const cplx s5 = c.s5(), s6 = c.s6();
    ft = {s6, closed::s8(s5, s6), closed::s7(s5, s6)};
  }
}

}  // namespace

poroelastic_medium::poroelastic_medium(double fr, cplx ge, double rxnu, double cq, double cr,
                                       cplx thgamma, cplx thk, cplx theta, cplx jota_,
                                       cplx zeta, const vec3c& xkd, poroelastic_parts parts)
    : nu(rxnu) {
  qn = 2.0 * (1.0 - nu) / (1.0 - 2.0 * nu);
  s2 = 1.0 / qn;
  lr = 2.0 * nu / (1.0 - 2.0 * nu);
  m = qn * ge;
  alpha = cplx(0.0, fr) / thk;
  for (int k = 0; k < 3; ++k) {
    xk[k] = xkd(k + 1);
    k2[k] = xkd(k + 1) * xkd(k + 1);
  }
  d = k2[0] - k2[1];
  gam = thgamma;
  zet = zeta;
  jota = jota_;
  inv_d = 1.0 / d;
  if (parts.nosing) {
    b1 = alpha * zet + k2[0] * (gam + zet);
    b2 = alpha * zet + k2[1] * (gam + zet);
    const double qr = cq / cr;
    beta = qn * qr / gam + lr;
    q = qr / gam;
    iwtheta = cplx(0.0, fr) * theta;
    inv_fpm = 1.0 / (kFourPi * m);
    c0 = jota * k2[2] / qn + gam * zet / m;
  }
  if (!parts.sing) return;
  a1 = alpha + k2[0];
  a2 = alpha + k2[1];
  w1 = a1 * inv_d;
  w2 = -a2 * inv_d;
  eta = cplx(0.0, fr) * theta * cq / (cr * ge);
}

void poroelastic_medium::tabulate(coef_table& t) {
  for (int mm = 0; mm < kTabulated; ++mm) {
    t[0][mm] = p_term(mm, a1, lr, eta);
    t[1][mm] = p_term(mm, a2, lr, eta);
  }
  p_coef = &t;
}

void poroelastic_kernels(const poroelastic_medium& b, poroelastic_parts parts, const mat3r& delta,
                         blk4& ufs, blk4& tfs, mat3c& treg3, mat3r& ts1r, mat3r& ts2r, double xc,
                         double yc, double zc, const vec3r& vn, double xf, double yf, double zf) {
  const source_field g(xc, yc, zc, vn, xf, yf, zf);
  const double r = g.r, qn = b.qn;
  const cplx z1 = series::zarg(b.xk[0], r), z2 = series::zarg(b.xk[1], r),
             z3 = series::zarg(b.xk[2], r);
  p_funcs f1, f2;
  pt_funcs ft1, ft2;
  s_funcs f3;
  st_funcs ft3;
  compressional_wave(b, 0, z1, parts, f1, ft1);
  compressional_wave(b, 1, z2, parts, f2, ft2);
  shear_wave(z3, parts, f3, ft3);
  const cplx invD = b.inv_d, alpha = b.alpha, gam = b.gam, zet = b.zet, J = b.jota;
  const cplx k1s = b.k2[0], k2s = b.k2[1], k3s = b.k2[2];

  if (parts.nosing) {
    const cplx b1 = b.b1, b2 = b.b2, beta = b.beta, q = b.q;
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

    const cplx inv_fpm = b.inv_fpm;  // 1/(4 pi M)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i)
        ufs(i, j) = (x2 * delta(i, j) - x3 * (g.rdi(i) * g.rdi(j))) * inv_fpm;
    for (int i = 1; i <= 3; ++i) {
      ufs(i, 4) = -g.rdi(i) * w * b.iwtheta * inv_fpm;
      ufs(4, i) = g.rdi(i) * w * gam * inv_fpm;
    }
    ufs(4, 4) = -(z1 * (k1s - k3s / qn) * f1.s4 * invD - z2 * (k2s - k3s / qn) * f2.s4 * invD + 1.0) /
                (kFourPi * r);

    for (int i = 1; i <= 3; ++i) {
      tfs(i, 4) = -(vn(i) * x1 + g.rdi(i) * g.drdn * x4) * inv_fpm;
      tfs(4, i) = gam * (vn(i) * x5 + g.rdi(i) * g.drdn * x6) / (kFourPi * qn);
    }
    const cplx c0 = b.c0;
    tfs(4, 4) = -(g.drdn / kFourPi) *
                (k1s * f1.s5 * (c0 - J * k1s) * invD - k2s * f2.s5 * (c0 - J * k2s) * invD - J / (r * r));
  }

  if (parts.sing) {
    const double s2 = b.s2;
    const cplx w1 = b.w1, w2 = b.w2;
    const cplx z1s = z1 * z1, z2s = z2 * z2, z3s = z3 * z3;
    const cplx c1 = z3s * ft3.s6 + 2.0 * s2 * (w1 * z1s * ft1.s7 + w2 * z2s * ft2.s7);
    const cplx c3 = -2.0 * z3s * ft3.s7 + s2 * (z1s * ft1.p - z2s * ft2.p) * invD;
    const cplx c4 = -2.0 * z3s * ft3.s8 + 2.0 * s2 * (w1 * z1s * ft1.s8 + w2 * z2s * ft2.s8);

    traction_form(g, vn, delta, c1, c3, c4, [&treg3](int i, int j) -> cplx& { return treg3(i, j); });
    static_traction_parts(b.nu, g, vn, delta, ts1r, ts2r);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) tfs(i, j) = treg3(i, j) + ts1r(i, j) + ts2r(i, j);
  }
}

void sfnosing(double fr, cplx ge_d, double rxnu_d, double cq_d, double cr_d, cplx thgamma_d,
              cplx thk_d, cplx theta_d, cplx jota_d, cplx zeta_d, const vec3c& xkd,
              const mat3r& delta, blk4& ufs, blk4& tfs, double xc, double yc, double zc,
              const vec3r& vn, double xf, double yf, double zf) {
  const poroelastic_medium b(fr, ge_d, rxnu_d, cq_d, cr_d, thgamma_d, thk_d, theta_d, jota_d,
                             zeta_d, xkd, {true, false});
  mat3c treg3;
  mat3r ts1r, ts2r;
  poroelastic_kernels(b, {true, false}, delta, ufs, tfs, treg3, ts1r, ts2r, xc, yc, zc, vn, xf, yf,
                      zf);
}

void sfsing(double fr, cplx ge_d, double rxnu_d, double cq_d, double cr_d, cplx thk_d,
            cplx theta_d, const vec3c& xkd, const mat3r& delta, mat3c& treg3, mat3r& ts1r,
            mat3r& ts2r, blk4& tfs, double xc, double yc, double zc, const vec3r& vn, double xf,
            double yf, double zf) {
  // The solid traction block needs neither gamma, J nor zeta.
  const cplx unused(1.0, 0.0);
  const poroelastic_medium b(fr, ge_d, rxnu_d, cq_d, cr_d, unused, thk_d, theta_d, unused, unused,
                             xkd, {false, true});
  blk4 ufs;
  poroelastic_kernels(b, {false, true}, delta, ufs, tfs, treg3, ts1r, ts2r, xc, yc, zc, vn, xf, yf,
                      zf);
}

}  // namespace zk
