// Scalar kernels: Helmholtz equation and free surface of the water kernel,
// the coupled equations of the two-field kernel, fluxes as normal
// derivatives.
#include <gtest/gtest.h>

#include <cmath>

#include "media/fundamental.hpp"
#include "media/kernel_fd.hpp"

namespace zk {
namespace {

using test::point;
using test::resp;

constexpr double kPi = 3.141592653589793;
// The source lies 1.1 below the surface level kZsl, so the image term is a real part of the
// response in the tests that use both.
const point kSource = {0.2, -0.3, -1.1};
const double kZsl = 0.0;

// Unit length: 0.2304 + 0.36 + 0.4096 = 1, so a gradient projected on it is the normal derivative
// without rescaling.
vec3r normal() {
  vec3r n;
  n(1) = 0.48;
  n(2) = -0.6;
  n(3) = 0.64;
  return n;
}
// Wave numbers left out are zero.
vec3c waves(cplx k1, cplx k2 = 0.0, cplx k3 = 0.0) {
  vec3c k;
  k(1) = k1;
  k(2) = k2;
  k(3) = k3;
  return k;
}

struct pq {
  cplx p, q;
};
pq water(const vec3c& k, const point& xi, const point& x, const vec3r& n, double zsl) {
  pq o;
  sfpot(k, o.p, o.q, xi[0], xi[1], xi[2], n, x[0], x[1], x[2], zsl);
  return o;
}

// Distances from kSource are about 0.71, 3.0 and 0.11, so the checks cover near, middle and far
// points. A source moved onto one of them would hit the singularity.
const point kFields[] = {{0.5, 0.1, -0.6}, {-1.5, 2.0, -0.2}, {0.25, -0.28, -1.0}};

TEST(Sfpot, HelmholtzEquationAndNormalDerivative) {
  const vec3r n = normal();
  // The imaginary parts are negative because the kernels use exp(-i k r): with k = 2 - 0.1i its
  // modulus is exp(-0.1 r), a wave that decays outwards.
  for (cplx k : {cplx(0.3, -0.01), cplx(2.0, -0.1), cplx(6.0, -0.3)})
    for (const point& x : kFields) {
      const vec3c kd = waves(k);
      auto f = [&](const point& y) { return resp<1>{water(kd, kSource, y, n, kZsl).p}; };
      // The step shrinks for short waves: 1e-3 at k = 0.3, but about 1.7e-4 at k = 6.
      const double h = 1e-3 * std::min(1.0, 1.0 / std::abs(k));
      const auto d = test::differentiate<1>(f, x, h);
      const cplx lap = d.hess[0][0][0] + d.hess[1][1][0] + d.hess[2][2][0];
      const cplx k2p = k * k * d.f[0];
      // The second derivatives are summed by magnitude because they largely cancel in the
      // Laplacian.
      const double scale = std::abs(d.hess[0][0][0]) + std::abs(d.hess[1][1][0]) +
                           std::abs(d.hess[2][2][0]) + std::abs(k2p);
      EXPECT_LT(std::abs(lap + k2p), 1e-7 * scale) << k;
      const cplx dpdn = d.grad[0][0] * n(1) + d.grad[1][0] * n(2) + d.grad[2][0] * n(3);
      const pq o = water(kd, kSource, x, n, kZsl);
      EXPECT_LT(std::abs(o.q - dpdn), 1e-8 * std::abs(o.q)) << k;
    }
}

TEST(Sfpot, PressureFreeSurface) {
  const vec3r n = normal();
  const vec3c k = waves(cplx(1.3, -0.05));
  const double zsl = 0.75;
  // Field point on the surface: no pressure, but a flux.
  const pq on = water(k, kSource, {0.9, -0.4, zsl}, n, zsl);
  EXPECT_LT(std::abs(on.p), 1e-17);
  EXPECT_GT(std::abs(on.q), 1e-3);
  // Source on the surface: nothing at all.
  const pq src = water(k, {0.1, 0.2, zsl}, {0.9, -0.4, -0.5}, n, zsl);
  EXPECT_LT(std::abs(src.p), 1e-17);
  EXPECT_LT(std::abs(src.q), 1e-17);
  // Far below the surface the image is negligible: the free-space kernel.
  const point deep_src = {0.0, 0.0, -400.0}, deep_x = {0.3, 0.0, -400.4};
  const pq deep = water(waves(cplx(1.3, -0.05)), deep_src, deep_x, n, zsl);
  const double r = 0.5;
  EXPECT_LT(std::abs(deep.p - std::exp(cplx(0.0, -1.0) * cplx(1.3, -0.05) * r) / (4.0 * kPi * r)),
            1e-12);
}

TEST(Sfpotbi, SelectsTheWaveNumber) {
  const vec3r n = normal();
  // The second wave number is strongly damped and unlike the others, so picking it by mistake
  // would show at once.
  const vec3c k = waves(cplx(1.1, -0.05), cplx(9.0, -9.0), cplx(0.4, -0.02));
  const point x = kFields[0];
  const pq a = water(k, kSource, x, n, kZsl);
  pq b, c;
  sfpotbi(k, b.p, b.q, kSource[0], kSource[1], kSource[2], n, x[0], x[1], x[2], kZsl, 1);
  EXPECT_EQ(a.p, b.p);
  EXPECT_EQ(a.q, b.q);
  sfpotbi(k, c.p, c.q, kSource[0], kSource[1], kSource[2], n, x[0], x[1], x[2], kZsl, 3);
  // sfpot works with the first wave number, so the third is moved there to get the reference
  // value. Equality is exact, not within a tolerance.
  const pq d = water(waves(k(3)), kSource, x, n, kZsl);
  EXPECT_EQ(c.p, d.p);
  EXPECT_EQ(c.q, d.q);
}

// Two coupled fields: the response R to either source satisfies
// lap R_a = sum_b R_b A_ba, whose plane waves have k^2 = eigenvalues of -A.
struct coupled {
  cplx a[2][2];
  vec3c k;
  explicit coupled(cplx a11, cplx a12, cplx a21, cplx a22) : a{{a11, a12}, {a21, a22}} {
    // The eigenvalues of -A have sum -tr and product det, so they are (-tr +- s) / 2. Without
    // coupling, a11 = -2 and a22 = -1 give tr = -3, det = 2, s = 1 and the eigenvalues 2 and 1.
    const cplx tr = a11 + a22, det = a11 * a22 - a12 * a21;
    const cplx s = std::sqrt(tr * tr - 4.0 * det);
    // Of the two square roots, takes the one whose imaginary part is not positive, so that exp(-i
    // k r) does not grow with distance.
    auto outgoing = [](cplx l) {
      cplx kk = std::sqrt(l);
      return kk.imag() > 0 ? -kk : kk;
    };
    k = waves(outgoing((-tr + s) / 2.0), outgoing((-tr - s) / 2.0));
  }
  // The kernel returns one vector per field, indexed by source; the accessors turn that into
  // (source, field) order.
  struct out {
    vec2c ub1, ub2, qb1, qb2;
    cplx u(int s, int f) const { return f == 1 ? ub1(s) : ub2(s); }  // U*(source, field)
    cplx q(int s, int f) const { return f == 1 ? qb1(s) : qb2(s); }
  };
  out eval(const point& x) const {
    out o;
    sfbiesf(k, kSource[0], kSource[1], kSource[2], normal(), x[0], x[1], x[2], a[0][0], a[0][1],
            a[1][0], a[1][1], o.ub1, o.ub2, o.qb1, o.qb2);
    return o;
  }
};

TEST(Sfbiesf, SatisfiesCoupledEquationsAndFluxIsNormalDerivative) {
  const coupled c(cplx(-2.0, 0.3), cplx(0.7, -0.1), cplx(-0.4, 0.05), cplx(-0.9, 0.08));
  const vec3r n = normal();
  for (const point& x : kFields)
    for (int s = 1; s <= 2; ++s) {
      auto f = [&](const point& y) {
        const auto o = c.eval(y);
        return resp<2>{o.u(s, 1), o.u(s, 2)};
      };
      // A fixed step is enough here: the nearest field point is still more than a hundred steps
      // from the source.
      const auto d = test::differentiate<2>(f, x, 1e-3);
      const auto o = c.eval(x);
      for (int a = 0; a < 2; ++a) {
        const cplx lap = d.hess[0][0][a] + d.hess[1][1][a] + d.hess[2][2][a];
        // The field index is the second one of A, the source index the first: for field 1 this is
        // R_1 a11 + R_2 a21. Swapping them would test the transposed system.
        const cplx coup = d.f[0] * c.a[0][a] + d.f[1] * c.a[1][a];
        const double scale = std::abs(d.hess[0][0][a]) + std::abs(d.hess[1][1][a]) +
                             std::abs(d.hess[2][2][a]) + std::abs(coup);
        EXPECT_LT(std::abs(lap - coup), 1e-7 * scale) << s << a;
        const cplx dn = d.grad[0][a] * n(1) + d.grad[1][a] * n(2) + d.grad[2][a] * n(3);
        // Scaled by the flux of the source's own field, as the off-diagonal fluxes can be much
        // smaller.
        EXPECT_LT(std::abs(o.q(s, a + 1) - dn), 1e-8 * std::abs(o.q(s, s))) << s << a;
      }
    }
}

TEST(Sfbiesf, SingularOnTheDiagonalOnlyAndCouplingExchange) {
  const coupled c(cplx(-2.0, 0.3), cplx(0.7, -0.1), cplx(-0.4, 0.05), cplx(-0.9, 0.08));
  const double r = 1e-6;
  const auto o = c.eval({kSource[0] + r, kSource[1], kSource[2]});
  EXPECT_NEAR((o.u(1, 1) * (4.0 * kPi * r)).real(), 1.0, 1e-5);
  EXPECT_NEAR((o.u(2, 2) * (4.0 * kPi * r)).real(), 1.0, 1e-5);
  // A 1/(4 pi r) singularity would be about 8e4 at this distance, so a value below 1 shows that
  // the coupling entries stay bounded.
  EXPECT_LT(std::abs(o.u(1, 2)), 1.0);
  EXPECT_LT(std::abs(o.u(2, 1)), 1.0);
  // a12 <-> a21 exchanges the off-diagonal entries.
  const coupled t(c.a[0][0], c.a[1][0], c.a[0][1], c.a[1][1]);
  const point x = kFields[1];
  const auto p = c.eval(x), q = t.eval(x);
  const double tol = 1e-14 * std::abs(p.u(1, 1));
  EXPECT_LE(std::abs(p.u(1, 2) - q.u(2, 1)), tol);
  EXPECT_LE(std::abs(p.u(2, 1) - q.u(1, 2)), tol);
  EXPECT_LE(std::abs(p.q(2, 1) - q.q(1, 2)), tol);
  EXPECT_LE(std::abs(p.u(1, 1) - q.u(1, 1)), tol);
}

}  // namespace
}  // namespace zk
