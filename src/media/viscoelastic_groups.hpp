// The function groups of the viscoelastic kernels, each summed by its power
// series for small |z| and by its closed forms otherwise (see series.hpp),
// and the pieces of the viscoelastic fundamental solution built from them.
// Shared by every routine that evaluates the viscoelastic fundamental
// solution or parts of it: the kernels fundex and fundlo, the integrators
// (which evaluate both kernels at one point from one set of waves), and
// whatever needs only the scalar parts psi and chi.
#pragma once

#include <complex>

#include "media/fundamental.hpp"
#include "media/kernel_geometry.hpp"

namespace zk {

// Displacement kernel, shear wave: S1(z), S2(z).
struct fundex_shear { cplx s1, s2; };
fundex_shear fundex_shear_group(cplx z);

// Displacement kernel, compressional wave: -S3(z), S2(z).
struct fundex_comp { cplx ms3, s2; };
fundex_comp fundex_comp_group(cplx z);

// Traction kernel, shear wave: S6(z), -S8(z), 2 S7(z).
struct fundlo_shear { cplx s6, ms8, s7x2; };
fundlo_shear fundlo_shear_group(cplx z);

// Traction kernel, compressional wave: -2 S7(z), -S8(z) and
// (1 - R^2) S5(z) - R^2 S6(z), with R^2 the squared ratio of the wave speeds.
struct fundlo_comp { cplx ms7x2, ms8, s56; };
fundlo_comp fundlo_comp_group(cplx z, cplx r2);

// Constants of one viscoelastic medium at one frequency, formed once and
// shared by all evaluations of its kernels.
struct viscoelastic_medium {
  cplx k1, k3;          // compressional and shear wave numbers
  cplx r2;              // R^2 = (1 - 2 nu)/(2 - 2 nu), as the square of its root
  cplx inv_4pi_mu;      // 1 / (4 pi mu)
  cplx nu;              // Poisson ratio, of the static traction parts
  viscoelastic_medium(cplx xnu, cplx ge, const vec3c& xkd);
  // For the traction kernel alone, which does not depend on mu
  // (inv_4pi_mu is left unset).
  viscoelastic_medium(cplx xnu, const vec3c& xkd);
};

// The functions of both waves at one distance r, for the displacement
// kernel (u), the traction kernel (t) or both: each wave's exponential and
// reciprocal powers, or its power series, are formed once for both kernels.
struct viscoelastic_waves {
  cplx z1, z3;      // -i k1 r, -i k3 r
  fundex_shear us;  // filled when u
  fundex_comp uc;
  fundlo_shear ts;  // filled when t
  fundlo_comp tc;
  viscoelastic_waves(const viscoelastic_medium& m, double r, bool u, bool t);
};

// The scalar parts of U* = (psi delta_ij - chi r,i r,j) / (4 pi mu).
struct psi_chi { cplx psi, chi; };
psi_chi viscoelastic_psi_chi(const viscoelastic_medium& m, const viscoelastic_waves& w, double r);

// The dynamic (regular) parts of C1, C3, C4 of the traction kernel; the
// full kernel adds the static constants -R^2, R^2 and -3 (1 - R^2).
struct traction_coefs { cplx c1, c3, c4; };
traction_coefs viscoelastic_traction_coefs(const viscoelastic_medium& m, const viscoelastic_waves& w);

// U*(i, j) = (psi delta_ij - chi r,i r,j) / (4 pi mu), i, j = 1..3, into out(i, j).
template <class Out>
inline void viscoelastic_displacement(const viscoelastic_medium& m, const psi_chi& pc,
                                      const source_field& g, const mat3r& delta, Out&& out) {
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i)
      out(i, j) = (pc.psi * delta(i, j) - pc.chi * (g.rdi(i) * g.rdi(j))) * m.inv_4pi_mu;
}

// The full traction kernel T*(i, j), i, j = 1..3, into out(i, j).
template <class Out>
inline void viscoelastic_traction(const viscoelastic_medium& m, const traction_coefs& c,
                                  const source_field& g, const vec3r& vn, const mat3r& delta,
                                  Out&& out) {
  traction_form(g, vn, delta, c.c1 - m.r2, c.c3 + m.r2, c.c4 - 3.0 * (1.0 - m.r2), out);
}

}  // namespace zk
