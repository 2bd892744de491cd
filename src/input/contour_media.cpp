// Contour types against the media of the domains they bound.  A node of a
// contour carries the unknowns of the media its type names, and each domain
// writes there the equations of its own medium: a boundary type must be
// that of its one domain's medium, an interface must join a domain of each
// of its two media.  Any other contour would leave the system with more
// unknowns than equations at its nodes (or the reverse), or write rows that
// belong to no node.
#include <cstdlib>
#include <string>
#include <vector>

#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk::input_detail {

namespace {

const char* medium_name(int ktdom) {
  switch (ktdom) {
    case poroelastico: return "POROELASTICO";
    case viscoelastico: return "VISCOELASTICO";
    case agua: return "AGUA";
    case biescalar: return "BIESCALAR";
    default: return "BIPOTENCIAL";
  }
}

// One line naming the contour, its type and the media of its sides.
[[noreturn]] void contour_misfit(int c) {
  const int d1 = cm.jdom(c, 1), d2 = cm.jdom(c, 2);
  fio::line l;
  l << "ERROR EN FICHERO DE ENTRADA, TIPO DE CONTORNO: CONTORNO =" << c << "ICON =" << cm.icon(c);
  if (d2 != 0) {
    l << std::string("NO ADMITE LOS MEDIOS ") + medium_name(cm.ktdom(d1)) + " Y " + medium_name(cm.ktdom(d2)) +
             " DE LOS DOMINIOS"
      << d1 << "Y" << d2;
  } else {
    l << std::string("NO ADMITE EL MEDIO ") + medium_name(cm.ktdom(d1)) + " DEL DOMINIO" << d1;
    if (media_of_contour_type(cm.icon(c)).second != 0) l << "SIN DOMINIO EN EL LADO 2";
  }
  fio::put_line(stdout, l.str());
  stop_run();
}

}  // namespace

bool contour_media_fit(int icon, int side1, int side2) {
  const contour_media type = media_of_contour_type(icon);
  if (type.second == 0) return side2 == 0 && side1 == type.first;
  return (side1 == type.first && side2 == type.second) || (side1 == type.second && side2 == type.first);
}

// Contours listed by no domain bound nothing and are never assembled.
void check_contour_media() {
  for (int c = 1; c <= cm.ncont; ++c) {
    const int d1 = cm.jdom(c, 1), d2 = cm.jdom(c, 2);
    if (d1 == 0) continue;
    if (!contour_media_fit(cm.icon(c), cm.ktdom(d1), d2 == 0 ? 0 : cm.ktdom(d2))) contour_misfit(c);
  }
}

}  // namespace zk::input_detail

// Nodes shared by several contours.  A node carries one block of unknowns,
// laid out by the first contour that reaches it in the order the domains
// list their contours, and one family of equation rows for each domain of
// that contour.  Every other contour's elements write their terms into the
// node's columns by their own type's layout, and every domain writes the
// node's equations into the row family of the side of the contour through
// which it collocates the node.  Where the layouts differ, or a domain's
// side finds no family of its own, the terms would land on other unknowns
// (or on the next node's columns) and the equations of two domains in the
// same rows: the system would be wrong without any sign of it, or singular.
namespace zk {

namespace {

bool one_sided(int icon) { return media_of_contour_type(icon).second == 0; }

// Interfaces whose first three unknowns at a node are its displacements.
bool displacements_first(int icon) {
  switch (icon) {
    case interfaz_pe_imp: case interfaz_pe_per: case interfaz_pp: case interfaz_ee:
    case interfaz_ea: case interfaz_pa: case interfaz_be:
      return true;
    default:
      return false;
  }
}

// A viscoelastic boundary whose unknowns are the three displacements: a
// free surface, or a boundary whose tractions are all given.
bool displacements_only(int c) {
  if (cm.icon(c) == libre_e) return true;
  if (cm.icon(c) != contorno_e) return false;
  for (int k = 1; k <= 3; ++k)
    if (cm.kode(4 * (c - 1) + k) == desplazamiento) return false;
  return true;
}

// Whether contour c writes its terms at a node numbered by contour c0 into
// the unknowns the node has: the same type; two boundaries of one medium
// (the same number of unknowns, component k in column k, each component a
// displacement or a traction by the boundary's own condition); or a
// boundary whose unknowns are the displacements on an interface node whose
// block begins with them.
bool same_unknowns(int c0, int c) {
  const int t0 = cm.icon(c0), t = cm.icon(c);
  if (t == t0) return true;
  if (one_sided(t0) && one_sided(t)) return media_of_contour_type(t0).first == media_of_contour_type(t).first;
  return displacements_first(t0) && displacements_only(c);
}

// One line naming the node, the contour that numbered it, the other
// contour (when there is one) and the reason; then the run stops (status 1).
[[noreturn]] void shared_node_misfit(int node, int c0, int c, const char* reason, int domain) {
  fio::line l;
  l << "ERROR EN FICHERO DE ENTRADA, NODO COMPARTIDO: NODO =" << node << "CONTORNO =" << c0 << "ICON ="
    << cm.icon(c0);
  if (c != 0) l << "Y CONTORNO =" << c << "ICON =" << cm.icon(c);
  l << reason;
  if (domain != 0) l << domain;
  fio::put_line(stdout, l.str());
  stop_run();
}

// The contour of each node's block: the first in the numbering's order
// that holds the node.
std::vector<int> numbering_contours(const std::vector<int>& order) {
  std::vector<int> c0(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for (int c : order)
    for (int e = cm.nei(c); e <= cm.nef(c); ++e)
      for (int j = 1; j <= cm.nconec(e); ++j)
        if (c0[cm.kconec(j, e)] == 0) c0[cm.kconec(j, e)] = c;
  return c0;
}

// Every contour that reaches a node writes the node's unknowns as the
// contour that numbered it lays them out.  Reports the lowest such node.
void check_shared_columns(const std::vector<int>& order, const std::vector<int>& c0) {
  int node = 0, other = 0;
  for (int c : order)
    for (int e = cm.nei(c); e <= cm.nef(c); ++e)
      for (int j = 1; j <= cm.nconec(e); ++j) {
        const int n = cm.kconec(j, e);
        if ((node == 0 || n < node) && !same_unknowns(c0[n], c)) node = n, other = c;
      }
  if (node != 0) shared_node_misfit(node, c0[node], other, "NO LE DAN LAS MISMAS INCOGNITAS", 0);
}

// The contour through which domain d collocates each of its nodes, as the
// boundary-element loop takes it: the first contour of the domain's list
// that holds the node or, for a node whose collocation point is moved
// inside an element, the contour of the first flagged element of the list
// that holds it (0: the domain collocates the node nowhere).
std::vector<int> collocation_contours(int d, const std::vector<char>& moved, const std::vector<char>& flagged) {
  std::vector<int> kcc(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for_each_domain_node(d, [&](int c, int e, int, int n) {
    if (kcc[n] == 0 && (!moved[n] || flagged[e])) kcc[n] = c;
  });
  return kcc;
}

// Every domain writes a node's equations in the row family of its own
// side of the node's block: side 2 of the contour it collocates through
// takes the second family, which exists only on an interface's node.  And
// every domain of the block writes them: a node whose collocation point is
// moved into elements that one of its domains does not bound would leave
// that domain's rows empty.
void check_shared_rows(const std::vector<int>& c0) {
  std::vector<char> moved(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  std::vector<char> flagged(static_cast<std::size_t>(cm.nemax) + 1, 0);
  for (int k = 1; k <= cm.nnci; ++k) {
    moved[cm.nsci(k)] = 1;
    flagged[cm.nelsci(k)] = 1;
  }
  for (int d = 1; d <= cm.ndom; ++d) {
    const std::vector<int> kcc = collocation_contours(d, moved, flagged);
    for (int n = 1; n <= cm.nnmax; ++n) {
      if (kcc[n] == 0) {
        if (c0[n] != 0 && (cm.jdom(c0[n], 1) == d || cm.jdom(c0[n], 2) == d))
          shared_node_misfit(n, c0[n], 0, "SIN ECUACIONES DEL DOMINIO", d);
        continue;
      }
      const int side = cm.jdom(kcc[n], 2) == d ? 2 : 1;
      const bool family = side == 1 || !one_sided(cm.icon(c0[n]));
      if (!family || cm.jdom(c0[n], side) != d)
        shared_node_misfit(n, c0[n], kcc[n], "NO LE DAN FILAS PROPIAS AL DOMINIO", d);
    }
  }
}

}  // namespace

void check_shared_nodes() {
  if (cm.hayt != con_terreno) return;
  const std::vector<int> order = input_detail::numbering_contour_order();
  const std::vector<int> c0 = numbering_contours(order);
  check_shared_columns(order, c0);
  check_shared_rows(c0);
}

}  // namespace zk
