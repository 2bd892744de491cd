// The results of one frequency end to end: from a solution and the incident
// field to the boundary-node file and the impedance record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "driver/stages.hpp"
#include "media/incident_test_model.hpp"
#include "media/incident_vertical.hpp"
#include "results/results.hpp"
#include "results/results_model.hpp"

namespace zk {
namespace {

using testing_results::new_text;
using testing_results::open_units_in_scratch;
using test::lines_of;
using test::read_file;

// Field f (0-based) of the nineteen values of a boundary-node record.
double value_field(const std::string& rec, int f) {
  return std::strtod(rec.substr(68 + 28 * f, 27).c_str(), nullptr);
}

void print_all_nodes(const std::string& inputfile) {
  cm.inputfile = inputfile;
  cm.nnprint = cm.nnmax;
  cm.nprint.allocate("nprint", cm.nnmax);
  for (int n = 1; n <= cm.nnmax; ++n) cm.nprint(n) = n;
  cm.frre = 1.0;
  cm.fr = 30.0;
  cm.ao.allocate("ao", 1);
  cm.ao(1) = 30.0;
}

// Two strata, each bounded by a free-field boundary of its own, hit by a
// vertical SH wave: every node moves with the field of its own stratum.
TEST(OutputS, FreeFieldBoundariesFollowTheirOwnStratum) {
  using namespace testing_incident;
  model_desc s;
  for (int n = 0; n < 9; ++n) s.nodes.push_back({1.0 * n, 0.5, n == 0 ? 0.0 : -1.0 * n});
  for (int n = 0; n < 9; ++n) s.nodes.push_back({1.0 * n, 0.5, -12.0 - 2.0 * n});
  s.domain_nodes = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};
  build_model(s);
  cm.hayt = con_terreno;
  cm.tipoonda = "SH";
  cm.incivert = vertical;
  set_elastic(1, 2.0e7, 0.35, 1700.0, 30.0, 0.05);
  set_elastic(2, 2.0e8, 0.25, 2300.0, 30.0, 0.02);
  set_strata({1, 2}, {0.0, -12.0});
  cm.konda(1) = cm.konda(2) = con_onda;
  cm.icon.allocate("icon", 2);
  cm.jdom.allocate("jdom", 2, 2);
  cm.kode.allocate("kode", 8);
  cm.bc.allocate("bc", 36, cm.nemax);
  for (int c = 1; c <= 2; ++c) {
    cm.icon(c) = campo_libre_e;
    cm.jdom(c, 1) = c;
  }
  cm.icolum.allocate("icolum", 18);  // the tractions are not looked at here
  cm.ifila.allocate("ifila", 18, 2);
  cm.ngdl = 1;
  const std::string dir = test::scratch_dir("freefield");
  print_all_nodes(dir + "/ff.in");
  farray<cplx, 2> bmat;
  bmat.allocate("bmat", 1, 1);
  output_s(bmat, 1);

  const auto lines = lines_of(read_file(dir + "/ff.in.sn.txt"));
  ASSERT_EQ(lines.size(), 18u);
  for (int d = 1; d <= 2; ++d) {
    field f;
    instrato_s(d, f.ui, f.ti);
    for (int n = 9 * d - 8; n <= 9 * d; ++n) {
      const std::string& l = lines[n - 1];
      EXPECT_DOUBLE_EQ(value_field(l, 5), f.u(n, 2).real()) << n;
      EXPECT_DOUBLE_EQ(value_field(l, 6), f.u(n, 2).imag()) << n;
      EXPECT_NE(f.u(n, 2), cplx(0.0)) << n;
      EXPECT_EQ(value_field(l, 3), 0.0);  // SH: no motion along x or z
      EXPECT_EQ(value_field(l, 7), 0.0);
    }
  }
  // The ground surface moves with unit amplitude.
  EXPECT_EQ(value_field(lines[0], 5), 1.0);
  EXPECT_EQ(value_field(lines[0], 6), 0.0);
}

// A rigid square foundation moved vertically: the prescribed motion and the
// solved tractions are reported, and the tractions give the impedance.
TEST(OutputS, ImpedanceRunFromTheSolvedTractions) {
  open_units_in_scratch();
  using testing_results::build_contours;
  const std::vector<int> square = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  build_contours({{contorno_e, square, 1, 0, {0, 0, 0, 0}}}, 9);
  const double qx[9] = {0, 1, 2, 2, 2, 1, 0, 0, 1}, qy[9] = {0, 0, 0, 1, 2, 2, 2, 1, 1};
  for (int n = 1; n <= 9; ++n) {
    cm.x(n) = qx[n - 1];
    cm.y(n) = qy[n - 1];
    cm.z(n) = 0.0;
    for (int k = 1; k <= 3; ++k) cm.bc(4 * (n - 1) + k, 1) = k == 3 ? 1.0 : 0.0;  // uz = 1
  }
  cm.iproblemtype = imp_uz;
  cm.ncint = 1;
  cm.lcint.allocate("lcint", 1);
  cm.lcint(1) = 1;
  cm.restatica = 4.0;
  for (int k = 1; k <= 4; ++k) cm.alfa(1, k) = cm.alfa(2, k) = 1.0;  // a quarter model
  cm.nhip = cm.nhipmax = 2;
  const std::string dir = test::scratch_dir("impedance");
  print_all_nodes(dir + "/imp.in");
  cm.frre = 60.0;  // a0 = 0.5
  farray<cplx, 2> bmat;
  bmat.allocate("bmat", cm.ngdl, 2);
  for (int n = 1; n <= 9; ++n) {
    bmat(cm.icolum(n) + 2, 1) = 99.0;               // another hypothesis
    bmat(cm.icolum(n) + 2, 2) = cplx(-3.0, -1.0);  // vertical traction of the last one
  }
  output_s(bmat, 1);

  // K = 4 x area x t3 / restatica = 4 x 4 x (-3 - i) / 4.
  const std::string rec = new_text(7);
  EXPECT_EQ(rec.substr(0, 41), " 0.500000  -0.1200000E+02  -0.4000000E+01");
  EXPECT_EQ(new_text(8), "");
  const auto lines = lines_of(read_file(dir + "/imp.in.sn.txt"));
  ASSERT_EQ(lines.size(), 9u);
  for (const auto& l : lines) {
    EXPECT_EQ(value_field(l, 7), 1.0);    // u3: the prescribed motion
    EXPECT_EQ(value_field(l, 13), -3.0);  // t3: solved
    EXPECT_EQ(value_field(l, 14), -1.0);
  }
}

}  // namespace
}  // namespace zk
