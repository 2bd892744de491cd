// Degenerate and folded elements.
//
// The integration takes every element as a smooth map of its reference
// square or triangle onto the surface, with a unit normal a x b / |a x b|
// at every point.  Two nodes of one element at one point collapse a side or
// a half of the element: the Jacobian |a x b| vanishes there and the
// normal is undefined (a free-surface element whose centre node was given
// its corner's coordinates made the system singular: impedances of 1e15
// that changed with the number of threads).  A node pushed past its
// neighbours folds the element over itself: the Jacobian changes sign
// along a line inside it, where the normal flips.  Both are refused after
// reading, each element named.  The Jacobian is sampled on a grid finer
// than any integration rule (25 x 25 points with the element's sides, the
// rules use 20 x 20 at most), as its component along the normal of the
// element's corners, which keeps its sign on every sound element.
#include <cmath>

#include "bem/distance.hpp"
#include "input/mesh_check.hpp"
#include "model/stcomun_s.hpp"
#include "model/tolerances.hpp"

namespace zk::mesh_check {

namespace {

constexpr int kSamples = 24;  // intervals per direction of the sampling grid

// The normal of the element's corners: the cross product of the diagonals
// of the quadrilateral, of two sides of the triangle, oriented as a x b.
void corner_normal(int nnod, const double* xe, const double* ye, const double* ze, double n[3]) {
  auto diff = [&](int i, int j, double v[3]) {
    v[0] = xe[i] - xe[j], v[1] = ye[i] - ye[j], v[2] = ze[i] - ze[j];
  };
  double u[3], v[3];
  if (nnod == 9) {
    diff(4, 0, u);
    diff(6, 2, v);
  } else {
    diff(0, 2, u);
    diff(1, 2, v);
  }
  cross3(u, v, n);
}

// The smallest and the largest signed Jacobian (a x b along the corner
// normal) over the sampling grid, and where the smallest lies.
struct jacobian_range {
  double least = HUGE_VAL, most = -HUGE_VAL;
  double xi = 0, eta = 0;
};
jacobian_range sample_jacobian(int nnod, const double* xe, const double* ye, const double* ze) {
  double ref[3];
  corner_normal(nnod, xe, ye, ze, ref);
  const double len = std::sqrt(dot3(ref, ref));
  jacobian_range r;
  for (int i = 0; i <= kSamples; ++i)
    for (int j = 0; j <= kSamples; ++j) {
      double xi = 0, eta = 0;
      if (nnod == 9) {
        xi = -1.0 + 2.0 * i / kSamples, eta = -1.0 + 2.0 * j / kSamples;
      } else {
        if (i + j > kSamples) continue;
        xi = double(i) / kSamples, eta = double(j) / kSamples;
      }
      const double origin[3] = {0, 0, 0};
      double x[3], a[3], b[3], n[3];
      position_and_tangents(nnod, origin, xe, ye, ze, xi, eta, x, a, b);
      cross3(a, b, n);
      const double j_signed = len > 0 ? dot3(n, ref) / len : 0.0;
      if (!(j_signed >= r.least)) r.least = j_signed, r.xi = xi, r.eta = eta;
      r.most = std::fmax(r.most, j_signed);
    }
  return r;
}

// Two nodes of element e at one point, the first such pair (local nodes),
// or {0, 0}.
std::array<int, 2> nodes_at_one_point(int e) {
  const int nnod = cm.nconec(e);
  for (int a = 1; a <= nnod; ++a)
    for (int b = a + 1; b <= nnod; ++b)
      if (same_position(cm.kconec(a, e), cm.kconec(b, e))) return {a, b};
  return {0, 0};
}

double node_distance(int a, int b) { return std::hypot(cm.x(a) - cm.x(b), cm.y(a) - cm.y(b), cm.z(a) - cm.z(b)); }

}  // namespace

bool degenerate_elements(const topology& t) {
  bool any = false;
  for (int e = 1; e <= cm.ne; ++e) {
    const mesh_element& m = t.elements[static_cast<std::size_t>(e)];
    if (const auto [a, b] = nodes_at_one_point(e); a != 0) {
      const int na = cm.kconec(a, e), nb = cm.kconec(b, e);
      fio::line l = refusal("ELEMENTO DEGENERADO: ELEMENTO =");
      name_element(l, t, e) << "NODOS =" << na << "Y" << nb << "EN UN PUNTO, DISTANCIA =" << node_distance(na, nb)
                            << ": CORRIJA SUS NODOS O SUS COORDENADAS";
      print(l);
      any = true;
      continue;
    }
    const jacobian_range r = sample_jacobian(m.nnod, m.xe, m.ye, m.ze);
    // A Jacobian that vanishes (against the largest, at the rounding of
    // the coordinates) or changes sign: the element is folded.
    if (!(r.least > 1e-9 * r.most)) {
      fio::line l = refusal("ELEMENTO PLEGADO: ELEMENTO =");
      name_element(l, t, e) << "JACOBIANO NULO O DE SIGNO CAMBIADO EN (XI, ETA) =" << r.xi << r.eta
                            << ": CORRIJA LA POSICION DE SUS NODOS";
      print(l);
      any = true;
    }
  }
  return any;
}

}  // namespace zk::mesh_check
