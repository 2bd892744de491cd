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
// radius away lost a seventh of its stiffness).  A node a hair off a plane
// of symmetry is the same fault with its own mirror image.  A gap of this
// size is rounding or a slip of the mesh, never a slit the model means:
// two nodes closer than a hundredth of their elements' size, not one point
// and not neighbours in an element (nor copies of neighbours), and a node
// closer to its mirror image, are refused, every one named in one run.
#include <algorithm>
#include <cmath>
#include <vector>

#include "input/input.hpp"
#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"
#include "model/tolerances.hpp"

namespace zk {

namespace {

// Two nodes closer than this fraction of the size of their elements (the
// larger of the two) are one point, or a fault of the mesh.
constexpr double kNearFraction = 0.01;

struct mesh_nodes {
  std::vector<int> nodes;                  // nodes of elements, by x
  std::vector<std::vector<int>> elements;  // elements that hold each node or a copy of it at its point, ascending
  std::vector<int> contour;                // first contour that holds each node
};

double distance(int a, int b) { return std::hypot(cm.x(a) - cm.x(b), cm.y(a) - cm.y(b), cm.z(a) - cm.z(b)); }

// The nodes of the mesh's elements, each with the elements that hold it or
// a node at its point: two nodes of one such element are neighbours, also
// across the double nodes of a rim (the middle node of a thin rim element
// of a foundation lies close to the free surface's copy of the rim node).
mesh_nodes nodes_of_elements() {
  mesh_nodes t;
  const auto n1 = static_cast<std::size_t>(cm.nnmax) + 1;
  std::vector<std::vector<int>> own(n1);
  t.contour.assign(n1, 0);
  for (int c = 1; c <= cm.ncont; ++c)
    for (int e = cm.nei(c); e <= cm.nef(c); ++e)
      for (int k = 1; k <= cm.nconec(e); ++k) {
        const auto n = static_cast<std::size_t>(cm.kconec(k, e));
        own[n].push_back(e);
        if (t.contour[n] == 0) t.contour[n] = c;
      }
  for (int n = 1; n <= cm.nnmax; ++n)
    if (!own[static_cast<std::size_t>(n)].empty() && std::isfinite(cm.x(n))) t.nodes.push_back(n);
  std::sort(t.nodes.begin(), t.nodes.end(), [](int a, int b) { return cm.x(a) < cm.x(b) || (cm.x(a) == cm.x(b) && a < b); });
  t.elements = own;
  for (const auto& [na, nb] : input_detail::coincident_pairs()) {
    const auto a = static_cast<std::size_t>(na), b = static_cast<std::size_t>(nb);
    t.elements[a].insert(t.elements[a].end(), own[b].begin(), own[b].end());
    t.elements[b].insert(t.elements[b].end(), own[a].begin(), own[a].end());
  }
  for (auto& es : t.elements) {
    std::sort(es.begin(), es.end());
    es.erase(std::unique(es.begin(), es.end()), es.end());
  }
  return t;
}

bool neighbours(const mesh_nodes& t, int a, int b) {
  const auto& ea = t.elements[static_cast<std::size_t>(a)];
  const auto& eb = t.elements[static_cast<std::size_t>(b)];
  for (int e : ea)
    if (std::binary_search(eb.begin(), eb.end(), e)) return true;
  return false;
}

std::vector<std::pair<int, int>> near_pairs(const mesh_nodes& t) {
  double largest = 0.0;
  for (int n : t.nodes) largest = std::max(largest, cm.hnode(n));
  std::vector<std::pair<int, int>> near;
  for (std::size_t i = 0; i < t.nodes.size(); ++i)
    for (std::size_t j = i + 1; j < t.nodes.size() && cm.x(t.nodes[j]) - cm.x(t.nodes[i]) < kNearFraction * largest;
         ++j) {
      const int a = std::min(t.nodes[i], t.nodes[j]), b = std::max(t.nodes[i], t.nodes[j]);
      if (!(distance(a, b) < kNearFraction * std::max(cm.hnode(a), cm.hnode(b))) || same_position(a, b)) continue;
      if (!neighbours(t, a, b)) near.emplace_back(a, b);
    }
  std::sort(near.begin(), near.end());
  return near;
}

void print_pair(const mesh_nodes& t, int a, int b) {
  const int ca = t.contour[static_cast<std::size_t>(a)], cb = t.contour[static_cast<std::size_t>(b)];
  fio::line l;
  l << "ERROR EN FICHERO DE ENTRADA, NODOS CASI COINCIDENTES: NODO =" << a << "CONTORNO =" << ca << "ICON ="
    << cm.icon(ca) << "Y NODO =" << b << "CONTORNO =" << cb << "ICON =" << cm.icon(cb) << "DISTANCIA ="
    << distance(a, b) << "MENOS DEL 1% DE SUS ELEMENTOS: HAGALOS COINCIDIR";
  fio::put_line(stdout, l.str());
}

// A node off a plane of symmetry by less than half a hundredth of its
// elements' size, but not on it, lies that close to its own mirror image.
void print_off_plane(const mesh_nodes& t, int n, const char* axis, double v) {
  const int c = t.contour[static_cast<std::size_t>(n)];
  fio::line l;
  l << "ERROR EN FICHERO DE ENTRADA, NODO CASI EN UN PLANO DE SIMETRIA: NODO =" << n << "CONTORNO =" << c
    << "ICON =" << cm.icon(c) << axis << v << "SU IMAGEN A MENOS DEL 1% DE SUS ELEMENTOS: PONGALO EN EL PLANO";
  fio::put_line(stdout, l.str());
}

}  // namespace

void check_near_nodes() {
  if (cm.hayt != con_terreno) return;
  const mesh_nodes t = nodes_of_elements();
  bool refused = false;
  for (const auto& [a, b] : near_pairs(t)) print_pair(t, a, b), refused = true;
  const symmetry_planes planes = model_planes();
  std::vector<int> by_number = t.nodes;
  std::sort(by_number.begin(), by_number.end());
  for (int n : by_number) {
    const double limit = 0.5 * kNearFraction * cm.hnode(n);
    auto near_plane = [&](double v) { return std::fabs(v) >= planes.tol && std::fabs(v) < limit; };
    if (planes.x0 && near_plane(cm.x(n))) print_off_plane(t, n, "X =", cm.x(n)), refused = true;
    if (planes.y0 && near_plane(cm.y(n))) print_off_plane(t, n, "Y =", cm.y(n)), refused = true;
  }
  if (refused) stop_run();
}

}  // namespace zk
