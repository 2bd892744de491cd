// Piles: reading of load lines, end conditions, caps and buildings, the
// layout of pile nodes, the rotation matrices and the order of the system,
// each checked against a hand count.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "input/input_detail.hpp"
#include "input/input_helpers.hpp"

namespace zk::input_test {
namespace {

const std::string Z = F("0.0000000000000000");
const std::string ONE = F("1.0000000000000000");

// Replaces lines first..last (1-based) of a text with `line`.
std::string cut(const std::string& text, int first, int last, const std::string& line) {
  std::stringstream in(text);
  std::string out, l;
  for (int i = 1; std::getline(in, l); ++i) {
    if (i == first) out += line + "\n";
    if (i < first || i > last) out += l + "\n";
  }
  return out;
}

std::string pile_alone() { return file_text(data_path("pile_alone.dat")); }
std::string pile_in_mesh() { return file_text(data_path("pile_in_mesh.dat")); }
std::string pile_cap_building() { return file_text(data_path("pile_cap_building.dat")); }

std::string ngdl_text(int ngdl) {
  std::string s = std::to_string(ngdl);
  return " NUM.GRADOS DE LIBERTAD=" + std::string(5 - s.size(), ' ') + s + "\n";
}

// Order of the system of a model read from `text`, with the tip load
// switched on (1) or off (2).
int order_of(const std::string& text, int tip_load) {
  read_input_text(text);
  cm.flag_cargaenpunta = tip_load;
  const std::string out = number_system();
  EXPECT_NE(out.find(ngdl_text(cm.ngdl)), std::string::npos);
  return cm.ngdl;
}

TEST(InputPiles, FreeStandingPileWithoutGround) {
  const std::string out = read_input_file(data_path("pile_alone.dat"));
  const std::string zc = C("0.0000000000000000", "0.0000000000000000");
  const std::string one_c = C("1.0000000000000000", "0.0000000000000000");
  std::string expected = rec({I(0), I(1), ONE}) + rec({"HAYLC=", I(1)}) +
                         rec({"NDOM,NLC/ID/FD:", I(1), I(1), I(1)}) + rec({I(1), I(1), Z, Z}) +
                         rec({I(1), I(2), Z, Z}) + rec({I(1), I(3), F("-10.000000000000000"), Z}) +
                         rec({"NUMERO DE ACOPLAMIENTO ENTRE LINEAS DE CARGA:", I(0)}) +
                         rec({"NUMERO DE ENCEPADOS RIGIDOS:", I(0)}) + rec({"NUMERO DE EDIFICIOS:", I(0)}) +
                         rec({"NUMERO DE NODOS PARA ESCRIBIR LA SOLUCION:", I(0)}) + rec({I(1), I(5)});
  for (int i = 1; i <= 4; ++i) expected += rec({zc, zc, zc});
  expected += rec({one_c, zc, zc}) + rec({"NPI=", I(0)});
  EXPECT_EQ(out, expected);
  // Nodes equally spaced from tip to head.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(cm.z(k), -10.0 + 2.5 * (k - 1));
  EXPECT_EQ(cm.pilelength(1), 10.0);
  EXPECT_FALSE(cm.inclinedpile(1));
  // Free ends solve for all five degrees of freedom.
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(cm.kodepni(1, k), incognita);
    EXPECT_EQ(cm.kodepnf(1, k), incognita);
  }
  EXPECT_EQ(cm.fmodulok(1), 2.0e10);
  EXPECT_EQ(cm.ep(1), 0.4);
  // Five unknowns at the free tip, at the node between the two elements
  // and at the free head, three at each middle node: 5+3+5+3+5.
  testing::internal::CaptureStdout();
  mapeonew_s();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** CARGA EN PUNTA ACTIVADA ***\n" + ngdl_text(21));
  const int first[5] = {1, 6, 9, 14, 17};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(cm.ifila(k, 2), first[k - 1]);
    EXPECT_EQ(cm.icolumu(k), first[k - 1]);
  }
  EXPECT_EQ(cm.ngdl1, 0);
  EXPECT_EQ(cm.ngdl2, 0);
}

TEST(InputPiles, TipAndHeadConditionsSetCodesAndUnknowns) {
  struct end_case {
    std::string records;  // end-condition record and its value records
    int continni, continnf, ngdl;
    int tip_codes[5];
  };
  const std::vector<end_case> cases = {
      {"2 0", 0, 5, 16, {0, 0, 0, 0, 0}},  // clamped
      {"3 0", 2, 5, 18, {0, 0, 0, 1, 1}},  // pinned
      // Tips moving with the free field need a vertical wave in their domain:
      // InputStops.TipFollowingTheFreeFieldNeedsAVerticalWaveInItsDomain.
      {"1 0\n1 (0,0)\n1 (0,0)\n1 (0,0)\n0 (0.5,0)\n0 (0,0)", 3, 5, 19, {1, 1, 1, 0, 0}},
      {"0 1\n1 (0,0)\n0 (0,0)\n1 (0,0)\n0 (0,0)\n1 (2.0,0)", 5, 3, 19, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    EXPECT_EQ(order_of(replace_line(pile_alone(), 13, c.records), 1), c.ngdl);
    EXPECT_EQ(cm.continni(1), c.continni);
    EXPECT_EQ(cm.continnf(1), c.continnf);
    if (cm.ncclcni(1) != libre) {
      for (int k = 1; k <= 5; ++k) EXPECT_EQ(cm.kodepni(1, k), c.tip_codes[k - 1]);
    }
  }
  EXPECT_EQ(cm.vcclc(1, 13), cplx(2.0, 0.0));  // head value of the last case
  EXPECT_EQ(cm.kodepnf(1, 2), 0);
}

TEST(InputPiles, InclinedPileLayoutAndRotation) {
  // From (0, 0, -8) to (6, 0, 0): length 10, direction (0.6, 0, 0.8).
  std::string t = replace_line(pile_alone(), 9, "0.0 6.0");
  t = replace_line(t, 11, "-8.0 0.0");
  read_input_text(t);
  EXPECT_EQ(cm.pilelength(1), 10.0);
  EXPECT_NEAR(cm.piledir(1, 1), 0.6, 1e-15);
  EXPECT_EQ(cm.piledir(2, 1), 0.0);
  EXPECT_NEAR(cm.piledir(3, 1), 0.8, 1e-15);
  EXPECT_TRUE(cm.inclinedpile(1));
  const double pos[5][2] = {{0, -8}, {1.5, -6}, {3, -4}, {4.5, -2}, {6, 0}};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_NEAR(cm.x(k), pos[k - 1][0], 1e-14);
    EXPECT_NEAR(cm.z(k), pos[k - 1][1], 1e-14);
  }
  // T has rows (0.8, 0, -0.6), (0, 1, 0), (0.6, 0, 0.8).
  const double T[3][3] = {{0.8, 0, -0.6}, {0, 1, 0}, {0.6, 0, 0.8}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(cm.ldt(1 + i, 1 + j, 1), T[i][j], 1e-15);
      EXPECT_NEAR(cm.ldt(9 + i, 9 + j, 1), T[i][j], 1e-15);
      EXPECT_NEAR(cm.lqt(4 + i, 4 + j, 1), T[i][j], 1e-15);
    }
  // Slopes: T11/T33 = 1, T22/T33 = 1.25.
  EXPECT_NEAR(cm.ldt(4, 4, 1), 1.0, 1e-15);
  EXPECT_NEAR(cm.ldt(5, 5, 1), 1.25, 1e-15);
  EXPECT_NEAR(cm.ldt(13, 13, 1), 1.25, 1e-15);
  EXPECT_EQ(cm.ldt(1, 4, 1), 0.0);
}

// Rotation matrices of one load line of the given direction.
void rotate(double a, double b) {
  reset_model();
  cm.ndom = 1;
  cm.nlcd.allocate("nlcd", 1);
  cm.nlcid.allocate("nlcid", 1);
  cm.nlcfd.allocate("nlcfd", 1);
  cm.nlcd(1) = cm.nlcid(1) = cm.nlcfd(1) = 1;
  cm.piledir.allocate("piledir", 3, 1);
  cm.piledir(1, 1) = a;
  cm.piledir(2, 1) = b;
  cm.piledir(3, 1) = std::sqrt(1 - a * a - b * b);
  cm.ldt.allocate("ldt", 13, 13, 1);
  cm.lqt.allocate("lqt", 9, 9, 1);
  computetransformationmatrix();
}

TEST(Computetransformationmatrix, GeneralInclinedDirection) {
  // Direction (0.36, 0.48, 0.8): s = 0.6, axis u = (-0.8, 0.6, 0), worked
  // out by hand from the rotation about u.
  rotate(0.36, 0.48);
  const double T[3][3] = {{0.928, -0.096, -0.36}, {-0.096, 0.872, -0.48}, {0.36, 0.48, 0.8}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(cm.ldt(6 + i, 6 + j, 1), T[i][j], 1e-15);
      EXPECT_NEAR(cm.lqt(7 + i, 7 + j, 1), T[i][j], 1e-15);
    }
  // Slopes: the upper 2x2 block of T over T33 (1.16, -0.12, -0.12, 1.09).
  EXPECT_NEAR(cm.ldt(4, 4, 1), 1.16, 1e-15);
  EXPECT_NEAR(cm.ldt(4, 5, 1), -0.12, 1e-15);
  EXPECT_NEAR(cm.ldt(5, 4, 1), -0.12, 1e-15);
  EXPECT_NEAR(cm.ldt(12, 13, 1), -0.12, 1e-15);
  EXPECT_NEAR(cm.ldt(13, 12, 1), -0.12, 1e-15);
  EXPECT_NEAR(cm.ldt(13, 13, 1), 1.09, 1e-15);
  EXPECT_EQ(cm.ldt(3, 6, 1), 0.0);
}

TEST(Computetransformationmatrix, WithinTheToleranceOfTheVerticalIsTheIdentity) {
  rotate(5e-7, 0.0);
  for (int i = 1; i <= 13; ++i)
    for (int j = 1; j <= 13; ++j) EXPECT_EQ(cm.ldt(i, j, 1), i == j ? 1.0 : 0.0);
  // Offset 1e-4: a true rotation, though the line is not taken as inclined.
  rotate(1e-4, 0.0);
  EXPECT_NE(cm.ldt(1, 3, 1), 0.0);
  EXPECT_NEAR(cm.ldt(1, 3, 1), -1e-4, 1e-18);
}

TEST(ComputetransformationmatrixDeath, HorizontalPileStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        rotate(1.0, 0.0);
      },
      testing::ExitedWithCode(1),
      lit(" ERROR EN COMPUTETRANSFORMATIONMATRIX\n PILES CANNOT BE HORIZONTAL\n"));
}

TEST(InputPiles, PileInAMeshWithAndWithoutTipLoad) {
  // Mesh part B = 18.  Tip load off: soil rows and columns B+1..B+15, pile
  // unknowns from B+16: 5, 3, 5, 3, 5; order B+36.
  EXPECT_EQ(order_of(pile_in_mesh(), desactivada), 54);
  const int soil[5] = {19, 22, 25, 28, 31}, fe[5] = {34, 39, 42, 47, 50};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(cm.icolum(101 + k), soil[k]);
    EXPECT_EQ(cm.ifila(101 + k, 1), soil[k]);
    EXPECT_EQ(cm.ifila(101 + k, 2), fe[k]);
    EXPECT_EQ(cm.icolumu(101 + k), fe[k]);
  }
  EXPECT_EQ(cm.ngdl1, 18);
  EXPECT_EQ(cm.ngdl2, 33);
  EXPECT_EQ(cm.nmaxnmec, 6);
  // Tip load on: three rows and columns reserved before the tip.
  EXPECT_EQ(order_of(pile_in_mesh(), activada), 57);
  EXPECT_EQ(cm.icolum(101), 22);
  EXPECT_EQ(cm.ifila(105, 2), 53);
}

TEST(InputPiles, HeadOnTheMeshTakesItsEquationsAfterThePile) {
  // nncs of the line set: the head's integral equations follow its pile rows.
  EXPECT_EQ(order_of(replace_line(pile_in_mesh(), 27, "1 0 0 0"), desactivada), 54);
  EXPECT_EQ(cm.icolum(105), 31);
  EXPECT_EQ(cm.ifila(105, 2), 47);
  EXPECT_EQ(cm.ifila(105, 1), 52);
}

TEST(InputPiles, CapOfFourPilesAndABuilding) {
  const std::string out = read_input_file(data_path("pile_cap_building.dat"));
  EXPECT_NE(out.find(rec({"NUMERO DE ENCEPADOS RIGIDOS:", I(1)}) + rec({"NUMERO DE EDIFICIOS:", I(1)}) +
                     rec({"NPIERSE(", I(1), ",", I(1), ")=", I(2)}) + rec({I(1), I(2)})),
            std::string::npos);
  // Second pile east of the first: angle 0, it keeps its y motion.
  EXPECT_EQ(cm.betaik(1), 0.0);
  EXPECT_EQ(cm.rik(1), 2.0);
  EXPECT_EQ(cm.condensar(1), referencia);
  EXPECT_EQ(cm.condensar(2), segundo_y);
  EXPECT_EQ(cm.condensar(3), condensado);
  EXPECT_EQ(cm.condensar(4), condensado);
  EXPECT_EQ(cm.betaij(1, 3), 90.0);
  EXPECT_EQ(cm.rij(1, 3), 2.0);
  EXPECT_NEAR(cm.betaij(1, 4), 45.0, 1e-13);
  EXPECT_NEAR(cm.rij(1, 4), 2.0 * std::sqrt(2.0), 1e-15);
  for (int lc = 1; lc <= 4; ++lc) {
    EXPECT_EQ(cm.nenclc(lc), 1);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(cm.kodepnf(lc, k), incognita);
  }
  EXPECT_EQ(cm.nencaco(1, 2), 1);
  EXPECT_EQ(cm.pierse(1, 1, 2), 2);
  EXPECT_EQ(cm.carga_pl(1), 2);
  EXPECT_EQ(cm.vcarga(1, 1), cplx(1.0, 0.0));

  // Mesh 18; soil 4 x 3 nodes x 3 = 36; pile elements: rows 4 x 13 = 52,
  // columns 13 + 9 + 8 + 8 = 38; head forces 20 columns; cap 6 rows:
  // 18 + 36 + 58 = 112; the building adds 6 (junction) + 2 x 6 (floors).
  EXPECT_EQ(order_of(pile_cap_building(), desactivada), 130);
  EXPECT_EQ(cm.icolumf(1), 18 + 36 + 38 + 1);
  EXPECT_EQ(cm.icolumf(4), 18 + 36 + 38 + 16);
  EXPECT_EQ(cm.kcolumed(1), 18 + 36 + 58 + 1);
  EXPECT_EQ(cm.ifilaed(1), 18 + 36 + 52 + 1);
  EXPECT_EQ(cm.icolumb(1, 2), 18 + 36 + 58 + 13);
  EXPECT_EQ(cm.ifilab(1, 2), 18 + 36 + 52 + 13);
  EXPECT_EQ(cm.ifilaf(1), 18 + 36 + 52 + 19);
  // Every free tip reserves its tip-load rows and columns.
  EXPECT_EQ(order_of(pile_cap_building(), activada), 142);
  EXPECT_EQ(order_of(cut(pile_cap_building(), 61, 85, "0"), desactivada), 112);
}

TEST(InputPiles, CoupledPilePartsShareTheJoint) {
  // Soil: 6 nodes x 3 after the mesh's 18.  Pile: tip 5, middle 3, joint 5
  // (shared by head 103 and tip 104), middle 3, head 5: 21.
  EXPECT_EQ(order_of(file_text(data_path("pile_coupled.dat")), desactivada), 18 + 18 + 21);
  EXPECT_EQ(cm.acoplam(103), 104);
  EXPECT_EQ(cm.acoplam(104), 103);
  EXPECT_EQ(cm.acoplam(105), 0);
  EXPECT_EQ(cm.ifila(103, 2), 45);
  EXPECT_EQ(cm.ifila(104, 2), 45);
  EXPECT_EQ(cm.icolumu(104), 45);
  // The tip load of the coupled tip is not reserved: only line 1's.
  EXPECT_EQ(order_of(file_text(data_path("pile_coupled.dat")), activada), 18 + 18 + 21 + 3);
}

TEST(InputPiles, KnownLoadsWithInternalCollocationPoints) {
  const std::string out = read_input_file(data_path("loads_collocation.dat"));
  const std::string zc = C("0.0000000000000000", "0.0000000000000000");
  auto load = [&](const char* v) { return rec({zc, zc, C(v, "0.0000000000000000")}); };
  const std::string expected_tail =
      rec({"HAYLC=", I(4)}) + rec({"NDOM,NLC/ID/FD:", I(1), I(1), I(2)}) +
      rec({I(1), I(1), F("0.20000000000000001"), F("0.20000000000000001")}) +
      rec({I(1), I(2), F("0.20000000000000001"), F("0.20000000000000001")}) +
      rec({I(1), I(3), F("-8.0000000000000000"), F("-4.0000000000000000")}) +
      rec({I(2), I(1), F("0.59999999999999998"), F("0.59999999999999998")}) +
      rec({I(2), I(2), F("0.20000000000000001"), F("0.20000000000000001")}) +
      rec({I(2), I(3), F("-8.0000000000000000"), F("-4.0000000000000000")}) +
      rec({"NPACI = ", I(2)}) + rec({"NPA = ", I(1)}) + rec({"NPA = ", I(2)}) +
      rec({"NUMERO DE NODOS PARA ESCRIBIR LA SOLUCION:", I(1)}) + rec({I(101), I(103)}) +
      load("1.0000000000000000") + load("2.0000000000000000") + load("1.0000000000000000") +
      rec({"NPI=", I(1)});
  ASSERT_GE(out.size(), expected_tail.size());
  EXPECT_EQ(out.substr(out.size() - expected_tail.size()), expected_tail);
  EXPECT_EQ(cm.qd(102, 3), cplx(2.0, 0.0));
  EXPECT_EQ(cm.qd.extent(1), 103);
  EXPECT_EQ(cm.z(106), -6.0);  // two unit steps above the tip of line 2
  EXPECT_EQ(cm.nodopaci(2), 202);
  EXPECT_EQ(cm.xpaci(2, 3), -3.0);
  // Three displacements per internal collocation point after the mesh.
  EXPECT_EQ(order_of(file_text(data_path("loads_collocation.dat")), activada), 18 + 6);
  EXPECT_EQ(cm.icolum(201), 19);
  EXPECT_EQ(cm.ifila(202, 1), 22);
}

struct cap_angle_case {
  double dx, dy, beta;
  int role;
};

TEST(InputPiles, PlanAngleAndRoleOfTheSecondPile) {
  const double a1 = std::atan(2.0) * 57.29577951308232;
  const double a2 = std::atan(0.5) * 57.29577951308232;
  const std::vector<cap_angle_case> cases = {
      {0, 3, 90, segundo_x},          {0, -3, 270, segundo_x},       {3, 0, 0, segundo_y},
      {-3, 0, 180, segundo_y},        {2, 2, 45, segundo_y},         {1, 2, a1, segundo_x},
      {1, -2, 360 - a1, segundo_x},   {2, -1, 360 - a2, segundo_y},  {5e-7, -1, 270, segundo_x},
      {-2, -2, 225, segundo_y},       {-1, -2, 180 + a1, segundo_x},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
    std::string t = pile_cap_building();
    // Pile 1 stands at (0, 0); pile 2, vertical, at (dx, dy).
    std::ostringstream xs, ys;
    xs.precision(17);
    ys.precision(17);
    xs << c.dx << " " << c.dx;
    ys << c.dy << " " << c.dy;
    t = replace_line(t, 34, ys.str());
    t = replace_line(t, 33, xs.str());
    read_input_text(t);
    EXPECT_NEAR(cm.betaik(1), c.beta, 1e-12);
    EXPECT_EQ(cm.condensar(2), c.role);
    EXPECT_NEAR(cm.rik(1), std::sqrt(c.dx * c.dx + c.dy * c.dy), 1e-15);
  }
}

}  // namespace
}  // namespace zk::input_test
