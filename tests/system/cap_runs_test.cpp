// Whole runs of rigid caps on piles, one frequency each: a massless cap on
// clamped piles in nearly void soil against the piles' head stiffnesses
// assembled by hand through the rigid map, a quarter model against the
// full cap, a cap in real soil against its heads with their motions
// prescribed, and the cap rule of the pile results.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "results/results.hpp"
#include "system/cap_runs.hpp"
#include "system/piles.hpp"

namespace zk {
namespace {

using test::vec5;
using test::vec6;
constexpr double kPi = 3.141592653589793;


using mat5r = std::array<std::array<double, 5>, 5>;

// Static head stiffness of a clamped-tip vertical pile of length L (ux, uy,
// uz, dux/dz, duy/dz): the Euler-Bernoulli cantilever in each bending
// plane, force F = EI (12 u/L^3 - 6 s/L^2) and moment M = EI (-6 u/L^2 +
// 4 s/L) conjugate to the slope s, and the axial rod EA/L.
mat5r cantilever_head(const test::group_piles& p) {
  const double ei = p.e * kPi * std::pow(p.d, 4) / 64, ea = p.e * kPi * p.d * p.d / 4, L = p.length;
  mat5r k{};
  for (int a : {0, 1}) {
    k[a][a] = 12 * ei / (L * L * L);
    k[a][a + 3] = k[a + 3][a] = -6 * ei / (L * L);
    k[a + 3][a + 3] = 4 * ei / L;
  }
  k[2][2] = ea / L;
  return k;
}

// Stiffness of the cap's centre, sum over the heads of T' K T with T the
// rigid map from the centre to the head.
std::vector<std::vector<cplx>> centre_stiffness(const test::cap_deck& cap, const mat5r& k) {
  std::vector<std::vector<cplx>> kc(6, std::vector<cplx>(6));
  for (const auto& h : cap.piles) {
    const auto t = test::rigid_offset_matrix(h.x - cap.xc, h.y - cap.yc, h.zhead - cap.zc);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        for (int a = 0; a < 5; ++a)
          for (int b = 0; b < 5; ++b) kc[i][j] += t[a][i] * k[a][b] * t[b][j];
  }
  return kc;
}

struct cap_case {
  const char* name;
  std::vector<test::deck_pile> piles;  // heads at z = 0
  int second_role;
};

TEST(CappedGroup, MasslessCapOnClampedPilesHasTheComplianceOfItsPiles) {
  // Clamped-tip piles without mass in soil 1e-20 as stiff as the piles,
  // under a cap without mass, centred 0.3 below the heads: the cap's centre
  // compliance is the inverse of the piles' static head stiffnesses summed
  // through the rigid map, whatever role each pile plays in the cap.
  const std::vector<cap_case> cases = {
      {"two piles, the second keeps ux", {{10.0, 10.0, 0}, {10.4, 12.5, 0}}, segundo_x},
      {"two piles, the second keeps uy", {{10.0, 10.0, 0}, {8.0, 9.2, 0}}, segundo_y},
      {"three piles, condensed through ux2", {{10.0, 10.0, 0}, {9.0, 11.8, 0}, {11.5, 10.7, 0}}, segundo_x},
      {"three piles, condensed through uy2", {{10.0, 10.0, 0}, {11.9, 9.1, 0}, {9.8, 11.6, 0}}, segundo_y},
  };
  const test::group_piles piles;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::cap_deck cap;
    cap.piles = c.piles;
    cap.xc = 10.4, cap.yc = 10.6, cap.zc = -0.3;
    auto g = test::capped_ground(cap, piles, test::far_patch());
    test::nearly_void(g, piles.e);
    g.a0 = {0.5};
    test::read_model(test::ground_input(g));
    ASSERT_EQ(cm.condensar(2), c.second_role);
    const auto sol = test::unit_cap_loads(1);

    const auto kc = centre_stiffness(cap, cantilever_head(piles));
    std::array<vec6, 6> compliance;
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE("unit load in cap row " + std::to_string(k));
      std::vector<cplx> e(6);
      e[k - 1] = 1.0;
      const auto expected = test::gauss(kc, e);
      const vec6 uc = test::centre_motion(sol, k);
      compliance[k - 1] = uc;
      for (int j = 0; j < 6; ++j) EXPECT_NEAR(std::abs(uc[j] - expected[j]), 0.0, 1e-6 * test::largest(expected));

      // Each head moves with the cap, and its pile results say so.
      nodal_results r;
      r.allocate(cm.nnmax);
      gather_pile_nodes(test::hypothesis(sol, k), r);
      vec6 reduced{};
      for (int il = 1; il <= static_cast<int>(c.piles.size()); ++il) {
        const int h = cm.nnlcf(il);
        const vec5 rigid = test::head_of_cap(uc, il);
        const vec5 reported = {r.u1(h), r.u2(h), r.u3(h), r.rot1(h), r.rot2(h)};
        for (int d = 0; d < 5; ++d) EXPECT_NEAR(std::abs(reported[d] - rigid[d]), 0.0, 1e-9 * test::largest(rigid));
        const vec5 f = test::head_forces(sol, il, k);
        const vec6 fr = test::reduce_to_centre(f, cm.x(h) - cap.xc, cm.y(h) - cap.yc, cm.z(h) - cap.zc);
        for (int j = 0; j < 6; ++j) reduced[j] += fr[j];
      }
      // The cap carries the load to the heads.
      for (int j = 0; j < 6; ++j) EXPECT_NEAR(std::abs(reduced[j] - e[j]), 0.0, 1e-9);
    }
    // Maxwell: the compliance is symmetric.
    double scale = 0;
    for (const auto& col : compliance) scale = std::max(scale, test::largest(col));
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < i; ++j) EXPECT_NEAR(std::abs(compliance[i][j] - compliance[j][i]), 0.0, 1e-6 * scale);
  }
}

TEST(CappedGroup, BatteredPairHasTheComplianceOfItsInclinedPiles) {
  // Two clamped-tip piles battered outwards at 20 degrees in the plane
  // y = 0, without mass, in nearly void soil, under a massless cap centred
  // between the heads and 0.3 below them.  In that plane (ux, uz and the
  // tilt dux/dz) each head is the end of a plane frame member along the
  // pile: in its own axes the cantilever bends under EI and stretches
  // under EA, its end slope being the tilt.  The cap's compliance in the
  // plane is the inverse of the members' stiffnesses turned to global axes
  // and summed through the rigid map.
  const test::group_piles piles;
  const double ei = piles.e * kPi * std::pow(piles.d, 4) / 64, ea = piles.e * kPi * piles.d * piles.d / 4;
  const double L = piles.length, alpha = 20.0 * kPi / 180.0;
  test::cap_deck cap;
  cap.piles = {{9.0, 10.0, 0.0}, {11.0, 10.0, 0.0}};  // off the planes of symmetry
  cap.xc = 10.0, cap.yc = 10.0, cap.zc = -0.3;
  auto g = test::capped_ground(cap, piles, test::far_patch());
  const double lean[2] = {std::sin(alpha), -std::sin(alpha)};  // x part of the direction from tip to head
  for (int k = 0; k < 2; ++k) {
    auto& p = g.deck.piles[static_cast<std::size_t>(k)];
    p.tip = {p.head[0] - L * lean[k], p.head[1], p.head[2] - L * std::cos(alpha)};
  }
  test::nearly_void(g, piles.e);
  g.a0 = {0.5};
  test::read_model(test::ground_input(g));
  ASSERT_TRUE(cm.inclinedpile(1) && cm.inclinedpile(2));
  const auto sol = test::unit_cap_loads(1);

  // Plane stiffness of the cap's centre in (ux, uz, tilt).
  std::vector<std::vector<cplx>> kc(3, std::vector<cplx>(3));
  for (int k = 0; k < 2; ++k) {
    const double a = lean[k], c = std::cos(alpha);
    // Local transverse, axial and slope from global (ux, uz, tilt).
    const double r[3][3] = {{c, -a, 0}, {a, c, 0}, {0, 0, 1}};
    const double kl[3][3] = {{12 * ei / (L * L * L), 0, -6 * ei / (L * L)}, {0, ea / L, 0}, {-6 * ei / (L * L), 0, 4 * ei / L}};
    const double dx = cap.piles[static_cast<std::size_t>(k)].x - cap.xc, dz = -cap.zc;
    const double t[3][3] = {{1, 0, dz}, {0, 1, -dx}, {0, 0, 1}};  // head from the centre
    double rt[3][3] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int m = 0; m < 3; ++m) rt[i][j] += r[i][m] * t[m][j];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int m = 0; m < 3; ++m)
          for (int n = 0; n < 3; ++n) kc[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] += rt[m][i] * kl[m][n] * rt[n][j];
  }
  const int rows[3] = {1, 3, 4};  // cap rows of Fx, Fz and the partner of dux/dz
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("unit load in cap row " + std::to_string(rows[i]));
    std::vector<cplx> e(3);
    e[static_cast<std::size_t>(i)] = 1.0;
    const auto expected = test::gauss(kc, e);
    const vec6 uc = test::centre_motion(sol, rows[i]);
    const cplx got[3] = {uc[0], uc[2], uc[3]};
    double scale = 0;
    for (const cplx& v : expected) scale = std::max(scale, std::abs(v));
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(std::abs(got[j] - expected[static_cast<std::size_t>(j)]), 0.0, 1e-6 * scale) << j;
    // Nothing leaves the plane.
    for (int j : {1, 4, 5}) EXPECT_NEAR(std::abs(uc[static_cast<std::size_t>(j)]), 0.0, 1e-9 * scale) << j;
  }
}

TEST(CappedGroup, HeadResultsAreTheCapMatrixTimesTheReferenceUnknowns) {
  // The pile results of every capped head equal mp q, q the solved
  // reference unknowns, mp the head's matrix by its role in the cap.
  test::cap_deck cap;
  cap.piles = {{0.6, 0.4, 0}, {1.3, 2.4, 0}, {2.6, 0.9, 0}, {1.9, 2.0, 0}};
  cap.xc = 1.5, cap.yc = 1.4;
  cap.load = {cplx(1, 0.5), cplx(-0.7, 0.1), cplx(2, 0), cplx(0.3, -0.2), cplx(-0.4, 0), cplx(0.9, 0.3)};
  cap.m = 1.5, cap.ix = 0.3, cap.iy = 0.4, cap.ia = 0.6;
  test::group_piles piles;
  piles.mass = 0.2;
  auto g = test::capped_ground(cap, piles, test::far_patch());
  test::nearly_void(g, piles.e, 1e-6);
  g.a0 = {0.7};
  const auto sol = test::one_frequency(test::ground_input(g));
  const nodal_results r = test::pile_nodes(sol);
  std::array<cplx, 6> q;
  for (int j = 1; j <= 6; ++j) q[j - 1] = sol(test::reference_column(1, j), 1);
  for (int il = 1; il <= 4; ++il) {
    SCOPED_TRACE(il);
    mat5x6 mp;
    if (cm.condensar(il) == referencia) {
      for (int a = 1; a <= 5; ++a) mp(a, a) = 1.0;
    } else {
      cap_head_matrix(il, mp);
    }
    const int h = cm.nnlcf(il);
    const vec5 reported = {r.u1(h), r.u2(h), r.u3(h), r.rot1(h), r.rot2(h)};
    for (int a = 1; a <= 5; ++a) {
      cplx v = 0;
      for (int j = 1; j <= 6; ++j) v += mp(a, j) * q[j - 1];
      EXPECT_NEAR(std::abs(reported[a - 1] - v), 0.0, 1e-12 * test::largest(q)) << "head dof " << a;
    }
  }
}

// One load on a cap with its symmetry signs: the quarter model's signs.
struct symmetric_load {
  const char* name;
  int signs;  // as an impedance run of this motion
  vec6 load;
};

TEST(CappedGroup, QuarterModelMovesAsTheFullCap) {
  // A cap centred on the origin with three piles in the first quadrant
  // (one off the planes, one on each), the other five as images, against
  // the same eight piles described whole around a centre off the planes.
  // Cap and piles with mass, at a non-zero frequency: the rows that the
  // images empty keep their inertia.  The head forces, images included,
  // balance the load and the cap's inertia.
  const std::vector<std::array<double, 2>> quarter = {{1, 1}, {1, 0}, {0, 1}};
  const std::vector<std::array<double, 2>> others = {{-1, 1}, {-1, -1}, {1, -1}, {-1, 0}, {0, -1}};
  const double shift = 30.0;
  test::group_piles piles;
  piles.mass = 0.4;
  auto base = [&](double x0) {
    test::cap_deck cap;
    cap.xc = cap.yc = x0;  // at the heads' level, where the cap's inertia is taken
    cap.m = 3.0, cap.ix = 1.1, cap.iy = 1.7, cap.ia = 2.3;
    for (const auto& p : quarter) cap.piles.push_back({x0 + p[0], x0 + p[1], 0.0});
    return cap;
  };
  const std::vector<symmetric_load> loads = {
      {"vertical", 1, {0, 0, cplx(1, 0.2), 0, 0, 0}},
      {"along x", 5, {cplx(1, 0), 0, 0, cplx(0.5, 0.1), 0, 0}},
      {"along y", 2, {0, cplx(0.8, 0), 0, 0, cplx(-0.3, 0), 0}},
      {"about z", 4, {0, 0, 0, 0, 0, cplx(1.2, -0.1)}},
  };
  const double w = 0.9;
  for (const auto& l : loads) {
    SCOPED_TRACE(l.name);
    test::cap_deck q = base(0.0);
    q.load = l.load;
    const auto signs = test::impedance_signs(l.signs);
    q.alfa1 = signs[0], q.alfa2 = signs[1];
    auto gq = test::capped_ground(q, piles, test::far_patch());
    test::nearly_void(gq, piles.e);
    gq.a0 = {w};
    const auto sq = test::one_frequency(test::ground_input(gq));
    const vec6 uq = test::centre_motion(sq, 1);
    vec6 reduced{};
    for (int il = 1; il <= 3; ++il) {
      const int h = cm.nnlcf(il);
      const vec5 f = test::head_forces(sq, il, 1);
      for (int mx : {1, -1})
        for (int my : {1, -1}) {
          const double x = mx * cm.x(h), y = my * cm.y(h);
          if ((mx < 0 && x == cm.x(h)) || (my < 0 && y == cm.y(h))) continue;  // a head on a plane
          std::array<double, 4> s = {1, 1, 1, 1};
          for (int c = 0; c < 4; ++c) {
            if (mx < 0) s[c] *= signs[1][c];
            if (my < 0) s[c] *= signs[0][c];
          }
          const vec5 fi = {s[0] * f[0], s[1] * f[1], s[2] * f[2], s[0] * f[3], s[1] * f[4]};
          const vec6 fr = test::reduce_to_centre(fi, x, y, cm.z(h) - q.zc);
          for (int j = 0; j < 6; ++j) reduced[j] += fr[j];
        }
    }
    const double inertia[6] = {q.m, q.m, q.m, q.ix, q.iy, q.ia};
    for (int j = 0; j < 6; ++j)
      EXPECT_NEAR(std::abs(reduced[j] - l.load[j] - w * w * inertia[j] * uq[j]), 0.0, 1e-9 * test::largest(l.load));

    test::cap_deck f = base(shift);
    f.load = l.load;
    for (const auto& p : others) f.piles.push_back({shift + p[0], shift + p[1], 0.0});
    auto gf = test::capped_ground(f, piles, test::far_patch(300.0));
    test::nearly_void(gf, piles.e);
    gf.a0 = {w};
    const auto sf = test::one_frequency(test::ground_input(gf));
    const vec6 uf = test::centre_motion(sf, 1);
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(std::abs(uq[j] - uf[j]), 0.0, 1e-10 * test::largest(uf)) << j;
  }
}

TEST(CappedGroup, InRealSoilItsHeadsCarryTheCapLoadAsPrescribedHeadsDo) {
  // Three piles under a massless cap, heads half a metre below the ground
  // surface (inside the soil: the full free term), damped soil, a0 = 0.3.
  // The same piles without the cap, their heads prescribed to the motion
  // the cap gave them, need head reactions that reduce to the cap's load.
  test::cap_deck cap;
  cap.piles = {{0.8, 0.6, -0.5}, {1.6, 2.0, -0.5}, {2.2, 0.9, -0.5}};
  cap.xc = 1.5, cap.yc = 1.2, cap.zc = -0.5;
  cap.load = {cplx(1, 0.5), cplx(-0.7, 0.1), cplx(2, 0), cplx(0.3, -0.2), cplx(-0.4, 0), cplx(0.9, 0.3)};
  test::group_piles piles;
  piles.d = 0.4, piles.length = 4.0, piles.elements = 2, piles.e = 1000.0;
  piles.tip = test::free_end();
  auto g = test::capped_ground(cap, piles, test::graded_square(0.5, 6.0, 3));
  g.g = 0.4, g.nu = 0.25, g.damping = 0.05, g.rho = 1.0;
  g.a0 = {0.3};
  g.frre = std::sqrt(g.g / g.rho) / piles.d;
  const auto sa = test::one_frequency(test::ground_input(g));
  ASSERT_EQ(cm.condensar(2), segundo_x);
  ASSERT_EQ(cm.condensar(3), condensado);
  const vec6 uc = test::centre_motion(sa, 1);

  // The same piles, each head given by degree of freedom: all five
  // prescribed to the cap's motion at the head.
  g.deck.caps_and_buildings = "0\n0\n";
  for (int il = 1; il <= 3; ++il) {
    const vec5 u = test::head_of_cap(uc, il);
    test::pile_end& e = g.deck.piles[il - 1].head_end;
    e.condition = 1;
    for (int d = 0; d < 5; ++d) e.dofs[d] = {0, u[d]};
  }
  const auto sb = test::one_frequency(test::ground_input(g));
  nodal_results r;
  r.allocate(cm.nnmax);
  gather_pile_nodes(sb, r);
  vec6 reduced{};
  for (int il = 1; il <= 3; ++il) {
    fmat<cplx, 13> fe;
    reaccionencabeza(1, il, r.u1, r.u2, r.u3, r.q1, r.q2, r.q3, r.rot1, r.rot2, fe);
    const vec5 f = {fe(9), fe(10), fe(11), fe(12), fe(13)};
    const int h = cm.nnlcf(il);
    const vec6 fr = test::reduce_to_centre(f, cm.x(h) - cap.xc, cm.y(h) - cap.yc, cm.z(h) - cap.zc);
    for (int j = 0; j < 6; ++j) reduced[j] += fr[j];
  }
  for (int j = 0; j < 6; ++j)
    EXPECT_NEAR(std::abs(reduced[j] - cap.load[j]), 0.0, 1e-8 * test::largest(cap.load)) << "cap row " << j + 1;
}

TEST(CappedGroup, TwoByTwoGroupIsStifferWithSpacingWithinPublishedInteractionEstimates) {
  // Four floating piles (L/d = 10, Ep/Es = 1000, nu = 0.25, heads half a
  // diameter below a complete ground surface) under a rigid cap, as a
  // quarter model: the square group set diagonally, one pile on each plane
  // of symmetry, the other two their images.  Static vertical stiffness
  // (a0 = 1e-3) at spacings s/d = 2, 5 and 10 against four single piles of
  // the same mesh: below them, rising with the spacing, within the
  // efficiencies 1/(1 + 2 a(s) + a(s sqrt 2)) of the interaction factors
  // of Randolph & Wroth (1979), a = ln(rm/s)/ln(rm/r0), rm = 2.5 L (1 - nu),
  // and of Dobry & Gazetas (1988), a = (s/r0)^(-1/2), widened by 15% for
  // the accuracy of these estimates.
  const double d = 1.0, L = 10.0, nu = 0.25, es = 1.0, r0 = d / 2;
  test::ground_model base;
  base.mesh = test::graded_square(0.5, 12.0, 3);
  base.g = es / (2 * (1 + nu)), base.nu = nu, base.rho = 1.0;
  base.a0 = {1e-3};
  base.frre = std::sqrt(base.g / base.rho) / d;
  base.alfa = test::impedance_signs(1);
  const int t = test::first_line_node(base);
  const int elements = 4;

  test::ground_model single = base;
  auto p = test::round_pile(t, t + 2 * elements, {0, 0, -L - 0.5}, {0, 0, -0.5}, d, 1000 * es);
  p.head_end = test::loaded_end({});
  single.deck.piles = {p};
  test::read_model(test::ground_input(single));
  const double k1 = (1.0 / test::head_motions(1, {{1, 3}}, {1})[0][0][2]).real();

  const double rm = 2.5 * L * (1 - nu);
  auto rw = [&](double s) { return std::log(rm / s) / std::log(rm / r0); };
  auto dg = [&](double s) { return std::pow(s / r0, -0.5); };
  auto efficiency = [](double a1, double a2) { return 1 / (1 + 2 * a1 + a2); };
  double last = 0;
  for (double spacing : {2.0, 5.0, 10.0}) {
    SCOPED_TRACE("s/d = " + std::to_string(spacing));
    const double a = spacing * d / std::sqrt(2.0);
    test::cap_deck cap;
    cap.piles = {{a, 0, -0.5}, {0, a, -0.5}};
    cap.zc = -0.5;
    cap.m = 1.0, cap.ix = cap.iy = cap.ia = 1.0;  // rows that the images empty keep their inertia
    cap.load = {0, 0, 1.0, 0, 0, 0};
    test::group_piles gp;
    gp.d = d, gp.length = L, gp.e = 1000 * es, gp.elements = elements, gp.tip = test::free_end();
    auto g = test::capped_ground(cap, gp, base.mesh);
    g.g = base.g, g.nu = nu, g.rho = base.rho, g.a0 = base.a0, g.frre = base.frre, g.alfa = base.alfa;
    const auto sol = test::one_frequency(test::ground_input(g));
    const double eta = (1.0 / test::centre_motion(sol, 1)[2]).real() / (4 * k1);
    const double s = spacing * d;
    const double e1 = efficiency(rw(s), rw(s * std::sqrt(2.0))), e2 = efficiency(dg(s), dg(s * std::sqrt(2.0)));
    EXPECT_GT(eta, 0.85 * std::min(e1, e2)) << eta;
    EXPECT_LT(eta, 1.15 * std::max(e1, e2)) << eta;
    EXPECT_GT(eta, last);
    EXPECT_LT(eta, 1.0);
    last = eta;
  }
}

}  // namespace
}  // namespace zk
