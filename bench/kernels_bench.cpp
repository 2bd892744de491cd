// Evaluations per second of the kernel pairs used by the boundary-element
// integration, at random points whose |k r| is spread log-uniformly over
// 0.01 to 10 (so both the series and the closed forms are exercised): the
// public kernels one after the other, each with its full output (the split
// of the traction kernel included), and the evaluation the regular and
// near-singular integrators make at one Gauss point (both kernels of the
// medium at once, the full traction kernel only, the medium's constants
// formed beforehand).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bem/kernel_dispatch.hpp"
#include "media/fundamental.hpp"
#include "model/codes.hpp"

namespace {

using zk::cplx;

struct sample {
  double xc[3], xf[3];
  zk::vec3r n;
};

// Points at distances r with |k_ref| r log-uniform in [0.01, 10].
std::vector<sample> samples(double kref) {
  std::mt19937_64 gen(2024);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<sample> v(4096);
  for (auto& s : v) {
    const double r = std::pow(10.0, -2.0 + 1.5 * (u(gen) + 1.0)) / kref;
    double d[3], dn = 0, nn = 0;
    for (int a = 0; a < 3; ++a) {
      d[a] = u(gen);
      dn += d[a] * d[a];
    }
    for (int a = 0; a < 3; ++a) {
      s.xc[a] = u(gen);
      s.xf[a] = s.xc[a] + r * d[a] / std::sqrt(dn);
    }
    for (int a = 1; a <= 3; ++a) {
      s.n(a) = u(gen);
      nn += s.n(a) * s.n(a);
    }
    for (int a = 1; a <= 3; ++a) s.n(a) /= std::sqrt(nn);
  }
  return v;
}

zk::mat3r identity() {
  zk::mat3r d;
  for (int i = 1; i <= 3; ++i) d(i, i) = 1.0;
  return d;
}

void BM_fundex_fundlo(benchmark::State& st) {
  zk::vec3c k;
  k(1) = cplx(0.5345, -0.0267);  // compressional, nu = 0.3
  k(3) = cplx(1.0, -0.05);       // shear: the reference wave
  const cplx nu(0.3, 0.0), mu(2.0e7, 2.0e6);
  const auto pts = samples(std::abs(k(3)));
  const zk::mat3r d = identity();
  zk::blk4 u, t;
  zk::mat3c s1, s2, reg;
  std::size_t i = 0;
  for (auto _ : st) {
    const sample& s = pts[i++ & 4095];
    zk::fundex(nu, mu, k, d, u, s.xc[0], s.xc[1], s.xc[2], s.xf[0], s.xf[1], s.xf[2]);
    zk::fundlo(nu, k, d, t, s1, s2, reg, s.xc[0], s.xc[1], s.xc[2], s.n, s.xf[0], s.xf[1], s.xf[2]);
    benchmark::DoNotOptimize(u);
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(reg);
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_fundex_fundlo);

void BM_sfnosing_sfsing(benchmark::State& st) {
  // A saturated soil at one frequency: wave numbers and Biot coefficients
  // of a representative medium (fast, slow diffusive and shear waves).
  const double w = 1.5, nu = 0.25, q = 0.5, rr = 0.8;
  const cplx mu(1.0, 0.08), jota(-2.1, -1.3), zeta(0.06, 0.35), gam(-0.69, -0.35),
      kappa(1.16, 1.9), theta(0.43, -0.53);
  zk::vec3c k;
  k(1) = cplx(0.9245, -0.0230);
  k(2) = cplx(2.1004, -1.5370);
  k(3) = cplx(2.0654, -0.1381);
  const auto pts = samples(std::abs(k(3)));
  const zk::mat3r d = identity();
  zk::blk4 u, t;
  zk::mat3c reg;
  zk::mat3r s1, s2;
  std::size_t i = 0;
  for (auto _ : st) {
    const sample& s = pts[i++ & 4095];
    zk::sfnosing(w, mu, nu, q, rr, gam, kappa, theta, jota, zeta, k, d, u, t, s.xc[0], s.xc[1],
                 s.xc[2], s.n, s.xf[0], s.xf[1], s.xf[2]);
    zk::sfsing(w, mu, nu, q, rr, kappa, theta, k, d, reg, s1, s2, t, s.xc[0], s.xc[1], s.xc[2],
               s.n, s.xf[0], s.xf[1], s.xf[2]);
    benchmark::DoNotOptimize(u);
    benchmark::DoNotOptimize(t);
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_sfnosing_sfsing);

// The integrators' evaluation at one point, for a medium (viscoelastic or
// poroelastic, with the constants of the two benchmarks above).
void BM_integration_point(benchmark::State& st) {
  zk::medium_s m;
  m.delta = identity();
  if (st.range(0) == zk::viscoelastico) {
    m.ktdom = zk::viscoelastico;
    m.xkd(1) = cplx(0.5345, -0.0267);
    m.xkd(3) = cplx(1.0, -0.05);
    m.xnu = cplx(0.3, 0.0);
    m.ge = cplx(2.0e7, 2.0e6);
    m.lo = 1;
    m.hi = 3;
  } else {
    m.ktdom = zk::poroelastico;
    m.fr = 1.5;
    m.rxnu = 0.25;
    m.cq = 0.5;
    m.cr = 0.8;
    m.ge = cplx(1.0, 0.08);
    m.jota = cplx(-2.1, -1.3);
    m.zeta = cplx(0.06, 0.35);
    m.thgamma = cplx(-0.69, -0.35);
    m.thk = cplx(1.16, 1.9);
    m.theta = cplx(0.43, -0.53);
    m.xkd(1) = cplx(0.9245, -0.0230);
    m.xkd(2) = cplx(2.1004, -1.5370);
    m.xkd(3) = cplx(2.0654, -0.1381);
  }
  const auto pts = samples(std::abs(m.xkd(3)));
  const zk::medium_kernels mk(m);
  zk::kernel_out k;
  std::size_t i = 0;
  for (auto _ : st) {
    const sample& s = pts[i++ & 4095];
    zk::eval_kernels(mk, s.xc, s.xf, s.n, k, zk::kernel_parts::full);
    benchmark::DoNotOptimize(k);
  }
  st.SetItemsProcessed(st.iterations());
  st.SetLabel(st.range(0) == zk::viscoelastico ? "viscoelastic" : "poroelastic");
}
BENCHMARK(BM_integration_point)->Arg(zk::viscoelastico)->Arg(zk::poroelastico);

}  // namespace

BENCHMARK_MAIN();
