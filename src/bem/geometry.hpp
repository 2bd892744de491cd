// Quadratic boundary elements: shape functions, Gauss rules and the element
// geometry at integration points and nodes.
//
// Two element kinds, told apart by their node count:
//  - 9-node quadrilateral, natural coordinates (xi, eta) in [-1, 1]^2, nodes
//    1 (-1,-1), 2 (0,-1), 3 (1,-1), 4 (1,0), 5 (1,1), 6 (0,1), 7 (-1,1),
//    8 (-1,0), 9 (0,0); shape functions are products of the 1-D quadratics
//    l-(t) = t(t-1)/2, l0(t) = 1-t^2, l+(t) = t(t+1)/2.
//  - 6-node triangle, area coordinates (L1, L2), L3 = 1 - L1 - L2, nodes
//    1 (1,0), 2 (0,1), 3 (0,0), 4 mid 1-2, 5 mid 2-3, 6 mid 3-1.
// The unit normal is a x b / |a x b| with a = dr/dxi, b = dr/deta (dr/dL1,
// dr/dL2 on the triangle), |a x b| is the Jacobian.  Any node count of 9 or
// more means the quadrilateral, anything less the triangle.
//
// Everything here is a pure function of its arguments; the rule tables are
// computed once, to full double precision, on first use.
#pragma once

namespace zk {

inline constexpr double quad9_xi[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0};
inline constexpr double quad9_eta[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
inline constexpr double tri6_l1[6] = {1, 0, 0, 0.5, 0, 0.5};
inline constexpr double tri6_l2[6] = {0, 1, 0, 0.5, 0.5, 0};

// Shape functions n[0..nnod-1] at (xi, eta), and their derivatives along xi
// and eta (L1 and L2 on the triangle) when dxi / deta are not null.
void shape_functions(int nnod, double xi, double eta, double* n, double* dxi = nullptr,
                     double* deta = nullptr);

// Geometry of an element at one point of its natural coordinates: shape
// values n (nnod), position x, unit normal vn and Jacobian |a x b|.
void element_point(int nnod, const double* xe, const double* ye, const double* ze, double xi,
                   double eta, double* n, double x[3], double vn[3], double& jac);

// One-dimensional quadrature rule: n abscissae x and weights w.
struct quad_rule {
  int n = 0;
  double x[20];
  double w[20];
};

// Gauss-Legendre rule of n points (1..20) on [-1, 1], ascending.
const quad_rule& gauss_legendre(int n);
// Gauss-Jacobi rule of n points (1..20) on [0, 1] for the weight (1 - s),
// ascending; the weights sum to 1/2.
const quad_rule& gauss_jacobi_s(int n);
// Rule of the quadrilateral geometry, npg = 4, 6, 10 or 20, on [-1, 1]
// in +/- pairs: 4, 10 and 20 points from the outermost pair inwards, 6
// points from the innermost pair outwards.
const quad_rule& quad_element_rule(int npg);
// Rules of the triangle geometry, npg = 4, 6 or 10: r direction Gauss-Legendre
// on [0, 1] (weights sum to 1), s direction Gauss-Jacobi for (1 - s); both
// ascending.
const quad_rule& tri_rule_r(int npg);
const quad_rule& tri_rule_s(int npg);
// The 20-point Gauss-Legendre rule on [0, 1] in pairs (x, 1 - x) from the
// ends inwards, with weights summing to 1 (near-singular triangle rule).
const quad_rule& tri_rule_pairs20();

// Element geometry at the npg x npg points of one product rule; point
// p = (i-1)*npg + j (0-based index p-1 in the arrays), i the outer and j
// the inner index.  gf holds the 9 shape values of each point:
// gf[9*(p-1) + a-1] is node a at point p.
struct gp_view {
  int npg = 0;
  double *gnx, *gny, *gnz, *gj, *gx, *gy, *gz, *gf;
};

template <int NPG>
struct gauss_geom {
  static constexpr int cap = NPG * NPG;
  double gnx[cap], gny[cap], gnz[cap], gj[cap], gx[cap], gy[cap], gz[cap];
  double gf[9 * cap];
  gp_view view() { return {NPG, gnx, gny, gnz, gj, gx, gy, gz, gf}; }
};

// The three regular rules of one element: 10 (c), 6 (m) and 4 (l) points
// per direction, computed together once per element.
struct elem_geom {
  gauss_geom<10> c;
  gauss_geom<6> m;
  gauss_geom<4> l;
  // The arrays of the rule of npg = 10, 6 or 4 points.
  gp_view rule(int npg);
};

// Triangle geometry on the collapsed product grid L1 = ss(j),
// L2 = rr(i)(1 - ss(j)); gj excludes the collapse factor (1 - s).
// Shape slots 7-9 of gf are not touched.
void t_etaxja(const double* xe, const double* ye, const double* ze, gp_view g, const double* rr,
              const double* ss, int npg);
// Quadrilateral geometry on the grid xi = gxi(i) (outer), eta = geta(j) (inner).
void c_etaxja(const double* xe, const double* ye, const double* ze, gp_view g, const double* gxi,
              const double* geta, int npg);
// Geometry of the three regular rules; nothing is written for an nnod
// other than 6 or 9.
void etaxjadp(int nnod, const double* xe, const double* ye, const double* ze, elem_geom& g);

// The geometry of the three regular rules of an element carried into a
// symmetry image or reversed, in place: mirror_rules negates coordinate
// `axis` (0 x, 1 y) and the same normal component at every Gauss point;
// reverse_rule_normals negates every normal (a contour seen reversed).
void mirror_rules(elem_geom& g, int axis);
void reverse_rule_normals(elem_geom& g);

// Unit normals at the element nodes: vnod(k, m), k = 1..9, m = 1..3 stored
// column-major as vnod[(m-1)*9 + k-1]; rows beyond nnod are zero.
void etanodo(int nnod, const double* xe, const double* ye, const double* ze, double vnod[27]);

}  // namespace zk
