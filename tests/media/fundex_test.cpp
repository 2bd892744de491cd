// Viscoelastic fundamental solution: Navier equation, Kelvin limit,
// symmetry, continuity across the series switch, Hooke's law for the
// traction kernel and its static/regular split.
#include <gtest/gtest.h>

#include <cmath>

#include "media/fundamental.hpp"
#include "media/kernel_fd.hpp"

namespace zk {
namespace {

using test::point;
using test::identity3;
using test::resp;

// Each test builds a solid whose constructor turns a chosen product kr into complex wave numbers,
// places a field point at distance r along one fixed direction, and evaluates fundex for
// displacements or fundlo for tractions. Small wrappers supply the shared source, normal and
// identity arguments, so a test varies only the material and the point. The results are then
// compared with finite differences, with a closed static formula, or with a second evaluation. In
// both kernels the first index is the force direction and the second the component.
constexpr double kPi = 3.141592653589793;

// A viscoelastic solid whose shear wave number has modulus kr/r.
struct solid {
  cplx nu, mu;
  double rho = 1.5;
  vec3c k;
  solid(cplx nu_, cplx mu_, double kr, double r) : nu(nu_), mu(mu_) {
    // The frequency w stays real and is scaled by |1/cS|, so |k(3)| r = kr exactly while k(3)
    // keeps the phase that the complex mu gives it. With nu = 0.3 the factor for k(1) is sqrt(0.4
    // / 1.4) = 0.535; kr = 0 makes both wave numbers zero.
    const cplx slow = std::sqrt(rho / mu);                 // 1/cS
    const double w = kr / (r * std::abs(slow));
    k(3) = w * slow;
    k(1) = k(3) * std::sqrt((1.0 - 2.0 * nu) / (2.0 - 2.0 * nu));  // w / cP
  }
  cplx lambda() const { return 2.0 * mu * nu / (1.0 - 2.0 * nu); }
  // Since k(3)^2 = w^2 rho / mu, this recovers the inertia factor without storing w.
  cplx rho_w2() const { return mu * k(3) * k(3); }
};

const point kSource = {0.3, -0.2, 0.5};
// The length must be exactly one (0.2304 + 0.36 + 0.4096 = 1): field_at takes r as the true
// distance, and kelvin uses these components as the derivatives r,i.
const double kDir[3] = {0.48, 0.6, -0.64};  // unit vector from source to field point
vec3r normal() {
  vec3r n;
  n(1) = 0.6;
  n(2) = 0.0;
  n(3) = 0.8;
  return n;
}
point field_at(double r) {
  return {kSource[0] + r * kDir[0], kSource[1] + r * kDir[1], kSource[2] + r * kDir[2]};
}

blk4 displacement(const solid& s, const point& x) {
  blk4 u;
  fundex(s.nu, s.mu, s.k, identity3(), u, kSource[0], kSource[1], kSource[2], x[0], x[1], x[2]);
  return u;
}

struct traction {
  blk4 t;
  // On the 3 x 3 block t = treg + ts1 + ts2, with ts1 the symmetric and ts2 the antisymmetric
  // static part.
  mat3c ts1, ts2, treg;
};
traction tractions(const solid& s, const point& x) {
  traction o;
  // No shear modulus is passed: the mu of Hooke's law cancels the 1/mu of the displacement kernel,
  // leaving nu and the wave numbers.
  fundlo(s.nu, s.k, identity3(), o.t, o.ts1, o.ts2, o.treg, kSource[0], kSource[1], kSource[2],
         normal(), x[0], x[1], x[2]);
  return o;
}

// Response to a unit force along i: the displacement components at x.
auto row_of_fundex(const solid& s, int i) {
  // The solid is captured by reference, so it must outlive the returned callable.
  return [&s, i](const point& x) {
    const blk4 u = displacement(s, x);
    return resp<3>{u(i, 1), u(i, 2), u(i, 3)};
  };
}

struct medium_case {
  cplx nu, mu;
  double kr;
};
const medium_case kCases[] = {
    {0.3, cplx(2.0, 0.2), 0.2},   {0.3, cplx(2.0, 0.2), 1.0},  {0.3, cplx(2.0, 0.2), 5.0},
    {cplx(0.35, -0.02), cplx(1.0, 0.05), 0.2}, {cplx(0.35, -0.02), cplx(1.0, 0.05), 1.0},
    {cplx(0.35, -0.02), cplx(1.0, 0.05), 5.0}, {0.25, cplx(3.0, 0.3), 0.39},
};

TEST(Fundex, SatisfiesNavierEquationAwayFromTheSource) {
  const double r = 0.8;
  for (const auto& c : kCases) {
    const solid s(c.nu, c.mu, c.kr, r);
    // The step follows the shorter of the distance and the inverse wave number: 1.6e-3 for kr up
    // to 1, but 3.2e-4 at kr = 5.
    const double h = 2e-3 * std::min(r, r / c.kr);
    for (int i = 1; i <= 3; ++i) {
      const auto d = test::differentiate<3>(row_of_fundex(s, i), field_at(r), h);
      for (int j = 0; j < 3; ++j) {
        cplx lap = 0.0, grad_div = 0.0;
        for (int a = 0; a < 3; ++a) {
          // The first two indices of hess are the derivative directions and the last is the
          // displacement component.
          lap += d.hess[a][a][j];
          grad_div += d.hess[j][a][a];
        }
        const cplx t1 = s.mu * lap, t2 = (s.lambda() + s.mu) * grad_div, t3 = s.rho_w2() * d.f[j];
        const double scale = std::abs(t1) + std::abs(t2) + std::abs(t3);
        EXPECT_LT(test::rel(t1 + t2 + t3, scale), 1e-6) << "kr=" << c.kr << " i=" << i << " j=" << j;
      }
    }
  }
}

// Kelvin's static solution ((3 - 4nu) delta_ij + r,i r,j) / (16 pi mu (1 - nu) r).
cplx kelvin(cplx nu, cplx mu, double r, int i, int j) {
  return ((3.0 - 4.0 * nu) * (i == j ? 1.0 : 0.0) + kDir[i - 1] * kDir[j - 1]) /
         (16.0 * kPi * mu * (1.0 - nu) * r);
}

TEST(Fundex, StaticLimitIsKelvinSolution) {
  const cplx nu = 0.3, mu(2.0, 0.2);
  const double r = 1.7;
  // The first dynamic correction to the static solution is linear in kr, so the tolerances grow
  // with it; only kr = 0 can be held to rounding.
  struct { double kr, tol; } lim[] = {{0.0, 1e-14}, {1e-7, 1e-6}, {1e-4, 1e-3}};
  for (auto l : lim) {
    const solid s(nu, mu, l.kr, r);
    const blk4 u = displacement(s, field_at(r));
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        const cplx k = kelvin(nu, mu, r, i, j);
        EXPECT_LE(std::abs(u(i, j) - k), l.tol * std::abs(kelvin(nu, mu, r, 1, 1)))
            << "kr=" << l.kr << " " << i << j;
        EXPECT_TRUE(std::isfinite(u(i, j).real()));
      }
  }
}

TEST(Fundex, SymmetricAndReciprocal) {
  const solid s(cplx(0.35, -0.02), cplx(1.0, 0.05), 1.3, 1.0);
  const point x = field_at(1.0);
  const blk4 u = displacement(s, x);
  blk4 v;
  // Swapping source and field point reverses the direction vector, which leaves products of two of
  // its components unchanged.
  fundex(s.nu, s.mu, s.k, identity3(), v, x[0], x[1], x[2], kSource[0], kSource[1], kSource[2]);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(u(i, j), u(j, i));
      EXPECT_LE(std::abs(u(i, j) - v(i, j)), 1e-15 * std::abs(u(1, 1)));
    }
}

TEST(Fundex, FourthRowAndColumnAreZeroWhateverTheyHeld) {
  const solid s(0.3, cplx(2.0, 0.2), 1.0, 1.0);
  blk4 u;
  traction o;
  // Nonzero filler makes any entry that the kernels fail to write show up in the zero checks.
  for (auto& e : u.v) e = cplx(7.0, -7.0);
  for (auto& e : o.t.v) e = cplx(7.0, -7.0);
  const point x = field_at(1.0);
  fundex(s.nu, s.mu, s.k, identity3(), u, kSource[0], kSource[1], kSource[2], x[0], x[1], x[2]);
  fundlo(s.nu, s.k, identity3(), o.t, o.ts1, o.ts2, o.treg, kSource[0], kSource[1], kSource[2],
         normal(), x[0], x[1], x[2]);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(u(4, k), 0.0);
    EXPECT_EQ(u(k, 4), 0.0);
    EXPECT_EQ(o.t(4, k), 0.0);
    EXPECT_EQ(o.t(k, 4), 0.0);
  }
}

double max_abs_diff(const blk4& a, const blk4& b, double& scale) {
  double d = 0.0;
  scale = 0.0;
  for (int i = 0; i < 16; ++i) {
    d = std::max(d, std::abs(a.v[i] - b.v[i]));
    scale = std::max(scale, std::abs(b.v[i]));
  }
  return d;
}

TEST(Fundex, SeriesAndClosedFormsAgreeAtTheSwitch) {
  // r just below and just above |k r| = 0.4, for the shear wave and for the
  // (slower-decaying, smaller) compressional wave number.
  const solid s(0.3, cplx(2.0, 0.2), 1.0, 1.0);
  // The threshold is the single-precision 0.4, about 6e-9 above the double value. The 1e-12
  // offsets below are much finer, so a plain double 0.4 would put both points on the same side.
  const double sw = static_cast<double>(0.4f);
  for (double kabs : {std::abs(s.k(3)), std::abs(s.k(1))}) {
    const double r0 = sw / kabs;
    const point below = field_at(r0 * (1.0 - 1e-12)), above = field_at(r0 * (1.0 + 1e-12));
    double scale;
    // This call also sets scale, so it must finish before the ratio is formed; the traction
    // comparison then overwrites it.
    const double du = max_abs_diff(displacement(s, below), displacement(s, above), scale);
    EXPECT_LT(du / scale, 1e-7);
    const double dt = max_abs_diff(tractions(s, below).t, tractions(s, above).t, scale);
    EXPECT_LT(dt / scale, 1e-7);
  }
}

// T*(i,j) = mu [ (lambda/mu) div u delta_jk + u_j,k + u_k,j ] n_k for the
// displacement field u_j = U*(i,j) of a unit force along i.
TEST(Fundlo, IsHookeLawOfTheDisplacementKernel) {
  const vec3r n = normal();
  const double r = 0.8;
  medium_case cases[std::size(kCases) + 1];
  std::copy(std::begin(kCases), std::end(kCases), cases);
  // The extra case is nearly static; its step is limited by r, not by the very long wavelength.
  cases[std::size(kCases)] = {0.3, cplx(2.0, 0.2), 1e-4};
  for (const auto& c : cases) {
    const solid s(c.nu, c.mu, c.kr, r);
    const point x = field_at(r);
    const traction o = tractions(s, x);
    const double h = 2e-3 * std::min(r, r / c.kr);
    for (int i = 1; i <= 3; ++i) {
      const auto d = test::differentiate<3>(row_of_fundex(s, i), x, h);
      const cplx div = d.grad[0][0] + d.grad[1][1] + d.grad[2][2];
      for (int j = 0; j < 3; ++j) {
        cplx t = s.lambda() * div * n(j + 1);
        for (int k = 0; k < 3; ++k) t += s.mu * (d.grad[k][j] + d.grad[j][k]) * n(k + 1);
        // The (1, 1) term keeps the tolerance from vanishing for components that are themselves
        // close to zero.
        EXPECT_LT(std::abs(o.t(i, j + 1) - t), 1e-8 * std::abs(o.t(1, 1)) + 1e-8 * std::abs(t))
            << "kr=" << c.kr << " i=" << i << " j=" << j + 1;
      }
    }
  }
}

TEST(Fundlo, SplitAddsUpAndHasTheStaticSymmetries) {
  for (cplx nu : {cplx(0.3, 0.0), cplx(0.35, -0.02)}) {
    const solid s(nu, cplx(1.0, 0.05), 2.0, 1.0);
    const traction o = tractions(s, field_at(1.0));
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        const cplx sum = o.treg(i, j) + o.ts1(i, j) + o.ts2(i, j);
        EXPECT_LE(std::abs(sum - o.t(i, j)), 1e-14 * std::abs(o.ts1(1, 1)));
        EXPECT_EQ(o.ts1(i, j), o.ts1(j, i));
        EXPECT_EQ(o.ts2(i, j), -o.ts2(j, i));
        // The static parts depend on the material through nu alone, so a real nu must give real
        // values even though mu is complex.
        if (nu.imag() == 0.0) {
          EXPECT_EQ(o.ts1(i, j).imag(), 0.0);
          EXPECT_EQ(o.ts2(i, j).imag(), 0.0);
        } else {
          EXPECT_NE(o.ts1(i, i).imag(), 0.0);
        }
      }
  }
}

TEST(Fundlo, RegularPartStaysBoundedAsTheDistanceVanishes) {
  // treg ~ k^2: bounded as r -> 0 while the static parts grow like 1/r^2.
  const solid s(0.3, cplx(2.0, 0.2), 1.0, 1.0);  // |k3| = 1
  double prev = 0.0;
  for (double r : {1e-2, 1e-4, 1e-6}) {
    const traction o = tractions(s, field_at(r));
    double m = 0.0;
    for (auto& e : o.treg.v) m = std::max(m, std::abs(e));
    EXPECT_LT(m, 1.0) << r;
    // Multiplying by r^2 removes the static growth, so one lower bound serves all three distances.
    EXPECT_GT(std::abs(o.ts1(1, 1)) * r * r, 1e-3) << r;
    // The first distance has nothing to compare with; later ones may differ from their predecessor
    // by about 5 percent, which shows a finite limit.
    if (prev > 0.0) {
      EXPECT_LT(std::abs(m - prev), 0.05 * prev + 1e-12);
    }
    prev = m;
  }
}

TEST(Fundlo, ZeroFrequencyGivesTheStaticKernel) {
  const solid s(0.3, cplx(2.0, 0.2), 0.0, 1.0);
  const traction o = tractions(s, field_at(0.7));
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(o.treg(i, j), 0.0);
      EXPECT_TRUE(std::isfinite(o.t(i, j).real()));
      EXPECT_LE(std::abs(o.t(i, j) - o.ts1(i, j) - o.ts2(i, j)), 1e-15 * std::abs(o.ts1(1, 1)));
    }
}

}  // namespace
}  // namespace zk
