// Whole runs of closed bodies in a full space, modelled as the quarter
// x >= 0, y >= 0 of a sphere with the symmetry signs of the prescribed
// field: a rigid translation of the sphere's surface (interior and exterior
// elastic domains) and a uniform pressure on the surface of a water sphere,
// against their closed-form boundary tractions and fluxes.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>

#include "system/mesh_builder.hpp"
#include "system/run_files.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;

std::map<int, test::node_result> run_model(const test::mesh_t& mesh, const test::model_spec& m, const std::string& name) {
  const std::string dir = test::scratch_dir(name);
  std::ofstream(dir + "/model.dat") << test::model_input(mesh, m);
  auto res = test::run_solver({"-f", "model.dat"}, dir);
  EXPECT_EQ(res.status, 0) << res.err;
  return test::read_boundary_nodes(dir + "/model.dat.sn.txt");
}

// A rigid sphere of radius a displaced by U in an elastic full space meets
// a uniform traction along U.  Its static value follows from the stiffness
// K0 = 24 pi G a (1 - nu) / (5 - 6 nu); at low frequency the sphere radiates
// like a point force K0 U, whose radiated power gives the damping
// Im K = w K0^2 (1/cP^3 + 2/cS^3) / (12 pi rho).  Inside the sphere the same
// motion is a rigid-body motion and carries no traction (to the inertia
// terms, of order rho w^2 a U).
TEST(ClosedBodyRuns, RigidTranslationOfASphere) {
  const double a = 1.0, g = 1.0, nu = 0.25, rho = 1.0, zc = -3.0, w = 0.01;
  const auto mesh = test::sphere_quarter(a, zc, 2);
  const double k0 = 24 * M_PI * g * a * (1 - nu) / (5 - 6 * nu);
  const double cs = std::sqrt(g / rho), cp = cs * std::sqrt((2 - 2 * nu) / (1 - 2 * nu));
  const double damping = w * k0 * k0 * (1 / std::pow(cp, 3) + 2 / std::pow(cs, 3)) / (12 * M_PI * rho);
  const cplx outside = cplx(k0, damping) / (4 * M_PI * a * a);
  struct Case {
    int axis;         // 0: x, 2: z
    int orientation;  // +1: the interior of the sphere, -1: the space around it
    cplx traction;    // expected traction along the axis, per unit displacement
    double tol;       // in units of G U / a
  } cases[] = {{2, 1, 0.0, 2e-4}, {0, -1, outside, 8e-3}};
  for (const auto& c : cases) {
    test::model_spec m;
    m.a0 = {w};
    m.media = test::solid_media(g, nu, 0.0, rho);
    m.domains = {{c.orientation}};
    m.contour_types = {12};
    m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}}};
    m.contour_values[0][static_cast<std::size_t>(c.axis)].second = 1.0;
    m.alfa = test::impedance_signs(c.axis == 2 ? 1 : 5);
    m.all_output_nodes = true;
    const auto v = run_model(mesh, m, "sphere");
    ASSERT_EQ(v.size(), mesh.nodes.size());
    double worst = 0;
    for (const auto& [n, r] : v)
      for (std::size_t k = 0; k < 3; ++k) {
        const bool along = static_cast<int>(k) == c.axis;
        ASSERT_EQ(r.u[k], cplx(along ? 1.0 : 0.0, 0.0)) << "node " << n;
        worst = std::max(worst, std::abs(r.t[k] - (along ? c.traction : 0.0)));
      }
    EXPECT_LT(worst, c.tol) << "axis " << c.axis << " orientation " << c.orientation;
  }
}

// A poroelastic sphere whose boundary translates rigidly by U along z with
// zero pore pressure: at low frequency the viscous coupling locks the pore
// fluid to the skeleton, so nothing deforms, no traction acts, and the
// normal displacement of the fluid is that of the skeleton, U n_z.
TEST(ClosedBodyRuns, PoroelasticSphereCarriesItsPoreFluidAlong) {
  const double a = 1.0, zc = -3.0;
  const auto mesh = test::sphere_quarter(a, zc, 2);
  test::model_spec m;
  // G, nu, damping, solid, fluid and added densities, porosity, b, Q, R
  m.media = "1 1\n1 1.0 0.3 0.0 2.0 1.0 0.1 0.25 1.0 5.0 2.0\n";
  m.contour_types = {11};
  m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 1.0}, {0, 0.0}}};
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  const auto v = run_model(mesh, m, "poro_sphere");
  ASSERT_EQ(v.size(), mesh.nodes.size());
  double worst_t = 0, worst_un = 0;
  for (const auto& [n, r] : v) {
    for (const auto& t : r.t) worst_t = std::max(worst_t, std::abs(t));
    worst_un = std::max(worst_un, std::abs(r.un - (r.z - zc) / a));
    EXPECT_EQ(r.tau, cplx(0.0, 0.0));
  }
  EXPECT_LT(worst_t, 1e-3);
  EXPECT_LT(worst_un, 0.01);
}

// Water inside a sphere of radius a whose surface carries the pressure p0:
// p = p0 sin(k r) / (k r) / (sin(k a) / (k a)), so the outward flux is
// dp/dn = p0 (k cot(k a) - 1/a) on the whole surface.  The free water
// surface above the sphere leaves the interior field unchanged.
TEST(ClosedBodyRuns, WaterSphereUnderUniformPressure) {
  const double a = 1.0, zc = -3.0, cw = 1.0, p0 = 2.0;
  const auto mesh = test::sphere_quarter(a, zc, 2);
  for (double ka : {0.01, 1.0}) {
    test::model_spec m;
    m.a0 = {ka * cw / a};
    m.media = test::water_media(1.5, cw, 0.0);
    m.contour_types = {13};
    m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, p0}}};
    m.alfa = {{{1, 1, 1, 1}, {1, 1, 1, 1}}};
    m.all_output_nodes = true;
    const auto v = run_model(mesh, m, "water_sphere");
    ASSERT_EQ(v.size(), mesh.nodes.size());
    const double k = ka / a, flux = p0 * (k / std::tan(ka) - 1 / a);
    double worst = 0;
    for (const auto& [n, r] : v) worst = std::max(worst, std::abs(r.un - flux));
    EXPECT_LT(worst, 0.01 * p0 / a) << "ka = " << ka;
  }
}

// A rigid sphere of radius a oscillating with displacement U along z in
// water: the outward dipole p = C cos(theta) d/dr(exp(-ikr)/r) meets
// dp/dr = rho w^2 U cos(theta) on the sphere, so that its surface pressure is
// p = rho w^2 U a cos(theta) (-1 - ika) / (2 + 2ika - (ka)^2) (half the
// displaced mass as added mass at low frequency).  The free water surface is
// far enough above the sphere for its image to stay below the mesh error.
TEST(ClosedBodyRuns, WaterAroundAnOscillatingSphere) {
  const double a = 1.0, zc = -50.0, cw = 1.0, rho = 1.5, u = 0.5, w = 0.2;
  const auto mesh = test::sphere_quarter(a, zc, 2);
  test::model_spec m;
  m.a0 = {w};
  m.media = test::water_media(rho, cw, 0.0);
  m.domains = {{-1}};
  m.contour_types = {13};
  m.contour_values = {{{1, 0.0}, {0, 0.0}, {0, u}, {1, 0.0}}};  // normal displacement given
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  const auto v = run_model(mesh, m, "water_dipole");
  ASSERT_EQ(v.size(), mesh.nodes.size());
  const cplx ika(0.0, w / cw * a);
  const cplx amplitude = rho * w * w * u * a * (-1.0 - ika) / (2.0 + 2.0 * ika + ika * ika);
  double worst = 0;
  for (const auto& [n, r] : v) worst = std::max(worst, std::abs(r.tau - amplitude * (r.z - zc) / a));
  EXPECT_LT(worst, 0.006 * std::abs(amplitude));
}

// Water in a hemispherical bowl, its free surface level with the rim,
// while the bowl moves by U along z: at low frequency the water moves with
// the bowl and its pressure is hydrodynamic, p = rho w^2 U (z - zsl), zero on
// the free surface, which the kernel of the water takes into account
// without a mesh.  Its compressibility adds terms of order (k a)^2.
TEST(ClosedBodyRuns, WaterInABowlMovingUpAndDown) {
  const double a = 1.0, zc = -1.0, cw = 1.0, rho = 1.5, u = 2.0, w = 0.05;
  const auto mesh = test::hemisphere_quarter(a, zc, 2);
  test::model_spec m;
  m.a0 = {w};
  m.media = test::water_media(rho, cw, zc);
  m.contour_types = {13};
  m.contour_values = {{{1, 0.0}, {0, 0.0}, {0, u}, {1, 0.0}}};  // normal displacement given
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  const auto v = run_model(mesh, m, "water_bowl");
  ASSERT_EQ(v.size(), mesh.nodes.size());
  const double scale = rho * w * w * u * a;
  double worst = 0;
  for (const auto& [n, r] : v) worst = std::max(worst, std::abs(r.tau - rho * w * w * u * (r.z - zc)));
  EXPECT_LT(worst, 0.005 * scale);
}

// A water-filled spherical cavity of radius a in an elastic shell whose
// outer surface (radius 2a) translates by U along z: at low frequency shell
// and water move together, the water carrying the hydrodynamic pressure
// p = rho w^2 U (z - zc) of a rigidly moving container; the inertia of the
// water deforms the shell by a part of order rho w^2 a^2 / G of U only.
TEST(ClosedBodyRuns, WaterFilledCavityInAMovingShell) {
  const double a = 1.0, zc = -3.0, rho = 1.5, u = 2.0, w = 0.01;
  auto mesh = test::sphere_quarter(2 * a, zc, 1);                 // contour 1: outer surface
  test::append_lowered(mesh, test::sphere_quarter(a, zc, 2), 0.0);  // contour 2: cavity wall
  test::model_spec m;
  m.a0 = {w};
  m.media = "1 2\n2 3\n1 0\n1 1.0 0.3 0.0 1.0 0\n2 0\n2 1.5 1.0 0.0 100.0\n";  // shell, then water
  m.domains = {{1, -2}, {2}};
  m.contour_types = {12, 8};
  m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, u}}};
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  const auto v = run_model(mesh, m, "cavity");
  ASSERT_EQ(v.size(), mesh.nodes.size());
  const double scale = rho * w * w * u * a;
  double worst_u = 0, worst_p = 0;
  for (const auto& [n, r] : v) {
    if (std::abs(std::hypot(r.x, r.y, r.z - zc) - a) > 1e-9) continue;  // cavity wall only
    for (std::size_t k = 0; k < 3; ++k) worst_u = std::max(worst_u, std::abs(r.u[k] - (k == 2 ? u : 0.0)));
    worst_p = std::max(worst_p, std::abs(r.tau - rho * w * w * u * (r.z - zc)));
  }
  EXPECT_LT(worst_u, 1e-3 * u);
  EXPECT_LT(worst_p, 0.005 * scale);
}

// Two waters of one density and different wave speeds, one inside the
// sphere of radius a and one around it out to radius 2a, whose outer surface
// moves by U along z: at low frequency both move with it, so the pressure is
// rho w^2 U (z - zc) on both spheres, and the normal displacement of the
// interface, seen from the outer water (outward normal towards the centre),
// is -U cos(theta).
TEST(ClosedBodyRuns, NestedWatersMovingTogether) {
  const double a = 1.0, zc = -3.0, rho = 1.5, u = 2.0, w = 0.02;
  auto mesh = test::sphere_quarter(2 * a, zc, 1);                 // contour 1: outer surface
  test::append_lowered(mesh, test::sphere_quarter(a, zc, 2), 0.0);  // contour 2: interface
  test::model_spec m;
  m.a0 = {w};
  m.media = "1 3\n2 3\n1 0\n1 1.5 1.0 0.0 100.0\n2 0\n2 1.5 2.0 0.0 100.0\n";
  m.domains = {{1, -2}, {2}};
  m.contour_types = {13, 20};
  m.contour_values = {{{1, 0.0}, {0, 0.0}, {0, u}, {1, 0.0}}};  // normal displacement given
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  const auto v = run_model(mesh, m, "nested_water");
  ASSERT_EQ(v.size(), mesh.nodes.size());
  const double scale = rho * w * w * u * a;
  double worst_p = 0, worst_un = 0;
  for (const auto& [n, r] : v) {
    worst_p = std::max(worst_p, std::abs(r.tau - rho * w * w * u * (r.z - zc)));
    if (std::abs(std::hypot(r.x, r.y, r.z - zc) - a) < 1e-9) worst_un = std::max(worst_un, std::abs(r.un + u * (r.z - zc) / a));
  }
  EXPECT_LT(worst_p, 0.01 * scale);
  EXPECT_LT(worst_un, 0.015 * u);  // largest at the distorted elements of the cube corners
}

}  // namespace
}  // namespace zk
