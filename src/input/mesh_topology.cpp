// The points, domains, sizes, boxes and open edges of the ground mesh's
// elements.
//
// Copies of one point (the double nodes of a rim, a junction, a corner) are
// one point here: two element sides that run through the same three points
// are one side of the surface, whichever nodes carry them, so a rim where a
// foundation's elements meet the free surface's through double nodes has no
// open edge.  An open side is one that no other element of the domain
// runs along: the truncation of a free surface, the edge of a surface at a
// plane of symmetry, or the two edges of a slit.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <tuple>

#include "bem/distance.hpp"
#include "input/input_detail.hpp"
#include "input/mesh_check.hpp"
#include "model/stcomun_s.hpp"

namespace zk::mesh_check {

namespace {

// The lowest node at each node's point, joining the pairs of nodes at one
// point.
std::vector<int> points_of_nodes() {
  std::vector<int> up(static_cast<std::size_t>(cm.nnmax) + 1);
  std::iota(up.begin(), up.end(), 0);
  auto parent = [&](int n) -> int& { return up[static_cast<std::size_t>(n)]; };
  auto root = [&](int n) {
    while (parent(n) != n) n = parent(n) = parent(parent(n));
    return n;
  };
  for (const auto& [a, b] : input_detail::coincident_pairs()) {
    const int ra = root(a), rb = root(b);
    parent(std::max(ra, rb)) = std::min(ra, rb);
  }
  for (int n = 1; n <= cm.nnmax; ++n) parent(n) = root(n);
  return up;
}

mesh_element element_of_mesh(int e) {
  mesh_element m;
  m.nnod = cm.nconec(e);
  element_coordinates(e, m.xe, m.ye, m.ze);
  element_box(m.nnod, m.xe, m.ye, m.ze, m.lo, m.hi);
  m.size = longest_corner_side(m.nnod, m.xe, m.ye, m.ze);
  return m;
}

// The elements of domain d, ascending.
std::vector<int> elements_of_domain(int d) {
  std::vector<int> own;
  for (int j = 1; j <= cm.ncon(d); ++j) {
    const int c = std::abs(cm.kcon(j, d));
    for (int e = cm.nei(c); e <= cm.nef(c); ++e) own.push_back(e);
  }
  std::sort(own.begin(), own.end());
  own.erase(std::unique(own.begin(), own.end()), own.end());
  return own;
}

// The sides of domain d's elements that no other element of d runs along.
void find_open_sides(topology& t, int d) {
  const auto du = static_cast<std::size_t>(d);
  // Sides by their three points: the corners in either order, the middle.
  std::map<std::tuple<int, int, int>, std::vector<side>> by_points;
  for (int e : t.domain_elements[du]) {
    const int nnod = cm.nconec(e);
    for (int s = 0; s < (nnod == 9 ? 4 : 3); ++s) {
      const std::array<int, 3> loc = side_nodes(nnod, s);
      side sd{e, s, {cm.kconec(loc[0] + 1, e), cm.kconec(loc[1] + 1, e), cm.kconec(loc[2] + 1, e)}};
      auto at = [&](int k) { return t.point[static_cast<std::size_t>(sd.nodes[static_cast<std::size_t>(k)])]; };
      by_points[{std::min(at(0), at(2)), std::max(at(0), at(2)), at(1)}].push_back(sd);
    }
  }
  for (const auto& [key, sides] : by_points) {
    if (sides.size() != 1) continue;
    t.open_of_element[du][static_cast<std::size_t>(sides[0].element)].push_back(static_cast<int>(t.open_sides[du].size()));
    t.open_sides[du].push_back(sides[0]);
  }
}

}  // namespace

std::array<int, 3> side_nodes(int nnod, int s) {
  static constexpr std::array<std::array<int, 3>, 4> quad = {{{0, 1, 2}, {2, 3, 4}, {4, 5, 6}, {6, 7, 0}}};
  static constexpr std::array<std::array<int, 3>, 3> tri = {{{0, 3, 1}, {1, 4, 2}, {2, 5, 0}}};
  return nnod == 9 ? quad[static_cast<std::size_t>(s)] : tri[static_cast<std::size_t>(s)];
}

int local_node(const topology& t, int e, int p) {
  for (int k = 1; k <= cm.nconec(e); ++k)
    if (t.point[static_cast<std::size_t>(cm.kconec(k, e))] == p) return k - 1;
  return -1;
}

topology build_topology() {
  topology t;
  t.point = points_of_nodes();
  const auto ne1 = static_cast<std::size_t>(cm.ne) + 1, nn1 = static_cast<std::size_t>(cm.nnmax) + 1;
  t.elements.assign(ne1, {});
  t.node_size.assign(nn1, 0.0);
  t.node_element.assign(nn1, 0);
  for (int c = 1; c <= cm.ncont; ++c)
    for (int e = cm.nei(c); e <= cm.nef(c); ++e) {
      mesh_element& m = t.elements[static_cast<std::size_t>(e)];
      m = element_of_mesh(e);
      m.contour = c;
      for (int k = 1; k <= m.nnod; ++k) {
        const auto n = static_cast<std::size_t>(cm.kconec(k, e));
        t.node_size[n] = std::max(t.node_size[n], m.size);
        if (t.node_element[n] == 0) t.node_element[n] = e;
      }
    }
  const auto nd1 = static_cast<std::size_t>(cm.ndom) + 1;
  t.domain_elements.assign(nd1, {});
  t.open_sides.assign(nd1, {});
  t.open_of_element.assign(nd1, std::vector<std::vector<int>>(ne1));
  for (int d = 1; d <= cm.ndom; ++d) {
    t.domain_elements[static_cast<std::size_t>(d)] = elements_of_domain(d);
    find_open_sides(t, d);
  }
  return t;
}

}  // namespace zk::mesh_check
