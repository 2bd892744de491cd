// Incident field in the soil equations of the pile nodes: each equation
// receives the field at its own collocation point, interpolated with the
// pile's shape functions evaluated here from their formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "system/hand_line.hpp"
#include "system/load_line_stages.hpp"

namespace zk {
namespace {

// Node, component and column each change the value, so a contribution taken from the wrong one
// shows up: field(1, 2, 1) is (4, 0), while field(2, 2, 1) is (9, 1).
cplx field(int n, int i, int j) { return cplx(std::pow(n + 1.0, i), j * n - 0.5 * i); }

// Right-hand side built up independently of assemble_ui. Contributions add up in b, which is sized
// from cm.ngdl, so the model must be built before one is constructed.
struct expected_rhs {
  farray<cplx, 2> b;
  expected_rhs() { b.allocate("b", cm.ngdl, 3); }
  void node(int r, int n, double gamma) {
    for (int j = 1; j <= cm.nhip; ++j)
      for (int i = 1; i <= 3; ++i) b(r + i - 1, j) += gamma * field(n, i, j);
  }
  // The field at natural coordinate xi of the element with first node a.
  void point(int r, int a, double xi) {
    const test::pile_shapes_at s(xi);
    for (int j = 1; j <= cm.nhip; ++j)
      for (int m = 0; m < 3; ++m) {
        b(r, j) += s.nu[m] * field(a + m, 1, j);
        b(r + 1, j) += s.nu[m] * field(a + m, 2, j);
        b(r + 2, j) += s.na[m] * field(a + m, 3, j);
      }
  }
};

// A partner of 0 means that end of the pile is not coupled.
struct ui_case {
  std::string name;
  int tip_load, ncclcni, nencsi, nencs, tip_partner, head_partner;
};

TEST(AssembleUi, EachEquationGetsTheFieldAtItsCollocationPoint) {
  test::hand_line line;
  const std::vector<ui_case> cases = {
      {"tip load off, free tip on a boundary element", desactivada, libre, 1, 0, 0, 0},
      {"tip load off, tip by degrees of freedom on a boundary element", desactivada, por_gdl, 1, 0, 0, 0},
      {"tip load on, free tip inside the soil", activada, libre, 0, 0, 0, 0},
      {"tip load on, free tip on a boundary element", activada, libre, 1, 0, 0, 0},
      {"tip load on, clamped tip following the free field", activada, empotrada_campo, 0, 0, 0, 0},
      {"tip load off, coupled tip", desactivada, libre, 0, 0, 6, 0},
      {"tip load on, coupled tip", activada, libre, 1, 0, 6, 0},
      {"head on a boundary element", desactivada, libre, 0, 1, 0, 0},
      {"coupled head on a boundary element", desactivada, libre, 0, 1, 0, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    line.build();
    cm.nhipmax = 3;  // column 3 is not in use
    cm.flag_cargaenpunta = c.tip_load;
    cm.ncclcni(1) = c.ncclcni;
    cm.nencsi(1) = c.nencsi;
    cm.nencs(1) = c.nencs;
    cm.acoplam(1) = c.tip_partner;
    cm.acoplam(line.n) = c.head_partner;
    farray<cplx, 2> ui, bmat;
    ui.allocate("ui", 3 * cm.nnmax, 3);
    for (int n = 1; n <= cm.nnmax; ++n)
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) ui(3 * (n - 1) + i, j) = field(n, i, j);
    bmat.allocate("bmat", cm.ngdl, 3);
    // Column 3 lies beyond the hypotheses in use, so this marker must come back unchanged.
    for (int r = 1; r <= cm.ngdl; ++r) bmat(r, 3) = cplx(7.0, 7.0);
    assemble_ui(1, ui, bmat);

    expected_rhs e;
    for (int r = 1; r <= cm.ngdl; ++r) e.b(r, 3) = cplx(7.0, 7.0);
    const int t = 1, h = line.n, rt = line.soil_row(t);
    const bool coupled_tip = c.tip_partner != 0;
    // Either condition leaves a single collocation point at the tip and overrides the tip load: no
    // rows before rt are expected to receive anything, even with the load on.
    if (coupled_tip || c.ncclcni == empotrada_campo) {
      e.point(rt, t, test::kXiTip);
    } else {
      // An active tip load has three equations of its own, just before those of the tip node.
      if (c.tip_load == activada) e.point(rt - 3, t, test::kXiTipLoad);
      // A free tip on a boundary element collocates inside the pile element. Otherwise the nodal
      // value counts, halved on a boundary element: por_gdl with nencsi = 1 gives 0.5.
      if (c.ncclcni == libre && c.nencsi == 1)
        e.point(rt, t, test::kXiTip);
      else
        e.node(rt, t, c.nencsi != 0 ? 0.5 : 1.0);
    }
    for (int k = 2; k < h; ++k) e.node(line.soil_row(k), k, 1.0);
    // Coupling takes precedence over nencs, so the last case expects no halving. The last element
    // starts at h - 2 because elements have three nodes.
    if (c.head_partner != 0)
      e.point(line.soil_row(h), h - 2, test::kXiHead);
    else
      e.node(line.soil_row(h), h, c.nencs != 0 ? 0.5 : 1.0);
    for (int j = 1; j <= 3; ++j)
      for (int r = 1; r <= cm.ngdl; ++r) {
        SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(j));
        // The tolerance is relative for entries above 1 in modulus and absolute below, so rows
        // expected to be zero are checked too.
        EXPECT_NEAR(std::abs(bmat(r, j) - e.b(r, j)), 0.0, 1e-14 * std::max(1.0, std::abs(e.b(r, j))));
      }
  }
}

TEST(AssembleUi, DomainWithoutLoadLinesGetsNothing) {
  test::hand_line line;
  line.build();
  cm.nlcd(1) = 0;
  farray<cplx, 2> ui, bmat;
  ui.allocate("ui", 3 * cm.nnmax, 2);
  // A nonzero field everywhere makes any stray contribution visible.
  ui.fill(cplx(1.0, 1.0));
  bmat.allocate("bmat", cm.ngdl, 2);
  assemble_ui(1, ui, bmat);
  for (std::int64_t i = 0; i < bmat.size(); ++i) EXPECT_EQ(bmat.data()[i], cplx{});
}

}  // namespace
}  // namespace zk
