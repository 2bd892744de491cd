// Poroelastic fundamental solution against Biot's equations.  With the
// fourth variable p = -tau (tau = Q e + R eps, the fluid stress) the
// response (u, p) to any unit source satisfies, away from the source,
//   mu lap u + (lambda + mu) grad div u + w^2 rho~ u + gamma grad p = 0,
//   lap p - alpha p + i w theta div u = 0,
// the traction is the drained Hooke law minus (Q/R) p n, and the flux is
// J dp/dn - zeta u.n = -U.n (the fluid displacement through the surface).
#include <gtest/gtest.h>

#include <cmath>

#include "media/biot_medium.hpp"
#include "media/fundamental.hpp"
#include "media/kernel_fd.hpp"

namespace zk {
namespace {

using test::biot_case;
using test::point;
using test::identity3;
using test::resp;

constexpr double kPi = 3.141592653589793;

// Every component of this offset from the origin is non-zero, so the kernels must form field minus
// source rather than use field coordinates directly.
const point kSource = {-0.1, 0.4, 0.2};
// Unit length: 0.1296 + 0.2304 + 0.64 = 1, so the argument of field_at is the true source
// distance. Its product with the normal is -0.1392, not zero, so terms in dr/dn take part in the
// checks.
const double kDir[3] = {0.36, -0.48, 0.8};
vec3r normal() {
  vec3r n;
  n(1) = -0.6;
  n(2) = 0.64;
  n(3) = 0.48;
  return n;
}
point field_at(double r) {
  return {kSource[0] + r * kDir[0], kSource[1] + r * kDir[1], kSource[2] + r * kDir[2]};
}

// Entries are (source, field) with index 4 for the fluid. The solid 3x3 block of t is also held in
// split form: treg is the regular part, ts1 and ts2 the static parts, and the three add up to it.
struct poro_kernels {
  blk4 u, t;
  mat3c treg;
  mat3r ts1, ts2;
};

// Both kernels write into the same o.t. This works because their entries are disjoint: sfnosing
// fills row and column 4 as well as u, sfsing the solid block. EachKernelLeavesTheOthersEntries
// guards that split.
poro_kernels evaluate(const biot_case& m, const vec3c& k, const point& x) {
  poro_kernels o;
  const vec3r n = normal();
  sfnosing(m.w, m.mu, m.nu, m.q, m.rr, m.gamma(), m.kappa(), m.theta(), m.jota(), m.zeta(), k,
           identity3(), o.u, o.t, kSource[0], kSource[1], kSource[2], n, x[0], x[1], x[2]);
  sfsing(m.w, m.mu, m.nu, m.q, m.rr, m.kappa(), m.theta(), k, identity3(), o.treg, o.ts1, o.ts2,
         o.t, kSource[0], kSource[1], kSource[2], n, x[0], x[1], x[2]);
  return o;
}

// The lambda keeps references to m and k, so both must outlive it; src is copied. Each call
// evaluates the kernels afresh at the displaced point, which is what the finite differences need.
auto response_to(const biot_case& m, const vec3c& k, int src) {
  return [&m, &k, src](const point& x) {
    const poro_kernels o = evaluate(m, k, x);
    return resp<4>{o.u(src, 1), o.u(src, 2), o.u(src, 3), o.u(src, 4)};
  };
}

const double kDistances[] = {0.05, 0.3, 1.0, 2.5};  // |k| r from about 0.05 to 6.5

TEST(Poroelastic, DisplacementKernelSatisfiesBiotEquations) {
  const biot_case m;
  const vec3c k = m.wave_numbers();
  const double kmax = std::max({std::abs(k(1)), std::abs(k(2)), std::abs(k(3))});
  const cplx lam = m.lambda(), iwt = cplx(0.0, m.w) * m.theta();
  const cplx inertia = m.w * m.w * m.rho_eff();
  for (double r : kDistances) {
    // The step follows the shorter of the distance and the inverse of the largest wave number, so
    // the stencil stays clear of the singularity and still resolves the waves. At r = 0.05 it is
    // at most 1e-4.
    const double h = 2e-3 * std::min(r, 1.0 / kmax);
    for (int src = 1; src <= 4; ++src) {
      const auto d = test::differentiate<4>(response_to(m, k, src), field_at(r), h);
      // The first index of grad is the direction of the derivative, the last one the component,
      // with component 3 being p. In hess the two directions come first, so hess[j][a][a] summed
      // over a is the j-th component of grad div u.
      const cplx div = d.grad[0][0] + d.grad[1][1] + d.grad[2][2];
      for (int j = 0; j < 3; ++j) {
        cplx lap = 0.0, gdiv = 0.0;
        for (int a = 0; a < 3; ++a) {
          lap += d.hess[a][a][j];
          gdiv += d.hess[j][a][a];
        }
        const cplx t[4] = {m.mu * lap, (lam + m.mu) * gdiv, inertia * d.f[j], m.gamma() * d.grad[j][3]};
        // The terms cancel, so the residual is measured against the sum of their magnitudes.
        // Dividing by any one term would fail wherever that term happens to be small.
        const double scale = std::abs(t[0]) + std::abs(t[1]) + std::abs(t[2]) + std::abs(t[3]);
        EXPECT_LT(test::rel(t[0] + t[1] + t[2] + t[3], scale), 1e-6)
            << "r=" << r << " source " << src << " row " << j + 1;
      }
      const cplx lapp = d.hess[0][0][3] + d.hess[1][1][3] + d.hess[2][2][3];
      const cplx f[3] = {lapp, -m.alpha() * d.f[3], iwt * div};
      const double scale = std::abs(f[0]) + std::abs(f[1]) + std::abs(f[2]);
      EXPECT_LT(test::rel(f[0] + f[1] + f[2], scale), 1e-6) << "r=" << r << " source " << src << " fluid";
    }
  }
}

TEST(Poroelastic, TractionsAndFluxFollowTheConstitutiveLaw) {
  const biot_case m;
  const vec3c k = m.wave_numbers();
  const vec3r n = normal();
  const double kmax = std::max({std::abs(k(1)), std::abs(k(2)), std::abs(k(3))});
  // This is lambda/mu expressed through the drained Poisson ratio; a ratio of 0.25 would give 1.
  // With mu factored out, the traction below needs no separate lambda.
  const double lr = 2.0 * m.nu / (1.0 - 2.0 * m.nu);
  for (double r : kDistances) {
    const point x = field_at(r);
    const poro_kernels o = evaluate(m, k, x);
    // One scale for all 16 entries: a single traction or flux may pass near zero, where a relative
    // error of its own would only measure rounding and differencing noise.
    double tscale = 0.0;
    for (auto& e : o.t.v) tscale = std::max(tscale, std::abs(e));
    const double h = 2e-3 * std::min(r, 1.0 / kmax);
    for (int src = 1; src <= 4; ++src) {
      const auto d = test::differentiate<4>(response_to(m, k, src), x, h);
      const cplx div = d.grad[0][0] + d.grad[1][1] + d.grad[2][2];
      for (int j = 0; j < 3; ++j) {
        // The isotropic part of the traction: volumetric strain and pore pressure both act along
        // the normal. The loop that follows adds the shear part from the symmetrised gradient.
        cplx t = m.mu * lr * div * n(j + 1) - (m.q / m.rr) * d.f[3] * n(j + 1);
        for (int a = 0; a < 3; ++a) t += m.mu * (d.grad[a][j] + d.grad[j][a]) * n(a + 1);
        EXPECT_LT(std::abs(o.t(src, j + 1) - t), 1e-8 * tscale) << "r=" << r << " " << src << j + 1;
      }
      cplx dpdn = 0.0, un = 0.0;
      for (int a = 0; a < 3; ++a) {
        dpdn += d.grad[a][3] * n(a + 1);
        un += d.f[a] * n(a + 1);
      }
      const cplx flux = m.jota() * dpdn - m.zeta() * un;
      EXPECT_LT(std::abs(o.t(src, 4) - flux), 1e-8 * tscale) << "r=" << r << " flux " << src;
    }
  }
}

TEST(Poroelastic, StaticSingularitiesOfTheSources) {
  // As r -> 0 the pressure source is -1/(4 pi r) and the solid block is the
  // drained Kelvin solution.
  const biot_case m;
  const vec3c k = m.wave_numbers();
  // With |k| up to about 2.6, |k| r is about 2.6e-7 here, so the dynamic corrections to the static
  // limits stay under the 1e-6 tolerances.
  const double r = 1e-7;
  const poro_kernels o = evaluate(m, k, field_at(r));
  EXPECT_NEAR((o.u(4, 4) * (4.0 * kPi * r)).real(), -1.0, 1e-6);
  EXPECT_NEAR((o.u(4, 4) * (4.0 * kPi * r)).imag(), 0.0, 1e-6);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      // kDir holds the direction cosines of the separation, since it has unit length, and
      // therefore stands in for the derivatives of r in Kelvin's formula.
      const cplx kelvin = ((3.0 - 4.0 * m.nu) * (i == j ? 1.0 : 0.0) + kDir[i - 1] * kDir[j - 1]) /
                          (16.0 * kPi * m.mu * (1.0 - m.nu) * r);
      // The second term grows like the singularity itself and equals 10 at r = 1e-7, so the bound
      // does not collapse for entries with a small Kelvin value.
      EXPECT_LE(std::abs(o.u(i, j) - kelvin), 1e-6 * std::abs(kelvin) + 1e-6 / r) << i << j;
    }
}

TEST(Poroelastic, SymmetryAndOddCoupling) {
  const biot_case m;
  const vec3c k = m.wave_numbers();
  const point x = field_at(0.9);
  const poro_kernels o = evaluate(m, k, x);
  // Source and field exchanged: the direction reverses.
  blk4 u, t;
  // Only the two points are swapped; the normal stays the same. The solid block is even in the
  // separation and must come back unchanged, while the coupling entries are odd, so below they are
  // compared by sum instead of difference.
  sfnosing(m.w, m.mu, m.nu, m.q, m.rr, m.gamma(), m.kappa(), m.theta(), m.jota(), m.zeta(), k,
           identity3(), u, t, x[0], x[1], x[2], normal(), kSource[0], kSource[1], kSource[2]);
  const double s = std::abs(o.u(1, 1));
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(o.u(i, j), o.u(j, i));
      EXPECT_LE(std::abs(u(i, j) - o.u(i, j)), 1e-14 * s);
    }
    EXPECT_LE(std::abs(u(i, 4) + o.u(i, 4)), 1e-14 * s);
    EXPECT_LE(std::abs(u(4, i) + o.u(4, i)), 1e-14 * s);
  }
}

TEST(Poroelastic, EachKernelLeavesTheOthersEntries) {
  const biot_case m;
  const vec3c k = m.wave_numbers();
  const point x = field_at(0.6);
  const vec3r n = normal();
  // A sentinel that the kernels have no reason to produce: an entry still exactly equal to it was
  // not written.
  const cplx mark(-3.0, 5.0);
  blk4 u, t;
  for (auto& e : t.v) e = mark;
  sfnosing(m.w, m.mu, m.nu, m.q, m.rr, m.gamma(), m.kappa(), m.theta(), m.jota(), m.zeta(), k,
           identity3(), u, t, kSource[0], kSource[1], kSource[2], n, x[0], x[1], x[2]);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(t(i, j), mark);
  // The first call has overwritten the fluid entries, so the whole block is marked again before
  // the second kernel is checked.
  for (auto& e : t.v) e = mark;
  mat3c treg;
  mat3r ts1, ts2;
  sfsing(m.w, m.mu, m.nu, m.q, m.rr, m.kappa(), m.theta(), k, identity3(), treg, ts1, ts2, t,
         kSource[0], kSource[1], kSource[2], n, x[0], x[1], x[2]);
  // Running to 4 covers the corner entry (4, 4) together with the rest of the fluid row and
  // column.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(t(i, 4), mark);
    EXPECT_EQ(t(4, i), mark);
  }
  // The static parts are those of the viscoelastic kernel with the drained,
  // real Poisson ratio, and the three parts add up to the solid block.
  blk4 tv;
  mat3c vs1, vs2, vreg;
  fundlo(m.nu, k, identity3(), tv, vs1, vs2, vreg, kSource[0], kSource[1], kSource[2], n, x[0],
         x[1], x[2]);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      // ts1 is real and vs1 complex, hence the conversion. Exact equality also demands that the
      // imaginary part of the viscoelastic static kernel is zero for a real Poisson ratio.
      EXPECT_EQ(cplx(ts1(i, j)), vs1(i, j));
      EXPECT_EQ(cplx(ts2(i, j)), vs2(i, j));
      EXPECT_LE(std::abs(t(i, j) - treg(i, j) - ts1(i, j) - ts2(i, j)), 1e-15 * std::abs(ts1(1, 1)));
    }
}

TEST(Poroelastic, SeriesAndClosedFormsAgreeAtTheSwitches) {
  const biot_case m;
  const vec3c k = m.wave_numbers();
  for (int w = 1; w <= 3; ++w)
    for (double sw : {0.25, 0.5}) {
      // Puts |k(w)| r right at the switch value. The two radii differ by only 2e-12 relative, so
      // the true change of the kernels is far below 1e-8 and a larger jump means that the two
      // evaluation branches disagree.
      const double r0 = sw / std::abs(k(w));
      const poro_kernels a = evaluate(m, k, field_at(r0 * (1.0 - 1e-12)));
      const poro_kernels b = evaluate(m, k, field_at(r0 * (1.0 + 1e-12)));
      double du = 0, su = 0, dt = 0, st = 0;
      for (int e = 0; e < 16; ++e) {
        // Largest jump and largest entry are tracked separately over the whole block, so small
        // entries are judged against the dominant one.
        du = std::max(du, std::abs(a.u.v[e] - b.u.v[e]));
        su = std::max(su, std::abs(b.u.v[e]));
        dt = std::max(dt, std::abs(a.t.v[e] - b.t.v[e]));
        st = std::max(st, std::abs(b.t.v[e]));
      }
      EXPECT_LT(du / su, 1e-8) << "wave " << w << " at " << sw;
      EXPECT_LT(dt / st, 1e-8) << "wave " << w << " at " << sw;
    }
}

}  // namespace
}  // namespace zk
