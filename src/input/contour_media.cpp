// Contour types against the media of the domains they bound.  A node of a
// contour carries the unknowns of the media its type names, and each domain
// writes there the equations of its own medium: a boundary type must be
// that of its one domain's medium, an interface must join a domain of each
// of its two media.  Any other contour would leave the system with more
// unknowns than equations at its nodes (or the reverse), or write rows that
// belong to no node.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk::input_detail {

const char* medium_name(int ktdom) {
  switch (ktdom) {
    case poroelastico: return "POROELASTICO";
    case viscoelastico: return "VISCOELASTICO";
    case agua: return "AGUA";
    case biescalar: return "BIESCALAR";
    default: return "BIPOTENCIAL";
  }
}

namespace {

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

// A viscoelastic boundary whose unknowns are the three displacements: a
// free surface, or a boundary whose tractions are all given.
bool displacements_only(int c) {
  if (cm.icon(c) == libre_e) return true;
  if (cm.icon(c) != contorno_e) return false;
  for (int k = 1; k <= 3; ++k)
    if (cm.kode(4 * (c - 1) + k) == desplazamiento) return false;
  return true;
}

// What a node shared by two contours needs.
enum class junction {
  shared,              // one node: the second contour writes the unknowns the node has
  interface_first,     // one node, numbered by the interface: list it first in each domain
  double_nodes,        // a node of each contour at the point
  double_nodes_moved,  // a node of each, the surface's collocated inside its elements
};

// Interface types against the boundaries that may reach their nodes, for a
// node the interface numbered.  A boundary whose unknowns are the three
// displacements writes them into the first three columns of every block
// that begins with them.  A drained poroelastic free surface (u1 u2 u3 Un,
// pressure zero) also writes its flux term into the fourth column, so that
// one unknown stands for the surface's flux at that node and for what the
// interface has there.  On a poroelastic-water interface (9) that column
// is the pore pressure, which the water line holds at zero: the surface's
// flux is dropped at one node, a local error that falls with the mesh and
// does not depend on the units.  On a poroelastic interface (6) it is a
// pore pressure that nothing holds: a local error that falls with the
// mesh (0.24%, 0.018% and 0.006% off double nodes on regular models with
// 2, 4 and 6 elements along a quarter rim) and depends a little on the
// units (by up to 0.09% on the coarsest).  On the impermeable poroelastic-
// viscoelastic interface (4) it is the pore pressure of a wall that lets
// no fluid through, on the permeable one (5) a traction: there a single
// node's answer depends on the units of the model (type 4: the double
// nodes' impedance in SI units, 0.14% off with G = 1 on the coarsest
// mesh; type 5: up to 0.23% off with G = 1, 12% in SI units): double
// nodes.  On type 5 the pore pressure is given zero on both nodes, so that
// their two equations at the point coincide unless the interface's node
// is collocated inside its elements.
struct interface_junctions {
  int icon;
  junction with_displacements_only;  // viscoelastic free surface, tractions all given
  junction with_drained_surface;     // libre_p
};
constexpr interface_junctions kInterfaceJunctions[] = {
    {interfaz_pe_imp, junction::shared, junction::double_nodes},
    {interfaz_pe_per, junction::shared, junction::double_nodes_moved},
    {interfaz_pp, junction::shared, junction::shared},
    {interfaz_ee, junction::shared, junction::double_nodes},
    {interfaz_ea, junction::shared, junction::double_nodes},
    {interfaz_pa, junction::shared, junction::shared},
    {interfaz_be, junction::shared, junction::double_nodes},
};

// An interface of type ti numbering a node that boundary c reaches.
junction interface_and_boundary(int ti, int c) {
  for (const interface_junctions& r : kInterfaceJunctions) {
    if (r.icon != ti) continue;
    if (displacements_only(c)) return r.with_displacements_only;
    if (cm.icon(c) == libre_p) return r.with_drained_surface;
  }
  return junction::double_nodes;
}

// What contour c needs to write its terms at a node numbered by contour c0
// into the unknowns the node has: the same type, or two boundaries of one
// medium (the same number of unknowns, component k in column k, each
// component a displacement or a traction by the boundary's own condition),
// share the node; an interface and a boundary as the table above says,
// the interface numbering it; two interfaces of different types, or two
// boundaries of different media, need double nodes.
junction junction_of(int c0, int c) {
  const int t0 = cm.icon(c0), t = cm.icon(c);
  if (t == t0) return junction::shared;
  if (one_sided(t0) && one_sided(t))
    return media_of_contour_type(t0).first == media_of_contour_type(t).first ? junction::shared : junction::double_nodes;
  if (!one_sided(t0) && one_sided(t)) return interface_and_boundary(t0, c);
  if (one_sided(t0) && !one_sided(t)) {
    const junction j = interface_and_boundary(t, c0);
    return j == junction::shared ? junction::interface_first : j;
  }
  return junction::double_nodes;
}

// What the user changes where a node may not be shared.
const char* remedy(junction j) {
  switch (j) {
    case junction::interface_first: return "SOLUCION: LISTE LA INTERFAZ LA PRIMERA EN CADA DOMINIO";
    case junction::double_nodes_moved:
      return "SOLUCION: DUPLIQUE LOS NODOS Y COLOQUE LOS DE LA SUPERFICIE DENTRO DE SUS ELEMENTOS";
    default: return "SOLUCION: DUPLIQUE LOS NODOS";
  }
}

// The refused nodes, one line each: the first reason found for a node
// stands for it.  The check looks at every node before it stops, so that
// one run names every node to change.
using refusals = std::map<int, std::string>;

// A line naming the node, the contour that numbered it, the other contour
// (when there is one), the reason and what to change (ending with a
// contour's number when `change_contour` is not 0).
void refuse_shared_node(refusals& lines, int node, int c0, int c, const char* reason, int domain, const char* change,
                        int change_contour = 0) {
  if (lines.count(node) != 0) return;
  fio::line l;
  l << "ERROR EN FICHERO DE ENTRADA, NODO COMPARTIDO: NODO =" << node << "CONTORNO =" << c0 << "ICON ="
    << cm.icon(c0);
  if (c != 0) l << "Y CONTORNO =" << c << "ICON =" << cm.icon(c);
  // Free format writes two texts in a row without a blank between them.
  if (domain != 0)
    l << reason << domain << change;
  else
    l << std::string(reason) + " " + change;
  if (change_contour != 0) l << change_contour;
  lines.emplace(node, l.str());
}

// Whether contour c is an interface of domain d.
bool interface_of(int c, int d) { return !one_sided(cm.icon(c)) && (cm.jdom(c, 1) == d || cm.jdom(c, 2) == d); }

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
// contour that numbered it lays them out.  A node is refused naming the
// first contour in the numbering's order that does not.
void check_shared_columns(const std::vector<int>& order, const std::vector<int>& c0, refusals& lines) {
  for (int c : order)
    for (int e = cm.nei(c); e <= cm.nef(c); ++e)
      for (int j = 1; j <= cm.nconec(e); ++j) {
        const int n = cm.kconec(j, e);
        const junction need = junction_of(c0[n], c);
        if (need != junction::shared)
          refuse_shared_node(lines, n, c0[n], c, "NO LE DAN LAS MISMAS INCOGNITAS", 0, remedy(need));
      }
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
void check_shared_rows(const std::vector<int>& c0, refusals& lines) {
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
          refuse_shared_node(lines, n, c0[n], 0, "SIN ECUACIONES DEL DOMINIO", d,
                             "SOLUCION: COLOQUE EL NODO DENTRO DE UN ELEMENTO DEL CONTORNO", c0[n]);
        continue;
      }
      const int side = cm.jdom(kcc[n], 2) == d ? 2 : 1;
      const bool family = side == 1 || !one_sided(cm.icon(c0[n]));
      if (!family || cm.jdom(c0[n], side) != d)
        refuse_shared_node(lines, n, c0[n], kcc[n], "NO LE DAN FILAS PROPIAS AL DOMINIO", d,
                           remedy(interface_of(c0[n], d) ? junction::interface_first : junction::double_nodes));
    }
  }
}

}  // namespace

void check_shared_nodes() {
  if (cm.hayt != con_terreno) return;
  const std::vector<int> order = input_detail::numbering_contour_order();
  const std::vector<int> c0 = numbering_contours(order);
  refusals lines;
  check_shared_columns(order, c0, lines);
  check_shared_rows(c0, lines);
  if (lines.empty()) return;
  for (const auto& [node, line] : lines) fio::put_line(stdout, line);
  stop_run();
}

}  // namespace zk
