// Points of the mesh on or near elements of their domain that do not hold
// them, element sides near a plane of symmetry, and water nodes near the
// water's free surface.
//
// A collocation point sees every element of its domain.  The elements that
// hold it are integrated singularly about it; every other element is
// integrated by rules that take it to lie off the element, and those lose
// their accuracy as the point comes close to the element compared with the
// element's size.  So a point that lies on another element of its domain
// (two surfaces overlapping, or a node of one contour on a side of another
// contour's element away from that element's nodes: a junction whose nodes
// do not match) is integrated as if it were off a surface it lies on, and
// a point close to another element (a thin layer between two surfaces, the
// two open edges of a slit, an edge and its own mirror image across a
// plane of symmetry, a water node and the image of its elements in the
// pressure-free surface) is integrated there with errors that reach tens of
// percent.  Each fault is refused after reading with one line that names
// where it lies, the distance and what to change.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "bem/distance.hpp"
#include "bem/geometry.hpp"
#include "input/mesh_check.hpp"
#include "model/stcomun_s.hpp"
#include "model/tolerances.hpp"

namespace zk::mesh_check {

namespace {

struct vec {
  double v[3] = {0, 0, 0};
  double operator[](int i) const { return v[i]; }
};
vec sub(const double a[3], const double b[3]) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}}; }
double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const double a[3]) { return std::sqrt(dot(a, a)); }

// An element's nodes and the box that holds them.
struct element_shape {
  int nnod = 0;
  double xe[9] = {}, ye[9] = {}, ze[9] = {};
  double lo[3] = {}, hi[3] = {};
};
element_shape shape_of(int e) {
  element_shape s;
  s.nnod = cm.nconec(e);
  element_coordinates(e, s.xe, s.ye, s.ze);
  for (int q = 0; q < 3; ++q) s.lo[q] = HUGE_VAL, s.hi[q] = -HUGE_VAL;
  for (int k = 0; k < s.nnod; ++k) {
    const double p[3] = {s.xe[k], s.ye[k], s.ze[k]};
    for (int q = 0; q < 3; ++q) s.lo[q] = std::fmin(s.lo[q], p[q]), s.hi[q] = std::fmax(s.hi[q], p[q]);
  }
  return s;
}
bool within_box(const element_shape& s, const double p[3], double reach) {
  for (int q = 0; q < 3; ++q)
    if (p[q] < s.lo[q] - reach || p[q] > s.hi[q] + reach) return false;
  return true;
}

// Position and unit normal of an element at natural coordinates.
void point_and_normal(const element_shape& s, double xi, double eta, double x[3], double n[3]) {
  double f[9], jac = 0;
  element_point(s.nnod, s.xe, s.ye, s.ze, xi, eta, f, x, n, jac);
}

// The nearest point of an element to p: natural coordinates, position,
// unit normal there and distance.  It is the foot of p's normal on the
// element, where there is one inside it, or else the nearest point of its
// boundary; both are searched, for a point beside a curved element in its
// own surface has no foot inside it but may send a projection there.
struct nearest {
  double xi = 0, eta = 0, x[3] = {}, n[3] = {}, dist = HUGE_VAL;
};
void take_if_nearer(const element_shape& s, const double p[3], double xi, double eta, nearest& r) {
  double x[3], n[3];
  point_and_normal(s, xi, eta, x, n);
  const double d = norm(sub(x, p).v);
  if (!(d < r.dist)) return;
  r.xi = xi, r.eta = eta, r.dist = d;
  for (int q = 0; q < 3; ++q) r.x[q] = x[q], r.n[q] = n[q];
}
nearest nearest_point(const element_shape& s, const double p[3]) {
  nearest r;
  side_line lines[4];
  const int nsides = element_sides(s.nnod, lines);
  for (int c = 0; c < nsides; ++c) {
    const side_line& l = lines[c];
    auto at = [&](double t, double& xi, double& eta) { xi = l.xi0 + t * l.dxi, eta = l.eta0 + t * l.deta; };
    auto dist = [&](double t) {
      double xi, eta, x[3], n[3];
      at(t, xi, eta);
      point_and_normal(s, xi, eta, x, n);
      return norm(sub(x, p).v);
    };
    // Sampled, then narrowed by golden sections about the best sample.
    constexpr int kSamples = 40;
    int best = 0;
    for (int k = 1; k <= kSamples; ++k)
      if (dist(double(k) / kSamples) < dist(double(best) / kSamples)) best = k;
    double lo = std::max(0.0, (best - 1.0) / kSamples), hi = std::min(1.0, (best + 1.0) / kSamples);
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int it = 0; it < 60; ++it) {
      const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
      if (dist(a) < dist(b))
        hi = b;
      else
        lo = a;
    }
    double xi, eta;
    at(0.5 * (lo + hi), xi, eta);
    take_if_nearer(s, p, xi, eta, r);
  }
  double xi = 0, eta = 0, d = 0;
  eledistan(s.nnod, p, s.xe, s.ye, s.ze, xi, eta, d);
  if (normal_foot(s.nnod, p, s.xe, s.ye, s.ze, xi, eta)) take_if_nearer(s, p, xi, eta, r);
  return r;
}

// The sides of the element (0-based, in the order of its corners) on which
// natural coordinates lie.
std::vector<int> sides_at(int nnod, double xi, double eta) {
  constexpr double kOn = 1e-9;
  std::vector<int> s;
  if (nnod == 9) {
    if (std::fabs(eta + 1) <= kOn) s.push_back(0);
    if (std::fabs(xi - 1) <= kOn) s.push_back(1);
    if (std::fabs(eta - 1) <= kOn) s.push_back(2);
    if (std::fabs(xi + 1) <= kOn) s.push_back(3);
  } else {
    if (std::fabs(xi + eta - 1) <= kOn) s.push_back(0);
    if (std::fabs(xi) <= kOn) s.push_back(1);
    if (std::fabs(eta) <= kOn) s.push_back(2);
  }
  return s;
}

// Natural coordinates of local node k (0-based).
void node_natural(int nnod, int k, double& xi, double& eta) {
  xi = nnod == 9 ? quad9_xi[k] : tri6_l1[k];
  eta = nnod == 9 ? quad9_eta[k] : tri6_l2[k];
}

// The direction in the element's surface, normal to side s, pointing out
// of the element, at local node k of the side.
vec outward_across_side(const element_shape& s, int side_index, int k) {
  side_line lines[4];
  element_sides(s.nnod, lines);
  const side_line& l = lines[side_index];
  double xi = 0, eta = 0;
  node_natural(s.nnod, k, xi, eta);
  const double origin[3] = {0, 0, 0};
  double x[3], a[3], b[3];
  position_and_tangents(s.nnod, origin, s.xe, s.ye, s.ze, xi, eta, x, a, b);
  double t[3], n[3], f[9], jac = 0, xn[3];
  for (int q = 0; q < 3; ++q) t[q] = a[q] * l.dxi + b[q] * l.deta;
  element_point(s.nnod, s.xe, s.ye, s.ze, xi, eta, f, xn, n, jac);
  vec m{{t[1] * n[2] - t[2] * n[1], t[2] * n[0] - t[0] * n[2], t[0] * n[1] - t[1] * n[0]}};
  // Towards the element's centre is inwards.
  double c[3], nc[3];
  point_and_normal(s, s.nnod == 9 ? 0.0 : 1.0 / 3, s.nnod == 9 ? 0.0 : 1.0 / 3, c, nc);
  const vec in = sub(c, x);
  const double len = norm(m.v), sign = dot(m.v, in.v) > 0 ? -1.0 : 1.0;
  for (double& q : m.v) q *= len > 0 ? sign / len : 0.0;
  return m;
}

// The distance from p to the nearest side of the element, sampled at 41
// points along each side.
double distance_to_sides(const element_shape& s, const double p[3]) {
  side_line lines[4];
  const int n = element_sides(s.nnod, lines);
  double best = HUGE_VAL;
  for (int c = 0; c < n; ++c)
    for (int k = 0; k <= 40; ++k) {
      const double t = k / 40.0;
      double x[3], nv[3];
      point_and_normal(s, lines[c].xi0 + t * lines[c].dxi, lines[c].eta0 + t * lines[c].deta, x, nv);
      best = std::fmin(best, norm(sub(x, p).v));
    }
  return best;
}

// The node of the element nearest to p.
int nearest_node(int e, const double p[3]) {
  int best = cm.kconec(1, e);
  double d = HUGE_VAL;
  for (int k = 1; k <= cm.nconec(e); ++k) {
    const int n = cm.kconec(k, e);
    const double q[3] = {cm.x(n), cm.y(n), cm.z(n)};
    const double dk = norm(sub(p, q).v);
    if (dk < d) d = dk, best = n;
  }
  return best;
}

void coordinates(int n, double p[3]) { p[0] = cm.x(n), p[1] = cm.y(n), p[2] = cm.z(n); }

// The elements of a domain with their shapes, and the elements of the
// domain that hold each point.
struct domain_mesh {
  int d = 0;
  std::vector<int> elements;
  std::map<int, element_shape> shapes;
  std::map<int, std::vector<int>> holders;  // point -> elements holding a node there
};
domain_mesh mesh_of(const topology& t, int d) {
  domain_mesh m;
  m.d = d;
  m.elements = t.elements[static_cast<std::size_t>(d)];
  for (int e : m.elements) {
    m.shapes[e] = shape_of(e);
    for (int k = 1; k <= cm.nconec(e); ++k) {
      auto& h = m.holders[t.point[static_cast<std::size_t>(cm.kconec(k, e))]];
      if (h.empty() || h.back() != e) h.push_back(e);
    }
  }
  return m;
}

// A node of the domain at point p whose element a holds it, and its local
// number there (0-based).
int local_node(int a, int p, const topology& t) {
  for (int k = 1; k <= cm.nconec(a); ++k)
    if (t.point[static_cast<std::size_t>(cm.kconec(k, a))] == p) return k - 1;
  return -1;
}

// Whether node point p lies on an open side of one of its elements in the
// domain across which the unit direction u leaves the element within 60
// degrees of the side's outward normal, in the element's surface.
bool leaves_across_open_side(const topology& t, const domain_mesh& m, int p, const double u[3]) {
  for (int a : m.holders.at(p)) {
    const int k = local_node(a, p, t);
    const element_shape& s = m.shapes.at(a);
    for (int os : t.open_of_element[static_cast<std::size_t>(m.d)][static_cast<std::size_t>(a)]) {
      const side& sd = t.open_sides[static_cast<std::size_t>(m.d)][static_cast<std::size_t>(os)];
      const std::array<int, 3> loc = side_nodes(s.nnod, sd.index);
      if (std::find(loc.begin(), loc.end(), k) == loc.end()) continue;
      const vec out = outward_across_side(s, sd.index, k);
      double x[3], n[3], xi = 0, eta = 0;
      node_natural(s.nnod, k, xi, eta);
      point_and_normal(s, xi, eta, x, n);
      if (dot(u, out.v) > 0.5 && std::fabs(dot(u, n)) < 0.5) return true;
    }
  }
  return false;
}

// Whether the nearest point lies on an open side of element b.
bool on_open_side(const topology& t, int d, int b, const element_shape& s, const nearest& q) {
  const auto& open = t.open_of_element[static_cast<std::size_t>(d)][static_cast<std::size_t>(b)];
  for (int si : sides_at(s.nnod, q.xi, q.eta))
    for (int os : open)
      if (t.open_sides[static_cast<std::size_t>(d)][static_cast<std::size_t>(os)].index == si) return true;
  return false;
}

// The node of element e at point p, its contour and the contour's type.
fio::line& name_node(fio::line& l, const topology& t, int p, int e) {
  const int c = t.contour[static_cast<std::size_t>(e)];
  return l << cm.kconec(local_node(e, p, t) + 1, e) << "CONTORNO =" << c << "ICON =" << cm.icon(c);
}
fio::line& name_element(fio::line& l, const topology& t, int e) {
  const int c = t.contour[static_cast<std::size_t>(e)];
  return l << e << "CONTORNO =" << c << "ICON =" << cm.icon(c);
}

// The thinnest place of a thin layer between two contours.
struct layer_fault {
  int node = 0, holder = 0, element = 0, count = 0;
  double thickness = 0, ratio = HUGE_VAL, size_needed = HUGE_VAL;
};

class proximity_search {
 public:
  explicit proximity_search(const topology& t) : t_(t) {}

  bool run() {
    for (int d = 1; d <= cm.ndom; ++d) {
      const domain_mesh m = mesh_of(t_, d);
      for (const auto& [p, holders] : m.holders) check_node_point(m, p);
      for (int a : m.elements) check_centre(m, a);
    }
    print_layers();
    return any_;
  }

 private:
  const topology& t_;
  bool any_ = false;
  std::vector<std::pair<int, int>> superposed_;
  std::map<std::pair<int, int>, layer_fault> layers_;  // by the two contours, ascending

  // The distance within which a point near element b is judged, b and the
  // largest element holding the point taken as the slit's sizes.
  double reach(int b, double own_size) const {
    const double size = std::max(t_.size[static_cast<std::size_t>(b)], own_size);
    return std::max(limits().layer, limits().slit) * size + position_tol();
  }

  void check_node_point(const domain_mesh& m, int p) {
    const std::vector<int>& holders = m.holders.at(p);
    const int a = holders.front();
    double own_size = 0;
    for (int h : holders) own_size = std::max(own_size, t_.size[static_cast<std::size_t>(h)]);
    double x[3];
    coordinates(p, x);
    for (int b : m.elements) {
      const element_shape& s = m.shapes.at(b);
      if (!within_box(s, x, reach(b, own_size)) || holds_point(t_, b, p)) continue;
      const nearest q = nearest_point(s, x);
      if (!(q.dist < reach(b, own_size))) continue;
      if (q.dist < position_tol()) return on_element(p, a, b, s);
      double dir[3];
      for (int k = 0; k < 3; ++k) dir[k] = (q.x[k] - x[k]) / q.dist;
      const double size = t_.size[static_cast<std::size_t>(b)];
      if (std::fabs(dot(dir, q.n)) >= 0.5) {
        if (q.dist < limits().layer * size) thin_layer(p, a, b, q.dist);
      } else if (q.dist < limits().slit * std::max(size, own_size) && on_open_side(t_, m.d, b, s, q) &&
                 leaves_across_open_side(t_, m, p, dir)) {
        return slit(p, a, b, q);
      }
    }
  }

  void check_centre(const domain_mesh& m, int a) {
    const element_shape& sa = m.shapes.at(a);
    double x[3], n[3];
    point_and_normal(sa, sa.nnod == 9 ? 0.0 : 1.0 / 3, sa.nnod == 9 ? 0.0 : 1.0 / 3, x, n);
    for (int b : m.elements) {
      if (b == a || !within_box(m.shapes.at(b), x, position_tol())) continue;
      const nearest q = nearest_point(m.shapes.at(b), x);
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
  void on_element(int p, int a, int b, const element_shape& s) {
    double x[3];
    coordinates(p, x);
    const int near = nearest_node(b, x);
    double y[3];
    coordinates(near, y);
    const bool junction = distance_to_sides(s, x) < limits().slit * t_.size[static_cast<std::size_t>(b)];
    fio::line l = refusal("NODO SOBRE UN ELEMENTO: NODO =");
    name_node(l, t_, p, a) << "SOBRE EL ELEMENTO =";
    name_element(l, t_, b) << "A DISTANCIA =" << norm(sub(x, y).v) << "DE SU NODO" << near
                           << (junction ? ": HAGA COINCIDIR LOS NODOS DE LA UNION" : ": QUITE EL SOLAPE DE LAS SUPERFICIES");
    print(l);
    any_ = true;
  }

  void slit(int p, int a, int b, const nearest& q) {
    double x[3];
    coordinates(p, x);
    fio::line l = refusal("RENDIJA: NODO =");
    name_node(l, t_, p, a) << "FRENTE AL BORDE DEL ELEMENTO =";
    name_element(l, t_, b) << "ANCHO =" << q.dist << "NODO MAS CERCANO =" << nearest_node(b, x)
                           << ": CIERRELA HACIENDO COINCIDIR LOS NODOS DE LOS DOS BORDES";
    print(l);
    any_ = true;
  }

  void thin_layer(int p, int a, int b, double dist) {
    const int ca = t_.contour[static_cast<std::size_t>(a)], cb = t_.contour[static_cast<std::size_t>(b)];
    layer_fault& f = layers_[{std::min(ca, cb), std::max(ca, cb)}];
    const double ratio = dist / t_.size[static_cast<std::size_t>(b)];
    f.count += 1;
    f.size_needed = std::min(f.size_needed, dist / limits().layer);
    if (ratio < f.ratio) f.ratio = ratio, f.node = p, f.holder = a, f.element = b, f.thickness = dist;
  }

  void print_layers() {
    for (const auto& [contours, f] : layers_) {
      fio::line l = refusal("CAPA DELGADA: NODO =");
      name_node(l, t_, f.node, f.holder) << "A DISTANCIA =" << f.thickness << "DEL ELEMENTO =";
      name_element(l, t_, f.element) << "DE TAMANO =" << t_.size[static_cast<std::size_t>(f.element)]
                                     << "NODOS MAS CERCA DE UN ELEMENTO QUE EL " + percent(limits().layer) + " DE SU TAMANO ="
                                     << f.count << ": USE ELEMENTOS DE TAMANO MENOR QUE"
                                     << f.size_needed << "O UNA CAPA MAS GRUESA";
      print(l);
      any_ = true;
    }
  }
};

}  // namespace

bool points_near_elements(const topology& t) { return proximity_search(t).run(); }

// An open side that runs along a plane of symmetry, every node off it but
// within half a slit's width: the side and its mirror image are the two
// edges of a slit (or overlap, the side lying beyond the plane).  A side
// with a node on the plane touches its image there and is no slit: the
// thin rows of elements a graded mesh lays along the plane keep their open
// side on it.
bool sides_near_planes(const topology& t) {
  const symmetry_planes planes = model_planes();
  bool any = false;
  std::vector<std::pair<int, int>> seen;  // (element, side)
  for (int d = 1; d <= cm.ndom; ++d)
    for (const side& sd : t.open_sides[static_cast<std::size_t>(d)]) {
      if (std::find(seen.begin(), seen.end(), std::pair{sd.element, sd.index}) != seen.end()) continue;
      seen.emplace_back(sd.element, sd.index);
      const double size = t.size[static_cast<std::size_t>(sd.element)];
      const double length = std::hypot(cm.x(sd.nodes[0]) - cm.x(sd.nodes[2]), cm.y(sd.nodes[0]) - cm.y(sd.nodes[2]),
                                       cm.z(sd.nodes[0]) - cm.z(sd.nodes[2]));
      for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? planes.x0 : planes.y0)) continue;
        double least = HUGE_VAL, lo = HUGE_VAL, hi = -HUGE_VAL;
        for (int n : sd.nodes) {
          const double v = axis == 0 ? cm.x(n) : cm.y(n);
          least = std::fmin(least, std::fabs(v)), lo = std::fmin(lo, v), hi = std::fmax(hi, v);
        }
        const bool along = hi - lo < 0.5 * length;
        if (!(least >= planes.tol && std::fmax(std::fabs(lo), std::fabs(hi)) < 0.5 * limits().slit * size && along))
          continue;
        fio::line l = refusal("LADO CASI EN UN PLANO DE SIMETRIA: ELEMENTO =");
        name_element(l, t, sd.element) << "NODOS =" << sd.nodes[0] << sd.nodes[1] << sd.nodes[2]
                                       << (axis == 0 ? "X =" : "Y =") << (std::fabs(lo) < std::fabs(hi) ? lo : hi)
                                       << "RENDIJA CON SU IMAGEN DE ANCHO =" << 2 * least << ": PONGA EL LADO EN EL PLANO";
        print(l);
        any = true;
      }
    }
  return any;
}

// A node off a plane of symmetry by more than the position tolerance but
// by a tiny fraction of its elements' size.  Within the tolerance the node
// is its own mirror image: its free term is that of a point of the
// whole surface, and its elements' images are integrated singularly about
// it.  Just beyond it, its free term is that of a point on the edge of its
// own elements, and the images of those elements, a hair away, must bring
// the rest through a near-singular integration that cannot resolve them.
bool nodes_near_planes(const topology& t) {
  const symmetry_planes planes = model_planes();
  std::vector<double> size(static_cast<std::size_t>(cm.nnmax) + 1, 0.0);
  std::vector<int> first(size.size(), 0);
  for (int e = 1; e <= cm.ne; ++e)
    for (int k = 1; k <= cm.nconec(e); ++k) {
      const auto n = static_cast<std::size_t>(cm.kconec(k, e));
      size[n] = std::max(size[n], t.size[static_cast<std::size_t>(e)]);
      if (first[n] == 0) first[n] = e;
    }
  bool any = false;
  for (int n = 1; n <= cm.nnmax; ++n) {
    if (first[static_cast<std::size_t>(n)] == 0) continue;
    for (int axis = 0; axis < 2; ++axis) {
      const double v = axis == 0 ? cm.x(n) : cm.y(n);
      if (!(axis == 0 ? planes.x0 : planes.y0)) continue;
      if (!(std::fabs(v) >= planes.tol && std::fabs(v) < limits().plane * size[static_cast<std::size_t>(n)])) continue;
      fio::line l = refusal("NODO CASI EN UN PLANO DE SIMETRIA: NODO =");
      const int e = first[static_cast<std::size_t>(n)], c = t.contour[static_cast<std::size_t>(e)];
      l << n << "CONTORNO =" << c << "ICON =" << cm.icon(c) << (axis == 0 ? "X =" : "Y =") << v
        << "A MENOS DEL " + percent(limits().plane) + " DE SUS ELEMENTOS: PONGALO EN EL PLANO";
      print(l);
      any = true;
    }
  }
  return any;
}

// An element with nodes on both sides of a plane of symmetry overlaps its
// own mirror image (the disk's elements along the plane x = 0 pushed across
// it by 0.1% to 20% of their size gave errors of 0.07% to 59% that followed
// no trend).
bool elements_across_planes(const topology& t) {
  const symmetry_planes planes = model_planes();
  bool any = false;
  for (int e = 1; e <= cm.ne; ++e)
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? planes.x0 : planes.y0)) continue;
      int below = 0, above = 0;
      double least = HUGE_VAL;
      for (int k = 1; k <= cm.nconec(e); ++k) {
        const int n = cm.kconec(k, e);
        const double v = axis == 0 ? cm.x(n) : cm.y(n);
        if (v <= -planes.tol && (below == 0 || v < least)) below = n, least = v;
        if (v >= planes.tol) above = n;
      }
      if (below == 0 || above == 0) continue;
      fio::line l = refusal("ELEMENTO A AMBOS LADOS DE UN PLANO DE SIMETRIA: ELEMENTO =");
      name_element(l, t, e) << "NODO =" << below << (axis == 0 ? "X =" : "Y =") << least
                            << "SE SOLAPA CON SU IMAGEN: PONGA SUS NODOS A UN LADO DEL PLANO";
      print(l);
      any = true;
    }
  return any;
}

// Water nodes below the pressure-free surface by less than a fraction of
// the size of their elements: the water kernel holds the surface through
// the image of the source, and a node that close to it sees the image of
// its own elements from twice its depth.  Nodes on the surface (within the
// position tolerance) carry no integral equation and are not judged.
bool shallow_water_nodes(const topology& t) {
  struct fault {
    int node = 0, element = 0, count = 0;
    double depth = 0, size = 0, ratio = HUGE_VAL, size_needed = HUGE_VAL;
  };
  std::map<int, fault> by_contour;
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.ktdom(d) != agua) continue;
    std::map<int, std::pair<int, double>> nodes;  // node -> (first element, largest element size)
    for (int e : t.elements[static_cast<std::size_t>(d)])
      for (int k = 1; k <= cm.nconec(e); ++k) {
        auto [it, fresh] = nodes.try_emplace(cm.kconec(k, e), e, 0.0);
        it->second.second = std::max(it->second.second, t.size[static_cast<std::size_t>(e)]);
      }
    for (const auto& [n, first] : nodes) {
      const double depth = cm.zsl - cm.z(n), size = first.second;
      if (on_water_surface(n) || !(depth > 0 && depth < limits().water * size)) continue;
      fault& f = by_contour[t.contour[static_cast<std::size_t>(first.first)]];
      f.count += 1;
      f.size_needed = std::min(f.size_needed, depth / limits().water);
      if (depth / size < f.ratio) f.ratio = depth / size, f.node = n, f.element = first.first, f.depth = depth, f.size = size;
    }
  }
  for (const auto& [c, f] : by_contour) {
    fio::line l = refusal("AGUA POCO PROFUNDA: NODO =");
    l << f.node << "CONTORNO =" << c << "ICON =" << cm.icon(c) << "PROFUNDIDAD =" << f.depth << "BAJO ZSL ="
      << cm.zsl << "ELEMENTOS DE TAMANO =" << f.size << "NODOS A MENOS DEL " + percent(limits().water) + " DE SUS ELEMENTOS =" << f.count << ": PONGALOS EN LA SUPERFICIE O USE ELEMENTOS DE TAMANO MENOR QUE"
      << f.size_needed;
    print(l);
  }
  return !by_contour.empty();
}

}  // namespace zk::mesh_check
