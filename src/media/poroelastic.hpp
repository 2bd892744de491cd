// The poroelastic fundamental solution evaluated once for all its blocks:
// the constants of a Biot medium at one frequency, formed once and shared
// by every evaluation, and both kernels (sfnosing and sfsing) at one point
// from one evaluation of each of the three waves.
#pragma once

#include <array>

#include "media/fundamental.hpp"
#include "media/series.hpp"

namespace zk {

// Which blocks to fill: the displacement kernel and row / column 4 of the
// traction kernel (sfnosing's part), the solid traction block with its
// split (sfsing's part), or both.
struct poroelastic_parts {
  bool nosing, sing;
};

struct poroelastic_medium {
  double nu;          // drained Poisson ratio
  double qn, s2, lr;  // M/mu = 2(1-nu)/(1-2nu), its inverse, lambda/mu
  cplx m;             // constrained modulus M = qn mu
  cplx alpha, d;      // i w / kappa, k1^2 - k2^2
  cplx k2[3];         // squared wave numbers
  cplx xk[3];         // wave numbers
  cplx gam, zet, jota, inv_d;
  cplx b1, b2, beta, q, iwtheta, eta, w1, w2, a1, a2, c0;
  cplx inv_fpm;       // 1 / (4 pi M)
  // The first series coefficients of P_k of the traction kernel (waves 1
  // and 2), which are all that a series of |z| <= 0.5 usually needs, when
  // they have been tabulated (worth it for many points), else null; the
  // further ones are formed as they are needed.
  static constexpr int kTabulated = 16;
  using coef_table = std::array<std::array<cplx, kTabulated>, 2>;
  const coef_table* p_coef = nullptr;

  // Constants of the parts asked for (see poroelastic_parts).
  poroelastic_medium(double fr, cplx ge, double rxnu, double cq, double cr, cplx thgamma,
                     cplx thk, cplx theta, cplx jota, cplx zeta, const vec3c& xkd,
                     poroelastic_parts parts);
  // Fills the table of the P_k coefficients and points p_coef to it.
  void tabulate(coef_table& t);
};

// The kernels at one point; ufs and tfs as sfnosing / sfsing fill them.
void poroelastic_kernels(const poroelastic_medium& b, poroelastic_parts parts, const mat3r& delta,
                         blk4& ufs, blk4& tfs, mat3c& treg3, mat3r& ts1r, mat3r& ts2r, double xc,
                         double yc, double zc, const vec3r& vn, double xf, double yf, double zf);

}  // namespace zk
