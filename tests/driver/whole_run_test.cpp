// Whole runs of the program: time log, its fallback file, and the end of a
// run whose system is singular.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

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

}  // namespace
}  // namespace zk
