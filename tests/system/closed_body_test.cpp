// Whole runs of closed bodies in a full space, modelled as the quarter
// x >= 0, y >= 0 of a sphere with the symmetry signs of the prescribed
// field: rigid translations of elastic and poroelastic spheres against
// their closed-form boundary tractions.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "system/run_files.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;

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
    test::model_desc m;
    m.a0 = {w};
    m.media = test::solid_media(g, nu, 0.0, rho);
    m.domains = {{c.orientation}};
    m.contour_types = {12};
    m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}}};
    m.contour_values[0][static_cast<std::size_t>(c.axis)].second = 1.0;
    m.alfa = test::impedance_signs(c.axis == 2 ? 1 : 5);
    m.all_output_nodes = true;
    const auto v = test::run_model(mesh, m, "sphere");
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
  test::model_desc m;
  // G, nu, damping, solid, fluid and added densities, porosity, b, Q, R
  m.media = "1 1\n1 1.0 0.3 0.0 2.0 1.0 0.1 0.25 1.0 5.0 2.0\n";
  m.contour_types = {11};
  m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 1.0}, {0, 0.0}}};
  m.alfa = test::impedance_signs(1);
  m.all_output_nodes = true;
  const auto v = test::run_model(mesh, m, "poro_sphere");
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

// A poroelastic core (radius a) in an elastic or poroelastic shell whose
// outer surface (radius 2a) translates by U along z with zero pore
// pressure: at low frequency core and shell move together without
// deforming, the pore fluid with the skeleton, so the interface moves by U
// and carries no traction nor pore pressure; where the pore fluid crosses
// the interface its normal displacement is U n_z.
TEST(ClosedBodyRuns, PoroelasticCoreInAMovingShell) {
  const double a = 1.0, zc = -3.0;
  const auto mesh = test::concentric_spheres(a, zc, 1);
  const std::string core = "1 1.0 0.3 0.0 2.0 1.0 0.1 0.25 1.0 5.0 2.0\n";
  const struct {
    int type;                  // interface: 4 impermeable, 5 permeable, 6 between two poroelastic media
    std::string media;         // core, then shell
    int outer_type;            // outer surface of the shell, displacement given
    bool fluid_crosses;        // the interface reports the fluid's normal displacement
  } cases[] = {
      {4, "1 1\n2 2\n" + core + "2 0\n2 1.0 0.3 0.0 1.0 0\n", 12, false},
      {5, "1 1\n2 2\n" + core + "2 0\n2 1.0 0.3 0.0 1.0 0\n", 12, true},
      {6, "1 1\n2 1\n" + core + "2 3.0 0.2 0.0 2.5 1.0 0.2 0.3 2.0 4.0 3.0\n", 11, true},
  };
  for (const auto& c : cases) {
    test::model_desc m;
    m.media = c.media;
    m.domains = {{2}, {1, -2}};  // core, shell
    m.contour_types = {c.outer_type, c.type};
    m.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 1.0}, {0, 0.0}}};
    if (c.outer_type == 12) m.contour_values[0].pop_back();  // no pore pressure in a solid
    m.alfa = test::impedance_signs(1);
    m.all_output_nodes = true;
    const auto v = test::run_model(mesh, m, "poro_core");
    ASSERT_EQ(v.size(), mesh.nodes.size());
    double worst = 0, worst_un = 0;
    for (const auto& [n, r] : v) {
      if (std::abs(std::hypot(r.x, r.y, r.z - zc) - a) > 1e-9) continue;  // interface only
      for (std::size_t k = 0; k < 3; ++k)
        worst = std::max({worst, std::abs(r.u[k] - (k == 2 ? 1.0 : 0.0)), std::abs(r.t[k])});
      worst = std::max(worst, std::abs(r.tau));
      worst_un = std::max(worst_un, std::abs(r.un - (c.fluid_crosses ? (r.z - zc) / a : 0.0)));
    }
    EXPECT_LT(worst, 1e-3) << "interface type " << c.type;
    EXPECT_LT(worst_un, 0.03) << "interface type " << c.type;  // a flux on a coarse mesh
  }
}

}  // namespace
}  // namespace zk
