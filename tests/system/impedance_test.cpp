// Whole runs of impedance problems: a rigid disk on the surface of an
// elastic half-space, modelled as a quarter with the symmetry signs of each
// motion, at a frequency close to zero, against the closed-form static
// stiffnesses of a rigid disk.
#include <gtest/gtest.h>

#include <cstdio>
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

TEST(ImpedanceRuns, StaticStiffnessesOfARigidDisk) {
  const double a = 1.0, g = 1.0, nu = 0.25;
  const auto mesh = test::disk_on_halfspace(a, std::getenv("ZR") ? atof(std::getenv("ZR")) : 8.0 * a, std::getenv("ZN") ? atoi(std::getenv("ZN")) : 3, std::getenv("ZM") ? atoi(std::getenv("ZM")) : 6);
  struct Case {
    int type;
    double closed_form;  // in units of G a or G a^3
    double tol;
  } cases[] = {
      {1, 4.0 / (1 - nu), 0.05},
      {5, 8.0 / (2 - nu), 0.05},
      {2, 8.0 / (2 - nu), 0.05},
      {3, 8.0 / (3 * (1 - nu)), 0.06},
      {4, 16.0 / 3.0, 0.05},
  };
  for (const auto& c : cases) {
    test::impedance_run r;
    r.g = g;
    r.nu = nu;
    r.iproblemtype = c.type;
    auto [k, x] = run_impedance(mesh, r, "disk" + std::to_string(c.type));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_NEAR(k[0].re / c.closed_form, 1.0, c.tol) << "motion " << c.type << ": " << k[0].re;
    std::printf("motion %d ratio %.4f im %.3e\n", c.type, k[0].re / c.closed_form, k[0].im);
  }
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
  const int n = std::getenv("ZN") ? atoi(std::getenv("ZN")) : 3;
  const auto mesh = test::disk_on_halfspace(a, 8.0 * a, n, 6);
  test::impedance_run r;
  r.g = g;
  r.nu = nu;
  test::surface_loading load;
  load.kode = {1, 1, 1};
  load.value = {0.0, 0.0, -p};
  const int centre = 1, edge = 2 * n + 1;  // disk nodes (0, 0) and (a, 0)
  load.output_nodes = {centre, edge};
  const std::string dir = test::scratch_dir("boussinesq");
  std::ofstream(dir + "/model.dat") << test::surface_input(mesh, r, load);
  auto res = test::run_solver({"-f", "model.dat"}, dir);
  ASSERT_EQ(res.status, 0) << res.err;
  auto v = read_node_results(dir + "/model.dat.sn.txt");
  ASSERT_EQ(v.size(), 2u);
  const double w0 = -p * a * (1 - nu) / g, wa = 2.0 / M_PI * w0;
  std::printf("centre %.5f (%.5f) edge %.5f (%.5f)\n", v[centre][11], w0, v[edge][11], wa);
  EXPECT_NEAR(v[centre][11] / w0, 1.0, 0.03);
  EXPECT_NEAR(v[edge][11] / wa, 1.0, 0.03);
}

}  // namespace
}  // namespace zk
