// Whole runs of loads inside the ground: a point source below a meshed free
// surface against the static solution of a point load in a half-space (at
// the surface nodes and at internal points just below them), a
// short known line load against a point source of the same resultant, a
// line on a plane of symmetry counted with its image, and internal
// collocation points solved with the system against the displacements
// computed afterwards at the same points.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "system/pile_ground.hpp"
#include "system/run_files.hpp"

namespace zk {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kG = 1.0, kNu = 0.25;

// Surface displacement (radial, vertical; z up) of a half-space under a
// downward point force P at depth c, at horizontal distance r.  By
// reciprocity it is the displacement at depth c of the surface loads
// conjugate to it: Boussinesq's vertical and Cerruti's horizontal point
// force, u_z = P [2(1 - nu) + c^2/R^2] / (4 pi G R) downwards and
// u_r = P r [c/R^2 + (1 - 2 nu)/(R + c)] / (4 pi G R) towards the axis.
std::array<double, 2> surface_under_deep_load(double P, double c, double r) {
  const double R = std::sqrt(r * r + c * c), f = P / (4 * kPi * kG * R);
  return {-f * r * (c / (R * R) + (1 - 2 * kNu) / (R + c)), -f * (2 * (1 - kNu) + c * c / (R * R))};
}

// Flat ground meshed out to 8 times the depth c of the loads, one
// viscoelastic half-space, a0 = 1e-3 (static), symmetry of a vertical load.
test::model_desc ground(int nnmax) {
  test::model_desc m;
  m.a0 = {1e-3};
  m.media = test::solid_media(kG, kNu, 0.0, 1.0);
  m.contour_types = {22};
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  m.nnmax = nnmax;
  return m;
}

std::string point_source(double depth, double force_z) {
  std::ostringstream f;
  f.precision(17);
  f << "0 0 " << -depth << "\n(0,0)\n(0,0)\n(" << force_z << ",0)\n";
  return f.str();
}

// Load-line mode and records of one vertical line of three nodes from
// (x, y, top - length) to (x, y, top), nodes first..first+2.
std::string one_line(int mode, int first, double x, double y, double top, double length) {
  std::ostringstream f;
  f.precision(17);
  f << mode << "\n1 1\n1 1\n" << first << " " << first + 2 << "\n0 0 0 0\n"
    << x << " " << x << "\n" << y << " " << y << "\n" << top - length << " " << top << "\n";
  return f.str();
}

// The known load q_z at the three nodes of the line.
std::string uniform_qz(double q) {
  std::ostringstream f;
  f.precision(17);
  for (int k = 0; k < 3; ++k) f << "(0,0) (0,0) (" << q << ",0)\n";
  return f.str();
}

TEST(GroundLoadRuns, PointSourceBelowTheSurfaceMatchesTheHalfSpaceSolution) {
  const double c = 1.0, P = 1.0;
  const auto mesh = test::graded_square(0.25, 8.0 * c, 6);
  test::model_desc m = ground(static_cast<int>(mesh.nodes.size()));
  m.load_lines = "3\n";
  m.loads = point_source(c, -P);
  // Internal points just below the surface: the source's own field is part
  // of their displacement.
  const std::vector<std::array<double, 2>> below = {{1.0, 0.5}, {0.3, 1.5}, {2.0, 1.2}};
  for (const auto& p : below) m.internal_points.push_back({1, p[0], p[1], -0.02 * c});
  const std::string dir = test::run_model_in(mesh, m, "point_source");
  const auto v = test::read_boundary_nodes(dir + "/model.dat.sn.txt");
  const auto pts = test::read_internal_points(dir + "/model.dat.spi.txt");
  ASSERT_EQ(v.size(), mesh.nodes.size());
  ASSERT_EQ(pts.size(), below.size());
  for (std::size_t i = 0; i < below.size(); ++i) {
    const double rr = std::hypot(below[i][0], below[i][1]);
    const auto e = surface_under_deep_load(P, c, rr);
    const auto& u = pts.at(static_cast<int>(i) + 1).u;
    EXPECT_LT(std::abs(u[2] - e[1]), 0.05 * std::abs(e[1])) << "point " << i + 1;
    EXPECT_LT(std::abs(u[0] - e[0] * below[i][0] / rr), 0.05 * std::abs(e[1])) << "point " << i + 1;
  }
  int checked = 0;
  for (const auto& [n, r] : v) {
    const double rr = std::hypot(r.x, r.y);
    if (rr > 3 * c) continue;
    const auto e = surface_under_deep_load(P, c, rr);
    const double scale = std::abs(e[1]);
    EXPECT_LT(std::abs(r.u[2] - e[1]), 0.05 * scale) << "node " << n << " r " << rr;
    if (rr > 1e-9) {
      EXPECT_LT(std::abs(r.u[0] - e[0] * r.x / rr), 0.05 * scale) << "node " << n;
      EXPECT_LT(std::abs(r.u[1] - e[0] * r.y / rr), 0.05 * scale) << "node " << n;
    }
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

// A short vertical line of length L carrying q_z L = -P, and a point force
// -P at its middle: their fields differ by O((L/d)^2) at distance d, and so
// do the surface displacements.  The same line on the plane x = 0 at y0 is
// counted with its mirror image at -y0: the surface moves as under two
// point loads.
TEST(GroundLoadRuns, ShortKnownLineLoadActsAsItsResultant) {
  const double c = 1.0, P = 1.0, L = 0.1;
  const auto mesh = test::graded_square(0.25, 8.0 * c, 6);
  const int first = static_cast<int>(mesh.nodes.size()) + 1;
  test::model_desc point = ground(first + 2);
  point.load_lines = "3\n";
  point.loads = point_source(c, -P);
  const auto vp = test::run_model(mesh, point, "line_point");
  test::model_desc line = ground(first + 2);
  line.load_lines = one_line(2, first, 0.0, 0.0, -c + L / 2, L);
  line.loads = uniform_qz(-P / L);
  const auto vl = test::run_model(mesh, line, "line_axis");
  ASSERT_EQ(vp.size(), mesh.nodes.size());
  ASSERT_EQ(vl.size(), mesh.nodes.size());
  for (const auto& [n, r] : vp) {
    const double d = std::sqrt(r.x * r.x + r.y * r.y + c * c);
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_LT(std::abs(vl.at(n).u[k] - r.u[k]), (L / d) * (L / d) * std::abs(r.u[2])) << "node " << n;
  }

  const double y0 = 0.8;
  test::model_desc mirrored = ground(first + 2);
  mirrored.load_lines = one_line(2, first, 0.0, y0, -c + L / 2, L);
  mirrored.loads = uniform_qz(-P / L);
  const auto vm = test::run_model(mesh, mirrored, "line_plane");
  ASSERT_EQ(vm.size(), mesh.nodes.size());
  for (const auto& [n, r] : vm) {
    if (std::hypot(r.x, r.y) > 3 * c) continue;
    std::array<double, 3> e{};
    for (const double ys : {y0, -y0}) {
      const double dx = r.x, dy = r.y - ys, rr = std::hypot(dx, dy);
      const auto s = surface_under_deep_load(P, c, rr);
      if (rr > 1e-9) e[0] += s[0] * dx / rr, e[1] += s[0] * dy / rr;
      e[2] += s[1];
    }
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_LT(std::abs(r.u[k] - e[k]), 0.05 * std::abs(e[2])) << "node " << n << " " << k;
  }
}

// Known loads with internal collocation points: the displacements solved
// for at the points are those that the internal-point representation gives
// there afterwards from the boundary solution.
TEST(GroundLoadRuns, InternalCollocationPointsAgreeWithTheInternalPoints) {
  const double c = 1.0, L = 0.4;
  const auto mesh = test::graded_square(0.25, 8.0 * c, 6);
  const int first = static_cast<int>(mesh.nodes.size()) + 1, pa = first + 3;
  const std::vector<std::array<double, 3>> at = {{0.5, 0.3, -0.5}, {0.2, 0.0, -1.6}, {1.5, 1.0, -0.2}};
  test::model_desc m = ground(pa + 2);
  std::ostringstream lines;
  lines.precision(17);
  lines << one_line(4, first, 0.0, 0.0, -c + L / 2, L) << at.size() << "\n";
  for (std::size_t p = 0; p < at.size(); ++p) lines << pa + p << " " << at[p][0] << " " << at[p][1] << " " << at[p][2] << "\n";
  m.load_lines = lines.str();
  m.all_output_nodes = false;
  for (std::size_t p = 0; p < at.size(); ++p) m.output_nodes.push_back(pa + static_cast<int>(p));
  std::ostringstream q;
  q << "(0.2,0) (0,0) (-1,0.1)\n(0,0) (0.3,0) (-2,0)\n(0,0) (0,0) (-1,0)\n";
  m.loads = q.str();
  for (const auto& p : at) m.internal_points.push_back({1, p[0], p[1], p[2]});
  const std::string dir = test::run_model_in(mesh, m, "collocation_points");
  const auto solved = test::read_boundary_nodes(dir + "/model.dat.sn.txt");
  const auto computed = test::read_internal_points(dir + "/model.dat.spi.txt");
  ASSERT_EQ(solved.size(), at.size());
  ASSERT_EQ(computed.size(), at.size());
  for (std::size_t p = 0; p < at.size(); ++p) {
    const auto& us = solved.at(pa + static_cast<int>(p)).u;
    const auto& uc = computed.at(static_cast<int>(p) + 1).u;
    double scale = 0;
    for (const auto& v : us) scale = std::max(scale, std::abs(v));
    EXPECT_GT(scale, 1e-3);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_LT(std::abs(uc[k] - us[k]), 1e-9 * scale) << "point " << p + 1 << " " << k;
  }
}

}  // namespace
}  // namespace zk
