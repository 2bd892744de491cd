// Gathering of the nodal results from the solution: each contour type puts
// the unknowns of a node's block into the physical values they stand for.
#include <gtest/gtest.h>

#include "results/results.hpp"
#include "results/results_model.hpp"

namespace zk {
namespace {

using testing_results::build_contours;
using testing_results::contour_desc;
using testing_results::fill_solution;
using testing_results::s_entry;
using testing_results::seq;

// Where each value of a node comes from: the position m in its block (the
// solution entry icolum + m), B + k for the prescribed value of component k,
// I + q for incident displacement q, or Z for zero.
constexpr int Z = -1, B = 100, I = 200;
struct expected {
  int u1, u2, u3, t1, t2, t3, un, tau;
};

struct node_values {
  cplx u1, u2, u3, t1, t2, t3, un, tau;
};

node_values values_of(const nodal_results& r, int n) {
  return {r.u1(n), r.u2(n), r.u3(n), r.t1(n), r.t2(n), r.t3(n), r.un(n), r.tau(n)};
}

// The value a source code stands for at node n, local position j of element e.
cplx source_value(int code, int n, int j, int e, const farray<cplx, 2>& ui_dom, int dom) {
  if (code == Z) return {};
  if (code >= I) return ui_dom(3 * (n - 1) + code - I, dom);
  if (code >= B) return cm.bc(4 * (j - 1) + code - B, e);
  return s_entry(cm.icolum(n) + code);
}

void expect_node(const nodal_results& r, int n, int j, int e, const expected& x,
                 const farray<cplx, 2>& ui_dom, int dom, const std::string& what) {
  const node_values v = values_of(r, n);
  auto src = [&](int code) { return source_value(code, n, j, e, ui_dom, dom); };
  EXPECT_EQ(v.u1, src(x.u1)) << what << " u1 node " << n;
  EXPECT_EQ(v.u2, src(x.u2)) << what << " u2 node " << n;
  EXPECT_EQ(v.u3, src(x.u3)) << what << " u3 node " << n;
  EXPECT_EQ(v.t1, src(x.t1)) << what << " t1 node " << n;
  EXPECT_EQ(v.t2, src(x.t2)) << what << " t2 node " << n;
  EXPECT_EQ(v.t3, src(x.t3)) << what << " t3 node " << n;
  EXPECT_EQ(v.un, src(x.un)) << what << " un node " << n;
  EXPECT_EQ(v.tau, src(x.tau)) << what << " tau node " << n;
}

struct type_case {
  const char* name;
  contour_desc contour;
  expected x;
};

TEST(NodalResults, EveryContourTypeFillsItsValues) {
  // Each contour a 6-node triangle on its own nodes; codes where they matter.
  const std::vector<type_case> cases = {
      {"interfaz_pe_imp", {4, {}}, {0, 1, 2, 4, 5, 6, Z, 3}},
      {"interfaz_pe_per", {5, {}}, {0, 1, 2, 3, 4, 5, 6, Z}},
      {"interfaz_pp", {6, {}}, {0, 1, 2, 4, 5, 6, 7, 3}},
      {"interfaz_ee", {7, {}}, {0, 1, 2, 3, 4, 5, Z, Z}},
      {"interfaz_ea", {8, {}}, {0, 1, 2, Z, Z, Z, Z, 3}},
      {"interfaz_pa", {9, {}}, {0, 1, 2, Z, Z, Z, 4, 3}},
      {"interfaz_aa", {20, {}}, {Z, Z, Z, Z, Z, Z, 1, 0}},
      {"libre_p", {21, {}}, {0, 1, 2, Z, Z, Z, 3, Z}},
      {"libre_e", {22, {}}, {0, 1, 2, Z, Z, Z, Z, Z}},
      {"fijo_p: pressure first", {31, {}}, {Z, Z, Z, 1, 2, 3, Z, 0}},
      {"fijo_e", {32, {}}, {Z, Z, Z, 0, 1, 2, Z, Z}},
      // Traction given on x, displacement on y, an unknown code on z.
      {"contorno_e", {12, {}, 1, 0, {1, 0, 7, 0}}, {0, B + 2, Z, B + 1, 1, Z, Z, Z}},
      // Displacement x, traction y, displacement z, traction-like (flux) given.
      {"contorno_p", {11, {}, 1, 0, {0, 1, 0, 1}}, {B + 1, 1, B + 3, 0, B + 2, 2, B + 4, 3}},
      {"unlisted type as contorno_p", {99, {}, 1, 0, {1, 1, 1, 0}}, {0, 1, 2, B + 1, B + 2, B + 3, 3, B + 4}},
      {"contorno_a flux given", {13, {}, 1, 0, {0, 0, 0, 1}}, {Z, Z, Z, Z, Z, Z, Z, 0}},
      {"contorno_a pressure given", {13, {}, 1, 0, {1, 1, 1, 0}}, {Z, Z, Z, Z, Z, Z, 0, Z}},
      {"contorno_a other code", {13, {}, 1, 0, {0, 0, 0, 3}}, {Z, Z, Z, Z, Z, Z, Z, Z}},
      {"campo_libre_e of domain 2", {33, {}, 2, 0}, {I + 1, I + 2, I + 3, 0, 1, 2, Z, Z}},
  };
  std::vector<contour_desc> cs;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    cs.push_back(cases[c].contour);
    cs.back().nodes = seq(6 * static_cast<int>(c) + 1, 6);
  }
  const int nn = 6 * static_cast<int>(cases.size());
  build_contours(cs, nn, 2);
  cm.nhip = 2;
  cm.nhipmax = 3;
  farray<cplx, 2> bmat, ui_dom;
  fill_solution(bmat);
  ui_dom.allocate("ui_dom", 3 * nn, 2);
  for (int row = 1; row <= 3 * nn; ++row) {
    ui_dom(row, 1) = cplx(-1.0, row);  // another domain's field: never reported
    ui_dom(row, 2) = cplx(0.25 * row, 3.0);
  }
  nodal_results r;
  r.allocate(nn);
  gather_boundary_nodes(bmat, ui_dom, r);
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const int e = static_cast<int>(c) + 1;
    for (int j = 1; j <= 6; ++j) {
      const int n = cm.kconec(j, e);
      expect_node(r, n, j, e, cases[c].x, ui_dom, 2, cases[c].name);
      EXPECT_EQ(r.nvisit(n), 1) << cases[c].name;
    }
  }
}

TEST(NodalResults, SharedNodesTakeTheFirstReportedContour) {
  // Nodes 1-6 lie on an unreported interface (40) listed first, then on a free
  // surface; node 6 also on a fixed boundary listed last.  Nodes 7-15 lie only
  // on an unreported contour; node 16 has no unknowns of its own.
  build_contours({{interfaz_ba, seq(1, 6)},
                  {libre_e, seq(1, 6)},
                  {fijo_e, {6, 16, 17, 18, 19, 20}},
                  {contorno_bp, seq(7, 9)}},
                 20);
  cm.icolum(16) = 0;
  farray<cplx, 2> bmat, ui_dom;
  fill_solution(bmat);
  ui_dom.allocate("ui_dom", 60, 1);
  nodal_results r;
  r.allocate(20);
  gather_boundary_nodes(bmat, ui_dom, r);
  for (int n = 1; n <= 6; ++n) {
    expect_node(r, n, 0, 0, {0, 1, 2, Z, Z, Z, Z, Z}, ui_dom, 1, "free surface");
    EXPECT_EQ(r.nvisit(n), 1);
  }
  for (int n = 7; n <= 15; ++n) {
    expect_node(r, n, 0, 0, {Z, Z, Z, Z, Z, Z, Z, Z}, ui_dom, 1, "unreported");
    EXPECT_EQ(r.nvisit(n), 0);
  }
  // A node without a column reads zeros, not the first entries of the system.
  expect_node(r, 16, 0, 0, {Z, Z, Z, Z, Z, Z, Z, Z}, ui_dom, 1, "no unknowns");
  EXPECT_EQ(r.nvisit(16), 1);
  expect_node(r, 17, 0, 0, {Z, Z, Z, 0, 1, 2, Z, Z}, ui_dom, 1, "fixed");
}

TEST(NodalResults, InternalCollocationPointsReadTheirThreeRows) {
  build_contours({{libre_e, seq(1, 6)}}, 9);
  cm.haylc = cargas_lineales_pci;
  cm.npaci = 2;
  cm.nodopaci.allocate("nodopaci", 2);
  cm.nodopaci(1) = 8;
  cm.nodopaci(2) = 9;
  cm.ifila(8, 1) = 49;
  cm.ifila(9, 1) = 52;
  farray<cplx, 2> bmat;
  fill_solution(bmat);
  nodal_results r;
  r.allocate(9);
  gather_internal_collocation(bmat, r);
  EXPECT_EQ(r.u1(8), s_entry(49));
  EXPECT_EQ(r.u2(8), s_entry(50));
  EXPECT_EQ(r.u3(8), s_entry(51));
  EXPECT_EQ(r.u1(9), s_entry(52));
  EXPECT_EQ(r.u3(9), s_entry(54));
  EXPECT_EQ(r.nvisit(8), 0);
}

}  // namespace
}  // namespace zk
