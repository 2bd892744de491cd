// Cost of the singular integration of one element for one collocation point
// (the most expensive element integration): locin at a corner, a mid-side
// and the centre node of a curved quadrilateral, locin1te at a moved point,
// for the viscoelastic and water kernels.
#include <benchmark/benchmark.h>

#include "bem/singular.hpp"
#include "model/codes.hpp"

namespace {

struct curved_quad {
  double x[9], y[9], z[9];
  curved_quad() {
    const double xi[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0}, eta[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
    for (int k = 0; k < 9; ++k) {
      x[k] = xi[k] + 0.1 * eta[k] * eta[k];
      y[k] = eta[k];
      z[k] = 0.2 * xi[k] * xi[k] - 0.1 * eta[k] * eta[k];
    }
  }
};

zk::medium_s medium(int ktdom) {
  zk::medium_s m;
  m.ktdom = ktdom;
  m.xnu = 0.25;
  m.ge = {1.0, 0.05};
  m.xkd(1) = {0.6, -0.02};
  m.xkd(3) = {1.1, -0.04};
  m.zsl = 50;
  for (int i = 1; i <= 3; ++i) m.delta(i, i) = 1;
  m.lo = ktdom == zk::agua ? 4 : 1;
  m.hi = ktdom == zk::agua ? 4 : 3;
  return m;
}

void BM_locin(benchmark::State& st) {
  const curved_quad q;
  const zk::medium_s m = medium(static_cast<int>(st.range(0)));
  const int kloc = static_cast<int>(st.range(1));
  zk::elem_block hel, gel;
  for (auto _ : st) {
    zk::locin(m, q.x, q.y, q.z, hel, gel, kloc, 9, 1.0, 2);
    benchmark::DoNotOptimize(hel.v[0]);
  }
}
BENCHMARK(BM_locin)->ArgsProduct({{zk::viscoelastico, zk::agua}, {1, 2, 9}});

void BM_locin1te(benchmark::State& st) {
  const curved_quad q;
  const zk::medium_s m = medium(static_cast<int>(st.range(0)));
  const double s = 0.3, t = -0.2;
  auto l = [](int a, double u) { return a == 0 ? u * (u - 1) / 2 : a == 1 ? 1 - u * u : u * (u + 1) / 2; };
  const int ia[9] = {0, 1, 2, 2, 2, 1, 0, 0, 1}, ib[9] = {0, 0, 0, 1, 2, 2, 2, 1, 1};
  double fic[9], xp[3] = {0, 0, 0};
  for (int k = 0; k < 9; ++k) {
    fic[k] = l(ia[k], s) * l(ib[k], t);
    xp[0] += fic[k] * q.x[k];
    xp[1] += fic[k] * q.y[k];
    xp[2] += fic[k] * q.z[k];
  }
  zk::elem_block hel, gel;
  for (auto _ : st) {
    zk::locin1te(m, q.x, q.y, q.z, hel, gel, xp, s, t, fic, 1.0, 2, 9);
    benchmark::DoNotOptimize(hel.v[0]);
  }
}
BENCHMARK(BM_locin1te)->Arg(zk::viscoelastico)->Arg(zk::agua);

}  // namespace

BENCHMARK_MAIN();
