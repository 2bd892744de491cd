// Pile results: nodal motions, element end forces and head reactions of
// whole runs of piles without a ground mesh, against the statics of the
// loaded cantilever and the balance of forces at every node.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "results/results.hpp"
#include "system/one_frequency.hpp"
#include "system/pile_decks.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

constexpr double L = 10.0;
// Head loads (three forces, two moments conjugate to the slopes) and the
// known tractions the pile exerts on the ground (so it carries -q).
const std::array<double, 5> kHead = {1.0, -0.5, 2.0, 0.3, -0.2};
const std::array<double, 3> kQ = {0.12, 0.05, 0.15};

// A clamped vertical pile of 4 elements (tip z = -L, head z = 0), EI = 2,
// EA = 50, m = 1, loaded at its head and along its length.
std::string loaded_cantilever(const std::vector<double>& a0, std::array<double, 3> d = {0.0, 0.0, 1.0}) {
  test::pile_deck deck;
  // (+ 0.0: a vertical pile's tip at x = y = +0, not -0.)
  test::pile_desc p = test::pile_between(1, 9, {-L * d[0] + 0.0, -L * d[1] + 0.0, -L * d[2]}, {0.0, 0.0, 0.0});
  p.e = 1.0, p.inertia = 2.0, p.area = 50.0, p.mass = 1.0;
  p.tip_end = test::clamped_end();
  p.head_end = test::loaded_end({kHead[0], kHead[1], kHead[2], kHead[3], kHead[4]});
  deck.piles.push_back(p);
  deck.known_loads.assign(9, {kQ[0], kQ[1], kQ[2]});
  return test::pile_alone_input(a0, 1.0, deck);
}

// Internal forces of the static cantilever at height s above the tip: the
// forces and moments that the part above exerts across the section,
// F - q (L - s) and, conjugate to the slopes, F (L - s) + M - q (L - s)^2 / 2.
std::array<double, 5> static_section_forces(double s) {
  const double a = L - s;
  return {kHead[0] - kQ[0] * a, kHead[1] - kQ[1] * a, kHead[2] - kQ[2] * a,
          kHead[0] * a + kHead[3] - kQ[0] * a * a / 2, kHead[1] * a + kHead[4] - kQ[1] * a * a / 2};
}

std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  const char* p = line.c_str();
  char* end = nullptr;
  for (double d = std::strtod(p, &end); end != p; d = std::strtod(p, &end)) {
    v.push_back(d);
    p = end;
  }
  return v;
}

TEST(PileResults, HeadAndInternalForceFilesOfALoadedCantilever) {
  const std::string dir = test::scratch_dir("pile_results");
  std::ofstream(dir + "/pile.dat") << loaded_cantilever({0.0, 0.05});
  const auto run = test::run_solver({"-f", "pile.dat"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto imp = test::lines_of(test::read_file(dir + "/pile.dat.imp.txt"));
  const auto sei = test::lines_of(test::read_file(dir + "/pile.dat.sei.txt"));
  ASSERT_EQ(imp.size(), 2u);        // one pile, two frequencies
  ASSERT_EQ(sei.size(), 2u * 6u);  // tip, four elements, empty line
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    // Pile-head record: ifr, a0, frre, line, tip and head coordinates, and
    // the head reaction, which balances the given head load.
    const std::string& r = imp[static_cast<std::size_t>(f)];
    ASSERT_EQ(r.size(), 496u);
    EXPECT_EQ(r.substr(0, 5), "    " + std::to_string(f + 1));
    EXPECT_EQ(r.substr(59, 5), "    1");
    EXPECT_EQ(r.substr(64, 27 * 3), std::string(4, ' ') + "0.0000000000000000E+000" + std::string(4, ' ') +
                                         "0.0000000000000000E+000" + "  -10.0000000000000000E+000");
    const auto v = numbers(r);
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ(v[2], 1.0);  // frre
    for (int k = 0; k < 5; ++k) {
      EXPECT_NEAR(v[static_cast<std::size_t>(10 + 2 * k)], kHead[static_cast<std::size_t>(k)], 1e-10) << k;
      EXPECT_NEAR(v[static_cast<std::size_t>(11 + 2 * k)], 0.0, 1e-10) << k;
    }
    // Internal-force lines: a0, domain, line, x, y, z, five complex values.
    for (int l = 0; l < 5; ++l) {
      const std::string& line = sei[static_cast<std::size_t>(6 * f + l)];
      ASSERT_EQ(line.size(), 221u);
      const double z = -L + 2.5 * l;
      const auto w = numbers(line);
      ASSERT_EQ(w.size(), 16u);
      EXPECT_EQ(w[1], 1.0);
      EXPECT_EQ(w[2], 1.0);
      EXPECT_EQ(w[5], z);
      // The vertical pile's head line repeats the pile-head record.
      if (l == 4) {
        for (int k = 0; k < 10; ++k)
          EXPECT_NEAR(w[static_cast<std::size_t>(6 + k)], v[static_cast<std::size_t>(10 + k)],
                      1e-8 * std::abs(v[static_cast<std::size_t>(10 + k)]) + 1e-12);
      }
      // The static frequency: the forces across every section, the tip
      // line holding the load taken by the clamp.
      if (f == 0) {
        const auto expected = static_section_forces(z + L);
        for (int k = 0; k < 5; ++k) {
          EXPECT_NEAR(w[static_cast<std::size_t>(6 + 2 * k)], expected[static_cast<std::size_t>(k)],
                      1e-7 * std::abs(expected[static_cast<std::size_t>(k)]) + 1e-12)
              << "line " << l << " value " << k;
          EXPECT_EQ(std::abs(w[static_cast<std::size_t>(7 + 2 * k)]), 0.0);
        }
      }
    }
    EXPECT_EQ(sei[static_cast<std::size_t>(6 * f + 5)], "");
  }
  EXPECT_EQ(sei[0].substr(0, 51), "    0.000     1    1     0.0000    0.0000  -10.0000");
}

TEST(PileResults, EndForcesBalanceAtEveryNodeAndHeadReactionIsTheHeadLoad) {
  // Dynamic (inertia) and inclined (azimuth 45): the forces of two
  // elements cancel at their shared node, the head element's global end
  // forces are the given head load, and its local ones are ldt times them.
  const double th = 0.5, ph = 3.141592653589793 / 4;
  for (const std::array<double, 3> d : {std::array<double, 3>{0.0, 0.0, 1.0},
                                        std::array<double, 3>{std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph),
                                                              std::cos(th)}}) {
    SCOPED_TRACE(d[0]);
    const auto r = test::pile_nodes(test::one_frequency(loaded_cantilever({0.15}, d)));
    ASSERT_GT(cm.fr, 0.0);
    fmat<cplx, 13> below, above, head;
    esfuerzos(1, 1, 1, r.u1, r.u2, r.u3, r.q1, r.q2, r.q3, r.rot1, r.rot2, below);
    for (int ni = 3; ni <= 7; ni += 2) {
      esfuerzos(1, 1, ni, r.u1, r.u2, r.u3, r.q1, r.q2, r.q3, r.rot1, r.rot2, above);
      for (int k = 1; k <= 5; ++k) EXPECT_LT(std::abs(below(8 + k) + above(k)), 1e-10) << ni << " " << k;
      below = above;
    }
    reaccionencabeza(1, 1, r.u1, r.u2, r.u3, r.q1, r.q2, r.q3, r.rot1, r.rot2, head);
    for (int k = 1; k <= 5; ++k) EXPECT_LT(std::abs(head(8 + k) - kHead[static_cast<std::size_t>(k - 1)]), 1e-10) << k;
    for (int a = 1; a <= 13; ++a) {
      cplx local = 0.0;
      for (int b = 1; b <= 13; ++b) local += cm.ldt(a, b, 1) * head(b);
      EXPECT_LT(std::abs(local - below(a)), 1e-10 * (1 + std::abs(below(a)))) << a;
    }
  }
}

TEST(PileResults, OneElementLineReportsItsMiddleNode) {
  // A single element holds the cubic static deflection exactly: under a
  // head force F, w(L/2) = 5 F L^3 / (48 EI), the head F L^3 / (3 EI).
  test::pile_deck deck;
  test::pile_desc p = test::pile_between(1, 3, {0.0, 0.0, -L}, {0.0, 0.0, 0.0});
  p.inertia = 2.0;
  p.tip_end = test::clamped_end();
  p.head_end = test::loaded_end({0.0, 1.0, 0.0, 0.0, 0.0});
  deck.piles.push_back(p);
  const auto r = test::pile_nodes(test::one_frequency(test::pile_alone_input({0.0}, 1.0, deck)));
  EXPECT_NEAR(r.u2(2).real(), 5 * L * L * L / 96, 1e-10);
  EXPECT_NEAR(r.u2(3).real(), L * L * L / 6, 1e-10);
  EXPECT_EQ(r.rot2(2), 0.0);  // no slope at a middle node
  EXPECT_EQ(r.rot2(1), 0.0);  // the clamp's prescribed slope
  EXPECT_EQ(r.nvisit(2), 1);
  EXPECT_EQ(r.nvisit(1) + r.nvisit(3), 0);  // ends are not marked
}

}  // namespace
}  // namespace zk
