// The record of the last oblique incident field, rewritten at every
// frequency: the circular frequency and the x, y, z displacements of entry
// 9835 to 9837 of the field (zero where the field has fewer entries).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "system/mesh_builder.hpp"
#include "system/run_files.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

TEST(IncidentRecord, HoldsTheLastFrequencyAndZerosBeyondTheField) {
  const auto mesh = test::flat_square(4.0, 2);  // 25 nodes: 75 displacement entries
  test::model_desc desc;
  desc.a0 = {0.5, 0.75};
  desc.media = test::solid_media(1.0, 0.25, 0.02, 1.0, "1 P 0.0 0\n1 60.0 30.0\n");
  desc.contour_types = {22};
  desc.alfa = test::impedance_signs(2);
  desc.strata = "1\n1\n";
  const std::string dir = test::scratch_dir("incident_record");
  std::ofstream(dir + "/model.dat") << test::model_input(mesh, desc);
  const auto res = test::run_solver({"-f", "model.dat"}, dir);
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
  const auto mesh = test::flat_square(4.0, 2);
  test::model_desc desc;
  desc.a0 = {0.5, std::nan("")};
  desc.media = test::solid_media(1.0, 0.25, 0.02, 1.0, "1 P 0.0 0\n1 60.0 30.0\n");
  desc.contour_types = {22};
  desc.alfa = test::impedance_signs(2);
  desc.strata = "1\n1\n";
  const std::string dir = test::scratch_dir("incident_record_nan");
  std::ofstream(dir + "/model.dat") << test::model_input(mesh, desc);
  const auto res = test::run_solver({"-f", "model.dat"}, dir);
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
