// Rigid pile caps: the condensation of the heads onto the cap's reference
// unknowns and the cap's equations of motion, checked against the
// kinematics and statics of a rigid body.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "input/input_helpers.hpp"
#include "results/results.hpp"
#include "system/cap_model.hpp"
#include "system/caps.hpp"
#include "system/load_line_stages.hpp"
#include "system/pile_coupling.hpp"
#include "system/piles.hpp"

namespace zk::test {
namespace {

// The head map of pile il, chosen by its role in the cap (for a condensed
// pile, by the unknown the cap's second pile keeps).
mat5x6 head_map_of(int il) {
  mat5x6 mp;
  const int c = cm.nenclc(il);
  switch (cm.condensar(il)) {
    case segundo_x: matrizmppa(il, mp); break;
    case segundo_y: matrizmppb(il, mp); break;
    case condensado:
      if (cm.condensar(cm.penrig(c, 2)) == segundo_x) matrizmpa(il, mp);
      else matrizmpb(il, mp);
      break;
    default:  // the first reference pile keeps its own five unknowns
      for (int i = 1; i <= 5; ++i) mp(i, i) = 1.0;
  }
  return mp;
}

// A cap of the given piles centred at (xc, yc, zc), with mass and inertias.
cap_deck cap_with_inertia(std::vector<deck_pile> piles, double xc, double yc, double zc) {
  cap_deck d;
  d.piles = std::move(piles);
  d.xc = xc;
  d.yc = yc;
  d.zc = zc;
  d.m = 800;
  d.ix = 60;
  d.iy = 70;
  d.ia = 90;
  return d;
}

// The coefficient (a, b) of the head forces of a pile in the cap rows must
// have: the head motion b under the unit centre motion a of the cap's rows
// (ux, uy, uz, dux/dz, duy/dz, thz about the centre).
double rigid_map(int a, int b, double x, double y, double z) {
  rigid_motion m;
  const double xc = cm.xcdg(1, 1), yc = cm.xcdg(1, 2), zc = cm.xcdg(1, 3);
  const auto units = unit_motions(xc, yc, zc);
  // Rows 4 and 5 are the slopes: rotation about +y and about -x.
  switch (a) {
    case 4: m = units[4]; break;
    case 5:
      m = units[3];
      for (auto& v : m.a) v = -v;
      for (auto& v : m.w) v = -v;
      break;
    case 6: m = units[5]; break;
    default: m = units[a - 1];
  }
  return m.head(x, y, z)[b - 1];
}

// The head-force coefficients of every pile in the rows of cap 1 are the
// transpose of the rigid map from the centre's motion to the pile's head.
void expect_transposed_rigid_maps(const system_t& s) {
  for (int k = 1; k <= cm.npencrig(1); ++k) {
    const int il = cm.penrig(1, k), h = cm.nnlcf(il);
    for (int a = 1; a <= 6; ++a)
      for (int b = 1; b <= 5; ++b)
        EXPECT_NEAR(s.amat(cm.ifilaf(1) + a - 1, cm.icolumf(il) + b - 1).real(),
                    rigid_map(a, b, cm.x(h), cm.y(h), cm.z(h)), 1e-13)
            << "pile " << il << " row " << a << " force " << b;
  }
}

struct second_pile_case {
  std::string name;
  double dx, dy;  // plan offset of the second head from the first
};

TEST(CapKinematics, HeadMapsCarryEveryRigidMotionAndForcesReturnByItsTranspose) {
  // The second pile in every sector, on the bounds 45, 90, 135, 225, 270,
  // 315 degrees exactly and on both axes.
  std::vector<second_pile_case> cases = {
      {"0", 2.5, 0},      {"45", 2, 2},     {"90", 0, 1.5},    {"135", -2, 2},      {"180", -3, 0},
      {"225", -1, -1},    {"270", 0, -2},   {"315", 1.5, -1.5}};
  std::mt19937 rng(15);
  std::uniform_real_distribution<double> angle(0.0, 360.0), len(0.3, 4.0);
  for (int k = 0; k < 16; ++k) {
    const double a = angle(rng) * 0.017453292519943295, r = len(rng);
    cases.push_back({"random " + std::to_string(k), r * std::cos(a), r * std::sin(a)});
  }
  std::uniform_real_distribution<double> pos(-5.0, 5.0);
  for (const auto& sc : cases) {
    SCOPED_TRACE(sc.name);
    // Exact binary coordinates for the bound cases, random ones otherwise.
    const bool random_cap = sc.name[0] == 'r';
    const double x1 = random_cap ? pos(rng) : 1.25, y1 = random_cap ? pos(rng) : -0.5;
    cap_deck d;
    d.piles = {{x1, y1, -1.0}, {x1 + sc.dx, y1 + sc.dy, -1.0}};
    for (int k = 0; k < 3; ++k) d.piles.push_back({pos(rng), pos(rng), -1.0});
    d.piles.push_back({x1, y1 + 1e-9, -1.0});  // a head next to the first one
    d.xc = pos(rng);
    d.yc = pos(rng);
    d.zc = -1.5;
    read_deck(d);
    system_t s;
    equilibrio_encepado(s.amat, s.bmat);
    expect_transposed_rigid_maps(s);
    for (const auto& m : unit_motions(d.xc, d.yc, -2.0)) {
      const auto q = reference_unknowns(1, m);
      for (int il = 1; il <= cm.npencrig(1); ++il) {
        const mat5x6 mp = head_map_of(il);
        const int h = cm.nnlcf(il);
        const auto u = m.head(cm.x(h), cm.y(h), cm.z(h));
        for (int i = 1; i <= 5; ++i) {
          double v = 0;
          for (int j = 1; j <= 6; ++j) v += mp(i, j) * q[j - 1];
          EXPECT_NEAR(v, u[i - 1], 1e-12) << "pile " << il << " dof " << i;
        }
      }
    }
  }
}

TEST(CapEquilibrium, HeadForcesEnterAsTheTransposedRigidMap) {
  // Heads at different levels, the centre between them.
  read_deck(
      cap_with_inertia({{2.0, 1.0, -1.0}, {3.5, 1.25, -1.3}, {2.25, 3.0, -0.8}, {4.0, 2.5, -1.1}}, 3.1, 1.9, -0.6));
  cm.fr = 3.0;
  system_t s;
  equilibrio_encepado(s.amat, s.bmat);
  expect_transposed_rigid_maps(s);
}

struct image_case {
  std::string name;
  double x, y;    // head of the pile looked at
  double xc, yc;  // cap centre
  double a13, a23;  // signs of uz in the mirrors about y = 0 and x = 0
  double fz, moment_y, moment_x;  // its Fz coefficient in rows force z, moment about y, moment about x
};

TEST(CapEquilibrium, MirroredPilesOfACapOnThePlanes) {
  // Head forces of the mirror images are the pile's own, with the signs of
  // the mirror: a pile at (x, y) of a cap centred at the origin under
  // rocking about y (uz odd in x) is one of four whose vertical forces give
  // the moment 4 x Fz, and so on.  A coordinate within 1e-5 of a plane lies
  // on it, for centres and heads alike.
  const std::vector<image_case> cases = {
      {"off both, symmetric", 2, 3, 0, 0, 1, 1, 4, 0, 0},
      {"off both, rocking about y", 2, 3, 0, 0, 1, -1, 0, -8, 0},
      {"off both, rocking about x", 2, 3, 0, 0, -1, 1, 0, 0, -12},
      {"on x = 0, symmetric", 0, 3, 0, 0, 1, 1, 2, 0, 0},
      {"on x = 0, rocking about x", 0, 3, 0, 0, -1, 1, 0, 0, -6},
      {"within 1e-5 of x = 0, rocking about y", 5e-6, 3, 0, 0, 1, -1, 2, -1e-5, 0},
      {"on y = 0, symmetric", 2, 0, 0, 0, 1, 1, 2, 0, 0},
      {"on both planes", 0, 0, 0, 0, 1, 1, 1, 0, 0},
      {"cap on x = 0 only", 2, 3, 0, 5, 1, 1, 2, 0, 4},
      {"cap within 1e-5 of x = 0", 2, 3, 8e-6, 5, 1, 1, 2, 1.6e-5, 4},
      {"cap off the planes", 2, 3, 3, 5, 1, 1, 1, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cap_deck d;
    d.piles = {{c.x, c.y, -1.0}, {c.x + 0.5, c.y + 2.0, -1.0}};
    d.xc = c.xc;
    d.yc = c.yc;
    d.alfa1 = {1, -1, c.a13, 1};
    d.alfa2 = {-1, 1, c.a23, 1};
    read_deck(d);
    system_t s;
    equilibrio_encepado(s.amat, s.bmat);
    const int q = cm.ifilaf(1), fz = cm.icolumf(1) + 2;
    EXPECT_NEAR(s.amat(q + 2, fz).real(), c.fz, 1e-12);
    EXPECT_NEAR(s.amat(q + 3, fz).real(), c.moment_y, 1e-12);
    EXPECT_NEAR(s.amat(q + 4, fz).real(), c.moment_x, 1e-12);
  }
}

struct inertia_case {
  std::string name;
  double x2, y2;  // second head (the first at (1, 1))
  double xc, yc;
};

TEST(CapEquilibrium, InertiaIsThatOfTheCentreMovingWithTheCap) {
  // For every rigid motion of the cap, the inertia terms times the
  // reference unknowns are -w^2 times the mass and inertias times the
  // motion of the centre (at the heads' level), whichever unknown the
  // second pile keeps and wherever the centre is.
  const std::vector<inertia_case> cases = {
      {"keeps uy, centre off", 4, 1.5, 2.2, 3.1},   {"keeps ux, centre off", 1.5, 4, -0.7, 2.4},
      {"centre on the first head", 4, 1.5, 1, 1},   {"centre 1e-6 from the first head", 1.5, 4, 1 + 1e-6, 1},
      {"centre 0.005 from the first head", 4, 1.5, 1.004, 0.997},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const cap_deck d = cap_with_inertia({{1, 1, -1.0}, {c.x2, c.y2, -1.0}, {3, 3, -1.0}}, c.xc, c.yc, -0.4);
    read_deck(d);
    cm.fr = 2.5;
    system_t s;
    equilibrio_encepado(s.amat, s.bmat);
    const double w2 = cm.fr * cm.fr;
    for (const auto& m : unit_motions(0.3, -0.2, 1.0)) {
      const auto q = reference_unknowns(1, m);
      const auto uc = m.at(c.xc, c.yc, -1.0);
      const double expected[6] = {-w2 * d.m * uc[0], -w2 * d.m * uc[1], -w2 * d.m * uc[2],
                                  -w2 * d.ix * m.w[1], -w2 * d.iy * -m.w[0], -w2 * d.ia * m.w[2]};
      for (int r = 1; r <= 6; ++r) {
        cplx v = 0;
        for (int j = 1; j <= 6; ++j) v += s.amat(cm.ifilaf(1) + r - 1, reference_column(1, j)) * q[j - 1];
        EXPECT_NEAR(v.real(), expected[r - 1], 1e-11 * w2 * d.m) << "row " << r;
        EXPECT_EQ(v.imag(), 0.0);
      }
    }
  }
}

TEST(CapEquilibrium, LoadsInEveryHypothesisAndHeadForcesInEveryHead) {
  cap_deck d;
  d.piles = {{1, 1, -1.0}, {4, 1.5, -1.0}, {3, 3, -1.0}};
  d.xc = 2;
  d.yc = 2;
  d.load = {cplx(1, 2), cplx(3, 0), cplx(0, -4), cplx(5, 6), cplx(-7, 0), cplx(0, 8)};
  read_deck(d);
  system_t s(3);
  equilibrio_encepado(s.amat, s.bmat);
  identidadf(s.amat);
  identidadf(s.amat);  // the -1 are set, not added
  for (int j = 1; j <= 3; ++j)
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(s.bmat(cm.ifilaf(1) + k - 1, j), d.load[k - 1]);
  // Element terms - F = loads in the five head equations of every pile.
  for (int il = 1; il <= 3; ++il)
    for (int m = 0; m <= 4; ++m) EXPECT_EQ(s.amat(cm.ifila(cm.nnlcf(il), 2) + m, cm.icolumf(il) + m), cplx(-1, 0));
}

// amat times a full vector holding v(col) at the given columns, row r.
cplx row_times(const farray<cplx, 2>& amat, int r, const std::vector<std::pair<int, double>>& v) {
  cplx sum = 0;
  for (const auto& [col, x] : v) sum += amat(r, col) * x;
  return sum;
}

TEST(CapHeadsInTheSoil, FreeTermsFollowTheCapsRigidMotion) {
  // Under a rigid motion of cap and piles, the soil rows of a capped pile
  // see the pile's motion at their collocation point: the head rows of a
  // head without unknowns of its own (gamma times the head's motion, gamma
  // 1 inside the soil and 0.5 on a boundary element), and the rows of a
  // one-element line's tip point, where the head's share passes through
  // the cap.
  cap_deck d;
  d.piles = {{1, 1, 0.0}, {1.5, 3.2, 0.0}, {3.1, 1.6, 0.0}, {2.6, 2.9, 0.0}};
  d.xc = 2;
  d.yc = 2;
  read_deck(d);
  const double xi = static_cast<double>(-0.95f);
  for (const auto& m : unit_motions(2, 2, 0)) {
    std::vector<std::pair<int, double>> v;
    const auto q = reference_unknowns(1, m);
    for (int j = 1; j <= 6; ++j) v.push_back({reference_column(1, j), q[j - 1]});
    for (int il = 1; il <= 4; ++il) {
      SCOPED_TRACE("pile " + std::to_string(il));
      const int t = cm.nnlci(il), h = cm.nnlcf(il);
      std::vector<std::pair<int, double>> w = v;
      const auto ut = m.head(cm.x(t), cm.y(t), cm.z(t));
      for (int k = 0; k < 5; ++k) w.push_back({cm.icolumu(t) + k, ut[k]});
      const auto um = m.at(cm.x(t + 1), cm.y(t + 1), cm.z(t + 1));
      for (int k = 0; k < 3; ++k) w.push_back({cm.icolumu(t + 1) + k, um[k]});
      system_t s;
      assemble_phi_2(s.amat, s.bmat, il, 0, node_distance(t, h));
      const auto up = m.at(cm.x(t), cm.y(t), cm.z(t) + (1 + xi) / 2 * (cm.z(h) - cm.z(t)));
      for (int r = 0; r < 3; ++r) EXPECT_NEAR(std::abs(row_times(s.amat, cm.ifila(t, 1) + r, w) - up[r]), 0.0, 1e-12);
      if (cm.condensar(il) == referencia) continue;
      mat5x6 mp;
      cap_head_matrix(il, mp);
      const auto uh = m.at(cm.x(h), cm.y(h), cm.z(h));
      for (int flag : {0, 1}) {
        cm.nencs(il) = flag;
        const double gamma = flag == 0 ? 1.0 : 0.5;
        system_t c;
        assemble_ipa_condensar(c.amat, c.bmat, il, mp);
        for (int r = 0; r < 3; ++r)
          EXPECT_NEAR(std::abs(row_times(c.amat, cm.ifila(h, 1) + r, v) - gamma * uh[r]), 0.0, 1e-12);
      }
      cm.nencs(il) = 0;
    }
  }
}

TEST(CapEquilibriumDeath, SecondPileWithoutAKeptUnknownStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  cap_deck d;
  d.piles = {{1, 1, -1.0}, {4, 1.5, -1.0}};
  d.xc = 2;
  d.yc = 2;
  EXPECT_EXIT(
      {
        input_test::stdout_to_stderr();
        read_deck(d);
        cm.condensar(2) = condensado;
        system_t s;
        equilibrio_encepado(s.amat, s.bmat);
      },
      testing::ExitedWithCode(1), input_test::lit(" ERROR EN EQUILIBRIO ENCEPADO\n"));
}

TEST(CapHeadResultsDeath, SecondPileWithoutAKeptUnknownStopsForEveryCappedHead) {
  // The cap's turn about z needs the displacement that its second pile
  // keeps; the first reference head stops too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  cap_deck d;
  d.piles = {{1, 1, -1.0}, {4, 1.5, -1.0}, {2, 3, -1.0}};
  d.xc = 2;
  d.yc = 2;
  for (int il : {1, 3}) {
    SCOPED_TRACE(il);
    EXPECT_EXIT(
        {
          input_test::stdout_to_stderr();
          read_deck(d);
          cm.condensar(2) = condensado;
          system_t s;
          nodal_results r;
          r.allocate(cm.nnmax);
          capped_head_results(s.bmat, il, r);
        },
        testing::ExitedWithCode(1), "^" + input_test::lit(" ERROR AL OBTENER LAS VARIABLES EN OUTPUT\n") + "$");
  }
}

}  // namespace
}  // namespace zk::test
