// The record of the last oblique incident field, rewritten at every
// frequency: the circular frequency and the x, y, z displacements of entry
// 9835 to 9837 of the field (zero where the field has fewer entries).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "system/mesh_builder.hpp"
#include "system/run_files.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

// A flat free surface of 25 nodes (75 displacement entries) under an
// oblique P wave at the frequencies a0 (frre = 1), run in directory dir.
test::run_result run_oblique_p(const std::vector<double>& a0, const std::string& dir) {
  test::model_desc desc;
  desc.a0 = a0;
  desc.media = test::solid_media(1.0, 0.25, 0.02, 1.0, "1 P 0.0 0\n1 60.0 30.0\n");
  desc.contour_types = {22};
  desc.alfa = test::impedance_signs(2);
  desc.strata = "1\n1\n";
  std::ofstream(dir + "/model.dat") << test::model_input(test::flat_square(4.0, 2), desc);
  return test::run_solver({"-f", "model.dat"}, dir);
}

TEST(IncidentRecord, HoldsTheLastFrequencyAndZerosBeyondTheField) {
  const std::string dir = test::scratch_dir("incident_record");
  const auto res = run_oblique_p({0.5, 0.75}, dir);
  ASSERT_EQ(res.status, 0) << res.err;
  const auto lines = test::lines_of(test::read_file(dir + "/CAMPOINCIDENTE.TXT"));
  ASSERT_EQ(lines.size(), 1u);
  // frre is 1: the circular frequency of the second frequency is 0.75.
  const std::string zero = "       0.00000E+00";
  EXPECT_EQ(lines[0], "       0.75000E+00" + zero + zero + zero + zero + zero + zero);
}

TEST(IncidentRecord, FrequencyWithANonFiniteFieldStopsBeforeItsRecord) {
  // The second a0 is not a number: its field is undefined, the run stops
  // naming it, and the record keeps the first frequency's field.
  const std::string dir = test::scratch_dir("incident_record_nan");
  const auto res = run_oblique_p({0.5, std::nan("")}, dir);
  EXPECT_EQ(res.status, 1) << res.err;
  EXPECT_EQ(res.err, "");
  EXPECT_EQ(test::lines_of(res.out).back(), " ERROR: NON-FINITE INCIDENT FIELD AT FREQUENCY NO.:           2 FIRST CAUSE: "
                                            "NON-FINITE INPUT VALUE: A0 OF FREQUENCY           2");
  const auto lines = test::lines_of(test::read_file(dir + "/CAMPOINCIDENTE.TXT"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 18), "       0.50000E+00");
  EXPECT_EQ(lines[0].find("NaN"), std::string::npos);
}

}  // namespace
}  // namespace zk
