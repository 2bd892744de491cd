// Whole runs of impedance problems: a rigid disk on the surface of an
// elastic half-space, modelled as a quarter with the symmetry signs of each
// motion, at a frequency close to zero, against the closed-form static
// stiffnesses of a rigid disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "system/mesh_builder.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

struct impedance_value {
  double a0, re, im;
};

std::vector<impedance_value> read_impedance_file(const std::string& path) {
  std::vector<impedance_value> v;
  for (const auto& l : test::lines_of(test::read_file(path))) {
    impedance_value r{};
    if (std::sscanf(l.c_str(), "%lf %lf %lf", &r.a0, &r.re, &r.im) == 3) v.push_back(r);
  }
  return v;
}

// Runs one impedance motion and returns the records of fort.7 and fort.8.
std::pair<std::vector<impedance_value>, std::vector<impedance_value>> run_impedance(const test::mesh_t& mesh,
                                                                                   const test::impedance_run& r,
                                                                                   const std::string& name) {
  const std::string dir = test::scratch_dir(name);
  std::ofstream(dir + "/model.dat") << test::impedance_input(mesh, r);
  auto res = test::run_solver({"-f", "model.dat"}, dir);
  EXPECT_EQ(res.status, 0) << res.out.substr(res.out.size() > 2000 ? res.out.size() - 2000 : 0) << res.err;
  return {read_impedance_file(dir + "/fort.7"), read_impedance_file(dir + "/fort.8")};
}

// Closed-form static stiffnesses of a rigid disk (units G a and G a^3).  The
// foundation is welded to the ground; at nu close to 1/2 the coupling of
// normal and shear tractions vanishes and the welded disk has the stiffness
// of the smooth one.
double disk_stiffness(int type, double nu) {
  switch (type) {
    case 1: return 4.0 / (1 - nu);
    case 2: case 5: return 8.0 / (2 - nu);
    case 3: case 6: return 8.0 / (3 * (1 - nu));
    case 4: return 16.0 / 3.0;
  }
  return 0;
}

test::impedance_run static_run(int type, double nu) {
  test::impedance_run r;
  r.g = 1.0;
  r.nu = nu;
  r.iproblemtype = type;
  return r;
}

TEST(ImpedanceRuns, StaticStiffnessesOfARigidDisk) {
  const double nu = 0.45;
  const auto mesh = test::disk_on_halfspace(1.0, 8.0, 3, 6);
  for (int type : {1, 2, 3, 4, 5, 6}) {
    auto [k, x] = run_impedance(mesh, static_run(type, nu), "disk" + std::to_string(type));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].a0, 0.01);
    EXPECT_NEAR(k[0].re / disk_stiffness(type, nu), 1.0, 0.02) << "motion " << type;
    // The pairs of horizontal and rocking motions are coupled; their
    // coupling terms obey reciprocity (checked below), the others have none.
    EXPECT_EQ(x.size(), (type == 1 || type == 4) ? 0u : 1u) << "motion " << type;
  }
}

TEST(ImpedanceRuns, ErrorFallsAsTheMeshIsRefined) {
  for (int type : {1, 3}) {
    double err[2];
    for (int i = 0; i < 2; ++i) {
      const auto mesh = test::disk_on_halfspace(1.0, 8.0, 2 + 2 * i, 6 + 2 * i);
      auto [k, x] = run_impedance(mesh, static_run(type, 0.45), "refine" + std::to_string(type * 10 + i));
      ASSERT_EQ(k.size(), 1u);
      err[i] = std::fabs(k[0].re / disk_stiffness(type, 0.45) - 1.0);
    }
    EXPECT_LT(err[1], 0.7 * err[0]) << "motion " << type;
  }
}

TEST(ImpedanceRuns, WeldedDiskAtModeratePoissonRatio) {
  // Vertical stiffness of a welded rigid disk: 4 G a ln(3 - 4 nu) / (1 - 2 nu),
  // about 4% above the smooth disk at nu = 1/4.
  const double nu = 0.25;
  const auto mesh = test::disk_on_halfspace(1.0, 8.0, 3, 6);
  auto [k, x] = run_impedance(mesh, static_run(1, nu), "welded");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_NEAR(k[0].re / (4.0 * std::log(3 - 4 * nu) / (1 - 2 * nu)), 1.0, 0.02);
}

TEST(ImpedanceRuns, CouplingTermsAreReciprocal) {
  // The moment of a unit slide equals the force of a unit rotation about the
  // same point; the collocation method is not symmetric, so the two agree to
  // the discretisation error.
  const auto mesh = test::disk_on_halfspace(1.0, 8.0, 3, 6);
  auto sliding = static_run(5, 0.3), rocking = static_run(6, 0.3);
  auto [ks, xs] = run_impedance(mesh, sliding, "slide");
  auto [kr, xr] = run_impedance(mesh, rocking, "rock");
  ASSERT_EQ(xs.size(), 1u);
  ASSERT_EQ(xr.size(), 1u);
  EXPECT_GT(std::fabs(xs[0].re), 0.05 * ks[0].re);
  EXPECT_NEAR(xs[0].re / xr[0].re, 1.0, 0.02);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Columns of a boundary-node record: ifr, a0, frre, node, x, y, z, then
// re/im of u1, u2, u3, t1, t2, t3, un, tau.
std::map<int, std::vector<double>> read_node_results(const std::string& path) {
  std::map<int, std::vector<double>> out;
  for (const auto& l : test::lines_of(test::read_file(path))) {
    std::istringstream s(l);
    std::vector<double> v;
    double d;
    while (s >> d) v.push_back(d);
    if (v.size() == 23) out[static_cast<int>(v[3])] = v;
  }
  return out;
}

TEST(SurfaceLoadRuns, UniformPressureOnACircleMatchesBoussinesq) {
  const double a = 1.0, g = 1.0, nu = 0.25, p = 1.0;
  const int n = 3;
  const auto mesh = test::disk_on_halfspace(a, 8.0 * a, n, 6);
  test::impedance_run r;
  r.g = g;
  r.nu = nu;
  test::surface_loading load;
  load.kode = {1, 1, 1};
  load.value = {0.0, 0.0, -p};
  // The disk's nodes at (0, 0) and (a, 0) (the first node at the rim point
  // belongs to the disk, its double to the free surface).
  auto node_at = [&](double x, double y) {
    for (std::size_t k = 0; k < mesh.nodes.size(); ++k)
      if (std::fabs(mesh.nodes[k].x - x) < 1e-12 && std::fabs(mesh.nodes[k].y - y) < 1e-12) return int(k) + 1;
    return 0;
  };
  const int centre = node_at(0, 0), edge = node_at(a, 0);
  load.output_nodes = {centre, edge};
  const std::string dir = test::scratch_dir("boussinesq");
  std::ofstream(dir + "/model.dat") << test::surface_input(mesh, r, load);
  auto res = test::run_solver({"-f", "model.dat"}, dir);
  ASSERT_EQ(res.status, 0) << res.err;
  auto v = read_node_results(dir + "/model.dat.sn.txt");
  ASSERT_EQ(v.size(), 2u);
  const double w0 = -p * a * (1 - nu) / g, wa = 2.0 / M_PI * w0;
  EXPECT_NEAR(v[centre][11] / w0, 1.0, 0.03);
  EXPECT_NEAR(v[edge][11] / wa, 1.0, 0.03);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(BundledExample, RunsToTheEndWithOneImpedanceRecordPerFrequency) {
  const std::string dir = test::scratch_dir("bundled");
  std::ofstream(dir + "/surface_foundation.dat")
      << test::read_file(std::string(ZELKORA_SOURCE_DIR) + "/examples/surface_foundation.dat");
  auto res = test::run_solver({"-f", "surface_foundation.dat"}, dir);
  ASSERT_EQ(res.status, 0) << res.err;
  auto k = read_impedance_file(dir + "/fort.7");
  ASSERT_EQ(k.size(), 3u);
  // Normalised by the static stiffness of the smooth disk: the welded disk
  // is a few percent stiffer, and the dynamic stiffness falls slowly with a0.
  EXPECT_NEAR(k[0].re, 1.0, 0.08);
  for (const auto& r : k) EXPECT_GT(r.im, 0.0);  // radiation and material damping
}

}  // namespace
}  // namespace zk
