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
// 1% at five radii.  The tip-load equations are collocated a twentieth of
// the first element above the disk, where the base force and the shaft's
// last traction move the soil nearly alike: an error in the disk mean
// there comes back many times over in the base force (twenty to eighty
// times with elements of 1.5 to 1.7 pile diameters), so the mean is exact
// at every height, the plane of the disk included.
#include "system/tip_loads.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bem/geometry.hpp"
#include "media/kernel_geometry.hpp"
#include "media/viscoelastic_groups.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"
#include "system/collocation_walk.hpp"
#include "system/load_line_stages.hpp"
#include "system/simetria_p.hpp"
#include "system/tip_force_field.hpp"
#include "model/tolerances.hpp"

namespace zk {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

// Integrals along a ray in the plane of a disk, from the projection of a
// point at signed height h (hh = |h|) above the plane out to the distance
// s from the projection, with r^2 = s^2 + h^2: of s/r, of s^3/r^3, of
// -h s^2/r^3 and of h^2 s/r^3, each in closed form.  R - hh is taken as
// s^2/(R + hh) to keep its digits where s is small beside h.
struct ray_integrals {
  double s_r, s3_r3, h_s2_r3, h2_s_r3;
};
ray_integrals ray_from_projection(double s, double h, double hh) {
  if (s <= 0.0) return {};
  const double big_r = std::hypot(s, hh), rmh = s * s / (big_r + hh);
  return {rmh, rmh * rmh / big_r, hh > 0.0 ? -h * (std::asinh(s / hh) - s / big_r) : 0.0, hh * rmh / big_r};
}

// Means over a disk of radius a, centred at the origin of the plane z = 0,
// seen from the point x = (p1, p2, h): inv_r of 1/r and dd[i][j] of
// d_i d_j / r^3, d = (point of the disk) - x, r = |d|.  These are the parts
// of Kelvin's solution that are singular where x touches the disk.  In
// polar coordinates about the projection of x each ray is integrated in
// closed form; the rays' angle takes Gauss rules on panels whose ends are
// where the ray's length to the rim changes fastest, so that a projection
// close to the rim, or on it, keeps its accuracy (relative errors below
// 1e-9, and below 1e-6 within a ten-thousandth of the radius of the rim).
struct disk_kelvin_means {
  double inv_r = 0.0;
  double dd[3][3] = {};
};
disk_kelvin_means disk_kelvin_means_at(double a, double p1, double p2, double h) {
  disk_kelvin_means m;
  const double hh = std::fabs(h), rp = std::hypot(p1, p2);
  const double c0 = rp > 0.0 ? p1 / rp : 1.0, s0 = rp > 0.0 ? p2 / rp : 0.0;
  // The ray at angle u from the direction of the projection, between the
  // distances s1 and s2 from it, with the weight w of its angle.
  auto add_ray = [&](double cu, double su, double s1, double s2, double w) {
    const ray_integrals i1 = ray_from_projection(s1, h, hh), i2 = ray_from_projection(s2, h, hh);
    const double c = c0 * cu - s0 * su, s = s0 * cu + c0 * su;  // the ray's direction in the disk's axes
    const double s3_r3 = i2.s3_r3 - i1.s3_r3, h_s2_r3 = i2.h_s2_r3 - i1.h_s2_r3;
    m.inv_r += w * (i2.s_r - i1.s_r);
    m.dd[0][0] += w * c * c * s3_r3;
    m.dd[1][1] += w * s * s * s3_r3;
    m.dd[0][1] += w * c * s * s3_r3;
    m.dd[0][2] += w * c * h_s2_r3;
    m.dd[1][2] += w * s * h_s2_r3;
    m.dd[2][2] += w * (i2.h2_s_r3 - i1.h2_s_r3);
  };
  const quad_rule& g = gauss_legendre(20);
  if (rp <= a) {
    // The projection on the disk: every ray from it, u from -pi/2 to 3pi/2
    // in four quarter turns, runs from 0 to the rim.
    for (int panel = 0; panel < 4; ++panel)
      for (int k = 0; k < g.n; ++k) {
        const double u = kHalfPi * (panel - 1 + 0.5 * (1.0 + g.x[k]));
        const double cu = std::cos(u), su = std::sin(u);
        const double root = std::sqrt(std::max(0.0, a * a - rp * rp * su * su));
        const double rim = cu > 0.0 ? (a - rp) * (a + rp) / (rp * cu + root) : root - rp * cu;
        add_ray(cu, su, 0.0, rim, 0.5 * kHalfPi * g.w[k]);
      }
  } else {
    // The projection off the disk: the rays that cross it, u = pi +
    // asin((a/rp) sin t) for t from -pi/2 to pi/2, enter it at s1 and leave
    // at s2.
    for (int panel = 0; panel < 2; ++panel)
      for (int k = 0; k < g.n; ++k) {
        const double t = kHalfPi * (panel - 1 + 0.5 * (1.0 + g.x[k]));
        const double st = (a / rp) * std::sin(t), ct = std::sqrt(std::max(0.0, 1.0 - st * st));
        const double half_chord = a * std::cos(t), mid = rp * ct;
        const double du_dt = half_chord / mid;
        add_ray(-ct, -st, (rp - a) * (rp + a) / (mid + half_chord), mid + half_chord,
                0.5 * kHalfPi * g.w[k] * du_dt);
      }
  }
  const double area = kPi * a * a;
  m.inv_r /= area;
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) m.dd[j][i] = m.dd[i][j] /= area;
  return m;
}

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

// Adds to ub the mean over the disk (centre xt, in-plane axes e1, e2,
// radius ep) of the kernel's dynamic remainder, psi - (1 + R^2)/(2r) and
// chi - (R^2 - 1)/(2r^3): finite at r = 0, it takes the 10 x 10 polar
// Gauss rule -- radial abscissae across the whole diameter (negative: the
// opposite side), angular ones over half a turn, weights |rho| w_i w_j
// scaled to sum to one.  Times 4 pi mu.
void add_remainder_mean(int idom, const double xt[3], const double e1[3], const double e2[3], double ep,
                        const double xp[3], cplx r2, mat3c& ub) {
  vec3c xkd;
  for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, idom);
  const quad_rule& g = quad_element_rule(10);
  double wsum = 0.0;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) wsum += std::fabs(g.x[i]) * g.w[i] * g.w[j];
  for (int i = 0; i < 10; ++i) {
    const double rho = ep * g.x[i];
    for (int j = 0; j < 10; ++j) {
      const double th = kHalfPi * g.x[j], c = std::cos(th), s = std::sin(th);
      double xf[3], d[3];
      for (int k = 0; k < 3; ++k) xf[k] = xt[k] + rho * (c * e1[k] + s * e2[k]), d[k] = xf[k] - xp[k];
      cplx chi, psi;
      fundex_partes(cm.xnu(idom), cm.ge(idom), xkd, cm.delta, chi, psi, xp[0], xp[1], xp[2], xf[0], xf[1], xf[2]);
      const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      psi -= (1.0 + r2) / (2.0 * r);
      chi += (1.0 - r2) / (2.0 * r * r * r);
      const double w = std::fabs(g.x[i]) * g.w[i] * g.w[j] / wsum;
      for (int b = 1; b <= 3; ++b)
        for (int a = 1; a <= 3; ++a) ub(a, b) += w * ((a == b ? psi : cplx{}) - chi * (d[a - 1] * d[b - 1]));
    }
  }
}

// Adds to ub the mean over the same disk of Kelvin's part of the kernel,
// (1 + R^2)/(2r) delta_ab + (1 - R^2)/2 d_a d_b/r^3, from its means in the
// disk's own axes (e1, e2 and their normal), turned to the global axes.
// Times 4 pi mu.
void add_kelvin_mean(const double xt[3], const double e1[3], const double e2[3], double ep, const double xp[3],
                     cplx r2, mat3c& ub) {
  const double en[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  const double* axes[3] = {e1, e2, en};
  double loc[3];
  for (int i = 0; i < 3; ++i)
    loc[i] = (xp[0] - xt[0]) * axes[i][0] + (xp[1] - xt[1]) * axes[i][1] + (xp[2] - xt[2]) * axes[i][2];
  const disk_kelvin_means km = disk_kelvin_means_at(ep, loc[0], loc[1], loc[2]);
  for (int b = 1; b <= 3; ++b)
    for (int a = 1; a <= 3; ++a) {
      double dd = 0.0;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) dd += axes[i][a - 1] * km.dd[i][j] * axes[j][b - 1];
      ub(a, b) += (a == b ? 0.5 * (1.0 + r2) * km.inv_r : cplx{}) + 0.5 * (1.0 - r2) * dd;
    }
}

}  // namespace

void intuxi_bottom(int idom, double xt, double yt, double zt, const double xp[3], mat3c& ub, int il) {
  if (cm.ktdom(idom) != viscoelastico) stop_run({fio::record("ERROR. MEDIO NO ELASTICO")});
  ub.zero();
  const double centre[3] = {xt, yt, zt};
  double e1[3], e2[3];
  disk_axes(il, xt, yt, e1, e2);
  vec3c xkd;
  for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, idom);
  const cplx r2 = viscoelastic_medium(cm.xnu(idom), xkd).r2;
  add_remainder_mean(idom, centre, e1, e2, cm.ep(il), xp, r2, ub);
  add_kelvin_mean(centre, e1, e2, cm.ep(il), xp, r2, ub);
  const cplx den = kFourPi * cm.ge(idom);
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
    for_each_line_image(xe, ye, line_plane_tol(), model_planes(), [&](int isim) {
      fmat<double, 3, 4> fsp;
      simetria_p(isim, xe, ye, cm.alfa, fsp, position_tol());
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
