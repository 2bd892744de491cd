#include "bem/integrate.hpp"

#include "bem/close_point.hpp"
#include "bem/distance.hpp"
#include "bem/telles.hpp"
#include "model/codes.hpp"

namespace zk {

namespace {

// Below this normalised distance (2 dmin / Lmax of the grid search: a
// tenth of the element's size) a pile's own collocation point is
// integrated about its foot on the element.  The gathered 20 x 20 rule is
// off there by 1e-4 of the traction block at a twentieth of the size, 1e-3
// at a fortieth, 1% at a hundredth and 10% to 100% a thousandth of the
// size from the element; from a tenth on it is within 3e-6 of the block,
// as the rule about the foot is at any distance (within 1e-6), so results
// do not step where the rule changes.  A point within a millionth of the
// element's size lies on the element.
constexpr double kCloseDistance = 0.2;
constexpr double kOnElement = static_cast<double>(1e-6f);

// Sum over the points of one product rule: at point p = i*npg + j the
// kernels are weighted with phi(a) = N_a |J| w_outer(i) w_inner(j); the
// normals are multiplied by 'sign'.
void integrate_points(const medium_s& m, const gp_view& g, const double xp[3], int nnod,
                      const double* w_outer, const double* w_inner, double sign, elem_block& hel,
                      elem_block& gel) {
  hel.zero();
  gel.zero();
  const medium_kernels mk(m);
  kernel_out k;
  double phi[9];
  const int npg = g.npg;
  for (int i = 0; i < npg; ++i) {
    for (int j = 0; j < npg; ++j) {
      const int p = i * npg + j;
      const double xf[3] = {g.gx[p], g.gy[p], g.gz[p]};
      vec3r vn;
      vn(1) = g.gnx[p] * sign;
      vn(2) = g.gny[p] * sign;
      vn(3) = g.gnz[p] * sign;
      const double w = g.gj[p] * w_outer[i] * w_inner[j];
      for (int a = 0; a < nnod; ++a) phi[a] = g.gf[9 * p + a] * w;
      eval_kernels(mk, xp, xf, vn, k, kernel_parts::full);
      add_kernels(m, k, phi, nnod, hel, gel);
    }
  }
}

// Telles-mapped abscissae and map derivatives of a rule.
void telles_points(int itipo, double xibar, double rbar, const quad_rule& r, double* t,
                   double* dt) {
  double a = 0, b = 0, c = 1, d0 = 0;
  telles_jcf(itipo, xibar, rbar, a, b, c, d0);
  for (int m = 0; m < r.n; ++m) {
    const double g = r.x[m];
    t[m] = a * g * g * g + b * g * g + c * g + d0;
    dt[m] = 3.0 * a * g * g + 2.0 * b * g + c;
  }
}

// The 20 x 20 rule gathered by the Telles map of each direction about the
// nearest point (xb, eb) of the element, of normalised distance d.
void gathered_rule(const medium_s& m, const double xp[3], const double* xe, const double* ye,
                   const double* ze, double xb, double eb, double d, elem_block& hel, elem_block& gel,
                   int nnod, double sgim, int iori, nearsing_work& work) {
  constexpr int n = 20;
  const double rbar = d < 0.5 ? d : 1.0;
  double t1[n], dt1[n], t2[n], dt2[n], wo[n], wi[n];
  gp_view g = work.g.view();
  if (nnod == 9) {
    const quad_rule& r = quad_element_rule(n);
    telles_points(9, xb, rbar, r, t1, dt1);  // xi, outer
    telles_points(9, eb, rbar, r, t2, dt2);  // eta, inner
    c_etaxja(xe, ye, ze, g, t1, t2, n);
    for (int k = 0; k < n; ++k) {
      wo[k] = dt1[k] * r.w[k];
      wi[k] = dt2[k] * r.w[k];
    }
  } else {
    const quad_rule& r = tri_rule_pairs20();
    const double sbar = xb;
    const double r2bar = xb == 1.0 ? 0.0 : eb / (1.0 - xb);
    telles_points(6, r2bar, rbar, r, t1, dt1);  // r, outer
    telles_points(6, sbar, rbar, r, t2, dt2);   // s, inner
    t_etaxja(xe, ye, ze, g, t1, t2, n);
    // The inner weight carries the Jacobian (1 - s) of the collapsed map.
    for (int k = 0; k < n; ++k) {
      wo[k] = dt1[k] * r.w[k];
      wi[k] = (1.0 - t2[k]) * dt2[k] * r.w[k];
    }
  }
  const double sign = (iori % 2 != 0) ? -sgim : sgim;
  integrate_points(m, g, xp, nnod, wo, wi, sign, hel, gel);
}

}  // namespace

void extin(const medium_s& m, const gp_view& g, const double xp[3], elem_block& hel,
           elem_block& gel, int nnod, int npg) {
  const bool quad = nnod == 9;
  const double* wo = quad ? quad_element_rule(npg).w : tri_rule_r(npg).w;
  const double* wi = quad ? quad_element_rule(npg).w : tri_rule_s(npg).w;
  gp_view gg = g;
  gg.npg = npg;
  integrate_points(m, gg, xp, nnod, wo, wi, 1.0, hel, gel);
}

void extin(int idom, const gp_view& g, const double xp[3], elem_block& hel, elem_block& gel,
           int nnod, int npg) {
  medium_s m;
  medium_of(idom, m);
  extin(m, g, xp, hel, gel, nnod, npg);
}

void extelldp(const medium_s& m, const double xp[3], const double* xe, const double* ye,
              const double* ze, elem_block& hel, elem_block& gel, int nnod, double sgim, int iori,
              nearsing_work& work) {
  double xb = 0, eb = 0, d = 1;
  eledistan(nnod, xp, xe, ye, ze, xb, eb, d);
  gathered_rule(m, xp, xe, ye, ze, xb, eb, d, hel, gel, nnod, sgim, iori, work);
}

void extelldp(int idom, const double xp[3], const double* xe, const double* ye, const double* ze,
              elem_block& hel, elem_block& gel, int nnod, double sgim, int iori,
              nearsing_work& work) {
  medium_s m;
  medium_of(idom, m);
  extelldp(m, xp, xe, ye, ze, hel, gel, nnod, sgim, iori, work);
}

void integrate_off_element(const medium_s& m, elem_geom& geom, const double xp[3], const double* xe,
                           const double* ye, const double* ze, elem_block& hel, elem_block& gel, int nnod,
                           double sgim, int iori, nearsing_work& work, closest_rule closest) {
  int npg = 0;
  cal_npg(nnod, xp, xe, ye, ze, npg);
  if (m.ktdom == agua && npg != 20) npg = 4;
  if (npg == 20) {
    double xb = 0, eb = 0, d = 1;
    eledistan(nnod, xp, xe, ye, ze, xb, eb, d);
    if (closest == closest_rule::about_foot && d < kCloseDistance) {
      double fxi = xb, feta = eb;
      const double h = foot_on_element(nnod, xp, xe, ye, ze, fxi, feta);
      if (h >= kOnElement * longest_corner_side(nnod, xe, ye, ze)) {
        integrate_about_foot(m, xp, xe, ye, ze, fxi, feta, h, hel, gel, nnod, sgim, iori);
        return;
      }
    }
    gathered_rule(m, xp, xe, ye, ze, xb, eb, d, hel, gel, nnod, sgim, iori, work);
  } else {
    extin(m, geom.rule(npg), xp, hel, gel, nnod, npg);
  }
}

}  // namespace zk
