// Whole runs of buildings on a rigid cap over very stiff piles in nearly
// void soil: a floor on one pier as a damped oscillator, the two natural
// frequencies of a two-storey shear building, and the static balance of a
// floor load with the pile-head forces, the cap centred at or below the
// ground level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "system/cap_runs.hpp"

namespace zk {
namespace {

using test::vec5;

constexpr double kE = 3e10, kA = 0.25, kIy = 0.005, kIx = 0.008, kM = 5000, kT = 3.0;

// A cap on two clamped piles so stiff that it hardly moves, centred at
// (10, 10) between them, heads and centre at z0.
test::cap_deck stiff_cap(double z0 = 0.0) {
  test::cap_deck cap;
  cap.piles = {{9.0, 10.0, z0}, {11.0, 10.0, z0}};
  cap.xc = 10.0, cap.yc = 10.0, cap.zc = z0;
  return cap;
}

test::group_piles stiff_piles() {
  test::group_piles p;
  p.e = 1e21;
  return p;
}

// Reads the model of the cap and its building at the circular
// frequencies w.
void read_building(const test::cap_deck& cap, const std::vector<double>& w) {
  const auto piles = stiff_piles();
  auto g = test::capped_ground(cap, piles, test::far_patch());
  test::nearly_void(g, piles.e);
  g.a0 = w;
  g.frre = 1.0;
  test::read_model(test::ground_input(g));
}

// Solution of frequency ifr of the model read.
farray<cplx, 2> solve_frequency(int ifr) {
  test::frequency_system s = test::assemble_frequency(ifr);
  return test::solve(s);
}

// Sum over the piles of head-force component d (1..5).
cplx pile_force(const farray<cplx, 2>& sol, int d) {
  cplx f = 0;
  for (int il = 1; il <= cm.npencrig(1); ++il) f += sol(cm.icolumf(il) + d - 1, 1);
  return f;
}

// Lateral stiffness, at the floor's reference point, of a pier clamped at
// its foot and free to turn with the floor, the reference point a above the
// pier's top (half the slab): under a force F there the pier bends under
// F (t + a - s) and the point moves by F (t^3/3 + a t^2 + a^2 t)/EI.
double cantilever_to_mid_slab(double ei, double t, double a) { return ei / (t * t * t / 3 + a * t * t + a * a * t); }

struct oscillator_case {
  const char* name;
  int dof;   // floor motion loaded, building order
  double k;  // the pier's stiffness in it, the floor's slopes free
};

TEST(BuildingRuns, FloorOnOnePierPassesTheForceOfADampedOscillator) {
  // A floor of mass m on one pier (hysteretic damping xi) over the cap's
  // centre: a unit floor force reaches the piles as k*/(k* - w^2 m),
  // k* = k (1 + 2 i xi), k that of a cantilever laterally (the floor has no
  // rotational inertia in its slopes) and EA/t vertically, at 0.5,
  // 1 and 2 times the natural frequency.  The slab is 0.2 thick: the floor's
  // reference point lies 0.1 above the pier's top.
  const double xi = 0.05;
  const std::vector<oscillator_case> cases = {
      {"along x", 1, cantilever_to_mid_slab(kE * kIy, kT, 0.1)},
      {"along y", 2, cantilever_to_mid_slab(kE * kIx, kT, 0.1)},
      {"vertical", 3, kE * kA / kT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::cap_deck cap = stiff_cap();
    test::deck_floor f{10.0, 10.0, kT + 0.1, kM, 100.0, 0.0, 0.0, 0.2, {}};
    f.piers = {{10.0, 10.0, kE, kA, kIy, kIx, xi}};
    cap.floors = {f};
    test::deck_floor_load l{1, {}};
    l.v[c.dof - 1] = 1.0;
    cap.floor_loads = {l};
    const double wn = std::sqrt(c.k / kM);
    const std::vector<double> ratios = {0.5, 1.0, 2.0};
    read_building(cap, {0.5 * wn, wn, 2 * wn});
    for (int ifr = 1; ifr <= 3; ++ifr) {
      SCOPED_TRACE("w/wn = " + std::to_string(ratios[ifr - 1]));
      const auto sol = solve_frequency(ifr);
      const double w = ratios[ifr - 1] * wn;
      const cplx ks = c.k * cplx(1, 2 * xi), expected = ks / (ks - w * w * kM);
      EXPECT_NEAR(std::abs(pile_force(sol, c.dof) - expected), 0.0, 1e-6 * std::abs(expected));
    }
  }
}

TEST(BuildingRuns, TwoStoreyShearBuildingResonatesAtItsNaturalFrequencies) {
  // Two equal floors m on equal piers clamped at both ends (the floors'
  // slopes held by huge rotational inertias): storey stiffness
  // k = 12 EI/t^3, natural frequencies w^2 = (3 -+ sqrt 5)/2 k/m.  Under a
  // unit force on the top floor the floors move as the two-mass
  // oscillator.
  const double xi = 0.01, k = 12 * kE * kIy / (kT * kT * kT);
  test::cap_deck cap = stiff_cap();
  test::deck_floor f1{10.0, 10.0, kT + 0.1, kM, 100.0, 1e20, 1e20, 0.2, {}};
  test::deck_floor f2 = f1;
  f2.z = 2 * kT + 0.3;
  f1.piers = f2.piers = {{10.0, 10.0, kE, kA, kIy, kIx, xi}};
  cap.floors = {f1, f2};
  test::deck_floor_load l{2, {}};
  l.v[0] = 1.0;
  cap.floor_loads = {l};
  const double w1 = std::sqrt((3 - std::sqrt(5.0)) / 2 * k / kM), w2 = std::sqrt((3 + std::sqrt(5.0)) / 2 * k / kM);
  const std::vector<double> w = {0.5 * w1, w1, w2};
  read_building(cap, w);
  std::vector<cplx> top;
  for (int ifr = 1; ifr <= 3; ++ifr) {
    SCOPED_TRACE("w = " + std::to_string(w[ifr - 1]));
    const auto sol = solve_frequency(ifr);
    const cplx ks = k * cplx(1, 2 * xi), d = w[ifr - 1] * w[ifr - 1] * kM;
    // (K* - w^2 M) u = (0, 1), K* = k* [[2, -1], [-1, 1]].
    const cplx a = 2.0 * ks - d, b = -ks, c = ks - d, det = a * c - b * b;
    const cplx u1 = -b / det, u2 = a / det;
    EXPECT_NEAR(std::abs(sol(cm.icolumb(1, 1), 1) - u1), 0.0, 1e-6 * std::abs(u2));
    EXPECT_NEAR(std::abs(sol(cm.icolumb(1, 2), 1) - u2), 0.0, 1e-6 * std::abs(u2));
    top.push_back(sol(cm.icolumb(1, 2), 1));
  }
  // At a natural frequency the damped response lags the force by a quarter
  // period; below it the floors move nearly in phase.
  EXPECT_LT(std::abs(top[0].imag()), 0.1 * std::abs(top[0]));
  for (int n : {1, 2}) EXPECT_LT(std::abs(top[n].real()), 0.1 * std::abs(top[n])) << "mode " << n;
  EXPECT_GT(std::abs(top[1]), 20 * std::abs(top[0]));
}

TEST(BuildingRuns, FloorLoadIsBalancedByThePileHeadForces) {
  // A massless floor on two piers over a massless cap, loaded by three
  // forces and three moments: the forces and moments that the cap exerts
  // on the pile heads add up to the load, about any point; also when the
  // cap and its heads lie 1.5 below the ground level from which the piers
  // rise.
  for (double z0 : {0.0, -1.5}) {
    SCOPED_TRACE("cap at z = " + std::to_string(z0));
    test::cap_deck cap = stiff_cap(z0);
    test::deck_floor f{10.0, 10.0, kT + 0.1, 0.0, 0.0, 0.0, 0.0, 0.2, {}};
    f.piers = {{9.4, 9.8, kE, kA, kIy, kIx, 0.02}, {10.7, 10.3, kE, kA, kIx, kIy, 0.02}};
    cap.floors = {f};
    // Fx, Fy, Fz, then the partners of thz, psx = duz/dx and psy = duz/dy:
    // the moments about z, about -y and about x.
    const std::array<cplx, 6> load = {3.0, -2.0, -10.0, 1.5, 0.7, -0.4};
    cap.floor_loads = {{1, load}};
    read_building(cap, {1e-3});
    const auto sol = solve_frequency(1);
    const std::array<cplx, 3> force = {load[0], load[1], load[2]};
    const std::array<double, 3> at = {f.x, f.y, f.z};
    // Moment about the origin: r x F + M.
    auto moment = [](const std::array<double, 3>& r, const std::array<cplx, 3>& fv, const std::array<cplx, 3>& m) {
      return std::array<cplx, 3>{r[1] * fv[2] - r[2] * fv[1] + m[0], r[2] * fv[0] - r[0] * fv[2] + m[1],
                                 r[0] * fv[1] - r[1] * fv[0] + m[2]};
    };
    const auto expected = moment(at, force, {load[5], -load[4], load[3]});
    std::array<cplx, 3> sum_f{}, sum_m{};
    for (int il = 1; il <= 2; ++il) {
      const int h = cm.nnlcf(il);
      const vec5 fh = test::head_forces(sol, il, 1);
      // The head moments conjugate to dux/dz and duy/dz: about y and -x.
      const auto m = moment({cm.x(h), cm.y(h), cm.z(h)}, {fh[0], fh[1], fh[2]}, {-fh[4], fh[3], 0.0});
      for (int d = 0; d < 3; ++d) {
        sum_f[d] += fh[d];
        sum_m[d] += m[d];
      }
    }
    for (int d = 0; d < 3; ++d) {
      EXPECT_NEAR(std::abs(sum_f[d] - force[d]), 0.0, 1e-8 * 10) << "force " << d;
      EXPECT_NEAR(std::abs(sum_m[d] - expected[d]), 0.0, 1e-8 * 100) << "moment " << d;
    }
  }
}

TEST(BuildingRuns, QuarterModelMovesAsTheFullBuilding) {
  // A two-storey building centred on the origin over a cap centred there:
  // the quarter model holds three piles and three piers per storey (one off
  // the planes, one on each), the mirror images supply the rest; against
  // the same eight piles and eight piers per storey described whole around
  // a centre off the planes.  Piles, cap and floors with mass, piers with
  // damping, at a non-zero frequency; a cap load and a top-floor load of
  // the same symmetry in each case.
  const std::vector<std::array<double, 2>> piles_q = {{1, 1}, {1, 0}, {0, 1}};
  const std::vector<std::array<double, 2>> piles_o = {{-1, 1}, {-1, -1}, {1, -1}, {-1, 0}, {0, -1}};
  const std::vector<std::array<double, 2>> piers_q = {{1.5, 1.2}, {1.5, 0}, {0, 1.2}};
  const std::vector<std::array<double, 2>> piers_o = {{-1.5, 1.2}, {-1.5, -1.2}, {1.5, -1.2}, {-1.5, 0}, {0, -1.2}};
  test::group_piles piles;
  piles.mass = 0.4;
  auto deck = [&](double x0, bool whole) {
    test::cap_deck cap;
    cap.xc = cap.yc = x0;
    cap.m = 3.0, cap.ix = 1.1, cap.iy = 1.7, cap.ia = 2.3;
    for (const auto& p : piles_q) cap.piles.push_back({x0 + p[0], x0 + p[1], 0.0});
    if (whole)
      for (const auto& p : piles_o) cap.piles.push_back({x0 + p[0], x0 + p[1], 0.0});
    for (int j = 1; j <= 2; ++j) {
      test::deck_floor f{x0, x0, 3.2 * j, 2.0 * j, 1.5, 1.2, 1.3, 0.4, {}};
      auto add = [&](const std::array<double, 2>& p) {
        f.piers.push_back({x0 + p[0], x0 + p[1], 2.0e3, 0.1, 0.002 * j, 0.003, 0.05});
      };
      for (const auto& p : piers_q) add(p);
      if (whole)
        for (const auto& p : piers_o) add(p);
      cap.floors.push_back(f);
    }
    return cap;
  };
  struct load_case {
    const char* name;
    int signs;
    std::array<cplx, 6> cap, floor;  // cap rows; floor in the building order
  };
  const std::vector<load_case> cases = {
      {"vertical", 1, {0, 0, cplx(1, 0.2), 0, 0, 0}, {0, 0, cplx(-2, 0.1), 0, 0, 0}},
      {"along x", 5, {cplx(1, 0), 0, 0, cplx(0.5, 0.1), 0, 0}, {cplx(0.7, 0), 0, 0, 0, cplx(0.4, 0), 0}},
      {"along y", 2, {0, cplx(0.8, 0), 0, 0, cplx(-0.3, 0), 0}, {0, cplx(-0.6, 0.2), 0, 0, 0, cplx(0.3, 0)}},
      {"about z", 4, {0, 0, 0, 0, 0, cplx(1.2, -0.1)}, {0, 0, 0, cplx(0.9, 0), 0, 0}},
  };
  const double w = 0.9;
  auto run = [&](test::cap_deck cap, const load_case& c, test::mesh_t patch) {
    cap.load = c.cap;
    cap.floor_loads = {{2, c.floor}};
    const auto signs = test::impedance_signs(c.signs);
    cap.alfa1 = signs[0], cap.alfa2 = signs[1];
    auto g = test::capped_ground(cap, piles, std::move(patch));
    test::nearly_void(g, piles.e);
    g.a0 = {w};
    const auto sol = test::one_frequency(test::ground_input(g));
    // Cap centre, then floors 1 and 2.
    std::vector<cplx> u;
    for (cplx v : test::centre_motion(sol, 1)) u.push_back(v);
    for (int j = 1; j <= 2; ++j)
      for (int m = 0; m < 6; ++m) u.push_back(sol(cm.icolumb(1, j) + m, 1));
    return u;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto uq = run(deck(0.0, false), c, test::far_patch());
    const auto uf = run(deck(30.0, true), c, test::far_patch(300.0));
    double scale = 0;
    for (cplx v : uf) scale = std::max(scale, std::abs(v));
    ASSERT_GT(scale, 0.0);
    for (std::size_t k = 0; k < uf.size(); ++k) EXPECT_NEAR(std::abs(uq[k] - uf[k]), 0.0, 1e-9 * scale) << k;
  }
}

}  // namespace
}  // namespace zk
