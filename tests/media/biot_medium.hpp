// A saturated poroelastic test medium: Biot's constants, the frequency-
// dependent coefficients of the (u, tau) formulation and the wave numbers,
// derived here from Biot's equations
//   N lap u + grad((A + N) e + Q eps) = -w^2 (rho11 u + rho12 U) + i w b (u - U)
//   grad(Q e + R eps)                 = -w^2 (rho12 u + rho22 U) - i w b (u - U)
// (e = div u, eps = div U, A = lambda + Q^2/R) by eliminating the fluid
// displacement U = J grad tau + Z u, tau = Q e + R eps.
#pragma once

#include <complex>

#include "media/fundamental.hpp"

namespace zk::test {

struct biot_case {
  double w = 1.5;      // circular frequency
  cplx mu{1.0, 0.08};  // shear modulus
  double nu = 0.25;    // drained Poisson ratio
  double q = 0.5, rr = 0.8, b = 2.0;
  double rho11 = 1.7, rho12 = -0.15, rho22 = 0.55;

  cplx lambda() const { return 2.0 * mu * nu / (1.0 - 2.0 * nu); }
  cplx iw() const { return cplx(0.0, w); }
  cplx jota() const { return 1.0 / (iw() * b - w * w * rho22); }
  cplx zeta() const { return jota() * (w * w * rho12 + iw() * b); }
  cplx gamma() const { return -q / rr - zeta(); }
  // Effective density: w^2 rho~ u is the inertia and drag of the solid
  // once U is eliminated.
  cplx rho_eff() const {
    return (w * w * rho11 - iw() * b + (w * w * rho12 + iw() * b) * zeta()) / (w * w);
  }
  // tau equation: J lap tau - tau/R - gamma e = 0, i.e.
  // lap tau - alpha tau - (gamma/J) e = 0 with alpha = 1/(R J) = i w / kappa.
  cplx kappa() const { return iw() * rr * jota(); }
  cplx theta() const { return gamma() / (iw() * jota()); }
  cplx alpha() const { return 1.0 / (rr * jota()); }

  // Squared compressional wave numbers: roots of
  // M J k^4 + (M/R - w^2 rho~ J + gamma^2) k^2 - w^2 rho~ / R = 0.
  void compressional_sq(cplx& ka, cplx& kb) const {
    const cplx m = lambda() + 2.0 * mu;
    const cplx a = m * jota(), bb = m / rr - w * w * rho_eff() * jota() + gamma() * gamma(),
               c = -w * w * rho_eff() / rr;
    const cplx s = std::sqrt(bb * bb - 4.0 * a * c);
    ka = (-bb + s) / (2.0 * a);
    kb = (-bb - s) / (2.0 * a);
  }
  // Wave numbers with negative imaginary parts: k1, k2 compressional, k3 shear.
  vec3c wave_numbers() const {
    cplx ka, kb;
    compressional_sq(ka, kb);
    auto outgoing = [](cplx k2) {
      cplx k = std::sqrt(k2);
      return k.imag() > 0 ? -k : k;
    };
    vec3c k;
    k(1) = outgoing(ka);
    k(2) = outgoing(kb);
    k(3) = outgoing(w * w * rho_eff() / mu);
    return k;
  }
};

}  // namespace zk::test
