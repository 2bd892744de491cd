// The scalar parts psi and chi of the viscoelastic displacement kernel, for
// integrands that form the tensor themselves (the mean over a pile tip).
#include "media/fundamental.hpp"
#include "media/kernel_geometry.hpp"
#include "media/series.hpp"
#include "media/viscoelastic_groups.hpp"

namespace zk {

void fundex_partes(cplx xnu_d, cplx /*ge_d*/, const vec3c& xkd, const mat3r& /*delta*/, cplx& chi, cplx& psi,
                   double xc, double yc, double zc, double xf, double yf, double zf) {
  const cplx root = std::sqrt((1.0 - 2.0 * xnu_d) / (2.0 - 2.0 * xnu_d));
  const cplx r2 = root * root;
  const source_field g(xc, yc, zc, xf, yf, zf);
  const double r = g.r;
  const cplx z1 = series::zarg(xkd(1), r);
  const cplx z3 = series::zarg(xkd(3), r);
  const fundex_shear sh = fundex_shear_group(z3);
  const fundex_comp cp = fundex_comp_group(z1);
  psi = (1.0 + r2) / (2.0 * r) + (z3 / r) * sh.s1 - r2 * (z1 / r) * cp.ms3;
  chi = ((z3 / r) * sh.s2 - r2 * (z1 / r) * cp.s2 - (1.0 - r2) / (2.0 * r)) / (r * r);
}

}  // namespace zk
