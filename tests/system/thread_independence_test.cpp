// The system of one frequency must not depend on how the contours of a
// domain are shared out among threads: every element block is added into
// the same entries whatever the thread that computes it, so assemblies with
// one and with several threads agree up to the rounding of the order of the
// additions.  A lost or doubled addition (two threads writing one entry at
// once) shows as a difference of the size of the entry itself.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driver/stages.hpp"
#include "input/input_helpers.hpp"
#include "system/mesh_builder.hpp"
#include "system/pile_ground.hpp"

namespace zk {
namespace {

// Cuts every contour after the first into contours of `per` elements, so
// that several threads share the free surface.
void cut_free_surface(test::mesh_t& mesh, int per) {
  std::vector<std::pair<int, int>> cut = {mesh.contour_ranges.front()};
  for (std::size_t c = 1; c < mesh.contour_ranges.size(); ++c)
    for (int a = mesh.contour_ranges[c].first; a <= mesh.contour_ranges[c].second; a += per)
      cut.push_back({a, std::min(mesh.contour_ranges[c].second, a + per - 1)});
  mesh.contour_ranges = cut;
}

struct assembled {
  farray<cplx, 2> amat, bmat;
};

assembled assemble_with(int threads) {
  assembled s;
  s.amat.allocate("amat", cm.ngdl, cm.ngdl);
  s.bmat.allocate("bmat", cm.ngdl, cm.nhipmax);
  const int saved = omp_get_max_threads();
  omp_set_num_threads(threads);
  testing::internal::CaptureStdout();
  sistema_s(s.amat, s.bmat, 1);
  testing::internal::GetCapturedStdout();
  omp_set_num_threads(saved);
  return s;
}

// Largest entrywise difference of two arrays, relative to the larger of
// the entry and 1e-3 of the array's largest entry (entries far smaller
// than that are sums of cancelling terms of the larger size).
double relative_difference(const farray<cplx, 2>& a, const farray<cplx, 2>& b, int ncols) {
  double amax = 0.0;
  for (int j = 1; j <= ncols; ++j)
    for (std::int64_t i = 1; i <= a.extent(1); ++i) amax = std::max(amax, std::abs(a(i, j)));
  double worst = 0.0;
  for (int j = 1; j <= ncols; ++j)
    for (std::int64_t i = 1; i <= a.extent(1); ++i) {
      const double scale = std::max(std::abs(a(i, j)), 1e-3 * amax);
      worst = std::max(worst, std::abs(a(i, j) - b(i, j)) / scale);
    }
  return worst;
}

TEST(ThreadIndependence, OneAndFourThreadsAssembleTheSameSystem) {
  auto mesh = test::disk_on_halfspace(1.0, 4.0, 2, 3);
  cut_free_surface(mesh, 2);  // disk + 6 free-surface contours
  test::impedance_run run;
  run.a0 = {0.5};
  run.damping = 0.05;
  run.iproblemtype = 1;
  input_test::read_input_text(test::impedance_input(mesh, run));
  input_test::number_system();
  cm.fr = cm.ao(1) * cm.frre;
  modamort();

  const assembled serial = assemble_with(1);
  double amax = 0.0;
  for (int j = 1; j <= cm.ngdl; ++j) amax = std::max(amax, std::abs(serial.amat(j, j)));
  ASSERT_GT(amax, 0.0);
  for (int repeat = 0; repeat < 3; ++repeat) {
    const assembled parallel = assemble_with(4);
    EXPECT_LT(relative_difference(serial.amat, parallel.amat, cm.ngdl), 1e-12);
    EXPECT_LT(relative_difference(serial.bmat, parallel.bmat, cm.nhip), 1e-12);
  }
}

TEST(ThreadIndependence, PileGroupAssemblesTheSameSystemWithOneAndEightThreads) {
  // A 3 x 3 group (quarter model: four lines, on the axis, on each plane of
  // symmetry and off both) under a vertical SH wave, heads below the
  // surface; the load-line loop hands the lines to the threads.
  test::ground_model g;
  g.mesh = test::graded_square(0.5, 10.0, 4);
  g.g = 1.0, g.nu = 0.3, g.damping = 0.05;
  g.a0 = {0.5};
  g.wave = "1 SH 0.0 1\n";
  g.strata = "1\n1\n";
  g.alfa = test::impedance_signs(2);
  const double s = 3.0;
  int node = test::first_line_node(g);
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {s, 0.0}, {0.0, s}, {s, s}}) {
    g.deck.piles.push_back(test::round_pile(node, node + 8, {x, y, -8.5}, {x, y, -0.5}, 1.0, 1000.0));
    node += 9;
  }
  test::read_model(test::ground_input(g));
  cm.fr = cm.ao(1) * cm.frre;
  modamort();
  const assembled serial = assemble_with(1);
  const assembled parallel = assemble_with(8);
  EXPECT_LT(relative_difference(serial.amat, parallel.amat, cm.ngdl), 1e-12);
  EXPECT_LT(relative_difference(serial.bmat, parallel.bmat, cm.nhip), 1e-12);
}

}  // namespace
}  // namespace zk
