// Load-line nodes against the boundary of the domain whose load lines list
// them.  The soil acts on a load line through the integral equation of that
// domain, collocated at the line's nodes with the free term of a point
// inside it (1), or on its boundary (1/2) for an end flagged as lying on a
// boundary element.  A node outside the domain (a pile head above the free
// surface) sees the double layer of the boundary jump the other way and
// the equations describe nothing: the run would end normally with
// meaningless values.  An end flagged as lying on a boundary element that
// lies inside the domain instead takes the free term of the boundary and
// the boundary's jump besides; and a node on a boundary element that is
// not flagged is collocated as a point inside the soil, on the element,
// where its integral is taken as off it.  All three are refused before the
// numbering.
//
// Which side of the boundary a node lies on is read from the geometry: the
// nearest element of the domain (in every symmetry image the model is made
// of) over or under which the node lies, that is onto which its normal
// projection falls, carries it on its outer side (the side its normal,
// oriented out of the domain, points to), or on its inner side, or on the
// element itself within the tolerance of coincident points.  A node over
// no element (beyond the edge of the mesh, or in a hole of it such as one
// left for a pile's head) is not judged.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bem/collocation.hpp"
#include "bem/distance.hpp"
#include "bem/geometry.hpp"
#include "bem/simetria.hpp"
#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"
#include "model/tolerances.hpp"

namespace zk::input_detail {

namespace {

// One element of the domain's boundary as it lies in one symmetry image,
// with the sign that turns its geometric normal out of the domain.
struct boundary_element {
  int nnod = 0;
  double xe[9] = {}, ye[9] = {}, ze[9] = {};
  double outward = 1.0;
  double lo[3] = {}, hi[3] = {};  // a box that holds the element
  double size = 0.0;              // longest distance between two of its nodes
};

// The box of the element and its size.
void bound(boundary_element& b) {
  element_box(b.nnod, b.xe, b.ye, b.ze, b.lo, b.hi);
  for (int k = 0; k < b.nnod; ++k)
    for (int m = 0; m < k; ++m)
      b.size = std::max(b.size, std::hypot(b.xe[k] - b.xe[m], b.ye[k] - b.ye[m], b.ze[k] - b.ze[m]));
}

// Distance from p to the element's box: no point of the element is nearer.
double distance_to_box(const boundary_element& b, const double p[3]) { return zk::distance_to_box(b.lo, b.hi, p); }

// The elements of domain d in the images 1 (itself), 2 (mirrored in x = 0),
// 3 (in both planes) and 4 (in y = 0) that the model takes.  A mirror turns
// the handedness of the node order, so the geometric normal of images 2
// and 4 points the other way; a contour listed negative reverses it.
std::vector<boundary_element> domain_boundary(int d) {
  const symmetry_planes planes = model_planes();
  std::vector<boundary_element> out;
  for (int jc = 1; jc <= cm.ncon(d); ++jc) {
    const int kc = std::abs(cm.kcon(jc, d));
    const double listed = cm.kcon(jc, d) < 0 ? -1.0 : 1.0;
    for (int e = cm.nei(kc); e <= cm.nef(kc); ++e) {
      for (int isim = 1; isim <= 4; ++isim) {
        if (!image_taken(isim, planes)) continue;
        boundary_element b;
        b.nnod = cm.nconec(e);
        element_coordinates(e, b.xe, b.ye, b.ze);
        const double sx = isim == 2 || isim == 3 ? -1.0 : 1.0, sy = isim == 3 || isim == 4 ? -1.0 : 1.0;
        for (int k = 0; k < b.nnod; ++k) b.xe[k] *= sx, b.ye[k] *= sy;
        b.outward = listed * sx * sy;
        bound(b);
        out.push_back(b);
      }
    }
  }
  return out;
}

// Where a node lies against the boundary of its domain.
enum class side { unknown, on_boundary, inside, outside };

// The foot of p's normal on element b, when it falls inside the element:
// its distance from p and p's height above it along the outward normal.
bool foot_over(const boundary_element& b, const double p[3], double& dist, double& height) {
  double xi = b.nnod == 9 ? 0.0 : 1.0 / 3.0, eta = xi, d = 0.0;
  // Close to the element, Newton's projection starts from its nearest point.
  if (distance_to_box(b, p) < b.size) eledistan(b.nnod, p, b.xe, b.ye, b.ze, xi, eta, d);
  if (!normal_foot(b.nnod, p, b.xe, b.ye, b.ze, xi, eta)) return false;
  double n[9], x[3], vn[3], jac = 0.0;
  element_point(b.nnod, b.xe, b.ye, b.ze, xi, eta, n, x, vn, jac);
  const double r[3] = {p[0] - x[0], p[1] - x[1], p[2] - x[2]};
  dist = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  height = b.outward * (r[0] * vn[0] + r[1] * vn[1] + r[2] * vn[2]);
  return std::isfinite(dist) && std::isfinite(height);
}

// The side of the boundary that p lies on, from the nearest element it lies
// over or under.  Elements are tried from the nearest box out, and none
// whose box is farther than the nearest foot found can hold a nearer one.
side side_of(const std::vector<boundary_element>& boundary, const double p[3]) {
  std::vector<std::pair<double, std::size_t>> order;
  order.reserve(boundary.size());
  for (std::size_t i = 0; i < boundary.size(); ++i) {
    const double box = distance_to_box(boundary[i], p);  // undefined for a node that is not a finite point
    order.push_back({std::isnan(box) ? HUGE_VAL : box, i});
  }
  std::sort(order.begin(), order.end());
  double nearest = HUGE_VAL, height = 0.0;
  for (const auto& [box, i] : order) {
    if (box > nearest) break;
    double dist = 0.0, h = 0.0;
    if (foot_over(boundary[i], p, dist, h) && dist < nearest) nearest = dist, height = h;
  }
  if (nearest == HUGE_VAL) return side::unknown;
  if (nearest < position_tol()) return side::on_boundary;
  return height > 0.0 ? side::outside : side::inside;
}

// End flagged as lying on a boundary element: the head (nencs) or the tip
// (nencsi).
bool flagged_on_boundary(int lc, int node) {
  return (node == cm.nnlcf(lc) && cm.nencs(lc) != 0) || (node == cm.nnlci(lc) && cm.nencsi(lc) != 0);
}

// Whether the soil equations of pile node `node` of line lc are collocated
// at the node itself, as the boundary-element loop collocates them: an end
// that is a node of the boundary mesh is collocated by the mesh, a coupled
// end and a free or held tip with the tip load inside their end element.
bool collocated_at_itself(int lc, int node) {
  if (node == cm.nnlci(lc) && cm.nncsi(lc) != 0) return false;
  if (node == cm.nnlcf(lc) && cm.nncs(lc) != 0) return false;
  int kpunta = (cm.flag_cargaenpunta == desactivada && cm.acoplam(cm.nnlci(lc)) == 0) ? 1 : 0;
  for (;;) {
    double xp[3];
    obtener_colocacion(xp, lc, node, kpunta);
    const bool tip_load_rows = node == cm.nnlci(lc) && kpunta == 0;
    const double tol = position_tol();
    if (std::fabs(xp[0] - cm.x(node)) < tol && std::fabs(xp[1] - cm.y(node)) < tol && std::fabs(xp[2] - cm.z(node)) < tol)
      return true;
    if (!tip_load_rows) return false;
    kpunta = 1;  // the tip's own equations follow its tip-load rows
  }
}

// The side of the boundary of its domain that every load-line node lies
// on.
std::vector<side> sides_of_line_nodes() {
  std::vector<side> at(static_cast<std::size_t>(cm.nnmax) + 1, side::unknown);
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    const std::vector<boundary_element> boundary = domain_boundary(d);
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc)
      for (int node = cm.nnlci(lc); node <= cm.nnlcf(lc); ++node) {
        const double p[3] = {cm.x(node), cm.y(node), cm.z(node)};
        at[static_cast<std::size_t>(node)] = side_of(boundary, p);
      }
  }
  return at;
}

// Every line in order, node by node from the tip, with the first node
// that fails the test; the outside of the domain is reported first, as the
// plainest fault of a line that crosses the boundary.
template <class Test>
void for_each_line_node(Test test) {
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc)
      for (int node = cm.nnlci(lc); node <= cm.nnlcf(lc); ++node) test(lc, node);
  }
}

}  // namespace

void check_load_lines_in_domains() {
  if (cm.hayt != con_terreno) return;
  const std::vector<side> at = sides_of_line_nodes();
  auto side_of_node = [&](int node) { return at[static_cast<std::size_t>(node)]; };
  for_each_line_node([&](int lc, int node) {
    if (side_of_node(node) != side::outside) return;
    fio::print("ERROR #3 EN DEFINICION LINEA DE CARGA", lc, "NODO", node, "FUERA DE SU DOMINIO");
    stop_run();
  });
  // Only piles collocate the soil's equations at their nodes; the ends of
  // known line loads carry no flag that is read.
  if (cm.haylc != pilotes) return;
  for_each_line_node([&](int lc, int node) {
    if (side_of_node(node) == side::inside && flagged_on_boundary(lc, node)) {
      fio::print("ERROR #4 EN DEFINICION LINEA DE CARGA", lc, "NODO", node,
                 "MARCADO SOBRE UN ELEMENTO DE CONTORNO Y DENTRO DE SU DOMINIO");
      stop_run();
    }
    if (side_of_node(node) == side::on_boundary && !flagged_on_boundary(lc, node) && collocated_at_itself(lc, node)) {
      fio::print("ERROR #5 EN DEFINICION LINEA DE CARGA", lc, "NODO", node,
                 "SOBRE UN ELEMENTO DE CONTORNO SIN MARCAR: MARQUELO O ENTIERRELO");
      stop_run();
    }
  });
}

}  // namespace zk::input_detail
