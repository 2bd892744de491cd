// Moved collocation points of boundary nodes and collocation points of
// load-line nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "bem/collocation.hpp"
#include "bem/geometry.hpp"
#include "model/stcomun_s.hpp"

namespace zk {
namespace {

TEST(Coord, QuadrilateralPointsAt95PercentOfTheNodeCoordinates) {
  // Element whose node coordinates are arbitrary numbers: xp must be the
  // shape-function combination at the table point.
  double xe[9], ye[9], ze[9];
  for (int k = 0; k < 9; ++k) {
    xe[k] = 1.0 + 0.37 * k;
    ye[k] = std::sin(k + 1.0);
    ze[k] = 0.1 * k * k;
  }
  const double a = 1.0 - static_cast<double>(0.05f);
  const double ref_fic1[9] = {0.857939060498681,     0.09030937620587648,  -0.021998437784891575,
                              -0.0023156250663101683, 0.0005640625159256161, -0.0023156250663101683,
                              -0.021998437784891575, 0.09030937620587648,  0.009506250276044017};
  for (int kloc = 0; kloc <= 10; ++kloc) {
    const int node = (kloc >= 1 && kloc <= 9) ? kloc : 1;
    double xp[3], xic, etac, fic[9];
    coord(9, kloc, xe, ye, ze, xp, xic, etac, fic);
    const double want_xi = node == 9 ? 0.0 : a * quad9_xi[node - 1];
    const double want_eta = node == 9 ? 0.0 : a * quad9_eta[node - 1];
    EXPECT_EQ(xic, want_xi) << kloc;
    EXPECT_EQ(etac, want_eta) << kloc;
    double sx = 0, sy = 0, sz = 0, sum = 0;
    for (int i = 0; i < 9; ++i) {
      sx += fic[i] * xe[i];
      sy += fic[i] * ye[i];
      sz += fic[i] * ze[i];
      sum += fic[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-15);
    EXPECT_NEAR(xp[0], sx, 1e-15);
    EXPECT_NEAR(xp[1], sy, 1e-15);
    EXPECT_NEAR(xp[2], sz, 1e-15);
    if (node == 1) {
      for (int i = 0; i < 9; ++i) EXPECT_NEAR(fic[i], ref_fic1[i], 2e-16) << i;
    }
    if (node == 9) {
      for (int i = 0; i < 9; ++i) EXPECT_EQ(fic[i], i == 8 ? 1.0 : 0.0);
      EXPECT_EQ(xp[0], xe[8]);
      EXPECT_EQ(xp[2], ze[8]);
    }
  }
}

TEST(Coord, TrianglePointsLieInsideNearTheirNodes) {
  const double xe[6] = {3, 0, 0, 1.5, 0, 1.5}, ye[6] = {0, 4, 0, 2, 2, 0};
  const double ze[6] = {0.5, -0.2, 0.1, 0.3, 0.0, 0.2};
  const double ref_fic1[6] = {0.9320579977900386,  -0.009319500021502374, -0.013135500697776682,
                              0.03712600005847215, 0.0005130000292360785, 0.05275800284153226};
  // (L1, L2, L3) of the table; the point lies within 0.035 of its node in
  // area coordinates and every coordinate is at least 0.0095.
  const double l[6][3] = {{0.977, 0.0095, 0.0135}, {0.0095, 0.977, 0.0135},
                          {0.0175, 0.0175, 0.965}, {0.4825, 0.4825, 0.035},
                          {0.025, 0.5, 0.475},     {0.5, 0.025, 0.475}};
  for (int kloc = 1; kloc <= 6; ++kloc) {
    double xp[3], xic, etac, fic[9];
    coord(6, kloc, xe, ye, ze, xp, xic, etac, fic);
    EXPECT_NEAR(xic, l[kloc - 1][0], 1e-8);
    EXPECT_NEAR(etac, l[kloc - 1][1], 1e-8);
    EXPECT_NEAR(1 - xic - etac, l[kloc - 1][2], 1e-8);
    EXPECT_GE(std::fmin(std::fmin(xic, etac), 1 - xic - etac), 0.0095 - 1e-9);
    EXPECT_NEAR(fic[0] + fic[1] + fic[2] + fic[3] + fic[4] + fic[5], 1.0, 1e-15);
    // The plane triangle maps area coordinates linearly.
    EXPECT_NEAR(xp[0], 3 * xic, 1e-14);
    EXPECT_NEAR(xp[1], 4 * etac, 1e-14);
    if (kloc == 1) {
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(fic[i], ref_fic1[i], 2e-16) << i;
    }
  }
}

// One vertical load line of five nodes (two pile elements), tip at node 1
// (z = -10), head at node 5 (z = -2), nodes 2 m apart.
class ObtenerColocacion : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_model();
    cm.x.allocate("x", 5);
    cm.y.allocate("y", 5);
    cm.z.allocate("z", 5);
    for (int n = 1; n <= 5; ++n) {
      cm.x(n) = 1.5;
      cm.y(n) = -0.5;
      cm.z(n) = -10.0 + 2.0 * (n - 1);
    }
    cm.nnlci.allocate("nnlci", 1);
    cm.nnlcf.allocate("nnlcf", 1);
    cm.ncclcni.allocate("ncclcni", 1);
    cm.nencsi.allocate("nencsi", 1);
    cm.acoplam.allocate("acoplam", 5);
    cm.nnlci(1) = 1;
    cm.nnlcf(1) = 5;
  }
  void TearDown() override { reset_model(); }
};

TEST_F(ObtenerColocacion, TipHeadAndInteriorNodes) {
  const double tip_09 = -10.0 + static_cast<double>(0.1f) * 2.0;    // xi = -0.9
  const double tip_095 = -8.0 + static_cast<double>(-0.95f) * 2.0;  // xi = -0.95
  const double head_095 = -4.0 + static_cast<double>(0.95f) * 2.0;  // xi = +0.95
  struct row {
    int cond, nencsi, acop_tip, acop_head, nodo, kin;
    double z;
    int kout;
  } rows[] = {
      // free uncoupled tip: tip-load point, then the ordinary point
      {0, 1, 0, 0, 1, 0, tip_09, 0},
      {0, 1, 0, 0, 1, 1, tip_095, 1},
      {0, 0, 0, 0, 1, 1, -10.0, 1},   // tip not on a boundary element
      {1, 1, 0, 0, 1, 0, tip_09, 0},  // 'por_gdl' tip
      {1, 1, 0, 0, 1, 1, -10.0, 1},
      // clamped, pinned and field-following tips
      {2, 0, 0, 0, 1, 0, tip_095, 1},
      {3, 0, 0, 0, 1, 0, tip_095, 1},
      {5, 0, 0, 0, 1, 0, tip_095, 1},
      {6, 0, 0, 0, 1, 0, tip_095, 1},
      // coupled tip
      {0, 1, 1, 0, 1, 0, tip_095, 1},
      {0, 1, 1, 0, 1, 1, -10.0, 1},
      // tip asked with another kpunta: the node itself
      {0, 1, 0, 0, 1, 2, -10.0, 1},
      // interior node and free head
      {0, 1, 0, 0, 3, 0, -6.0, 1},
      {0, 1, 0, 0, 5, 0, -2.0, 1},
      // coupled head: xi = +0.95 of the last element, kpunta unchanged
      {0, 1, 0, 1, 5, 0, head_095, 0},
      {0, 1, 0, 1, 5, 1, head_095, 1},
  };
  for (const row& r : rows) {
    cm.ncclcni(1) = r.cond;
    cm.nencsi(1) = r.nencsi;
    cm.acoplam(1) = r.acop_tip;
    cm.acoplam(5) = r.acop_head;
    double xp[3] = {9, 9, 9};
    int kpunta = r.kin;
    obtener_colocacion(xp, 1, r.nodo, kpunta);
    EXPECT_EQ(xp[0], 1.5);
    EXPECT_EQ(xp[1], -0.5);
    EXPECT_NEAR(xp[2], r.z, 1e-15) << "cond " << r.cond << " node " << r.nodo;
    EXPECT_EQ(kpunta, r.kout) << "cond " << r.cond << " node " << r.nodo << " kin " << r.kin;
  }
}

}  // namespace
}  // namespace zk
