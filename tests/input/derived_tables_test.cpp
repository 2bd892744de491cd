// Tables derived from small meshes built by hand: sides of contours, the
// elements met at each node, and the unit rigid-body motions of impedance
// runs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input/input_detail.hpp"
#include "input/input_helpers.hpp"

namespace zk::input_test {
namespace {

using namespace zk::input_detail;

// A model of `nn` nodes (all at distinct, far apart positions) with room
// for `nel` elements.
void mesh(int nn, int nel) {
  reset_model();
  cm.hayt = con_terreno;
  cm.nnmax = nn;
  cm.x.allocate("x", nn);
  cm.y.allocate("y", nn);
  cm.z.allocate("z", nn);
  for (int p = 1; p <= nn; ++p) cm.x(p) = 10.0 * p;
  cm.nesim.allocate("nesim", nn, 2);
  cm.ke.allocate("ke", 20, nn, 2);
  cm.nemax = nel;
  cm.nconec.allocate("nconec", nel);
  cm.kconec.allocate("kconec", 9, nel);
}

void element(int e, std::vector<int> nodes) {
  cm.nconec(e) = static_cast<int>(nodes.size());
  for (int j = 1; j <= cm.nconec(e); ++j) cm.kconec(j, e) = nodes[j - 1];
}

// Contours given as (first element, last element); domains as signed lists.
void contours(std::vector<std::pair<int, int>> ranges, std::vector<std::vector<int>> domains) {
  cm.ncont = cm.ncmax = static_cast<int>(ranges.size());
  cm.ndom = static_cast<int>(domains.size());
  cm.ncdmax = 4;
  for (auto* a : {&cm.nei, &cm.nef, &cm.nelt, &cm.icon}) a->allocate("contours", cm.ncmax);
  cm.jdom.allocate("jdom", cm.ncmax, 2);
  cm.ncon.allocate("ncon", cm.ndom);
  cm.kcon.allocate("kcon", cm.ncdmax, cm.ndom);
  for (int c = 1; c <= cm.ncmax; ++c) {
    cm.nei(c) = ranges[c - 1].first;
    cm.nef(c) = ranges[c - 1].second;
    cm.nelt(c) = cm.nef(c) - cm.nei(c) + 1;
  }
  for (int d = 1; d <= cm.ndom; ++d) {
    cm.ncon(d) = static_cast<int>(domains[d - 1].size());
    for (int j = 1; j <= cm.ncon(d); ++j) cm.kcon(j, d) = domains[d - 1][j - 1];
  }
}

std::vector<int> elements_at(int p, int side) {
  std::vector<int> v;
  for (int m = 1; m <= cm.nesim(p, side); ++m) v.push_back(cm.ke(m, p, side));
  return v;
}

TEST(DerivedTables, SidesFollowTheOrderOfTheDomainsWhateverTheSigns) {
  mesh(6, 3);
  contours({{1, 1}, {2, 2}, {3, 3}}, {{1, 3}, {-3, 2}});
  build_jdom();
  EXPECT_EQ(cm.jdom(3, 1), 1);
  EXPECT_EQ(cm.jdom(3, 2), 2);
  EXPECT_EQ(cm.jdom(1, 1), 1);
  EXPECT_EQ(cm.jdom(1, 2), 0);
  EXPECT_EQ(cm.jdom(2, 1), 2);
}

TEST(DerivedTables, DoubleNodesWithinTheToleranceShareTheirElements) {
  // Element 1: nodes 1..6; element 2: nodes 7..12.  Node 7 lies 5e-7 from
  // node 2 (the same point), node 8 lies 2e-6 from node 3 (another point).
  mesh(12, 2);
  element(1, {1, 2, 3, 4, 5, 6});
  element(2, {7, 8, 9, 10, 11, 12});
  cm.x(7) = cm.x(2) + 5e-7;
  cm.x(8) = cm.x(3) + 2e-6;
  contours({{1, 2}}, {{1}});
  build_jdom();
  build_nesim_ke();
  EXPECT_EQ(elements_at(2, 1), (std::vector<int>{1, 2}));
  EXPECT_EQ(elements_at(7, 1), (std::vector<int>{1, 2}));
  EXPECT_EQ(elements_at(3, 1), (std::vector<int>{1}));
  EXPECT_EQ(elements_at(8, 1), (std::vector<int>{2}));
  EXPECT_EQ(cm.nesim(2, 2), 0);
}

TEST(DerivedTables, SixTrianglesAroundAnInteriorNode) {
  // Node 1 is the centre of six triangles, listed in contour order; the
  // contour's reversed normals sign every entry.
  mesh(40, 6);
  for (int e = 1; e <= 6; ++e) element(e, {1, 1 + e, 8 + e, 14 + e, 20 + e, 26 + e});
  contours({{1, 6}}, {{-1}});
  build_jdom();
  build_nesim_ke();
  EXPECT_EQ(elements_at(1, 1), (std::vector<int>{-1, -2, -3, -4, -5, -6}));
}

TEST(DerivedTables, ANodeReachedFromTwoDomainsOnTheSameSideListsTheLowerDomainFirst) {
  mesh(11, 2);
  element(1, {1, 2, 3, 4, 5, 6});
  element(2, {2, 7, 8, 9, 10, 11});
  contours({{1, 1}, {2, 2}}, {{1}, {2}});
  build_jdom();
  build_nesim_ke();
  EXPECT_EQ(elements_at(2, 1), (std::vector<int>{1, 2}));
}

TEST(DerivedTables, TwentyElementsAtANodeAreAllowed) {
  mesh(6, 20);
  for (int e = 1; e <= 20; ++e) element(e, {1, 2, 3, 4, 5, 6});
  contours({{1, 20}}, {{1}});
  build_jdom();
  build_nesim_ke();
  EXPECT_EQ(cm.nesim(1, 1), 20);
  EXPECT_EQ(cm.ke(20, 1, 1), 20);
}

TEST(DerivedTablesDeath, TwentyOneElementsAtANodeStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    stdout_to_stderr();
    mesh(6, 21);
    for (int e = 1; e <= 21; ++e) element(e, {1, 2, 3, 4, 5, 6});
    contours({{1, 21}}, {{1}});
    build_jdom();
    build_nesim_ke();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1),
              lit(" In input_s, node            1 :\n Error: too many elements connected to the node\n"));
}

TEST(DerivedTablesDeath, AContourListedByThreeDomainsStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    stdout_to_stderr();
    mesh(6, 1);
    contours({{1, 1}}, {{1}, {-1}, {1}});
    build_jdom();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1),
              lit(" ERROR EN FICHERO DE ENTRADA, REGISTRO DE DOMINIO: CONTORNO EN MAS DE DOS DOMINIOS =           1"));
}

// The elements at every node by the plain search: for each domain, each
// node met first on the walk, every element node of the domain compared
// with it.
void brute_force_nesim_ke(farray<int, 2>& nesim, farray<int, 3>& ke) {
  nesim.allocate("nesim", cm.nnmax, 2);
  ke.allocate("ke", 20, cm.nnmax, 2);
  for (int d = 1; d <= cm.ndom; ++d) {
    std::vector<char> seen(cm.nnmax + 1, 0);
    for (int j = 1; j <= cm.ncon(d); ++j) {
      const int c = std::abs(cm.kcon(j, d));
      const int side = d == cm.jdom(c, 2) ? 2 : 1;
      for (int e = cm.nei(c); e <= cm.nef(c); ++e)
        for (int k = 1; k <= cm.nconec(e); ++k) {
          const int p = cm.kconec(k, e);
          if (seen[p]) continue;
          seen[p] = 1;
          for (int jj = 1; jj <= cm.ncon(d); ++jj) {
            const int c2 = std::abs(cm.kcon(jj, d));
            const int sign = cm.kcon(jj, d) < 0 ? -1 : 1;
            for (int e2 = cm.nei(c2); e2 <= cm.nef(c2); ++e2)
              for (int k2 = 1; k2 <= cm.nconec(e2); ++k2) {
                const int q = cm.kconec(k2, e2);
                const double tol = 9.999999974752427e-07;
                if (std::abs(cm.x(p) - cm.x(q)) < tol && std::abs(cm.y(p) - cm.y(q)) < tol &&
                    std::abs(cm.z(p) - cm.z(q)) < tol)
                  ke(++nesim(p, side), p, side) = sign * e2;
              }
          }
        }
    }
  }
}

TEST(DerivedTables, SortedSearchGivesTheEntriesOfThePlainSearch) {
  // A 4 x 4 patch of 9-node quadrilaterals on a 9 x 9 grid of positions;
  // the two right columns of elements use a second set of nodes at the
  // same positions, shifted by less (even nodes) or more (odd nodes) than
  // the tolerance, so double nodes and near misses both occur.  Contour 1:
  // element rows 1-2 (domain 1); contour 2: rows 3-4 (domain 1, and domain 2
  // reversed); contour 3: eight triangles over the first rows of the grid
  // (domain 2).
  const int grid = 9, copies = 2;
  mesh(grid * grid * copies, 24);
  for (int c = 0; c < copies; ++c)
    for (int j = 0; j < grid; ++j)
      for (int i = 0; i < grid; ++i) {
        const int p = 1 + i + grid * j + grid * grid * c;
        const double shift = c == 0 ? 0.0 : (p % 2 == 0 ? 4e-7 : 3e-6);
        cm.x(p) = 0.5 * i + shift;
        cm.y(p) = 0.5 * j;
        cm.z(p) = 0.0;
      }
  const int order[9][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}};
  int e = 0;
  for (int J = 0; J < 4; ++J)
    for (int I = 0; I < 4; ++I) {
      const int copy = I >= 2 ? 1 : 0;
      std::vector<int> nodes;
      for (const auto& o : order) nodes.push_back(1 + (2 * I + o[0]) + grid * (2 * J + o[1]) + grid * grid * copy);
      element(++e, nodes);
    }
  for (int k = 0; k < 8; ++k) element(17 + k, {1 + k, 2 + k, 3 + k, 10 + k, 11 + k, 12 + k});
  contours({{1, 8}, {9, 16}, {17, 24}}, {{1, 2}, {-2, 3}});
  build_jdom();
  build_nesim_ke();
  farray<int, 2> nesim;
  farray<int, 3> ke;
  brute_force_nesim_ke(nesim, ke);
  int entries = 0;
  for (int s = 1; s <= 2; ++s)
    for (int p = 1; p <= cm.nnmax; ++p) {
      ASSERT_EQ(cm.nesim(p, s), nesim(p, s)) << "node " << p << " side " << s;
      for (int m = 1; m <= nesim(p, s); ++m) EXPECT_EQ(cm.ke(m, p, s), ke(m, p, s));
      entries += nesim(p, s);
    }
  EXPECT_GT(entries, 200);
}

// One element of contour 1 whose node 1 lies at (1, 2, 3) from the
// reference point (0, 0, -1); prescribed values read from the file are 9.
void impedance_model(int type, int k1, int k2, int k3) {
  mesh(6, 1);
  element(1, {1, 2, 3, 4, 5, 6});
  contours({{1, 1}}, {{1}});
  cm.x(1) = 1.0;
  cm.y(1) = 2.0;
  cm.z(1) = 2.0;
  cm.bc.allocate("bc", 36, 1);
  for (int i = 1; i <= 36; ++i) cm.bc(i, 1) = 9.0;
  cm.kode.allocate("kode", 4);
  cm.kode(1) = k1;
  cm.kode(2) = k2;
  cm.kode(3) = k3;
  cm.iproblemtype = type;
  cm.xref = 0.0;
  cm.yref = 0.0;
  cm.zref = -1.0;
  cm.ncint = 1;
  cm.lcint.allocate("lcint", 1);
  cm.lcint(1) = -1;  // the sign is ignored
}

TEST(VectorDatos, UnitRigidBodyMotionOfEachProblemType) {
  // u = U + theta x d with d = (1, 2, 3).
  struct motion {
    int type;
    double u[3];
  };
  const motion cases[] = {{imp_uz, {0, 0, 1}},  {imp_uy, {0, 1, 0}},  {imp_rx, {0, -3, 2}},
                          {imp_rz, {-2, 1, 0}}, {imp_ux, {1, 0, 0}},  {imp_ry, {3, 0, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    impedance_model(c.type, desplazamiento, desplazamiento, desplazamiento);
    vector_datos();
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(cm.bc(k, 1), cplx(c.u[k - 1], 0.0));
    EXPECT_EQ(cm.bc(4, 1), cplx(9.0, 0.0));  // the fourth component is never touched
  }
}

TEST(VectorDatos, TractionComponentsAreZeroed) {
  impedance_model(imp_uz, traccion, traccion, desplazamiento);
  vector_datos();
  for (int j = 1; j <= 6; ++j) {
    EXPECT_EQ(cm.bc(4 * (j - 1) + 1, 1), cplx(0.0, 0.0));
    EXPECT_EQ(cm.bc(4 * (j - 1) + 2, 1), cplx(0.0, 0.0));
    EXPECT_EQ(cm.bc(4 * (j - 1) + 3, 1), cplx(1.0, 0.0));
    EXPECT_EQ(cm.bc(4 * (j - 1) + 4, 1), cplx(9.0, 0.0));
  }
}

TEST(VectorDatos, RockingAboutXMovesNodesByTheirLeverArm) {
  // Reference (0, 0, -1): node at (1, 0, -1) stays, (0, 1, -1) rises by 1,
  // (0, 0, 0) moves by -1 along y.
  impedance_model(imp_rx, desplazamiento, desplazamiento, desplazamiento);
  const double pos[3][3] = {{1, 0, -1}, {0, 1, -1}, {0, 0, 0}};
  const double u[3][3] = {{0, 0, 0}, {0, 0, 1}, {0, -1, 0}};
  for (int p = 1; p <= 3; ++p) {
    cm.x(p) = pos[p - 1][0];
    cm.y(p) = pos[p - 1][1];
    cm.z(p) = pos[p - 1][2];
  }
  vector_datos();
  for (int j = 1; j <= 3; ++j)
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(cm.bc(4 * (j - 1) + k, 1), cplx(u[j - 1][k - 1], 0.0));
}

}  // namespace
}  // namespace zk::input_test
