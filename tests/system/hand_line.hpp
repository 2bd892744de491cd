// A single vertical load line with a hand-made numbering, for the tests of
// the routines that write the soil equations of pile nodes: nodes 1..n
// `spacing` apart from the tip up to the head at z = top, every pile degree of freedom an unknown, three tip-load rows and
// columns before the tip's own.  Two spare nodes above the line serve as
// coupling partners.
#pragma once

#include <cmath>

#include "model/stcomun_s.hpp"

namespace zk::test {

struct hand_line {
  int n = 5;        // nodes of the line
  int nhip = 2;     // right-hand-side columns
  int ngdl = 0;
  double top = 0.0;      // z of the head
  double spacing = 1.0;  // between consecutive nodes (half an element)

  // Pile unknowns: 5 at end nodes (odd), 3 at middle nodes; soil rows and
  // traction columns: 3 per node after the pile unknowns and 3 tip-load
  // rows / columns; pile rows ifila(k, 2) = icolumu(k).
  void build() {
    reset_model();
    cm.nnmax = n + 2;
    cm.nlcdmax = 1;
    cm.ndom = 1;
    cm.nhip = cm.nhipmax = nhip;
    for (auto* a : {&cm.x, &cm.y, &cm.z}) a->allocate("xyz", cm.nnmax);
    cm.ifila.allocate("ifila", cm.nnmax, 2);
    for (auto* a : {&cm.icolum, &cm.icolumu, &cm.acoplam}) a->allocate("cols", cm.nnmax);
    for (auto* a : {&cm.nlcd, &cm.nlcid, &cm.nlcfd}) a->allocate("lines", 1);
    for (auto* a : {&cm.nnlci, &cm.nnlcf, &cm.nncs, &cm.nncsi, &cm.nencs, &cm.nencsi, &cm.ncclcni, &cm.ncclcnf,
                    &cm.condensar, &cm.nenclc})
      a->allocate("per line", 1);
    cm.kodepni.allocate("kodepni", 1, 5);
    cm.kodepnf.allocate("kodepnf", 1, 5);
    cm.vcclc.allocate("vcclc", 1, 13);
    cm.nlcd(1) = 1;
    cm.nlcid(1) = cm.nlcfd(1) = 1;
    cm.nnlci(1) = 1;
    cm.nnlcf(1) = n;
    for (int d = 1; d <= 5; ++d) cm.kodepni(1, d) = cm.kodepnf(1, d) = incognita;
    cm.hayt = con_terreno;
    cm.haylc = pilotes;
    cm.flag_cargaenpunta = desactivada;
    int col = 1;
    for (int k = 1; k <= n; ++k) {
      cm.z(k) = top - (n - k) * spacing;
      cm.icolumu(k) = cm.ifila(k, 2) = col;
      col += (k % 2 == 1) ? 5 : 3;
    }
    col += 3;  // tip-load unknowns and equations
    for (int k = 1; k <= n; ++k) {
      cm.icolum(k) = cm.ifila(k, 1) = col;
      col += 3;
    }
    ngdl = col - 1;
    cm.ngdl = cm.nx = ngdl;
  }
  int soil_row(int k) const { return cm.ifila(k, 1); }
};

// Shape functions of the pile element at natural coordinate xi: bending
// (translations of the first, middle, third node, and the two end slopes
// per unit of L/2) and axial.
struct pile_shapes_at {
  double nu[3], nt[2], na[3];
  explicit pile_shapes_at(double xi) {
    const double x2 = xi * xi, x3 = x2 * xi, x4 = x3 * xi;
    nu[0] = (-3 * xi + 4 * x2 + x3 - 2 * x4) / 4;
    nu[1] = (1 - x2) * (1 - x2);
    nu[2] = (3 * xi + 4 * x2 - x3 - 2 * x4) / 4;
    nt[0] = (-xi + x2 + x3 - x4) / 4;
    nt[1] = (-xi - x2 + x3 + x4) / 4;
    na[0] = xi * (xi - 1) / 2;
    na[1] = 1 - x2;
    na[2] = xi * (xi + 1) / 2;
  }
};

// The collocation points moved along the pile: single-precision values of
// -0.95, +0.95 and of -1 + 0.1.
inline const double kXiTip = static_cast<double>(-0.95f);
inline const double kXiHead = static_cast<double>(0.95f);
inline const double kXiTipLoad = -(1.0 - static_cast<double>(0.1f));

}  // namespace zk::test
