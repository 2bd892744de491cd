// Nodes shared by boundaries of one medium that give a component in
// different kinds.  At the rim of a rigid foundation meshed with single
// nodes, the foundation gives the displacement and the free surface around
// it the traction: the node has one displacement, the foundation's, which
// is known, and two tractions, the surface's (given) and the foundation's,
// which is the unknown of the node.  Every element that holds the node
// then writes its displacement term with that known value on the right-
// hand side, and only the elements of the boundaries that give the
// displacement write their traction term into the node's column.  The
// table records, for every such node, how each component's displacement
// is known and where each component lies in the node's block.
#include <cstdlib>
#include <vector>

#include "input/input_detail.hpp"
#include "model/node_values.hpp"
#include "model/stcomun_s.hpp"

namespace zk::input_detail {

namespace {

// A contour at a node: the first of its elements that holds the node and
// the node's place in it.
struct contour_at_node {
  int c = 0, e = 0, j = 0;
};

// Column of component k in the block laid out by contour type t: a fixed
// poroelastic boundary puts the pressure first, every other boundary
// keeps the component order (water's one component in column 0).
int column_of_component(int t, int k) {
  if (t == fijo_p) return k == 4 ? 0 : k;
  if (t == contorno_a) return 0;
  return k - 1;
}

// The contours of every node that the numbering visits, each once, in the
// numbering's order.
std::vector<std::vector<contour_at_node>> contours_of_nodes(const std::vector<int>& order) {
  std::vector<std::vector<contour_at_node>> at(static_cast<std::size_t>(cm.nnmax) + 1);
  for (int c : order)
    for (int e = cm.nei(c); e <= cm.nef(c); ++e)
      for (int j = 1; j <= cm.nconec(e); ++j) {
        auto& list = at[cm.kconec(j, e)];
        if (list.empty() || list.back().c != c) list.push_back({c, e, j});
      }
  return at;
}

// Whether the boundaries at a node give some component in different kinds
// (or lay its components out in other columns); false at a node that
// holds an interface or a boundary whose conditions are unclear.
bool boundaries_differ(const std::vector<contour_at_node>& list, int medium) {
  if (list.size() < 2) return false;
  const component_range r = components_of_medium(medium);
  if (r.last == 0) return false;
  bool differ = false;
  for (const contour_at_node& a : list) {
    const contour_media m = media_of_contour_type(cm.icon(a.c));
    if (m.second != 0 || m.first != medium) return false;
    for (int k = r.first; k <= r.last; ++k) {
      if (boundary_gives(a.c, k).what == gives::unclear) return false;
      if (boundary_gives(a.c, k).what != boundary_gives(list.front().c, k).what) differ = true;
      if (column_of_component(cm.icon(a.c), k) != column_of_component(cm.icon(list.front().c), k)) differ = true;
    }
  }
  return differ;
}

// A node numbered by a poroelastic interface that a drained free surface
// also holds: the surface gives the node's pore pressure, zero, on both
// sides of the interface, through which it is continuous; the column the
// interface lays out for the pressure then holds the surface's flux, the
// one unknown its elements write there.
bool drained_surface_at_interface(const std::vector<contour_at_node>& list) {
  if (cm.icon(list.front().c) != interfaz_pp) return false;
  for (const contour_at_node& a : list)
    if (cm.icon(a.c) == libre_p) return true;
  return false;
}

// How the displacement-like value of component k is known at the node:
// from the boundary of lowest number that gives it, so that the choice
// does not depend on the order of the contour lists.
void record_given_displacement(int n, int k, const std::vector<contour_at_node>& list) {
  const contour_at_node* giver = nullptr;
  for (const contour_at_node& a : list)
    if (boundary_gives(a.c, k).what == gives::displacement && (giver == nullptr || a.c < giver->c)) giver = &a;
  if (giver == nullptr) return;
  switch (boundary_gives(giver->c, k).value) {
    case given_value::zero: cm.udado(k, n) = udado_cero; break;
    case given_value::incident: cm.udado(k, n) = udado_incidente; break;
    case given_value::prescribed:
      cm.udado(k, n) = udado_prescrito;
      cm.eldado(k, n) = giver->e;
      cm.locdado(k, n) = giver->j;
      break;
  }
}

}  // namespace

void mark_mixed_nodes(const std::vector<int>& order) {
  // The numbering may be made again on one model (the table follows it).
  for (auto* a : {&cm.udado, &cm.eldado, &cm.locdado, &cm.colcomp}) {
    a->release();
    a->allocate("mixed nodes", 4, cm.nnmax);
  }
  cm.mixto.release();
  cm.mixto.allocate("mixto", cm.nnmax);
  const auto at = contours_of_nodes(order);
  for (int n = 1; n <= cm.nnmax; ++n) {
    const auto& list = at[static_cast<std::size_t>(n)];
    if (list.empty()) continue;
    if (drained_surface_at_interface(list)) {
      cm.mixto(n) = interfaz_drenada;
      cm.udado(4, n) = udado_cero;
      cm.colcomp(4, n) = 3;
      continue;
    }
    const int medium = media_of_contour_type(cm.icon(list.front().c)).first;
    if (!boundaries_differ(list, medium)) continue;
    cm.mixto(n) = nodo_mixto;
    const component_range r = components_of_medium(medium);
    for (int k = r.first; k <= r.last; ++k) {
      cm.colcomp(k, n) = column_of_component(cm.icon(list.front().c), k);
      record_given_displacement(n, k, list);
    }
  }
}

}  // namespace zk::input_detail
