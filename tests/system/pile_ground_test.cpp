// Whole runs of piles in the ground, one frequency each, against values
// derived independently: the free cantilever for a pile in a very soft
// half-space, the free field of a vertically incident wave for a pile that
// offers no resistance, published head stiffnesses and impedance trends of
// a floating pile, reciprocity and the wave travel time between two piles,
// a pile cut into two coupled lines, under head loads and under a wave; and the error stop of the load-line
// loop on every thread at once.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "results/results.hpp"
#include "system/load_line_stages.hpp"
#include "system/pile_ground.hpp"
#include "system/run_files.hpp"

namespace zk {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kSway = 5;      // symmetry signs of a motion along x
constexpr int kVertical = 1;  // of a vertical motion
constexpr int kSwayY = 2;     // of a motion along y

double rel(cplx a, cplx b) { return std::abs(a - b) / std::abs(b); }

// A pile of diameter d and modulus ep below the ground surface (hole of
// the pile's radius out to r_out, rings n x m), its head on the surface
// (on the plane of the surface elements: half the free term), the head
// solving for its five degrees of freedom.
test::ground_model pile_under_ring(double L, int elements, double d, double ep, int n, int m, double r_out) {
  test::ground_model g;
  g.mesh = test::surface_ring(d / 2, r_out, n, m);
  const int t = test::first_line_node(g);
  auto p = test::round_pile(t, t + 2 * elements, {0, 0, -L}, {0, 0, 0}, d, ep);
  p.end_flags = {0, 1, 0, 0};
  p.head_end = test::loaded_end({});
  g.deck.piles.push_back(p);
  return g;
}

// 2 x 2 head stiffness (sway, rocking) from the head motions under a unit
// force along x and a unit moment conjugate to dux/dz.
struct sway_rocking {
  cplx hh, hm, mh, mm;
};
sway_rocking invert(const test::head_motion& under_h, const test::head_motion& under_m) {
  const cplx a = under_h[0], b = under_m[0], c = under_h[3], d = under_m[3];
  const cplx det = a * d - b * c;
  return {d / det, -b / det, -c / det, a / det};
}

TEST(PilesInGround, VerySoftGroundLeavesTheFreeCantilever) {
  // Soil modulus 1e-9 of the pile's: the clamped pile is a cantilever.
  const double L = 10.0, d = 1.0, ep = 1e9, es = 1.0;
  auto g = pile_under_ring(L, 4, d, ep, 2, 3, 5.0);
  g.g = es / 2.5;
  g.nu = 0.25;
  g.a0 = {1e-4};
  g.deck.piles[0].tip_end = test::clamped_end();
  const double ei = ep * g.deck.piles[0].inertia, ea = ep * g.deck.piles[0].area;
  g.alfa = test::impedance_signs(kSway);
  test::read_model(test::ground_input(g));
  const auto sway = test::head_motions(1, {{1, 1}, {1, 4}}, {1});
  const test::head_motion &uh = sway[0][0], &um = sway[1][0];
  EXPECT_LT(rel(uh[0], L * L * L / (3 * ei)), 1e-3);
  EXPECT_LT(rel(uh[3], L * L / (2 * ei)), 1e-3);
  EXPECT_LT(rel(um[0], L * L / (2 * ei)), 1e-3);
  EXPECT_LT(rel(um[3], L / ei), 1e-3);
  g.alfa = test::impedance_signs(kVertical);
  test::read_model(test::ground_input(g));
  EXPECT_LT(rel(test::head_motions(1, {{1, 3}}, {1})[0][0][2], L / ea), 1e-3);
}

TEST(PilesInGround, FlexibleMasslessPileMovesWithTheFreeField) {
  // A pile of modulus 1e-6 of the soil's and no mass, under a vertically
  // incident SH wave of unit surface motion: every node moves as the free
  // field u_y(z).  Homogeneous half-space: u_y = cos(k z).  A layer of
  // thickness h over a half-space, pile in the half-space:
  // u_y = cos(k1 h) cos(k2 (z + h)) + (M1 k1 sin(k1 h) / (M2 k2)) sin(k2 (z + h)),
  // continuous in u and in the shear stress M u' at z = -h.
  struct stratum {
    double g, nu, xi, rho;
    cplx m() const { return g * cplx(1.0, 2.0 * xi); }
    cplx k() const { return 1.0 / std::sqrt(m() / rho); }  // at w = 1
  };
  const double w = 1.0;
  const stratum top{1.0, 0.25, 0.05, 1.0}, base{4.0, 0.3, 0.02, 1.2};
  const double h = 3.0;
  auto flexible = [](test::pile_desc p) {
    p.e = 1e-6, p.area = 1.0, p.inertia = 0.05, p.radius = 0.5, p.mass = 0.0;
    return p;
  };
  // A free tip, and a pinned tip that follows the free field (its
  // translations prescribed to the field at its depth).
  for (const int tip : {libre, articulada_campo}) {
    SCOPED_TRACE(tip);
    test::ground_model g;
    g.mesh = test::surface_ring(0.5, 10.0, 2, 4);
    g.g = top.g, g.nu = top.nu, g.damping = top.xi, g.rho = top.rho;
    g.a0 = {w};
    g.wave = "1 SH 0.0 1\n";
    g.strata = "1\n1\n";
    g.alfa = test::impedance_signs(kSwayY);
    const int t = test::first_line_node(g);
    g.deck.piles.push_back(flexible(test::vertical_pile(t, t + 8, 6.0)));
    g.deck.piles[0].end_flags = {0, 1, 0, 0};
    g.deck.piles[0].tip_end.condition = tip;
    const auto r = test::pile_nodes(test::one_frequency(test::ground_input(g)));
    for (int n = cm.nnlci(1); n <= cm.nnlcf(1); ++n) {
      EXPECT_LT(std::abs(r.u2(n) - std::cos(top.k() * cm.z(n))), 1e-5) << "z = " << cm.z(n);
      EXPECT_LT(std::abs(r.u1(n)) + std::abs(r.u3(n)), 1e-10);
    }
  }
  {
    test::ground_model g;
    const auto surface = test::flat_square(3.0, 3);
    g.mesh = surface;
    test::append_lowered(g.mesh, surface, h);
    std::ostringstream top_wave, base_wave;
    top_wave << "1 SH 0.0 1\n";
    base_wave << "1 SH " << -h << " 1\n";
    g.domains = {{top.g, top.nu, top.xi, top.rho, top_wave.str()}, {base.g, base.nu, base.xi, base.rho, base_wave.str()}};
    g.domain_contours = {{1, -2}, {2}};
    g.contour_types = {22, 7};
    g.strata = "2\n1 2\n";
    g.a0 = {w};
    g.alfa = test::impedance_signs(kSwayY);
    const int t = test::first_line_node(g);
    auto p = flexible(test::pile_between(t, t + 8, {0.0, 0.0, -h - 5.0}, {0.0, 0.0, -h - 1.0}));
    p.domain = 2;
    g.deck.piles.push_back(p);
    const auto r = test::pile_nodes(test::one_frequency(test::ground_input(g)));
    const cplx k1 = top.k(), k2 = base.k();
    for (int n = cm.nnlci(1); n <= cm.nnlcf(1); ++n) {
      const double s = cm.z(n) + h;
      const cplx u = std::cos(k1 * h) * std::cos(k2 * s) + top.m() * k1 * std::sin(k1 * h) / (base.m() * k2) * std::sin(k2 * s);
      EXPECT_LT(std::abs(r.u2(n) - u), 1e-5) << "z = " << cm.z(n);
      EXPECT_LT(std::abs(r.u1(n)) + std::abs(r.u3(n)), 1e-10);
    }
  }
}

// A floating pile, L/d = 20, Ep/Es = 1000, nu = 0.25, head at the surface;
// a0 = w d / Vs.
struct floating_pile {
  double es = 1.0, nu = 0.25, d = 1.0, L = 20.0, ratio = 1000.0;
  int elements = 8, n = 2, m = 4;
  double r_out = 15.0;
  double density = 1.0;  // the pile's density, the soil's 1
  double damping = 0.0;
  test::ground_model model(const std::vector<double>& a0) const {
    auto g = pile_under_ring(L, elements, d, ratio * es, n, m, r_out);
    g.g = es / (2 * (1 + nu));
    g.nu = nu;
    g.damping = damping;
    g.a0 = a0;
    g.frre = std::sqrt(g.g / g.rho) / d;
    // The soil stays in the pile's volume: the pile adds its excess mass.
    g.deck.piles[0].mass = (density - g.rho) * g.deck.piles[0].area;
    return g;
  }
};

struct head_stiffness {
  sway_rocking lateral;
  cplx vertical;
};

// Head stiffnesses at every frequency of the model: sway and rocking from
// the x force and the moment, vertical from the vertical force.
std::vector<head_stiffness> head_stiffnesses(test::ground_model g) {
  std::vector<head_stiffness> k(g.a0.size());
  g.alfa = test::impedance_signs(kSway);
  test::read_model(test::ground_input(g));
  for (std::size_t i = 0; i < k.size(); ++i) {
    const auto u = test::head_motions(static_cast<int>(i) + 1, {{1, 1}, {1, 4}}, {1});
    k[i].lateral = invert(u[0][0], u[1][0]);
  }
  g.alfa = test::impedance_signs(kVertical);
  test::read_model(test::ground_input(g));
  for (std::size_t i = 0; i < k.size(); ++i)
    k[i].vertical = 1.0 / test::head_motions(static_cast<int>(i) + 1, {{1, 3}}, {1})[0][0][2];
  return k;
}

TEST(PilesInGround, FloatingPileStaticHeadStiffnessesMatchPublishedValues) {
  floating_pile coarse, fine;
  fine.elements = 10, fine.m = 5, fine.r_out = 20.0;
  const head_stiffness kc = head_stiffnesses(coarse.model({1e-3}))[0];
  const head_stiffness kf = head_stiffnesses(fine.model({1e-3}))[0];
  // The mesh is fine enough: the last two meshes agree within 3%.
  const std::vector<std::pair<cplx, cplx>> pairs = {{kc.lateral.hh, kf.lateral.hh}, {kc.lateral.hm, kf.lateral.hm},
                                                    {kc.lateral.mh, kf.lateral.mh}, {kc.lateral.mm, kf.lateral.mm},
                                                    {kc.vertical, kf.vertical}};
  for (const auto& [c, f] : pairs) EXPECT_LT(rel(c, f), 0.03);
  // Reciprocity of the sway-rocking coupling.
  EXPECT_LT(rel(kf.lateral.hm, kf.lateral.mh), 0.03);

  const floating_pile& p = fine;
  const double es = p.es, d = p.d, ratio = p.ratio, L = p.L, nu = p.nu, ep = ratio * es, r0 = d / 2;
  // Gazetas (1991), "Foundation vibrations", Foundation Engineering
  // Handbook, ch. 15: flexible piles in a homogeneous deposit.
  const double gaz_hh = d * es * std::pow(ratio, 0.21), gaz_hm = -0.22 * d * d * es * std::pow(ratio, 0.5);
  const double gaz_mm = 0.15 * d * d * d * es * std::pow(ratio, 0.75);
  const double gaz_v = 1.9 * es * d * std::pow(L / d, 2.0 / 3.0) * std::pow(ratio, -(L / d) / ratio);
  // Randolph (1981), Geotechnique 31(2): head flexibility of a flexible pile
  // under force H and moment M, inverted.
  const double g = es / (2 * (1 + nu)), gs = g * (1 + 0.75 * nu), lc = d * std::pow(ep / gs, 2.0 / 7.0);
  const double f = std::pow(ep / gs, 1.0 / 7.0) / gs, hl = lc / 2;
  const double fuh = f * 0.27 / hl, fum = f * 0.30 / (hl * hl), fth = f * 0.80 / (hl * hl * hl);
  const double det = fuh * fth - fum * fum;
  ASSERT_GT(L, lc);  // the formulas hold for piles longer than the critical length
  const double ran_hh = fth / det, ran_hm = -fum / det, ran_mm = fuh / det;
  // Randolph & Wroth (1978), J. Geotech. Eng. Div. 104(12): vertical.
  const double zeta = std::log(2.5 * L * (1 - nu) / r0), lambda = ep / g;
  const double mul = (L / r0) * std::sqrt(2 / (zeta * lambda)), th = std::tanh(mul) / mul;
  const double rw_v = g * r0 * (4 / (1 - nu) + 2 * kPi / zeta * th * L / r0) /
                      (1 + 4 / ((1 - nu) * kPi * lambda) * th * L / r0);
  const struct {
    const char* name;
    cplx computed;
    double gazetas, randolph;
  } checks[] = {{"K_HH", kf.lateral.hh, gaz_hh, ran_hh},
                {"K_HM", kf.lateral.hm, gaz_hm, ran_hm},
                {"K_MM", kf.lateral.mm, gaz_mm, ran_mm},
                {"K_V", kf.vertical, gaz_v, rw_v}};
  for (const auto& c : checks) {
    EXPECT_LT(rel(c.computed, c.gazetas), 0.15) << c.name << " " << c.computed << " Gazetas " << c.gazetas;
    EXPECT_LT(rel(c.computed, c.randolph), 0.15) << c.name << " " << c.computed << " Randolph " << c.randolph;
    EXPECT_LT(std::abs(c.computed.imag()), 5e-3 * std::abs(c.computed));  // radiation at a0 = 1e-3
  }
}

TEST(PilesInGround, FloatingPileImpedanceFollowsThePublishedTrend) {
  // Material damping 5%, soil-to-pile density ratio 0.7 as in the published
  // curves; a0 = 0 (the static limit), 0.5 and 1.  Kaynia & Kausel (1982)
  // and Gazetas (1991): the imaginary part (material plus radiation
  // damping) rises with a0, tending to 2 xi K at a0 -> 0; the horizontal
  // stiffness stays near its static value; the vertical stiffness of a long
  // floating pile first rises (the shaft's reaction stiffens once the wave
  // length falls below its static radius of influence).
  floating_pile p;
  p.damping = 0.05;
  p.density = 1.0 / 0.7;
  p.elements = 6, p.m = 3, p.r_out = 12.0;  // a coarse mesh shows the trend
  const auto k = head_stiffnesses(p.model({1e-3, 0.5, 1.0}));
  for (const auto& [name, v] : {std::pair<const char*, std::array<cplx, 3>>{"K_HH", {k[0].lateral.hh, k[1].lateral.hh, k[2].lateral.hh}},
                                {"K_V", {k[0].vertical, k[1].vertical, k[2].vertical}}}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(v[0].imag() / v[0].real(), 2 * p.damping, 0.2 * 2 * p.damping);
    EXPECT_GT(v[1].imag(), 3 * v[0].imag());
    EXPECT_GT(v[2].imag(), 1.3 * v[1].imag());
  }
  EXPECT_LT(rel(k[1].lateral.hh.real(), k[0].lateral.hh.real()), 0.15);
  EXPECT_LT(rel(k[2].lateral.hh.real(), k[0].lateral.hh.real()), 0.15);
  EXPECT_GT(k[1].vertical.real(), k[0].vertical.real());
}

TEST(PilesInGround, TwoPilesAreReciprocalAndInteractThroughTheTravelTime) {
  // Pile A (L 15) on the axis, pile B (L 10) at (s, 0) with its mirror
  // image at (-s, 0); heads half a diameter below a complete surface.  A
  // load on B comes with the same load on its image, which by symmetry moves
  // A twice as much: Betti's theorem asks u_B(F_A) = u_A(F_B) / 2.  The
  // interaction factor u_B / u_A under a load on A carries the phase of the
  // wave travel time between the piles (Dobry & Gazetas 1988): -w s / Vs
  // for vertical motion, -w s / Vla along the line of the piles for
  // horizontal motion, Vla = 3.4 Vs / (pi (1 - nu)).
  const double s = 5.0, d = 1.0, a0 = 0.3, nu = 0.25;
  test::ground_model g;
  g.mesh = test::graded_square(0.5, 15.0, 6);
  g.g = 0.4, g.nu = nu, g.damping = 0.05, g.rho = 1.0;
  g.a0 = {a0};
  g.frre = std::sqrt(g.g / g.rho) / d;
  const int t = test::first_line_node(g);
  auto a = test::round_pile(t, t + 12, {0, 0, -15.5}, {0, 0, -0.5}, d, 1000.0 * 2.5 * g.g);
  auto b = test::round_pile(t + 13, t + 21, {s, 0, -10.5}, {s, 0, -0.5}, d, 1000.0 * 2.5 * g.g);
  a.head_end = b.head_end = test::loaded_end({});
  g.deck.piles = {a, b};
  const double vla = 3.4 / (kPi * (1 - nu));  // in units of Vs
  for (const auto& [signs, dof, speed] : {std::tuple{kVertical, 3, 1.0}, std::tuple{kSway, 1, vla}}) {
    SCOPED_TRACE(dof);
    g.alfa = test::impedance_signs(signs);
    test::read_model(test::ground_input(g));
    const auto u = test::head_motions(1, {{1, dof}, {2, dof}}, {1, 2});
    const cplx uaa = u[0][0][dof - 1], uba = u[0][1][dof - 1], uab = u[1][0][dof - 1] / 2.0;
    EXPECT_LT(rel(uba, uab), 0.03);
    EXPECT_NEAR(std::arg(uba / uaa), -a0 * s / d / speed, 0.3);
  }
}

TEST(PilesInGround, PileCutIntoTwoCoupledLinesKeepsItsHeadCompliance) {
  // One line of 4 elements, and the same pile as a lower and an upper line
  // of 2 elements joined by a coupling of the lower head and the upper tip.
  auto model = [](bool cut) {
    test::ground_model g;
    g.mesh = test::surface_ring(0.5, 15.0, 2, 4);
    g.g = 0.4, g.nu = 0.25, g.damping = 0.05;
    g.a0 = {0.2};
    g.frre = std::sqrt(g.g);
    g.alfa = test::impedance_signs(kSway);
    const int t = test::first_line_node(g);
    const double e = 2500.0 * g.g;
    if (!cut) {
      g.deck.piles = {test::round_pile(t, t + 8, {0, 0, -10}, {0, 0, 0}, 1.0, e)};
    } else {
      g.deck.piles = {test::round_pile(t, t + 4, {0, 0, -10}, {0, 0, -5}, 1.0, e),
                      test::round_pile(t + 5, t + 9, {0, 0, -5}, {0, 0, 0}, 1.0, e)};
      g.deck.couplings = {{t + 4, t + 5}};
    }
    g.deck.piles.back().end_flags = {0, 1, 0, 0};
    g.deck.piles.back().head_end = test::loaded_end({});
    return g;
  };
  test::read_model(test::ground_input(model(false)));
  const auto one = test::head_motions(1, {{1, 1}, {1, 4}}, {1});
  test::read_model(test::ground_input(model(true)));
  const auto two = test::head_motions(1, {{2, 1}, {2, 4}}, {2});
  for (int load = 0; load < 2; ++load)
    for (int dof : {0, 3}) EXPECT_LT(rel(two[load][0][dof], one[load][0][dof]), 1e-2) << load << " " << dof;
}

// Displacements u_y of the pile nodes, by depth in thousandths, of a pile
// from z = -8.5 to -0.5 (d = 1, Ep/Es = 1000, four elements of 2 d) below
// the ground surface, one line or cut at z = -4.5 into two coupled lines,
// its head free under a vertically incident SH wave of unit surface motion
// at a0 = 0.5, or loaded by a unit head force along y without the wave.
std::map<long, cplx> cut_pile_motions(bool cut, bool wave) {
  const double d = 1.0, g_soil = 0.4;
  test::ground_model g;
  g.mesh = test::graded_square(0.5, 12.0, 4);
  g.g = g_soil, g.nu = 0.25, g.damping = 0.05, g.rho = 1.0;
  if (wave) g.wave = "1 SH 0.0 1\n", g.strata = "1\n1\n";
  g.a0 = {0.5};
  g.frre = std::sqrt(g_soil) / d;
  g.alfa = test::impedance_signs(kSwayY);
  const int t = test::first_line_node(g);
  const double e = 2500.0 * g_soil;
  if (!cut) {
    g.deck.piles = {test::round_pile(t, t + 8, {0, 0, -8.5}, {0, 0, -0.5}, d, e)};
  } else {
    g.deck.piles = {test::round_pile(t, t + 4, {0, 0, -8.5}, {0, 0, -4.5}, d, e),
                    test::round_pile(t + 5, t + 9, {0, 0, -4.5}, {0, 0, -0.5}, d, e)};
    g.deck.couplings = {{t + 4, t + 5}};
  }
  g.deck.piles.back().head_end = test::loaded_end({0, wave ? 0.0 : 1.0, 0, 0, 0});
  const nodal_results r = test::pile_nodes(test::one_frequency(test::ground_input(g)));
  std::map<long, cplx> u;
  for (int l = 1; l <= cm.nlcdmax; ++l)
    for (int n = cm.nnlci(l); n <= cm.nnlcf(l); ++n) u[std::lround(1000 * cm.z(n))] = r.u2(n);
  return u;
}

TEST(PilesInGround, PileCutIntoTwoCoupledLinesDiffersOnlyByTheIncidentFieldAtItsJoint) {
  // The coupled ends share all five unknowns, slopes included: under a head
  // load the cut pile moves as the whole one to about 2e-5 of its largest
  // displacement.  Under the wave the soil equations of the coupled ends,
  // collocated inside the end elements, take the incident field interpolated
  // from the nodes without its slopes: about 5e-4 (2e-5 with the exact field
  // at those points).
  const struct {
    bool wave;
    double low, high;
  } cases[] = {{false, 0.0, 1e-4}, {true, 2e-4, 1e-3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wave ? "wave" : "head load");
    const auto whole = cut_pile_motions(false, c.wave), cut = cut_pile_motions(true, c.wave);
    ASSERT_EQ(whole.size(), 9u);
    double largest = 0.0, worst = 0.0;
    for (const auto& [z, u] : whole) largest = std::max(largest, std::abs(u));
    for (const auto& [z, u] : whole) {
      ASSERT_EQ(cut.count(z), 1u) << z;
      worst = std::max(worst, std::abs(cut.at(z) - u) / largest);
    }
    EXPECT_GE(worst, c.low);
    EXPECT_LT(worst, c.high);
  }
}

TEST(PilesInGroundDeath, EveryThreadFailingInTheLoadLineLoopStopsTheRunOnce) {
  // Nine piles in a solid body whose domain is then taken for water, which
  // has no field of a point force: every line stops the load-line loop at
  // its first element integral, on eight threads at once.  (The reader
  // refuses load lines outside a solid; the loop keeps its own stop.)  The
  // message comes once, after the loop, and no line finishes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto mesh = test::sphere_quarter(2.0, -3.0, 2);
  test::model_desc m;
  m.a0 = {0.5};
  m.media = test::solid_media(1.0, 0.25, 0.0, 1.0);
  m.contour_types = {22};
  m.alfa = {{{1, 1, 1, 1}, {1, 1, 1, 1}}};
  test::pile_deck deck;
  int node = static_cast<int>(mesh.nodes.size()) + 1;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      deck.piles.push_back(test::round_pile(node, node + 2, {0.4 * i, 0.4 * j, -4.0}, {0.4 * i, 0.4 * j, -2.5}, 0.2, 1.0));
      node += 3;
    }
  m.nnmax = node - 1;
  m.load_lines = test::load_line_records(deck);
  test::read_model(test::model_input(mesh, m));
  const auto loop_in_water = [] {
    input_test::stdout_to_stderr();
    omp_set_num_threads(8);
    cm.ktdom(1) = agua;
    farray<cplx, 2> amat;
    amat.allocate("amat", cm.ngdl, cm.ngdl);
    farray<int, 1> npcci, necci;
    npcci.allocate("npcci", cm.nnmax);
    necci.allocate("necci", cm.nemax);
    integra_lineas(1, amat, npcci, necci);
    std::exit(0);
  };
  for (int repeat = 0; repeat < 5; ++repeat)
    EXPECT_EXIT(loop_in_water(), testing::ExitedWithCode(1), "^(HILO [^\n]*\n)* ERROR\\. MEDIO NO ELASTICO\n$");
}

}  // namespace
}  // namespace zk

