// Element integrations per second on one core: regular integration with the
// 4-, 6- and 10-point rules (geometry computed once, outside the timing) and
// near-singular integration with the gathered 20 x 20 rule (which computes
// its own geometry and nearest point at every call), for a viscoelastic and
// a poroelastic element.  Run: build/element_integration_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "../tests/bem/element_cases.hpp"
#include "bem/distance.hpp"
#include "bem/integrate.hpp"
#include "model/codes.hpp"

namespace {

using namespace zk;

medium_s bench_medium(int ktdom) {
  return ktdom == viscoelastico ? test::viscoelastic_medium() : test::poroelastic_medium();
}

// A curved element of about 2 x 2: quadrilateral (9 nodes) or triangle (6).
void bench_element(int nnod, double* xe, double* ye, double* ze) {
  for (int k = 0; k < nnod; ++k) {
    const double u = nnod == 9 ? quad9_xi[k] : 2 * tri6_l1[k] - 1;
    const double v = nnod == 9 ? quad9_eta[k] : 2 * tri6_l2[k] - 1;
    xe[k] = u + 0.1 * v;
    ye[k] = v - 0.05 * u;
    ze[k] = 0.2 * (xe[k] * xe[k] + ye[k] * ye[k]);
  }
}

// args: medium type, node count, order.
void BM_ElementIntegration(benchmark::State& state) {
  const medium_s m = bench_medium(static_cast<int>(state.range(0)));
  const int nnod = static_cast<int>(state.range(1));
  const int npg = static_cast<int>(state.range(2));
  double xe[9], ye[9], ze[9];
  bench_element(nnod, xe, ye, ze);
  static elem_geom geo;
  static nearsing_work work;
  etaxjadp(nnod, xe, ye, ze, geo);
  // Collocation points at the distances that call for each order.
  const double height = npg == 20 ? 0.2 : (npg == 10 ? 4.0 : 12.0);
  const double xp[3] = {0.1, -0.2, height};
  elem_block hel, gel;
  for (auto _ : state) {
    if (npg == 20)
      extelldp(m, xp, xe, ye, ze, hel, gel, nnod, 1.0, 2, work);
    else
      extin(m, geo.rule(npg), xp, hel, gel, nnod, npg);
    benchmark::DoNotOptimize(hel.v[0]);
    benchmark::DoNotOptimize(gel.v[0]);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string(m.ktdom == viscoelastico ? "viscoelastic" : "poroelastic") +
                 (nnod == 9 ? " quad9" : " tri6") + " order " + std::to_string(npg));
}

void element_cases(benchmark::internal::Benchmark* b) {
  for (int kt : {viscoelastico, poroelastico})
    for (int nnod : {9, 6})
      for (int npg : {4, 6, 10, 20}) b->Args({kt, nnod, npg});
}

BENCHMARK(BM_ElementIntegration)->Apply(element_cases);

// The grid search for the nearest point alone (part of every near-singular
// integration).
void BM_Eledistan(benchmark::State& state) {
  const int nnod = static_cast<int>(state.range(0));
  double xe[9], ye[9], ze[9];
  bench_element(nnod, xe, ye, ze);
  const double xp[3] = {0.1, -0.2, 0.2};
  double xi, eta, d;
  for (auto _ : state) {
    eledistan(nnod, xp, xe, ye, ze, xi, eta, d);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Eledistan)->Arg(9)->Arg(6);

}  // namespace

BENCHMARK_MAIN();
