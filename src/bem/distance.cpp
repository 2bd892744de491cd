#include "bem/distance.hpp"

#include <algorithm>
#include <cmath>

#include "bem/geometry.hpp"

namespace zk {

namespace {

// Single-precision thresholds of the grid searches, widened to double.
constexpr double kSnapZero = static_cast<double>(1e-4f);
constexpr double kTriEdge = static_cast<double>(1.001f);

double dist3(double ax, double ay, double az, double bx, double by, double bz) {
  const double dx = ax - bx, dy = ay - by, dz = az - bz;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double node_dist(const double* xe, const double* ye, const double* ze, int a, int b) {
  return dist3(xe[a - 1], ye[a - 1], ze[a - 1], xe[b - 1], ye[b - 1], ze[b - 1]);
}

}  // namespace

double longest_corner_side(int nnod, const double* xe, const double* ye, const double* ze) {
  if (nnod == 9) {
    return std::fmax(std::fmax(node_dist(xe, ye, ze, 1, 7), node_dist(xe, ye, ze, 7, 5)),
                     std::fmax(node_dist(xe, ye, ze, 5, 3), node_dist(xe, ye, ze, 3, 1)));
  }
  return std::fmax(std::fmax(node_dist(xe, ye, ze, 1, 3), node_dist(xe, ye, ze, 3, 2)),
                   node_dist(xe, ye, ze, 2, 1));
}

namespace {

// Next grid value of a scan from -1 in steps of 0.01, with the value next to
// 0 snapped to exactly 0 so that the centre line is hit.
double next_centred(double t) {
  t += 0.01;
  return std::fabs(t) < kSnapZero ? 0.0 : t;
}

// Running minimum of a grid search: the first point sets it, a later one
// replaces it only when strictly nearer.  The square root is taken only for
// candidates whose squared distance does not exceed the best one's.
struct nearest_point {
  bool first = true;
  double best = 0, best2 = 0, u = 0, v = 0;
  void visit(double r2, double pu, double pv) {
    if (!first && r2 > best2) return;
    const double r = std::sqrt(r2);
    if (first || r < best) {
      best = r;
      best2 = r2;
      u = pu;
      v = pv;
      first = false;
    }
  }
};

// The grid searches below evaluate only the points of the plain scan that
// can be nearest.  The position on the element is a polynomial of degree
// at most two in each natural coordinate, so over a rectangle of the
// parameters it lies in the convex hull of its 3 x 3 Bernstein control
// points; the distance from xp to their bounding box is a lower bound for
// every grid point of that rectangle.  The grid is cut into blocks of
// 16 x 16 steps; the block of least bound is searched first, then every
// block whose bound does not exceed the nearest distance found so far (up
// to a rounding margin).  Every grid point of a searched block is
// evaluated exactly as in the plain scan, and the nearest point is the one
// of least distance, and of these the first in the order of the scan, as
// the scan picks it.

constexpr int kGrid = 201;   // grid values per direction
constexpr int kStep = 16;    // grid steps per block side
constexpr int kBlocks = 13;  // blocks per direction (the triangle's rows reach 208 values)

// Bernstein coefficients of the quadratic through f(a), f((a+b)/2), f(b).
inline void bernstein3(const double f[3], double b[3]) {
  b[0] = f[0];
  b[1] = 2.0 * f[1] - 0.5 * (f[0] + f[2]);
  b[2] = f[2];
}

// Lower bound of the distance from xp to a patch given by its positions at
// the 3 x 3 points (u0, um, u1) x (v0, vm, v1): pos[c][iv][iu].
double patch_lower_bound(const double pos[3][3][3], const double xp[3]) {
  double d2 = 0.0;
  for (int c = 0; c < 3; ++c) {
    double rows[3][3], ctrl[3][3];
    for (int iv = 0; iv < 3; ++iv) bernstein3(pos[c][iv], rows[iv]);
    for (int iu = 0; iu < 3; ++iu) {
      const double col[3] = {rows[0][iu], rows[1][iu], rows[2][iu]};
      double bc[3];
      bernstein3(col, bc);
      for (int iv = 0; iv < 3; ++iv) ctrl[iv][iu] = bc[iv];
    }
    double lo = ctrl[0][0], hi = ctrl[0][0];
    for (const auto& r : ctrl)
      for (double v : r) {
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
      }
    const double out = xp[c] < lo ? lo - xp[c] : (xp[c] > hi ? xp[c] - hi : 0.0);
    d2 += out * out;
  }
  return std::sqrt(d2);
}

// The block search over a grid of parameter values us (per column) and vs
// (per row), rows of row_len(iv) points.  grid_r2(iu, iv) is the squared
// distance of a grid point computed exactly as the plain scan computes it;
// exact(u, v, x) the position at any parameters.  Ties are broken by the
// order of the scan (row by row, each row in increasing column).
template <class RowLen, class GridR2, class Exact>
void block_search(const double* us, const double* vs, int ncols, RowLen row_len, GridR2 grid_r2,
                  Exact exact, const double xp[3], double margin, nearest_point& best) {
  // Block b of a direction spans grid indices first(b) .. first(b + 1)
  // (the last one ends at the last index); its parameters are sampled at
  // both ends and the midpoint, samples shared by neighbouring blocks.
  const int nbu = (ncols - 2) / kStep + 1, nbv = (kGrid - 2) / kStep + 1;
  auto edge = [](int b, int n) { return std::min(b * kStep, n - 1); };
  double su[2 * kBlocks + 1], sv[2 * kBlocks + 1];
  for (int b = 0; b <= nbu; ++b) su[2 * b] = us[edge(b, ncols)];
  for (int b = 0; b < nbu; ++b) su[2 * b + 1] = 0.5 * (su[2 * b] + su[2 * b + 2]);
  for (int b = 0; b <= nbv; ++b) sv[2 * b] = vs[edge(b, kGrid)];
  for (int b = 0; b < nbv; ++b) sv[2 * b + 1] = 0.5 * (sv[2 * b] + sv[2 * b + 2]);

  // Lower bounds of the blocks (infinite for blocks beyond the rows).
  double bound[kBlocks][kBlocks];
  double pos[3][3][2 * kBlocks + 1][3];  // [sample row of the block row][coordinate][sample][]
  int best_bu = 0, best_bv = 0;
  for (int bv = 0; bv < nbv; ++bv) {
    const int len = row_len(bv * kStep);
    const int nsu = std::min(2 * nbu + 1, 2 * ((len - 1) / kStep + 1) + 1);
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < nsu; ++i) {
        double x[3];
        exact(su[i], sv[2 * bv + r], x);
        for (int c = 0; c < 3; ++c) pos[r][c][i][0] = x[c];
      }
    for (int bu = 0; bu < nbu; ++bu) {
      if (bu * kStep >= len) {
        bound[bv][bu] = HUGE_VAL;
        continue;
      }
      double patch[3][3][3];
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
          for (int i = 0; i < 3; ++i) patch[c][r][i] = pos[r][c][2 * bu + i][0];
      bound[bv][bu] = patch_lower_bound(patch, xp);
      if (bound[bv][bu] < bound[best_bv][best_bu]) {
        best_bv = bv;
        best_bu = bu;
      }
    }
  }

  bool found = false;
  double best_r = 0.0;
  long best_at = 0;  // position of the best point in the order of the scan
  auto search_block = [&](int bv, int bu) {
    const int v1 = edge(bv + 1, kGrid), u1 = edge(bu + 1, ncols);
    for (int iv = bv * kStep; iv <= v1; ++iv) {
      const int last = std::min(u1, row_len(iv) - 1);
      for (int iu = bu * kStep; iu <= last; ++iu) {
        const double r = std::sqrt(grid_r2(iu, iv));
        const long at = static_cast<long>(iv) * (kBlocks * kStep) + iu;
        if (!found || r < best_r || (r == best_r && at < best_at)) {
          found = true;
          best_r = r;
          best_at = at;
          best.u = us[iu];
          best.v = vs[iv];
        }
      }
    }
  };
  // The block of least bound first gives a near distance; then every block
  // whose bound does not exceed the nearest distance found so far.
  search_block(best_bv, best_bu);
  for (int bv = 0; bv < nbv; ++bv)
    for (int bu = 0; bu < nbu; ++bu)
      if ((bv != best_bv || bu != best_bu) && !(bound[bv][bu] > best_r + margin))
        search_block(bv, bu);
  best.best = best_r;
  best.first = !found;
}

// Rounding margin of the block bounds: far below any distance that matters,
// far above the rounding of positions of the element's size and place.
// Not finite when a coordinate is not.
double bound_margin(int nnod, const double xp[3], const double* xe, const double* ye,
                    const double* ze) {
  double scale = 0.0, sum = 0.0;
  auto take = [&](double v) {
    scale = std::fmax(scale, std::fabs(v));
    sum += v;
  };
  for (int c = 0; c < 3; ++c) take(xp[c]);
  for (int k = 0; k < nnod; ++k) {
    take(xe[k]);
    take(ye[k]);
    take(ze[k]);
  }
  return std::isfinite(sum) ? 1e-9 * scale : sum;
}

// The grid values of the quadrilateral's scan: from -1 in steps of 0.01,
// the value next to 0 snapped to exactly 0.
struct centred_grid {
  double t[kGrid];
  double l[3][kGrid];  // l-, l0, l+ at t
  centred_grid() {
    t[0] = -1.0;
    for (int i = 1; i < kGrid; ++i) t[i] = next_centred(t[i - 1]);
    for (int i = 0; i < kGrid; ++i) {
      l[0][i] = t[i] * (t[i] - 1.0) / 2.0;
      l[1][i] = 1.0 - t[i] * t[i];
      l[2][i] = t[i] * (t[i] + 1.0) / 2.0;
    }
  }
};

const centred_grid& quad_grid() {
  static const centred_grid g;
  return g;
}

// Squared distance from xp of the quadrilateral's grid point (iu, iv): the
// node sum in node order of (l_a(xi) l_b(eta)) x_k, then dx^2 + dy^2 + dz^2.
double quad_grid_r2(const centred_grid& g, int iu, int iv, const double xp[3], const double* xe,
                    const double* ye, const double* ze) {
  double px = 0.0, py = 0.0, pz = 0.0;
  for (int k = 0; k < 9; ++k) {
    const double n = g.l[static_cast<int>(quad9_xi[k]) + 1][iu] *
                     g.l[static_cast<int>(quad9_eta[k]) + 1][iv];
    px += n * xe[k];
    py += n * ye[k];
    pz += n * ze[k];
  }
  const double dx = px - xp[0], dy = py - xp[1], dz = pz - xp[2];
  return dx * dx + dy * dy + dz * dz;
}

// Quadrilateral: 201 x 201 grid of (xi, eta), eta outer.  A grid point's
// position is the node sum in node order of (l_a(xi) l_b(eta)) x_k, its
// squared distance dx^2 + dy^2 + dz^2.
void nearest_on_quad(const double xp[3], const double* xe, const double* ye, const double* ze,
                     double margin, nearest_point& best) {
  const centred_grid& g = quad_grid();
  auto grid_r2 = [&](int iu, int iv) { return quad_grid_r2(g, iu, iv, xp, xe, ye, ze); };
  auto exact = [&](double u, double v, double x[3]) {
    const double lu[3] = {u * (u - 1.0) / 2.0, 1.0 - u * u, u * (u + 1.0) / 2.0};
    const double lv[3] = {v * (v - 1.0) / 2.0, 1.0 - v * v, v * (v + 1.0) / 2.0};
    x[0] = x[1] = x[2] = 0.0;
    for (int k = 0; k < 9; ++k) {
      const double n = lu[static_cast<int>(quad9_xi[k]) + 1] * lv[static_cast<int>(quad9_eta[k]) + 1];
      x[0] += n * xe[k];
      x[1] += n * ye[k];
      x[2] += n * ze[k];
    }
  };
  block_search(g.t, g.t, kGrid, [](int) { return kGrid; }, grid_r2, exact, xp, margin, best);
}

// Triangle: L2 outer from 0 in steps of 0.005 (201 values), L1 inner from 0
// in steps of 0.005 while L1 <= |1.001 - L2| (1.001 in single precision),
// accumulated.  A grid point's position is n1 x1 + ... + n6 x6 summed in
// node order.
struct triangle_grid {
  static constexpr int cols = kBlocks * kStep;  // longest row (201 values, or 202 by rounding), padded
  double l1[cols], l2[kGrid];
  int len[kGrid];
  triangle_grid() {
    l1[0] = 0.0;
    for (int i = 1; i < cols; ++i) l1[i] = l1[i - 1] + 0.005;
    double v = 0.0;
    for (int j = 0; j < kGrid; ++j, v += 0.005) {
      l2[j] = v;
      const double l1max = std::fabs(kTriEdge - v);
      int count = 1;
      while (count < cols && l1[count] <= l1max) ++count;
      len[j] = count;
    }
  }
};

const triangle_grid& tri_grid() {
  static const triangle_grid g;
  return g;
}

void triangle_position(double a, double b, const double* xe, const double* ye, const double* ze,
                       double x[3]) {
  const double c = 1.0 - a - b;
  const double n1 = a * (2.0 * a - 1.0), n2 = b * (2.0 * b - 1.0), n3 = c * (2.0 * c - 1.0),
               n4 = 4.0 * a * b, n5 = 4.0 * b * c, n6 = 4.0 * c * a;
  x[0] = n1 * xe[0] + n2 * xe[1] + n3 * xe[2] + n4 * xe[3] + n5 * xe[4] + n6 * xe[5];
  x[1] = n1 * ye[0] + n2 * ye[1] + n3 * ye[2] + n4 * ye[3] + n5 * ye[4] + n6 * ye[5];
  x[2] = n1 * ze[0] + n2 * ze[1] + n3 * ze[2] + n4 * ze[3] + n5 * ze[4] + n6 * ze[5];
}

double triangle_grid_r2(const triangle_grid& g, int iu, int iv, const double xp[3],
                        const double* xe, const double* ye, const double* ze) {
  double x[3];
  triangle_position(g.l1[iu], g.l2[iv], xe, ye, ze, x);
  const double dx = x[0] - xp[0], dy = x[1] - xp[1], dz = x[2] - xp[2];
  return dx * dx + dy * dy + dz * dz;
}

void nearest_on_triangle(const double xp[3], const double* xe, const double* ye,
                         const double* ze, double margin, nearest_point& best) {
  const triangle_grid& g = tri_grid();
  auto grid_r2 = [&](int iu, int iv) { return triangle_grid_r2(g, iu, iv, xp, xe, ye, ze); };
  auto exact = [&](double u, double v, double x[3]) { triangle_position(u, v, xe, ye, ze, x); };
  block_search(g.l1, g.l2, triangle_grid::cols, [&g](int iv) { return g.len[iv]; }, grid_r2, exact,
               xp, margin, best);
}

// The plain scans, for elements or points with coordinates that are not
// finite (where no bound holds).
void full_scan_quad(const double xp[3], const double* xe, const double* ye, const double* ze,
                    nearest_point& best) {
  const centred_grid& g = quad_grid();
  for (int iv = 0; iv < kGrid; ++iv)
    for (int iu = 0; iu < kGrid; ++iu)
      best.visit(quad_grid_r2(g, iu, iv, xp, xe, ye, ze), g.t[iu], g.t[iv]);
}

void full_scan_triangle(const double xp[3], const double* xe, const double* ye,
                        const double* ze, nearest_point& best) {
  const triangle_grid& g = tri_grid();
  for (int iv = 0; iv < kGrid; ++iv)
    for (int iu = 0; iu < g.len[iv]; ++iu)
      best.visit(triangle_grid_r2(g, iu, iv, xp, xe, ye, ze), g.l1[iu], g.l2[iv]);
}

}  // namespace

void cal_npg(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze,
             int& npg) {
  double dmin = 0;
  for (int k = 0; k < nnod && k < 9; ++k) {
    const double d = dist3(xp[0], xp[1], xp[2], xe[k], ye[k], ze[k]);
    if (k == 0 || d < dmin) dmin = d;
  }
  const double side = longest_corner_side(nnod, xe, ye, ze);
  if (dmin >= 4.0 * side)
    npg = 6;
  else if (dmin >= side)
    npg = 10;
  else
    npg = 20;
}

void eledistan(int nnod, const double xp[3], const double* xe, const double* ye,
               const double* ze, double& xi, double& eta, double& d) {
  if (nnod != 9 && nnod != 6) return;
  nearest_point best;
  const double margin = bound_margin(nnod, xp, xe, ye, ze);
  if (!std::isfinite(margin)) {
    // Not a usable element or point: the full scan gives its result.
    if (nnod == 9)
      full_scan_quad(xp, xe, ye, ze, best);
    else
      full_scan_triangle(xp, xe, ye, ze, best);
  } else if (nnod == 9) {
    nearest_on_quad(xp, xe, ye, ze, margin, best);
  } else {
    nearest_on_triangle(xp, xe, ye, ze, margin, best);
  }
  xi = best.u;
  eta = best.v;
  d = 2.0 * best.best / longest_corner_side(nnod, xe, ye, ze);
}

void position_and_tangents(int nnod, const double xp[3], const double* xe, const double* ye,
                           const double* ze, double xi, double eta, double r[3], double a[3], double b[3]) {
  double n[9], dn1[9], dn2[9];
  shape_functions(nnod, xi, eta, n, dn1, dn2);
  for (int q = 0; q < 3; ++q) r[q] = -xp[q], a[q] = b[q] = 0.0;
  for (int k = 0; k < nnod; ++k) {
    const double c[3] = {xe[k], ye[k], ze[k]};
    for (int q = 0; q < 3; ++q) {
      r[q] += n[k] * c[q];
      a[q] += dn1[k] * c[q];
      b[q] += dn2[k] * c[q];
    }
  }
}

int element_sides(int nnod, side_line sides[4]) {
  if (nnod == 9) {
    static constexpr int corners[5] = {0, 2, 4, 6, 0};
    for (int c = 0; c < 4; ++c) {
      const int a = corners[c], b = corners[c + 1];
      sides[c] = {quad9_xi[a], quad9_eta[a], quad9_xi[b] - quad9_xi[a], quad9_eta[b] - quad9_eta[a]};
    }
    return 4;
  }
  static constexpr int corners[4] = {0, 1, 2, 0};
  for (int c = 0; c < 3; ++c) {
    const int a = corners[c], b = corners[c + 1];
    sides[c] = {tri6_l1[a], tri6_l2[a], tri6_l1[b] - tri6_l1[a], tri6_l2[b] - tri6_l2[a]};
  }
  return 3;
}

namespace {

// A few Newton steps of the projection of xp onto the element surface from
// (xi, eta): the point x(xi, eta) - xp is made normal to both tangents.
void project_on_element(int nnod, const double xp[3], const double* xe, const double* ye,
                        const double* ze, double& xi, double& eta, int steps = 8) {
  for (int it = 0; it < steps; ++it) {
    double r[3], a[3], b[3];
    position_and_tangents(nnod, xp, xe, ye, ze, xi, eta, r, a, b);
    const double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    const double ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    const double ra = r[0] * a[0] + r[1] * a[1] + r[2] * a[2];
    const double rb = r[0] * b[0] + r[1] * b[1] + r[2] * b[2];
    const double det = aa * bb - ab * ab;
    if (!(det > 0)) break;
    xi -= (bb * ra - ab * rb) / det;
    eta -= (aa * rb - ab * ra) / det;
  }
}

// Whether natural coordinates lie in the closed element: [-1, 1]^2, or
// the triangle L1 >= 0, L2 >= 0, L1 + L2 <= 1.
bool inside_element(int nnod, double xi, double eta) {
  if (nnod == 9) return std::fabs(xi) <= 1 && std::fabs(eta) <= 1;
  return xi >= 0 && eta >= 0 && xi + eta <= 1;
}

// Nearest point of one side to xp by Newton's method along it, from the
// side's point nearest to (xi, eta); returns the distance.
double foot_on_side(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze,
                    const side_line& s, double xi, double eta, double& fxi, double& feta) {
  const double len2 = s.dxi * s.dxi + s.deta * s.deta;
  double t = std::clamp(((xi - s.xi0) * s.dxi + (eta - s.eta0) * s.deta) / len2, 0.0, 1.0);
  double r[3], a[3], b[3];
  for (int it = 0; it < 20; ++it) {
    position_and_tangents(nnod, xp, xe, ye, ze, s.xi0 + t * s.dxi, s.eta0 + t * s.deta, r, a, b);
    double tan[3];
    for (int q = 0; q < 3; ++q) tan[q] = a[q] * s.dxi + b[q] * s.deta;
    const double tt = dot3(tan, tan);
    if (!(tt > 0)) break;
    const double next = std::clamp(t - dot3(r, tan) / tt, 0.0, 1.0);
    const bool settled = std::fabs(next - t) <= 1e-15;
    t = next;
    if (settled) break;
  }
  fxi = s.xi0 + t * s.dxi, feta = s.eta0 + t * s.deta;
  position_and_tangents(nnod, xp, xe, ye, ze, fxi, feta, r, a, b);
  return std::sqrt(dot3(r, r));
}

// v put on the bound b when within tol of it.
double snap(double v, double b, double tol) { return std::fabs(v - b) <= tol ? b : v; }

}  // namespace

bool point_on_element(int nnod, const double xp[3], const double* xe, const double* ye,
                      const double* ze, double tol, double& xi, double& eta) {
  if (nnod != 9 && nnod != 6) return false;
  // Far from every node compared with the element's size: not on it.
  const double size = longest_corner_side(nnod, xe, ye, ze);
  double nearest = dist3(xp[0], xp[1], xp[2], xe[0], ye[0], ze[0]);
  for (int k = 1; k < nnod; ++k) nearest = std::fmin(nearest, dist3(xp[0], xp[1], xp[2], xe[k], ye[k], ze[k]));
  if (!(nearest <= size)) return false;
  double d = 0;
  eledistan(nnod, xp, xe, ye, ze, xi, eta, d);
  if (!(d * size / 2 <= 0.01 * size + tol)) return false;
  project_on_element(nnod, xp, xe, ye, ze, xi, eta);
  constexpr double kNat = 1e-6;
  if (nnod == 9) {
    if (std::fabs(xi) > 1 + kNat || std::fabs(eta) > 1 + kNat) return false;
    xi = snap(snap(xi, -1.0, kNat), 1.0, kNat);
    eta = snap(snap(eta, -1.0, kNat), 1.0, kNat);
  } else {
    if (xi < -kNat || eta < -kNat || xi + eta > 1 + kNat) return false;
    xi = snap(xi, 0.0, kNat);
    eta = snap(eta, 0.0, kNat);
    if (std::fabs(1 - xi - eta) <= kNat) eta = 1 - xi;
  }
  // The distance at the point finally taken.
  double n[9], x[3], vn[3], jac;
  element_point(nnod, xe, ye, ze, xi, eta, n, x, vn, jac);
  return dist3(x[0], x[1], x[2], xp[0], xp[1], xp[2]) <= tol;
}

bool normal_foot(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze,
                 double& xi, double& eta) {
  if (nnod != 9 && nnod != 6) return false;
  project_on_element(nnod, xp, xe, ye, ze, xi, eta, 30);
  // The foot is one where x - xp is normal to both tangents.
  double r[3], a[3], b[3];
  position_and_tangents(nnod, xp, xe, ye, ze, xi, eta, r, a, b);
  const double rr = std::sqrt(dot3(r, r)), la = std::sqrt(dot3(a, a)), lb = std::sqrt(dot3(b, b));
  if (!(std::fabs(dot3(r, a)) <= 1e-9 * (rr + la) * la && std::fabs(dot3(r, b)) <= 1e-9 * (rr + lb) * lb)) return false;
  constexpr double kNat = 1e-6;
  if (nnod == 9) {
    if (!(std::fabs(xi) <= 1 + kNat && std::fabs(eta) <= 1 + kNat)) return false;
    xi = std::clamp(xi, -1.0, 1.0);
    eta = std::clamp(eta, -1.0, 1.0);
    return true;
  }
  if (!(xi >= -kNat && eta >= -kNat && xi + eta <= 1 + kNat)) return false;
  xi = std::max(xi, 0.0);
  eta = std::max(eta, 0.0);
  return true;
}

namespace {

// The nearest point of the element's sides to xp: each side sampled at 41
// points, then refined by Newton's method along it from the best sample.
double nearest_on_sides(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze,
                        double& xi, double& eta) {
  side_line sides[4];
  const int nsides = element_sides(nnod, sides);
  double best = HUGE_VAL;
  for (int c = 0; c < nsides; ++c) {
    const side_line& s = sides[c];
    constexpr int kSamples = 40;
    double t_best = 0, d_best = HUGE_VAL;
    for (int k = 0; k <= kSamples; ++k) {
      const double t = double(k) / kSamples;
      double r[3], a[3], b[3];
      position_and_tangents(nnod, xp, xe, ye, ze, s.xi0 + t * s.dxi, s.eta0 + t * s.deta, r, a, b);
      const double d = std::sqrt(dot3(r, r));
      if (d < d_best) d_best = d, t_best = t;
    }
    double fxi = 0, feta = 0;
    const double d = foot_on_side(nnod, xp, xe, ye, ze, s, s.xi0 + t_best * s.dxi, s.eta0 + t_best * s.deta, fxi, feta);
    if (d < best) best = d, xi = fxi, eta = feta;
  }
  return best;
}

}  // namespace

double nearest_on_element(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze,
                          double& xi, double& eta) {
  if (nnod != 9 && nnod != 6) return HUGE_VAL;
  double best = nearest_on_sides(nnod, xp, xe, ye, ze, xi, eta);
  double fxi = 0, feta = 0, d = 0;
  eledistan(nnod, xp, xe, ye, ze, fxi, feta, d);
  if (normal_foot(nnod, xp, xe, ye, ze, fxi, feta)) {
    double r[3], a[3], b[3];
    position_and_tangents(nnod, xp, xe, ye, ze, fxi, feta, r, a, b);
    const double foot = std::sqrt(dot3(r, r));
    if (foot < best) best = foot, xi = fxi, eta = feta;
  }
  return best;
}

double distance_to_sides(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze) {
  double xi = 0, eta = 0;
  return nearest_on_sides(nnod, xp, xe, ye, ze, xi, eta);
}

void element_box(int nnod, const double* xe, const double* ye, const double* ze, double lo[3], double hi[3]) {
  const double* c[3] = {xe, ye, ze};
  auto control = [](double a, double m, double e) { return 2.0 * m - 0.5 * (a + e); };
  for (int q = 0; q < 3; ++q) {
    double ctrl[9];
    for (int k = 0; k < nnod; ++k) ctrl[k] = c[q][k];
    if (nnod == 9) {
      // Rows of the 3 x 3 node grid (nodes 1 2 3 / 8 9 4 / 7 6 5), then columns.
      const int grid[3][3] = {{0, 1, 2}, {7, 8, 3}, {6, 5, 4}};
      double g[3][3];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) g[i][j] = c[q][grid[i][j]];
      for (int i = 0; i < 3; ++i) g[i][1] = control(g[i][0], g[i][1], g[i][2]);
      for (int j = 0; j < 3; ++j) g[1][j] = control(g[0][j], g[1][j], g[2][j]);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ctrl[3 * i + j] = g[i][j];
    } else {
      static constexpr int sides[3][3] = {{0, 3, 1}, {1, 4, 2}, {2, 5, 0}};
      for (const auto& sd : sides) ctrl[sd[1]] = control(c[q][sd[0]], c[q][sd[1]], c[q][sd[2]]);
    }
    lo[q] = *std::min_element(ctrl, ctrl + nnod);
    hi[q] = *std::max_element(ctrl, ctrl + nnod);
  }
}

double distance_to_box(const double lo[3], const double hi[3], const double xp[3]) {
  double s = 0.0;
  for (int q = 0; q < 3; ++q) {
    const double out = xp[q] < lo[q] ? lo[q] - xp[q] : (xp[q] > hi[q] ? xp[q] - hi[q] : 0.0);
    s += out * out;
  }
  return std::sqrt(s);
}

double foot_on_element(int nnod, const double xp[3], const double* xe, const double* ye,
                       const double* ze, double& xi, double& eta) {
  double r[3], a[3], b[3];
  // Newton's projection onto the surface; a foot inside the element is the
  // nearest point when the start is near it.
  double pxi = xi, peta = eta;
  project_on_element(nnod, xp, xe, ye, ze, pxi, peta);
  if (inside_element(nnod, pxi, peta)) {
    xi = pxi, eta = peta;
    position_and_tangents(nnod, xp, xe, ye, ze, xi, eta, r, a, b);
    return std::sqrt(dot3(r, r));
  }
  // Otherwise the nearest point lies on the element's boundary.
  side_line sides[4];
  const int nsides = element_sides(nnod, sides);
  double best = HUGE_VAL, bxi = xi, beta = eta;
  for (int c = 0; c < nsides; ++c) {
    double fxi = 0, feta = 0;
    const double d = foot_on_side(nnod, xp, xe, ye, ze, sides[c], xi, eta, fxi, feta);
    if (d < best) best = d, bxi = fxi, beta = feta;
  }
  xi = bxi, eta = beta;
  return best;
}

void contdistan(int itipo, const double xs[3], const double ys[3], const double zs[3], double xc,
                double yc, double zc, double& xibar, double& d) {
  if (itipo != 9 && itipo != 6) return;
  double t = itipo == 9 ? -1.0 : 0.0;
  for (int k = 0; k < 201; ++k) {
    double n1, n2, n3;
    if (itipo == 9) {
      n1 = t * (t - 1.0) / 2.0;
      n2 = 1.0 - t * t;
      n3 = t * (t + 1.0) / 2.0;
    } else {
      n1 = (1.0 - 2.0 * t) * (1.0 - t);
      n2 = 4.0 * t * (1.0 - t);
      n3 = (2.0 * t - 1.0) * t;
    }
    const double r = dist3(n1 * xs[0] + n2 * xs[1] + n3 * xs[2], n1 * ys[0] + n2 * ys[1] + n3 * ys[2],
                           n1 * zs[0] + n2 * zs[1] + n3 * zs[2], xc, yc, zc);
    if (k == 0 || r < d) {
      d = r;
      xibar = t;
    }
    if (itipo == 9) {
      t = next_centred(t);
    } else {
      t += 0.005;
    }
  }
  d /= dist3(xs[0], ys[0], zs[0], xs[2], ys[2], zs[2]);
}

}  // namespace zk
