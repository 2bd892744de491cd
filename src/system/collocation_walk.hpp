// The collocation points of a domain, visited by the serial blocks of the
// assembly that add a known field into every equation of the domain (the
// pile-tip loads, the point source and the known line loads).  Each
// equation receives its terms at the very point at which the boundary-
// element loop collocates it, and in the same rows.
#pragma once

#include <cstdlib>
#include <vector>

#include "bem/assemble.hpp"
#include "bem/collocation.hpp"
#include "model/stcomun_s.hpp"

namespace zk {

// The element whose interior holds the moved collocation point of node
// nodo: the first element with necci set that holds the node, in the order
// of the domain's contours and their elements (the element the boundary-
// element loop moves the point into); 0 when none holds it.  kc and j get
// its contour and the node's local number in it.
inline int moved_point_element(int idom, int nodo, const farray<int, 1>& necci, int& kc, int& j) {
  for (int jc = 1; jc <= cm.ncon(idom); ++jc) {
    kc = std::abs(cm.kcon(jc, idom));
    for (int e = cm.nei(kc); e <= cm.nef(kc); ++e) {
      if (necci(e) == 0) continue;
      for (j = 1; j <= cm.nconec(e); ++j)
        if (cm.kconec(j, e) == nodo) return e;
    }
  }
  return 0;
}

// Every boundary node of domain idom once, in the order of the domain's
// contours, elements and local nodes, unless nbander already marks it
// (nbander is set for every node visited): body(nodo, xp, row, moved) with
// the node's collocation point xp and the first row of its equations in
// idom (the side of the contour through which the node is first reached).
// A node whose collocation point is moved (npcci) is collocated inside the
// element that the boundary-element loop moves it into, with the row side
// of that element's contour.
template <class F>
void for_each_boundary_point(int idom, const farray<int, 1>& npcci, const farray<int, 1>& necci,
                             std::vector<char>& nbander, F&& body) {
  for_each_domain_node(idom, [&](int kc, int e, int l, int nodo) {
    if (nbander[static_cast<std::size_t>(nodo)]) return;
    nbander[static_cast<std::size_t>(nodo)] = 1;
    double xp[3] = {cm.x(nodo), cm.y(nodo), cm.z(nodo)};
    const bool moved = cm.nnci != 0 && npcci(nodo) == 1;
    if (moved) {
      int kcm = 0, j = 0;
      const int em = moved_point_element(idom, nodo, necci, kcm, j);
      if (em != 0) kc = kcm, e = em, l = j;
      double xj[9], yj[9], zj[9], xic = 0, etac = 0, fic[9] = {};
      element_coordinates(e, xj, yj, zj);
      coord(cm.nconec(e), l, xj, yj, zj, xp, xic, etac, fic);
    }
    body(nodo, static_cast<const double*>(xp), collocation_row(idom, kc, nodo, 0), moved);
  });
}

// Every collocation point of the load-line nodes of domain idom, line by
// line from tip to head, skipping an end that is a boundary-mesh node and
// nodes nbander already marks: body(line, nodo, xp, tip_load_rows).  The
// tip of a line with tip-load equations is visited twice, first at the
// point of those equations (tip_load_rows true: rows ifila(tip, 1) - 3 to
// - 1), then at its own point; with the tip load off an uncoupled tip is
// visited once, at its own point.
template <class F>
void for_each_line_point(int idom, std::vector<char>& nbander, F&& body) {
  const bool tip_load = cm.flag_cargaenpunta != desactivada;
  for (int jl = cm.nlcid(idom); jl <= cm.nlcfd(idom); ++jl) {
    const int tip = cm.nnlci(jl);
    int kpunta = (!tip_load && cm.acoplam(tip) == 0) ? 1 : 0;
    const int first = tip + (cm.nncsi(jl) != 0 ? 1 : 0);
    const int last = cm.nnlcf(jl) - (cm.nncs(jl) != 0 ? 1 : 0);
    for (int nodo = first; nodo <= last; ++nodo) {
      if (nbander[static_cast<std::size_t>(nodo)]) continue;
      nbander[static_cast<std::size_t>(nodo)] = 1;
      for (;;) {
        double xp[3];
        obtener_colocacion(xp, jl, nodo, kpunta);
        const bool tip_load_rows = nodo == tip && kpunta == 0;
        body(jl, nodo, static_cast<const double*>(xp), tip_load_rows);
        if (!tip_load_rows) break;
        kpunta = 1;  // the tip's own equations follow
      }
    }
  }
}

}  // namespace zk
