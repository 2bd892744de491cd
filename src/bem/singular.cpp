/*
 * Builds the element blocks for a collocation point on the element itself. locin (point at a node)
 * and locin1te (point at given natural coordinates) clear the node slots, cut the element into
 * sub-triangles around the point and pass them to triloc or triloc1, which differ in the rule and
 * in the values subtracted from the shape functions. Both end in collapsed_subtriangle, which
 * evaluates the kernels point by point and lets add_point sort their parts by weight. For solid
 * media the contour term follows, weighted with the same subtracted values, so the two must change
 * together.
 */
#include "bem/singular.hpp"

#include <cmath>

#include "bem/contour_integrals.hpp"
#include "bem/geometry.hpp"
#include "model/codes.hpp"

namespace zk {

namespace {

// 32-point Gauss-Legendre rule on [-1, 1]: the positive abscissae and
// their weights, from the centre outwards.
constexpr double kGl32x[16] = {
    0.048307665687738316235, 0.14447196158279649349, 0.23928736225213707454,
    0.33186860228212764978,  0.42135127613063534536, 0.50689990893222939002,
    0.58771575724076232904,  0.66304426693021520098, 0.73218211874028968039,
    0.79448379596794240696,  0.84936761373256997013, 0.89632115576605212397,
    0.93490607593773968917,  0.96476225558750643077, 0.9856115115452683354,
    0.99726386184948156354};
constexpr double kGl32w[16] = {
    0.096540088514727800567, 0.095638720079274859419, 0.093844399080804565639,
    0.091173878695763884713, 0.087652093004403811143, 0.083311924226946755222,
    0.078193895787070306472, 0.072345794108848506225, 0.065822222776361846838,
    0.058684093478535547145, 0.050998059262376176196, 0.042835898022226680657,
    0.034273862913021433103, 0.025392065309262059456, 0.016274394730905670605,
    0.0070186100094700966004};

// The 32-point rule in ascending order.
struct rule32 {
  double x[32], w[32];
  // Mirrors the half table about the centre: k = 0 fills slots 15 and 16 with -0.0483 and +0.0483,
  // k = 15 fills slots 0 and 31.
  rule32() {
    for (int k = 0; k < 16; ++k) {
      x[15 - k] = -kGl32x[k];
      w[15 - k] = kGl32w[k];
      x[16 + k] = kGl32x[k];
      w[16 + k] = kGl32w[k];
    }
  }
};

const rule32& gauss32() {
  // Built on the first call; the language makes this initialisation safe when several threads
  // arrive at once.
  static const rule32 r;
  return r;
}

// How the tangential static part is weighted: at node k with
// N_k - fsub[k], and in the viscoelastic medium the kernel is split into
// its static and regular parts at the nodes where split[k] holds (the full
// kernel is used elsewhere).
struct regularisation {
  // Zero makes wr equal wn, so a node without a subtracted value gets the ordinary weight.
  double fsub[9] = {};
  bool split[9] = {};
};

// Adds the kernels at one point, with plain weights wn and regularised
// weights wr, into the accumulators.
void add_point(const medium_s& m, const kernel_out& k, const double* wn, const double* wr,
               const regularisation& reg, int nnod, elem_block& h, elem_block& g) {
  switch (m.ktdom) {
    case agua:
    case biescalar:
    case bipotencial:
      // These media have no tangential part to regularise, so wr and reg play no role.
      add_kernels(m, k, wn, nnod, h, g);
      return;
    case viscoelastico:
      for (int a = 1; a <= nnod; ++a)
        for (int j = 1; j <= 3; ++j)
          for (int i = 1; i <= 3; ++i) {
            g(i, j, a) += wn[a - 1] * k.u(i, j);
            // Under triloc only the collocation node is split. The other nodes have fsub = 0, so
            // the full kernel with the plain weight is what they need.
            if (!reg.split[a - 1]) {
              h(i, j, a) += wn[a - 1] * k.t(i, j);
              continue;
            }
            h(i, j, a) += wn[a - 1] * (k.ts1(i, j) + k.treg(i, j));
            // Only this part takes wr, which tends to zero at the collocation point. The diagonal
            // of ts2 is zero, hence the test.
            if (i != j) h(i, j, a) += wr[a - 1] * k.ts2(i, j);
          }
      return;
    default:  // poroelastic
      // split is not consulted here: where fsub is 0, wr equals wn and the three parts simply add
      // up with one weight.
      for (int a = 1; a <= nnod; ++a) {
        for (int j = 1; j <= 4; ++j)
          for (int i = 1; i <= 4; ++i) g(i, j, a) += wn[a - 1] * k.u(i, j);
        for (int j = 1; j <= 3; ++j)
          for (int i = 1; i <= 3; ++i) {
            h(i, j, a) += wn[a - 1] * k.treg(i, j);
            h(i, j, a) += wn[a - 1] * k.ts1r(i, j) + wr[a - 1] * k.ts2r(i, j);
          }
        // The fourth row and column are not split and take the plain weight. This loop stops at 3
        // because the next one reaches j = 4, so entry (4, 4) is added once.
        for (int i = 1; i <= 3; ++i) h(i, 4, a) += wn[a - 1] * k.t(i, 4);
        for (int j = 1; j <= 4; ++j) h(4, j, a) += wn[a - 1] * k.t(4, j);
      }
      return;
  }
}

// Integrates one sub-triangle with the collapsed product rule of n x n
// points (abscissae x, weights w on [-1, 1]).
void collapsed_subtriangle(const medium_s& m, const double xp[3], const double* xe,
                           const double* ye, const double* ze, elem_block& hel, elem_block& gel,
                           double area, const double xiv[3], const double etav[3], int nnod,
                           double sgim, int iori, const double* x, const double* w, int n,
                           const regularisation& reg) {
  const int nn = nnod >= 9 ? 9 : 6;
  const double sign = sgim * (iori % 2 == 1 ? -1.0 : 1.0);
  elem_block h, g;
  // mk keeps a reference to m, so m must outlive it; building it before the loops avoids forming
  // the constants at each of the n x n points.
  const medium_kernels mk(m);
  kernel_out k;
  for (int a = 0; a < n; ++a) {
    const double u = (1 + x[a]) / 2;
    for (int b = 0; b < n; ++b) {
      const double v = (1 + x[b]) / 2;
      // Vertex 1 at u = 0, the opposite side at u = 1.
      const double xi = xiv[0] * (1 - u) + xiv[1] * u * (1 - v) + xiv[2] * u * v;
      const double eta = etav[0] * (1 - u) + etav[1] * u * (1 - v) + etav[2] * u * v;
      double nsh[9], xf[3], un[3], jac;
      element_point(nn, xe, ye, ze, xi, eta, nsh, xf, un, jac);
      vec3r vn;
      for (int i = 0; i < 3; ++i) vn(i + 1) = un[i] * sign;
      // The map (u, v) -> (xi, eta) has the Jacobian 2 area u.
      const double wt = jac * (1 + x[a]) * area * w[a] * w[b] / 4;
      // In wt, area (1 + x[a]) is the Jacobian 2 area u, and the 1/4 comes from du dv = dx db / 4
      // on [-1, 1]. With jac = 1 the weights sum to area, a quick check after any change.
      double wn[9], wr[9];
      for (int kk = 0; kk < nn; ++kk) {
        wn[kk] = nsh[kk] * wt;
        wr[kk] = (nsh[kk] - reg.fsub[kk]) * wt;
      }
      eval_kernels(mk, xp, xf, vn, k, kernel_parts::split);
      add_point(m, k, wn, wr, reg, nn, h, g);
    }
  }
  // Adds rather than assigns, so successive sub-triangles accumulate; this is why locin and
  // locin1te clear the slots before their first call.
  for (int i = 0; i < 4 * 36; ++i) {
    hel.v[i] += h.v[i];
    gel.v[i] += g.v[i];
  }
}

// Any type not listed counts as solid, matching the default branch of add_point; a new scalar
// medium has to be named in both places.
bool is_solid(int ktdom) { return ktdom != agua && ktdom != biescalar && ktdom != bipotencial; }

// Clears node slots 1..nnod of both blocks.
void clear_slots(elem_block& hel, elem_block& gel, int nnod) {
  // Each node owns 16 consecutive values, so a triangle with nnod = 6 clears the first 96 of 144
  // and leaves slots 7 to 9 alone.
  for (int i = 0; i < 16 * nnod; ++i) hel.v[i] = gel.v[i] = cplx{};
}

// The contour term of the tangential part, (1 - 2 nu) / (8 pi (1 - nu))
// times the line integrals vcon = (dz/r, dy/r, dx/r), with weight f, into
// the block of node a: entry (i, j) receives e_ijq times the integral of
// dx_q / r.
void add_contour_term(const medium_s& m, const double vcon[3], double sgim, int iori, double f,
                      int a, elem_block& hel) {
  // The long number is 8 pi. For nu = 0.25 the factor is 0.5 / (8 pi 0.75), about 0.0265; it
  // vanishes at nu = 0.5.
  const cplx ccon = (1.0 - 2.0 * m.xnu) / (25.132741228718345 * (1.0 - m.xnu));
  // Must follow the same sign rule as the normal in collapsed_subtriangle, or the line integral
  // would no longer complement the regularised surface integral.
  const double s = iori % 2 == 1 ? -1.0 : 1.0;
  cplx t[3];
  for (int q = 0; q < 3; ++q) t[q] = ccon * vcon[q] * sgim * s;
  hel(1, 2, a) += f * t[0];
  hel(2, 1, a) -= f * t[0];
  hel(1, 3, a) -= f * t[1];
  hel(3, 1, a) += f * t[1];
  hel(2, 3, a) += f * t[2];
  hel(3, 2, a) -= f * t[2];
}

// Signed area of a triangle in natural coordinates.
double natural_area(const double xi[3], const double eta[3]) {
  // Positive for counterclockwise vertices: (0, 0), (1, 0), (0, 1) give 0.5. The opposite order
  // gives -0.5, which would flip the sign of the quadrature weights.
  return 0.5 * (xi[0] * (eta[1] - eta[2]) + xi[1] * (eta[2] - eta[0]) + xi[2] * (eta[0] - eta[1]));
}

}  // namespace

void triloc(const medium_s& m, const double xp[3], const double* xe, const double* ye,
            const double* ze, elem_block& hel, elem_block& gel, double area, const double xiv[3],
            const double etav[3], int nnod, int kloc, double sgim, int iori) {
  regularisation reg;
  // Shape function kloc is 1 at its own node and the others are 0 there, so one entry describes
  // N_k(P) completely. A kloc outside 1..9 leaves everything unregularised.
  if (kloc >= 1 && kloc <= 9) {
    reg.fsub[kloc - 1] = 1;
    reg.split[kloc - 1] = true;
  }
  const quad_rule& r = gauss_legendre(20);
  collapsed_subtriangle(m, xp, xe, ye, ze, hel, gel, area, xiv, etav, nnod, sgim, iori, r.x, r.w,
                        r.n, reg);
}

void triloc(int idom, const double xp[3], const double* xe, const double* ye, const double* ze,
            elem_block& hel, elem_block& gel, double area, const double xiv[3],
            const double etav[3], int nnod, int kloc, double sgim, int iori) {
  // Reads the medium for this single call; code that handles several sub-triangles, such as locin,
  // reads it once and passes it on.
  medium_s m;
  medium_of(idom, m);
  triloc(m, xp, xe, ye, ze, hel, gel, area, xiv, etav, nnod, kloc, sgim, iori);
}

void triloc1(const medium_s& m, const double* fic, const double xp[3], const double* xe,
             const double* ye, const double* ze, elem_block& hel, elem_block& gel, double area,
             const double xiv[3], const double etav[3], double sgim, int iori, int nnod) {
  regularisation reg;
  const int nn = nnod >= 9 ? 9 : 6;
  // Away from the nodes several shape functions are nonzero at the point, so each node is split
  // and has its own value subtracted.
  for (int k = 0; k < nn; ++k) {
    reg.fsub[k] = fic[k];
    reg.split[k] = true;
  }
  const rule32& r = gauss32();
  collapsed_subtriangle(m, xp, xe, ye, ze, hel, gel, area, xiv, etav, nnod, sgim, iori, r.x, r.w,
                        32, reg);
}

void triloc1(int idom, const double* fic, const double xp[3], const double* xe, const double* ye,
             const double* ze, elem_block& hel, elem_block& gel, double area,
             const double xiv[3], const double etav[3], double sgim, int iori, int nnod) {
  medium_s m;
  medium_of(idom, m);
  triloc1(m, fic, xp, xe, ye, ze, hel, gel, area, xiv, etav, sgim, iori, nnod);
}

void locin(const medium_s& m, const double* xe, const double* ye, const double* ze,
           elem_block& hel, elem_block& gel, int kloc, int nnod, double sgim, int iori) {
  clear_slots(hel, gel, nnod);
  const double xp[3] = {xe[kloc - 1], ye[kloc - 1], ze[kloc - 1]};
  const bool quad = nnod == 9;
  const double* nxi = quad ? quad9_xi : tri6_l1;
  const double* neta = quad ? quad9_eta : tri6_l2;
  // Sub-triangles as the two nodes that follow the collocation node.
  int pairs[4][2];
  int npairs = 0;
  double area = 0;
  if (quad) {
    // Ring of perimeter nodes 1..8, counted cyclically.
    auto ring = [](int j) { return (j - 1) % 8 + 1; };
    // The centre node sees all four sides: pairs (1, 3), (3, 5), (5, 7) and (7, 1), where ring(9)
    // wraps to 1. Each triangle has area 1 of the square's 4.
    if (kloc == 9) {
      for (int c = 0; c < 4; ++c) {
        pairs[c][0] = ring(2 * c + 1);
        pairs[c][1] = ring(2 * c + 3);
      }
      npairs = 4;
      area = 1;
    } else if (kloc % 2 == 1) {
      // A corner sees the two sides that do not touch it. For kloc = 7 the pairs are (1, 3) and
      // (3, 5), each of area 2.
      for (int c = 0; c < 2; ++c) {
        pairs[c][0] = ring(kloc + 2 + 2 * c);
        pairs[c][1] = ring(kloc + 4 + 2 * c);
      }
      npairs = 2;
      area = 2;
    } else {
      // A midside node sees the three sides it does not lie on. For kloc = 2 the pairs are (3, 5),
      // (5, 7) and (7, 1). Their areas are 1, 2 and 1, so no common value is set and each is
      // computed in the loop below.
      for (int c = 0; c < 3; ++c) {
        pairs[c][0] = ring(kloc + 1 + 2 * c);
        pairs[c][1] = ring(kloc + 3 + 2 * c);
      }
      npairs = 3;
    }
  } else {
    // Row kloc - 1 lists the sides not containing the node: a corner has one, with {0, 0} as
    // unused filler, and a midside node two. Node 4, between 1 and 2, gets (2, 3) and (3, 1).
    static constexpr int tri_pairs[6][2][2] = {{{2, 3}, {0, 0}}, {{3, 1}, {0, 0}},
                                               {{1, 2}, {0, 0}}, {{2, 3}, {3, 1}},
                                               {{3, 1}, {1, 2}}, {{1, 2}, {2, 3}}};
    npairs = kloc <= 3 ? 1 : 2;
    area = kloc <= 3 ? 0.5 : 0.25;
    for (int c = 0; c < npairs; ++c) {
      pairs[c][0] = tri_pairs[kloc - 1][c][0];
      pairs[c][1] = tri_pairs[kloc - 1][c][1];
    }
  }
  for (int c = 0; c < npairs; ++c) {
    const double xiv[3] = {nxi[kloc - 1], nxi[pairs[c][0] - 1], nxi[pairs[c][1] - 1]};
    const double etav[3] = {neta[kloc - 1], neta[pairs[c][0] - 1], neta[pairs[c][1] - 1]};
    // The test for 9 repeats the branch above and keeps the even-node formula to nodes 2, 4, 6 and
    // 8.
    const double a = quad && kloc % 2 == 0 && kloc != 9 ? natural_area(xiv, etav) : area;
    triloc(m, xp, xe, ye, ze, hel, gel, a, xiv, etav, quad ? 9 : 6, kloc, sgim, iori);
  }
  if (!is_solid(m.ktdom)) return;
  double vcon[3];
  if (quad)
    incurcua(xe, ye, ze, xp[0], xp[1], xp[2], kloc, vcon);
  else
    incurtri(xe, ye, ze, xp[0], xp[1], xp[2], kloc, vcon);
  // Weight 1 on node kloc alone restores exactly what triloc subtracted through fsub.
  add_contour_term(m, vcon, sgim, iori, 1.0, kloc, hel);
}

void locin(int idom, const double* xe, const double* ye, const double* ze, elem_block& hel,
           elem_block& gel, int kloc, int nnod, double sgim, int iori) {
  medium_s m;
  medium_of(idom, m);
  locin(m, xe, ye, ze, hel, gel, kloc, nnod, sgim, iori);
}

void locin1te(const medium_s& m, const double* xe, const double* ye, const double* ze,
              elem_block& hel, elem_block& gel, const double xp[3], double xic, double etac,
              const double* fic, double sgim, int iori, int nnod) {
  clear_slots(hel, gel, nnod);
  const bool quad = nnod == 9;
  // Sub-triangle c joins the point to side c; it is empty when the point
  // lies on that side, and the side is then left out of the line integral.
  constexpr double kEmpty = 1e-12;  // natural area of a sub-triangle taken as none
  bool on_side[4] = {false, false, false, false};
  if (quad) {
    static constexpr int corners[5] = {1, 3, 5, 7, 1};
    // Half of side length 2 times the distance to each side, in the order of corners. The point
    // (0.5, 0) gives 1, 0.5, 1 and 1.5, which sum to the square's 4.
    const double areas[4] = {1 + etac, 1 - xic, 1 - etac, 1 + xic};
    for (int c = 0; c < 4; ++c) {
      on_side[c] = std::fabs(areas[c]) < kEmpty;
      if (on_side[c]) continue;
      const int a = corners[c], b = corners[c + 1];
      const double xiv[3] = {xic, quad9_xi[a - 1], quad9_xi[b - 1]};
      const double etav[3] = {etac, quad9_eta[a - 1], quad9_eta[b - 1]};
      triloc1(m, fic, xp, xe, ye, ze, hel, gel, areas[c], xiv, etav, sgim, iori, 9);
    }
  } else {
    static constexpr int corners[4] = {1, 2, 3, 1};
    // Half of L3, L1 and L2, for the sides 1-2, 2-3 and 3-1. The point (0.25, 0.25) gives 0.25,
    // 0.125 and 0.125, summing to 0.5.
    const double areas[3] = {(1 - xic - etac) / 2, xic / 2, etac / 2};
    for (int c = 0; c < 3; ++c) {
      on_side[c] = std::fabs(areas[c]) < kEmpty;
      // on_side is set before skipping because the line integral below needs the same decision for
      // each side.
      if (on_side[c]) continue;
      const int a = corners[c], b = corners[c + 1];
      const double xiv[3] = {xic, tri6_l1[a - 1], tri6_l1[b - 1]};
      const double etav[3] = {etac, tri6_l2[a - 1], tri6_l2[b - 1]};
      triloc1(m, fic, xp, xe, ye, ze, hel, gel, areas[c], xiv, etav, sgim, iori, 6);
    }
  }
  if (!is_solid(m.ktdom)) return;
  double vcon[3];
  if (quad)
    incurcua1(xe, ye, ze, xp[0], xp[1], xp[2], vcon, on_side);
  else
    incurtri1(xe, ye, ze, xp[0], xp[1], xp[2], vcon, on_side);
  // Each node gets back its own fic value, the one triloc1 subtracted, so fic must hold nnod
  // values and be the same array in both steps.
  for (int a = 1; a <= nnod; ++a) add_contour_term(m, vcon, sgim, iori, fic[a - 1], a, hel);
}

void locin1te(int idom, const double* xe, const double* ye, const double* ze, elem_block& hel,
              elem_block& gel, const double xp[3], double xic, double etac, const double* fic,
              double sgim, int iori, int nnod) {
  medium_s m;
  medium_of(idom, m);
  locin1te(m, xe, ye, ze, hel, gel, xp, xic, etac, fic, sgim, iori, nnod);
}

}  // namespace zk
