// The pile-tip disk integral: its kernel against the viscoelastic
// displacement kernel, its mean on the axis of a vertical pile against the
// static Kelvin solution averaged over a disk in closed form, its mean off
// the axis against a quadrature of the kernel graded towards the point,
// static and dynamic, from far above the disk down to its plane, its far
// field against the point force, and the orientation of the disk of an
// inclined pile and of its mirror image.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "media/fundamental.hpp"
#include "media/media_model.hpp"
#include "system/tip_loads.hpp"

namespace zk {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMu = 3.0e7, kNu = 0.3;

using vec = std::array<double, 3>;

vec unit(vec a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return {a[0] / n, a[1] / n, a[2] / n};
}
vec cross(vec a, vec b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

// One viscoelastic domain with wave numbers kp, ks (zero: static) and one
// load line of radius ep with its tip at `tip` and unit direction `dir`
// (tip to head); its local x and y axes are any orthonormal pair normal to
// dir.
void tip_model(cplx kp, cplx ks, double ep, vec tip, vec dir) {
  test::allocate_domains(1);
  test::set_solid(1, kMu, kNu, 0.0, 2000.0);
  test::set_wave_numbers(1, kp, ks);
  cm.nlcdmax = 1;
  cm.ep.allocate("ep", 1);
  cm.ep(1) = ep;
  cm.piledir.allocate("piledir", 3, 1);
  cm.ldt.allocate("ldt", 13, 13, 1);
  const vec e1 = std::fabs(dir[2]) > 0.9999 ? vec{1, 0, 0} : unit(cross({0, 0, 1}, dir));
  const vec e2 = cross(dir, e1);
  for (int i = 1; i <= 3; ++i) {
    cm.piledir(i, 1) = dir[static_cast<std::size_t>(i - 1)];
    cm.ldt(1, i, 1) = e1[static_cast<std::size_t>(i - 1)];
    cm.ldt(2, i, 1) = e2[static_cast<std::size_t>(i - 1)];
    cm.ldt(3, i, 1) = dir[static_cast<std::size_t>(i - 1)];
  }
  cm.nnmax = 3;
  cm.nnlci.allocate("nnlci", 1);
  cm.nnlci(1) = 1;
  cm.x.allocate("x", 3), cm.y.allocate("y", 3), cm.z.allocate("z", 3);
  cm.x(1) = tip[0], cm.y(1) = tip[1], cm.z(1) = tip[2];
}

mat3c disk(vec tip, vec xp) {
  mat3c ub;
  intuxi_bottom(1, tip[0], tip[1], tip[2], xp.data(), ub, 1);
  return ub;
}

mat3c point_force(vec tip, vec xp) {
  vec3c xkd;
  for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, 1);
  blk4 u;
  fundex(cm.xnu(1), cm.ge(1), xkd, cm.delta, u, xp[0], xp[1], xp[2], tip[0], tip[1], tip[2]);
  mat3c m;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) m(i, j) = u(i, j);
  return m;
}

double largest(const mat3c& m) {
  double v = 0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) v = std::max(v, std::abs(m(i, j)));
  return v;
}

TEST(TipDisk, ScalarPartsRebuildTheDisplacementKernel) {
  // Static, series (|k r| <= 0.4) and closed forms, with and without damping.
  const struct {
    cplx kp, ks;
    vec xp, xf;
  } cases[] = {
      {0.0, 0.0, {0.1, -0.2, 0.3}, {0.7, 0.4, -0.5}},
      {cplx(0.05, -0.001), cplx(0.1, -0.002), {0, 0, 0}, {1.0, 0.5, -0.2}},
      {cplx(0.5, -0.01), cplx(1.0, -0.02), {0.3, 0.3, -2.0}, {-1.2, 0.8, 0.4}},
      {cplx(2.0, -0.3), cplx(4.0, -0.6), {0, 0, -1.0}, {0.05, 0.02, -1.1}},
  };
  for (const auto& c : cases) {
    tip_model(c.kp, c.ks, 0.5, {0, 0, 0}, {0, 0, 1});
    vec3c xkd;
    for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, 1);
    cplx chi, psi;
    fundex_partes(cm.xnu(1), cm.ge(1), xkd, cm.delta, chi, psi, c.xp[0], c.xp[1], c.xp[2], c.xf[0], c.xf[1], c.xf[2]);
    const mat3c u = point_force(c.xf, c.xp);
    const double d[3] = {c.xf[0] - c.xp[0], c.xf[1] - c.xp[1], c.xf[2] - c.xp[2]};
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        const cplx rebuilt = ((i == j ? psi : 0.0) - chi * d[i - 1] * d[j - 1]) / (4 * kPi * cm.ge(1));
        EXPECT_LT(std::abs(rebuilt - u(i, j)), 1e-14 * largest(u)) << c.kp << " entry " << i << j;
      }
  }
}

// Static Kelvin kernel U_ij = c [(3 - 4 nu) d_ij + r_i r_j / r^2] / r averaged
// over a disk of radius a seen from its axis at height h: with
// R = sqrt(a^2 + h^2), the mean of 1/r is 2 (R - h)/a^2 and that of h^2/r^3
// is 2 h^2 (1/h - 1/R)/a^2, and of rho^2/r^3 (half in each horizontal
// direction) 2 (R + h^2/R - 2h)/a^2.  From far above the disk down to its
// centre, where the mean of 1/r is 2/a and the kernel's integrand has its
// kink (a plain polar Gauss rule is 4% high at a tenth of the radius).
TEST(TipDisk, MeanOnTheAxisOfAVerticalPileIsDiagonalAndMatchesKelvin) {
  const double a = 0.5, c = 1.0 / (16.0 * kPi * kMu * (1.0 - kNu));
  tip_model(0.0, 0.0, a, {1.0, 2.0, -10.0}, {0, 0, 1});
  for (const double h : {0.0, 1e-4, 0.005, 0.05, 0.075, 0.25, 1.0, 3.0}) {
    const mat3c ub = disk({1.0, 2.0, -10.0}, {1.0, 2.0, -10.0 + h});
    const double R = std::sqrt(a * a + h * h);
    const double inv_r = 2 * (R - h) / (a * a), zz = h > 0 ? 2 * h * h * (1 / h - 1 / R) / (a * a) : 0.0;
    const double rr = 2 * (R + h * h / R - 2 * h) / (a * a);
    const double uzz = c * ((3 - 4 * kNu) * inv_r + zz), uxx = c * ((3 - 4 * kNu) * inv_r + rr / 2);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i)
        if (i != j) {
          EXPECT_LT(std::abs(ub(i, j)), 1e-13 * std::abs(ub(3, 3))) << "h " << h;
        }
    EXPECT_NEAR(ub(1, 1).real(), ub(2, 2).real(), 1e-13 * uxx);
    EXPECT_NEAR(ub(3, 3).real() / uzz, 1.0, 1e-12) << "h " << h;
    EXPECT_NEAR(ub(1, 1).real() / uxx, 1.0, 1e-12) << "h " << h;
  }
}

// The mean over the disk of the full viscoelastic kernel (fundex) by
// Gauss rules on panels in polar coordinates about the disk's centre,
// graded geometrically towards the point's projection (radius rp, angle
// thp), down to `finest`.
mat3c graded_disk_mean(double a, double rp, double thp, vec xp, double finest) {
  const auto panels = [](double lo, double hi, double at, double first) {
    std::vector<std::pair<double, double>> out;
    for (const double end : {lo, hi}) {
      const double length = std::fabs(end - at), dir = end > at ? 1.0 : -1.0;
      for (double x = 0, w = std::min(first, length); x < length; x += w, w *= 1.6) {
        const double p = at + dir * x, q = at + dir * std::min(length, x + w);
        out.push_back({std::min(p, q), std::max(p, q)});
      }
    }
    return out;
  };
  static constexpr double gx[6] = {-0.9324695142031521, -0.6612093864662645, -0.2386191860831969,
                                   0.2386191860831969,  0.6612093864662645,  0.9324695142031521};
  static constexpr double gw[6] = {0.1713244923791704, 0.3607615730481386, 0.4679139345726910,
                                   0.4679139345726910, 0.3607615730481386, 0.1713244923791704};
  vec3c xkd;
  for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, 1);
  mat3c sum;
  sum.zero();
  for (const auto& [r0, r1] : panels(0.0, a, std::min(rp, a), finest))
    for (const auto& [t0, t1] : panels(thp - kPi, thp + kPi, thp, rp > finest ? finest / rp : 1.0))
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
          const double rho = r0 + (r1 - r0) * (1 + gx[i]) / 2, th = t0 + (t1 - t0) * (1 + gx[j]) / 2;
          const double w = gw[i] * gw[j] * (r1 - r0) * (t1 - t0) / 4 * rho / (kPi * a * a);
          const mat3c u = point_force({rho * std::cos(th), rho * std::sin(th), 0.0}, xp);
          for (int q = 1; q <= 3; ++q)
            for (int p = 1; p <= 3; ++p) sum(p, q) += w * u(p, q);
        }
  return sum;
}

// Off the axis: points above and below the disk whose projections fall
// inside it, on its rim and outside it, from two radii away down to a
// thousandth of the radius.  Static, Kelvin's part is integrated exactly
// along rays; with waves (a shear wave number of 1/a) the finite dynamic
// remainder takes the polar rule.
TEST(TipDisk, MeanOffTheAxisMatchesAGradedQuadratureAtEveryHeight) {
  const double a = 0.5;
  for (const cplx ks : {cplx(0.0), cplx(2.0, -0.1)}) {
    tip_model(ks / std::sqrt(3.0), ks, a, {0, 0, 0}, {0, 0, 1});
    for (const double rp : {0.3 * a, 0.8 * a, a, 1.3 * a})
      for (const double h : {-2 * a, 0.3 * a, 0.05 * a, -1e-3 * a}) {
        const double thp = 0.9;
        const vec xp = {rp * std::cos(thp), rp * std::sin(thp), h};
        const mat3c ub = disk({0, 0, 0}, xp), ref = graded_disk_mean(a, rp, thp, xp, 0.05 * std::fabs(h));
        for (int j = 1; j <= 3; ++j)
          for (int i = 1; i <= 3; ++i)
            EXPECT_LT(std::abs(ub(i, j) - ref(i, j)), (ks == 0.0 ? 1e-6 : 2e-3) * largest(ref))
                << "ks " << ks << " rp/a " << rp / a << " h/a " << h / a << " entry " << i << j;
      }
  }
}

// Far away the disk mean differs from the point force at its centre by
// about a quarter of (radius/distance)^2 and, with waves, by the spread of
// their phase over the disk, at most (k_s a)^2/8.
TEST(TipDisk, FarFromTheDiskTendsToThePointForce) {
  const double a = 0.5;
  for (const cplx k : {cplx(0.0), cplx(0.02, -0.001)}) {
    tip_model(k, 2.0 * k, a, {0, 0, -10}, {0, 0, 1});
    for (double dist : {25.0, 100.0}) {
      const vec xp = {0.6 * dist, 0.0, -10.0 + 0.8 * dist};
      const mat3c ub = disk({0, 0, -10}, xp), u = point_force({0, 0, -10}, xp);
      const double spread = 0.25 * (a / dist) * (a / dist) + std::norm(2.0 * k * a) / 8;
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i)
          EXPECT_LT(std::abs(ub(i, j) - u(i, j)), 2 * spread * largest(u))
              << "distance " << dist << " entry " << i << j;
    }
  }
}

// The disk of an inclined pile is normal to its axis: a point on the axis
// sees the axis as a principal direction of the block.  The tip in a mirror
// image (x negated) carries the mirrored disk: the block seen from the
// mirrored point is the mirrored block.
TEST(TipDisk, DiskOfAnInclinedPileIsNormalToItsAxisAndMirrorsWithIt) {
  const vec dir = unit({0.6, 0.3, 0.8}), tip = {1.0, 0.5, -6.0};
  tip_model(cplx(0.1, -0.005), cplx(0.2, -0.01), 0.4, tip, dir);
  const vec xp = {tip[0] - 0.3 * dir[0], tip[1] - 0.3 * dir[1], tip[2] - 0.3 * dir[2]};
  const mat3c ub = disk(tip, xp);
  cplx ud[3], lambda = 0;
  for (int i = 1; i <= 3; ++i) {
    ud[i - 1] = 0;
    for (int j = 1; j <= 3; ++j) ud[i - 1] += ub(i, j) * dir[static_cast<std::size_t>(j - 1)];
    lambda += dir[static_cast<std::size_t>(i - 1)] * ud[i - 1];
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_LT(std::abs(ud[i] - lambda * dir[static_cast<std::size_t>(i)]), 1e-12 * largest(ub)) << i;

  const vec off = {2.0, -0.7, -5.0};
  const mat3c direct = disk(tip, off), mirrored = disk({-tip[0], tip[1], tip[2]}, {-off[0], off[1], off[2]});
  const double s[3] = {-1, 1, 1};
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i)
      EXPECT_LT(std::abs(mirrored(i, j) - s[i - 1] * s[j - 1] * direct(i, j)), 1e-12 * largest(direct)) << i << j;
}

}  // namespace
}  // namespace zk
