// The same whole run with one and with eight threads: the boundary-element
// loop changes only the order of the additions, so every result file agrees
// to rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "system/run_files.hpp"

namespace zk {
namespace {

// Runs the model in its own directory with the given thread count.
std::string run_with_threads(const std::string& model, int threads) {
  const std::string dir = test::scratch_dir("threads" + std::to_string(threads));
  std::ofstream(dir + "/model.dat") << model;
  const auto res = test::run_solver({"-f", "model.dat"}, dir, "", "OMP_NUM_THREADS=" + std::to_string(threads));
  EXPECT_EQ(res.status, 0) << res.err;
  return dir;
}

// Same lines, same numbers per line, and numbers equal to a relative 1e-10
// of the largest number of their line.
void expect_same_numbers(const std::string& a, const std::string& b) {
  const auto la = test::numbers_of_lines(a), lb = test::numbers_of_lines(b);
  ASSERT_FALSE(la.empty()) << a;
  ASSERT_EQ(la.size(), lb.size()) << a;
  for (std::size_t i = 0; i < la.size(); ++i) {
    ASSERT_EQ(la[i].size(), lb[i].size()) << a << " line " << i + 1;
    double scale = 0;
    for (double v : la[i]) scale = std::max(scale, std::abs(v));
    for (std::size_t j = 0; j < la[i].size(); ++j)
      EXPECT_NEAR(la[i][j], lb[i][j], 1e-10 * scale) << a << " line " << i + 1 << " field " << j + 1;
  }
}

// Makes every element of contour c (0-based) a contour of its own, in
// place, so that the threads share the contours and race for the nodes
// they have in common.
void split_contour(test::mesh_t& mesh, std::size_t c) {
  const auto [first, last] = mesh.contour_ranges[c];
  std::vector<std::pair<int, int>> ranges(mesh.contour_ranges.begin(), mesh.contour_ranges.begin() + static_cast<long>(c));
  for (int e = first; e <= last; ++e) ranges.push_back({e, e});
  ranges.insert(ranges.end(), mesh.contour_ranges.begin() + static_cast<long>(c) + 1, mesh.contour_ranges.end());
  mesh.contour_ranges = ranges;
}

void expect_same_runs(const std::string& model, const std::vector<std::string>& files) {
  const std::string one = run_with_threads(model, 1), eight = run_with_threads(model, 8);
  for (const auto& file : files) expect_same_numbers(one + "/" + file, eight + "/" + file);
}

TEST(ThreadRuns, OneAndEightThreadsGiveTheSameResultFiles) {
  // A rocking foundation on a damped half-space at two frequencies: rigid
  // motion on the disk, free surface around it, every node written.
  auto mesh = test::disk_on_halfspace(1.0, 4.0, 2, 2);
  split_contour(mesh, 1);
  test::model_spec m;
  m.a0 = {0.5, 1.0};
  m.media = test::solid_media(1.0, 0.3, 0.05, 1.0);
  m.contour_types.assign(mesh.contour_ranges.size(), 22);
  m.contour_types[0] = 12;
  m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}}};
  m.alfa = test::impedance_signs(6);
  m.problem = "6\n0 0 0\n1\n1\n1.0\n";
  m.all_output_nodes = true;
  expect_same_runs(test::model_input(mesh, m), {"model.dat.sn.txt", "fort.7", "fort.8"});
}

TEST(ThreadRuns, WaterWithNodesOnItsFreeSurface) {
  // Water in a bowl moving vertically, the rim on the free water surface:
  // the pressure-free equations of the rim nodes are shared by contours
  // that different threads integrate.
  auto mesh = test::hemisphere_quarter(1.0, -1.0, 2);
  split_contour(mesh, 0);
  test::model_spec m;
  m.a0 = {0.5};
  m.media = test::water_media(1.5, 1.0, -1.0);
  m.contour_types.assign(mesh.contour_ranges.size(), 13);
  m.contour_values.assign(mesh.contour_ranges.size(), {{1, 0.0}, {0, 0.0}, {0, 1.0}, {1, 0.0}});
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  expect_same_runs(test::model_input(mesh, m), {"model.dat.sn.txt"});
}

}  // namespace
}  // namespace zk
