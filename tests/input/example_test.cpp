// A rigid square foundation on the surface of a
// viscoelastic half-space (quarter model), read and numbered in-process and
// run as a whole program.
#include <gtest/gtest.h>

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

TEST(Example, BadValueEndsTheWholeRunWithStatusOne) {
  const test::run_result r = test::run_solver({}, test::scratch_dir("example_bad"),
                                              replace_line(example(), 57, "1 9 1 2 3 10 17 16 15 8 99"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" ERROR EN FICHERO DE ENTRADA, REGISTRO DE ELEMENTO: NODO =          99\n"),
            std::string::npos);
}

}  // namespace
}  // namespace zk::input_test
