// Mesh nodes a hair apart.
//
// Two nodes that are meant to be one point (the double nodes of a rim, a
// junction, a corner) but lie a little apart are no longer one point to the
// integration: each sees the other's elements from just off their edge.
// The strongly singular part of the traction kernel, integrated over the
// element of the other node from a distance g outside its edge, then grows
// like log(1/g) with nothing on the node's own side to cancel it, and the
// equations of the two nodes no longer hold their displacements together
// (a rigid disk with its free surface's rim nodes a millionth of its
// radius away lost half its stiffness).  A gap of this size is rounding or
// a slip of the mesh, never a slit the model means: nodes of two elements
// that share none closer than a hundredth of their elements' size, but not
// one point, are refused, every such pair named in one run.
#include <algorithm>
#include <cmath>
#include <vector>

#include "input/input.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"
#include "model/tolerances.hpp"

namespace zk {

namespace {

// Two nodes closer than this fraction of the size of their elements (the
// larger of the two) are one point, or a fault of the mesh.
constexpr double kNearFraction = 0.01;

struct node_elements {
  std::vector<std::vector<int>> of;  // elements that hold each node, ascending
  std::vector<int> contour;          // first contour that holds each node
};

node_elements elements_at_nodes() {
  node_elements t;
  t.of.resize(static_cast<std::size_t>(cm.nnmax) + 1);
  t.contour.assign(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for (int c = 1; c <= cm.ncont; ++c)
    for (int e = cm.nei(c); e <= cm.nef(c); ++e)
      for (int k = 1; k <= cm.nconec(e); ++k) {
        const auto n = static_cast<std::size_t>(cm.kconec(k, e));
        if (t.of[n].empty() || t.of[n].back() != e) t.of[n].push_back(e);
        if (t.contour[n] == 0) t.contour[n] = c;
      }
  return t;
}

bool share_an_element(const std::vector<int>& a, const std::vector<int>& b) {
  for (int e : a)
    if (std::binary_search(b.begin(), b.end(), e)) return true;
  return false;
}

bool one_point(int a, int b) {
  const double tol = position_tol();
  return std::fabs(cm.x(a) - cm.x(b)) < tol && std::fabs(cm.y(a) - cm.y(b)) < tol && std::fabs(cm.z(a) - cm.z(b)) < tol;
}

double distance(int a, int b) { return std::hypot(cm.x(a) - cm.x(b), cm.y(a) - cm.y(b), cm.z(a) - cm.z(b)); }

}  // namespace

void check_near_nodes() {
  if (cm.hayt != con_terreno) return;
  const node_elements t = elements_at_nodes();
  std::vector<int> by_x;
  double largest = 0.0;
  for (int n = 1; n <= cm.nnmax; ++n)
    if (!t.of[static_cast<std::size_t>(n)].empty() && std::isfinite(cm.x(n))) {
      by_x.push_back(n);
      largest = std::max(largest, cm.hnode(n));
    }
  std::sort(by_x.begin(), by_x.end(), [](int a, int b) { return cm.x(a) < cm.x(b) || (cm.x(a) == cm.x(b) && a < b); });
  std::vector<std::pair<int, int>> near;
  for (std::size_t i = 0; i < by_x.size(); ++i)
    for (std::size_t j = i + 1; j < by_x.size() && cm.x(by_x[j]) - cm.x(by_x[i]) < kNearFraction * largest; ++j) {
      const int a = std::min(by_x[i], by_x[j]), b = std::max(by_x[i], by_x[j]);
      if (!(distance(a, b) < kNearFraction * std::max(cm.hnode(a), cm.hnode(b))) || one_point(a, b)) continue;
      if (share_an_element(t.of[static_cast<std::size_t>(a)], t.of[static_cast<std::size_t>(b)])) continue;
      near.emplace_back(a, b);
    }
  if (near.empty()) return;
  std::sort(near.begin(), near.end());
  for (const auto& [a, b] : near) {
    fio::line l;
    l << "ERROR EN FICHERO DE ENTRADA, NODOS CASI COINCIDENTES: NODO =" << a << "CONTORNO ="
      << t.contour[static_cast<std::size_t>(a)] << "Y NODO =" << b << "CONTORNO =" << t.contour[static_cast<std::size_t>(b)]
      << "DISTANCIA =" << distance(a, b) << "MENOS DEL 1% DE SUS ELEMENTOS: HAGALOS COINCIDIR";
    fio::put_line(stdout, l.str());
  }
  stop_run();
}

}  // namespace zk
