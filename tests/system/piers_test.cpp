// Piers of buildings: the pier matrix against an Euler-Bernoulli column
// carried to the reference points of its two levels, its damping models,
// and the motion of the cap under a first-storey pier, in every image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "system/cap_model.hpp"
#include "system/caps.hpp"

namespace zk::test {
namespace {

// A cap of three piles with its heads at z = 0 centred at (xc, yc), and a
// two-storey building on it with eccentric piers.
cap_deck building_deck(double xc, double yc, double x1 = 2.0, double y1 = 1.0) {
  cap_deck d;
  d.piles = {{x1, y1, 0.0}, {x1 + 1.5, y1 + 0.25, 0.0}, {x1 + 0.5, y1 + 2.0, 0.0}};
  d.xc = xc;
  d.yc = yc;
  d.zc = -0.5;
  deck_floor f1{1.75, 2.25, 3.1, 5000, 100, 50, 40, 0.2, {}};
  f1.piers = {{2.5, 1.5, 3e10, 0.25, 0.005, 0.008, 0.05}, {1.0, 3.0, 2.5e10, 0.3, 0.004, 0.006, 0.02}};
  deck_floor f2{2.0, 2.0, 6.25, 4000, 90, 45, 35, 0.3, {}};
  f2.piers = {{2.5, 1.5, 3e10, 0.2, 0.003, 0.002, 0.04}};
  d.floors = {f1, f2};
  return d;
}

// Euler-Bernoulli column of height t between its end points (ux, uy, uz,
// dux/dz, duy/dz at the foot, then at the head): axial EA/t, bending of ux
// with Iy, of uy with Ix, no torsion.
fmat<double, 10, 10> column_stiffness(double e, double a, double iy, double ix, double t) {
  fmat<double, 10, 10> k;
  auto bending = [&](int u1, int r1, int u2, int r2, double ei) {
    const int d[4] = {u1, r1, u2, r2};
    const double kb[4][4] = {{12, 6 * t, -12, 6 * t},
                             {6 * t, 4 * t * t, -6 * t, 2 * t * t},
                             {-12, -6 * t, 12, -6 * t},
                             {6 * t, 2 * t * t, -6 * t, 4 * t * t}};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) k(d[i], d[j]) += ei / (t * t * t) * kb[i][j];
  };
  bending(1, 4, 6, 9, e * iy);
  bending(2, 5, 7, 10, e * ix);
  k(3, 3) = k(8, 8) = e * a / t;
  k(3, 8) = k(8, 3) = -e * a / t;
  return k;
}

// End motion of a column at plan offset (o, h) from a level's reference
// point, from the level's six motions (building order).
void level_to_end(fmat<double, 10, 12>& g, int row0, int col0, double o, double h) {
  g(row0 + 1, col0 + 1) = 1;
  g(row0 + 1, col0 + 4) = -h;
  g(row0 + 2, col0 + 2) = 1;
  g(row0 + 2, col0 + 4) = o;
  g(row0 + 3, col0 + 3) = 1;
  g(row0 + 3, col0 + 5) = o;
  g(row0 + 3, col0 + 6) = h;
  g(row0 + 4, col0 + 5) = -1;  // dux/dz = -duz/dx of a rigid level
  g(row0 + 5, col0 + 6) = -1;
}

// Rank of a real matrix by Gaussian elimination with full pivoting.
int rank_of(std::vector<std::vector<double>> m, double tol) {
  const int n = static_cast<int>(m.size());
  int rank = 0;
  for (int step = 0; step < n; ++step) {
    int pr = -1, pc = -1;
    double best = tol;
    for (int i = step; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (std::abs(m[i][j]) > best) best = std::abs(m[i][j]), pr = i, pc = j;
    if (pr < 0) break;
    std::swap(m[pr], m[step]);
    for (int i = step + 1; i < n; ++i) {
      const double f = m[i][pc] / m[step][pc];
      for (int j = 0; j < n; ++j) m[i][j] -= f * m[step][j];
    }
    ++rank;
  }
  return rank;
}

struct pier_case {
  std::string name;
  int j, k, isim;
  double xl, yl, t;  // lower reference point and clear height
};

TEST(PierMatrix, IsTheColumnCarriedToItsLevels) {
  read_deck(building_deck(0.0, 1.0));
  cm.kmodamort = histeretico;
  // First storey from z = 0 to the slab's lower face 3.0; the second from
  // face to face, 6.25 - 3.1 - 0.25 = 2.9.
  const std::vector<pier_case> cases = {
      {"storey 1, pier 1", 1, 1, 1, 0.0, 1.0, 3.0},
      {"storey 1, pier 2 mirrored in x = 0", 1, 2, 2, -0.0, 1.0, 3.0},
      {"storey 1, pier 1 mirrored in both planes", 1, 1, 3, -0.0, -1.0, 3.0},
      {"storey 2", 2, 1, 1, 1.75, 2.25, 2.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double sx = c.isim == 2 || c.isim == 3 ? -1 : 1, sy = c.isim == 3 || c.isim == 4 ? -1 : 1;
    const double xp = sx * cm.xpier(1, c.j, c.k), yp = sy * cm.ypier(1, c.j, c.k);
    mat12c kp;
    matriz_pilar(1, c.j, c.k, kp, xp, yp, c.isim);
    const auto col = column_stiffness(cm.epier(1, c.j, c.k), cm.apier(1, c.j, c.k), cm.iypier(1, c.j, c.k),
                                      cm.ixpier(1, c.j, c.k), c.t);
    fmat<double, 10, 12> g;
    level_to_end(g, 0, 0, xp - c.xl, yp - c.yl);
    level_to_end(g, 5, 6, xp - cm.xfloor(1, c.j), yp - cm.yfloor(1, c.j));
    const cplx f(1.0, 2.0 * cm.damp(1, c.j, c.k));
    double scale = 0;
    for (int r = 1; r <= 12; ++r) scale = std::max(scale, std::abs(kp(r, r)));
    std::vector<std::vector<double>> re(12, std::vector<double>(12));
    for (int r = 1; r <= 12; ++r)
      for (int s = 1; s <= 12; ++s) {
        double v = 0;
        for (int a = 1; a <= 10; ++a)
          for (int b = 1; b <= 10; ++b) v += g(a, r) * col(a, b) * g(b, s);
        EXPECT_NEAR(std::abs(kp(r, s) - f * v), 0.0, 1e-13 * scale) << r << "," << s;
        EXPECT_EQ(kp(r, s), kp(s, r));
        re[r - 1][s - 1] = (kp(r, s) / f).real();
      }
    // Six rigid motions of the two levels, the upper one t above the lower.
    for (const auto& m : unit_motions(0.4, -0.3, 1.0)) {
      const auto lo = m.level(c.xl, c.yl, 0.0), up = m.level(cm.xfloor(1, c.j), cm.yfloor(1, c.j), c.t);
      for (int r = 1; r <= 12; ++r) {
        cplx v = 0;
        for (int s = 1; s <= 6; ++s) v += kp(r, s) * lo[s - 1] + kp(r, 6 + s) * up[s - 1];
        EXPECT_NEAR(std::abs(v), 0.0, 1e-12 * scale) << "row " << r;
      }
    }
    // Axial, two shears and two end rotations: no torsion of its own.
    EXPECT_EQ(rank_of(re, 1e-10 * scale), 5);
  }
}

struct damping_case {
  std::string name;
  int model;
  double xi, fr, eps;  // frre = 2
  cplx expected;
};

TEST(PierMatrix, DampingFactorsReachTheirLimits) {
  read_deck(building_deck(0.0, 1.0));
  const double pi = 3.141592653589793, c = 4 * 0.05 / pi;
  const std::vector<damping_case> cases = {
      {"hysteretic without damping is real", histeretico, 0.0, 7.0, 1.0, cplx(1, 0)},
      {"hysteretic", histeretico, 0.05, 7.0, 1.0, cplx(1, 0.1)},
      {"Makris at unit ratio is hysteretic", makris, 0.05, 3.0, 1.5, cplx(1, 0.1)},
      {"Makris at ratio e", makris, 0.05, 2.0 * 1.5 * std::exp(1.0), 1.5, cplx(1 + c, 0.1)},
      {"Biot at zero frequency is undamped", biot, 0.05, 0.0, 1.5, cplx(1, 0)},
      {"Biot at unit ratio", biot, 0.05, 3.0, 1.5, cplx(1 + c * std::log(std::sqrt(2.0)), c * pi / 4)},
      {"Biot at high frequency tends to 2 xi", biot, 0.05, 3e12, 1.5, cplx(1 + c * 12 * std::log(10.0), 0.1)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    cm.kmodamort = k.model;
    cm.damp(1, 1, 1) = k.xi;
    cm.fr = k.fr;
    cm.frre = 2.0;
    cm.xmodamort = k.eps;
    const cplx f = factoramort_superstructure(1, 1, 1);
    EXPECT_NEAR(f.real(), k.expected.real(), 1e-12);
    EXPECT_NEAR(f.imag(), k.expected.imag(), 1e-12);
    if (k.expected.imag() == 0) {
      mat12c kp;
      matriz_pilar(1, 1, 1, kp, 2.5, 1.5, 1);
      for (int r = 1; r <= 12; ++r) EXPECT_EQ(kp(r, r).imag(), 0.0);
    }
  }
}

// The mirror of a rigid motion in the plane x = 0 (mx) and/or y = 0 (my)
// for a state whose displacements carry the signs sx*(-1, 1, 1) and
// sy*(1, -1, 1) in those mirrors: again a rigid motion.
rigid_motion mirrored(rigid_motion m, bool mx, bool my, double sx, double sy) {
  if (mx) {
    m.a = {-sx * m.a[0], sx * m.a[1], sx * m.a[2]};
    m.w = {sx * m.w[0], -sx * m.w[1], -sx * m.w[2]};
  }
  if (my) {
    m.a = {sy * m.a[0], -sy * m.a[1], sy * m.a[2]};
    m.w = {-sy * m.w[0], sy * m.w[1], -sy * m.w[2]};
  }
  return m;
}

struct cap_image_case {
  std::string name;
  double xc, yc, x1, y1;  // cap centre, first head
};

TEST(PierOnCap, SeesTheMotionOfItsCapInEveryImage) {
  // The lower columns of a first-storey pier, turned onto the cap's
  // reference unknowns with the image's sign factors, reproduce the motion
  // of the centre of the cap the pier stands on: the mirrored cap for a cap
  // off the plane, the cap itself for a cap centred on it.
  const std::vector<cap_image_case> caps = {
      {"cap off the planes", 2.5, 1.5, 2.0, 1.0},
      {"cap at the origin", 0.0, 0.0, 0.5, 0.25},
      {"cap on x = 0", 0.0, 1.5, 0.5, 1.0},
      {"cap 5e-4 from x = 0 is off it", 5e-4, 1.5, 0.5, 1.0},
      {"first head 0.005 from the centre", 2.004, 0.997, 2.0, 1.0},
      {"second pile keeps ux", 2.5, 1.5, 2.0, 1.0},
  };
  for (const auto& cc : caps) {
    for (double sx : {1.0, -1.0})
      for (double sy : {1.0, -1.0}) {
        SCOPED_TRACE(cc.name + " signs " + std::to_string(sx) + " " + std::to_string(sy));
        cap_deck d = building_deck(cc.xc, cc.yc, cc.x1, cc.y1);
        if (cc.name == "second pile keeps ux") d.piles[1] = {cc.x1 + 0.25, cc.y1 + 1.5, 0.0};
        d.alfa2 = {-sx, sx, sx, 1};
        d.alfa1 = {sy, -sy, sy, 1};
        read_deck(d);
        for (int isim = 1; isim <= 4; ++isim) {
          mat12c kp;
          for (int r = 1; r <= 6; ++r) kp(r, r) = 1.0;
          kpier_to_refpile(1, 1, kp, isim);
          fmat<double, 6> f;
          simetria_enc_edif(isim, cc.xc, cc.yc, cm.alfa, f, cm.condensar(2));
          const bool mx = isim == 2 || isim == 3, my = isim == 3 || isim == 4;
          const bool own_x = on_symmetry_plane(cc.xc), own_y = on_symmetry_plane(cc.yc);
          for (const auto& m : unit_motions(0.3, 0.7, -2.0)) {
            const auto q = reference_unknowns(1, m);
            // The cap the pier stands on and its motion.
            const rigid_motion seen = mirrored(m, mx && !own_x, my && !own_y, sx, sy);
            const auto expected = seen.level((mx && !own_x ? -1 : 1) * cc.xc, (my && !own_y ? -1 : 1) * cc.yc, 0.0);
            for (int r = 1; r <= 6; ++r) {
              double v = 0;
              for (int j = 1; j <= 6; ++j) v += kp(r, j).real() * f(j) * q[j - 1];
              EXPECT_NEAR(v, expected[r - 1], 1e-12) << "image " << isim << " motion " << r;
            }
          }
        }
      }
  }
}

}  // namespace
}  // namespace zk::test
