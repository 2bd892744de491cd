// Displacements at internal points: whole runs of flat ground under a
// vertically incident wave, in one stratum and in a layer over a
// half-space, whose points must show the layered free field (derived here
// from the wave equation of each stratum); the records of the file, their
// layout and order, and their creation and appending.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/stages.hpp"
#include "results/results.hpp"
#include "system/one_frequency.hpp"
#include "system/pile_ground.hpp"
#include "system/run_files.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;
constexpr double kPi = 3.141592653589793;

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
test::model_desc wave_model(const std::vector<stratum>& s, double h, const std::string& type, std::vector<double> a0) {
  test::model_desc desc;
  desc.a0 = std::move(a0);
  std::vector<test::solid_domain> domains;
  for (std::size_t d = 0; d < s.size(); ++d) {
    std::ostringstream wave;
    wave << "1 " << type << " " << (d == 0 ? 0.0 : -h) << " 1\n";
    domains.push_back({s[d].g, s[d].nu, s[d].damping, s[d].rho, wave.str()});
  }
  desc.media = test::solid_media(domains);
  if (s.size() == 1) {
    desc.contour_types = {22};
    desc.strata = "1\n1\n";
  } else {
    desc.domains = {{1, -2}, {2}};
    desc.contour_types = {22, 7};
    desc.strata = "2\n1 2\n";
  }
  desc.alfa = test::impedance_signs(type == "SH" ? 2 : 1);
  return desc;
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
      test::model_desc desc = wave_model(s, h, type, {w});
      if (layers == 2) {
        // An unloaded known-load line in the lower stratum: the points of
        // the upper one, whose domain has no line, pass over the lines.
        const int first = static_cast<int>(two.nodes.size()) + 1;
        std::ostringstream lines;
        lines << "2\n1 0\n2 1\n1 1\n" << first << " " << first + 2 << "\n0 0 0 0\n2 2\n2 2\n-3 -2\n";
        desc.load_lines = lines.str();
        desc.loads = "(0,0) (0,0) (0,0)\n(0,0) (0,0) (0,0)\n(0,0) (0,0) (0,0)\n";
        desc.nnmax = first + 2;
      }
      for (const auto& p : points) desc.internal_points.push_back({layers == 2 && p.depth > h ? 2 : 1, p.x, p.y, -p.depth});
      const std::string dir = test::run_model_in(layers == 1 ? surface : two, desc, "points_wave");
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

// An oblique SH wave (60 degrees from the horizontal, azimuth 30 degrees)
// in a half-space: the incident and reflected waves of equal amplitude
// stand vertically, so the motion at depth d is the surface motion times
// cos(ks d sin 60), the surface motion that of a unit wave of wave number
// ks cos 60 along the azimuth (polarised across it, horizontally); the
// quarter model keeps its part with the symmetry signs, the mean of the
// field and its three mirror images.
TEST(InternalPoints, ObliqueShWaveInAHalfSpaceShowsItsFreeField) {
  const stratum m{1.0, 0.25, 0.05, 1.0};
  const double w = 0.8, theta = kPi / 3, phi = kPi / 6;
  const cplx ks = m.k(true, w);
  const auto alfa = test::impedance_signs(5);
  test::model_desc desc;
  desc.a0 = {w};
  desc.media = test::solid_media(m.g, m.nu, m.damping, m.rho, "1 SH 0.0 0\n1 60.0 30.0\n");
  desc.contour_types = {22};
  desc.strata = "1\n1\n";
  desc.alfa = alfa;
  const std::vector<std::array<double, 3>> points = {{0.4, 0.7, -0.3}, {1.1, 0.2, -0.8}, {0.9, 1.3, -1.5}};
  for (const auto& p : points) desc.internal_points.push_back({1, p[0], p[1], p[2]});
  const std::string dir = test::run_model_in(test::flat_square(4.0, 3), desc, "points_oblique");
  const auto v = test::read_internal_points(dir + "/model.dat.spi.txt");
  ASSERT_EQ(v.size(), points.size());
  auto field = [&](double x, double y, double depth) {
    const cplx phase = std::exp(cplx(0, -1) * ks * std::cos(theta) * (std::sin(phi) * x + std::cos(phi) * y));
    const cplx standing = std::cos(ks * std::sin(theta) * depth);
    return std::array<cplx, 3>{std::cos(phi) * phase * standing, -std::sin(phi) * phase * standing, 0.0};
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& p = points[i];
    std::array<cplx, 3> expected{};
    for (int sx : {1, -1})
      for (int sy : {1, -1}) {
        const auto u = field(sx * p[0], sy * p[1], -p[2]);
        for (std::size_t k = 0; k < 3; ++k)
          expected[k] += 0.25 * u[k] * (sy < 0 ? alfa[0][k] : 1.0) * (sx < 0 ? alfa[1][k] : 1.0);
      }
    const auto& u = v.at(static_cast<int>(i) + 1).u;
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_LT(std::abs(u[k] - expected[k]), 0.02 * std::max(std::abs(expected[0]), std::abs(expected[1])))
          << "point " << i + 1 << " component " << k + 1;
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
  test::model_desc desc = wave_model({top, base}, 1.0, "P", {0.5, 1.0});
  desc.frre = 2.0;
  desc.internal_points = {{2, 0.5, 0.25, -1.5}, {1, 0.5, 0.25, -0.5}, {2, 0.25, 0.5, -2.0}};
  const std::string dir = test::scratch_dir("points_records");
  std::ofstream(dir + "/model.dat") << test::model_input(mesh, desc);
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
      const auto& q = desc.internal_points[static_cast<std::size_t>(p - 1)];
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

namespace zk {
namespace {

// The static Kelvin field of a unit force along z at s in a medium of
// shear modulus g and Poisson ratio nu, and its stress by Hooke's law from
// central differences of the displacement.
struct kelvin {
  double g, nu;
  std::array<double, 3> s;
  std::array<double, 3> u(const std::array<double, 3>& x) const {
    const double r[3] = {x[0] - s[0], x[1] - s[1], x[2] - s[2]};
    const double d = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const double c = 1.0 / (16.0 * M_PI * g * (1.0 - nu) * d);
    return {c * r[0] * r[2] / (d * d), c * r[1] * r[2] / (d * d), c * ((3.0 - 4.0 * nu) + r[2] * r[2] / (d * d))};
  }
  std::array<double, 3> traction(const std::array<double, 3>& x, const std::array<double, 3>& n) const {
    const double h = 1e-5, lambda = 2.0 * g * nu / (1.0 - 2.0 * nu);
    double grad[3][3];  // grad[i][j] = d u_j / d x_i
    for (int i = 0; i < 3; ++i) {
      auto xp = x, xm = x;
      xp[static_cast<std::size_t>(i)] += h, xm[static_cast<std::size_t>(i)] -= h;
      const auto up = u(xp), um = u(xm);
      for (std::size_t j = 0; j < 3; ++j) grad[i][j] = (up[j] - um[j]) / (2 * h);
    }
    const double div = grad[0][0] + grad[1][1] + grad[2][2];
    std::array<double, 3> t{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        t[static_cast<std::size_t>(i)] += (g * (grad[i][j] + grad[j][i]) + (i == j ? lambda * div : 0.0)) * n[static_cast<std::size_t>(j)];
    return t;
  }
};

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The displacements that obtenerpi computes at the points (of domain
// `domain`) of a model whose boundary nodes carry the displacements and
// tractions of a given field, and the pressure `pressure` (the nodal value
// of water or pore-fluid pressure); the model is read and brought to its
// first frequency, nothing is solved.
template <class Field>
std::vector<std::array<cplx, 3>> represented(const test::mesh_t& mesh, test::model_desc desc,
                                             const std::vector<std::array<double, 3>>& points, double outward,
                                             Field field, int domain = 1, double pressure = 0.0) {
  for (const auto& p : points) desc.internal_points.push_back({domain, p[0], p[1], p[2]});
  test::read_model(test::model_input(mesh, desc));
  cm.fr = cm.ao(1) * cm.frre;
  testing::internal::CaptureStdout();
  modamort();
  nodal_results r;
  r.allocate(cm.nnmax);
  for (int n = 1; n <= static_cast<int>(mesh.nodes.size()); ++n) {
    const std::array<double, 3> x = {cm.x(n), cm.y(n), cm.z(n)};
    const double len = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    const std::array<double, 3> normal = {outward * x[0] / len, outward * x[1] / len, outward * x[2] / len};
    std::array<double, 3> u, t;
    field(x, normal, u, t);
    r.u1(n) = u[0], r.u2(n) = u[1], r.u3(n) = u[2];
    r.t1(n) = t[0], r.t2(n) = t[1], r.t3(n) = t[2];
    r.tau(n) = pressure;
  }
  const std::string dir = test::scratch_dir("represented");
  cm.inputfile = dir + "/field";
  arr2<cplx> no_tip_force;
  no_tip_force.allocate("tip_force", 1, 3);
  scalar_interface_nodes no_scalar_side;
  no_scalar_side.u.allocate("u", 3, cm.nnmax);
  no_scalar_side.tn.allocate("tn", cm.nnmax);
  obtenerpi(r.u1, r.u2, r.u3, r.t1, r.t2, r.t3, r.tau, no_scalar_side, r.q1, r.q2, r.q3, no_tip_force, 1);
  testing::internal::GetCapturedStdout();
  const auto v = test::read_internal_points(dir + "/field.spi.txt");
  std::vector<std::array<cplx, 3>> out;
  for (std::size_t i = 1; i <= points.size(); ++i) out.push_back(v.at(static_cast<int>(i)).u);
  return out;
}

// The unit sphere about the origin: its interior (normals out of it) or
// the space around it (normals into it), at a frequency low enough for the
// static fields.
test::model_desc sphere_desc(int orientation) {
  test::model_desc desc;
  desc.a0 = {1e-4};
  desc.media = test::solid_media(1.0, 0.25, 0.0, 1.0);
  desc.domains = {{orientation}};
  desc.contour_types = {12};
  desc.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}}};
  desc.alfa = test::impedance_signs(1);
  return desc;
}

TEST(InternalPoints, ClosedBodyReproducesRigidTranslationAndKelvinField) {
  const auto mesh = test::sphere_quarter(1.0, 0.0, 2);
  const std::vector<std::array<double, 3>> inside = {{0.0, 0.0, 0.0}, {0.3, 0.2, -0.4}, {0.1, 0.5, 0.5}, {0.6, 0.1, 0.2}};
  const std::vector<std::array<double, 3>> outside = {{0.0, 0.0, 1.6}, {1.5, 0.5, -0.3}, {0.8, 1.4, 0.9}, {2.5, 1.0, 2.0}};
  using field_fn = std::function<void(const std::array<double, 3>&, const std::array<double, 3>&,
                                      std::array<double, 3>&, std::array<double, 3>&)>;
  auto translation = [](const std::array<double, 3>&, const std::array<double, 3>&, std::array<double, 3>& u,
                        std::array<double, 3>& t) { u = {0.0, 0.0, 1.0}, t = {0.0, 0.0, 0.0}; };
  auto kelvin_field = [](kelvin k) -> field_fn {
    return [k](const std::array<double, 3>& x, const std::array<double, 3>& n, std::array<double, 3>& u,
               std::array<double, 3>& t) { u = k.u(x), t = k.traction(x, n); };
  };
  const kelvin far_source{1.0, 0.25, {0.0, 0.0, 2.0}}, centre_source{1.0, 0.25, {0.0, 0.0, 0.2}};
  const struct {
    const char* name;
    int orientation;
    const std::vector<std::array<double, 3>>& points;
    field_fn field;
    std::function<std::array<double, 3>(const std::array<double, 3>&)> exact;
  } cases[] = {
      {"rigid translation inside", 1, inside, translation, [](const std::array<double, 3>&) { return std::array<double, 3>{0, 0, 1}; }},
      {"Kelvin field inside, force outside", 1, inside, kelvin_field(far_source), [&](const auto& x) { return far_source.u(x); }},
      {"Kelvin field outside, force inside", -1, outside, kelvin_field(centre_source), [&](const auto& x) { return centre_source.u(x); }},
  };
  for (const auto& c : cases) {
    const auto u = represented(mesh, sphere_desc(c.orientation), c.points, c.orientation, c.field);
    double scale = 0;
    for (const auto& p : c.points)
      for (double v : c.exact(p)) scale = std::max(scale, std::abs(v));
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const auto e = c.exact(c.points[i]);
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_LT(std::abs(u[i][k] - e[k]), 1e-3 * scale) << c.name << " point " << i + 1 << " component " << k + 1;
    }
  }

  // Points approaching a boundary node from inside along the radius, down
  // to a hundredth of the radius (a fortieth of the element size, within the
  // reach of the near-singular rule): the value tends to the node's.
  std::array<double, 3> node{};
  for (const auto& q : mesh.nodes)
    if (q.x > 0.3 && q.y > 0.3 && std::fabs(q.z) < 0.3) node = {q.x, q.y, q.z};
  const std::vector<double> gaps = {0.1, 0.03, 0.01};
  std::vector<std::array<double, 3>> approach;
  for (double e : gaps) approach.push_back({(1 - e) * node[0], (1 - e) * node[1], (1 - e) * node[2]});
  const auto u = represented(mesh, sphere_desc(1), approach, 1, kelvin_field(far_source));
  const auto at_node = far_source.u(node);
  double last = 1e300;
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    double diff = 0;
    for (std::size_t k = 0; k < 3; ++k) diff = std::max(diff, std::abs(u[i][k] - at_node[k]));
    EXPECT_LT(diff, 0.5 * last) << "gap " << gaps[i];
    last = diff;
  }
  EXPECT_LT(last, 5e-3 * std::abs(at_node[2]));
}

// A solid sphere (radius 1, shear modulus 1, Poisson ratio 1/4, bulk
// modulus K = 5/3) inside a shell of water or of a poroelastic medium,
// under the uniform pressure p0 that the shell applies to it: Lame's static
// solution u = -p0 x / (3 K).  The interface unknowns are not the solid's
// tractions -p0 n: a solid-water interface carries the water pressure p0
// and no traction; an impermeable poroelastic one the tractions t of the
// poroelastic side and its pore pressure p, which the solid takes as
// -t + p n (here p = 0.4 p0, t = 1.4 p0 n).
TEST(InternalPoints, SolidUnderThePressureOfWaterOrPoreFluidAcrossItsInterface) {
  const double p0 = 3.0, K = 5.0 / 3.0;
  const auto mesh = test::concentric_spheres(1.0, 0.0, 2);
  const std::string solid = "2 0\n2 1.0 0.25 0.0 1.0 0\n";
  const struct {
    const char* name;
    std::string media;  // shell (domain 1), then the solid sphere (domain 2)
    std::vector<int> types;
    double traction;  // interface traction along the solid's outward normal
    double pressure;
  } cases[] = {
      {"water", "1 3\n2 2\n1 0\n1 1.5 1.0 0.0 100.0\n" + solid, {13, 8}, 0.0, p0},
      {"impermeable poroelastic", "1 1\n2 2\n1 1.0 0.3 0.0 2.0 1.0 0.1 0.25 1.0 5.0 2.0\n" + solid, {11, 4},
       1.4 * p0, 0.4 * p0},
  };
  const std::vector<std::array<double, 3>> points = {{0.3, 0.2, -0.4}, {0.1, 0.5, 0.5}, {0.6, 0.1, 0.2}};
  for (const auto& c : cases) {
    test::model_desc desc;
    desc.a0 = {1e-4};
    desc.media = c.media;
    desc.domains = {{1, -2}, {2}};
    desc.contour_types = c.types;
    desc.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}}};
    desc.alfa = test::impedance_signs(1);
    auto lame = [&](const std::array<double, 3>& x, const std::array<double, 3>& n, std::array<double, 3>& u,
                    std::array<double, 3>& t) {
      for (std::size_t k = 0; k < 3; ++k) u[k] = -p0 * x[k] / (3.0 * K), t[k] = c.traction * n[k];
    };
    const auto u = represented(mesh, desc, points, 1.0, lame, 2, c.pressure);
    for (std::size_t i = 0; i < points.size(); ++i)
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_LT(std::abs(u[i][k] + p0 * points[i][k] / (3.0 * K)), 1e-3 * p0 / (3.0 * K))
            << c.name << " point " << i + 1 << " component " << k + 1;
  }
}

// The same solid sphere inside a shell of one of the two-scalar-field media
// (the poroelastic data of the shell turned into two coupled scalar fields,
// or two uncoupled potentials), under the uniform pressure p0 of the shell:
// Lame's solution u = -p0 x / (3 K) again.  The interface unknowns are the
// solid's displacement and the two scalar fields phi1, phi2, whose sum loads
// the solid with (phi1 + phi2) n across the coupled-field interface (type 50,
// displacements first) and with -(phi1 + phi2) n across the potential one
// (type 80, fields first).  The node file passes these interfaces over (their
// nodes report zeros), but the points in the solid must take them in.
TEST(InternalPoints, SolidUnderTheFieldsOfATwoScalarMediumAcrossItsInterface) {
  const double p0 = 3.0, K = 5.0 / 3.0;
  const auto mesh = test::concentric_spheres(1.0, 0.0, 2);
  int shown = 0;  // a node of the interface, for the node file
  for (std::size_t k = 0; k < mesh.nodes.size() && shown == 0; ++k)
    if (std::fabs(std::hypot(mesh.nodes[k].x, mesh.nodes[k].y, mesh.nodes[k].z) - 1.0) < 1e-9 && mesh.nodes[k].z > 0.5)
      shown = static_cast<int>(k) + 1;
  const std::string shell = "1 1.0 0.3 0.0 2.0 1.0 0.1 0.25 1.0 5.0 2.0\n", solid = "2 0\n2 1.0 0.25 0.0 1.0 0\n";
  const struct {
    const char* name;
    std::string medium_types;  // the shell (domain 1), then the solid sphere (domain 2)
    std::vector<int> types;
    int u_at, phi_at;  // offsets of the displacements and of the fields in a node's unknowns
    double phi_sum;    // phi1 + phi2 that loads the solid with -p0 n
  } cases[] = {
      {"coupled scalar fields", "1 4\n2 2\n", {14, 50}, 0, 3, -p0},
      {"uncoupled potentials", "1 5\n2 2\n", {15, 80}, 2, 0, p0},
  };
  const std::vector<std::array<double, 3>> points = {{0.3, 0.2, -0.4}, {0.1, 0.5, 0.5}, {0.6, 0.1, 0.2}};
  for (const auto& c : cases) {
    test::model_desc desc;
    desc.a0 = {1e-4};
    desc.media = c.medium_types + shell + solid;
    desc.domains = {{1, -2}, {2}};
    desc.contour_types = c.types;
    desc.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}}};
    desc.alfa = test::impedance_signs(1);
    desc.output_nodes = {shown};
    for (const auto& p : points) desc.internal_points.push_back({2, p[0], p[1], p[2]});
    test::read_model(test::model_input(mesh, desc));
    cm.fr = cm.ao(1) * cm.frre;
    testing::internal::CaptureStdout();
    modamort();
    // The solution of the interface nodes: Lame's displacement and the two
    // fields in the proportion 3 : 7.
    farray<cplx, 2> bmat;
    bmat.allocate("bmat", cm.ngdl, cm.nhipmax);
    for (int n = 1; n <= static_cast<int>(mesh.nodes.size()); ++n) {
      const double x[3] = {cm.x(n), cm.y(n), cm.z(n)};
      if (std::fabs(std::hypot(x[0], x[1], x[2]) - 1.0) > 1e-9) continue;
      const int col = cm.icolum(n);
      for (int k = 0; k < 3; ++k) bmat(col + c.u_at + k, 1) = -p0 * x[k] / (3.0 * K);
      bmat(col + c.phi_at, 1) = 0.3 * c.phi_sum;
      bmat(col + c.phi_at + 1, 1) = 0.7 * c.phi_sum;
    }
    const std::string dir = test::scratch_dir("two_scalar_interface");
    cm.inputfile = dir + "/shell";
    output_s(bmat, 1);
    testing::internal::GetCapturedStdout();
    const auto v = test::read_internal_points(dir + "/shell.spi.txt");
    for (std::size_t i = 0; i < points.size(); ++i)
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_LT(std::abs(v.at(static_cast<int>(i) + 1).u[k] + p0 * points[i][k] / (3.0 * K)), 1e-3 * p0 / (3.0 * K))
            << c.name << " point " << i + 1 << " component " << k + 1;
    const auto node = test::read_boundary_nodes(dir + "/shell.sn.txt").at(shown);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(node.u[k], cplx{}) << c.name;
      EXPECT_EQ(node.t[k], cplx{}) << c.name;
    }
  }
}

// A solved run of the same solid sphere (damped) in a shell of either
// two-scalar-field medium whose outer boundary moves vertically, at a
// frequency where the waves are felt across the model: the solid's equation
// at an interface node is its integral representation there, so points
// approaching the node from inside the solid along the radius tend to the
// node's displacement as solved (linearly in the gap; the extrapolation of
// the two nearest to a zero gap must hit it) -- only if they take the
// interface's displacement and the load of the fields as the solid's own
// equations do.
TEST(InternalPoints, PointsNearATwoScalarInterfaceTendToItsSolvedDisplacement) {
  const auto mesh = test::concentric_spheres(1.0, 0.0, 2);
  int node = 0;
  std::array<double, 3> at{};
  for (std::size_t k = 0; k < mesh.nodes.size() && node == 0; ++k) {
    const auto& q = mesh.nodes[k];
    if (std::fabs(std::hypot(q.x, q.y, q.z) - 1.0) < 1e-9 && q.x > 0.3 && q.y > 0.3 && std::fabs(q.z) < 0.3)
      node = static_cast<int>(k) + 1, at = {q.x, q.y, q.z};
  }
  ASSERT_GT(node, 0);
  const std::string shell = "1 1.0 0.3 0.0 2.0 1.0 0.1 0.25 1.0 5.0 2.0\n", solid = "2 0\n2 1.0 0.25 0.05 1.0 0\n";
  const struct {
    const char* name;
    std::string medium_types;
    std::vector<int> types;
    int u_at;
  } cases[] = {
      {"coupled scalar fields", "1 4\n2 2\n", {14, 50}, 0},
      {"uncoupled potentials", "1 5\n2 2\n", {15, 80}, 2},
  };
  const std::vector<double> gaps = {0.03, 0.01};
  for (const auto& c : cases) {
    test::model_desc desc;
    desc.a0 = {0.8};
    desc.media = c.medium_types + shell + solid;
    desc.domains = {{1, -2}, {2}};
    desc.contour_types = c.types;
    desc.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 1.0}, {0, 0.0}}};
    desc.alfa = test::impedance_signs(1);
    for (double e : gaps) desc.internal_points.push_back({2, (1 - e) * at[0], (1 - e) * at[1], (1 - e) * at[2]});
    farray<cplx, 2> solution = test::one_frequency(test::model_input(mesh, desc));
    const std::string dir = test::scratch_dir("two_scalar_approach");
    cm.inputfile = dir + "/shell";
    testing::internal::CaptureStdout();
    output_s(solution, 1);
    testing::internal::GetCapturedStdout();
    const auto v = test::read_internal_points(dir + "/shell.spi.txt");
    double size = 0, diff = 0, diff_lin = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const cplx solved = solution(cm.icolum(node) + c.u_at + static_cast<int>(k), 1);
      const cplx u1 = v.at(1).u[k], u2 = v.at(2).u[k];
      const cplx limit = u2 - gaps[1] * (u1 - u2) / (gaps[0] - gaps[1]);
      size = std::max(size, std::abs(solved));
      diff = std::max(diff, std::abs(u2 - solved));
      diff_lin = std::max(diff_lin, std::abs(limit - solved));
    }
    ASSERT_GT(size, 0.1) << c.name;
    EXPECT_LT(diff, 5e-3 * size) << c.name;
    EXPECT_LT(diff_lin, 2e-4 * size) << c.name;
  }
}

// A floating pile (L = 5, d = 1, two elements, Ep/Es = 1000) under a
// vertical head force, with and without the pile-tip load: the soil
// equation of a pile node is the integral representation at that point of
// the axis, so internal points at the middle node and at the tip must
// reproduce the pile's own displacement there -- with the tip load only if
// they take in the force of the tip on the soil below it (which carries
// about a tenth of the head force here).
TEST(InternalPoints, PointsOnAPileAxisMoveWithThePileAlsoUnderItsTipLoad) {
  const double d = 1.0, es = 1.0, nu = 0.3, L = 5.0;
  test::ground_model g;
  g.mesh = test::surface_ring(d / 2, 2.0 * L + 2.0, 2, 3);
  g.g = es / (2 * (1 + nu));
  g.nu = nu;
  g.a0 = {1e-3};
  g.alfa = test::impedance_signs(1);
  const int t = test::first_line_node(g);
  auto p = test::round_pile(t, t + 4, {0, 0, -L}, {0, 0, 0}, d, 1000.0 * es);
  p.end_flags = {0, 1, 0, 0};
  p.head_end = test::loaded_end({0.0, 0.0, 1.0, 0.0, 0.0});
  g.deck.piles.push_back(p);
  g.internal_points = {{1, 0.0, 0.0, -L / 2}, {1, 0.0, 0.0, -L}};
  const int nodes[] = {t + 2, t};
  const double tolerance[] = {1e-4, 5e-3};  // the tip's equation is not taken at the point itself
  for (int tip_load : {activada, desactivada}) {
    test::read_model(test::ground_input(g), tip_load);
    test::frequency_system s = test::assemble_frequency(1);
    testing::internal::CaptureStdout();
    resol_dp(s.amat, s.bmat, cm.ngdl, cm.ngdl, cm.nhip, cm.nhipmax);
    const std::string dir = test::scratch_dir("pile_axis_points");
    cm.inputfile = dir + "/pile";
    output_s(s.bmat, 1);
    testing::internal::GetCapturedStdout();
    const auto v = test::read_internal_points(dir + "/pile.spi.txt");
    for (int k = 0; k < 2; ++k) {
      const cplx uz = s.bmat(cm.icolumu(nodes[k]) + 2, 1);
      EXPECT_LT(std::abs(v.at(k + 1).u[2] - uz), tolerance[k] * std::abs(uz))
          << (tip_load == activada ? "with" : "without") << " the tip load, point " << k + 1;
    }
  }
}
}  // namespace
}  // namespace zk
