// Whole runs with the pile-tip load (-t): the share of a vertical head
// force that a short floating pile carries at its base, against the
// published base-load proportions; the head stiffness with and without the
// base, against a static reference of the same discretisation solved by
// collocation and by Galerkin's method; the tip line of the internal-force
// file; and the tip-load terms as the first element's length changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "system/cap_runs.hpp"
#include "system/pile_ground.hpp"
#include "system/run_files.hpp"

namespace zk {
namespace {

constexpr int kVertical = 1;  // symmetry signs of a vertical motion

// A floating pile of diameter d and length L below the ground surface,
// head on the surface and solving for its five degrees of freedom, under a
// vertical head force; Ep/Es = 1000, nu = 0.3, a0 = 1e-3.  Elements of
// 2.5 d: much shorter elements make the line tractions ill-determined
// (their kernel is taken on the pile's surface, a radius away).
test::ground_model short_pile(double L, int elements, std::complex<double> head_force = 0.0) {
  const double d = 1.0, es = 1.0, nu = 0.3;
  test::ground_model g;
  g.mesh = test::surface_ring(d / 2, 2.0 * L + 2.0, 2, 3);
  g.g = es / (2 * (1 + nu));
  g.nu = nu;
  g.a0 = {1e-3};
  g.alfa = test::impedance_signs(kVertical);
  const int t = test::first_line_node(g);
  auto p = test::round_pile(t, t + 2 * elements, {0, 0, -L}, {0, 0, 0}, d, 1000.0 * es);
  p.end_flags = {0, 1, 0, 0};
  p.head_end = test::loaded_end({0.0, 0.0, head_force, 0.0, 0.0});
  g.deck.piles.push_back(p);
  return g;
}

// Head settlement and base force (the vertical tip-load unknown, zero
// without the tip load) under a unit vertical head force.
struct vertical_response {
  cplx head_uz, base_fz;
};
vertical_response respond(const test::ground_model& g, int tip_load) {
  test::read_model(test::ground_input(g), tip_load);
  test::frequency_system s = test::assemble_frequency(1);
  farray<cplx, 2> b;
  b.allocate("b", cm.ngdl, 1);
  b(cm.ifila(cm.nnlcf(1), 2) + 2, 1) = 1.0;
  resol_dp(s.amat, b, cm.ngdl, cm.ngdl, 1, 1);
  const cplx base = tip_load == activada ? b(cm.icolum(cm.nnlci(1)) - 1, 1) : 0.0;
  return {b(cm.icolumu(cm.nnlcf(1)) + 2, 1), base};
}

// Poulos & Davis (1980), "Pile Foundation Analysis and Design", ch. 5:
// the base carries about 10-25% of the load of a nearly rigid floating
// pile of L/d = 5 in a deep layer, less as L/d grows (about 10% at 10).
TEST(TipLoadRuns, ShortFloatingPileCarriesThePublishedBaseShare) {
  double share_at_5 = 0;
  for (const auto& [L, elements] : {std::pair{5.0, 2}, {10.0, 4}}) {
    SCOPED_TRACE(L);
    const test::ground_model g = short_pile(L, elements);
    const vertical_response with = respond(g, activada), without = respond(g, desactivada);
    const double share = std::abs(with.base_fz);
    if (L == 5.0) {
      EXPECT_GT(share, 0.10);
      EXPECT_LT(share, 0.25);
      share_at_5 = share;
    } else {
      EXPECT_GT(share, 0.03);
      EXPECT_LT(share, 0.8 * share_at_5);
    }
    // Without the base the shaft near the tip carries what the base takes,
    // so the head stiffness changes by a few percent only -- and it falls,
    // by 4.5% at L/d = 5 and 2.4% at L/d = 10, where adding a contact to a
    // rigid body could only stiffen it.  The discretised physics is sound
    // (DeepRigidPileFollowsAStaticCollocationOfTheSameTractions rebuilds
    // the system independently); the fall belongs to collocation, which,
    // unlike Galerkin's method, gives no bound on the stiffness.  Without
    // the base the collocated stiffness lies above the variational value of
    // the same tractions (3.7% at L/d = 5 in a full space); the base and
    // its equation take that excess away.
    const double change = std::abs(without.head_uz) / std::abs(with.head_uz);
    EXPECT_GT(change, 0.92);
    EXPECT_LT(change, 0.99);
  }
}

// The floating pile of a new user: Ep/Es = 1000, nu = 0.25, G = rho = 1,
// no damping, a0 = 0.01 (the model's defaults), a coarse free surface
// meshed around the head; head solving for its five degrees of freedom.
test::ground_model floating_pile(double L, int elements) {
  test::ground_model g;
  g.mesh = test::surface_ring(0.5, 2.0 * L + 2.0, 1, 2);
  g.alfa = test::impedance_signs(kVertical);
  const int t = test::first_line_node(g);
  auto p = test::round_pile(t, t + 2 * elements, {0, 0, -L}, {0, 0, 0}, 1.0, 1000.0 * 2.0 * (1.0 + g.nu) * g.g);
  p.end_flags = {0, 1, 0, 0};
  p.head_end = test::loaded_end({0.0, 0.0, 0.0, 0.0, 0.0});
  g.deck.piles.push_back(p);
  return g;
}

// The share of the head load that the base carries does not depend on the
// mesh, from elements of 4 d down to about 1.5 d, and lies near that of a
// rigid pile's boundary-element model with Mindlin rings on the shaft and
// a uniform base (Poulos & Davis 1968): 9.4%, 5.9% and 3.75% at L/d = 5,
// 10 and 20 (the compressible pile's base takes a little less).  The base
// equation is collocated 0.05 of the first element above the tip's disk,
// where the base's own term and the last shaft traction's are nearly
// alike: an error of 1% in the disk mean there moves the base force by
// 7% with elements of 2.5 d and by 20% to 80% with elements of 1.5 d to
// 1.7 d, so the disk mean must be exact at every height.  The head
// stiffness stays within a few percent of that without the base.
TEST(TipLoadRuns, BaseShareOfAFloatingPileHoldsOverItsMeshes) {
  const struct {
    double L, ring;
    std::vector<int> elements;
  } cases[] = {{5.0, 0.094, {2, 3}}, {10.0, 0.059, {3, 7}}, {20.0, 0.0375, {5, 13}}};
  for (const auto& c : cases) {
    double lowest = 1.0, highest = 0.0;
    for (const int n : c.elements) {
      SCOPED_TRACE(testing::Message() << "L/d " << c.L << ", elements of " << c.L / n << " d");
      const test::ground_model g = floating_pile(c.L, n);
      const vertical_response with = respond(g, activada), without = respond(g, desactivada);
      const double share = with.base_fz.real();  // per unit head force, same sense
      EXPECT_GT(share, c.ring / 2);
      EXPECT_LT(share, 2 * c.ring);
      lowest = std::min(lowest, share), highest = std::max(highest, share);
      EXPECT_NEAR(std::abs(without.head_uz) / std::abs(with.head_uz), 1.0, 0.06);
    }
    EXPECT_LT(highest, 1.2 * lowest) << "L/d " << c.L;
  }
}

// A static reference of the axial problem of a rigid line pile in a full
// space, from Kelvin's solution and quadrature of its own, with the
// discretisation of the solver: quadratic elements of traction on the
// axis whose displacement is taken on the pile surface, a radius off the
// axis, and a uniform traction on the tip disk whose displacement is its
// mean over the disk (the point force at the centre beyond five radii).
// Tip at z = 0, head at z = L; unit pile displacement.
class rigid_line_pile {
 public:
  rigid_line_pile(double L, int elements, double radius, double g, double nu)
      : le_(L / elements), a_(radius), nu_(nu), c_(1.0 / (16 * kPi * g * (1 - nu))), elements_(elements) {}

  // Collocation: the soil moves with the pile at every node (on the axis)
  // and, with the base, at the base point 0.05 L1 above the tip.
  double collocation_stiffness(bool base) const {
    const int n = nodes(), m = n + (base ? 1 : 0);
    matrix a(m, std::vector<double>(m));
    for (int i = 0; i < m; ++i) {
      const double z = i < n ? node_z(i) : static_cast<double>(0.1f) * le_ / 2;
      for (int j = 0; j < n; ++j) a[i][j] = shaft(j, z);
      if (base) a[i][n] = z * z <= std::max(0.01, 25 * a_ * a_) ? disk_on_axis(z) : kelvin(0.0, z);
    }
    return resultant(a, std::vector<double>(m, 1.0), base);
  }

  // Galerkin's method: the same equations weighted with the tractions' own
  // shape functions.  Symmetric and positive, so the stiffness is a lower
  // bound (complementary energy) that can only rise as tractions are added.
  double galerkin_stiffness(bool base) const {
    const int n = nodes(), m = n + (base ? 1 : 0);
    matrix a(m, std::vector<double>(m));
    std::vector<double> f(m, 1.0);
    for (int i = 0; i < n; ++i) {
      f[i] = over_support(i, [](double) { return 1.0; });
      for (int j = 0; j < n; ++j) a[i][j] = over_support(i, [&](double z) { return shaft(j, z); });
      if (base) a[i][n] = a[n][i] = over_support(i, [&](double z) { return disk_at_surface(z); });
    }
    if (base) a[n][n] = c_ * (3 - 4 * nu_) * 16 / (3 * kPi * a_);  // mean of 1/r over the disk, twice
    return resultant(a, f, base);
  }

 private:
  using matrix = std::vector<std::vector<double>>;
  static constexpr double kPi = 3.141592653589793;

  int nodes() const { return 2 * elements_ + 1; }
  double node_z(int j) const { return j * le_ / 2; }
  // zz entry of Kelvin's solution, horizontal offset rh, vertical dz.
  double kelvin(double rh, double dz) const {
    const double r2 = rh * rh + dz * dz;
    return c_ * ((3 - 4 * nu_) + dz * dz / r2) / std::sqrt(r2);
  }
  // Quadratic shape function of node j at height z.
  double shape(int j, double z) const {
    const int e = std::min(elements_ - 1, static_cast<int>(z / le_)), k = j - 2 * e;
    const double xi = 2 * (z - e * le_) / le_ - 1;
    return k == 0 ? xi * (xi - 1) / 2 : k == 1 ? 1 - xi * xi : k == 2 ? xi * (xi + 1) / 2 : 0.0;
  }
  // Integral of shape(j) f over the elements of node j, 8-point Gauss on
  // 16 panels per element.
  template <class F>
  double over_support(int j, F&& f) const {
    double sum = 0;
    for (int e = std::max(0, (j - 1) / 2); e <= std::min(elements_ - 1, j / 2); ++e)
      sum += integrate(e * le_, (e + 1) * le_, 16, [&](double z) { return shape(j, z) * f(z); });
    return sum;
  }
  // Displacement on the pile surface at height z due to the traction of node j.
  double shaft(int j, double z) const {
    return over_support(j, [&](double zs) { return kelvin(a_, z - zs); });
  }
  // Mean over the disk of the displacement at height h on its axis, closed form.
  double disk_on_axis(double h) const {
    const double r = std::sqrt(a_ * a_ + h * h);
    return c_ * 2 / (a_ * a_) * ((3 - 4 * nu_) * (r - h) + h - h * h / r);
  }
  // The same at a point of the pile surface, height h: from that point's
  // projection the disk spans 0 <= s <= -2 a cos(phi), pi/2 < phi < 3 pi/2,
  // and the integral in s is in closed form.
  double disk_at_surface(double h) const {
    return c_ / (kPi * a_ * a_) * integrate(kPi / 2, 3 * kPi / 2, 8, [&](double phi) {
             const double s = -2 * a_ * std::cos(phi), r = std::sqrt(s * s + h * h);
             return (3 - 4 * nu_) * (r - h) + h - (r > 0 ? h * h / r : 0.0);
           });
  }
  template <class F>
  static double integrate(double lo, double hi, int panels, F&& f) {
    static constexpr double x[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
    static constexpr double w[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
    const double h = (hi - lo) / panels;
    double sum = 0;
    for (int p = 0; p < panels; ++p)
      for (int k = 0; k < 4; ++k)
        for (const double sx : {-x[k], x[k]}) sum += w[k] * h / 2 * f(lo + h * (p + (1 + sx) / 2));
    return sum;
  }
  // Solves a t = rhs for the tractions and returns their resultant.
  double resultant(const matrix& a, const std::vector<double>& rhs, bool base) const {
    std::vector<std::vector<cplx>> ac(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) ac[i].assign(a[i].begin(), a[i].end());
    const std::vector<cplx> t = test::gauss(ac, std::vector<cplx>(rhs.begin(), rhs.end()));
    double force = base ? t[static_cast<std::size_t>(nodes())].real() : 0.0;
    for (int j = 0; j < nodes(); ++j)
      force += t[static_cast<std::size_t>(j)].real() * over_support(j, [](double) { return 1.0; });
    return force;
  }

  double le_, a_, nu_, c_;
  int elements_;
};

// A nearly rigid floating pile (Ep/Es = 1e6) deep in the ground: its head
// 100 below a small patch of free surface, in effect in a full space.
test::ground_model deep_rigid_pile(double L, int elements) {
  test::ground_model g = short_pile(L, elements);
  g.mesh = test::surface_ring(0.5, 3.0, 1, 1);
  const int t = test::first_line_node(g);
  test::pile_desc& p = g.deck.piles[0];
  const test::pile_end head = p.head_end;
  p = test::round_pile(t, t + 2 * elements, {0, 0, -L - 100}, {0, 0, -100}, 1.0, 1e6);
  p.head_end = head;
  return g;
}

// The solver's stiffness with and without the base is that of the
// collocated reference, within 0.3% (the reference takes the disk mean on
// the axis in closed form).  The Galerkin solution of the same tractions rises with the base (by 0.05%:
// the shaft's end traction already does the base's work), and the
// collocated stiffness without the base lies 3.7% (L/d = 5) and 2.4%
// (L/d = 10) above it; with the base it falls onto it.  So the fall of the
// head stiffness with the tip load is collocation's excess going, not a
// softening of the model.  Most of that excess is met in the tip's own
// equations, where the disk is taken at its centre -- a uniform traction
// moves the soil there pi/2 times as much as at its rim -- and the shaft
// tractions on the pile surface: with the disk taken at the rim as well
// the collocated fall at L/d = 5 is 1.4% instead of 3.6%.
TEST(TipLoadRuns, DeepRigidPileFollowsAStaticCollocationOfTheSameTractions) {
  for (const auto& [L, elements] : {std::pair{5.0, 2}, {10.0, 4}}) {
    SCOPED_TRACE(L);
    const test::ground_model g = deep_rigid_pile(L, elements);
    const double without = 1.0 / std::abs(respond(g, desactivada).head_uz);
    const double with = 1.0 / std::abs(respond(g, activada).head_uz);
    const rigid_line_pile ref(L, elements, 0.5, g.g, g.nu);
    EXPECT_NEAR(without / ref.collocation_stiffness(false), 1.0, 0.003);
    EXPECT_NEAR(with / ref.collocation_stiffness(true), 1.0, 0.003);
    EXPECT_GT(ref.galerkin_stiffness(true), ref.galerkin_stiffness(false));
    EXPECT_GT(without / ref.galerkin_stiffness(false), 1.015);
    EXPECT_NEAR(with / ref.galerkin_stiffness(true), 1.0, 0.005);
  }
}

// The base force reaches the tip line of the internal-force file (the
// first element's end forces at the tip, signs reversed); without the tip
// load the free tip carries none.
TEST(TipLoadRuns, BaseForceIsTheTipLineOfTheInternalForces) {
  const test::ground_model g = short_pile(5.0, 2, 1.0);
  const cplx base = respond(short_pile(5.0, 2), activada).base_fz;
  for (const bool tip_load : {true, false}) {
    const std::string dir = test::scratch_dir("tip_line");
    std::ofstream(dir + "/pile.dat") << test::ground_input(g);
    std::vector<std::string> args = {"-f", "pile.dat"};
    if (tip_load) args.push_back("-t");
    const auto res = test::run_solver(args, dir);
    ASSERT_EQ(res.status, 0) << res.err;
    const auto lines = test::numbers_of_lines(dir + "/pile.dat.sei.txt");
    ASSERT_GE(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 16u);
    const cplx fz(lines[0][10], lines[0][11]);
    if (tip_load)
      EXPECT_LT(std::abs(std::abs(fz) - std::abs(base)), 1e-6 * std::abs(base)) << fz << " " << base;
    else
      EXPECT_LT(std::abs(fz), 1e-6);
  }
}

// The tip-load terms of a pile of radius 0.5 as the first element's length
// L1 changes by small steps: at the pile's own tip-load point (0.05 L1
// above the tip) across 0.1 from the tip, and at its middle node (L1/2
// above the tip) across five radii, where the disk gives way to the point
// force.  Neither the diagonal of the tip-load equations nor the vertical
// term in the middle node's equations jumps by more than the steps move
// them (0.4% a step at five radii) and, at five radii, the disk's own
// size: there its mean lies a quarter of (radius/distance)^2, 1%, below
// the point force.
TEST(TipLoadRuns, TipLoadTermsChangeSmoothlyWithTheFirstElement) {
  for (const double centre : {2.0, 5.0}) {
    std::vector<double> term;
    for (int step = -2; step <= 2; ++step) {
      const double l1 = centre + 0.02 * step;
      test::ground_model g = short_pile(2.0 * l1, 2);
      g.mesh = test::surface_ring(0.5, 3.0, 1, 1);  // the terms do not depend on the ground mesh
      test::read_model(test::ground_input(g), activada);
      const test::frequency_system s = test::assemble_frequency(1);
      const int t = cm.nnlci(1), c = cm.icolum(t) - 3;
      const int r = centre < 3 ? cm.ifila(t, 1) - 3 : cm.ifila(t + 1, 1);
      term.push_back(std::abs(s.amat(r + 2, c + 2)));
    }
    for (std::size_t i = 1; i < term.size(); ++i)
      EXPECT_LT(std::abs(term[i] / term[i - 1] - 1.0), centre < 3 ? 0.01 : 0.015)
          << "L1 about " << centre << ", step " << i;
  }
}

}  // namespace
}  // namespace zk
