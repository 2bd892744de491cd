// Foundation impedance: the interface tractions (and the pressure acting
// along the normal) integrated over the foundation contours and reduced to
// the reference point, for the unit rigid-body motion of the run.
#include <cmath>
#include <memory>

#include "bem/geometry.hpp"
#include "bem/simetria.hpp"
#include "model/fio.hpp"
#include "model/fort_unit.hpp"
#include "results/results.hpp"
#include "model/tolerances.hpp"

namespace zk {

namespace {

// Ten-point weights: Gauss-Legendre on [-1, 1] in the +/- pair order of the
// quadrilateral rule, Gauss-Legendre on [0, 1] and Gauss-Jacobi on [0, 1] for
// the weight (1 - s) of the collapsed triangle, both ascending.
constexpr double ome[10] = {0.066671344308688, 0.066671344308688, 0.149451349150581,
                            0.149451349150581, 0.219086362515982, 0.219086362515982,
                            0.269266719309996, 0.269266719309996, 0.295524224714753,
                            0.295524224714753};
constexpr double omei[10] = {0.033335672154344, 0.07472567457529,  0.109543181257991,
                             0.134633359654998, 0.147762112357376, 0.147762112357376,
                             0.134633359654998, 0.109543181257991, 0.07472567457529,
                             0.033335672154344};
constexpr double omej[10] = {0.030099508024037, 0.064287154509083, 0.086211300289176,
                             0.092696893677723, 0.084557109690827, 0.06605307556335,
                             0.043401906407151, 0.022774591453263, 0.008419319782983,
                             0.001499140602406};

struct resultants {
  cplx f[3]{};  // forces x, y, z
  cplx m[3]{};  // moments about the reference point
};

// Adds the load of one element to the resultants.
void add_element(int e, const arr1<cplx>& tau, const arr1<cplx>& t1, const arr1<cplx>& t2,
                 const arr1<cplx>& t3, elem_geom& g, resultants& r) {
  const int nnod = cm.nconec(e);
  double xe[9] = {}, ye[9] = {}, ze[9] = {};
  element_coordinates(e, xe, ye, ze);
  etaxjadp(nnod, xe, ye, ze, g);
  double vnod[27];
  etanodo(nnod, xe, ye, ze, vnod);
  const gp_view p = g.rule(10);
  const bool quad = nnod == 9;
  for (int a = 1; a <= 10; ++a) {
    for (int b = 1; b <= 10; ++b) {
      const int ip = 10 * (a - 1) + b - 1;
      const double w = quad ? ome[a - 1] * ome[b - 1] : omei[a - 1] * omej[b - 1];
      const double d[3] = {p.gx[ip] - cm.xref, p.gy[ip] - cm.yref, p.gz[ip] - cm.zref};
      for (int q = 1; q <= nnod; ++q) {
        const int k = cm.kconec(q, e);
        // Traction plus the pressure along the node's normal.
        const cplx f[3] = {t1(k) + tau(k) * vnod[q - 1], t2(k) + tau(k) * vnod[9 + q - 1],
                           t3(k) + tau(k) * vnod[18 + q - 1]};
        const double s = p.gf[9 * ip + q - 1] * p.gj[ip] * w;
        for (int c = 0; c < 3; ++c) r.f[c] += s * f[c];
        r.m[0] += s * (d[1] * f[2] - d[2] * f[1]);
        r.m[1] += s * (d[2] * f[0] - d[0] * f[2]);
        r.m[2] += s * (d[0] * f[1] - d[1] * f[0]);
      }
    }
  }
}

// 1/k by scaled division: the larger part of k is divided out first, so that
// 1/0 gives NaN in both parts.
cplx reciprocal(cplx k) {
  const double c = k.real(), d = k.imag();
  if (std::fabs(c) >= std::fabs(d)) {
    const double r = d / c, den = c + d * r;
    return {1.0 / den, -r / den};
  }
  const double r = c / d, den = c * r + d;
  return {r / den, -1.0 / den};
}

// One record of impedance file `unit`, handed to the system at once.
void write_impedance(int unit, double a0, cplx k) {
  const cplx inv = reciprocal(k);
  write_unit(unit, fio::format_result("(1X,F8.6,1X,E15.7,1X,E15.7,1X,E15.7,1X,E15.7,1X,E15.7)", a0, k.real(),
                                      k.imag(), inv.real(), inv.imag(), std::hypot(inv.real(), inv.imag())));
}

}  // namespace

void rigidez(const arr1<cplx>& /*u1*/, const arr1<cplx>& /*u2*/, const arr1<cplx>& /*u3*/,
             const arr1<cplx>& tau, const arr1<cplx>& t1, const arr1<cplx>& t2,
             const arr1<cplx>& t3, const arr1<cplx>& /*un*/) {
  resultants r;
  auto g = std::make_unique<elem_geom>();
  for (int i = 1; i <= cm.ncint; ++i) {
    const int c = std::abs(cm.lcint(i));
    for (int e = cm.nei(c); e <= cm.nef(c); ++e) add_element(e, tau, t1, t2, t3, *g, r);
  }
  // The mesh is the part of the foundation that its images complete: a
  // quarter with both planes of symmetry, a half with one, the whole with
  // none.
  const double images = image_count(model_planes());
  for (int c = 0; c < 3; ++c) {
    r.f[c] = r.f[c] * images / cm.restatica;
    r.m[c] = r.m[c] * images / cm.restatica;
  }
  const cplx fx = r.f[0], fy = r.f[1], fz = r.f[2], mx = r.m[0], my = r.m[1], mz = r.m[2];
  cplx k, x;
  bool coupled = true;
  switch (cm.iproblemtype) {
    case imp_uz: k = fz; coupled = false; break;
    case imp_uy: k = fy; x = mx; break;
    case imp_rx: k = mx; x = fy; break;
    case imp_rz: k = mz; coupled = false; break;
    case imp_ux: k = fx; x = my; break;
    case imp_ry: k = my; x = fx; break;
    default: return;
  }
  const double a0 = cm.fr / cm.frre;
  write_impedance(7, a0, k);
  if (coupled) write_impedance(8, a0, x);
}

}  // namespace zk
