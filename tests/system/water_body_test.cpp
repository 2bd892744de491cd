// Whole runs of water bodies, modelled as quarters x >= 0, y >= 0 of
// spheres and bowls with the symmetry signs of the prescribed field, against
// closed-form pressures and fluxes: pressure given, normal motion given,
// the free water surface, and interfaces with a solid and with other water.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "system/run_files.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;

// Water inside a sphere of radius a whose surface carries the pressure p0:
// p = p0 sin(k r) / (k r) / (sin(k a) / (k a)), so the outward flux is
// dp/dn = p0 (k cot(k a) - 1/a) on the whole surface.  The free water
// surface above the sphere leaves the interior field unchanged.
TEST(WaterBodyRuns, WaterSphereUnderUniformPressure) {
  const double a = 1.0, zc = -3.0, cw = 1.0, p0 = 2.0;
  const auto mesh = test::sphere_quarter(a, zc, 2);
  for (double ka : {0.01, 1.0}) {
    test::model_desc m;
    m.a0 = {ka * cw / a};
    m.media = test::water_media(1.5, cw, 0.0);
    m.contour_types = {13};
    m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, p0}}};
    m.alfa = {{{1, 1, 1, 1}, {1, 1, 1, 1}}};
    m.all_output_nodes = true;
    const auto v = test::run_model(mesh, m, "water_sphere");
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
TEST(WaterBodyRuns, WaterAroundAnOscillatingSphere) {
  const double a = 1.0, zc = -50.0, cw = 1.0, rho = 1.5, u = 0.5, w = 0.2;
  const auto mesh = test::sphere_quarter(a, zc, 2);
  test::model_desc m;
  m.a0 = {w};
  m.media = test::water_media(rho, cw, 0.0);
  m.domains = {{-1}};
  m.contour_types = {13};
  m.contour_values = {{{1, 0.0}, {0, 0.0}, {0, u}, {1, 0.0}}};  // normal displacement given
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  const auto v = test::run_model(mesh, m, "water_dipole");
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
TEST(WaterBodyRuns, WaterInABowlMovingUpAndDown) {
  const double a = 1.0, zc = -1.0, cw = 1.0, rho = 1.5, u = 2.0, w = 0.05;
  const auto mesh = test::hemisphere_quarter(a, zc, 2);
  test::model_desc m;
  m.a0 = {w};
  m.media = test::water_media(rho, cw, zc);
  m.contour_types = {13};
  m.contour_values = {{{1, 0.0}, {0, 0.0}, {0, u}, {1, 0.0}}};  // normal displacement given
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  const auto v = test::run_model(mesh, m, "water_bowl");
  ASSERT_EQ(v.size(), mesh.nodes.size());
  const double scale = rho * w * w * u * a;
  double worst = 0;
  for (const auto& [n, r] : v) worst = std::max(worst, std::abs(r.tau - rho * w * w * u * (r.z - zc)));
  EXPECT_LT(worst, 0.005 * scale);
}

// Concentric spheres of radii 2a (contour 1, whose surface moves by u
// along z as `outer_values` prescribe) and a (contour 2), domain 1 between
// them and domain 2 inside; every node written.
struct nested_spheres {
  test::mesh_t mesh;
  test::model_desc desc;
  nested_spheres(double a, double zc, double w, const std::string& media, std::array<int, 2> types,
                 std::vector<std::pair<int, cplx>> outer_values) {
    mesh = test::concentric_spheres(a, zc, 2);
    desc.a0 = {w};
    desc.media = media;
    desc.domains = {{1, -2}, {2}};
    desc.contour_types = {types[0], types[1]};
    desc.contour_values = {outer_values};
    desc.alfa = test::impedance_signs(1);
    desc.all_output_nodes = true;
  }
};

// A water-filled spherical cavity of radius a in an elastic shell whose
// outer surface (radius 2a) translates by U along z: at low frequency shell
// and water move together, the water carrying the hydrodynamic pressure
// p = rho w^2 U (z - zc) of a rigidly moving container; the inertia of the
// water deforms the shell by a part of order rho w^2 a^2 / G of U only.
TEST(WaterBodyRuns, WaterFilledCavityInAMovingShell) {
  const double a = 1.0, zc = -3.0, rho = 1.5, u = 2.0, w = 0.01;
  const nested_spheres model(a, zc, w, "1 2\n2 3\n1 0\n1 1.0 0.3 0.0 1.0 0\n2 0\n2 1.5 1.0 0.0 100.0\n",
                             {12, 8}, {{0, 0.0}, {0, 0.0}, {0, u}});  // shell, then water
  const auto v = test::run_model(model.mesh, model.desc, "cavity");
  ASSERT_EQ(v.size(), model.mesh.nodes.size());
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
TEST(WaterBodyRuns, NestedWatersMovingTogether) {
  const double a = 1.0, zc = -3.0, rho = 1.5, u = 2.0, w = 0.02;
  const nested_spheres model(a, zc, w, "1 3\n2 3\n1 0\n1 1.5 1.0 0.0 100.0\n2 0\n2 1.5 2.0 0.0 100.0\n",
                             {13, 20}, {{1, 0.0}, {0, 0.0}, {0, u}, {1, 0.0}});  // normal displacement given
  const auto v = test::run_model(model.mesh, model.desc, "nested_water");
  ASSERT_EQ(v.size(), model.mesh.nodes.size());
  const double scale = rho * w * w * u * a;
  double worst_p = 0, worst_un = 0;
  for (const auto& [n, r] : v) {
    worst_p = std::max(worst_p, std::abs(r.tau - rho * w * w * u * (r.z - zc)));
    if (std::abs(std::hypot(r.x, r.y, r.z - zc) - a) < 1e-9) worst_un = std::max(worst_un, std::abs(r.un + u * (r.z - zc) / a));
  }
  EXPECT_LT(worst_p, 0.01 * scale);
  EXPECT_LT(worst_un, 0.015 * u);  // largest at the distorted elements of the cube corners
}

// A closed body of water at zero frequency: its motion enters its
// equations as rho w^2 u_n, which vanishes, so with the normal motion of
// its whole boundary given nothing fixes its pressure (its compressibility
// would, statically) and the run used to end with a pressure of zero.  It
// is refused after reading.  With the pressure given on its boundary the
// same body runs at zero frequency: the pressure is uniform and the flux
// zero.
TEST(WaterBodyRuns, ClosedWaterAtZeroFrequencyNeedsAGivenPressure) {
  const auto mesh = test::sphere_quarter(1.0, -3.0, 2);
  test::model_desc m;
  m.a0 = {0.5, 0.0};
  m.media = test::water_media(1.5, 1.0, 0.0);
  m.contour_types = {13};
  m.contour_values = {{{1, 0.0}, {0, 0.0}, {0, 1.0}, {1, 0.0}}};  // normal displacement given
  m.alfa = test::impedance_signs(1);
  test::expect_refused(mesh, m, "water_static",
                       " ERROR EN FICHERO DE ENTRADA, AGUA SIN PRESION DADA A FRECUENCIA CERO: DOMINIO =" +
                           test::free_int(1) + " FRECUENCIA NO. =" + test::free_int(2) +
                           " A0 = 0: SU PRESION QUEDA INDETERMINADA: DE LA PRESION EN ALGUN CONTORNO O USE A0 MAYOR"
                           " QUE CERO");
  m.a0 = {0.0};
  m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 2.0}}};  // pressure given
  m.all_output_nodes = true;
  const auto v = test::run_model(mesh, m, "water_static_pressure");
  ASSERT_EQ(v.size(), mesh.nodes.size());
  double worst = 0;
  for (const auto& [n, r] : v) worst = std::max(worst, std::abs(r.un));
  EXPECT_LT(worst, 1e-5 * 2.0);  // the mesh's error on a flux of pressure 2 over radius 1
}

}  // namespace
}  // namespace zk
