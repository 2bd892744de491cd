// The same whole run with one and with eight threads: the boundary-element
// loop changes only the order of the additions, so every result file agrees
// to rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>

#include "system/pile_ground.hpp"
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
  test::model_desc m;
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
  test::model_desc m;
  m.a0 = {0.5};
  m.media = test::water_media(1.5, 1.0, -1.0);
  m.contour_types.assign(mesh.contour_ranges.size(), 13);
  m.contour_values.assign(mesh.contour_ranges.size(), {{1, 0.0}, {0, 0.0}, {0, 1.0}, {1, 0.0}});
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  expect_same_runs(test::model_input(mesh, m), {"model.dat.sn.txt"});
}

// The lines that open and close each contour and each load line, by
// number: their positions in the output.
struct progress {
  std::map<int, std::vector<std::size_t>> opened, closed;
};

TEST(ThreadRuns, EachContourAndLoadLineOpensAndClosesOnceWhenSharedOutByElement) {
  // Three contours and four load lines (a 3 x 3 pile group, quarter model)
  // on eight threads, their elements handed out one by one: every contour
  // and every line prints its opening line once, in its layout, and its
  // closing line once, after it.
  test::ground_model g;
  g.mesh = test::graded_square(0.5, 10.0, 4);
  const int ne = static_cast<int>(g.mesh.elements.size());
  g.mesh.contour_ranges = {{1, ne / 3}, {ne / 3 + 1, 2 * ne / 3}, {2 * ne / 3 + 1, ne}};
  g.g = 1.0, g.nu = 0.3, g.damping = 0.05;
  g.a0 = {0.5};
  g.wave = "1 SH 0.0 1\n";
  g.strata = "1\n1\n";
  g.alfa = test::impedance_signs(2);
  int node = test::first_line_node(g);
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {0.0, 3.0}, {3.0, 3.0}}) {
    g.deck.piles.push_back(test::round_pile(node, node + 8, {x, y, -8.5}, {x, y, -0.5}, 1.0, 1000.0));
    node += 9;
  }
  const std::string dir = test::scratch_dir("progress_lines");
  std::ofstream(dir + "/model.dat") << test::ground_input(g);
  const auto r = test::run_solver({"-f", "model.dat"}, dir, "", "OMP_NUM_THREADS=8");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::regex contour_open("HILO  ( [1-8]) DE  8 INTEGRANDO CONTORNO    ([1-3]) DEL DOMINIO   1");
  const std::regex contour_close("FIN DE LA INTEGRACION DEL CONTORNO    ([1-3]) DEL DOMINIO   1");
  const std::regex line_open("HILO  ( [1-8]) DE  8 INTEGRANDO LINEA DE CARGA    ([1-4]) DEL DOMINIO   1");
  const std::regex line_close("FIN DE LA INTEGRACION DE LA LINEA {13}([1-4]) DEL DOMINIO   1");
  progress contours, lines;
  const auto out = test::lines_of(r.out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::smatch m;
    if (std::regex_match(out[i], m, contour_open)) contours.opened[std::stoi(m[2])].push_back(i);
    else if (std::regex_match(out[i], m, contour_close)) contours.closed[std::stoi(m[1])].push_back(i);
    else if (std::regex_match(out[i], m, line_open)) lines.opened[std::stoi(m[2])].push_back(i);
    else if (std::regex_match(out[i], m, line_close)) lines.closed[std::stoi(m[1])].push_back(i);
    else EXPECT_TRUE(out[i].rfind("HILO", 0) != 0 && out[i].rfind("FIN DE", 0) != 0) << out[i];
  }
  for (auto [what, p, n] : {std::tuple{"contour", &contours, 3}, {"load line", &lines, 4}})
    for (int k = 1; k <= n; ++k) {
      ASSERT_EQ(p->opened[k].size(), 1u) << what << " " << k;
      ASSERT_EQ(p->closed[k].size(), 1u) << what << " " << k;
      EXPECT_LT(p->opened[k][0], p->closed[k][0]) << what << " " << k;
    }
  // Every contour closes before the load lines open: the two loops follow
  // each other.
  for (int k = 1; k <= 3; ++k) EXPECT_LT(contours.closed[k][0], lines.opened[1][0]) << k;
}

}  // namespace
}  // namespace zk
