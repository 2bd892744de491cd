// A rigid square foundation on the surface of a
// viscoelastic half-space (quarter model), read and numbered in-process and
// run as a whole program.
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <vector>

#include "input/input_helpers.hpp"
#include "test_support.hpp"

namespace zk::input_test {
namespace {

std::string example() { return file_text(std::string(ZELKORA_SOURCE_DIR) + "/tests/input/data/square_grid_foundation.dat"); }

TEST(Example, SurfaceFoundationIsReadAndNumbered) {
  read_input_text(example());
  EXPECT_EQ(cm.nnprint, 49);
  // The unit vertical translation on every foundation node.
  for (int j = 1; j <= 9; ++j) {
    EXPECT_EQ(cm.bc(4 * (j - 1) + 1, 1), cplx(0.0, 0.0));
    EXPECT_EQ(cm.bc(4 * (j - 1) + 3, 1), cplx(1.0, 0.0));
  }
  // (1, 1, 0) is the corner of elements 1, 2, 4 and 5; (1, 0, 0) of 1 and 2.
  EXPECT_EQ(cm.nesim(17, 1), 4);
  const int at17[4] = {1, 2, 4, 5};
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(cm.ke(m, 17, 1), at17[m - 1]);
  EXPECT_EQ(cm.nesim(3, 1), 2);
  number_system();
  EXPECT_EQ(cm.ngdl, 49 * 3);
}

TEST(Example, WholeRunWithoutFrequenciesEndsNormally) {
  std::string text = replace_line(example(), 2, "");
  text = replace_line(text, 1, "1 0 223.60679774997897");
  const std::string dir = test::scratch_dir("example");
  const test::run_result r = test::run_solver({}, dir, text);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" LEYENDO FICHERO DE ENTRADA ...\n           1           0   223.60679774997897     \n"),
            std::string::npos);
  EXPECT_NE(r.out.find(" NUM.GRADOS DE LIBERTAD=  147\n MAPEO DEL SISTEMA DE ECUACIONES HECHO.\n NGDL=         147\n"),
            std::string::npos);
  EXPECT_EQ(test::read_file(dir + "/time.txt").substr(0, 20), " # NGDL=         147");
}

// The vertical impedance of fort.7 at the first frequency of a run of the
// deck `text`.
std::complex<double> first_impedance(const std::string& text, const std::string& name) {
  const std::string dir = test::scratch_dir(name);
  const test::run_result r = test::run_solver({}, dir, text);
  EXPECT_EQ(r.status, 0) << r.err;
  double a0 = 0, re = 0, im = 0;
  std::sscanf(test::read_file(dir + "/fort.7").c_str(), "%lf %lf %lf", &a0, &re, &im);
  return {re, im};
}

// The foundation (element 1, half-width b = 1) shares its rim nodes with
// the free surface.  At a0 = 0.25 its stiffness is that of a rigid square
// on a half-space, 4.7 G b / (1 - nu) = 6.27e8 statically (Pais & Kausel
// 1988), within the error of one element a quarter (the run gave -6.6e7
// before single rim nodes were assembled right), with a damping of the
// order of its radiation and hysteretic parts (rho V_La A w + 2 xi K =
// 2.1e8); and it is that of the same deck with double rim nodes (every rim
// node of the surface a node of its own at the same point).
TEST(Example, RigidSquareOnSingleRimNodesHasTheStiffnessOfASquareFooting) {
  const std::complex<double> k = first_impedance(example(), "example_single");
  const double g = 1e8, nu = 0.25, b = 1.0;
  EXPECT_NEAR(k.real() / (4.7 * g * b / (1 - nu)), 1.0, 0.15) << k;
  EXPECT_NEAR(k.imag() / 2.1e8, 1.0, 0.25) << k;

  std::string doubled = replace_line(example(), 6, "54 54");
  const char* copies[5] = {"50 1.0 0.0 0.0", "51 1.0 0.5 0.0", "52 1.0 1.0 0.0", "53 0.5 1.0 0.0", "54 0.0 1.0 0.0"};
  std::string nodes = "49 3.0 3.0 0.0";
  for (const char* c : copies) nodes += std::string("\n") + c;
  doubled = replace_line(doubled, 55, nodes);
  // Elements 2, 4 and 5 of the surface, now at lines 63, 65 and 66.
  doubled = replace_line(doubled, 63, "2 9 50 4 5 12 19 18 52 51 11");
  doubled = replace_line(doubled, 65, "4 9 54 53 52 24 31 30 29 22 23");
  doubled = replace_line(doubled, 66, "5 9 52 18 19 26 33 32 31 24 25");
  const std::complex<double> kd = first_impedance(doubled, "example_double");
  EXPECT_LT(std::abs(k - kd), 1e-6 * std::abs(kd)) << k << " against " << kd;
}

TEST(Example, BadValueEndsTheWholeRunWithStatusOne) {
  const test::run_result r = test::run_solver({}, test::scratch_dir("example_bad"),
                                              replace_line(example(), 57, "1 9 1 2 3 10 17 16 15 8 99"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" ERROR EN FICHERO DE ENTRADA, REGISTRO DE ELEMENTO: NODO =          99\n"),
            std::string::npos);
}

}  // namespace
}  // namespace zk::input_test
