// Models meshed whole across x = 0 or y = 0.  A row of symmetry signs that
// is all zero declares no plane of symmetry: nothing is mirrored across
// that plane, and a node lying on it is an ordinary node.  Moving such a
// model in plan changes nothing physical, and a half or whole mesh made of
// a quarter mesh and its mirror images gives the quarter's results.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "system/cap_runs.hpp"
#include "system/pile_ground.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

constexpr std::array<double, 4> kNoPlane = {0, 0, 0, 0};

// Real and imaginary parts of the first record of an impedance file.
std::array<double, 2> first_impedance(const std::string& path) {
  std::array<double, 2> k = {0, 0};
  double a0 = 0;
  const auto lines = test::lines_of(test::read_file(path));
  EXPECT_FALSE(lines.empty()) << path;
  if (!lines.empty()) {
    EXPECT_EQ(std::sscanf(lines[0].c_str(), "%lf %lf %lf", &a0, &k[0], &k[1]), 3);
  }
  return k;
}

// The impedance of a rigid disk (unit radius, free surface to radius 3)
// for one motion, on a mesh that the signs complete to the whole disk.
std::array<double, 2> disk_impedance(const test::mesh_t& mesh, int type,
                                     const std::array<std::array<double, 4>, 2>& alfa,
                                     const std::string& name) {
  test::impedance_run r;
  r.a0 = {0.5};
  r.iproblemtype = type;
  test::surface_loading load;
  load.iproblemtype = type;
  load.alfa = alfa;
  const std::string dir = test::scratch_dir(name);
  std::ofstream(dir + "/disk.dat") << test::surface_input(mesh, r, load);
  const auto res = test::run_solver({"-f", "disk.dat"}, dir);
  EXPECT_EQ(res.status, 0) << name << res.err;
  return first_impedance(dir + "/fort.7");
}

// The vertical and rocking impedances of a rigid disk at a0 = 0.5: the
// quarter mesh with its signs, the half mesh (mirrored in x = 0, only
// y = 0 a plane of symmetry) and the whole mesh (no plane) agree.  Before,
// a whole mesh counted the elements at its nodes on x = 0 and y = 0 a
// second time, mirrored, and every mesh was taken for a quarter.
TEST(SymmetryPlanes, HalfAndWholeDisksGiveTheQuarterImpedances) {
  const test::mesh_t quarter = test::disk_on_halfspace(1.0, 3.0, 1, 2);
  const test::mesh_t half = test::mirrored(quarter, true, false), whole = test::mirrored(quarter, true, true);
  for (int type : {1, 6}) {
    SCOPED_TRACE("motion " + std::to_string(type));
    const auto signs = test::impedance_signs(type);
    const auto k4 = disk_impedance(quarter, type, signs, "disk_quarter");
    const auto k2 = disk_impedance(half, type, {signs[0], kNoPlane}, "disk_half");
    const auto k1 = disk_impedance(whole, type, {kNoPlane, kNoPlane}, "disk_whole");
    const double scale = std::hypot(k4[0], k4[1]);
    EXPECT_GT(scale, 1.0);
    for (int p = 0; p < 2; ++p) {
      EXPECT_NEAR(k2[p], k4[p], 1e-6 * scale);
      EXPECT_NEAR(k1[p], k4[p], 1e-6 * scale);
    }
  }
}

// A pile (d = 1, L = 5, Ep/Es = 1000) whose head lies half a diameter below
// a flat free surface, under a unit horizontal and a unit vertical head
// force at a0 = 0.5: the five head motions for each force.
std::vector<test::head_motion> pile_head_motions(const test::mesh_t& ground, double px, double py,
                                                 const std::array<std::array<double, 4>, 2>& alfa,
                                                 const std::vector<test::head_load>& loads) {
  test::ground_model m;
  m.mesh = ground;
  m.damping = 0.05;
  m.a0 = {0.5};
  m.frre = std::sqrt(1.0 / 2.5);  // Vs / d with G = 1/2.5, rho = 1
  m.g = 1.0 / 2.5;
  m.alfa = alfa;
  const int tip = test::first_line_node(m);
  auto p = test::round_pile(tip, tip + 8, {px, py, -5.5}, {px, py, -0.5}, 1.0, 1000.0);
  p.head_end = test::loaded_end({});
  m.deck.piles = {p};
  test::read_model(test::ground_input(m));
  std::vector<test::head_motion> u;
  for (const auto& per_load : test::head_motions(1, loads, {1})) u.push_back(per_load[0]);
  return u;
}

double largest(const std::vector<test::head_motion>& u) {
  double m = 0;
  for (const auto& v : u)
    for (const auto& c : v) m = std::max(m, std::abs(c));
  return m;
}

// A whole model (a free surface of 16 elements around the pile, no plane
// of symmetry) centred at the origin, where its nodes lie on x = 0 and
// y = 0, and moved 100 diameters away: the head motions agree; so do those
// of the quarter model with the signs of each force.
TEST(SymmetryPlanes, WholeModelWithAPileDoesNotMoveWithTheOrigin) {
  const test::mesh_t quarter = test::graded_square(0.5, 4.0, 2);
  const test::mesh_t whole = test::mirrored(quarter, true, true);
  const std::vector<test::head_load> loads = {{1, 1}, {1, 3}};
  const auto centred = pile_head_motions(whole, 0, 0, {kNoPlane, kNoPlane}, loads);
  const auto away = pile_head_motions(test::moved(whole, 100, 100), 100, 100, {kNoPlane, kNoPlane}, loads);
  const auto sway = pile_head_motions(quarter, 0, 0, test::impedance_signs(5), {{1, 1}});
  const auto heave = pile_head_motions(quarter, 0, 0, test::impedance_signs(1), {{1, 3}});
  const double tol = 1e-6 * largest(centred);
  ASSERT_GT(largest(centred), 0.1);
  for (std::size_t l = 0; l < 2; ++l)
    for (std::size_t d = 0; d < 5; ++d) {
      SCOPED_TRACE("load " + std::to_string(l + 1) + ", motion " + std::to_string(d + 1));
      EXPECT_NEAR(std::abs(away[l][d] - centred[l][d]), 0, tol);
      const cplx quarter_value = l == 0 ? sway[0][d] : heave[0][d];
      EXPECT_NEAR(std::abs(quarter_value - centred[l][d]), 0, tol);
    }
}

// The vertical motion of a rigid cap at the origin (mass 1) under a unit
// vertical load, on piles (d = 1, L = 5, Ep/Es = 1000) whose heads lie on
// the planes x = 0 and y = 0, 2.5 d from the centre, half a diameter below
// the surface, at a0 = 0.5.
cplx cap_heave(const test::mesh_t& ground, const std::vector<test::deck_pile>& heads,
               const std::array<std::array<double, 4>, 2>& alfa) {
  test::cap_deck cap;
  cap.piles = heads;
  cap.zc = -0.5;
  cap.m = 1.0, cap.ix = cap.iy = cap.ia = 1.0;
  cap.alfa1 = alfa[0], cap.alfa2 = alfa[1];
  test::group_piles gp;
  gp.d = 1.0, gp.length = 5.0, gp.e = 1000.0, gp.elements = 2, gp.tip = test::free_end();
  auto g = test::capped_ground(cap, gp, ground);
  g.damping = 0.05;
  g.a0 = {0.5};
  test::read_model(test::ground_input(g));
  return test::centre_motion(test::unit_cap_loads(1), 3)[2];
}

// A cap straddling the planes: its heads on a plane are their own mirror
// there, and the others are completed by the images of the planes of
// symmetry only.  A quarter (both planes), a half (y = 0 a plane of
// symmetry, the mesh whole across x = 0) and a whole model give one cap.
TEST(SymmetryPlanes, CapOnThePlanesIsTheSameInQuarterHalfAndWholeModels) {
  const test::mesh_t quarter = test::graded_square(0.5, 6.0, 2);
  const auto signs = test::impedance_signs(1);
  const test::deck_pile px = {2.5, 0, -0.5}, py = {0, 2.5, -0.5}, mx = {-2.5, 0, -0.5}, my = {0, -2.5, -0.5};
  const cplx u4 = cap_heave(quarter, {px, py}, signs);
  const cplx u2 = cap_heave(test::mirrored(quarter, true, false), {px, py, mx}, {signs[0], kNoPlane});
  const cplx u1 = cap_heave(test::mirrored(quarter, true, true), {px, py, mx, my}, {kNoPlane, kNoPlane});
  EXPECT_NEAR(std::abs(u2 - u4), 0, 1e-6 * std::abs(u4));
  EXPECT_NEAR(std::abs(u1 - u4), 0, 1e-6 * std::abs(u4));
}

}  // namespace
}  // namespace zk
