// Pile heads at grade: a head flagged as lying on a boundary element is
// collocated at a point of the meshed free surface.  The coupling between
// piles must keep the reciprocity of the elastodynamic problem there as it
// does for heads below the surface; the head stiffness must converge as
// the surface mesh around the head is refined, join the stiffness of
// buried heads continuously as the head rises to the surface, and not
// depend on where the head lies among the surface elements.
//
// The reference for a single pile is a second model of the same physics:
// the pile as an elastic cylinder of its true radius, a domain of its own
// joined to the soil by welded interfaces on its shaft and base, its top
// face moved rigidly (a multi-domain boundary-element model without load
// lines, converged to 0.1% between meshes of 6,000 and 9,000 equations),
// its free surface meshed out to 20 d as here.
// A line model of an Euler beam lies up to 2% above it: it leaves out the
// shear deformation of the pile's section.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <vector>

#include "system/cap_runs.hpp"
#include "system/pile_ground.hpp"
#include "system/quadrant_pile.hpp"

namespace zk {
namespace {

using test::head_stiffness;
using test::kAlongX;
using test::quadrant;
using test::quadrant_pile;

// The quadrant pile alone has no coupling of its vertical and horizontal
// motions (its section is symmetric); in the group's sway pattern they are
// coupled through the other three piles, and reciprocity asks K_zx = K_xz.
// The load-line collocation is not symmetric, so the two differ a little
// for any head: the heads half a diameter below the surface, on the same
// mesh, set the tolerance (1.5 times their asymmetry, which is 2 to 5% of
// the scale sqrt(K_xx K_zz) at these frequencies).  Heads on the surface
// must do as well.
TEST(HeadsAtGrade, CrossTermsBetweenPilesStayAsReciprocalAsForBuriedHeads) {
  const std::vector<double> a0 = {0.01, 0.3, 0.8};
  std::vector<double> asymmetry[2];
  const double depths[2] = {0.5, 0.0};
  for (int c = 0; c < 2; ++c) {
    test::read_model(test::ground_input(quadrant_pile(depths[c], a0)));
    for (std::size_t i = 0; i < a0.size(); ++i) {
      const auto k = head_stiffness(static_cast<int>(i) + 1);
      asymmetry[c].push_back(std::abs(k[2][0] - k[0][2]) / std::sqrt(std::abs(k[0][0] * k[2][2])));
    }
  }
  for (std::size_t i = 0; i < a0.size(); ++i)
    EXPECT_LT(asymmetry[1][i], 1.5 * asymmetry[0][i]) << "a0 " << a0[i] << ": heads half a diameter below "
                                                       << asymmetry[0][i];
}


// A floating pile (L/d = 15, Ep/Es = 1000, nu = 0.4, 5% soil damping,
// rho_s/rho_p = 0.7, 8 elements of 1.875 d) at the origin of a quarter
// model, its head `depth` below the surface (0: at grade, flagged as
// lying on a surface element).  The surface: a quarter disk of radius r0
// about the pile's axis (an O-grid of three blocks of 2 x 2 elements) and
// rings doubling in width out to 20 d (rings growing by 1.4 give the same
// stiffnesses within 2e-4).  Units: G = rho_s = d = 1.
constexpr double kNu = 0.4, kLength = 15.0, kOuter = 20.0;
constexpr int kVertical = 1;

int rings_growing_by(double r0, double growth) {
  const double first = 0.5 * r0 * std::pow(0.5, 1.5);  // radial size of the disk's last element
  int m = 1;
  while (first * (std::pow(growth, m) - 1) / (growth - 1) < kOuter - r0) ++m;
  return m;
}

test::ground_model single_pile(double r0, double depth, const std::vector<double>& a0, int signs) {
  const double es = 2 * (1 + kNu);
  test::ground_model g;
  g.mesh = test::disk_on_halfspace(r0, kOuter, 2, rings_growing_by(r0, 2.0), false);
  const int t = test::first_line_node(g);
  auto p = test::round_pile(t, t + 16, {0, 0, -depth - kLength}, {0, 0, -depth}, 1.0, 1000.0 * es);
  p.mass = p.area * (1 / 0.7 - 1);  // the excess over the soil it replaces
  if (depth == 0.0) p.end_flags = {0, 1, 0, 0};
  p.head_end = test::loaded_end({});
  g.deck.piles = {p};
  g.g = 1.0, g.nu = kNu, g.damping = 0.05, g.rho = 1.0;
  g.a0 = a0;
  g.frre = 1.0;
  g.alfa = test::impedance_signs(signs);
  return g;
}

// Head stiffness of the single pile: the sway-rocking block (ux and
// dux/dz) and the vertical term, per frequency.
struct head_terms {
  cplx xx, xr, rx, rr, zz;
};
std::vector<head_terms> single_pile_stiffness(double r0, double depth, const std::vector<double>& a0,
                                              bool vertical = true) {
  std::vector<head_terms> k(a0.size());
  test::read_model(test::ground_input(single_pile(r0, depth, a0, kAlongX)));
  for (std::size_t i = 0; i < a0.size(); ++i) {
    const auto u = test::head_motions(static_cast<int>(i) + 1, {{1, 1}, {1, 4}}, {1});
    const cplx a = u[0][0][0], b = u[1][0][0], c = u[0][0][3], d = u[1][0][3], det = a * d - b * c;
    k[i].xx = d / det, k[i].xr = -b / det, k[i].rx = -c / det, k[i].rr = a / det;
  }
  if (!vertical) return k;
  test::read_model(test::ground_input(single_pile(r0, depth, a0, kVertical)));
  for (std::size_t i = 0; i < a0.size(); ++i)
    k[i].zz = 1.0 / test::head_motions(static_cast<int>(i) + 1, {{1, 3}}, {1})[0][0][2];
  return k;
}

double rel(cplx a, cplx b) { return std::abs(a - b) / std::abs(b); }

// The continuum model's static K_xx (units of G d): head at grade, and
// 0.1 d below the surface.
constexpr double kContinuumAtGrade = 11.90, kContinuumBelow = 12.14;

// The surface nodes inside the pile's section around a head at grade see
// the pile's tractions as the pile's own axis does.  Refining the surface
// then converges: as the elements touching the head shrink from 0.2 d to
// 0.003 d, the static head stiffness keeps every term within 1%, and the
// lateral term stays in the line model's band above the continuum.  (Were
// those nodes to see the plain line integral, which grows like ln(L/rho)
// towards the axis, the lateral terms would grow without limit: K_xx went
// from 12.1 to 13.0 over these meshes, and on to 15.2 with 10 elements.)
TEST(HeadsAtGrade, SinglePileStiffnessConvergesAsTheSurfaceIsRefined) {
  const head_terms coarse = single_pile_stiffness(0.8, 0.0, {0.01})[0];
  const head_terms fine = single_pile_stiffness(0.0125, 0.0, {0.01})[0];
  const struct {
    const char* name;
    cplx c, f;
  } terms[] = {{"K_xx", coarse.xx, fine.xx},
               {"K_xr", coarse.xr, fine.xr},
               {"K_rx", coarse.rx, fine.rx},
               {"K_rr", coarse.rr, fine.rr},
               {"K_zz", coarse.zz, fine.zz}};
  for (const auto& t : terms) EXPECT_LT(rel(t.f, t.c), 0.01) << t.name << ": " << t.c << " then " << t.f;
  for (const cplx k : {coarse.xx, fine.xx}) {
    EXPECT_GT(k.real(), 0.995 * kContinuumAtGrade) << k;
    EXPECT_LT(k.real(), 1.02 * kContinuumAtGrade) << k;
  }
}

// As a buried head rises to the surface its lateral stiffness falls
// smoothly to the stiffness at grade, as the continuum's does (12.92 at
// 0.5 d, 12.48 at 0.25 d, 12.14 at 0.1 d, 11.90 at grade).  The surface
// nodes above a buried head lie in the cylinder that continues the pile
// and take the same mean across the section as the nodes around a head at
// grade.  (Seeing the plain line integral, they made the stiffness fall
// below the continuum's as the head rose, 1.3% at 0.1 d, and jump at
// grade.)
TEST(HeadsAtGrade, LateralStiffnessJoinsTheBuriedHeadsContinuously) {
  const std::vector<double> depths = {0.5, 0.25, 0.1, 0.03, 0.01, 0.0};
  std::vector<double> k;
  for (double depth : depths) k.push_back(single_pile_stiffness(0.8, depth, {0.01}, false)[0].xx.real());
  for (std::size_t i = 1; i < depths.size(); ++i)
    EXPECT_LT(k[i], k[i - 1]) << "head " << depths[i] << " d below the surface against " << depths[i - 1] << " d";
  EXPECT_NEAR(k[5], k[4], 0.02 * k[4]) << "at grade against 0.01 d below";
  EXPECT_GT(k[2], 0.995 * kContinuumBelow);
  EXPECT_LT(k[2], 1.02 * kContinuumBelow);
}

// A head at grade inside an element, close to one of its corner nodes or
// to one of its sides, or on a side, gives what a head at the node gives,
// moved as the group's geometry moves it.  The quadrant pile (8 elements)
// under a surface whose elements meet at (2.5, 2.5) with sides of 0.83 d,
// a0 = 0.8: from the head at the node, the head forces of the group's
// sway (Fx, and the vertical force Fz the sway induces) change with the
// position as those of the same pile 0.1 d below the surface change over
// the same moves (the buried head is far enough from the surface elements
// for any position).  The moves stay within 0.1 d, where the forces change
// with the position by a few percent and the change adds to the small
// difference between the two depths.  Were the surface node inside the
// pile's section to see the plain line integral, a head 0.003 d from the
// node would be off by 9% in Fx and by a factor of five in Fz.
TEST(HeadsAtGrade, HeadForcesFollowTheHeadsPositionAmongTheSurfaceElements) {
  quadrant q;
  q.mesh = test::graded_about(2.5, 0.83, 10.0);
  q.elements = 8;
  const struct {
    const char* where;
    double x, y;
  } positions[] = {{"on the node", 2.5, 2.5},
                   {"inside, 0.003 d from the node", 2.502, 2.498},
                   {"inside, 0.014 d from the node", 2.51, 2.49},
                   {"on a side, 0.01 d from the node", 2.5, 2.49},
                   {"on a side, 0.1 d from the node", 2.5, 2.4},
                   {"inside, 0.002 d from a side", 2.502, 2.4}};
  std::vector<cplx> fx[2], fz[2];
  const double depths[2] = {0.0, 0.1};
  for (const auto& p : positions)
    for (int c = 0; c < 2; ++c) {
      q.x = p.x, q.y = p.y;
      test::read_model(test::ground_input(quadrant_pile(depths[c], {0.8}, q)));
      const auto k = head_stiffness(1);
      fx[c].push_back(k[0][0]);
      fz[c].push_back(k[2][0]);
    }
  for (std::size_t i = 1; i < std::size(positions); ++i) {
    SCOPED_TRACE(positions[i].where);
    const cplx moved_fx = fx[1][i] - fx[1][0], moved_fz = fz[1][i] - fz[1][0];
    EXPECT_LT(std::abs(fx[0][i] - fx[0][0] - moved_fx), 0.02 * std::abs(fx[0][0])) << fx[0][i] << " at the node "
                                                                                   << fx[0][0];
    EXPECT_LT(std::abs(fz[0][i] - fz[0][0] - moved_fz), 0.1 * std::abs(fz[0][0])) << fz[0][i] << " at the node "
                                                                                  << fz[0][0];
  }
}

// Head forces of the quadrant pile (8 elements, a0 = 0.8) under a surface
// whose elements meet at (2.5, 2.5) with sides of 0.83 d, its head at
// (x, y) `depth` below the surface: Fx and the vertical force Fz under the
// group's sway, and K_zz.
struct head_forces {
  cplx fx, fz, kzz;
};
head_forces head_forces_at(double x, double y, double depth) {
  quadrant q;
  q.mesh = test::graded_about(2.5, 0.83, 10.0);
  q.elements = 8;
  q.x = x, q.y = y;
  test::read_model(test::ground_input(quadrant_pile(depth, {0.8}, q)));
  const auto k = head_stiffness(1);
  return {k[0][0], k[2][0], k[2][2]};
}

// Every term of the head forces f at `depth` within the relative tolerance
// tol of the line through the forces fa and fb of the heads at depths a
// and b.
void expect_on_line(double depth, const head_forces& f, double a, const head_forces& fa, double b,
                    const head_forces& fb, double tol) {
  const double t = (depth - a) / (b - a);
  const struct {
    const char* name;
    cplx got, line;
  } terms[] = {{"Fx", f.fx, fa.fx + t * (fb.fx - fa.fx)},
               {"Fz", f.fz, fa.fz + t * (fb.fz - fa.fz)},
               {"K_zz", f.kzz, fa.kzz + t * (fb.kzz - fa.kzz)}};
  for (const auto& term : terms)
    EXPECT_LT(rel(term.got, term.line), tol) << term.name << " at " << depth << " d: " << term.got << ", line "
                                             << term.line;
}

// A head just below the free surface, inside a surface element of 0.83 d,
// lies nearer the element than the gathered near-singular rule reaches
// accurately: within a tenth of the element's size the element is
// integrated about the head's foot on it.  The head forces then follow
// those of deeper heads (0.03 d and 0.06 d) extrapolated linearly to the
// head's depth, within 1% for Fx, the vertical force Fz that the sway
// induces and K_zz.  (Integrated by the gathered rule, a head 1e-4 d below
// the surface was 12% off in Fx, 6% in K_zz and 45% in Fz.)
TEST(HeadsAtGrade, HeadsJustBelowTheSurfaceFollowTheDeeperHeads) {
  const head_forces a = head_forces_at(2.9, 2.7, 0.03), b = head_forces_at(2.9, 2.7, 0.06);
  for (double depth : {1e-3, 1e-4}) expect_on_line(depth, head_forces_at(2.9, 2.7, depth), 0.03, a, 0.06, b, 0.01);
}

struct head_position {
  const char* name;
  double x, y;
};
void PrintTo(const head_position& p, std::ostream* os) { *os << p.name; }
class HeadsAcrossTheNearRule : public testing::TestWithParam<head_position> {};

// The head forces change smoothly with the head's depth where the
// integration of the element above changes rule: from 0.008 d to 0.02 d
// below the element of 0.83 d every term lies within 0.5% of the chord
// between the heads at 0.005 d and 0.03 d, the head inside the element or
// on the side between two.  (With the rule changing a hundredth of the
// element's size from it, 0.0083 d, the gathered rule's error made the
// heads step there: Fz was 1.6% off the chord at 0.01 d inside the
// element and 1.0% on the side.)
TEST_P(HeadsAcrossTheNearRule, HeadForcesStayOnTheChordOfTheShallowAndDeeperHeads) {
  const head_position& p = GetParam();
  const head_forces shallow = head_forces_at(p.x, p.y, 0.005), deep = head_forces_at(p.x, p.y, 0.03);
  for (double depth : {0.008, 0.01, 0.012, 0.02})
    expect_on_line(depth, head_forces_at(p.x, p.y, depth), 0.005, shallow, 0.03, deep, 0.005);
}

INSTANTIATE_TEST_SUITE_P(HeadsAtGrade, HeadsAcrossTheNearRule,
                         testing::Values(head_position{"InsideAnElement", 2.9, 2.7},
                                         head_position{"OnTheSideBetweenTwo", 2.7, 2.5}),
                         [](const testing::TestParamInfo<head_position>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zk
