// Incident field in the soil equations of the load-line nodes.
//
// The soil equations of a pile node are collocated at a point of the pile
// axis (the node, or a point moved into the end element); in a domain hit
// by an incident wave, the free-field displacement at that very point
// belongs on their right-hand side, in every hypothesis.  At a moved point
// the field is interpolated from the element's three nodes: x and y with
// the translational weights of the pile's bending functions, z with the
// quadratic axial ones.  An end on a boundary element takes half the nodal
// field, as its free term does.
#include "model/stcomun_s.hpp"
#include "system/load_line_stages.hpp"
#include "system/pile_point_shapes.hpp"

namespace zk {

namespace {

// Adds into rows r..r+2 the field at a point of an end element: nodes
// node[0..2] with the bending weights wb and the axial weights wa.
void add_point(farray<cplx, 2>& bmat, const farray<cplx, 2>& ui, int r, const int node[3], const double wb[3],
               const double wa[3]) {
  for (int j = 1; j <= cm.nhip; ++j) {
    cplx ux{}, uy{}, uz{};
    for (int m = 0; m < 3; ++m) {
      const int base = 3 * (node[m] - 1);
      ux += wb[m] * ui(base + 1, j);
      uy += wb[m] * ui(base + 2, j);
      uz += wa[m] * ui(base + 3, j);
    }
    bmat(r, j) += ux;
    bmat(r + 1, j) += uy;
    bmat(r + 2, j) += uz;
  }
}

void add_tip_point(farray<cplx, 2>& bmat, const farray<cplx, 2>& ui, int r, int t, const pile_point_shapes& s) {
  const int node[3] = {t, t + 1, t + 2};
  const double wb[3] = {s.nu1, s.nu2, s.nu3}, wa[3] = {s.na1, s.na2, s.na3};
  add_point(bmat, ui, r, node, wb, wa);
}

// The head point, from the head node down.
void add_head_point(farray<cplx, 2>& bmat, const farray<cplx, 2>& ui, int r, int h) {
  const pile_point_shapes& s = kHeadPoint;
  const int node[3] = {h, h - 1, h - 2};
  const double wb[3] = {s.nu3, s.nu2, s.nu1}, wa[3] = {s.na3, s.na2, s.na1};
  add_point(bmat, ui, r, node, wb, wa);
}

void add_node(farray<cplx, 2>& bmat, const farray<cplx, 2>& ui, int r, int k, double gamma) {
  for (int j = 1; j <= cm.nhip; ++j)
    for (int i = 1; i <= 3; ++i) bmat(r + i - 1, j) += gamma * ui(3 * (k - 1) + i, j);
}

void add_tip(farray<cplx, 2>& bmat, const farray<cplx, 2>& ui, int l, double gamma) {
  const int t = cm.nnlci(l), r = cm.ifila(t, 1);
  const bool coupled = cm.acoplam(t) != 0;
  if (cm.flag_cargaenpunta != desactivada || coupled) {
    if (coupled || tip_translations_held(cm.ncclcni(l))) {
      add_tip_point(bmat, ui, r, t, kTipPoint);
      return;
    }
    add_tip_point(bmat, ui, r - 3, t, kTipLoadPoint);  // tip-load equations
  }
  if (cm.ncclcni(l) == libre && cm.nencsi(l) == 1 && !coupled)
    add_tip_point(bmat, ui, r, t, kTipPoint);
  else
    add_node(bmat, ui, r, t, gamma);
}

}  // namespace

void assemble_ui(int idom, const farray<cplx, 2>& ui, farray<cplx, 2>& bmat) {
  if (cm.nlcd(idom) < 1 || cm.nlcid(idom) > cm.nlcfd(idom)) return;
  for (int l = cm.nlcid(idom); l <= cm.nlcfd(idom); ++l) {
    const int t = cm.nnlci(l), h = cm.nnlcf(l);
    for (int k = t; k <= h; ++k) {
      double gamma = 1.0;
      if (k == t && cm.nencsi(l) != 0) gamma = 0.5;
      if (k == h && cm.nencs(l) != 0) gamma = 0.5;
      if (k == t)
        add_tip(bmat, ui, l, gamma);
      else if (k == h && cm.acoplam(h) != 0)
        add_head_point(bmat, ui, cm.ifila(k, 1), h);
      else
        add_node(bmat, ui, cm.ifila(k, 1), k, gamma);
    }
  }
}

}  // namespace zk
