// Whole runs with the pile-tip load (-t): the share of a vertical head
// force that a short floating pile carries at its base, against the
// published base-load proportions; the head stiffness it changes only
// slightly; the tip line of the internal-force file; and the tip-load
// terms as the first element's length changes.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.hpp"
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
    // Without the base the shaft near the tip carries what the base takes:
    // the head stiffness changes by a few percent only.
    const double change = std::abs(without.head_uz) / std::abs(with.head_uz);
    EXPECT_GT(change, 0.92);
    EXPECT_LT(change, 1.08);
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
// term in the middle node's equations jumps.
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
      EXPECT_LT(std::abs(term[i] / term[i - 1] - 1.0), 0.01) << "L1 about " << centre << ", step " << i;
  }
}

}  // namespace
}  // namespace zk
