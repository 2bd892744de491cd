// Results that do not hang on rounding.  A well-posed system of equations
// passes the rounding of its assembly (the order in which the threads add
// the element blocks) and of its factorisation (the BLAS library's LU
// rounds differently with another number of threads) on to the solution
// only multiplied by its condition number, below 1e5 in these models: one
// and eight threads, or a node moved by 1e-15, must then give the same
// result files in every digit they print with 8 digits, and to a relative
// 1e-10 where they print 17.  A system that is singular or nearly so (two
// equations that coincide) turns the same rounding into differences of the
// size of the results themselves.
//
// One small model of each medium, each boundary type with each of its
// conditions and each interface between media, and a pile group in a
// viscoelastic stratum over poroelastic ground.  Where a domain would
// collocate two nodes of one point with the same values given at both
// (the rim of a drained disk and its drained free surface), the free
// surface's node is collocated inside its element.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "system/pile_ground.hpp"
#include "system/run_files.hpp"

namespace zk::test {
namespace agreement {

// Poroelastic data: G, nu, damping, densities of the solid, the fluid and
// the added mass, porosity, b, Q, R.
const std::string kPoro = "1.0 0.3 0.05 2.0 1.0 0.1 0.25 1.0 5.0 2.0";
const std::string kPoroStiff = "3.0 0.2 0.05 2.5 1.0 0.2 0.3 2.0 4.0 3.0";
const std::string kSolid = "1.0 0.3 0.05 1.0 0";       // G, nu, damping, density, no wave
const std::string kSolidStiff = "4.0 0.25 0.05 1.5 0";
const std::string kWater = "1.0 1.5 0.03 0.0";         // density, complex wave speed, free surface z = 0
const std::string kWaterFast = "1.2 2.5 0.05 0.0";

enum medium_type { poro = 1, solid = 2, water = 3, biescalar_m = 4, bipotencial_m = 5 };

struct medium {
  int type;
  std::string data;  // the medium record after the domain number
  int kind = 0;      // itiposolido of a solid, itipoagua of water
};

// Medium-type and medium records of domains 1, 2, ...
std::string media(const std::vector<medium>& ms) {
  std::string f;
  for (std::size_t d = 1; d <= ms.size(); ++d) f += std::to_string(d) + " " + std::to_string(ms[d - 1].type) + "\n";
  for (std::size_t d = 1; d <= ms.size(); ++d) {
    const medium& m = ms[d - 1];
    if (m.type == solid || m.type == water) f += std::to_string(d) + " " + std::to_string(m.kind) + "\n";
    f += std::to_string(d) + " " + m.data + "\n";
  }
  return f;
}

using values = std::vector<std::pair<int, std::complex<double>>>;  // (code, value) of each component

bool same_point(const node_t& p, const node_t& q) {
  return std::fabs(q.x - p.x) + std::fabs(q.y - p.y) + std::fabs(q.z - p.z) < 1e-9;
}

// Whether another node of the mesh lies at the point of node k.
bool has_twin(const mesh_t& mesh, int k) {
  for (std::size_t q = 0; q < mesh.nodes.size(); ++q)
    if (static_cast<int>(q) + 1 != k && same_point(mesh.nodes[q], mesh.nodes[static_cast<std::size_t>(k - 1)]))
      return true;
  return false;
}

// Moves by 1e-15 along x the first node off both planes of symmetry that
// no other node shares.
void nudge(mesh_t& mesh) {
  for (std::size_t k = 0; k < mesh.nodes.size(); ++k) {
    node_t& p = mesh.nodes[k];
    if (p.x > 1e-9 && p.y > 1e-9 && !has_twin(mesh, static_cast<int>(k) + 1)) {
      p.x += 1e-15;
      return;
    }
  }
}

// Collocates every node of contour c (0-based) that shares its point with
// a node of another contour inside the first element of c that holds it.
void move_shared_points(const mesh_t& mesh, std::size_t c, model_desc& m) {
  std::vector<char> done(mesh.nodes.size() + 1, 0);
  const auto [first, last] = mesh.contour_ranges[c];
  for (int e = first; e <= last; ++e)
    for (int k : mesh.elements[static_cast<std::size_t>(e - 1)])
      if (!done[static_cast<std::size_t>(k)] && has_twin(mesh, k)) {
        done[static_cast<std::size_t>(k)] = 1;
        m.moved_points.push_back({k, e});
      }
}

// A rigid disk of radius 1 on a half-space (quarter model, 1 x 2 elements
// on the disk, free surface to 4 in 2 rings, a double node at every rim
// point), every node written: contour 1 the disk, contour 2 the surface.
struct disk_case {
  medium ground;
  int disk_type;
  values disk;
  int surface_type;
  values surface;
  bool move_surface_rim = false;  // collocate the surface's rim nodes inside their elements
  int motion = 1;                 // the impedance run's unit motion (iproblemtype); 0: an ordinary run
};

std::string disk_input(const disk_case& c, bool nudged) {
  mesh_t mesh = disk_on_halfspace(1.0, 4.0, 1, 2);
  if (nudged) nudge(mesh);
  model_desc m;
  m.a0 = {0.5};
  m.media = media({c.ground});
  m.contour_types = {c.disk_type, c.surface_type};
  m.contour_values = {c.disk, c.surface};
  if (c.move_surface_rim) move_shared_points(mesh, 1, m);
  if (c.motion > 0) {
    m.problem = std::to_string(c.motion) + "\n0 0 0\n1\n1\n1.0\n";
    m.alfa = impedance_signs(c.motion);
  }
  m.all_output_nodes = true;
  return model_input(mesh, m);
}

// A core (sphere of radius 1, contour 2) in a shell (to radius 2, contour
// 1) centred 3 below the free-surface level, 6 elements on each quarter
// sphere: domain 1 the shell, domain 2 the core.  The shell's outer surface
// carries the load; every node written.  With a cavity, the core is a
// second shell, from radius 1.5 (contour 2) in to a cavity of radius 1
// (contour 3) with the given values: the values of the scalar-field media
// are written nowhere, so their boundaries and interfaces are seen through
// the outer surface.
struct core_case {
  medium shell, core;
  int outer_type;
  values outer;
  int interface_type;
  int cavity_type = 0;
  values cavity;
};

std::string core_input(const core_case& c, bool nudged) {
  mesh_t mesh = concentric_spheres(1.0, -3.0, 1);
  model_desc m;
  m.domains = {{1, -2}, {2}};
  m.contour_types = {c.outer_type, c.interface_type};
  m.contour_values = {c.outer};
  if (c.cavity_type != 0) {
    mesh = sphere_quarter(2.0, -3.0, 1);
    append_lowered(mesh, sphere_quarter(1.5, -3.0, 1), 0.0);
    append_lowered(mesh, sphere_quarter(1.0, -3.0, 1), 0.0);
    m.domains = {{1, -2}, {2, -3}};
    m.contour_types.push_back(c.cavity_type);
    m.contour_values = {c.outer, {}, c.cavity};
  }
  if (nudged) nudge(mesh);
  m.a0 = {0.5};
  m.media = media({c.shell, c.core});
  m.all_output_nodes = true;
  return model_input(mesh, m);
}

// One domain between two concentric spheres: the outer surface fixed,
// the cavity loaded.
std::string shell_input(const medium& ground, int outer_type, int inner_type, const values& inner, bool nudged) {
  mesh_t mesh = concentric_spheres(1.0, -3.0, 1);
  if (nudged) nudge(mesh);
  model_desc m;
  m.a0 = {0.5};
  m.media = media({ground});
  m.domains = {{1, -2}};
  m.contour_types = {outer_type, inner_type};
  m.contour_values = {{}, inner};
  m.all_output_nodes = true;
  return model_input(mesh, m);
}

// A buried rigid sphere that moves with a vertical SH wave in a
// viscoelastic half-space, the free surface meshed; displacements at two
// internal points.
std::string wave_input(bool nudged) {
  mesh_t mesh = graded_square(0.5, 6.0, 3);
  append_lowered(mesh, sphere_quarter(1.0, 0.0, 1), 3.0);
  if (nudged) nudge(mesh);
  model_desc m;
  m.a0 = {0.5};
  m.media = media({{solid, "1.0 0.3 0.05 1.0 1\n1 SH 0.0 1"}});
  m.contour_types = {22, 33};
  m.alfa = impedance_signs(2);
  m.strata = "1\n1\n";
  m.all_output_nodes = true;
  m.internal_points = {{1, 0.5, 0.5, -1.0}, {1, 2.0, 1.0, -4.5}};
  return model_input(mesh, m);
}

// A quarter of a 2 x 2 group of piles (and its images) in a viscoelastic
// stratum 4 deep over poroelastic ground joined by a permeable interface,
// a horizontal force on every head; the heads 0.5 below the surface.
std::string pile_group_input(bool nudged) {
  mesh_t mesh = graded_square(0.5, 6.0, 3);
  append_lowered(mesh, graded_square(0.5, 6.0, 3), 4.0);
  if (nudged) nudge(mesh);
  pile_deck deck;
  int node = static_cast<int>(mesh.nodes.size()) + 1;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.5, 0.0}, {0.0, 1.5}, {1.5, 1.5}}) {
    pile_desc p = round_pile(node, node + 4, {x, y, -3.0}, {x, y, -0.5}, 0.5, 1000.0);
    p.head_end = loaded_end({1.0, 0.0, 0.0, 0.0, 0.0});
    deck.piles.push_back(p);
    node += 5;
  }
  model_desc m;
  m.a0 = {0.5};
  m.media = media({{solid, kSolid}, {poro, kPoro}});
  m.domains = {{1, -2}, {2}};
  m.contour_types = {22, 5};
  m.alfa = impedance_signs(5);
  m.nnmax = node - 1;
  m.load_lines = load_line_records(deck, 2);
  m.all_output_nodes = true;
  m.internal_points = {{1, 0.75, 0.75, -2.0}};
  return model_input(mesh, m);
}

const values kRigidZ = {{0, 0.0}, {0, 0.0}, {0, 1.0}};                    // displacement (0, 0, 1)
const values kPushZ = {{1, 0.0}, {1, 0.0}, {1, 1.0}};                     // traction (0, 0, 1)
const values kTractionFree = {{1, 0.0}, {1, 0.0}, {1, 0.0}};
const values kWaterMovedZ = {{1, 0.0}, {1, 0.0}, {1, 1.0}, {1, 0.0}};     // normal displacement n_z
const values kWaterPressed = {{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 1.0}};    // pressure 1
const values kScalarMovedZ = {{0, 0.0}, {0, 0.0}, {0, 1.0}, {0, 0.0}};    // normal displacement n_z (codes unread)

values with_fluid(values v, int code, double value) {
  v.push_back({code, value});
  return v;
}

struct agreement_case {
  const char* name;
  std::function<std::string(bool nudged)> input;
  std::vector<std::string> files;
};

void PrintTo(const agreement_case& c, std::ostream* os) { *os << c.name; }

// Impedance runs write fort.7, and fort.8 when the motion couples a
// translation with a rotation.
const std::vector<std::string> kImpedanceFiles = {"fort.7", "model.dat.sn.txt"};
const std::vector<std::string> kCoupledImpedanceFiles = {"fort.7", "fort.8", "model.dat.sn.txt"};
const std::vector<std::string> kNodeFiles = {"model.dat.sn.txt"};

std::function<std::string(bool)> disk(disk_case c) {
  return [c](bool nudged) { return disk_input(c, nudged); };
}
std::function<std::string(bool)> core(medium shell, medium core, int outer_type, values outer, int interface_type,
                                      int cavity_type = 0, values cavity = {}) {
  const core_case c{shell, core, outer_type, outer, interface_type, cavity_type, cavity};
  return [c](bool nudged) { return core_input(c, nudged); };
}
std::function<std::string(bool)> shell(medium g, int outer, int inner, values v) {
  return [=](bool nudged) { return shell_input(g, outer, inner, v, nudged); };
}

const std::vector<agreement_case>& cases() {
  const medium poro_ground{poro, kPoro};
  static const std::vector<agreement_case> table = {
      // Boundaries 11 and 21: displacements or tractions given, with the
      // pore pressure or the flux given.
      {"DrainedDisk", disk({poro_ground, 11, with_fluid(kRigidZ, 0, 0.0), 21, {}, true}), kImpedanceFiles},
      {"ImperviousDisk", disk({poro_ground, 11, with_fluid(kRigidZ, 1, 0.0), 11, with_fluid(kTractionFree, 1, 0.0)}),
       kImpedanceFiles},
      {"DrainedLoadedPatch", disk({poro_ground, 11, with_fluid(kPushZ, 0, 0.0), 21, {}, true, 0}), kNodeFiles},
      // Boundaries 12 and 22, every code; an equivalent solid.
      {"SmoothRockingDiskOnSolid",
       disk({{solid, kSolid}, 12, {{1, 0.0}, {1, 0.0}, {0, 0.0}}, 12, kTractionFree, false, 6}), kImpedanceFiles},
      {"SwayingDiskOnEquivalentSolid", disk({{solid, kPoro, 3}, 12, kRigidZ, 22, {}, false, 5}), kCoupledImpedanceFiles},
      // Fixed boundaries 31 and 32 around a loaded cavity.
      {"PoroelasticShellFixedOutside", shell(poro_ground, 31, 11, with_fluid(kPushZ, 1, 0.0)), kNodeFiles},
      {"SolidShellFixedOutside", shell({solid, kSolid}, 32, 12, kRigidZ), kNodeFiles},
      // Boundary 33 and an incident wave.
      {"SphereInTheFreeField", wave_input, {"model.dat.sn.txt", "model.dat.spi.txt"}},
      // Interfaces, each a core in a shell loaded on its outer surface.
      {"Interface4", core({solid, kSolid}, poro_ground, 12, kRigidZ, 4), kNodeFiles},
      {"Interface5", core({solid, kSolid}, poro_ground, 12, kPushZ, 5), kNodeFiles},
      {"Interface6", core({poro, kPoroStiff}, poro_ground, 11, with_fluid(kRigidZ, 0, 0.0), 6), kNodeFiles},
      {"Interface7", core({solid, kSolid}, {solid, kSolidStiff}, 12, kRigidZ, 7), kNodeFiles},
      {"Interface8", core({water, kWater}, {solid, kSolidStiff}, 13, kWaterPressed, 8), kNodeFiles},
      {"Interface9", core({water, kPoro + " 0.0", 2}, poro_ground, 13, kWaterMovedZ, 9), kNodeFiles},
      {"Interface20", core({water, kWater}, {water, kWaterFast}, 13, kWaterMovedZ, 20), kNodeFiles},
      {"Interface40AndBoundary14",
       core({water, kWater}, {biescalar_m, kPoro}, 13, kWaterPressed, 40, 14, kScalarMovedZ), kNodeFiles},
      {"Interface50", core({solid, kSolid}, {biescalar_m, kPoro}, 12, kRigidZ, 50), kNodeFiles},
      {"Interface70AndBoundary15",
       core({water, kWater}, {bipotencial_m, kPoro}, 13, kWaterMovedZ, 70, 15, kScalarMovedZ), kNodeFiles},
      {"Interface80", core({solid, kSolid}, {bipotencial_m, kPoro}, 12, kPushZ, 80), kNodeFiles},
      {"PileGroupOverPoroelasticGround", pile_group_input,
       {"model.dat.sn.txt", "model.dat.imp.txt", "model.dat.sei.txt", "model.dat.spi.txt"}},
  };
  return table;
}

}  // namespace agreement

namespace {

// Runs the model in a directory of its own with the given thread count.
std::string run_case(const std::string& input, const std::string& name, int threads) {
  const std::string dir = scratch_dir(name);
  std::ofstream(dir + "/model.dat") << input;
  const auto res = run_solver({"-f", "model.dat"}, dir, "", "OMP_NUM_THREADS=" + std::to_string(threads));
  EXPECT_EQ(res.status, 0) << name << "\n" << res.out.substr(res.out.size() > 2000 ? res.out.size() - 2000 : 0) << res.err;
  return dir;
}

// The files written with 8 digits agree as text; those written with 17 (9
// in the pile forces) agree to a relative 1e-10 of the largest number of
// their line.
void expect_same_results(const std::string& a, const std::string& b, const std::string& file, const std::string& what) {
  const std::string pa = a + "/" + file, pb = b + "/" + file;
  if (file.rfind("fort.", 0) == 0) {
    const std::string ta = read_file(pa);
    ASSERT_FALSE(ta.empty()) << pa;
    EXPECT_EQ(ta, read_file(pb)) << what << ": " << file;
    return;
  }
  const auto la = numbers_of_lines(pa), lb = numbers_of_lines(pb);
  ASSERT_FALSE(la.empty()) << pa;
  ASSERT_EQ(la.size(), lb.size()) << what << ": " << file;
  double worst = 0;
  std::size_t worst_line = 0;
  for (std::size_t i = 0; i < la.size(); ++i) {
    ASSERT_EQ(la[i].size(), lb[i].size()) << what << ": " << file << " line " << i + 1;
    double scale = 0;
    for (double v : la[i]) scale = std::max(scale, std::abs(v));
    for (std::size_t j = 0; j < la[i].size(); ++j)
      if (std::abs(la[i][j] - lb[i][j]) > worst * scale) worst = std::abs(la[i][j] - lb[i][j]) / scale, worst_line = i + 1;
  }
  EXPECT_LE(worst, 1e-10) << what << ": " << file << " line " << worst_line;
}

class ThreadAgreement : public testing::TestWithParam<agreement::agreement_case> {};

TEST_P(ThreadAgreement, SameResultsWithOneAndEightThreadsAndANodeMovedBy1e15) {
  const auto& c = GetParam();
  const std::string name = std::string("agree_") + c.name;
  const std::string one = run_case(c.input(false), name + "_1", 1);
  const std::string eight = run_case(c.input(false), name + "_8", 8);
  const std::string nudged = run_case(c.input(true), name + "_nudged", 1);
  for (const auto& file : c.files) {
    expect_same_results(one, eight, file, "1 and 8 threads");
    expect_same_results(one, nudged, file, "a node moved by 1e-15");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMediumAndBoundary, ThreadAgreement, testing::ValuesIn(agreement::cases()),
                         [](const testing::TestParamInfo<agreement::agreement_case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zk::test
