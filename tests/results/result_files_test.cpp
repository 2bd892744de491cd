// Layouts of the result files, character for character, and their life
// over the frequencies of a run: created at the first, appended to later.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "driver/stages.hpp"
#include "results/results.hpp"
#include "results/results_model.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

using testing_results::build_contours;
using testing_results::fill_solution;
using testing_results::in_directory;
using testing_results::seq;
using test::lines_of;
using test::read_file;

double number_at(const std::string& line, std::size_t pos, std::size_t width) {
  return std::strtod(line.substr(pos, width).c_str(), nullptr);
}

// A free surface on nodes 1-6 whose nodes 5, 2 and 6 are printed.
void node_file_model() {
  build_contours({{libre_e, seq(1, 6)}}, 6);
  cm.frre = 2.0;
  cm.nfr = 2;
  cm.ao.allocate("ao", 2);
  cm.ao(1) = 0.5;
  cm.ao(2) = 1.25;
  cm.nnprint = 3;
  cm.nprint.allocate("nprint", 3);
  cm.nprint(1) = 5;
  cm.nprint(2) = 2;
  cm.nprint(3) = 6;
}

void run_frequency(farray<cplx, 2>& bmat, int ifr) {
  cm.fr = cm.ao(ifr) * cm.frre;
  output_s(bmat, ifr);
}

TEST(ResultFiles, NodeFileRecordsFieldByField) {
  const std::string dir = test::scratch_dir("sn");
  node_file_model();
  cm.inputfile = dir + "/model.dat   ";
  farray<cplx, 2> bmat;
  fill_solution(bmat);
  run_frequency(bmat, 1);
  run_frequency(bmat, 2);
  const auto lines = lines_of(read_file(dir + "/model.dat.sn.txt"));
  ASSERT_EQ(lines.size(), 6u);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 599u);
  const std::string& l = lines[0];
  EXPECT_EQ(l.substr(0, 6), "     1");
  EXPECT_EQ(l.substr(6, 27), "  500.0000000000000000E-003");
  EXPECT_EQ(l.substr(33, 27), "    2.0000000000000000E+000");
  EXPECT_EQ(l.substr(60, 7), "      5");
  // Node 5 at (5, 10, -5); its block starts at column 33: u = 33, 34, 35
  // (real) and -33, -34, -35 (imaginary); tractions, flux and pressure 0.
  EXPECT_EQ(l.substr(67 + 2 * 28, 28), "    -5.0000000000000000E+000");
  const double want[19] = {5, 10, -5, 33, -33, 34, -34, 35, -35, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int f = 0; f < 19; ++f) {
    EXPECT_EQ(l[67 + 28 * f], ' ');
    EXPECT_EQ(number_at(l, 68 + 28 * f, 27), want[f]) << "field " << f;
  }
  EXPECT_EQ(l.substr(67 + 18 * 28), "     0.0000000000000000E+000");
  EXPECT_EQ(lines[1].substr(60, 7), "      2");
  EXPECT_EQ(number_at(lines[1], 68 + 28 * 3, 27), 9.0);  // u1 of node 2
  EXPECT_EQ(lines[3].substr(0, 33), "     2    1.2500000000000000E+000");
  EXPECT_EQ(lines[5].substr(61, 6), "     6");

  // A new run replaces the file at its first frequency.
  run_frequency(bmat, 1);
  EXPECT_EQ(lines_of(read_file(dir + "/model.dat.sn.txt")).size(), 3u);
}

TEST(ResultFiles, FixedNamesWithoutAnInputFile) {
  const std::string dir = test::scratch_dir("stdin");
  node_file_model();
  cm.inputfile = std::string(20, ' ');
  farray<cplx, 2> bmat;
  fill_solution(bmat);
  in_directory(dir, [&] { run_frequency(bmat, 1); });
  EXPECT_EQ(lines_of(read_file(dir + "/solucion_nodos.txt")).size(), 3u);
  EXPECT_EQ(result_file_name(".imp.txt", "impedancias.txt"), "impedancias.txt");
  cm.inputfile = "data/run1.in  ";
  EXPECT_EQ(result_file_name(".sei.txt", "esfuerzos_internos.txt"), "data/run1.in.sei.txt");
}

// One load line of two elements on nodes 1-5 in domain 1.
void pile_model(pile_end_forces& p) {
  reset_model();
  cm.ndom = 1;
  cm.nnmax = 5;
  cm.x.allocate("x", 5);
  cm.y.allocate("y", 5);
  cm.z.allocate("z", 5);
  for (int n = 1; n <= 5; ++n) cm.z(n) = -10.0 + 2.5 * (n - 1);
  cm.x(5) = 12345.0;  // beyond the coordinate field of the internal forces
  for (auto* a : {&cm.nlcd, &cm.nlcid, &cm.nlcfd}) a->allocate("d", 1);
  cm.nlcd(1) = cm.nlcid(1) = cm.nlcfd(1) = 1;
  cm.nlcdmax = 1;
  cm.nnlci.allocate("nnlci", 1);
  cm.nnlcf.allocate("nnlcf", 1);
  cm.nnlci(1) = 1;
  cm.nnlcf(1) = 5;
  cm.coornini.allocate("coornini", 1, 3);
  cm.coornfin.allocate("coornfin", 1, 3);
  cm.coornini(1, 3) = -10.0;
  cm.coornfin(1, 1) = 1.25;
  cm.frre = 4.0;
  cm.fr = 2.0;  // a0 = 0.5
  p.allocate(1, 2);
  p.esfel(1, 1, 1) = cplx(1.0, -2.0);
  p.esfel(1, 1, 3) = cplx(1234.5, 0.0);
  p.esfel(1, 2, 13) = cplx(-1234.5, 1.2345678e100);
  p.reacab(1, 9) = cplx(0.001, -2.5e-7);
}

// The lines a pile file writer leaves after two frequencies, the second at
// a0 = 12345.678.
std::vector<std::string> two_frequencies(void (*writer)(int, const pile_end_forces&),
                                         const std::string& suffix) {
  const std::string dir = test::scratch_dir("pile");
  pile_end_forces p;
  pile_model(p);
  cm.inputfile = dir + "/pile.in";
  writer(1, p);
  cm.fr = 12345.678 * cm.frre;
  writer(2, p);
  return lines_of(read_file(dir + "/pile.in" + suffix));
}

TEST(ResultFiles, PileInternalForceLines) {
  const auto lines = two_frequencies(write_pile_internal_forces, ".sei.txt");
  ASSERT_EQ(lines.size(), 8u);  // per frequency: tip, two elements, empty line
  const std::string head = "    0.500     1    1";
  const std::string zero = "   0.00000000E+00", negzero = "  -0.00000000E+00";
  // Tip: the forces on the first element's lower node, signs reversed.
  EXPECT_EQ(lines[0], head + "     0.0000    0.0000  -10.0000" + "  -0.10000000E+01   0.20000000E+01" +
                          negzero + negzero + "  -0.12345000E+04" + negzero + negzero + negzero +
                          negzero + negzero);
  EXPECT_EQ(lines[1], head + "     0.0000    0.0000   -5.0000" + zero + zero + zero + zero + zero +
                          zero + zero + zero + zero + zero);
  // A coordinate and an a0 too wide for their fields are written whole
  // after a blank, an exponent of three digits with its letter: every
  // value reads back at blanks.
  EXPECT_EQ(lines[2], head + "   12345.0000    0.0000    0.0000" + zero + zero + zero + zero + zero +
                          zero + zero + zero + "  -0.12345000E+04  0.12345678E+101");
  EXPECT_EQ(lines[3], "");
  for (int i : {0, 1}) EXPECT_EQ(lines[i].size(), 221u) << i;
  EXPECT_EQ(lines[4].substr(0, 22), "  12345.678     1    1");
  EXPECT_EQ(lines[7], "");
  for (int i : {2, 6}) {
    std::istringstream in(lines[static_cast<std::size_t>(i)]);
    std::vector<double> v;
    for (std::string t; in >> t;) {
      char* end = nullptr;
      v.push_back(std::strtod(t.c_str(), &end));
      EXPECT_EQ(*end, '\0') << t;
    }
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[0], i == 2 ? 0.5 : 12345.678);
    EXPECT_EQ(v[3], 12345.0);
    EXPECT_EQ(v[14], -1234.5);
    EXPECT_EQ(v[15], 1.2345678e100);
  }
}

TEST(ResultFiles, PileHeadRecords) {
  const auto lines = two_frequencies(write_pile_head_results, ".imp.txt");
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 496u);
  EXPECT_EQ(lines[0].substr(0, 64), "    1  500.0000000000000000E-003    4.0000000000000000E+000    1");
  // Tip (0, 0, -10), head (1.25, 0, 0), then the head reaction.
  const double want[16] = {0, 0, -10, 1.25, 0, 0, 0.001, -2.5e-7, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int f = 0; f < 16; ++f) EXPECT_EQ(number_at(lines[0], 64 + 27 * f, 27), want[f]) << f;
  EXPECT_EQ(lines[0].substr(64 + 27 * 7, 27), " -249.9999999999999887E-009");
  EXPECT_EQ(number_at(lines[1], 5, 27), 12345.678);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(ResultFilesDeathTest, UnwritableFileEndsTheRunNamingIt) {
  auto run = [] {
    testing_results::build_contours({{libre_e, testing_results::seq(1, 6)}}, 6);
    cm.inputfile = "/nonexistent-dir/model.dat";
    cm.ao.allocate("ao", 1);
    cm.nnprint = 1;
    cm.nprint.allocate("nprint", 1);
    cm.nprint(1) = 1;
    nodal_results r;
    r.allocate(6);
    write_node_results(1, r);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1), "Cannot open file '/nonexistent-dir/model.dat.sn.txt'");
}

}  // namespace
}  // namespace zk
