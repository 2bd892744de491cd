// Nodes and element sides near the planes that close the model: the planes
// of symmetry, across which the model's mirror images lie, and the water's
// pressure-free surface, which the water kernel holds through the image of
// the source.  A point a hair from such a plane sees the image of its own
// elements from twice that distance, which no integration rule made for
// points off an element resolves.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "input/mesh_check.hpp"
#include "model/node_values.hpp"
#include "model/stcomun_s.hpp"
#include "model/tolerances.hpp"

namespace zk::mesh_check {

namespace {

// The planes of symmetry of the model, each as the coordinate it bounds
// (0: x, 1: y) and the text that names that coordinate.
struct plane {
  int axis;
  const char* name;
  double of(int n) const { return axis == 0 ? cm.x(n) : cm.y(n); }
};
std::vector<plane> planes_of_model() {
  const symmetry_planes p = model_planes();
  std::vector<plane> out;
  if (p.x0) out.push_back({0, "X ="});
  if (p.y0) out.push_back({1, "Y ="});
  return out;
}

// Every open side of the mesh once, whichever domains it bounds.
std::vector<side> open_sides_once(const topology& t) {
  std::vector<side> out;
  std::set<std::pair<int, int>> seen;  // (element, side)
  for (int d = 1; d <= cm.ndom; ++d)
    for (const side& sd : t.open_sides[static_cast<std::size_t>(d)])
      if (seen.insert({sd.element, sd.index}).second) out.push_back(sd);
  return out;
}

double side_length(const side& sd) {
  const int a = sd.nodes[0], b = sd.nodes[2];
  return std::hypot(cm.x(a) - cm.x(b), cm.y(a) - cm.y(b), cm.z(a) - cm.z(b));
}

// The nearest and farthest of a side's nodes from the plane, signed, and
// the least distance; a side runs along the plane when its nodes spread
// across it by less than half its length.
struct side_offsets {
  double least = HUGE_VAL, lo = HUGE_VAL, hi = -HUGE_VAL;
  bool along = false;
};
side_offsets offsets(const side& sd, const plane& pl) {
  side_offsets o;
  for (int n : sd.nodes) {
    const double v = pl.of(n);
    o.least = std::fmin(o.least, std::fabs(v)), o.lo = std::fmin(o.lo, v), o.hi = std::fmax(o.hi, v);
  }
  o.along = o.hi - o.lo < 0.5 * side_length(sd);
  return o;
}

}  // namespace

namespace {

// How the error of a side along a plane of symmetry but off it by g grows
// with g depends on what the side's contour carries.  The side and its
// mirror image bound a slot 2g wide.  Right beyond the position tolerance
// every solid contour suffers from its nodes seeing their own elements'
// image 2g away, which the integration resolves from about a thousandth of
// the element's size on.  The slot itself costs little in a free surface
// (within 1% of the side on the plane up to half an element beside a
// rigid disk), but in an interface the two domains touch through it, and
// a foundation or a water boundary loses a strip of what it carries: their
// error grows with g against the model's own lengths (1% at g of 0.002 to
// 0.05 of the foundation's radius) and reaches 5% to 25% at one element
// (measured on disks, spheres, a point source under a surface, a piston
// under water and a water-filled cavity, on two to four meshes each).
enum class side_kind { free, closed, water };

side_kind kind_of_side(int c) {
  const int t = cm.icon(c);
  if (media_of_contour_type(t).second != 0) return side_kind::closed;  // an interface
  if (t == contorno_a) return side_kind::water;
  if (t == contorno_b || t == contorno_bp) return side_kind::closed;  // the scalar fields' (not measured)
  // A free or loaded surface (its tractions all given) against a foundation
  // or a fixed boundary.
  return gives_displacement(c) ? side_kind::closed : side_kind::free;
}

// Whether an offset (the side's farthest node from the plane), against the
// side's element size, puts the side's results more than 1% off those of
// the side on the plane.
bool offset_refused(side_kind kind, double offset, double size) {
  switch (kind) {
    case side_kind::free: return offset < limits().plane * size;
    case side_kind::water: return offset >= limits().plane * size && offset < limits().plane_slot * size;
    case side_kind::closed: return offset < limits().plane_slot * size;
  }
  return true;
}

// Whether the side faces the plane: its element lies beyond the side, away
// from the plane (or across it).  A side whose element lies between it and
// the plane (the outer edge of a mesh one element wide, which truncates the
// surface) bounds no slot.
bool faces_plane(const mesh_element& m, const side& sd, const plane& pl) {
  const int corners = m.nnod == 9 ? 4 : 3;
  double centre = 0;
  for (int k = 0; k < corners; ++k) {
    const int at = m.nnod == 9 ? 2 * k : k;
    centre += (pl.axis == 0 ? m.xe[at] : m.ye[at]) / corners;
  }
  const double at_side = pl.of(sd.nodes[1]);
  return centre * at_side <= 0 || std::fabs(centre) > std::fabs(at_side);
}

}  // namespace

// An open side that runs along a plane of symmetry and faces it, every node
// off it, by an offset whose error the kind of its contour does not bear:
// the side and its mirror image are the two edges of a slot.
bool sides_near_planes(const topology& t) {
  const double tol = position_tol();
  const std::vector<plane> planes = planes_of_model();
  bool any = false;
  for (const side& sd : open_sides_once(t))
    for (const plane& pl : planes) {
      const side_offsets o = offsets(sd, pl);
      const mesh_element& m = t.elements[static_cast<std::size_t>(sd.element)];
      const double offset = std::fmax(std::fabs(o.lo), std::fabs(o.hi));
      if (!(o.least >= tol && o.along && offset_refused(kind_of_side(m.contour), offset, m.size) &&
            faces_plane(m, sd, pl)))
        continue;
      fio::line l = refusal("LADO CASI EN UN PLANO DE SIMETRIA: ELEMENTO =");
      name_element(l, t, sd.element) << "NODOS =" << sd.nodes[0] << sd.nodes[1] << sd.nodes[2] << pl.name
                                     << (std::fabs(o.lo) < std::fabs(o.hi) ? o.lo : o.hi)
                                     << "RENDIJA CON SU IMAGEN DE ANCHO =" << 2 * o.least << ": PONGA EL LADO EN EL PLANO";
      print(l);
      any = true;
    }
  return any;
}

// A node of an open side that runs along a plane of symmetry, off the
// plane by more than the position tolerance but by a tiny fraction of its
// elements' size, while another node of the side lies on the plane.  Within the tolerance
// the node is its own mirror image: its free term is that of a point of
// the whole surface, and its elements' images are integrated singularly
// about it.  Just beyond it, its free term is that of a point on the edge
// of its own elements, and their images, a hair away, must bring the rest
// through an integration that cannot resolve them.  (Nodes inside a thin
// row of elements laid along the plane see their images across the row's
// side on the plane, as they see their neighbours, and are sound.)
bool nodes_near_planes(const topology& t) {
  const double tol = position_tol();
  std::map<std::pair<int, int>, int> named;  // (node, axis) -> the element through which it was found
  const std::vector<plane> planes = planes_of_model();
  for (const side& sd : open_sides_once(t))
    for (const plane& pl : planes) {
      // A side along the plane that touches it.
      const side_offsets o = offsets(sd, pl);
      if (!(o.least < tol && o.along)) continue;
      for (int n : sd.nodes) {
        const double v = std::fabs(pl.of(n));
        if (v >= tol && v < limits().plane * t.node_size[static_cast<std::size_t>(n)])
          named.try_emplace({n, pl.axis}, sd.element);
      }
    }
  for (const auto& [key, e] : named) {
    const auto [n, axis] = key;
    fio::line l = refusal("NODO CASI EN UN PLANO DE SIMETRIA: NODO =");
    name_node(l, t, n, e) << (axis == 0 ? "X =" : "Y =") << (axis == 0 ? cm.x(n) : cm.y(n))
                          << "A MENOS DEL " + percent(limits().plane) + " DE SUS ELEMENTOS: PONGALO EN EL PLANO";
    print(l);
  }
  return !named.empty();
}

// An element with nodes on both sides of a plane of symmetry overlaps its
// own mirror image (the disk's elements along the plane x = 0 pushed across
// it by 0.1% to 20% of their size gave errors of 0.07% to 59% that followed
// no trend).
bool elements_across_planes(const topology& t) {
  const double tol = position_tol();
  const std::vector<plane> planes = planes_of_model();
  bool any = false;
  for (int e = 1; e <= cm.ne; ++e)
    for (const plane& pl : planes) {
      int below = 0;
      bool above = false;
      for (int k = 1; k <= cm.nconec(e); ++k) {
        const int n = cm.kconec(k, e);
        if (pl.of(n) <= -tol && (below == 0 || pl.of(n) < pl.of(below))) below = n;
        above = above || pl.of(n) >= tol;
      }
      if (below == 0 || !above) continue;
      fio::line l = refusal("ELEMENTO A AMBOS LADOS DE UN PLANO DE SIMETRIA: ELEMENTO =");
      name_element(l, t, e) << "NODO =" << below << pl.name << pl.of(below)
                            << "SE SOLAPA CON SU IMAGEN: PONGA SUS NODOS A UN LADO DEL PLANO";
      print(l);
      any = true;
    }
  return any;
}

// Water nodes below the pressure-free surface by less than a fraction of
// the size of their elements: a node that close to it sees the image of
// its own elements from twice its depth.  Nodes on the surface (within the
// position tolerance) carry no integral equation and are not judged.  One
// line for each contour, naming its shallowest node.
bool shallow_water_nodes(const topology& t) {
  struct fault {
    int node = 0, element = 0, count = 0;
    double depth = 0, size = 0, ratio = HUGE_VAL, size_needed = HUGE_VAL;
  };
  std::map<int, fault> by_contour;
  std::vector<char> seen(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.ktdom(d) != agua) continue;
    for (int e : t.domain_elements[static_cast<std::size_t>(d)])
      for (int k = 1; k <= cm.nconec(e); ++k) {
        const int n = cm.kconec(k, e);
        const double depth = cm.zsl - cm.z(n), size = t.node_size[static_cast<std::size_t>(n)];
        if (seen[static_cast<std::size_t>(n)] || on_water_surface(n) || !(depth > 0 && depth < limits().water * size))
          continue;
        seen[static_cast<std::size_t>(n)] = 1;
        fault& f = by_contour[t.elements[static_cast<std::size_t>(e)].contour];
        f.count += 1;
        f.size_needed = std::min(f.size_needed, depth / limits().water);
        if (depth / size < f.ratio) f.ratio = depth / size, f.node = n, f.element = e, f.depth = depth, f.size = size;
      }
  }
  for (const auto& [contour, f] : by_contour) {
    fio::line l = refusal("AGUA POCO PROFUNDA: NODO =");
    name_node(l, t, f.node, f.element) << "PROFUNDIDAD =" << f.depth << "BAJO ZSL =" << cm.zsl
      << "ELEMENTOS DE TAMANO =" << f.size << "NODOS A MENOS DEL " + percent(limits().water) + " DE SUS ELEMENTOS ="
      << f.count << ": PONGALOS EN LA SUPERFICIE O USE ELEMENTOS DE TAMANO MENOR QUE" << f.size_needed;
    print(l);
  }
  return !by_contour.empty();
}

}  // namespace zk::mesh_check
