// Points of the mesh on or near elements of their domain that do not hold
// them.
//
// A collocation point sees every element of its domain.  The elements that
// hold it are integrated singularly about it; every other element by rules
// that take it to lie off the element, and those lose their accuracy as
// the point comes close to the element compared with the element's size.
// So a point that lies on another element of its domain (two surfaces
// overlapping, or a node of one contour on a side of another contour's
// element away from that element's nodes: a junction whose nodes do not
// match) is integrated as if it were off a surface it lies on, and a point
// close to another element (a thin layer between two surfaces, a fine row
// of elements beside a large one, the two open edges of a slit) is
// integrated there with errors that reach tens of percent.  Each fault is
// refused after reading, naming where it lies, the distance and what to
// change.  The points judged are the mesh nodes (every copy of one point
// once) and the centres of the elements, which find two surfaces at one
// place, whose nodes are all copies of each other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "bem/collocation.hpp"
#include "bem/distance.hpp"
#include "bem/geometry.hpp"
#include "input/mesh_check.hpp"
#include "model/node_values.hpp"
#include "model/stcomun_s.hpp"
#include "model/tolerances.hpp"

namespace zk::mesh_check {

namespace {

// Position and unit normal of an element at natural coordinates.
void point_and_normal(const mesh_element& m, double xi, double eta, double x[3], double n[3]) {
  double f[9], jac = 0;
  element_point(m.nnod, m.xe, m.ye, m.ze, xi, eta, f, x, n, jac);
}

void centre_of(const mesh_element& m, double x[3], double n[3]) {
  const double c = m.nnod == 9 ? 0.0 : 1.0 / 3;
  point_and_normal(m, c, c, x, n);
}

void node_natural(int nnod, int k, double& xi, double& eta) {
  xi = nnod == 9 ? quad9_xi[k] : tri6_l1[k];
  eta = nnod == 9 ? quad9_eta[k] : tri6_l2[k];
}

void coordinates(int n, double p[3]) { p[0] = cm.x(n), p[1] = cm.y(n), p[2] = cm.z(n); }

double distance(const double a[3], const double b[3]) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The point of an element nearest to p, its unit normal there and the
// distance.
struct nearest {
  double xi = 0, eta = 0, x[3] = {}, n[3] = {}, dist = HUGE_VAL;
};
nearest nearest_point(const mesh_element& m, const double p[3]) {
  nearest r;
  r.dist = nearest_on_element(m.nnod, p, m.xe, m.ye, m.ze, r.xi, r.eta);
  point_and_normal(m, r.xi, r.eta, r.x, r.n);
  return r;
}

// The sides of the element (0-based, in the order of its corners) on whose
// line of natural coordinates (xi, eta) lies, within 1e-9 in the larger
// natural coordinate along the side.
std::vector<int> sides_at(int nnod, double xi, double eta) {
  constexpr double kOn = 1e-9;
  side_line lines[4];
  const int n = element_sides(nnod, lines);
  std::vector<int> s;
  for (int c = 0; c < n; ++c) {
    const side_line& l = lines[c];
    const double off = ((xi - l.xi0) * l.deta - (eta - l.eta0) * l.dxi) / std::fmax(std::fabs(l.dxi), std::fabs(l.deta));
    if (std::fabs(off) <= kOn) s.push_back(c);
  }
  return s;
}

// The direction in the element's surface, normal to side s, pointing out
// of the element, at local node k of the side.
void outward_across_side(const mesh_element& m, int s, int k, double out[3]) {
  side_line lines[4];
  element_sides(m.nnod, lines);
  double xi = 0, eta = 0;
  node_natural(m.nnod, k, xi, eta);
  const double origin[3] = {0, 0, 0};
  double x[3], a[3], b[3], n[3], c[3], nc[3], along[3];
  position_and_tangents(m.nnod, origin, m.xe, m.ye, m.ze, xi, eta, x, a, b);
  for (int q = 0; q < 3; ++q) along[q] = a[q] * lines[s].dxi + b[q] * lines[s].deta;
  point_and_normal(m, xi, eta, x, n);
  cross3(along, n, out);
  // Towards the element's centre is inwards.
  centre_of(m, c, nc);
  const double in[3] = {c[0] - x[0], c[1] - x[1], c[2] - x[2]};
  const double len = std::sqrt(dot3(out, out)), sign = dot3(out, in) > 0 ? -1.0 : 1.0;
  for (int q = 0; q < 3; ++q) out[q] *= len > 0 ? sign / len : 0.0;
}

// Whether an open side lies in a plane of symmetry of the model (every
// node within the position tolerance of it): its mirror image closes it,
// so it is no edge of a slit.
bool side_on_plane(const side& sd) {
  const symmetry_planes planes = model_planes();
  bool on_x = planes.x0, on_y = planes.y0;
  for (int n : sd.nodes) {
    on_x = on_x && std::fabs(cm.x(n)) < planes.tol;
    on_y = on_y && std::fabs(cm.y(n)) < planes.tol;
  }
  return on_x || on_y;
}

// The node of the element nearest to p.
int nearest_node(int e, const double p[3]) {
  int best = cm.kconec(1, e);
  double d = HUGE_VAL;
  for (int k = 1; k <= cm.nconec(e); ++k) {
    double q[3];
    coordinates(cm.kconec(k, e), q);
    if (distance(p, q) < d) d = distance(p, q), best = cm.kconec(k, e);
  }
  return best;
}

// Boxes in a tree: a query visits only the branches whose box comes within
// its reach of the point, so its cost follows the number of boxes near the
// point, whatever the spread of their sizes (a graded mesh holds elements
// from a thousandth of the model's size to a third of it).
class box_tree {
 public:
  void add(int id, const double lo[3], const double hi[3]) {
    leaf l;
    l.id = id;
    for (int q = 0; q < 3; ++q) l.lo[q] = lo[q], l.hi[q] = hi[q];
    leaves_.push_back(l);
  }
  void build() {
    nodes_.clear();
    if (!leaves_.empty()) build(0, leaves_.size());
  }
  // The boxes that come within `reach` of p (in every coordinate), by
  // ascending id.
  std::vector<int> near(const double p[3], double reach) const {
    std::vector<int> out;
    if (!nodes_.empty()) collect(0, p, reach, out);
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  struct leaf {
    int id = 0;
    double lo[3] = {}, hi[3] = {};
  };
  struct branch {
    double lo[3] = {}, hi[3] = {};
    std::size_t first = 0, count = 0;  // the leaves of a branch without children
    int left = -1, right = -1;
  };
  static constexpr std::size_t kLeafSize = 4;
  std::vector<leaf> leaves_;
  std::vector<branch> nodes_;

  // Splits the leaves [first, first + count) at the median of their box
  // centres along the longest side of the box that holds the centres.
  int build(std::size_t first, std::size_t count) {
    const int at = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    branch b;
    double clo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, chi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int q = 0; q < 3; ++q) b.lo[q] = HUGE_VAL, b.hi[q] = -HUGE_VAL;
    for (std::size_t k = first; k < first + count; ++k)
      for (int q = 0; q < 3; ++q) {
        const leaf& l = leaves_[k];
        b.lo[q] = std::fmin(b.lo[q], l.lo[q]), b.hi[q] = std::fmax(b.hi[q], l.hi[q]);
        const double c = 0.5 * (l.lo[q] + l.hi[q]);
        clo[q] = std::fmin(clo[q], c), chi[q] = std::fmax(chi[q], c);
      }
    if (count <= kLeafSize) {
      b.first = first, b.count = count;
      nodes_[static_cast<std::size_t>(at)] = b;
      return at;
    }
    int axis = 0;
    for (int q = 1; q < 3; ++q)
      if (chi[q] - clo[q] > chi[axis] - clo[axis]) axis = q;
    const std::size_t half = count / 2;
    std::nth_element(leaves_.begin() + static_cast<std::ptrdiff_t>(first),
                     leaves_.begin() + static_cast<std::ptrdiff_t>(first + half),
                     leaves_.begin() + static_cast<std::ptrdiff_t>(first + count), [axis](const leaf& a, const leaf& c) {
                       return a.lo[axis] + a.hi[axis] < c.lo[axis] + c.hi[axis];
                     });
    b.left = build(first, half);
    b.right = build(first + half, count - half);
    nodes_[static_cast<std::size_t>(at)] = b;
    return at;
  }

  static bool within(const double lo[3], const double hi[3], const double p[3], double reach) {
    for (int q = 0; q < 3; ++q)
      if (p[q] < lo[q] - reach || p[q] > hi[q] + reach) return false;
    return true;
  }

  void collect(int at, const double p[3], double reach, std::vector<int>& out) const {
    const branch& b = nodes_[static_cast<std::size_t>(at)];
    if (!within(b.lo, b.hi, p, reach)) return;
    if (b.left < 0) {
      for (std::size_t k = b.first; k < b.first + b.count; ++k)
        if (within(leaves_[k].lo, leaves_[k].hi, p, reach)) out.push_back(leaves_[k].id);
      return;
    }
    collect(b.left, p, reach, out);
    collect(b.right, p, reach, out);
  }
};

// The elements of a domain by their boxes, each widened by the distance
// within which the element judges points.
box_tree element_tree(const topology& t, const std::vector<int>& elements, double reach_fraction) {
  box_tree tree;
  for (int e : elements) {
    const mesh_element& m = t.elements[static_cast<std::size_t>(e)];
    const double reach = reach_fraction * m.size + position_tol();
    double lo[3], hi[3];
    for (int q = 0; q < 3; ++q) lo[q] = m.lo[q] - reach, hi[q] = m.hi[q] + reach;
    tree.add(e, lo, hi);
  }
  tree.build();
  return tree;
}

// The thinnest place between two contours: a layer between parallel
// surfaces, or a fine row of elements beside a large element of another
// surface.
struct thin_place {
  int node = 0, holder = 0, element = 0, count = 0;
  double distance = 0, size = 0, fraction = 0, ratio = HUGE_VAL, size_needed = HUGE_VAL;
  // Records one node at distance d from element b (through holder a)
  // against the length the rule measures it by and the fraction refused.
  void add(int p, int a, int b, double d, double length, double f) {
    count += 1;
    size_needed = std::min(size_needed, d / f);
    if (d / length < ratio) ratio = d / length, node = p, holder = a, element = b, distance = d, size = length, fraction = f;
  }
};

// The sides of an element (0-based) nearest to natural coordinates
// (xi, eta): one inside the element, two at a corner.
std::vector<int> nearest_sides(int nnod, double xi, double eta) {
  side_line lines[4];
  const int n = element_sides(nnod, lines);
  double off[4], least = HUGE_VAL;
  for (int c = 0; c < n; ++c) {
    const side_line& l = lines[c];
    off[c] = std::fabs(((xi - l.xi0) * l.deta - (eta - l.eta0) * l.dxi) / std::hypot(l.dxi, l.deta));
    least = std::fmin(least, off[c]);
  }
  std::vector<int> sides;
  for (int c = 0; c < n; ++c)
    if (off[c] <= least + 1e-9) sides.push_back(c);
  return sides;
}

// The length of the side of an element nearest to natural coordinates
// (xi, eta): the straight distance between its corners; at a corner, the
// shorter of its two sides.
double nearest_side_length(const mesh_element& m, double xi, double eta) {
  double length = HUGE_VAL;
  for (int c : nearest_sides(m.nnod, xi, eta)) {
    const std::array<int, 3> loc = side_nodes(m.nnod, c);
    length = std::fmin(length, std::hypot(m.xe[loc[0]] - m.xe[loc[2]], m.ye[loc[0]] - m.ye[loc[2]],
                                          m.ze[loc[0]] - m.ze[loc[2]]));
  }
  return length;
}

// How deep an element reaches from the side its point at natural
// coordinates (xi, eta) lies on: the distance from that side's middle node
// to the opposite side's (to the opposite corner on a triangle).  At a
// corner, the side across which the direction of approach dir enters the
// element most squarely.
double depth_from_side(const mesh_element& m, double xi, double eta, const double dir[3]) {
  double depth = 0, best_alignment = -1;
  for (int c : nearest_sides(m.nnod, xi, eta)) {
    const int from = side_nodes(m.nnod, c)[1];
    const int to = m.nnod == 9 ? side_nodes(m.nnod, (c + 2) % 4)[1] : side_nodes(m.nnod, (c + 1) % 3)[2];
    const double v[3] = {m.xe[to] - m.xe[from], m.ye[to] - m.ye[from], m.ze[to] - m.ze[from]};
    const double len = std::sqrt(dot3(v, v));
    const double alignment = len > 0 ? std::fabs(dot3(v, dir)) / len : 0;
    if (alignment > best_alignment) best_alignment = alignment, depth = len;
  }
  return depth;
}

class proximity_search {
 public:
  explicit proximity_search(const topology& t) : t_(t) {}

  bool run() {
    for (int d = 1; d <= cm.ndom; ++d) {
      d_ = d;
      const std::vector<int>& elements = t_.domain_elements[static_cast<std::size_t>(d)];
      const box_tree cells = element_tree(t_, elements, std::max(limits().layer, limits().slit));
      std::map<int, std::vector<int>> holders;  // point -> elements of the domain holding it
      for (int e : elements)
        for (int k = 1; k <= cm.nconec(e); ++k) {
          auto& h = holders[t_.point[static_cast<std::size_t>(cm.kconec(k, e))]];
          if (h.empty() || h.back() != e) h.push_back(e);
        }
      const std::set<int> paired = near_coincident_pairs(holders);
      for (const auto& [p, h] : holders)
        if (paired.count(p) == 0) check_node_point(cells, p, h);
      for (int a : elements) check_centre(cells, a);
      unmeshed_faces(elements, holders, paired);
      moved_points(cells);
    }
    print_faces();
    print_moved_points();
    print_thin_places();
    return any_;
  }

 private:
  const topology& t_;
  int d_ = 0;
  bool any_ = false;
  std::vector<std::pair<int, int>> superposed_;
  // By the two contours, ascending: thin layers, fine rows beside large
  // elements, nodes beside a foundation's edge.
  std::map<std::pair<int, int>, thin_place> layers_, rows_, junctions_, faces_, moved_;
  std::set<int> slits_;  // points named as the edge of a slit

  const mesh_element& element(int e) const { return t_.elements[static_cast<std::size_t>(e)]; }

  // The least distance from node point p to another point of the elements
  // that hold it: the spacing of the mesh there, in its finest direction.
  double spacing_at(int p, const std::vector<int>& holders) const {
    double x[3], y[3], least = HUGE_VAL;
    coordinates(p, x);
    for (int e : holders)
      for (int k = 1; k <= cm.nconec(e); ++k) {
        const int q = t_.point[static_cast<std::size_t>(cm.kconec(k, e))];
        if (q == p) continue;
        coordinates(q, y);
        least = std::fmin(least, distance(x, y));
      }
    return least;
  }

  // Pairs of node points of the domain on open edges of its surfaces,
  // closer than a hundredth of the spacing of the mesh at both, that no
  // element holds both of: copies of one point moved apart (the two edges
  // of a junction, a rim whose copy was raised by a hair, which left both
  // edges open), named together with what mends them.  The faces of a thin
  // layer, whose nodes lie inside their surfaces, are judged as a layer.
  // Returns the points of such pairs, which the other rules then pass
  // over.
  std::set<int> near_coincident_pairs(const std::map<int, std::vector<int>>& holders) {
    box_tree points;
    std::map<int, double> spacing;
    for (const auto& [p, h] : holders) {
      if (!on_open_sides(p, h)) continue;
      double x[3], lo[3], hi[3];
      coordinates(p, x);
      const double r = limits().pair * (spacing[p] = spacing_at(p, h));
      for (int q = 0; q < 3; ++q) lo[q] = x[q] - r, hi[q] = x[q] + r;
      points.add(p, lo, hi);
    }
    points.build();
    std::set<int> paired;
    for (const auto& [p, h] : holders) {
      if (spacing.count(p) == 0) continue;
      double x[3], y[3];
      coordinates(p, x);
      for (int q : points.near(x, 0.0)) {
        if (q <= p) continue;
        const std::vector<int>& hq = holders.at(q);
        coordinates(q, y);
        const double d = distance(x, y);
        if (!(d < limits().pair * std::min(spacing[p], spacing[q]))) continue;
        if (std::any_of(h.begin(), h.end(), [&](int e) { return local_node(t_, e, q) >= 0; })) continue;
        fio::line l = refusal("NODOS CASI COINCIDENTES: NODO =");
        name_node(l, t_, p, h.front()) << "Y NODO =";
        name_node(l, t_, q, hq.front()) << "A DISTANCIA =" << d
                                        << "MENOS DEL " + percent(limits().pair) + " DE LA SEPARACION DE SUS NODOS: HAGALOS COINCIDIR";
        print(l);
        any_ = true;
        paired.insert(p), paired.insert(q);
      }
    }
    return paired;
  }

  // Node point p of the domain against every element near it that does
  // not hold it; the first fault found is named.  Only a node on an open
  // side can be the edge of a slit: the others are judged within a layer's
  // reach only.
  void check_node_point(const box_tree& cells, int p, const std::vector<int>& holders) {
    const int a = holders.front();
    double own_size = 0;
    for (int h : holders) own_size = std::max(own_size, element(h).size);
    const bool open = on_open_sides(p, holders);
    auto reach = [&](int b) {
      const double fraction = open ? std::max(limits().layer, limits().slit) : limits().layer;
      return fraction * std::max(element(b).size, open ? own_size : 0.0) + position_tol();
    };
    double x[3];
    coordinates(p, x);
    for (int b : cells.near(x, (open ? limits().slit * own_size : 0.0) + position_tol())) {
      if (local_node(t_, b, p) >= 0 || !(distance_to_box(element(b).lo, element(b).hi, x) < reach(b))) continue;
      const nearest q = nearest_point(element(b), x);
      if (!(q.dist < reach(b))) continue;
      if (q.dist < position_tol()) return on_element(p, a, b);
      double dir[3];
      for (int k = 0; k < 3; ++k) dir[k] = (q.x[k] - x[k]) / q.dist;
      const double size = element(b).size;
      if (std::fabs(dot3(dir, q.n)) >= 0.5) {
        across_element(p, a, b, q);
      } else if (q.dist < limits().slit * std::max(size, own_size) && !joined(b, holders) && on_open_side(b, q) &&
                 leaves_across_open_side(p, holders, dir)) {
        return slit(p, a, b, q);
      } else {
        beside_foundation(p, a, b, q, dir);
      }
    }
  }

  // Point p of element a lies across from element b (the direction to its
  // nearest point within 60 degrees of b's normal).  Where the two
  // surfaces run alike (normals within 30 degrees) they bound a thin layer,
  // judged against b's size; otherwise a fine row of elements of one
  // surface meets a large element of the other, as where a graded wall
  // meets a coarse base or free surface, judged against the side of b
  // nearest to the point, which sets how closely b's integration resolves
  // it there.
  void across_element(int p, int a, int b, const nearest& q) {
    double x[3], n[3], xi = 0, eta = 0;
    node_natural(element(a).nnod, local_node(t_, a, p), xi, eta);
    point_and_normal(element(a), xi, eta, x, n);
    const across_rule rule = judge_across(n, b, q);
    const int ca = element(a).contour, cb = element(b).contour;
    if (q.dist < rule.fraction * rule.length)
      (rule.layer ? layers_ : rows_)[{std::min(ca, cb), std::max(ca, cb)}].add(p, a, b, q.dist, rule.length,
                                                                               rule.fraction);
  }

  // How a point whose surface has the unit normal n, across from element b
  // (its nearest point q), is judged: as one face of a thin layer against
  // b's size, or as a fine row against b's side nearest to it.
  struct across_rule {
    bool layer;
    double length, fraction;
  };
  across_rule judge_across(const double n[3], int b, const nearest& q) const {
    if (std::fabs(dot3(n, q.n)) >= std::cos(M_PI / 6)) return {true, element(b).size, limits().layer};
    return {false, nearest_side_length(element(b), q.xi, q.eta), limits().row};
  }

  // Point p of element a lies beside element b in b's own surface, b's
  // contour or p's giving a displacement (the edge of a foundation): the
  // size jump there is a discretisation error of its own (a first ring of
  // free surface a thousandth of the disk's rim elements wide put the
  // disk 4% to 8% off), judged against how deep b reaches from its edge
  // along the direction of approach.
  void beside_foundation(int p, int a, int b, const nearest& q, const double dir[3]) {
    const int ca = element(a).contour, cb = element(b).contour;
    if (ca == cb) return;
    // The foundation's own edge element seen from the other surface's
    // nodes; or the other surface's element seen from the foundation's.
    const double fraction = gives_displacement(cb)   ? limits().junction
                            : gives_displacement(ca) ? limits().junction_outside
                                                     : 0.0;
    const double depth = depth_from_side(element(b), q.xi, q.eta, dir);
    if (!(q.dist < fraction * depth)) return;
    junctions_[{ca, cb}].add(p, a, b, q.dist, depth, fraction);  // by the node's contour, then the element's
  }

  // Whether point p lies on an open side of one of its elements.
  bool on_open_sides(int p, const std::vector<int>& holders) const {
    const auto du = static_cast<std::size_t>(d_);
    for (int a : holders) {
      const int k = local_node(t_, a, p);
      for (int os : t_.open_of_element[du][static_cast<std::size_t>(a)]) {
        const std::array<int, 3> loc = side_nodes(element(a).nnod, t_.open_sides[du][static_cast<std::size_t>(os)].index);
        if (std::find(loc.begin(), loc.end(), k) != loc.end()) return true;
      }
    }
    return false;
  }

  // Whether the nearest point lies on an open side of element b that no
  // mirror image closes.
  bool on_open_side(int b, const nearest& q) const {
    const auto du = static_cast<std::size_t>(d_);
    for (int si : sides_at(element(b).nnod, q.xi, q.eta))
      for (int os : t_.open_of_element[du][static_cast<std::size_t>(b)]) {
        const side& sd = t_.open_sides[du][static_cast<std::size_t>(os)];
        if (sd.index == si && !side_on_plane(sd)) return true;
      }
    return false;
  }

  // Whether element b shares a point with an element that holds the node
  // point: the two are joined through that neighbour, and no slit runs
  // between them.
  bool joined(int b, const std::vector<int>& holders) const {
    for (int a : holders)
      for (int k = 1; k <= cm.nconec(a); ++k)
        if (local_node(t_, b, t_.point[static_cast<std::size_t>(cm.kconec(k, a))]) >= 0) return true;
    return false;
  }

  // Whether node point p lies on an open side of one of its elements in the
  // domain across which the unit direction u leaves the element within 60
  // degrees of the side's outward normal, in the element's surface.
  bool leaves_across_open_side(int p, const std::vector<int>& holders, const double u[3]) const {
    const auto du = static_cast<std::size_t>(d_);
    for (int a : holders) {
      const int k = local_node(t_, a, p);
      const mesh_element& m = element(a);
      for (int os : t_.open_of_element[du][static_cast<std::size_t>(a)]) {
        const side& sd = t_.open_sides[du][static_cast<std::size_t>(os)];
        const std::array<int, 3> loc = side_nodes(m.nnod, sd.index);
        if (side_on_plane(sd) || std::find(loc.begin(), loc.end(), k) == loc.end()) continue;
        double out[3], x[3], n[3], xi = 0, eta = 0;
        outward_across_side(m, sd.index, k, out);
        node_natural(m.nnod, k, xi, eta);
        point_and_normal(m, xi, eta, x, n);
        if (dot3(u, out) > 0.5 && std::fabs(dot3(u, n)) < 0.5) return true;
      }
    }
    return false;
  }

  // Element a's centre lies on another element b of the domain: the two
  // are one surface twice, or overlap.
  void check_centre(const box_tree& cells, int a) {
    double x[3], n[3];
    centre_of(element(a), x, n);
    for (int b : cells.near(x, position_tol())) {
      if (b == a || !(distance_to_box(element(b).lo, element(b).hi, x) < position_tol())) continue;
      const nearest q = nearest_point(element(b), x);
      if (!(q.dist < position_tol())) continue;
      const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
      if (std::find(superposed_.begin(), superposed_.end(), key) != superposed_.end()) continue;
      superposed_.push_back(key);
      fio::line l = refusal("ELEMENTOS SUPERPUESTOS: ELEMENTO =");
      name_element(l, t_, key.first) << "Y ELEMENTO =";
      name_element(l, t_, key.second) << "EN UN MISMO LUGAR, DISTANCIA =" << q.dist
                                      << ": QUITE UNA DE LAS DOS SUPERFICIES O SEPARELAS";
      print(l);
      any_ = true;
    }
  }

  // Point p lies on element b, which does not hold it: on or close to a
  // side of b (within a slit's width of it) the two surfaces meet in a
  // junction whose nodes do not match; farther inside they overlap.
  void on_element(int p, int a, int b) {
    const mesh_element& m = element(b);
    double x[3], y[3];
    coordinates(p, x);
    const int near = nearest_node(b, x);
    coordinates(near, y);
    const bool junction = distance_to_sides(m.nnod, x, m.xe, m.ye, m.ze) < limits().slit * m.size;
    fio::line l = refusal("NODO SOBRE UN ELEMENTO: NODO =");
    name_node(l, t_, p, a) << "SOBRE EL ELEMENTO =";
    name_element(l, t_, b) << "A DISTANCIA =" << distance(x, y) << "DE SU NODO" << near
                           << (junction ? ": HAGA COINCIDIR LOS NODOS DE LA UNION" : ": QUITE EL SOLAPE DE LAS SUPERFICIES");
    print(l);
    any_ = true;
  }

  // The open side of the domain (not on a plane of symmetry) of element e
  // through local node k (0-based), or -1.
  int open_side_through(int e, int k) const {
    const auto du = static_cast<std::size_t>(d_);
    for (int os : t_.open_of_element[du][static_cast<std::size_t>(e)]) {
      const side& sd = t_.open_sides[du][static_cast<std::size_t>(os)];
      const std::array<int, 3> loc = side_nodes(element(e).nnod, sd.index);
      if (!side_on_plane(sd) && std::find(loc.begin(), loc.end(), k) != loc.end()) return sd.index;
    }
    return -1;
  }

  // Open edges of two contours of the domain that face each other: the
  // direction leaving each surface across its edge points back at the
  // other's (within 60 degrees of opposite), and the two surfaces lie on
  // one side (their normals less than 90 degrees apart), so that the face
  // between the edges is unmeshed, as where a free surface is lifted off a
  // foundation's rim.  Stacked surfaces that end at one radius leave in
  // one direction, and a hole in one surface is not judged.  Points named
  // already (slits, pairs) are passed over.
  void unmeshed_faces(const std::vector<int>& elements, const std::map<int, std::vector<int>>& holders,
                      const std::set<int>& paired) {
    box_tree edges;
    const auto du = static_cast<std::size_t>(d_);
    for (int e : elements) {
      if (t_.open_of_element[du][static_cast<std::size_t>(e)].empty()) continue;
      const mesh_element& m = element(e);
      const double reach = limits().face * m.size + position_tol();
      double lo[3], hi[3];
      for (int q = 0; q < 3; ++q) lo[q] = m.lo[q] - reach, hi[q] = m.hi[q] + reach;
      edges.add(e, lo, hi);
    }
    edges.build();
    for (const auto& [p, h] : holders) {
      if (paired.count(p) != 0 || slits_.count(p) != 0) continue;
      for (int a : h) {
        const int k = local_node(t_, a, p);
        const int sa = open_side_through(a, k);
        if (sa < 0) continue;
        facing_edges(edges, p, a, k, sa, h);
        break;
      }
    }
  }

  void facing_edges(const box_tree& edges, int p, int a, int k, int sa, const std::vector<int>& holders) {
    double x[3], out_a[3], n_a[3], xi = 0, eta = 0;
    coordinates(p, x);
    outward_across_side(element(a), sa, k, out_a);
    node_natural(element(a).nnod, k, xi, eta);
    double xa[3];
    point_and_normal(element(a), xi, eta, xa, n_a);
    for (int b : edges.near(x, limits().face * element(a).size + position_tol())) {
      if (element(b).contour == element(a).contour || joined(b, holders)) continue;
      const nearest q = nearest_point(element(b), x);
      if (!(q.dist < limits().face * std::max(element(a).size, element(b).size))) continue;
      double out_b[3];
      if (!open_edge_direction(b, q, out_b)) continue;
      if (dot3(out_a, out_b) < -0.5 && dot3(n_a, q.n) > 0) {
        const int ca = element(a).contour, cb = element(b).contour;
        faces_[{std::min(ca, cb), std::max(ca, cb)}].add(p, a, b, q.dist, std::max(element(a).size, element(b).size),
                                                          limits().face);
        return;
      }
    }
  }

  // The direction leaving element b across the open side its nearest point
  // q lies on (not a side on a plane of symmetry), at the side's node
  // nearest to q.
  bool open_edge_direction(int b, const nearest& q, double out[3]) const {
    const auto du = static_cast<std::size_t>(d_);
    for (int si : sides_at(element(b).nnod, q.xi, q.eta))
      for (int os : t_.open_of_element[du][static_cast<std::size_t>(b)]) {
        const side& sd = t_.open_sides[du][static_cast<std::size_t>(os)];
        if (sd.index != si || side_on_plane(sd)) continue;
        const std::array<int, 3> loc = side_nodes(element(b).nnod, si);
        int best = loc[0];
        double dbest = HUGE_VAL;
        for (int k : loc) {
          const mesh_element& m = element(b);
          const double d = std::hypot(m.xe[k] - q.x[0], m.ye[k] - q.x[1], m.ze[k] - q.x[2]);
          if (d < dbest) dbest = d, best = k;
        }
        outward_across_side(element(b), si, best, out);
        return true;
      }
    return false;
  }

  // The moved collocation points of the domain's elements: a point inside
  // its element, near its node, that lies across from another element of
  // the domain closer than that element's integration resolves (a wall's
  // corner node collocated just above a coarse base put an embedded
  // cylinder 3% to 11% off).  Only the element that holds the point is
  // integrated about it.
  void moved_points(const box_tree& cells) {
    const std::vector<int>& own = t_.domain_elements[static_cast<std::size_t>(d_)];
    for (int k = 1; k <= cm.nnci; ++k) {
      const int n = cm.nsci(k), e = cm.nelsci(k);
      if (!std::binary_search(own.begin(), own.end(), e)) continue;
      const mesh_element& m = element(e);
      int kloc = 0;
      for (int j = 1; j <= m.nnod; ++j)
        if (cm.kconec(j, e) == n) kloc = j;
      double x[3], xi = 0, eta = 0, fic[9], xn[3], n_e[3];
      coord(m.nnod, kloc, m.xe, m.ye, m.ze, x, xi, eta, fic);
      point_and_normal(m, xi, eta, xn, n_e);
      for (int b : cells.near(x, position_tol())) {
        if (b == e || !(distance_to_box(element(b).lo, element(b).hi, x) < limits().layer * element(b).size)) continue;
        const nearest q = nearest_point(element(b), x);
        if (!(q.dist > 0)) continue;
        double dir[3];
        for (int c = 0; c < 3; ++c) dir[c] = (q.x[c] - x[c]) / q.dist;
        if (std::fabs(dot3(dir, q.n)) < 0.5) continue;
        const across_rule rule = judge_across(n_e, b, q);
        const int ca = m.contour, cb = element(b).contour;
        if (q.dist < rule.fraction * rule.length)
          moved_[{std::min(ca, cb), std::max(ca, cb)}].add(t_.point[static_cast<std::size_t>(n)], e, b, q.dist,
                                                            rule.length, rule.fraction);
      }
    }
  }

  void print_moved_points() {
    for (const auto& [contours, f] : moved_) {
      fio::line l = refusal("PUNTO DE COLOCACION CERCA DE UN ELEMENTO: NODO =");
      name_node(l, t_, f.node, f.holder) << "COLOCADO DENTRO DEL ELEMENTO =" << f.holder << "A DISTANCIA =" << f.distance
                                         << "DEL ELEMENTO =";
      name_element(l, t_, f.element) << "DE LADO =" << f.size << "PUNTOS =" << f.count
                                     << ": USE ELEMENTOS DE LADO MENOR QUE" << f.size_needed << "JUNTO AL PUNTO";
      print(l);
      any_ = true;
    }
  }

  void print_faces() {
    for (const auto& [contours, f] : faces_) {
      fio::line l = refusal("CARA SIN MALLAR: NODO =");
      name_node(l, t_, f.node, f.holder) << "FRENTE AL BORDE DEL ELEMENTO =";
      name_element(l, t_, f.element) << "A DISTANCIA =" << f.distance << "NODOS EN BORDES ENFRENTADOS =" << f.count
                                     << ": MALLE LA CARA ENTRE LOS DOS BORDES O HAGA COINCIDIR SUS NODOS";
      print(l);
      any_ = true;
    }
  }

  void slit(int p, int a, int b, const nearest& q) {
    slits_.insert(p);
    double x[3];
    coordinates(p, x);
    fio::line l = refusal("RENDIJA: NODO =");
    name_node(l, t_, p, a) << "FRENTE AL BORDE DEL ELEMENTO =";
    name_element(l, t_, b) << "ANCHO =" << q.dist << "NODO MAS CERCANO =" << nearest_node(b, x)
                           << ": CIERRELA HACIENDO COINCIDIR LOS NODOS DE LOS DOS BORDES";
    print(l);
    any_ = true;
  }

  // One line for each pair of contours of a kind of thin place: the
  // nearest place, the length the rule measures it by (`measure`, the
  // element's `whose` in the text), how many nodes and the length that
  // would resolve them.
  using places = std::map<std::pair<int, int>, thin_place>;
  void print_places(const places& found, const char* fault, const std::string& measure, const char* whose,
                    const char* remedy) {
    for (const auto& [contours, f] : found) {
      fio::line l = refusal(fault);
      name_node(l, t_, f.node, f.holder) << "A DISTANCIA =" << f.distance << "DEL ELEMENTO =";
      name_element(l, t_, f.element) << "DE " + measure + " =" << f.size
                                     << "NODOS MAS CERCA DE UN ELEMENTO QUE EL " + percent(f.fraction) + " DE SU " +
                                            whose + " ="
                                     << f.count << ": USE ELEMENTOS DE " + measure + " MENOR QUE" << f.size_needed
                                     << remedy;
      print(l);
      any_ = true;
    }
  }

  void print_thin_places() {
    print_places(layers_, "CAPA DELGADA: NODO =", "TAMANO", "TAMANO", "O UNA CAPA MAS GRUESA");
    print_places(rows_, "NODO CERCA DE UN ELEMENTO: NODO =", "LADO", "LADO MAS CERCANO",
                 "O ALEJE LOS NODOS DEL ELEMENTO");
    print_places(junctions_, "NODO JUNTO AL BORDE DE UNA CIMENTACION: NODO =", "FONDO", "FONDO",
                 "JUNTO AL BORDE O ALEJE LOS NODOS DEL ELEMENTO");
  }
};

}  // namespace

bool points_near_elements(const topology& t) { return proximity_search(t).run(); }

}  // namespace zk::mesh_check
