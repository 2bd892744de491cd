// The faces around every collocation node, ordered as its free term orders
// them.  The free term of a node is built from the faces of its domain that
// meet there, taken in turn around the node; a face follows another when
// its start edge lies in the other's plane (within 5.7 degrees where the
// faces do not close, at an open edge of a ground that is not quite flat).
// Where some face has no successor the geometry at the node has no order
// (faces folded across a gap), and the assembly would stop there without
// naming the node: refused here, naming the node, its faces and the angle.
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "bem/free_terms.hpp"
#include "input/input.hpp"
#include "input/mesh_check.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"
#include "model/tolerances.hpp"

namespace zk::mesh_check {

namespace {

// The nodes that each domain collocates at their own point, each with the
// side of the contour of the first element of the domain that holds it:
// the faces its free term is built from.  Moved collocation points, water
// nodes on the pressure-free surface and closure contours have none.
template <class Body>
void for_each_free_term(int d, const std::vector<char>& moved, Body body) {
  std::vector<char> seen(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for_each_domain_node(d, [&](int c, int, int, int n) {
    if (seen[n]) return;
    seen[n] = 1;
    if (moved[n] || cm.icon(c) == cierre) return;
    if (cm.ktdom(d) == agua && on_water_surface(n)) return;
    body(n, cm.jdom(c, 2) == d ? 2 : 1);
  });
}

void refuse(int n, int d, const node_faces& f, const face_order_failure& why) {
  fio::line l = refusal("CARAS SIN ORDEN EN UN NODO: NODO =");
  l << n << "DOMINIO =" << d << "ELEMENTOS =";
  std::set<int> elements(f.element.begin(), f.element.end());
  for (int e : elements) l << e;
  l << "NINGUNA CARA SIGUE AL ELEMENTO =" << f.element[static_cast<std::size_t>(why.face - 1)]
    << "LA MAS CERCANA, DEL ELEMENTO =" << f.element[static_cast<std::size_t>(why.nearest - 1)] << "A"
    << why.angle * 180.0 / M_PI << "GRADOS DE SU PLANO: CORRIJA LA POSICION DE LOS NODOS DE ESTOS ELEMENTOS";
  print(l);
}

}  // namespace

bool free_term_faces() {
  std::vector<char> moved(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for (int k = 1; k <= cm.nnci; ++k) moved[cm.nsci(k)] = 1;
  const symmetry_planes planes = model_planes();
  bool refused = false;
  for (int d = 1; d <= cm.ndom; ++d)
    for_each_free_term(d, moved, [&](int n, int side) {
      const node_faces f = faces_of_node(cm.x, cm.y, cm.z, cm.nconec, cm.kconec, n, cm.nesim(n, side), cm.ke,
                                         side, planes);
      // Too many faces stop the assembly at the node with their own message.
      if (f.smooth || f.too_many || f.count() < 2) return;
      face_order_failure why;
      if (faces_in_order(f.count(), f.normals.data(), f.tangents.data(), 1e-6, why)) return;
      refuse(n, d, f, why);
      refused = true;
    });
  return refused;
}

}  // namespace zk::mesh_check

namespace zk {

void check_free_term_faces() {
  if (cm.hayt != con_terreno) return;
  if (mesh_check::free_term_faces()) stop_run();
}

}  // namespace zk
