// Whole runs of the program: time log, its fallback file, and the end of a
// run whose system is singular.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "system/pile_decks.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

std::string data_file(const std::string& name) {
  return test::read_file(std::string(ZELKORA_SOURCE_DIR) + "/tests/input/data/" + name);
}

TEST(WholeRun, TimeLogHasThreeHeaderLinesAndOneLinePerFrequency) {
  const std::string dir = test::scratch_dir("timelog");
  std::ofstream(dir + "/tri.dat") << data_file("visco_triangle.dat");
  auto r = test::run_solver({"-f", "tri.dat"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  auto log = test::lines_of(test::read_file(dir + "/tri.dat.time.txt"));
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], " # NGDL=          18");
  EXPECT_EQ(log[1], " # TIEMPOS DE CALCULO EN SEGUNDOS");
  EXPECT_EQ(log[2], " # FRECUENCIA, T MON, T RESOL, T TOT, T ACUM");
  // Each frequency line starts with the dimensionless frequency as read.
  EXPECT_EQ(log[3].substr(0, 26), "  0.50000000000000000     ");
  EXPECT_EQ(log[4].substr(0, 26), "   1.0000000000000000     ");
  EXPECT_NE(r.out.find(" FRECUENCIA NO.:           2\n A0=   1.0000000000000000     \n"), std::string::npos);
}

TEST(WholeRun, DirectoryInPlaceOfTheTimeLogSendsItToTheFallbackFile) {
  const std::string dir = test::scratch_dir("timelog_dir");
  std::ofstream(dir + "/tri.dat") << data_file("visco_triangle.dat");
  ASSERT_EQ(::mkdir((dir + "/tri.dat.time.txt").c_str(), 0755), 0);
  auto r = test::run_solver({"-f", "tri.dat"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" Cannot open file 'tri.dat.time.txt': "), std::string::npos);
  auto log = test::lines_of(test::read_file(dir + "/fort.14"));
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], " # NGDL=          18");
}

TEST(WholeRun, PileModelInTheGroundRunsToItsEnd) {
  // A pile below a free surface, with its soil equations and their load-line
  // integrals: the run ends normally, and the load-line loop reports the
  // line it integrates in its two fixed layouts.
  const std::string dir = test::scratch_dir("pile_in_ground");
  std::string text = data_file("pile_in_mesh.dat");
  const std::string header = "1 0 1.0\n                               no frequency\n";
  ASSERT_EQ(text.substr(0, header.size()), header);
  std::ofstream(dir + "/pile.dat") << "1 1 1.0\n0.5\n" << text.substr(header.size());
  auto r = test::run_solver({"-f", "pile.dat"}, dir, "", "OMP_NUM_THREADS=1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\nHILO   1 DE  1 INTEGRANDO LINEA DE CARGA    1 DEL DOMINIO   1\n"
                       "FIN DE LA INTEGRACION DE LA LINEA             1 DEL DOMINIO   1\n"),
            std::string::npos);
  EXPECT_EQ(r.out.find("SINGULARIDAD"), std::string::npos);
}

// A free pile alone (no soil, both ends free; 4 elements, L = 10, EA = 50,
// EI = 2, mass 1 per length) under head forces Fx = Fz = 1.  At zero
// frequency nothing holds its five rigid motions: the system is singular,
// and rounding leaves its pivots non-zero (the run used to end normally,
// its internal forces changing with the number of threads).  It is refused
// at the solution, before anything of the frequency is written.  At
// a0 = 1e-3 inertia holds the motions and the internal forces are those of
// a rigid bar driven at its end: at s from the tip, axial force F s / L and
// shear F (3 (s/L)^2 - 2 s/L), to within (w / w_1)^2 of the bar's
// flexibility (1e-5 for the first bending mode, w_1 = 0.32; 2e-7 axial).
TEST(WholeRun, FreePileAtZeroFrequencyIsRefusedAtTheSolution) {
  test::pile_deck deck;
  test::pile_desc p = test::pile_between(1, 9, {0.0, 0.0, -10.0}, {0.0, 0.0, 0.0});
  p.e = 1.0, p.inertia = 2.0, p.area = 50.0, p.mass = 1.0;
  p.head_end = test::loaded_end({1.0, 0.0, 1.0, 0.0, 0.0});
  deck.piles.push_back(p);

  const std::string dir = test::scratch_dir("free_pile");
  std::ofstream(dir + "/static.dat") << test::pile_alone_input({0.0}, 1.0, deck);
  const auto r = test::run_solver({"-f", "static.dat"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP SINGULARIDAD EN ZGETRF\n");
  ASSERT_NE(r.out.find("\n NGDL=          37\n"), std::string::npos) << r.out;
  const std::string refusal = "\n SINGULARIDAD EN ZGETRF, INFO=   38\n PIVOTE";
  const auto at = r.out.find(refusal);
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string line = test::lines_of(r.out.substr(at + refusal.size() - 7))[0];
  const std::string text = " DE REDONDEO: SISTEMA SINGULAR A LA PRECISION DE TRABAJO, PIVOTE RELATIVO=";
  ASSERT_NE(line.find(text), std::string::npos) << line;
  EXPECT_LT(std::stod(line.substr(line.find(text) + text.size())), 1e-9) << line;
  EXPECT_EQ(r.out.find("RESOLUCION DEL SISTEMA DE ECUACIONES HECHO."), std::string::npos);
  EXPECT_EQ(test::read_file(dir + "/static.dat.sei.txt"), "");
  EXPECT_EQ(test::read_file(dir + "/static.dat.imp.txt"), "");

  std::ofstream(dir + "/slow.dat") << test::pile_alone_input({1e-3}, 1.0, deck);
  const auto slow = test::run_solver({"-f", "slow.dat"}, dir);
  ASSERT_EQ(slow.status, 0) << slow.out;
  const auto forces = test::lines_of(test::read_file(dir + "/slow.dat.sei.txt"));
  ASSERT_GE(forces.size(), 5u);
  for (int k = 1; k <= 4; ++k) {
    std::istringstream fields(forces[static_cast<std::size_t>(k)]);
    std::vector<double> v;
    for (double x; fields >> x;) v.push_back(x);
    ASSERT_EQ(v.size(), 16u) << forces[static_cast<std::size_t>(k)];
    const double s = 0.25 * k;
    EXPECT_NEAR(v[6], 3 * s * s - 2 * s, 1e-5) << "shear at s/L = " << s;
    EXPECT_NEAR(v[10], s, 1e-6) << "axial force at s/L = " << s;
  }
}

}  // namespace
}  // namespace zk
