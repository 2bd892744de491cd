// Numbering of piles, caps and buildings on models built by hand, and the
// stops of the numbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "input/input_detail.hpp"
#include "input/input_helpers.hpp"

namespace zk::input_test {
namespace {

// Piles given by their node ranges, free at both ends, tip load off; with
// `ground` an empty ground mesh of one domain.
void piles(std::vector<std::pair<int, int>> lines, bool ground = false) {
  reset_model();
  cm.hayt = ground ? con_terreno : sin_terreno;
  cm.haylc = pilotes;
  cm.ndom = 1;
  cm.flag_cargaenpunta = desactivada;
  const int n = static_cast<int>(lines.size());
  int nn = 0;
  // The highest head node becomes nnmax, which sizes the per-node arrays below. Only the second
  // node of each pair is looked at, so a pair must run upward from tip to head: {{1, 3}, {4, 6}}
  // gives 6.
  for (auto& l : lines) nn = std::max(nn, l.second);
  cm.nnmax = nn;
  cm.nlcdmax = n;
  cm.nlcd.allocate("nlcd", 1);
  cm.nlcid.allocate("nlcid", 1);
  cm.nlcfd.allocate("nlcfd", 1);
  cm.nlcd(1) = cm.nlcfd(1) = n;
  cm.nlcid(1) = 1;
  // The list holds addresses because allocate has to act on the members of cm themselves; every
  // array gets one entry per load line.
  for (auto* a : {&cm.nnlci, &cm.nnlcf, &cm.ncclcni, &cm.ncclcnf, &cm.continni, &cm.continnf,
                  &cm.nncs, &cm.condensar, &cm.nenclc, &cm.icolumf})
    a->allocate("per line", n);
  for (int lc = 1; lc <= n; ++lc) {
    cm.nnlci(lc) = lines[lc - 1].first;
    cm.nnlcf(lc) = lines[lc - 1].second;
    cm.continni(lc) = cm.continnf(lc) = 5;
  }
  cm.acoplam.allocate("acoplam", nn);
  cm.icolum.allocate("icolum", nn);
  cm.icolumu.allocate("icolumu", nn);
  cm.ifila.allocate("ifila", nn, 2);
  cm.ncon.allocate("ncon", 1);
  cm.kcon.allocate("kcon", 0, 1);
}

// One cap holding the given load lines (heads in the cap).
void cap(std::vector<int> members) {
  // Call this after piles(): it writes into ncclcnf and condensar, which piles() allocates, and
  // piles() starts by resetting the model.
  cm.nencrig = 1;
  cm.nmaxpencrig = static_cast<int>(members.size());
  cm.npencrig.allocate("npencrig", 1);
  cm.npencrig(1) = cm.nmaxpencrig;
  cm.penrig.allocate("penrig", 1, cm.nmaxpencrig);
  for (int k = 1; k <= cm.nmaxpencrig; ++k) {
    const int lc = members[k - 1];
    cm.penrig(1, k) = lc;
    cm.ncclcnf(lc) = encepado;
    cm.condensar(lc) = k == 1 ? referencia : (k == 2 ? segundo_x : condensado);
  }
  for (auto* a : {&cm.ifilaf, &cm.kcolumed, &cm.ifilaed}) a->allocate("per cap", 1);
}

// The setup runs inside the child process of the death test, so the model it builds does not reach
// later cases. It is a plain function pointer, which means only lambdas without captures can be
// passed. EXPECT_EXIT matches stderr, hence the redirection before anything is printed.
void expect_stop(void (*setup)(), const std::string& message) {
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        setup();
        mapeonew_s();
      },
      testing::ExitedWithCode(1), lit(message));
}

TEST(Mapeonew, CoupledHeadAndTipShareTheirPileUnknowns) {
  // Line 1: tip 5, middle 3, head 5 shared with the tip of line 2; line 2:
  // middle 3, head 5.
  piles({{1, 3}, {4, 6}});
  cm.acoplam(3) = 4;
  cm.acoplam(4) = 3;
  number_system();
  EXPECT_EQ(cm.ngdl, 21);
  EXPECT_EQ(cm.ifila(3, 2), 9);
  EXPECT_EQ(cm.ifila(4, 2), 9);
  EXPECT_EQ(cm.icolumu(4), 9);
  EXPECT_EQ(cm.icolumu(5), 14);
  EXPECT_EQ(cm.icolumu(6), 17);
}

TEST(Mapeonew, OrderAboveFiveDigitsPrintsAsterisks) {
  // 33334 nodes of a free surface, 3 unknowns each: 100002.
  reset_model();
  cm.hayt = con_terreno;
  cm.ndom = 1;
  cm.nnmax = 33334;
  cm.nemax = 5556;
  cm.ncmax = 1;
  cm.nconec.allocate("nconec", cm.nemax);
  cm.kconec.allocate("kconec", 9, cm.nemax);
  for (int e = 1; e <= cm.nemax; ++e) {
    cm.nconec(e) = 6;
    // 5556 elements of six nodes offer 33336 places for 33334 nodes, so the last element repeats
    // node 33334 in its final three places. One element fewer would reach only node 33330.
    for (int j = 1; j <= 6; ++j) cm.kconec(j, e) = std::min(6 * (e - 1) + j, cm.nnmax);
  }
  for (auto* a : {&cm.nei, &cm.nef, &cm.icon}) a->allocate("contour", 1);
  cm.nei(1) = 1;
  cm.nef(1) = cm.nemax;
  cm.icon(1) = libre_e;
  cm.ncon.allocate("ncon", 1);
  cm.kcon.allocate("kcon", 1, 1);
  cm.ncon(1) = 1;
  cm.kcon(1, 1) = 1;
  cm.jdom.allocate("jdom", 1, 2);
  cm.icolum.allocate("icolum", cm.nnmax);
  cm.ifila.allocate("ifila", cm.nnmax, 2);
  EXPECT_EQ(number_system(), " *** CARGA EN PUNTA ACTIVADA ***\n NUM.GRADOS DE LIBERTAD=*****\n");
  // Only the printed field overflows; the stored order must stay exact.
  EXPECT_EQ(cm.ngdl, 100002);
}

TEST(MapeonewDeath, StopsOfTheNumbering) {
  expect_stop([] { piles({{1, 3}, {3, 5}}, true); }, " ERROR: NODO           3 REPETIDO\n");
  expect_stop(
      [] {
        piles({{1, 3}});
        cm.ncclcnf(1) = 2;
      },
      " ERROR EN MAPEO\n");
  // A cap of one pile keeps its five head unknowns, gets five head forces
  // and six equations: rows 5+3+5+6 = 19, columns 5+3+5+5 = 18.
  expect_stop(
      [] {
        piles({{1, 3}});
        cap({1});
      },
      " ERROR EN MAPEO: FILAS=          19 COLUMNAS=          18\n");
  expect_stop(
      [] {
        piles({{1, 3}, {4, 6}});
        cap({1, 2});
        cm.nedif = 2;
        cm.nfloor.allocate("nfloor", 2);
        cm.nfloor(1) = cm.nfloor(2) = 1;
        cm.npierse.allocate("npierse", 2, 1);
        // Both buildings name cap 1, the only one that cap({1, 2}) creates.
        cm.npierse(1, 1) = cm.npierse(2, 1) = 1;
        cm.ifilab.allocate("ifilab", 2, 1);
        cm.icolumb.allocate("icolumb", 2, 1);
      },
      " ERROR EN MAPEO 591\n");
}

TEST(MapeonewDeath, UnsupportedSideMediumOfAnInterface) {
  expect_stop(
      [] {
        // A water-water interface whose side-1 domain is viscoelastic.
        reset_model();
        cm.hayt = con_terreno;
        cm.ndom = 1;
        cm.nnmax = 6;
        cm.ncmax = 1;
        cm.ktdom.allocate("ktdom", 1);
        cm.ktdom(1) = viscoelastico;
        cm.nconec.allocate("nconec", 1);
        cm.kconec.allocate("kconec", 9, 1);
        for (auto* a : {&cm.nei, &cm.nef, &cm.icon}) a->allocate("contour", 1);
        cm.nei(1) = cm.nef(1) = 1;
        cm.icon(1) = interfaz_aa;
        cm.ncon.allocate("ncon", 1);
        cm.kcon.allocate("kcon", 1, 1);
        cm.ncon(1) = cm.kcon(1, 1) = 1;
        cm.jdom.allocate("jdom", 1, 2);
        // Side 1 of the contour is domain 1, the viscoelastic one. The 20 and the 2 in the
        // expected message are the values of interfaz_aa and viscoelastico.
        cm.jdom(1, 1) = 1;
        cm.icolum.allocate("icolum", 6);
        cm.ifila.allocate("ifila", 6, 2);
      },
      " ERROR EN MAPEO: CONTORNO           1 TIPO          20 MEDIO DEL LADO 1           2\n");
}

// Cap of three piles whose heads are at (0, 0), (dx2, dy2), (dx3, dy3).
void cap_heads(double dx2, double dy2, double dx3, double dy3) {
  reset_model();
  cm.nlcdmax = 3;
  cm.coornfin.allocate("coornfin", 3, 3);
  // Row 1 is not written: the first head sits at the origin because the array starts at zero.
  cm.coornfin(2, 1) = dx2;
  cm.coornfin(2, 2) = dy2;
  cm.coornfin(3, 1) = dx3;
  cm.coornfin(3, 2) = dy3;
  cm.condensar.allocate("condensar", 3);
  cm.npencrig.allocate("npencrig", 1);
  cm.npencrig(1) = 3;
  cm.penrig.allocate("penrig", 1, 3);
  for (int k = 1; k <= 3; ++k) cm.penrig(1, k) = k;
  for (auto* a : {&cm.betaik, &cm.rik}) a->allocate("cap", 1);
  for (auto* a : {&cm.betaij, &cm.rij}) a->allocate("cap", 1, 3);
}

TEST(CapPlanGeometryDeath, OffsetsThatAreNotNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct nan_case {
    double dx2, dy2, dx3, dy3;
    const char* message;
  };
  // Each row spoils one offset. The last two keep the second pile valid, so that the calculation
  // gets as far as the third.
  const nan_case cases[] = {{1, nan, 1, 1, " ERROR EN CALCULO BETAIK\n"},
                            {nan, 1, 1, 1, " ERROR EN CALCULO BETAIK (2)\n"},
                            {1, 1, 1, nan, " ERROR EN CALCULO BETAIJ\n"},
                            {1, 1, nan, 1, " ERROR EN CALCULO BETAIJ (2)\n"}};
  for (const auto& c : cases) {
    // expect_stop does not fit here: the setup needs the values of c, and the call under test is
    // cap_plan_geometry, not mapeonew_s.
    EXPECT_EXIT(
        {
          stdout_to_stderr();
          cap_heads(c.dx2, c.dy2, c.dx3, c.dy3);
          input_detail::cap_plan_geometry(1);
        },
        testing::ExitedWithCode(1), lit(c.message));
  }
}

TEST(CapPlanGeometry, ThirdPileAngleAndDistance) {
  cap_heads(3, 0, -1, -1);
  input_detail::cap_plan_geometry(1);
  // cap_heads only allocates condensar, so this value comes from the call: a second pile offset
  // along x alone becomes segundo_y.
  EXPECT_EQ(cm.condensar(2), segundo_y);
  // The offset (-1, -1) lies in the third quadrant. Its angle is expected as 225 degrees, not as
  // the equivalent -135.
  EXPECT_EQ(cm.betaij(1, 3), 225.0);
  EXPECT_NEAR(cm.rij(1, 3), std::sqrt(2.0), 1e-15);
}

}  // namespace
}  // namespace zk::input_test
