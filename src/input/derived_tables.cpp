// Tables derived from the ground mesh: the domains on the two sides of each
// contour (jdom), built once the domains' contours are read, and, after the
// last input record, per node and side the signed elements that meet at the
// node's position (nesim, ke), which the free term of a boundary node needs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "input/input_detail.hpp"
#include "bem/distance.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"
#include "model/tolerances.hpp"

namespace zk::input_detail {

namespace {

constexpr int kMaxElementsAtNode = 20;

// One element node met on the walk over a domain's elements.
struct element_node {
  double x;
  int walk;    // position in the walk (contours, elements, local nodes)
  int signed_element;
  int node;
};

// The element nodes of domain d in walk order.
std::vector<element_node> walk_domain(int d) {
  std::vector<element_node> w;
  for (int j = 1; j <= cm.ncon(d); ++j) {
    const int c = std::abs(cm.kcon(j, d));
    const int sign = cm.kcon(j, d) < 0 ? -1 : 1;
    for (int e = cm.nei(c); e <= cm.nei(c) + cm.nelt(c) - 1; ++e)
      for (int k = 1; k <= cm.nconec(e); ++k) {
        const int q = cm.kconec(k, e);
        w.push_back({cm.x(q), static_cast<int>(w.size()), sign * e, q});
      }
  }
  return w;
}

void add_element_at_node(int p, int side, int signed_element) {
  if (cm.nesim(p, side) == kMaxElementsAtNode) {
    fio::print("In input_s, node ", p, ":");
    fio::print("Error: too many elements connected to the node");
    stop_run();
  }
  cm.nesim(p, side) += 1;
  cm.ke(cm.nesim(p, side), p, side) = signed_element;
}

}  // namespace

void build_jdom() {
  for (int c = 1; c <= cm.ncont; ++c) cm.jdom(c, 1) = cm.jdom(c, 2) = 0;
  for (int d = 1; d <= cm.ndom; ++d)
    for (int j = 1; j <= cm.ncon(d); ++j) {
      const int c = std::abs(cm.kcon(j, d));
      if (cm.jdom(c, 1) == 0)
        cm.jdom(c, 1) = d;
      else if (cm.jdom(c, 2) == 0)
        cm.jdom(c, 2) = d;
      else  // a contour separates two domains at most
        bad_value("REGISTRO DE DOMINIO", "CONTORNO EN MAS DE DOS DOMINIOS", c);
    }
}

// For every node of a domain, reached first through contour c, every element
// node of the domain at the same position enters the node's list on the side
// of c that faces the domain, in walk order.  The search runs over the
// element nodes sorted by x, then restores the walk order of the matches.
void build_nesim_ke() {
  for (int p = 1; p <= cm.nnmax; ++p) cm.nesim(p, 1) = cm.nesim(p, 2) = 0;
  std::vector<char> seen(cm.nnmax + 1);
  std::vector<int> matches;
  for (int d = 1; d <= cm.ndom; ++d) {
    std::fill(seen.begin(), seen.end(), 0);
    const std::vector<element_node> walk = walk_domain(d);
    std::vector<element_node> by_x = walk;
    std::sort(by_x.begin(), by_x.end(),
              [](const element_node& a, const element_node& b) { return a.x < b.x; });
    for (int j = 1; j <= cm.ncon(d); ++j) {
      const int c = std::abs(cm.kcon(j, d));
      const int side = (d == cm.jdom(c, 2)) ? 2 : 1;
      for (int e = cm.nei(c); e <= cm.nef(c); ++e)
        for (int k = 1; k <= cm.nconec(e); ++k) {
          const int p = cm.kconec(k, e);
          if (seen[p]) continue;
          seen[p] = 1;
          auto first = std::lower_bound(
              by_x.begin(), by_x.end(), cm.x(p) - 2 * position_tol(),
              [](const element_node& a, double v) { return a.x < v; });
          matches.clear();
          for (auto it = first; it != by_x.end() && it->x <= cm.x(p) + 2 * position_tol(); ++it)
            if (same_position(p, it->node)) matches.push_back(it->walk);
          std::sort(matches.begin(), matches.end());
          for (int m : matches) add_element_at_node(p, side, walk[m].signed_element);
        }
    }
  }
}

double largest_span(const std::vector<std::array<double, 3>>& points) {
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const auto& c : points) {
    for (int q = 0; q < 3; ++q)
      if (std::isfinite(c[q])) lo[q] = std::min(lo[q], c[q]), hi[q] = std::max(hi[q], c[q]);
  }
  double span = 0.0;
  for (int q = 0; q < 3; ++q)
    if (hi[q] >= lo[q]) span = std::max(span, hi[q] - lo[q]);
  return span > 0.0 && std::isfinite(span) ? span : 1.0;
}

namespace {

// The node of the mesh's elements farthest from the median point of their
// nodes: the one that sets the model's size when a coordinate is out of
// scale.
int farthest_node() {
  std::vector<double> c[3];
  for (int e = 1; e <= cm.ne; ++e)
    for (int k = 1; k <= cm.nconec(e); ++k) {
      const int n = cm.kconec(k, e);
      c[0].push_back(cm.x(n)), c[1].push_back(cm.y(n)), c[2].push_back(cm.z(n));
    }
  double median[3];
  for (int q = 0; q < 3; ++q) {
    std::nth_element(c[q].begin(), c[q].begin() + static_cast<std::ptrdiff_t>(c[q].size() / 2), c[q].end());
    median[q] = c[q][c[q].size() / 2];
  }
  int far = 0;
  double most = -1;
  for (int e = 1; e <= cm.ne; ++e)
    for (int k = 1; k <= cm.nconec(e); ++k) {
      const int n = cm.kconec(k, e);
      const double d = std::hypot(cm.x(n) - median[0], cm.y(n) - median[1], cm.z(n) - median[2]);
      if (d > most) most = d, far = n;
    }
  return far;
}

// Positions within a millionth of the model's size are one point: an
// element smaller than that, whose nodes are distinct, is a point at the
// model's scale, and every table built on positions would merge its nodes
// (and all its neighbours').  A coordinate far out of scale (1e10 in a
// model of 10) does that to the whole mesh: the node that sets the size is
// named before any table is built.
void check_scale() {
  const double tol = position_tol();
  for (int e = 1; e <= cm.ne; ++e) {
    double xe[9], ye[9], ze[9];
    element_coordinates(e, xe, ye, ze);
    const double size = longest_corner_side(cm.nconec(e), xe, ye, ze);
    if (!(size > 0.0 && size < tol)) continue;
    const int n = farthest_node();
    fio::line l;
    l << "ERROR EN FICHERO DE ENTRADA, MODELO FUERA DE ESCALA: NODO =" << n << "X =" << cm.x(n) << "Y =" << cm.y(n)
      << "Z =" << cm.z(n) << "TAMANO DEL MODELO =" << cm.model_size << "ELEMENTO =" << e << "DE TAMANO =" << size
      << "MENOR QUE SU MILLONESIMA: CORRIJA LAS COORDENADAS DEL NODO";
    fio::put_line(stdout, l.str());
    stop_run();
  }
}

}  // namespace

void set_mesh_size() {
  std::vector<std::array<double, 3>> nodes;
  for (int e = 1; e <= cm.ne; ++e)
    for (int k = 1; k <= cm.nconec(e); ++k) {
      const int n = cm.kconec(k, e);
      nodes.push_back({cm.x(n), cm.y(n), cm.z(n)});
    }
  cm.model_size = largest_span(nodes);
  check_scale();
}

// Closure contours (type 10) are refused by the reader, so the closure node
// range is empty and there is no listed node.
void build_closure_lists() {
  cm.nnpri = cm.nnmax;
  cm.nnult = 1;
  cm.nncc = 0;
  cm.lnca.allocate("lnca", 0);
  cm.lugar.allocate("lugar", cm.nnult - cm.nnpri + 1);
}

}  // namespace zk::input_detail
