// Displacements at internal points: whole runs of flat ground under a
// vertically incident wave, in one stratum and in a layer over a
// half-space, whose points must show the layered free field (derived here
// from the wave equation of each stratum); the records of the file, their
// layout and order, and their creation and appending.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "system/run_files.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;

struct stratum {
  double g, nu, damping, rho;
  cplx mu() const { return g * cplx(1.0, 2.0 * damping); }
  cplx modulus(bool sh) const {  // shear modulus (SH) or P-wave modulus (P)
    return sh ? mu() : 2.0 * mu() * (1.0 - nu) / (1.0 - 2.0 * nu);
  }
  cplx k(bool sh, double w) const { return w * std::sqrt(rho / modulus(sh)); }
};

// The vertical free field of unit surface motion at depth d: cos(k1 d) in
// the top stratum of thickness h; below it the solution of u'' + k2^2 u = 0
// that carries the displacement and the traction M u' of the top stratum
// across the interface.
cplx layered_field(const stratum& top, const stratum& base, double h, bool sh, double w, double d) {
  const cplx k1 = top.k(sh, w);
  if (d <= h) return std::cos(k1 * d);
  const cplx k2 = base.k(sh, w), m1 = top.modulus(sh), m2 = base.modulus(sh);
  return std::cos(k1 * h) * std::cos(k2 * (d - h)) - m1 * k1 * std::sin(k1 * h) / (m2 * k2) * std::sin(k2 * (d - h));
}

// A flat ground meshed at its surface and, for two strata, at the interface
// at depth h; the wave of the given type (P or SH) hits every stratum.
test::model_spec wave_model(const std::vector<stratum>& s, double h, const std::string& type, std::vector<double> a0) {
  test::model_spec spec;
  spec.a0 = std::move(a0);
  std::vector<test::solid_domain> domains;
  for (std::size_t d = 0; d < s.size(); ++d) {
    std::ostringstream wave;
    wave << "1 " << type << " " << (d == 0 ? 0.0 : -h) << " 1\n";
    domains.push_back({s[d].g, s[d].nu, s[d].damping, s[d].rho, wave.str()});
  }
  spec.media = test::solid_media(domains);
  if (s.size() == 1) {
    spec.contour_types = {22};
    spec.strata = "1\n1\n";
  } else {
    spec.domains = {{1, -2}, {2}};
    spec.contour_types = {22, 7};
    spec.strata = "2\n1 2\n";
  }
  spec.alfa = test::impedance_signs(type == "SH" ? 2 : 1);
  return spec;
}

TEST(InternalPoints, FlatGroundUnderAVerticalWaveShowsTheLayeredFreeField) {
  const stratum top{1.0, 0.25, 0.05, 1.0}, base{4.0, 0.3, 0.02, 1.2};
  const double w = 1.0, h = 1.0;
  const auto surface = test::flat_square(3.0, 3);
  auto two = surface;
  test::append_lowered(two, surface, h);
  struct point {
    double x, y, depth;
  };
  const std::vector<point> points = {{0.4, 0.7, 0.3}, {1.1, 0.2, 0.8}, {0.3, 0.3, 1.4}, {0.9, 1.3, 2.5}};
  for (int layers : {1, 2}) {
    for (const std::string type : {"P", "SH"}) {
      const bool sh = type == "SH";
      const std::vector<stratum> s = layers == 1 ? std::vector<stratum>{top} : std::vector<stratum>{top, base};
      test::model_spec spec = wave_model(s, h, type, {w});
      for (const auto& p : points) spec.internal_points.push_back({layers == 2 && p.depth > h ? 2 : 1, p.x, p.y, -p.depth});
      const std::string dir = test::run_model_in(layers == 1 ? surface : two, spec, "points_wave");
      const auto v = test::read_internal_points(dir + "/model.dat.spi.txt");
      ASSERT_EQ(v.size(), points.size());
      for (std::size_t i = 0; i < points.size(); ++i) {
        const point& p = points[i];
        const cplx expected = layered_field(top, layers == 1 ? top : base, layers == 1 ? 1e9 : h, sh, w, p.depth);
        const auto& u = v.at(static_cast<int>(i) + 1).u;
        const std::size_t axis = sh ? 1 : 2;
        for (std::size_t k = 0; k < 3; ++k)
          EXPECT_LT(std::abs(u[k] - (k == axis ? expected : 0.0)), 0.02 * std::abs(expected))
              << type << " strata " << layers << " point " << i + 1 << " component " << k + 1;
      }
    }
  }
}

// Two frequencies, points listed out of domain order: each frequency
// appends one block, grouped by domain and by point number within it, in
// the layout (I6,2EN27.16E3,1X,I6,1X,I6,9(1X,EN27.16E3)); an old file of the
// same name is replaced at the first frequency.
TEST(InternalPoints, RecordsAreGroupedByDomainAndAppendedPerFrequency) {
  const stratum top{1.0, 0.25, 0.05, 1.0}, base{4.0, 0.3, 0.02, 1.2};
  const auto surface = test::flat_square(3.0, 2);
  auto mesh = surface;
  test::append_lowered(mesh, surface, 1.0);
  test::model_spec spec = wave_model({top, base}, 1.0, "P", {0.5, 1.0});
  spec.frre = 2.0;
  spec.internal_points = {{2, 0.5, 0.25, -1.5}, {1, 0.5, 0.25, -0.5}, {2, 0.25, 0.5, -2.0}};
  const std::string dir = test::scratch_dir("points_records");
  std::ofstream(dir + "/model.dat") << test::model_input(mesh, spec);
  std::ofstream(dir + "/model.dat.spi.txt") << "an old file\n";
  const auto res = test::run_solver({"-f", "model.dat"}, dir);
  ASSERT_EQ(res.status, 0) << res.err;
  const auto lines = test::lines_of(test::read_file(dir + "/model.dat.spi.txt"));
  ASSERT_EQ(lines.size(), 6u);
  const int order[] = {2, 1, 3};
  const char* a0_text[] = {"  500.0000000000000000E-003", "    1.0000000000000000E+000"};
  for (int f = 0; f < 2; ++f)
    for (int i = 0; i < 3; ++i) {
      const std::string& l = lines[static_cast<std::size_t>(3 * f + i)];
      ASSERT_EQ(l.size(), 6u + 54 + 7 + 7 + 9 * 28);
      const int p = order[i];
      const auto& q = spec.internal_points[static_cast<std::size_t>(p - 1)];
      std::ostringstream head;
      head << std::string(5, ' ') << f + 1 << a0_text[f] << "    2.0000000000000000E+000" << std::string(6, ' ') << p
           << std::string(6, ' ') << q.domain;
      EXPECT_EQ(l.substr(0, head.str().size()), head.str()) << l;
      std::istringstream fields(l.substr(head.str().size()));
      double x, y, z;
      fields >> x >> y >> z;
      EXPECT_EQ(x, q.x);
      EXPECT_EQ(y, q.y);
      EXPECT_EQ(z, q.z);
    }
}

}  // namespace
}  // namespace zk
