/*
 * Evaluates quadratic triangle and quadrilateral elements at points of their natural coordinates
 * and builds the Gauss rules that supply those points. Shape values and derivatives go through
 * geometry_at, which turns them into position, unit normal and Jacobian; the grid routines repeat
 * this over a product rule and store the results in the arrays behind a gp_view. The rules are
 * built together in extended precision on the first request and kept in one constant table. The
 * mirror and reversal routines then change stored geometry in place, so an element's geometry must
 * be computed before they are applied.
 */
#include "bem/geometry.hpp"

#include <cmath>
#include <initializer_list>

namespace zk {

namespace {

// ---- Shape functions ----

// 1-D quadratics at t for the node coordinate c = -1, 0, 1, and derivative.
inline double lq(double c, double t) {
  // Each quadratic is 1 at its own node and 0 at the other two. At t = 0.5 the values for c = -1,
  // 0, 1 are -0.125, 0.75 and 0.375, which sum to 1.
  return c < 0 ? t * (t - 1.0) / 2.0 : (c > 0 ? t * (t + 1.0) / 2.0 : 1.0 - t * t);
}
inline double dlq(double c, double t) { return c < 0 ? t - 0.5 : (c > 0 ? t + 0.5 : -2.0 * t); }

// Multiplies one quadratic per direction for each node, so a derivative along one direction keeps
// the plain value as the factor of the other. Either derivative array may be null.
void shape_quad9(double xi, double eta, double* n, double* dxi, double* deta) {
  for (int k = 0; k < 9; ++k) {
    const double fx = lq(quad9_xi[k], xi), fe = lq(quad9_eta[k], eta);
    n[k] = fx * fe;
    if (dxi) dxi[k] = dlq(quad9_xi[k], xi) * fe;
    if (deta) deta[k] = fx * dlq(quad9_eta[k], eta);
  }
}

// Triangle shape functions with L3 given (the collapsed rule forms it from
// the rule's own coordinates).
void shape_tri6(double l1, double l2, double l3, double* n, double* d1, double* d2) {
  n[0] = l1 * (2.0 * l1 - 1.0);
  n[1] = l2 * (2.0 * l2 - 1.0);
  n[2] = l3 * (2.0 * l3 - 1.0);
  n[3] = 4.0 * l1 * l2;
  n[4] = 4.0 * l2 * l3;
  n[5] = 4.0 * l3 * l1;
  // L3 depends on the other two coordinates, so its derivative along L1 is -1: that is why the
  // terms of nodes 3, 5 and 6 carry reversed signs. The caller's l3 must therefore equal 1 - l1 -
  // l2.
  if (d1) {
    d1[0] = 4.0 * l1 - 1.0;
    d1[1] = 0.0;
    d1[2] = 1.0 - 4.0 * l3;
    d1[3] = 4.0 * l2;
    d1[4] = -4.0 * l2;
    d1[5] = 4.0 * (l3 - l1);
  }
  if (d2) {
    d2[0] = 0.0;
    d2[1] = 4.0 * l2 - 1.0;
    d2[2] = 1.0 - 4.0 * l3;
    d2[3] = 4.0 * l1;
    d2[4] = 4.0 * (l3 - l2);
    d2[5] = -4.0 * l1;
  }
}

// Position, unit normal and Jacobian from shape values and derivatives.
void geometry_at(int nnod, const double* xe, const double* ye, const double* ze,
                 const double* n, const double* da, const double* db, double x[3], double vn[3],
                 double& jac) {
  // a and b accumulate the tangents dr/dxi and dr/deta (dr/dL1 and dr/dL2 on the triangle).
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  x[0] = x[1] = x[2] = 0;
  for (int k = 0; k < nnod; ++k) {
    x[0] += n[k] * xe[k];
    x[1] += n[k] * ye[k];
    x[2] += n[k] * ze[k];
    a[0] += da[k] * xe[k];
    a[1] += da[k] * ye[k];
    a[2] += da[k] * ze[k];
    b[0] += db[k] * xe[k];
    b[1] += db[k] * ye[k];
    b[2] += db[k] * ze[k];
  }
  // The order a x b fixes the side the normal points to, so numbering the nodes the other way
  // round reverses it. The division by jac needs tangents that are neither zero nor parallel.
  const double c1 = a[1] * b[2] - a[2] * b[1];
  const double c2 = a[2] * b[0] - a[0] * b[2];
  const double c3 = a[0] * b[1] - a[1] * b[0];
  jac = std::sqrt(c1 * c1 + c2 * c2 + c3 * c3);
  vn[0] = c1 / jac;
  vn[1] = c2 / jac;
  vn[2] = c3 / jac;
}

// ---- Gauss rules ----
//
// Nodes and weights of the rules orthogonal for the Jacobi weight
// (1-x)^al (1+x)^be on [-1, 1], from the three-term recurrence of the
// orthonormal polynomials: the roots of p_n are bracketed on a fine grid
// and bisected in extended precision, the weights are the Christoffel
// numbers 1 / sum_{j<n} p_j(x)^2.

struct jacobi_recurrence {
  // Integral of the weight over [-1, 1], which normalises the constant polynomial p_0 = 1 /
  // sqrt(mu0); it is 2 both for the weight 1 and for 1 - x.
  long double mu0;
  long double a[21], b[22];  // diagonal a(j), off-diagonal b(j), j >= 1

  jacobi_recurrence(long double al, long double be, long double mu) : mu0(mu) {
    for (int j = 0; j <= 20; ++j) {
      const long double s = 2 * j + al + be;
      // The equal-exponent case is split off because Legendre has s = 0 at j = 0, where the
      // quotient would be 0/0. For the weight 1 - x, a(0) = -1/(1 * 3) = -1/3.
      a[j] = al == be ? 0 : (be * be - al * al) / (s * (s + 2));
    }
    b[0] = 0;
    for (int j = 1; j <= 21; ++j) {
      const long double s = 2 * j + al + be;
      b[j] = std::sqrt(4 * j * (j + al) * (j + be) * (j + al + be) / (s * s * (s + 1) * (s - 1)));
    }
  }
  // p_n(x) and, when sum is not null, sum_{j<n} p_j(x)^2.
  long double pn(int n, long double x, long double* sum = nullptr) const {
    // pm starts at zero and b[0] is zero, so the first step needs no special case. s gathers p
    // before it advances, which leaves p_n itself out of the sum.
    long double pm = 0, p = 1 / std::sqrt(mu0), s = 0;
    for (int j = 0; j < n; ++j) {
      s += p * p;
      const long double next = ((x - a[j]) * p - b[j] * pm) / b[j + 1];
      pm = p;
      p = next;
    }
    if (sum) *sum = s;
    return p;
  }
};

// Writes the n roots in ascending order with their weights. With n = 1 and the weight 1 - x the
// root is -1/3 and the sum is 1/2, giving the weight 2.
void build_rule(const jacobi_recurrence& rec, int n, long double* x, long double* w) {
  constexpr int grid = 2000;  // well below the least root spacing for n <= 20
  int found = 0;
  long double lo = -1, plo = rec.pn(n, lo);
  for (int g = 1; g <= grid && found < n; ++g) {
    const long double hi = -1 + 2.0L * g / grid, phi = rec.pn(n, hi);
    long double root;
    // A root exactly on a grid point is taken here, as x = 0 is for odd Legendre rules. plo then
    // becomes 0, and the test below skips the next interval's sign change, so the root is not
    // counted twice.
    if (phi == 0) {
      root = hi;
    } else if (plo != 0 && (plo < 0) != (phi < 0)) {
      long double a = lo, b = hi, pa = plo;
      for (int it = 0; it < 200; ++it) {
        const long double m = (a + b) / 2;
        // The bracket has shrunk to neighbouring long double values once the midpoint rounds to
        // one of its ends; further halving would change nothing.
        if (m == a || m == b) break;
        const long double pm = rec.pn(n, m);
        if (pm == 0) {
          a = b = m;
          break;
        }
        if ((pm < 0) == (pa < 0)) {
          a = m;
          pa = pm;
        } else {
          b = m;
        }
      }
      root = (a + b) / 2;
    } else {
      lo = hi;
      plo = phi;
      continue;
    }
    long double sum;
    rec.pn(n, root, &sum);
    x[found] = root;
    w[found] = 1 / sum;
    ++found;
    lo = hi;
    plo = phi;
  }
}

struct rule_tables {
  quad_rule legendre[21];   // on [-1, 1], ascending
  quad_rule jacobi_s[21];   // on [0, 1], weight (1 - s), ascending
  quad_rule quad_elem[21];  // +/- pairs, for npg 4, 6, 10, 20
  quad_rule tri_r[21];      // Legendre on [0, 1], ascending
  quad_rule pairs20;        // Legendre on [0, 1], pairs (x, 1 - x) from the ends inwards

  // The Legendre rules must be filled before make_pairs reads them, and tri_r[20] before pairs20
  // is reordered from it.
  rule_tables() {
    const jacobi_recurrence leg(0, 0, 2), jac(1, 0, 2);
    for (int n = 1; n <= 20; ++n) {
      long double x[20], w[20];
      build_rule(leg, n, x, w);
      legendre[n].n = tri_r[n].n = n;
      for (int k = 0; k < n; ++k) {
        legendre[n].x[k] = static_cast<double>(x[k]);
        legendre[n].w[k] = static_cast<double>(w[k]);
        tri_r[n].x[k] = static_cast<double>((1 + x[k]) / 2);
        tri_r[n].w[k] = static_cast<double>(w[k] / 2);
      }
      build_rule(jac, n, x, w);
      jacobi_s[n].n = n;
      for (int k = 0; k < n; ++k) {
        jacobi_s[n].x[k] = static_cast<double>((1 + x[k]) / 2);
        // With s = (1 + x)/2, both 1 - s = (1 - x)/2 and ds = dx/2 contribute a half, hence the
        // division by 4. The one-point rule becomes s = 1/3 with weight 1/2.
        jacobi_s[n].w[k] = static_cast<double>(w[k] / 4);
      }
    }
    // Only these four entries of quad_elem are filled; the others keep n = 0.
    for (int n : {4, 6, 10, 20}) make_pairs(n, n == 6, quad_elem[n]);
    pairs20.n = 20;
    const quad_rule& r = tri_r[20];
    for (int m = 0; m < 10; ++m) {
      pairs20.x[2 * m] = r.x[19 - m];
      pairs20.x[2 * m + 1] = r.x[m];
      pairs20.w[2 * m] = r.w[19 - m];
      pairs20.w[2 * m + 1] = r.w[m];
    }
  }

  // Pairs +x, -x of the ascending Legendre rule, from the outermost pair
  // inwards, or from the innermost outwards.
  void make_pairs(int n, bool inner_first, quad_rule& out) const {
    // Relies on the symmetry of the Legendre rule: -x is also an abscissa and has the same weight.
    // n must be even, or the centre point would be lost. For n = 4 the +x indices run 3, 2; for n
    // = 6, inner first, they run 3, 4, 5.
    const quad_rule& r = legendre[n];
    out.n = n;
    for (int m = 0; m < n / 2; ++m) {
      const int hi = inner_first ? n / 2 + m : n - 1 - m;  // index of +x
      out.x[2 * m] = r.x[hi];
      out.x[2 * m + 1] = -r.x[hi];
      out.w[2 * m] = out.w[2 * m + 1] = r.w[hi];
    }
  }
};

const rule_tables& tables() {
  // Initialisation of a local static is synchronised by the language, so threads that ask for a
  // rule at the same time wait for one construction and then share read-only data.
  static const rule_tables t;
  return t;
}

}  // namespace

void shape_functions(int nnod, double xi, double eta, double* n, double* dxi, double* deta) {
  if (nnod >= 9)
    shape_quad9(xi, eta, n, dxi, deta);
  else
    shape_tri6(xi, eta, 1.0 - xi - eta, n, dxi, deta);
}

void element_point(int nnod, const double* xe, const double* ye, const double* ze, double xi,
                   double eta, double* n, double x[3], double vn[3], double& jac) {
  double da[9], db[9];
  shape_functions(nnod, xi, eta, n, da, db);
  geometry_at(nnod >= 9 ? 9 : 6, xe, ye, ze, n, da, db, x, vn, jac);
}

// These accessors index the tables without a range check and return references that stay valid
// until the program ends.
const quad_rule& gauss_legendre(int n) { return tables().legendre[n]; }
const quad_rule& gauss_jacobi_s(int n) { return tables().jacobi_s[n]; }
const quad_rule& quad_element_rule(int npg) { return tables().quad_elem[npg]; }
const quad_rule& tri_rule_r(int npg) { return tables().tri_r[npg]; }
const quad_rule& tri_rule_s(int npg) { return tables().jacobi_s[npg]; }
const quad_rule& tri_rule_pairs20() { return tables().pairs20; }

// Any count other than 10 or 6 selects the 4-point arrays. The view holds pointers into this
// object, so writes through it change the element and it must not outlive it.
gp_view elem_geom::rule(int npg) {
  if (npg == 10) return c.view();
  if (npg == 6) return m.view();
  return l.view();
}

namespace {

// Flips the sign of the chosen arrays at every point of all three rules. Applying the same call
// twice restores the geometry, and the Jacobians and shape values are unaffected.
void negate_at_gauss_points(elem_geom& geom, std::initializer_list<double* gp_view::*> fields) {
  for (int npg : {10, 6, 4}) {
    gp_view g = geom.rule(npg);
    for (double* gp_view::*f : fields)
      for (int i = 0; i < npg * npg; ++i) (g.*f)[i] = -(g.*f)[i];
  }
}

}  // namespace

// The normal is mirrored, not recomputed: a reflection reverses the sense of a cross product, so
// geometry_at on mirrored nodes would return the opposite normal.
void mirror_rules(elem_geom& g, int axis) {
  if (axis == 0)
    negate_at_gauss_points(g, {&gp_view::gx, &gp_view::gnx});
  else
    negate_at_gauss_points(g, {&gp_view::gy, &gp_view::gny});
}

void reverse_rule_normals(elem_geom& g) { negate_at_gauss_points(g, {&gp_view::gnx, &gp_view::gny, &gp_view::gnz}); }

namespace {
// Position and unit normal of Gauss point p.
void store_point(gp_view& g, int p, const double x[3], const double vn[3]) {
  g.gx[p] = x[0];
  g.gy[p] = x[1];
  g.gz[p] = x[2];
  g.gnx[p] = vn[0];
  g.gny[p] = vn[1];
  g.gnz[p] = vn[2];
}
}  // namespace

void t_etaxja(const double* xe, const double* ye, const double* ze, gp_view g, const double* rr,
              const double* ss, int npg) {
  double n[6], d1[6], d2[6], x[3], vn[3];
  for (int i = 0; i < npg; ++i) {
    for (int j = 0; j < npg; ++j) {
      const int p = i * npg + j;
      const double s = ss[j], r = rr[i];
      // The edge s = 1 of the square collapses onto node 1. For s = 0.2 and r = 0.5 the area
      // coordinates are 0.2, 0.4 and 0.4. The factor 1 - s left out of gj is the weight already
      // built into the Gauss-Jacobi rule.
      const double l1 = s, l2 = r * (1.0 - s), l3 = (1.0 - s) - l2;
      shape_tri6(l1, l2, l3, n, d1, d2);
      geometry_at(6, xe, ye, ze, n, d1, d2, x, vn, g.gj[p]);
      // gf keeps a stride of 9 per point for both element kinds, so the six triangle values are
      // copied into the first slots.
      for (int k = 0; k < 6; ++k) g.gf[9 * p + k] = n[k];
      store_point(g, p, x, vn);
    }
  }
}

void c_etaxja(const double* xe, const double* ye, const double* ze, gp_view g, const double* gxi,
              const double* geta, int npg) {
  double da[9], db[9], x[3], vn[3];
  for (int i = 0; i < npg; ++i) {
    for (int j = 0; j < npg; ++j) {
      const int p = i * npg + j;
      double* n = g.gf + 9 * p;
      shape_quad9(gxi[i], geta[j], n, da, db);
      geometry_at(9, xe, ye, ze, n, da, db, x, vn, g.gj[p]);
      store_point(g, p, x, vn);
    }
  }
}

void etaxjadp(int nnod, const double* xe, const double* ye, const double* ze, elem_geom& g) {
  for (int npg : {4, 6, 10}) {
    if (nnod == 6) {
      t_etaxja(xe, ye, ze, g.rule(npg), tri_rule_r(npg).x, tri_rule_s(npg).x, npg);
    } else if (nnod == 9) {
      // Both directions use the paired order of this rule, so weights must be taken from the same
      // rule with the same i and j as the stored point.
      const double* a = quad_element_rule(npg).x;
      c_etaxja(xe, ye, ze, g.rule(npg), a, a, npg);
    }
  }
}

void etanodo(int nnod, const double* xe, const double* ye, const double* ze, double vnod[27]) {
  for (int i = 0; i < 27; ++i) vnod[i] = 0.0;
  const bool quad = nnod == 9;
  double n[9], x[3], vn[3], jac;
  // Limits the nodes visited to those the chosen element kind has, which keeps the coordinate
  // tables within bounds; the remaining rows stay zero from the loop above.
  const int count = nnod < (quad ? 9 : 6) ? nnod : (quad ? 9 : 6);
  for (int k = 0; k < count; ++k) {
    const double u = quad ? quad9_xi[k] : tri6_l1[k];
    const double v = quad ? quad9_eta[k] : tri6_l2[k];
    element_point(quad ? 9 : 6, xe, ye, ze, u, v, n, x, vn, jac);
    for (int m = 0; m < 3; ++m) vnod[9 * m + k] = vn[m];
  }
}

}  // namespace zk
