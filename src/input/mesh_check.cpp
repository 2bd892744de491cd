// The check of the ground mesh by its elements, after reading.
//
// The boundary integral equations are integrated element by element: the
// elements that hold a collocation point singularly about it, every other
// element by Gauss rules chosen for a point off it.  A mesh is sound for
// that when every element is a proper smooth patch and every collocation
// point lies either on an element that holds it or away from it, compared
// with the element's size, by more than those rules resolve.  The rules
// below refuse, with one line for each fault found and status 1, what
// breaks that: first degenerate and folded elements (the later rules
// measure distances on the elements and need them sound), then, all in one
// run, points on elements that do not hold them, thin layers, slits, sides
// along a plane of symmetry but off it and water nodes just below the water
// surface.  Copies of one point (within a millionth of the model's size)
// are one point throughout.  The faces around each collocation node are
// judged after the shared nodes (check_free_term_faces).
#include "input/mesh_check.hpp"

#include <cstdio>
#include <string>

#include "input/input.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk {

namespace mesh_check {

const thresholds& limits() {
  static const thresholds t{
      // Two surfaces of a domain closer than this fraction of the size of
      // the element a node lies over: layers of one material between two
      // interfaces strayed from the one-interface model by 2.7% to 3.6% at
      // 0.0056 to 0.006 of the elements of uniform meshes, and by at most
      // 0.89% from 0.008 on, over 13 meshes.
      0.008,
      // Slits narrower than this fraction of the larger element at them
      // stray from the closed mesh by 1% to 45% (the disk on ten meshes of
      // 1 x 2 to 4 x 8 elements, surface rim elements 1.06 to 3.6 times
      // the disk's): the error first falls below 1% at 0.067 to 0.104 of
      // it.
      0.2,
      // Water nodes shallower than this fraction of the size of their
      // elements: a piston under thin water departs from the rigid column
      // by 3.5% to 6% more than the mesh's own error at 0.002 of it, by at
      // most 0.4% from 0.0032 on (ten meshes).
      0.005,
      // A node off a plane of symmetry by less than this fraction of its
      // elements' size: the disk was off by 1e-3 to 190% below 1e-4 of it
      // and within 1e-3 from 2e-4 to 5e-4 of it on.  A free surface's side
      // off the plane by less than it: up to 6% to 420% just beyond the
      // position tolerance, within 0.52% from it on, up to half an
      // element away beside a rigid disk (three meshes, both motions).
      1e-3,
      // Two nodes closer than this fraction of the spacing of the mesh at
      // both (the least distance to another node of their elements) are
      // copies of one point moved apart (a rim copy raised by 1e-4 beside
      // nodes 0.05 to 0.25 apart), not a layer anyone means: making them
      // coincide mends the mesh, which a finer mesh would not.  The
      // spacing, not the elements' size, so that the nodes across a long
      // thin element (0.003 by 5 in a mesh graded from a pile) are not
      // taken for copies.
      0.01,
      // A side of an interface, a foundation or a water boundary along a
      // plane of symmetry but off it by less than this many of its
      // elements: the slot to its image lets the domains touch or drops a
      // strip of what the contour carries, 1% off from 0.002 to 0.05 of
      // the foundation's radius on and 5% to 25% at one element (an
      // interface under a disk, spheres, a piston under water, a water-
      // filled cavity; two to four meshes each).
      1.0,
      // A node across from an element whose surface does not run alike (a
      // fine row of a graded wall meeting the free surface or the base of
      // an embedded cylinder) closer than this fraction of the element's
      // side nearest to it: the integration of the element there crosses
      // 1% at 0.0026 of that side at the free surface and about 0.001 at
      // the base (up to 22% just below), whatever the element's depth.
      0.004,
      // A node beside the edge element of a foundation, in its surface,
      // closer than this fraction of how deep the element reaches from its
      // edge (a first ring of free surface much narrower than the disk's
      // rim elements): 1% off at 0.02 to 0.05 of it (five disk meshes,
      // both motions), a discretisation error of the size jump.
      0.05,
      // The same jump the other way round, a fine last row of the
      // foundation beside a large element of the surface around it: 1.25%
      // off at 0.008 of that element's depth.
      0.01,
      // Two open edges of two contours of a domain that face each other
      // (their outward directions opposed), their surfaces on one side:
      // the face between them is not meshed (a free surface lifted off a
      // foundation's rim: 2% to 30% off at every lift up to two elements,
      // and no better as the lift vanishes).  Refused within this many
      // of the larger element's size.
      2.0,
  };
  return t;
}

fio::line refusal(const char* what) {
  fio::line l;
  l << std::string("ERROR EN FICHERO DE ENTRADA, ") + what;
  return l;
}

fio::line& name_node(fio::line& l, const topology& t, int p, int e) {
  const int k = local_node(t, e, t.point[static_cast<std::size_t>(p)]);
  const int c = t.elements[static_cast<std::size_t>(e)].contour;
  return l << (k >= 0 ? cm.kconec(k + 1, e) : p) << "CONTORNO =" << c << "ICON =" << cm.icon(c);
}

fio::line& name_element(fio::line& l, const topology& t, int e) {
  const int c = t.elements[static_cast<std::size_t>(e)].contour;
  return l << e << "CONTORNO =" << c << "ICON =" << cm.icon(c);
}

std::string percent(double fraction) {
  char s[32];
  std::snprintf(s, sizeof s, "%g%%", 100 * fraction);
  return s;
}

void print(const fio::line& l) { fio::put_line(stdout, l.str()); }

}  // namespace mesh_check

void check_mesh() {
  using namespace mesh_check;
  if (cm.hayt != con_terreno) return;
  const topology t = build_topology();
  if (degenerate_elements(t)) stop_run();
  bool refused = points_near_elements(t);
  refused = sides_near_planes(t) || refused;
  refused = nodes_near_planes(t) || refused;
  refused = elements_across_planes(t) || refused;
  refused = shallow_water_nodes(t) || refused;
  if (refused) stop_run();
}

}  // namespace zk
