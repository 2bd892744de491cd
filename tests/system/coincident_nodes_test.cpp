// Double nodes whose equations coincide.  A rigid disk on a half-space,
// quarter model, meshed with a double node at every rim point (one on the
// disk, one on the free surface): both nodes are collocated at the same
// point by the one domain, so their integral equations differ only in the
// free term on their own displacement-like values.  Where such a value is
// given at both nodes the system is singular, and the run must stop before
// the numbering naming the pair; collocating the surface's rim nodes inside
// their elements makes the model well posed, and a drained poroelastic
// disk then meets the stiffness of an elastic disk with the drained Poisson
// ratio at low frequency and with the undrained one where the pore fluid
// cannot flow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "system/mesh_builder.hpp"
#include "system/disk_runs.hpp"
#include "system/run_files.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;
using test::disk_run;
using test::elastic_medium;
using test::kAllGiven3;
using test::kAllGiven4;
using test::rim_pairs;
using test::vertical_impedance;
using test::with_rim_gap;

// Every surface rim node collocated inside a surface element that holds it.
std::vector<std::pair<int, int>> surface_rim_inside(const test::mesh_t& mesh) {
  std::vector<std::pair<int, int>> moved;
  for (const auto& [disk, surface] : rim_pairs(mesh)) moved.emplace_back(surface, mesh.element_of(2, surface));
  return moved;
}

// G, drained nu, damping, grain, fluid and added densities, porosity,
// b, Q, R.
std::string poroelastic_medium(double b) {
  char s[160];
  std::snprintf(s, sizeof s, "1 1\n1 1.0 0.3 0.05 2.0 1.0 0.1 0.25 %g 5.0 2.0\n", b);
  return s;
}
// Undrained Poisson ratio of that medium: Ku = Kd + (Q + R)^2 / R.
double undrained_nu() {
  const double g = 1.0, nu = 0.3, q = 5.0, r = 2.0;
  const double kd = 2 * g * (1 + nu) / (3 * (1 - 2 * nu)), ku = kd + (q + r) * (q + r) / r;
  return (3 * ku - 2 * g) / (6 * ku + 2 * g);
}

const auto I11 = test::free_int;

TEST(CoincidentNodes, EquationsThatCoincideAreRefusedNamingBothNodes) {
  const test::mesh_t mesh = test::disk_on_halfspace(1.0, 4.0, 1, 2);
  const auto [disk_rim, surface_rim] = rim_pairs(mesh).front();
  const std::string water = "1 3\n1 0\n1 1.0 1.5 0.0 100.0\n";  // its free surface far above
  const std::string pressure = "MISMA ECUACION, PRESION DADA EN LOS DOS", displacement = "MISMA ECUACION, DESPLAZAMIENTO DADO EN LOS DOS";
  const std::vector<std::pair<int, cplx>> smooth = {{1, 0.0}, {1, 0.0}, {0, 0.0}};  // only u_z given
  struct coincident_case {
    const char* name;
    test::model_desc m;
    int type1, type2;
    std::string reason;  // empty: the run ends normally
  } cases[] = {
      // A drained disk on a drained surface: the pore pressure is given at
      // both nodes of every rim point.
      {"drained", disk_run(poroelastic_medium(1.0), {11, 21}, {kAllGiven4}, 0.5), 11, 21, pressure},
      // An impervious disk (the flux given): its pressure is an unknown.
      {"impervious_disk", disk_run(poroelastic_medium(1.0), {11, 21}, {{{0, 0.0}, {0, 0.0}, {0, 0.0}, {1, 0.0}}}, 0.5),
       0, 0, ""},
      // A rigid disk in a fixed surface: every displacement given at both.
      {"fixed_surface", disk_run(elastic_medium(0.3), {12, 32}, {kAllGiven3}, 0.5), 12, 32, displacement},
      // u_z given on both sides of a flat rim, where the free term couples
      // no component to another: the vertical equations coincide.
      {"smooth_disk_held_surface", disk_run(elastic_medium(0.3), {12, 12}, {smooth, smooth}, 0.5), 12, 12, displacement},
      // The pressure given on both sides in water.
      {"water", disk_run(water, {13, 13}, {{{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 1.0}}, {{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}}}, 0.5),
       13, 13, pressure},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.m.problem = c.m.media.find("1 3\n") == 0 ? "0\n" : c.m.problem;  // water: an ordinary run
    const std::string name = std::string("coincident_") + c.name;
    if (c.reason.empty()) {
      const std::string dir = test::scratch_dir(name);
      std::ofstream(dir + "/model.dat") << test::model_input(mesh, c.m);
      const auto r = test::run_solver({"-f", "model.dat"}, dir);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0) << r.out;
      continue;
    }
    // Every rim point is named, the first as below, each with the surface's
    // node collocated inside the first surface element that holds it.
    const auto lines = test::refusal_lines(mesh, c.m, name);
    ASSERT_EQ(lines.size(), rim_pairs(mesh).size() + 1);
    EXPECT_EQ(lines.front(), " ERROR EN FICHERO DE ENTRADA, NODOS COINCIDENTES: NODO =" + I11(disk_rim) + " CONTORNO =" +
                                 I11(1) + " ICON =" + I11(c.type1) + " Y NODO =" + I11(surface_rim) + " CONTORNO =" +
                                 I11(2) + " ICON =" + I11(c.type2) + " DOMINIO =" + I11(1) + " " + c.reason +
                                 ": COLOQUE EL NODO" + I11(surface_rim) + " DENTRO DE SU ELEMENTO" +
                                 I11(mesh.element_of(2, surface_rim)));
    const int points = static_cast<int>(rim_pairs(mesh).size());
    EXPECT_EQ(lines.back(), " ERROR EN FICHERO DE ENTRADA, NODOS COINCIDENTES: INCLUYA LOS PUNTOS DE COLOCACION NO"
                            " NODAL (NODO, ELEMENTO) NOMBRADOS, NUEVOS =" + I11(points) +
                                " NUMERO DE NODOS CON COLOCACION NO NODAL =" + I11(points));
    // Collocating the surface's rim nodes inside their elements gives them
    // equations of their own.
    c.m.moved_points = test::moves_named(lines);
    EXPECT_EQ(c.m.moved_points, surface_rim_inside(mesh));
    test::run_model_in(mesh, c.m, name);
  }
}

TEST(CoincidentNodes, DrainedDiskHasTheDrainedAndTheUndrainedStiffnessInTheirLimits) {
  // The same mesh, rim collocation and damping for the poroelastic and the
  // elastic disk, so that the mesh error is common to both.  At a
  // vanishing frequency the pore pressure diffuses away through the
  // drained surface: the skeleton carries the load as the drained solid.
  // With a viscous coupling b so large that the slow wave dies within
  // 0.007 a, the fluid has no time to flow: the medium is the undrained
  // solid of Gassmann's modulus, but for a thin drained layer under the
  // surface.
  const test::mesh_t mesh = test::disk_on_halfspace(1.0, 10.0, 2, 6);
  const auto rim = surface_rim_inside(mesh);
  auto impedance = [&](const std::string& media, std::vector<int> types, double a0, const std::string& name) {
    test::model_desc m = disk_run(media, types, {types[0] == 11 ? kAllGiven4 : kAllGiven3}, a0);
    m.moved_points = rim;
    return vertical_impedance(mesh, m, name);
  };
  const cplx drained = impedance(poroelastic_medium(1.0), {11, 21}, 1e-5, "drained_limit");
  const cplx elastic = impedance(elastic_medium(0.3), {12, 22}, 1e-5, "drained_elastic");
  EXPECT_NEAR(drained.real() / elastic.real(), 1.0, 2e-3);
  EXPECT_NEAR(drained.imag() / elastic.imag(), 1.0, 2e-2);

  const cplx undrained = impedance(poroelastic_medium(1e6), {11, 21}, 0.01, "undrained_limit");
  const cplx undrained_elastic = impedance(elastic_medium(undrained_nu()), {12, 22}, 0.01, "undrained_elastic");
  EXPECT_NEAR(undrained.real() / undrained_elastic.real(), 1.0, 5e-3);
  // Gassmann's modulus makes the undrained disk a third stiffer.
  EXPECT_GT(undrained.real(), 1.25 * drained.real());
}

// The drained disk of the users, 2 x 6 elements out to 10 a with
// its nine double rim points all collocated at the rim: one run names every
// pair with the moved collocation point that mends it, and the deck with
// those records runs.
TEST(CoincidentNodes, EveryPairIsNamedWithItsMendInOneRun) {
  const test::mesh_t mesh = test::disk_on_halfspace(1.0, 10.0, 2, 6);
  test::model_desc m = disk_run(poroelastic_medium(1.0), {11, 21}, {kAllGiven4}, 0.5);
  const auto lines = test::refusal_lines(mesh, m, "mend_all");
  ASSERT_EQ(lines.size(), 10u);
  const auto moves = test::moves_named(lines);
  EXPECT_EQ(moves, surface_rim_inside(mesh));
  m.moved_points = moves;
  const cplx k = vertical_impedance(mesh, m, "mended_all");
  EXPECT_TRUE(std::isfinite(k.real()) && k.real() > 0.0) << k;
}

// Copies of the rim a hair apart.  Within a millionth of the model's size
// (4 a here) the two copies are one point, as rounding leaves them: the
// disk has the stiffness of the coincident copies.  Farther apart each copy
// would see the other's elements from just off their edge, where the
// strongly singular traction kernel is not cancelled by its own side: the
// stiffness fell by 14% to 50% with status 0.  Copies closer than a
// hundredth of the spacing of the mesh at them (nodes 0.2 to 0.4 apart
// here) are a pair to make coincide, each pair named; farther apart they
// are the two edges of a slit, every node named with the slit's width.  The decisions do not depend on the units:
// the model in metres of a disk of radius 1000 takes the same.
TEST(CoincidentNodes, CopiesAHairApartAreOnePointOrRefused) {
  const test::mesh_t mesh = test::disk_on_halfspace(1.0, 4.0, 1, 4);
  const test::model_desc elastic = disk_run(elastic_medium(0.25), {12, 22}, {kAllGiven3}, 0.5);
  const cplx coincident = vertical_impedance(mesh, elastic, "gap_none");
  for (double g : {1.1e-6, 2e-6, -2e-6}) {
    const cplx k = vertical_impedance(with_rim_gap(mesh, g), elastic, "gap_one_point");
    EXPECT_LT(std::abs(k - coincident), 1e-5 * std::abs(coincident)) << "gap " << g << ": " << k << " against " << coincident;
  }
  const auto pairs = rim_pairs(mesh);
  std::set<int> rim, disk_rim;
  for (const auto& [disk, surface] : pairs) rim.insert(disk), rim.insert(surface), disk_rim.insert(disk);
  for (double g : {1.1e-5, 1e-4, 1e-3, -1e-4}) {
    SCOPED_TRACE(g);
    const std::string head = " ERROR EN FICHERO DE ENTRADA, NODOS CASI COINCIDENTES: NODO =";
    std::set<int> named;
    for (const std::string& l : test::refusal_lines(with_rim_gap(mesh, g), elastic, "gap_pair")) {
      ASSERT_EQ(l.substr(0, head.size()), head);
      named.insert(std::stoi(l.substr(head.size())));
      EXPECT_NE(l.find(": HAGALOS COINCIDIR"), std::string::npos) << l;
    }
    EXPECT_EQ(named, disk_rim);
  }
  const std::string slit = " ERROR EN FICHERO DE ENTRADA, RENDIJA: NODO =";
  std::set<int> named;
  for (const std::string& l : test::refusal_lines(with_rim_gap(mesh, 0.01), elastic, "gap_slit")) {
    ASSERT_EQ(l.substr(0, slit.size()), slit);
    named.insert(std::stoi(l.substr(slit.size())));
    EXPECT_NEAR(std::stod(l.substr(l.find("ANCHO =") + 7)), 0.01, 1e-5) << l;
  }
  EXPECT_EQ(named, rim);
  // A drained disk nudged off its rim, its copies 2e-6 apart, is still the
  // model whose equations coincide at the rim.
  const test::model_desc drained = disk_run(poroelastic_medium(1.0), {11, 21}, {kAllGiven4}, 0.5);
  EXPECT_EQ(test::refusal_lines(with_rim_gap(mesh, 2e-6), drained, "gap_drained").size(), pairs.size() + 1);
  // In metres, a disk of radius 1000: a gap of 2 mm is one point, of 10 cm
  // a pair to make coincide, of 10 m a slit.
  test::mesh_t metres = mesh;
  for (test::node_t& q : metres.nodes) q.x *= 1e3, q.y *= 1e3, q.z *= 1e3;
  test::model_desc in_metres = elastic;
  in_metres.frre = 1e-3;
  vertical_impedance(with_rim_gap(metres, 2e-3), in_metres, "gap_metres");
  EXPECT_EQ(test::refusal_lines(with_rim_gap(metres, 0.1), in_metres, "gap_metres_pairs").size(), pairs.size());
  EXPECT_EQ(test::refusal_lines(with_rim_gap(metres, 10.0), in_metres, "gap_metres_slit").size(), rim.size());
}

// Nodes close because the mesh is fine there are neighbours, not copies: a
// foundation strip whose last element is a two-hundredth of the free
// surface's element wide, its rim doubled, has the middle nodes of that
// element half its width from the surface's copies of the rim.  They share
// an element with the foundation's rim nodes, which are one point with
// those copies: not a pair to make coincide.  The size jump at the
// foundation's edge is a fault of its own (1% off where the fine row is a
// twentieth of the large element's depth), named as such.
TEST(CoincidentNodes, NodesOfAThinElementBesideACopiedRimAreNotRefused) {
  test::mesh_t mesh;
  const std::vector<double> xs = {0.0, 0.5, 1.0, 1.005, 1.01}, ys = {0.0, 0.5, 1.0};
  std::vector<int> id;
  for (double y : ys)
    for (double x : xs) id.push_back(mesh.add_node(x, y, 0.0));
  mesh.add_grid(2, 1, [&](int i, int j) { return id[static_cast<std::size_t>(j) * xs.size() + static_cast<std::size_t>(i)]; });
  const std::vector<double> xr = {1.01, 2.01, 3.01};
  std::vector<int> ir;
  for (double y : ys)
    for (double x : xr) ir.push_back(mesh.add_node(x, y, 0.0));
  mesh.add_grid(1, 1, [&](int i, int j) { return ir[static_cast<std::size_t>(j) * xr.size() + static_cast<std::size_t>(i)]; });
  test::model_desc m = disk_run(elastic_medium(0.25), {12, 22}, {kAllGiven3}, 0.5);
  const std::string dir = test::scratch_dir("thin_rim");
  std::ofstream(dir + "/model.dat") << test::model_input(mesh, m);
  const auto r = test::run_solver({"-f", "model.dat"}, dir);
  EXPECT_EQ(r.out.find("CASI COINCIDENTES"), std::string::npos);
  EXPECT_NE(r.out.find(" NODO JUNTO AL BORDE DE UNA CIMENTACION: NODO ="), std::string::npos) << r.out;
  EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace zk
