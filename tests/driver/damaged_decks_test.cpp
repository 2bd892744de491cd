// Whole runs of damaged input decks: each ends with its message and the
// status of its kind, never by a signal, and writes no result of the
// frequency it stops in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "system/mesh_builder.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

long count_of(const std::string& text, const std::string& what) {
  long n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// ------------------------------------------- a stop inside the parallel loop

// Adds a 9-node element hanging below the surface from node `top`, its
// sides along a and b: its edges leave the surface plane, so the faces at
// `top` (four flat ones and this one) form no ring and the free term of the
// node cannot be built.
void hang_element(test::mesh_t& mesh, int top, const test::node_t& a, const test::node_t& b) {
  const test::node_t p = mesh.nodes[static_cast<std::size_t>(top - 1)];
  auto at = [&](double s, double t) { return mesh.add_node(p.x + s * a.x + t * b.x, p.y + s * a.y + t * b.y, p.z + s * a.z + t * b.z); };
  const int m12 = at(0.5, 0), c2 = at(1, 0), m23 = at(1, 0.5), c3 = at(1, 1), m34 = at(0.5, 1), c4 = at(0, 1),
            m41 = at(0, 0.5), centre = at(0.5, 0.5);
  mesh.elements.push_back({top, m12, c2, m23, c3, m34, c4, m41, centre});
  const int e = static_cast<int>(mesh.elements.size());
  mesh.contour_ranges.push_back({e, e});
}

// A free surface of 16 elements, each a contour of its own so that the
// threads work on many contours at once, with two hanging elements that
// make the free terms of two interior nodes fail (on different threads).
std::string deck_with_two_bad_free_terms() {
  test::mesh_t mesh = test::flat_square(2.0, 4);
  const auto [first, last] = mesh.contour_ranges[0];
  mesh.contour_ranges.clear();
  for (int e = first; e <= last; ++e) mesh.contour_ranges.push_back({e, e});
  auto grid_node = [](int i, int j) { return j * 9 + i + 1; };  // 9 x 9 nodes, spacing 0.25
  hang_element(mesh, grid_node(4, 4), {0.25, 0.1, -0.3}, {-0.1, 0.25, -0.3});
  hang_element(mesh, grid_node(2, 6), {0.2, -0.1, -0.3}, {0.1, 0.2, -0.3});
  test::model_spec m;
  m.a0 = {0.5};
  m.media = test::solid_media(1.0, 0.25, 0.05, 1.0);
  m.contour_types.assign(mesh.contour_ranges.size(), 22);
  m.output_nodes = {1};
  return test::model_input(mesh, m);
}

TEST(DamagedDeck, FreeTermFailingWhileOtherThreadsIntegrateEndsTheRunCleanly) {
  const std::string dir = test::scratch_dir("bad_free_term");
  std::ofstream(dir + "/model.dat") << deck_with_two_bad_free_terms();
  const std::string error = " Error: normals/tangents configuration is not valid";
  for (int threads : {4, 8}) {
    for (int run = 1; run <= 20; ++run) {
      std::filesystem::remove(dir + "/model.dat.time.txt");
      const auto r = test::run_solver({"-f", "model.dat"}, dir, "", "OMP_NUM_THREADS=" + std::to_string(threads));
      SCOPED_TRACE("threads " + std::to_string(threads) + " run " + std::to_string(run));
      ASSERT_EQ(r.status, 1) << r.err;  // a signal gives 128 + its number
      EXPECT_EQ(r.err, "");
      // One failure is reported, whole: its five faces listed right before
      // the error line, which ends the output.
      const auto lines = test::lines_of(r.out);
      ASSERT_GE(lines.size(), 16u);
      EXPECT_EQ(lines.back(), error);
      EXPECT_EQ(count_of(r.out, error), 1);
      EXPECT_EQ(count_of(r.out, " LOCAL ELEMENT:"), 5);
      for (int f = 1; f <= 5; ++f) {
        const std::size_t k = lines.size() - 1 - 3 * (6 - static_cast<std::size_t>(f));
        EXPECT_EQ(lines[k], " LOCAL ELEMENT:" + std::string(11, ' ') + std::to_string(f));
        EXPECT_EQ(lines[k + 1].substr(0, 5), " N = ");
        EXPECT_EQ(lines[k + 2].substr(0, 5), " T = ");
      }
      // Progress lines stay whole; the assembly never completes, nothing
      // is solved or written.
      long progress = 0;
      for (const auto& l : lines)
        if (l.rfind("HILO ", 0) == 0) {
          ++progress;
          EXPECT_EQ(l.size(), 55u) << l;
          EXPECT_EQ(l.substr(8, 27), " DE  " + std::to_string(threads) + " INTEGRANDO CONTORNO ") << l;
        }
      EXPECT_GE(progress, 1);
      EXPECT_EQ(r.out.find("MONTAJE DEL SISTEMA"), std::string::npos);
      EXPECT_FALSE(std::filesystem::exists(dir + "/model.dat.sn.txt"));
      EXPECT_EQ(test::lines_of(test::read_file(dir + "/model.dat.time.txt")).size(), 3u);
    }
  }
}

}  // namespace
}  // namespace zk
