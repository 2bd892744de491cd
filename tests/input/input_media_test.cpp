// Constants derived from every kind of medium record, the incident-wave
// records and the hypothesis count, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input/input_helpers.hpp"

namespace zk::input_test {
namespace {

// A ground file with the given medium-type and medium records and an empty
// mesh; `strata` holds the strata records when a wave record is present.
std::string media_file(int ndom, const std::string& types, const std::string& media,
                       const std::string& strata = "") {
  std::string s = std::to_string(ndom) + " 0 1.0\n\n" + types + media + "0 0\n0 0\n0 0 0\n";
  for (int d = 1; d <= ndom; ++d) s += std::to_string(d) + " 0\n";
  return s + "1.0 1.0 1.0 1.0\n1.0 1.0 1.0 1.0\n0\n" + strata + "0\n0\n0\n0\n";
}

const std::string kPoroData = "1.0E8 0.25 0.05 2000.0 1000.0 100.0 0.25 1.0E9 2.0E8 3.0E8";

struct densities {
  double ro1, ro2, ro11, ro12, ro22;
};

void expect_densities(const densities& e) {
  EXPECT_EQ(cm.ro1(1), e.ro1);
  EXPECT_EQ(cm.ro2(1), e.ro2);
  EXPECT_EQ(cm.ro11(1), e.ro11);
  EXPECT_EQ(cm.ro12(1), e.ro12);
  EXPECT_EQ(cm.ro22(1), e.ro22);
}

// G* = G (1 + 2 i dam); with nu = 1/4, lambda* = 2 G* nu / (1 - 2 nu) = G*.
void expect_moduli() {
  EXPECT_EQ(cm.ge(1), cplx(1.0e8, 1.0e7));
  EXPECT_EQ(cm.xnu(1), cplx(0.25, 0.0));
  EXPECT_NEAR(cm.xlame(1).real(), 1.0e8, 1e-6);
  EXPECT_NEAR(cm.xlame(1).imag(), 1.0e7, 1e-7);
}

struct medium_case {
  const char* what;
  std::string types, media;
  densities rho;  // (1 - beta) ros = 1500, beta rof = 250, roa = 100
};

TEST(InputMedia, DerivedConstantsOfEveryMediumKind) {
  const std::vector<medium_case> cases = {
      {"poroelastic", "1 1\n", "1 " + kPoroData + "\n", {1500, 250, 1600, -100, 350}},
      {"two coupled scalar fields", "1 4\n", "1 " + kPoroData + "\n", {1500, 250, 1600, -100, 350}},
      {"two scalar potentials", "1 5\n", "1 " + kPoroData + "\n", {1500, 250, 1600, -100, 350}},
      // The equivalent solid takes ro11 + ro22 as its density.
      {"solid, fast wave", "1 2\n", "1 1\n1 " + kPoroData + "\n", {1950, 250, 1600, -100, 350}},
      {"solid, slow wave", "1 2\n", "1 2\n1 " + kPoroData + "\n", {1950, 250, 1600, -100, 350}},
      {"solid, mean wave", "1 2\n", "1 3\n1 " + kPoroData + "\n", {1950, 250, 1600, -100, 350}},
      // Equivalent fluid: ro2 is the mixture density (1 - beta) ros + beta rof.
      {"fluid, fast wave", "1 3\n", "1 1\n1 " + kPoroData + " -4.0\n", {1500, 1750, 1600, -100, 350}},
      {"fluid, undrained", "1 3\n", "1 2\n1 " + kPoroData + " -4.0\n", {1500, 1750, 1600, -100, 350}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    read_input_text(media_file(1, c.types, c.media));
    expect_moduli();
    expect_densities(c.rho);
    EXPECT_EQ(cm.beta(1), 0.25);
    EXPECT_EQ(cm.cq(1), 2.0e8);
    EXPECT_EQ(cm.konda(1), 0);
  }
  EXPECT_EQ(cm.zsl, -4.0);
}

TEST(InputMedia, EquivalentSolidWithoutAddedMassHasTheMixtureDensity) {
  read_input_text(media_file(1, "1 2\n", "1 2\n1 1.0E8 0.25 0.05 2000.0 1000.0 0.0 0.25 1.0E9 2.0E8 3.0E8\n"));
  EXPECT_EQ(cm.ro1(1), 1750.0);  // 0.75 * 2000 + 0.25 * 1000
}

TEST(InputMedia, PlainSolidKeepsItsDensityAndPoissonRatioEntersLame) {
  read_input_text(media_file(1, "1 2\n", "1 0\n1 2.0E7 0.3 0.0 1800.0 0\n"));
  EXPECT_EQ(cm.ro1(1), 1800.0);
  EXPECT_EQ(cm.ro2(1), 0.0);
  EXPECT_EQ(cm.ge(1), cplx(2.0e7, 0.0));
  // lambda = 2 G nu / (1 - 2 nu) = 1.5 G for nu = 0.3.
  EXPECT_NEAR(cm.xlame(1).real(), 3.0e7, 1e-7);
  EXPECT_EQ(cm.xlame(1).imag(), 0.0);
}

// Domain `d` carries an oblique P wave of three hypotheses.
std::string oblique_wave_domain(int d) {
  const std::string n = std::to_string(d);
  return n + " 0\n" + n + " 1.0E8 0.25 0.05 2000.0 1\n3 P 0.0 0\n1 90.0 45.0\n2 60.0 0.0\n3 30.0 0.0\n";
}
std::string quiet_domain(int d) {
  const std::string n = std::to_string(d);
  return n + " 0\n" + n + " 1.0E8 0.25 0.05 2000.0 0\n";
}

TEST(InputMedia, ObliqueWaveAnglesAreEchoedInDegreesAndStoredInRadians) {
  const std::string out =
      read_input_text(media_file(2, "1 2\n2 2\n", oblique_wave_domain(1) + quiet_domain(2), "1\n1\n"));
  const std::string z = F("0.0000000000000000");
  EXPECT_NE(out.find(rec({I(1), F("90.000000000000000"), F("45.000000000000000")}) +
                     rec({I(2), F("60.000000000000000"), z}) + rec({I(3), F("30.000000000000000"), z})),
            std::string::npos);
  EXPECT_NE(out.find(rec({"NSTRATA=", I(1)})), std::string::npos);
  EXPECT_NEAR(cm.angtheta(1), M_PI / 2, 1e-15);
  EXPECT_NEAR(cm.angphi(1), M_PI / 4, 1e-15);
  EXPECT_NEAR(cm.angtheta(3), M_PI / 6, 1e-15);
  EXPECT_EQ(cm.tipoonda, "P ");
  EXPECT_EQ(cm.incivert, oblicua);
  EXPECT_EQ(cm.nstratum(1), 1);
  // A later plain domain without a wave sets the hypotheses back to one.
  EXPECT_EQ(cm.nhip, 1);
  EXPECT_EQ(cm.nhipmax, 1);
  EXPECT_EQ(cm.angtheta.size(), 3);
}

TEST(InputMedia, WaveDomainAfterTheQuietOneKeepsItsHypotheses) {
  read_input_text(media_file(2, "1 2\n2 2\n", quiet_domain(1) + oblique_wave_domain(2), "1\n2\n"));
  EXPECT_EQ(cm.nhip, 3);
  EXPECT_EQ(cm.nhipmax, 3);
  EXPECT_EQ(cm.konda(2), con_onda);
}

TEST(InputMedia, VerticalWaveReadsNoAngles) {
  read_input_text(media_file(1, "1 2\n", "1 0\n1 1.0E8 0.25 0.05 2000.0 1\n2 SH -5.0 1\n", "1\n1\n"));
  EXPECT_EQ(cm.nhip, 2);
  EXPECT_EQ(cm.tipoonda, "SH");
  EXPECT_EQ(cm.ztop(1), -5.0);
  EXPECT_FALSE(cm.angtheta.allocated());
}

TEST(InputMedia, NoGroundMeshStillHasOneDomainOfMediaArrays) {
  // A single vertical pile without ground mesh.
  read_input_text(
      "0 0 1.0\n\n3\n1\n1 1\n1 1\n1 3\n0 0 0 0\n0.0 0.0\n0.0 0.0\n-2.0 0.0\n"
      "2.0E10 1000.0 0.5 0.02 0.4\n0 0\n0\n0\n0\n0\n"
      "(0.0,0.0) (0.0,0.0) (0.0,0.0)\n(0.0,0.0) (0.0,0.0) (0.0,0.0)\n(1.0,0.0) (0.0,0.0) (0.0,0.0)\n0\n");
  EXPECT_EQ(cm.hayt, sin_terreno);
  EXPECT_EQ(cm.ndom, 1);
  EXPECT_EQ(cm.ndommax, 0);
  EXPECT_EQ(cm.nemax, 1);
  EXPECT_EQ(cm.ncmax, 1);
  EXPECT_EQ(cm.nnccmax, 1);
  ASSERT_TRUE(cm.ge.allocated());
  EXPECT_EQ(cm.ge.size(), 1);
  EXPECT_EQ(cm.ge(1), cplx(0.0, 0.0));
  EXPECT_EQ(cm.xlame(1), cplx(0.0, 0.0));
  EXPECT_EQ(cm.ktdom.size(), 1);
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(cm.alfa(r, c), 0.0);
  EXPECT_EQ(cm.x.size(), 3);
  EXPECT_EQ(cm.z(2), -1.0);
  EXPECT_EQ(cm.qd(3, 1), cplx(1.0, 0.0));
}

}  // namespace
}  // namespace zk::input_test
