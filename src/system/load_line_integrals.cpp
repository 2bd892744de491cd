// Load-line element integrals.
//
// The line model has no thickness: the soil-pile tractions act on the pile
// axis.  Seen from a point away from the axis the element integral is
// regular, though nearly singular when the point is close to the element
// compared with its length; a cubic Telles map then concentrates the Gauss
// points about the nearest point of the chord, more strongly the closer the
// point.  On the axis itself the integral of the 1/r kernel diverges, and
// the displacement of the pile's own axis is taken as the mean of the
// displacements at four points of the pile's surface across the section.
#include "system/load_line_integrals.hpp"

#include <cmath>

#include "bem/geometry.hpp"
#include "bem/telles.hpp"
#include "media/fundamental.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"

namespace zk {

namespace {

constexpr double kDmin = static_cast<double>(0.029f);  // least normalised distance
constexpr double kRbarAtDmin = 0.00028976816948589335;  // Telles parameter there

double distance(const double a[3], const double b[3]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Telles parameter for the normalised distance dnorm = 2 d / L: strong
// concentration close to the element, none beyond 3.618 element half-lengths.
double telles_parameter(double dnorm) {
  if (dnorm <= static_cast<double>(1.3f))
    return static_cast<double>(0.85f) + static_cast<double>(0.24f) * std::log(dnorm);
  if (dnorm < static_cast<double>(3.618f))
    return static_cast<double>(0.893f) + static_cast<double>(0.0832f) * std::log(dnorm);
  return 1.0;
}

// A point seen along the chord of an element (xe, ye, ze: its nodes as
// placed) from its first node: the chord's length and unit vector, the
// point's distance s along it and its offset perp from the chord's line.
struct chord_position {
  double p1[3], u[3], length, s, perp[3];
};

chord_position along_chord(const double xe[3], const double ye[3], const double ze[3], const double xp[3]) {
  chord_position c{{xe[0], ye[0], ze[0]}, {}, 0.0, 0.0, {}};
  const double p3[3] = {xe[2], ye[2], ze[2]};
  c.length = distance(p3, c.p1);
  double rel[3];
  for (int i = 0; i < 3; ++i) {
    c.u[i] = (p3[i] - c.p1[i]) / c.length;
    rel[i] = xp[i] - c.p1[i];
    c.s += rel[i] * c.u[i];
  }
  for (int i = 0; i < 3; ++i) c.perp[i] = rel[i] - c.s * c.u[i];
  return c;
}

}  // namespace

bool on_element_axis(const double xe[3], const double ye[3], const double ze[3], const double xp[3], double tol) {
  const chord_position c = along_chord(xe, ye, ze, xp);
  if (!(c.s >= 0.0 && c.s <= c.length)) return false;
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(c.perp[i]) < tol)) return false;
  return true;
}

bool in_pile_section(const double xe[3], const double ye[3], const double ze[3], double radius, const double xp[3],
                     double on_axis[3]) {
  const chord_position c = along_chord(xe, ye, ze, xp);
  const double rho2 = c.perp[0] * c.perp[0] + c.perp[1] * c.perp[1] + c.perp[2] * c.perp[2];
  // A point on the pile's surface (the rim of a hole of the pile's radius
  // in a surface mesh) lies outside, whatever the rounding of its position.
  const double inner = radius * (1.0 - 1e-6);
  if (!(rho2 < inner * inner)) return false;
  for (int i = 0; i < 3; ++i) on_axis[i] = c.p1[i] + c.s * c.u[i];
  return true;
}

void intufi_ext(int idom, const double xe[3], const double ye[3], const double ze[3], const double xp[3],
                gli_block& gli) {
  if (cm.ktdom(idom) != viscoelastico) stop_run({fio::record("ERROR. MEDIO NO ELASTICO")});
  gli.zero();
  const double p1[3] = {xe[0], ye[0], ze[0]}, p3[3] = {xe[2], ye[2], ze[2]};
  const double chord[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
  const double L = distance(p3, p1);
  const double rel[3] = {xp[0] - p1[0], xp[1] - p1[1], xp[2] - p1[2]};
  const double h = (rel[0] * chord[0] + rel[1] * chord[1] + rel[2] * chord[2]) / L;

  // Nearest point of the chord (natural coordinate xibar) and distance d.
  double xibar, d;
  if (h >= L) {
    xibar = 1.0;
    d = distance(xp, p3);
  } else if (h <= 0.0) {
    xibar = -1.0;
    d = distance(xp, p1);
  } else {
    xibar = 2.0 * h / L - 1.0;
    // A point on the axis may give a tiny negative difference by rounding.
    const double d2 = rel[0] * rel[0] + rel[1] * rel[1] + rel[2] * rel[2] - h * h;
    d = std::sqrt(d2 > 0.0 ? d2 : 0.0);
  }
  // A point on or very close to the element integrates as if at the least
  // distance the map is made for.
  const double dnorm = 2.0 * d / L;
  double rbar;
  if (dnorm < kDmin) {
    // One write for the four lines: elements integrated on other threads at
    // the same time must not split them.
    fio::put_line(stdout, fio::record("D MENOR DE 0.029, D=", dnorm) + '\n' + fio::record(xe[0], ye[0], ze[0]) +
                              '\n' + fio::record(xe[2], ye[2], ze[2]) + '\n' + fio::record(L, d, dnorm));
    rbar = kRbarAtDmin;
  } else {
    rbar = telles_parameter(dnorm);
  }
  double at = 0, bt = 0, ct = 0, dt = 0;
  telles_jcf(9, xibar, rbar, at, bt, ct, dt);

  const cplx xnu = cm.xnu(idom), ge = cm.ge(idom);
  vec3c xkd;
  for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, idom);
  const quad_rule& rule = quad_element_rule(20);
  blk4 ufs;
  for (int g = 0; g < 20; ++g) {
    const double xi = rule.x[g];
    const double eta = at * xi * xi * xi + bt * xi * xi + ct * xi + dt;
    const double jac = 3.0 * at * xi * xi + 2.0 * bt * xi + ct;
    const double t = (1.0 + eta) / 2.0;
    const double xf[3] = {p1[0] + t * chord[0], p1[1] + t * chord[1], p1[2] + t * chord[2]};
    const double scale = (L / 2.0) * rule.w[g] * jac;
    const double omega[3] = {eta * (eta - 1.0) / 2.0 * scale, (1.0 - eta * eta) * scale,
                             eta * (eta + 1.0) / 2.0 * scale};
    fundex(xnu, ge, xkd, cm.delta, ufs, xp[0], xp[1], xp[2], xf[0], xf[1], xf[2]);
    for (int k = 1; k <= 3; ++k)
      for (int s = 1; s <= 3; ++s)
        for (int r = 1; r <= 3; ++r) gli(r, s, k) += ufs(r, s) * omega[k - 1];
  }
}

void section_mean(int idom, const double xe[3], const double ye[3], const double ze[3], const double xp[3],
                  double radius, const double e1[3], const double e2[3], gli_block& gli) {
  gli.zero();
  const double* axis[4] = {e1, e2, e1, e2};
  const double sign[4] = {radius, radius, -radius, -radius};
  gli_block part;
  for (int k = 0; k < 4; ++k) {
    double xq[3];
    for (int i = 0; i < 3; ++i) xq[i] = xp[i] + sign[k] * axis[k][i];
    intufi_ext(idom, xe, ye, ze, xq, part);
    for (int i = 0; i < 48; ++i) gli.v[i] += part.v[i];
  }
  for (int i = 0; i < 48; ++i) gli.v[i] *= 0.25;
}

void intufi_int(int idom, const double xe[3], const double ye[3], const double ze[3], const double xp[3],
                gli_block& gli, int il) {
  // Local axes of the pile: local = R global, R = ldt(1:3, 1:3, il), so the
  // local x and y axes are rows 1 and 2 of R in global axes.
  const double e1[3] = {cm.ldt(1, 1, il), cm.ldt(1, 2, il), cm.ldt(1, 3, il)};
  const double e2[3] = {cm.ldt(2, 1, il), cm.ldt(2, 2, il), cm.ldt(2, 3, il)};
  section_mean(idom, xe, ye, ze, xp, cm.ep(il), e1, e2, gli);
}

}  // namespace zk
