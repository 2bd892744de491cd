// Buildings on rigid caps: a floor on one pier against the closed form of
// a cantilever column, the whole structure moving rigidly without pier
// forces in every arrangement of images, the piers' end forces in
// equilibrium about the cap's centre below the surface, and the loads.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "system/cap_model.hpp"
#include "system/cap_runs.hpp"
#include "system/caps.hpp"
#include "system/load_line_stages.hpp"

namespace zk::test {
namespace {

// One floor on one pier standing on the centre of a two-pile cap, the floor
// centred over it: 3 m clear height, floor without rotational inertia in
// the slopes.
constexpr double kE = 3e10, kA = 0.25, kIy = 0.005, kIx = 0.008, kXi = 0.05, kM = 5000, kT = 3.0;

cap_deck single_pier_deck() {
  cap_deck d;
  d.piles = {{0.5, 0.5, 0.0}, {2.5, 0.5, 0.0}};
  d.xc = 1.5;
  d.yc = 0.5;
  deck_floor f{1.5, 0.5, 3.1, kM, 100, 0, 0, 0.2, {}};
  f.piers = {{1.5, 0.5, kE, kA, kIy, kIx, kXi}};
  d.floors = {f};
  return d;
}

struct single_floor_case {
  std::string name;
  int dof;   // floor motion loaded (building order)
  double k;  // static stiffness of the pier in that motion, floor slopes free
};

TEST(SingleFloor, PassesToTheCapTheForceOfAnOscillator) {
  // The floor is an oscillator of mass m on the pier's stiffness k* =
  // k (1 + 2 i xi): k of a cantilever laterally (the floor's slope is
  // free) and EA/t vertically.  A unit floor force reaches the cap as
  // k* / (k* - w^2 m) at 0.5, 1 and 2 times the natural frequency.
  // The floor's reference point lies half the slab, a = 0.1, above the
  // pier's top: laterally the pier is a cantilever loaded through a rigid
  // arm, deflecting by F (t^3/3 + a t^2 + a^2 t)/EI there.
  const double a = 0.1;
  auto lateral = [&](double ei) { return ei / (kT * kT * kT / 3 + a * kT * kT + a * a * kT); };
  const std::vector<single_floor_case> cases = {
      {"lateral x", 1, lateral(kE * kIy)},
      {"lateral y", 2, lateral(kE * kIx)},
      {"vertical", 3, kE * kA / kT},
  };
  cap_deck d = single_pier_deck();
  for (const auto& c : cases) {
    for (double ratio : {0.5, 1.0, 2.0}) {
      SCOPED_TRACE(c.name + " at " + std::to_string(ratio) + " wn");
      deck_floor_load l{1, {}};
      l.v[c.dof - 1] = 1.0;
      d.floor_loads = {l};
      read_deck(d);
      cm.kmodamort = histeretico;
      cm.fr = ratio * std::sqrt(c.k / kM);
      system_t s(2);
      buildings(s.amat, s.bmat);
      // The floor with the cap held still.
      const int fr = cm.ifilab(1, 1), fc = cm.icolumb(1, 1), er = cm.ifilaed(1);
      std::vector<std::vector<cplx>> a(6, std::vector<cplx>(6));
      std::vector<cplx> b(6);
      for (int r = 0; r < 6; ++r) {
        for (int j = 0; j < 6; ++j) a[r][j] = s.amat(fr + r, fc + j);
        b[r] = s.bmat(fr + r, 1);
        EXPECT_EQ(s.bmat(fr + r, 2), b[r]);  // the load belongs to every hypothesis
      }
      const auto u = gauss(a, b);
      // Base reaction R: the force the cap exerts on the pier.
      cplx r = 0;
      for (int j = 0; j < 6; ++j) r += s.amat(er + c.dof - 1, fc + j) * u[j];
      const cplx ks = c.k * cplx(1, 2 * kXi), expected = ks / (ks - cm.fr * cm.fr * kM);
      EXPECT_NEAR(std::abs(-r - expected), 0.0, 1e-6 * std::abs(expected));
      EXPECT_EQ(s.amat(er + c.dof - 1, cm.kcolumed(1) + c.dof - 1), cplx(-1, 0));
    }
  }
}

TEST(SingleFloor, BaseReactionsWorkOnTheCapAsOnThePier) {
  // The base reactions (building order, slopes psx = duz/dx) enter the
  // cap's rows (partners of ux, uy, uz, dux/dz, duy/dz, thz) so that they
  // do the same work on every rigid motion of the cap.
  read_deck(single_pier_deck());
  system_t s;
  equilibrio_encepado_pilares(s.amat, s.bmat);
  for (const auto& m : unit_motions(1.5, 0.5, 0.0)) {
    const auto lv = m.level(1.5, 0.5, 0.0);
    const auto uc = m.at(1.5, 0.5, 0.0);
    const double cap[6] = {uc[0], uc[1], uc[2], m.w[1], -m.w[0], m.w[2]};
    for (int col = 1; col <= 6; ++col) {
      double v = 0;
      for (int row = 1; row <= 6; ++row)
        v += cap[row - 1] * s.amat(cm.ifilaf(1) + row - 1, cm.kcolumed(1) + col - 1).real();
      EXPECT_NEAR(v, lv[col - 1], 1e-14) << "reaction " << col;
    }
  }
}

// A two-storey building of eccentric piers on a cap whose heads lie at
// z = zh, slabs of the given thickness; the cap and the first floor centred
// as given, the cap's centre at height zc.
cap_deck two_storey_deck(double xc, double yc, double zc, double fx, double fy, double slab = 0.0, double zh = 0.0) {
  cap_deck d;
  d.piles = {{std::max(xc, 0.0) + 0.5, std::max(yc, 0.0) + 0.25, zh},
             {std::max(xc, 0.0) + 2.0, std::max(yc, 0.0) + 0.75, zh},
             {std::max(xc, 0.0) + 1.0, std::max(yc, 0.0) + 2.0, zh}};
  d.xc = xc;
  d.yc = yc;
  d.zc = zc;
  deck_floor f1{fx, fy, 3.0, 5000, 100, 50, 40, slab, {}};
  f1.piers = {{fx + 1.5, fy + 0.5, 3e10, 0.25, 0.005, 0.008, 0.05},
              {fx + 0.25, fy + 2.0, 2.5e10, 0.3, 0.004, 0.006, 0.02},
              {fx, fy + 1.0, 2.0e10, 0.2, 0.003, 0.004, 0.03}};
  deck_floor f2{fx + 0.5, fy + 0.25, 5.5, 4000, 90, 45, 35, slab, {}};
  f2.piers = {{fx + 1.5, fy + 0.5, 3e10, 0.2, 0.003, 0.002, 0.04}, {fx + 0.75, fy, 3e10, 0.2, 0.003, 0.002, 0.04}};
  d.floors = {f1, f2};
  return d;
}

struct arrangement {
  std::string name;
  double xc, yc, fx, fy;
  double slab = 0.0, zh = 0.0;  // slab thickness, level of the pile heads
};

// amat times v on the rows of the building (base reactions, then floors),
// with the sum of the magnitudes of each row's terms.
struct row_values {
  std::vector<cplx> value;
  std::vector<double> size;
};
row_values building_rows(const system_t& s, const std::vector<cplx>& v) {
  std::vector<int> rows;
  for (int m = 0; m < 6; ++m) rows.push_back(cm.ifilaed(1) + m);
  for (int j = 1; j <= cm.nfloor(1); ++j)
    for (int m = 0; m < 6; ++m) rows.push_back(cm.ifilab(1, j) + m);
  row_values out;
  for (int r : rows) {
    cplx a = 0;
    double m = 0;
    for (int c = 1; c <= cm.ngdl; ++c) {
      a += s.amat(r, c) * v[c];
      m += std::abs(s.amat(r, c) * v[c]);
    }
    out.value.push_back(a);
    out.size.push_back(m);
  }
  return out;
}

TEST(Building, MovingRigidlyWithItsCapStrainsNoPier) {
  // A rigid motion of cap and floors together, with the base reactions at
  // zero, leaves every pier unstrained: the floors' rows and the reactions'
  // rows vanish.  With images, the motion is one that the symmetry signs
  // allow (each unit motion is odd or even about each plane).
  const std::vector<arrangement> arrangements = {
      {"off the planes", 2.5, 1.5, 3.0, 2.0},
      {"cap and building at the origin", 0.0, 0.0, 0.0, 0.0},
      {"cap off, building at the origin", 2.5, 1.5, 0.0, 0.0},
      {"cap off, building on x = 0", 2.5, 1.5, 0.0, 1.0},
      {"thick slabs, heads below the piers' foot", 2.5, 1.5, 3.0, 2.0, 0.3, -0.8},
      {"thick slabs, heads below, all at the origin", 0.0, 0.0, 0.0, 0.0, 0.3, -0.8},
  };
  // Signs of the six unit motions in the mirrors about x = 0 and y = 0.
  const double sx[6] = {-1, 1, 1, 1, -1, -1}, sy[6] = {1, -1, 1, -1, 1, -1};
  for (const auto& ar : arrangements)
    for (int mo = 0; mo < 6; ++mo) {
      SCOPED_TRACE(ar.name + ", unit motion " + std::to_string(mo + 1));
      cap_deck d = two_storey_deck(ar.xc, ar.yc, -0.7, ar.fx, ar.fy, ar.slab, ar.zh);
      d.alfa2 = {-sx[mo], sx[mo], sx[mo], 1};
      d.alfa1 = {sy[mo], -sy[mo], sy[mo], 1};
      read_deck(d);
      cm.kmodamort = histeretico;
      cm.fr = 0.0;
      system_t s;
      buildings(s.amat, s.bmat);
      const rigid_motion m = unit_motions()[mo];  // about the origin
      std::vector<cplx> v(cm.ngdl + 1);
      const auto q = reference_unknowns(1, m);
      for (int j = 1; j <= 6; ++j) v[reference_column(1, j)] = q[j - 1];
      for (int f = 1; f <= 2; ++f) {
        const auto lv = m.level(cm.xfloor(1, f), cm.yfloor(1, f), cm.zfloor(1, f));
        for (int k = 0; k < 6; ++k) v[cm.icolumb(1, f) + k] = lv[k];
      }
      const auto rows = building_rows(s, v);
      double strained = 0;  // what a pier would carry if its ends moved apart
      for (double x : rows.size) strained += x;
      EXPECT_GT(strained, 1e8);
      // A row that vanishes identically may keep entries where mirrored
      // piers cancel to rounding: at most the rounding of the largest row.
      const double largest_row = *std::max_element(rows.size.begin(), rows.size.end());
      for (size_t i = 0; i < rows.value.size(); ++i) {
        EXPECT_NEAR(std::abs(rows.value[i]), 0.0, std::max(1e-13 * rows.size[i], 1e-16 * largest_row)) << "row " << i;
      }
    }
}

TEST(Building, PierEndForcesBalanceAboutTheCapCentreBelowTheSurface) {
  // Whatever the motions of the cap and the floors, the forces at the two
  // ends of the piers are in equilibrium: reduced to the cap's centre (at
  // zc, below the piers' foot at z = 0) and to the floors' reference
  // points, they do no work on a rigid motion.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const std::vector<arrangement> arrangements = {
      {"off the planes", 2.5, 1.5, 3.0, 2.0},
      {"cap and building at the origin", 0.0, 0.0, 0.0, 0.0},
  };
  for (const auto& ar : arrangements)
    for (double zc : {-0.7, 0.0}) {
      SCOPED_TRACE(ar.name + ", centre at " + std::to_string(zc));
      read_deck(two_storey_deck(ar.xc, ar.yc, zc, ar.fx, ar.fy));
      cm.kmodamort = histeretico;
      cm.fr = 0.0;
      system_t s;
      buildings(s.amat, s.bmat);
      std::vector<cplx> v(cm.ngdl + 1);
      for (int j = 1; j <= 6; ++j) v[reference_column(1, j)] = u(rng);
      for (int f = 1; f <= 2; ++f)
        for (int k = 0; k < 6; ++k) v[cm.icolumb(1, f) + k] = u(rng);
      const auto forces = building_rows(s, v).value;
      double scale = 0;
      for (const auto& f : forces) scale = std::max(scale, std::abs(f));
      for (const auto& m : unit_motions(0.3, 0.2, 1.0)) {
        std::vector<double> w;
        for (double x : m.level(ar.xc, ar.yc, zc)) w.push_back(x);
        for (int f = 1; f <= 2; ++f)
          for (double x : m.level(cm.xfloor(1, f), cm.yfloor(1, f), cm.zfloor(1, f))) w.push_back(x);
        cplx work = 0;
        for (size_t i = 0; i < w.size(); ++i) work += w[i] * forces[i];
        EXPECT_NEAR(std::abs(work), 0.0, 1e-12 * scale);
      }
    }
}

}  // namespace
}  // namespace zk::test
