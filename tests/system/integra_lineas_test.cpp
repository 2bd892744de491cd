// Image factors of a load-line element and the scatter of its blocks into
// the soil equations.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "input/input_helpers.hpp"
#include "system/integra_lineas.hpp"
#include "system/simetria_p.hpp"
#include "model/tolerances.hpp"

namespace zk {
namespace {

TEST(SimetriaP, FactorsOfEachImageByTheNodesPlanes) {
  // Distinct numbers show which sign is taken.
  fmat<double, 2, 4> alfa;
  for (int j = 1; j <= 4; ++j) {
    alfa(1, j) = 1.0 + j;   // mirror in y = 0
    alfa(2, j) = 10.0 + j;  // mirror in x = 0
  }
  const double on = 9e-7, off = 2e-6;  // within and beyond the single-precision 1e-6
  const double xe[3] = {on, on, off}, ye[3] = {on, off, -on};
  // Node 1 on both planes, node 2 on x = 0 only, node 3 on y = 0 only.
  for (int isim = 1; isim <= 5; ++isim) {
    SCOPED_TRACE(isim);
    fmat<double, 3, 4> f;
    for (int k = 1; k <= 3; ++k)
      for (int j = 1; j <= 4; ++j) f(k, j) = -5.0;
    simetria_p(isim, xe, ye, alfa, f, kMillionth);
    for (int j = 1; j <= 4; ++j) {
      const double ay = alfa(1, j), ax = alfa(2, j);
      const double want[6][3] = {{0, 0, 0}, {1, 1, 1}, {1, 1, ax}, {1, ay, ax}, {1, ay, 1}, {-5, -5, -5}};
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(f(k, j), want[isim][k - 1]) << "node " << k << " component " << j;
    }
  }
}

// The images a line element is taken in: the planes of symmetry mirror it
// unless its first node lies on them; a plane that is none never does.
// Each image is listed with the element's first node as placed in it.
TEST(LineImages, OnlyThePlanesOfSymmetryMirrorALine) {
  struct image_case {
    symmetry_planes planes;
    double x, y;  // first node
    std::vector<std::array<double, 3>> want;  // isim, x, y
  };
  const std::vector<image_case> cases = {
      {{true, true}, 2, 3, {{1, 2, 3}, {2, -2, 3}, {3, -2, -3}, {4, 2, -3}}},
      {{true, true}, 0, 3, {{1, 0, 3}, {3, 0, -3}}},
      {{true, true}, 2, 0, {{1, 2, 0}, {2, -2, 0}}},
      {{false, true}, 2, 3, {{1, 2, 3}, {4, 2, -3}}},
      {{false, true}, 0, 3, {{1, 0, 3}, {4, 0, -3}}},
      {{true, false}, 2, 3, {{1, 2, 3}, {2, -2, 3}}},
      {{true, false}, 2, 0, {{1, 2, 0}, {2, -2, 0}}},
      {{false, false}, 0, 0, {{1, 0, 0}}},
      {{false, false}, 2, 3, {{1, 2, 3}}},
  };
  for (const image_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.planes.x0) + std::to_string(c.planes.y0) + " at " + std::to_string(c.x) +
                 ", " + std::to_string(c.y));
    double xe[3] = {c.x, c.x, c.x}, ye[3] = {c.y, c.y, c.y};
    std::vector<std::array<double, 3>> got;
    for_each_line_image(xe, ye, kLinePlaneTol, c.planes, [&](int isim) { got.push_back({double(isim), xe[0], ye[0]}); });
    EXPECT_EQ(got, c.want);
  }
}

// Domains 1 and 2 on the two sides of contour 1; node 1 a boundary node,
// nodes 2..4 a load-line element (nmaxnmec = 1); rows: ifila(1, 1) = 1,
// ifila(1, 2) = 4, ifila(n, 1) = 3n + 4 for the line.
void gsp_model() {
  reset_model();
  cm.nnmax = 4;
  cm.nmaxnmec = 1;
  cm.ncmax = 2;
  cm.ifila.allocate("ifila", 4, 2);
  cm.icolum.allocate("icolum", 4);
  cm.jdom.allocate("jdom", 2, 2);
  cm.jdom(1, 1) = 2;
  cm.jdom(1, 2) = 1;
  cm.jdom(2, 1) = 3;
  cm.ifila(1, 1) = 1;
  cm.ifila(1, 2) = 4;
  for (int n = 2; n <= 4; ++n) {
    cm.ifila(n, 1) = 3 * n + 4;
    cm.icolum(n) = 3 * n + 4;
  }
  cm.ngdl = cm.nx = 18;
}

TEST(AssembleGsp, BlocksGoToTheRowsOfTheCollocationPointWithTheirFactors) {
  gsp_model();
  gli_block g;
  for (int k = 1; k <= 3; ++k)
    for (int s = 1; s <= 4; ++s)
      for (int r = 1; r <= 4; ++r) g(r, s, k) = cplx(100 * k + 10 * s + r, k - s);
  fmat<double, 3, 4> f;
  for (int k = 1; k <= 3; ++k)
    for (int s = 1; s <= 4; ++s) f(k, s) = (k + s) % 2 == 0 ? 1.0 : -1.0;
  struct row_case {
    int kc, nodo, kflag, row;
  };
  // Boundary node reached through a contour whose second side is the
  // domain; load-line node (also when named with a contour); tip-load rows.
  for (const row_case c : {row_case{1, 1, 0, 4}, row_case{0, 3, 0, 13}, row_case{0, 2, 1, 7},
                           row_case{1, 4, 1, 13}, row_case{2, 1, 0, 1}}) {
    SCOPED_TRACE(c.row);
    if (c.kc == 2) cm.jdom(2, 1) = 1;  // side 1 in the domain
    farray<cplx, 2> a;
    a.allocate("amat", 18, 18);
    a.fill(cplx(1.0, -1.0));
    assemble_gsp(a, 1, 1, c.kc, 2, c.nodo, g, f, c.kflag);
    for (int j = 1; j <= 18; ++j)
      for (int i = 1; i <= 18; ++i) {
        cplx want(1.0, -1.0);
        const int r = i - c.row + 1, k = (j - 10) / 3 + 1, s = (j - 10) % 3 + 1;
        if (r >= 1 && r <= 3 && j >= 10) want -= g(r, s, k) * f(k, s);
        EXPECT_EQ(a(i, j), want) << i << ", " << j;
      }
  }
}

TEST(AssembleGspDeath, ContourWithoutASideInTheDomainStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gsp_model();
  farray<cplx, 2> a;
  a.allocate("amat", 18, 18);
  gli_block g;
  fmat<double, 3, 4> f;
  EXPECT_EXIT(
      {
        input_test::stdout_to_stderr();
        assemble_gsp(a, 1, 1, 2, 2, 1, g, f, 0);
      },
      testing::ExitedWithCode(1), "^ ERROR EN ASSEMBLE_GSP\n$");
}

}  // namespace
}  // namespace zk
