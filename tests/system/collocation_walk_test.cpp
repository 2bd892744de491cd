// The collocation points that the serial load blocks visit: every boundary
// node of a domain once, at the point and in the rows of the equations the
// boundary-element loop writes for it -- a moved point inside the flagged
// element that holds it, even when another element reaches the node
// first, and the rows of the domain's own side of an interface.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "input/input_helpers.hpp"
#include "system/collocation_walk.hpp"

namespace zk {
namespace {

struct visit {
  double xp[3];
  int row;
  bool moved;
};

std::map<int, visit> walk(int idom, const farray<int, 1>& npcci, const farray<int, 1>& necci) {
  std::vector<char> nbander(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  std::map<int, visit> seen;
  for_each_boundary_point(idom, npcci, necci, nbander, [&](int nodo, const double* xp, int row, bool moved) {
    EXPECT_EQ(seen.count(nodo), 0u) << "node " << nodo << " visited twice";
    seen[nodo] = {{xp[0], xp[1], xp[2]}, row, moved};
  });
  return seen;
}

TEST(CollocationWalk, MovedPointsAndInterfaceRowsFollowTheBoundaryElementLoop) {
  // Two triangles: element 1 (nodes 1 2 3 4 5 6, contour 1, domain 1) and
  // element 2 (nodes 2 7 3 8 9 5, contour 2: the interface of domains 1 and
  // 2).  Nodes 5 (shared, reached first through element 1) and 9 are
  // collocated inside element 2.
  input_test::read_input_text(
      input_test::replace_line(input_test::file_text(input_test::data_path("interface_two_domains.dat")), 31,
                               "2\n5 2\n9 2"));
  input_test::number_system();
  farray<int, 1> npcci, necci;
  npcci.allocate("npcci", cm.nnmax);
  necci.allocate("necci", cm.nemax);
  npcci(5) = npcci(9) = 1;
  necci(2) = 1;
  // Moved points of the triangle's local nodes 6 (node 5) and 5 (node 9):
  // (L1, L2) = (0.5, 0.025) and (0.025, 0.5), single-precision table values.
  auto inside_element_2 = [](double l1, double l2) {
    const double l3 = 1 - l1 - l2;
    const double n[6] = {l1 * (2 * l1 - 1), l2 * (2 * l2 - 1), l3 * (2 * l3 - 1), 4 * l1 * l2, 4 * l2 * l3, 4 * l3 * l1};
    std::array<double, 3> p{};
    for (int k = 0; k < 6; ++k) {
      const int node = cm.kconec(k + 1, 2);
      p[0] += n[k] * cm.x(node), p[1] += n[k] * cm.y(node), p[2] += n[k] * cm.z(node);
    }
    return p;
  };
  const double a = 0.02500000037252903;
  const std::map<int, std::array<double, 3>> moved = {{5, inside_element_2(0.5, a)}, {9, inside_element_2(a, 0.5)}};
  for (int idom : {1, 2}) {
    SCOPED_TRACE(idom);
    const auto seen = walk(idom, npcci, necci);
    EXPECT_EQ(seen.size(), idom == 1 ? 9u : 6u);
    for (const auto& [n, v] : seen) {
      const auto it = moved.find(n);
      EXPECT_EQ(v.moved, it != moved.end()) << n;
      for (int k = 0; k < 3; ++k) {
        const double want = it != moved.end() ? it->second[static_cast<std::size_t>(k)] : (k == 0 ? cm.x(n) : k == 1 ? cm.y(n) : cm.z(n));
        EXPECT_NEAR(v.xp[k], want, 1e-15) << n;
      }
      // Domain 2 lies on side 2 of the interface; the nodes of element 1
      // that are not on it are reached in domain 1 through contour 1.
      EXPECT_EQ(v.row, cm.ifila(n, idom)) << n;
    }
  }
}

}  // namespace
}  // namespace zk
