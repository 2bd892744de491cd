// Pile-tip loads.
//
// A free tip (not coupled to another line, its translations not held) has
// three force unknowns: the resultant of a uniform traction on the tip
// disk, in the three columns just before the tip's traction columns.  The
// force acts on the soil of the domain, so every soil equation of the
// domain receives the displacement it causes at the equation's collocation
// point, for the tip and for each of its mirror images that differs from
// it.  Close to the tip -- within five pile radii, and never closer than
// 0.1 -- the disk is resolved: its mean displacement kernel is finite where
// a point force at the centre is not.  Farther away the point force at the
// centre is used: the two differ by about a quarter of (radius/distance)^2,
// 1% at five radii.
#include "system/tip_loads.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bem/geometry.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"
#include "system/collocation_walk.hpp"
#include "system/load_line_stages.hpp"
#include "system/simetria_p.hpp"
#include "system/tip_force_field.hpp"

namespace zk {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Two orthonormal directions in the plane of the tip disk of line il, for
// the tip as placed at (xt, yt, zt): the pile's local x and y axes, mirrored
// with the tip when the image has moved it across a plane of symmetry.
void disk_axes(int il, double xt, double yt, double e1[3], double e2[3]) {
  const bool vertical = std::fabs(cm.piledir(1, il)) < 1e-8 && std::fabs(cm.piledir(2, il)) < 1e-8;
  for (int i = 1; i <= 3; ++i) {
    e1[i - 1] = vertical ? (i == 1 ? 1.0 : 0.0) : cm.ldt(1, i, il);
    e2[i - 1] = vertical ? (i == 2 ? 1.0 : 0.0) : cm.ldt(2, i, il);
  }
  const int t = cm.nnlci(il);
  if (xt * cm.x(t) < 0.0) e1[0] = -e1[0], e2[0] = -e2[0];
  if (yt * cm.y(t) < 0.0) e1[1] = -e1[1], e2[1] = -e2[1];
}

}  // namespace

void intuxi_bottom(int idom, double xt, double yt, double zt, const double xp[3], mat3c& ub, int il) {
  if (cm.ktdom(idom) != viscoelastico) stop_run({fio::record("ERROR. MEDIO NO ELASTICO")});
  ub.zero();
  vec3c xkd;
  for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, idom);
  double e1[3], e2[3];
  disk_axes(il, xt, yt, e1, e2);
  const quad_rule& g = quad_element_rule(10);
  // Radial abscissae span the whole diameter (negative: the opposite side),
  // angular ones half a turn: rho d(rho) d(theta) over pi ep^2 / 2.
  for (int i = 0; i < 10; ++i) {
    const double rho = cm.ep(il) * g.x[i];
    for (int j = 0; j < 10; ++j) {
      const double th = kHalfPi * g.x[j], c = std::cos(th), s = std::sin(th);
      const double xf[3] = {xt + rho * (c * e1[0] + s * e2[0]), yt + rho * (c * e1[1] + s * e2[1]),
                            zt + rho * (c * e1[2] + s * e2[2])};
      cplx chi, psi;
      fundex_partes(cm.xnu(idom), cm.ge(idom), xkd, cm.delta, chi, psi, xp[0], xp[1], xp[2], xf[0], xf[1], xf[2]);
      const double w = std::fabs(g.x[i]) * g.w[i] * g.w[j];
      const double d[3] = {xf[0] - xp[0], xf[1] - xp[1], xf[2] - xp[2]};
      for (int b = 1; b <= 3; ++b)
        for (int a = 1; a <= 3; ++a) ub(a, b) += w * ((a == b ? psi : cplx{}) - chi * (d[a - 1] * d[b - 1]));
    }
  }
  const cplx den = 25.132741228718345 * cm.ge(idom);
  for (int b = 1; b <= 3; ++b)
    for (int a = 1; a <= 3; ++a) ub(a, b) /= den;
}

void tip_load_terms(int idom, farray<cplx, 2>& amat, const farray<int, 1>& npcci,
                    const farray<int, 1>& necci) {
  std::vector<char> nbander(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for (int il = cm.nlcid(idom); il <= cm.nlcfd(idom); ++il) {
    const int t = cm.nnlci(il);
    if (!has_tip_load(il)) continue;
    const int kappa = cm.icolum(t) - 3;
    double xe[3], ye[3], ze[3];
    for (int k = 0; k < 3; ++k) xe[k] = cm.x(t + k), ye[k] = cm.y(t + k), ze[k] = cm.z(t + k);
    for_each_line_image(xe, ye, kLinePlaneTol, planes_of(cm.alfa), [&](int isim) {
      fmat<double, 3, 4> fsp;
      simetria_p(isim, xe, ye, cm.alfa, fsp);
      // The displacement the three tip forces cause at xp, into rows row..row+2.
      auto add = [&](const double* xp, int row) {
        mat3c u;
        tip_force_kernel(idom, il, xe[0], ye[0], ze[0], xp, u);
        for (int k = 1; k <= 3; ++k)
          for (int i = 1; i <= 3; ++i) amat(row + i - 1, kappa + k - 1) -= u(i, k) * fsp(3, k);
      };
      std::fill(nbander.begin(), nbander.end(), 0);
      for_each_boundary_point(idom, npcci, necci, nbander,
                              [&](int, const double* xp, int row, bool) { add(xp, row); });
      for_each_line_point(idom, nbander, [&](int, int nodo, const double* xp, bool tip_load_rows) {
        add(xp, cm.ifila(nodo, 1) - (tip_load_rows ? 3 : 0));
      });
    });
  }
}

}  // namespace zk
