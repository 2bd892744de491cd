// Reading whole ground-only input files: echo lines, stored values, the
// derived tables and the order of the system, all worked out by hand.
#include <gtest/gtest.h>

#include "input/input_helpers.hpp"

namespace zk::input_test {
namespace {

// Reals carry 17 significant digits, and a leading zero before the point does not count as one. So
// 0.5 needs 17 decimals where 1.0 needs 16, and a digit too few breaks the exact match.
const std::string Z = F("0.0000000000000000");
const std::string ONE = F("1.0000000000000000");
const std::string MONE = F("-1.0000000000000000");
const std::string HALF = F("0.50000000000000000");
const std::string TWO = F("2.0000000000000000");

// Field for a real in exponent form, such as 2.0E-002 below. The exponent takes the place of the
// five trailing blanks that F adds, so the text is right-aligned in the full 25 columns. The text
// must not be longer than 25, since the blank count is an unsigned subtraction.
std::string E(const std::string& s) { return std::string(25 - s.size(), ' ') + s; }

// Right triangle with unit legs: corners 1 to 3, then the mid-side nodes 4 on 1-2, 5 on 2-3 and 6
// on 3-1. The interface test appends nodes 7 to 9 to this list.
std::string triangle_nodes_echo() {
  return rec({I(1), Z, Z, Z}) + rec({I(2), ONE, Z, Z}) + rec({I(3), Z, ONE, Z}) +
         rec({I(4), HALF, Z, Z}) + rec({I(5), HALF, HALF, Z}) + rec({I(6), Z, HALF, Z});
}

// The element record gives the element number, its node count and then its nodes. The last record
// gives the domain, its number of boundaries and the signed boundary numbers; a negative one marks
// reversed normals, as in the poroelastic test.
std::string triangle_mesh_echo() {
  return rec({I(6), I(6)}) + triangle_nodes_echo() + rec({I(1), I(1)}) +
         rec({I(1), I(6), I(1), I(2), I(3), I(4), I(5), I(6)}) + rec({I(1), I(1), I(1)}) +
         rec({I(1), I(1), I(1), I(1)}) + rec({I(1), I(1), I(1)});
}

// The water test does not use these two rows, because all eight of its factors are +1.
std::string mirror_signs_echo() {
  return rec({ONE, MONE, ONE, ONE}) + rec({MONE, ONE, ONE, ONE});
}

const std::string kNoMovedPoints = rec({"NUMERO DE NODOS CON COLOCACION NO NODAL:", I(0)});
std::string haylc_echo(int v) { return rec({"HAYLC=", I(v)}); }
std::string nnprint_echo(int v) { return rec({"NUMERO DE NODOS PARA ESCRIBIR LA SOLUCION:", I(v)}); }
std::string npi_echo(int v) { return rec({"NPI=", I(v)}); }
std::string ngdl_line(int v) {
  std::string s = std::to_string(v);
  return " *** CARGA EN PUNTA ACTIVADA ***\n NUM.GRADOS DE LIBERTAD=" + std::string(5 - s.size(), ' ') +
         s + "\n";
}

// The echo is compared before number_system runs, which then works on the model that
// read_input_file left in cm.
TEST(InputGround, ViscoelasticFreeSurfaceTriangle) {
  const std::string out = read_input_file(data_path("visco_triangle.dat"));
  const std::string expected = rec({I(1), I(2), ONE}) + rec({I(1), I(2)}) + triangle_mesh_echo() +
                               rec({I(1), I(22)}) + mirror_signs_echo() + kNoMovedPoints +
                               haylc_echo(0) + nnprint_echo(6) + npi_echo(0);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(cm.hayt, con_terreno);
  EXPECT_EQ(cm.nfr, 2);
  EXPECT_EQ(cm.ao(2), 1.0);
  EXPECT_EQ(cm.nmaxnmec, 6);
  EXPECT_EQ(cm.nhip, 1);
  EXPECT_EQ(cm.nhipmax, 1);
  // The echo shows only how many nodes are to be printed, so the list itself is checked here.
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(cm.nprint(p), p);
  // Each node lies in the one element, on side 1 of the free surface.
  for (int p = 1; p <= 6; ++p) {
    EXPECT_EQ(cm.nesim(p, 1), 1);
    EXPECT_EQ(cm.ke(1, p, 1), 1);
    EXPECT_EQ(cm.nesim(p, 2), 0);
  }
  // First index the boundary, second its side; the value is the domain there, or 0 where a free
  // surface has none.
  EXPECT_EQ(cm.jdom(1, 1), 1);
  EXPECT_EQ(cm.jdom(1, 2), 0);

  // Three displacements per node of a free viscoelastic surface.
  EXPECT_EQ(number_system(), ngdl_line(18));
  // Node j starts at 3(j - 1) + 1, so node 6 takes 16 to 18 and closes the system. Row 0 for side
  // 2 means that no equations are written there.
  for (int j = 1; j <= 6; ++j) {
    EXPECT_EQ(cm.icolum(j), 3 * j - 2);
    EXPECT_EQ(cm.ifila(j, 1), 3 * j - 2);
    EXPECT_EQ(cm.ifila(j, 2), 0);
  }
  EXPECT_EQ(cm.ngdl1, 18);
  EXPECT_EQ(cm.nx, 18);
}

// Nodes 1 to 8 run round the edge of a 2 x 2 square at z = -1, and node 9 is its centre.
TEST(InputGround, PoroelasticQuadrilateralWithPointSource) {
  const std::string out = read_input_file(data_path("poro_quad.dat"));
  const std::string nodes =
      rec({I(1), Z, Z, MONE}) + rec({I(2), ONE, Z, MONE}) + rec({I(3), TWO, Z, MONE}) +
      rec({I(4), TWO, ONE, MONE}) + rec({I(5), TWO, TWO, MONE}) + rec({I(6), ONE, TWO, MONE}) +
      rec({I(7), Z, TWO, MONE}) + rec({I(8), Z, ONE, MONE}) + rec({I(9), ONE, ONE, MONE});
  const std::string expected =
      rec({I(1), I(0), TWO}) + rec({I(1), I(1)}) +
      rec({I(1), F("10000000.000000000"), F("0.29999999999999999"), E("2.0000000000000000E-002"),
           F("2000.0000000000000"), F("1000.0000000000000"), F("100.00000000000000"),
           F("0.25000000000000000"), F("1000000000.0000000"), F("200000000.00000000"),
           F("300000000.00000000")}) +
      rec({I(9), I(9)}) + nodes + rec({I(1), I(1)}) +
      rec({I(1), I(9), I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8), I(9)}) +
      rec({I(1), I(1), I(1)}) + rec({I(1), I(1), I(1), I(1)}) + rec({I(1), I(1), I(-1)}) +
      rec({I(1), I(11)}) + mirror_signs_echo() + kNoMovedPoints + haylc_echo(3) + nnprint_echo(1) +
      npi_echo(0);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(cm.nfr, 0);
  EXPECT_EQ(cm.kcon(1, 1), -1);
  // Codes and values of the four components reach every node.
  const int codes[4] = {0, 0, 1, 1};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(cm.kode(k), codes[k - 1]);
  // Values are stored four to a node, so component k of node j is at 4(j - 1) + k: component 3 of
  // node 9 is entry 35.
  for (int j = 1; j <= 9; ++j) {
    EXPECT_EQ(cm.bc(4 * (j - 1) + 3, 1), cplx(1.0, -2.0));
    EXPECT_EQ(cm.bc(4 * (j - 1) + 1, 1), cplx(0.0, 0.0));
  }
  EXPECT_EQ(cm.ke(1, 9, 1), -1);  // reversed normals in the domain
  // The source position, its value and the node to print do not appear in the echo, so only the
  // stored model can show that they were read.
  EXPECT_EQ(cm.coorcip(3), -3.0);
  EXPECT_EQ(cm.vcip(1), cplx(1.0, 0.0));
  EXPECT_EQ(cm.nprint(1), 9);

  // Four unknowns per node of a poroelastic boundary: 9 x 4.
  EXPECT_EQ(number_system(), ngdl_line(36));
  // Eight nodes of four unknowns come before node 9: 8 x 4 + 1 = 33.
  EXPECT_EQ(cm.icolum(9), 33);
}

// A unit square split along the diagonal through nodes 2, 5 and 3. Element 1 is the free surface
// of domain 1, and element 2 is its interface with domain 2.
TEST(InputGround, InterfaceBetweenTwoViscoelasticDomains) {
  const std::string out = read_input_file(data_path("interface_two_domains.dat"));
  const std::string nodes = triangle_nodes_echo() + rec({I(7), ONE, ONE, Z}) +
                            rec({I(8), ONE, HALF, Z}) + rec({I(9), HALF, ONE, Z});
  const std::string expected =
      rec({I(2), I(1), F("10.000000000000000")}) + rec({I(1), I(2)}) + rec({I(2), I(2)}) +
      rec({I(9), I(9)}) + nodes + rec({I(2), I(2)}) +
      rec({I(1), I(6), I(1), I(2), I(3), I(4), I(5), I(6)}) +
      rec({I(2), I(6), I(2), I(7), I(3), I(8), I(9), I(5)}) + rec({I(2), I(2), I(2)}) +
      rec({I(1), I(1), I(1), I(1)}) + rec({I(2), I(1), I(2), I(2)}) +
      rec({I(1), I(2), I(1), I(2)}) + rec({I(2), I(1), I(-2)}) + rec({I(1), I(22)}) +
      rec({I(2), I(7)}) + mirror_signs_echo() + kNoMovedPoints + haylc_echo(0) + nnprint_echo(0) +
      npi_echo(0);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(cm.jdom(1, 1), 1);
  EXPECT_EQ(cm.jdom(1, 2), 0);
  EXPECT_EQ(cm.jdom(2, 1), 1);
  EXPECT_EQ(cm.jdom(2, 2), 2);
  // Domain 1 sees both elements at the shared edge, domain 2 only element 2
  // with reversed normals, on side 2 of the interface.
  for (int p : {2, 3, 5}) {
    EXPECT_EQ(cm.nesim(p, 1), 2);
    EXPECT_EQ(cm.ke(1, p, 1), 1);
    EXPECT_EQ(cm.ke(2, p, 1), 2);
  }
  for (int p : {2, 3, 5, 7, 8, 9}) {
    EXPECT_EQ(cm.nesim(p, 2), 1);
    EXPECT_EQ(cm.ke(1, p, 2), -2);
  }
  EXPECT_EQ(cm.nesim(7, 1), 1);
  EXPECT_EQ(cm.ke(1, 7, 1), 2);
  EXPECT_EQ(cm.nesim(1, 2), 0);

  // Nodes 1..6 take 3 unknowns from the free surface first; 7, 8, 9 take
  // the 6 of the interface, side-2 equations 3 rows further.
  EXPECT_EQ(number_system(), ngdl_line(36));
  // Node 5 also lies on the interface but keeps its three free-surface unknowns, 4 x 3 + 1 = 13,
  // and gets no side-2 row.
  EXPECT_EQ(cm.icolum(5), 13);
  EXPECT_EQ(cm.ifila(5, 2), 0);
  // Pairs of node and first column. The free surface fills 1 to 18, then each node takes six: 19,
  // 25 and 31, ending at 36.
  const int first[3][2] = {{7, 19}, {8, 25}, {9, 31}};
  for (const auto& f : first) {
    EXPECT_EQ(cm.icolum(f[0]), f[1]);
    EXPECT_EQ(cm.ifila(f[0], 1), f[1]);
    EXPECT_EQ(cm.ifila(f[0], 2), f[1] + 3);
  }
}

TEST(InputGround, WaterDomainWithInternalPoints) {
  const std::string out = read_input_file(data_path("water_triangle.dat"));
  const std::string expected = rec({I(1), I(1), ONE}) + rec({I(1), I(3)}) + triangle_mesh_echo() +
                               rec({I(1), I(13)}) + rec({ONE, ONE, ONE, ONE}) +
                               rec({ONE, ONE, ONE, ONE}) + kNoMovedPoints + haylc_echo(0) +
                               nnprint_echo(2) + npi_echo(2);
  EXPECT_EQ(out, expected);
  // The constants of the water are not echoed, so they are checked in the model.
  EXPECT_EQ(cm.cw(1), cplx(1500.0, -15.0));
  EXPECT_EQ(cm.ro2(1), 1000.0);
  EXPECT_EQ(cm.zsl, 2.5);
  EXPECT_EQ(cm.nprint(1), 3);
  EXPECT_EQ(cm.nprint(2), 4);
  // Only the count of internal points is echoed; the domain and depth of the second one show that
  // both records were read.
  EXPECT_EQ(cm.dompi(2), 1);
  EXPECT_EQ(cm.xpi(2, 3), -2.0);
  for (int j = 1; j <= 6; ++j) {
    EXPECT_EQ(cm.bc(4 * (j - 1) + 1, 1), cplx(1.0, 0.0));
    EXPECT_EQ(cm.bc(4 * (j - 1) + 4, 1), cplx(0.0, 0.0));
  }
  EXPECT_EQ(cm.kode(4), 1);
  // One pressure per node.
  EXPECT_EQ(number_system(), ngdl_line(6));
}

}  // namespace
}  // namespace zk::input_test
