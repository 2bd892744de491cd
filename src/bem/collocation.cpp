#include "bem/collocation.hpp"

#include "bem/geometry.hpp"
#include "model/stcomun_s.hpp"

namespace zk {

namespace {

// Quadrilateral: 0.95 of each node's natural coordinates (one minus the
// single-precision 0.05); the centre node keeps its own point.
constexpr double kQuadIn = 1.0 - static_cast<double>(0.05f);
constexpr double kQuadXi[9] = {-kQuadIn, 0, kQuadIn, kQuadIn, kQuadIn, 0, -kQuadIn, -kQuadIn, 0};
constexpr double kQuadEta[9] = {-kQuadIn, -kQuadIn, -kQuadIn, 0, kQuadIn, kQuadIn, kQuadIn, 0, 0};

// Triangle: (L1, L2) of the moved points, every area coordinate >= 0.0095.
constexpr double kTriL1[6] = {0.9769999992400408,   0.00950000002235174, 0.017499999962747093,
                              0.4825000000372529,   0.02500000037252903, 0.5};
constexpr double kTriL2[6] = {0.00950000002235174,  0.9769999992400408, 0.017499999962747093,
                              0.4825000000372529,   0.5,                0.02500000037252903};

// Point a + c (b - a) of the pile axis between nodes na and nb.
void along(double xp[3], int na, int nb, int base, double c) {
  xp[0] = cm.x(base) + c * (cm.x(nb) - cm.x(na));
  xp[1] = cm.y(base) + c * (cm.y(nb) - cm.y(na));
  xp[2] = cm.z(base) + c * (cm.z(nb) - cm.z(na));
}

void node_point(double xp[3], int n) {
  xp[0] = cm.x(n);
  xp[1] = cm.y(n);
  xp[2] = cm.z(n);
}

}  // namespace

void coord(int nnod, int kloc, const double* xe, const double* ye, const double* ze,
           double xp[3], double& xic, double& etac, double fic[9]) {
  xp[0] = xp[1] = xp[2] = 0.0;
  const bool quad = nnod >= 9;
  const int row = (kloc >= 1 && kloc <= (quad ? 9 : 6)) ? kloc - 1 : 0;
  xic = quad ? kQuadXi[row] : kTriL1[row];
  etac = quad ? kQuadEta[row] : kTriL2[row];
  shape_functions(nnod, xic, etac, fic);
  for (int i = 0; i < nnod; ++i) {
    xp[0] += fic[i] * xe[i];
    xp[1] += fic[i] * ye[i];
    xp[2] += fic[i] * ze[i];
  }
}

void obtener_colocacion(double xp[3], int il, int nodo, int& kpunta) {
  constexpr double c1 = static_cast<double>(0.1f);    // xi = -0.9 of the first element
  constexpr double c2 = static_cast<double>(-0.95f);  // xi = -0.95 of the first element
  constexpr double c3 = static_cast<double>(0.95f);   // xi = +0.95 of the last element
  const int n = nodo;
  const int tip_cond = cm.ncclcni(il);
  const bool tip_held = tip_cond == 2 || tip_cond == 3 || tip_cond == 5 || tip_cond == 6;
  if (n == cm.nnlci(il) && kpunta == 0) {
    if (cm.acoplam(n) == 0 && !tip_held) {
      along(xp, n, n + 1, n, c1);
    } else {
      kpunta = 1;
      along(xp, n, n + 1, n + 1, c2);
    }
    return;
  }
  if (n == cm.nnlci(il) && kpunta == 1) {
    if (tip_cond == 0 && cm.nencsi(il) == 1 && cm.acoplam(n) == 0)
      along(xp, n, n + 1, n + 1, c2);
    else
      node_point(xp, n);
    return;
  }
  if (n == cm.nnlcf(il) && cm.acoplam(n) != 0) {
    along(xp, n - 1, n, n - 1, c3);
    return;
  }
  node_point(xp, n);
  kpunta = 1;
}

}  // namespace zk
