// Test elements with a closed-form surface, media for the integrators, and
// an independent adaptive reference integration of the element blocks.
#pragma once

#include <array>
#include <cmath>

#include "bem/geometry.hpp"
#include "bem/kernel_dispatch.hpp"
#include "../media/biot_medium.hpp"
#include "model/codes.hpp"

namespace zk::test {

// A quadratic element on the paraboloid z = c (x^2 + y^2) whose plan is the
// affine image x = o + A u + B v of its natural coordinates (u, v) (u = xi,
// v = eta; u = L1, v = L2 on the triangle).  Both element kinds represent
// this surface exactly, so position, Jacobian and normal are closed forms:
// with D = A_x B_y - A_y B_x, a x b = D (-2cx, -2cy, 1).
struct paraboloid_patch {
  double c, ox, oy, ax, ay, bx, by;

  double det() const { return ax * by - ay * bx; }
  void plan(double u, double v, double& x, double& y) const {
    x = ox + ax * u + bx * v;
    y = oy + ay * u + by * v;
  }
  // Point, unit normal (right-hand rule of the node order) and Jacobian.
  void surface(double u, double v, double p[3], double n[3], double& jac) const {
    plan(u, v, p[0], p[1]);
    p[2] = c * (p[0] * p[0] + p[1] * p[1]);
    const double root = std::sqrt(1 + 4 * c * c * (p[0] * p[0] + p[1] * p[1]));
    const double sg = det() > 0 ? 1 : -1;
    n[0] = -sg * 2 * c * p[0] / root;
    n[1] = -sg * 2 * c * p[1] / root;
    n[2] = sg / root;
    jac = std::fabs(det()) * root;
  }
  void nodes(int nnod, double* xe, double* ye, double* ze) const {
    for (int k = 0; k < nnod; ++k) {
      const double u = nnod == 9 ? quad9_xi[k] : tri6_l1[k];
      const double v = nnod == 9 ? quad9_eta[k] : tri6_l2[k];
      plan(u, v, xe[k], ye[k]);
      ze[k] = c * (xe[k] * xe[k] + ye[k] * ye[k]);
    }
  }
};

// Shape functions written independently: Lagrange products through -1, 0, 1
// on the quadrilateral, the area-coordinate quadratics on the triangle.
inline void reference_shape(int nnod, double u, double v, double* n) {
  if (nnod == 9) {
    auto lag = [](double node, double t) {
      double f = 1;
      for (double m : {-1.0, 0.0, 1.0})
        if (m != node) f *= (t - m) / (node - m);
      return f;
    };
    for (int k = 0; k < 9; ++k) n[k] = lag(quad9_xi[k], u) * lag(quad9_eta[k], v);
  } else {
    const double l[3] = {u, v, 1 - u - v};
    for (int k = 0; k < 3; ++k) n[k] = l[k] * (2 * l[k] - 1);
    n[3] = 4 * l[0] * l[1];
    n[4] = 4 * l[1] * l[2];
    n[5] = 4 * l[2] * l[0];
  }
}

// Media of the tests (constants need not be one physical material for the
// integrators, but are kept plausible).
inline medium_s viscoelastic_medium() {
  medium_s m;
  m.ktdom = viscoelastico;
  m.xnu = cplx(0.3, 0.0);
  m.ge = cplx(1.0, 0.06);
  const cplx ks(1.3, -0.04);
  m.xkd(3) = ks;
  m.xkd(1) = ks * std::sqrt((1.0 - 2.0 * m.xnu) / (2.0 * (1.0 - m.xnu)));
  m.xkd(2) = m.xkd(1);
  for (int i = 1; i <= 3; ++i) m.delta(i, i) = 1.0;
  m.lo = 1;
  m.hi = 3;
  return m;
}

inline medium_s poroelastic_medium() {
  const biot_case b;
  medium_s m;
  m.ktdom = poroelastico;
  m.fr = b.w;
  m.ge = b.mu;
  m.rxnu = b.nu;
  m.cq = b.q;
  m.cr = b.rr;
  m.thgamma = b.gamma();
  m.thk = b.kappa();
  m.theta = b.theta();
  m.jota = b.jota();
  m.zeta = b.zeta();
  m.xkd = b.wave_numbers();
  for (int i = 1; i <= 3; ++i) m.delta(i, i) = 1.0;
  m.lo = 1;
  m.hi = 4;
  return m;
}

inline medium_s water_medium(cplx k, double zsl) {
  medium_s m;
  m.ktdom = agua;
  m.xkd(1) = m.xkd(2) = m.xkd(3) = k;
  m.zsl = zsl;
  m.lo = m.hi = 4;
  return m;
}

inline medium_s scalar_pair_medium(int ktdom) {
  medium_s m;
  m.ktdom = ktdom;
  m.xkd(1) = cplx(0.8, -0.02);
  m.xkd(2) = cplx(1.7, -0.3);
  m.xkd(3) = cplx(1.1, -0.05);
  m.a11 = cplx(-1.0, 0.1);
  m.a12 = cplx(0.3, 0.0);
  m.a21 = cplx(0.2, -0.1);
  m.a22 = cplx(-2.0, 0.2);
  m.zsl = 20.0;
  m.lo = 1;
  m.hi = 2;
  return m;
}

// Largest entry modulus of a block.
inline double block_max(const elem_block& b) {
  double s = 0;
  for (const cplx& v : b.v) s = std::fmax(s, std::abs(v));
  return s;
}

// Largest entry difference, relative to the largest reference entry.
inline double block_error(const elem_block& b, const elem_block& ref) {
  double e = 0;
  for (int i = 0; i < 144; ++i) e = std::fmax(e, std::abs(b.v[i] - ref.v[i]));
  return e / block_max(ref);
}

// Adaptive reference integration of the element blocks over a paraboloid
// patch: recursive subdivision of the unit square of (s, t) into quarters
// with a 5 x 5 Gauss rule of its own on every cell, until the four quarters
// agree with their parent.  Quadrilateral: (u, v) = (2s - 1, 2t - 1);
// triangle: collapsed towards node 2, L2 = s, L1 = t (1 - s).  Geometry and
// shape functions come from the closed forms above; only the kernels are
// shared with the code under test.
class adaptive_reference {
 public:
  adaptive_reference(const medium_s& m, const paraboloid_patch& p, int nnod, const double xp[3],
                     double sign = 1.0)
      : m_(m), p_(p), nnod_(nnod), sign_(sign) {
    for (int i = 0; i < 3; ++i) xp_[i] = xp[i];
  }

  void integrate(elem_block& hel, elem_block& gel) {
    // A rough pass fixes the scale of the blocks, a fine pass the values.
    pair root = cell(0, 1, 0, 1);
    tol_h_ = 1e-7 * block_max(root.h);
    tol_g_ = 1e-7 * block_max(root.g);
    pair rough = refine(0, 1, 0, 1, root, 0);
    tol_h_ = 1e-13 * block_max(rough.h);
    tol_g_ = 1e-13 * block_max(rough.g);
    pair fine = refine(0, 1, 0, 1, root, 0);
    hel = fine.h;
    gel = fine.g;
  }

 private:
  struct pair {
    elem_block h, g;
  };

  void add_point(double s, double t, double w, pair& out) const {
    double u, v, jmap;
    if (nnod_ == 9) {
      u = 2 * s - 1;
      v = 2 * t - 1;
      jmap = 4;
    } else {
      v = s;
      u = t * (1 - s);
      jmap = 1 - s;
    }
    double x[3], n[3], jac, shape[9];
    p_.surface(u, v, x, n, jac);
    reference_shape(nnod_, u, v, shape);
    vec3r vn;
    for (int i = 1; i <= 3; ++i) vn(i) = n[i - 1] * sign_;
    kernel_out k{};
    eval_kernels(m_, xp_, x, vn, k);
    for (int a = 1; a <= nnod_; ++a) {
      const double phi = shape[a - 1] * jac * jmap * w;
      for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i) {
          out.g(i, j, a) += k.u(i, j) * phi;
          out.h(i, j, a) += k.t(i, j) * phi;
        }
    }
  }

  pair cell(double s0, double s1, double t0, double t1) const {
    static const double r = std::sqrt(10.0 / 7.0), s70 = std::sqrt(70.0);
    const double gx[5] = {-std::sqrt(5 + 2 * r) / 3, -std::sqrt(5 - 2 * r) / 3, 0,
                          std::sqrt(5 - 2 * r) / 3, std::sqrt(5 + 2 * r) / 3};
    const double gw[5] = {(322 - 13 * s70) / 900, (322 + 13 * s70) / 900, 128.0 / 225,
                          (322 + 13 * s70) / 900, (322 - 13 * s70) / 900};
    pair out{};
    const double hs = (s1 - s0) / 2, ht = (t1 - t0) / 2;
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j)
        add_point(s0 + hs * (1 + gx[i]), t0 + ht * (1 + gx[j]), hs * ht * gw[i] * gw[j], out);
    return out;
  }

  pair refine(double s0, double s1, double t0, double t1, const pair& parent, int depth) const {
    const double sm = (s0 + s1) / 2, tm = (t0 + t1) / 2;
    const pair kids[4] = {cell(s0, sm, t0, tm), cell(sm, s1, t0, tm), cell(s0, sm, tm, t1),
                          cell(sm, s1, tm, t1)};
    pair sum{};
    for (const pair& k : kids)
      for (int i = 0; i < 144; ++i) {
        sum.h.v[i] += k.h.v[i];
        sum.g.v[i] += k.g.v[i];
      }
    double eh = 0, eg = 0;
    for (int i = 0; i < 144; ++i) {
      eh = std::fmax(eh, std::abs(sum.h.v[i] - parent.h.v[i]));
      eg = std::fmax(eg, std::abs(sum.g.v[i] - parent.g.v[i]));
    }
    if ((eh <= tol_h_ && eg <= tol_g_) || depth >= 14) return sum;
    pair total{};
    const double b[4][4] = {{s0, sm, t0, tm}, {sm, s1, t0, tm}, {s0, sm, tm, t1}, {sm, s1, tm, t1}};
    for (int c = 0; c < 4; ++c) {
      const pair r = refine(b[c][0], b[c][1], b[c][2], b[c][3], kids[c], depth + 1);
      for (int i = 0; i < 144; ++i) {
        total.h.v[i] += r.h.v[i];
        total.g.v[i] += r.g.v[i];
      }
    }
    return total;
  }

  medium_s m_;
  paraboloid_patch p_;
  int nnod_;
  double sign_;
  double xp_[3];
  double tol_h_ = 0, tol_g_ = 0;
};

}  // namespace zk::test
