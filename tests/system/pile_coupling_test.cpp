// Coupling of the pile to the soil equations of its nodes: free terms and
// prescribed end values, the pile displacement at the moved collocation
// points (which must reproduce rigid and quadratic pile motions), and the
// order and stops of the coupling step of a line.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "input/input_helpers.hpp"
#include "system/hand_line.hpp"
#include "system/pile_coupling.hpp"
#include "system/piles.hpp"

namespace zk {
namespace {

struct system_t {
  farray<cplx, 2> a, b;
  system_t() {
    a.allocate("amat", cm.ngdl, cm.ngdl);
    b.allocate("bmat", cm.ngdl, cm.nhip);
  }
};

// Every entry of a, b equal to the listed ones, all others zero.
using entries = std::map<std::pair<int, int>, cplx>;
void expect_only(const farray<cplx, 2>& m, const entries& e, const char* name) {
  for (int j = 1; j <= m.extent(2); ++j)
    for (int i = 1; i <= m.extent(1); ++i) {
      const auto it = e.find({i, j});
      const cplx want = it == e.end() ? cplx{} : it->second;
      EXPECT_NEAR(std::abs(m(i, j) - want), 0.0, 1e-15) << name << "(" << i << ", " << j << ")";
    }
}

struct ipa_case {
  std::string name;
  int ncclcni, ncclcnf, nencsi, nencs;
  std::array<int, 5> kodepni, kodepnf;
};

TEST(AssembleIpa, FreeTermsAndPrescribedEndTranslations) {
  test::hand_line line;
  const cplx v1(0.1, 0.2), v2(-0.3, 0.4), v3(0.5, -0.6), v9(0.7, 0.8), v10(-0.9, 1.0), v11(1.1, 1.2);
  const std::array<int, 5> all = {1, 1, 1, 1, 1};
  const std::vector<ipa_case> cases = {
      {"free ends inside the soil", libre, libre, 0, 0, all, all},
      {"free ends on boundary elements", libre, libre, 1, 1, all, all},
      {"tip and head by degrees of freedom", por_gdl, por_gdl, 0, 1, {1, 0, 1, 0, 0}, {0, 1, 1, 1, 1}},
      {"clamped tip", empotrada, libre, 0, 0, {0, 0, 0, 0, 0}, all},
      {"pinned tip on a boundary element", articulada, encepado, 1, 0, {0, 0, 0, 1, 1}, all},
      {"pinned tip following the free field", articulada_campo, libre, 1, 0, {0, 0, 0, 1, 1}, all},
      {"clamped tip following the free field", empotrada_campo, libre, 0, 0, {0, 0, 0, 0, 0}, all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    line.build();
    cm.ncclcni(1) = c.ncclcni;
    cm.ncclcnf(1) = c.ncclcnf;
    cm.nencsi(1) = c.nencsi;
    cm.nencs(1) = c.nencs;
    for (int d = 1; d <= 5; ++d) {
      cm.kodepni(1, d) = c.kodepni[d - 1];
      cm.kodepnf(1, d) = c.kodepnf[d - 1];
    }
    cm.vcclc(1, 1) = v1;
    cm.vcclc(1, 2) = v2;
    cm.vcclc(1, 3) = v3;
    cm.vcclc(1, 9) = v9;
    cm.vcclc(1, 10) = v10;
    cm.vcclc(1, 11) = v11;
    system_t s;
    for (int k = 1; k <= line.n; ++k) assemble_ipa(s.a, s.b, k, 1);

    entries ea, eb;
    const auto end = [&](int k, double g, const std::array<int, 5>& code, const cplx* v) {
      int m = 0;
      for (int d = 1; d <= 3; ++d) {
        if (code[d - 1] == incognita) {
          ea[{cm.ifila(k, 1) + d - 1, cm.icolumu(k) + m++}] = g;
        } else {
          // Every hypothesis carries the prescribed value.
          for (int j = 1; j <= cm.nhip; ++j) eb[{cm.ifila(k, 1) + d - 1, j}] = -g * v[d - 1];
        }
      }
    };
    const cplx tipv[3] = {v1, v2, v3}, headv[3] = {v9, v10, v11};
    const double gt = c.nencsi ? 0.5 : 1.0, gh = c.nencs ? 0.5 : 1.0;
    if (c.ncclcni != empotrada && c.ncclcni != articulada) end(1, gt, c.kodepni, tipv);
    end(line.n, gh, c.ncclcnf == por_gdl ? c.kodepnf : all, headv);
    for (int k = 2; k < line.n; ++k)
      for (int d = 1; d <= 3; ++d) ea[{cm.ifila(k, 1) + d - 1, cm.icolumu(k) + d - 1}] = 1.0;
    expect_only(s.a, ea, "amat");
    expect_only(s.b, eb, "bmat");
  }
}

// Pile unknowns of a motion ux(z), uy(z), uz(z) with its slopes.
using motion = std::function<std::array<double, 5>(double)>;  // ux, uy, uz, dux/dz, duy/dz
farray<double, 1> pile_unknowns(int n, const motion& u) {
  farray<double, 1> x;
  x.allocate("x", cm.ngdl);
  for (int k = 1; k <= n; ++k) {
    const auto v = u(cm.z(k));
    for (int d = 0; d < ((k % 2 == 1) ? 5 : 3); ++d) x(cm.icolumu(k) + d) = v[d];
  }
  return x;
}

cplx row_times(const farray<cplx, 2>& a, int r, const farray<double, 1>& x) {
  cplx s{};
  for (int c = 1; c <= cm.ngdl; ++c) s += a(r, c) * x(c);
  return s;
}

TEST(PilePointInterpolation, RigidAndQuadraticMotionsAtTheMovedPoints) {
  test::hand_line line;
  line.spacing = 1.5;  // elements of length 3
  line.build();
  const double L = 3.0;
  const std::vector<std::pair<std::string, motion>> motions = {
      {"rigid", [](double z) { return std::array<double, 5>{0.3 + 0.2 * z, -0.1 - 0.05 * z, 0.7, 0.2, -0.05}; }},
      {"axial strain", [](double z) { return std::array<double, 5>{0, 0, 0.4 + 0.01 * z, 0, 0}; }},
      {"quadratic", [](double z) { return std::array<double, 5>{z * z, 3 * z * z - z, z * z, 2 * z, 6 * z - 1}; }},
  };
  struct point_case {
    const char* name;
    int npa;           // -1: the head point
    double xi;         // natural coordinate in the end element
    int first;         // first node of that element
    int row;           // first row written
  };
  const int n = line.n;
  const point_case points[] = {{"tip point", 0, test::kXiTip, 1, cm.ifila(1, 1)},
                               {"tip-load point", 1, test::kXiTipLoad, 1, cm.ifila(1, 1) - 3},
                               {"head point", -1, test::kXiHead, n - 2, cm.ifila(n, 1)}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.name);
    system_t s;
    if (p.npa >= 0)
      assemble_phi_2(s.a, s.b, 1, p.npa, L);
    else
      assemble_phi_3(s.a, s.b, 1, L);
    const double zp = cm.z(p.first) + (1.0 + p.xi) * L / 2;
    for (const auto& [name, u] : motions) {
      SCOPED_TRACE(name);
      const auto x = pile_unknowns(n, u);
      const auto want = u(zp);
      for (int d = 0; d < 3; ++d) EXPECT_NEAR(std::abs(row_times(s.a, p.row + d, x) - want[d]), 0.0, 1e-13);
    }
  }
}

TEST(AssemblePhi2, OneElementLineWithItsHeadByDegreesOfFreedom) {
  test::hand_line line;
  line.n = 3;
  line.build();
  const double L = 2.0;
  cm.ncclcnf(1) = por_gdl;
  const std::array<int, 5> code = {1, 0, 1, 1, 0};
  for (int g = 1; g <= 5; ++g) {
    cm.kodepnf(1, g) = code[g - 1];
    cm.vcclc(1, 8 + g) = cplx(g, -g);
  }
  system_t s;
  assemble_phi_2(s.a, s.b, 1, 0, L);
  const test::pile_shapes_at n(test::kXiTip);
  const int b = cm.ifila(1, 1);
  entries ea, eb;
  for (int k : {1, 2}) {
    const int c = cm.icolumu(k), m = k - 1;
    ea[{b, c}] = n.nu[m];
    ea[{b + 1, c + 1}] = n.nu[m];
    ea[{b + 2, c + 2}] = n.na[m];
  }
  ea[{b, cm.icolumu(1) + 3}] = n.nt[0] * L / 2;
  ea[{b + 1, cm.icolumu(1) + 4}] = n.nt[0] * L / 2;
  // Head: ux, uz, dux/dz unknown in that order; uy and duy/dz prescribed.
  const int h = cm.icolumu(3);
  ea[{b, h}] = n.nu[2];
  ea[{b + 2, h + 1}] = n.na[2];
  ea[{b, h + 2}] = n.nt[1] * L / 2;
  for (int j = 1; j <= cm.nhip; ++j)
    eb[{b + 1, j}] = -n.nu[2] * cplx(2, -2) - n.nt[1] * L / 2 * cplx(5, -5);
  expect_only(s.a, ea, "amat");
  expect_only(s.b, eb, "bmat");

  // The first reference head of a rigid cap keeps its five unknowns: the
  // head's share of the tip point's motion lands on them in full.
  cm.ncclcnf(1) = encepado;
  ASSERT_EQ(cm.condensar(1), referencia);
  system_t c;
  assemble_phi_2(c.a, c.b, 1, 0, L);
  ea[{b, h}] = n.nu[2];
  ea[{b + 1, h + 1}] = n.nu[2];
  ea[{b + 2, h + 2}] = n.na[2];
  ea[{b, h + 3}] = n.nt[1] * L / 2;
  ea[{b + 1, h + 4}] = n.nt[1] * L / 2;
  ea.erase({b + 2, h + 1});
  ea.erase({b, h + 2});
  expect_only(c.a, ea, "amat");
  expect_only(c.b, {}, "bmat");
}

TEST(AssembleCp, TipLoadUnknownsInTheTipForceEquations) {
  test::hand_line line;
  line.build();
  system_t s;
  assemble_cp(s.a, 1);
  const int h = cm.ifila(1, 2), c = cm.icolum(1);
  expect_only(s.a, {{{h, c - 3}, 1.0}, {{h + 1, c - 2}, 1.0}, {{h + 2, c - 1}, 1.0}}, "amat");
}

// A tip that prescribes some of its degrees of freedom (by degree of
// freedom, or held): at the moved point each unknown takes its column in
// order and each prescribed value goes to every right-hand side; the
// middle and third nodes are written as for a free tip.
TEST(AssemblePhi2, TipWithPrescribedDegreesOfFreedom) {
  test::hand_line line;
  const double L = 2.0;
  struct tip_case {
    const char* name;
    int condition, npa;
    std::array<int, 5> code;
  } cases[] = {{"by degree of freedom, tip-load rows", por_gdl, 1, {0, 1, 1, 0, 1}},
               {"pinned, soil rows", articulada, 0, {0, 0, 0, 1, 1}},
               {"clamped to the free field, soil rows", empotrada_campo, 0, {0, 0, 0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    line.build();
    cm.ncclcni(1) = c.condition;
    for (int g = 1; g <= 5; ++g) {
      cm.kodepni(1, g) = c.code[static_cast<std::size_t>(g - 1)];
      cm.vcclc(1, g) = g <= 3 || c.condition == por_gdl ? cplx(g, 2 * g) : cplx{};
    }
    system_t s;
    assemble_phi_2(s.a, s.b, 1, c.npa, L);
    const test::pile_shapes_at n(c.npa == 0 ? test::kXiTip : test::kXiTipLoad);
    const int b = cm.ifila(1, 1) - 3 * c.npa;
    const double coef[5] = {n.nu[0], n.nu[0], n.na[0], n.nt[0] * L / 2, n.nt[0] * L / 2};
    const int row[5] = {b, b + 1, b + 2, b, b + 1};
    entries ea, eb;
    int m = 0;
    for (int g = 1; g <= 5; ++g) {
      if (c.code[static_cast<std::size_t>(g - 1)] == incognita) {
        ea[{row[g - 1], cm.icolumu(1) + m++}] = coef[g - 1];
      } else {
        for (int j = 1; j <= cm.nhip; ++j) eb[{row[g - 1], j}] += -coef[g - 1] * cm.vcclc(1, g);
      }
    }
    for (int k : {2, 3}) {
      const int col = cm.icolumu(k);
      ea[{b, col}] = n.nu[k - 1];
      ea[{b + 1, col + 1}] = n.nu[k - 1];
      ea[{b + 2, col + 2}] = n.na[k - 1];
    }
    ea[{b, cm.icolumu(3) + 3}] = n.nt[1] * L / 2;
    ea[{b + 1, cm.icolumu(3) + 4}] = n.nt[1] * L / 2;
    for (auto it = eb.begin(); it != eb.end();) it = it->second == cplx{} ? eb.erase(it) : std::next(it);
    expect_only(s.a, ea, "amat");
    expect_only(s.b, eb, "bmat");
  }
}

// A tip translation that is prescribed has no force equation: its
// tip-load unknown enters none.
TEST(AssembleCp, PrescribedTipTranslationHasNoForceEquation) {
  test::hand_line line;
  line.build();
  cm.ncclcni(1) = por_gdl;
  cm.kodepni(1, 1) = desplazamiento;
  system_t s;
  assemble_cp(s.a, 1);
  const int h = cm.ifila(1, 2), c = cm.icolum(1);
  expect_only(s.a, {{{h, c - 2}, 1.0}, {{h + 1, c - 1}, 1.0}}, "amat");
}

TEST(AssemblePhi2Death, OnlyTheTwoPointsExist) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::hand_line line;
  line.build();
  system_t s;
  EXPECT_EXIT(
      {
        input_test::stdout_to_stderr();
        assemble_phi_2(s.a, s.b, 1, 2, 2.0);
      },
      testing::ExitedWithCode(1), "^ ERROR: NPA MUST BE 1 OR 0\n$");
}

mat5x6 no_cap() { return mat5x6{}; }

// Line 1 as both reference piles of cap 1: enough of a cap for the head of
// a condensed line to find the cap's columns.
void cap_of_the_line() {
  cm.nencrig = 1;
  cm.npencrig.allocate("npencrig", 1);
  cm.npencrig(1) = 2;
  cm.penrig.allocate("penrig", 1, 2);
  cm.penrig(1, 1) = cm.penrig(1, 2) = 1;
  cm.nenclc(1) = 1;
}

TEST(SoilCoupling, WhichEquationsEachLineReceives) {
  test::hand_line line;
  const int n = line.n;
  const test::pile_shapes_at tip(test::kXiTip), tip_load(test::kXiTipLoad);
  // A free line with the tip load: the free term at every node, the
  // tip-load unknowns in the tip's force equations and the pile at the
  // tip-load point in the tip-load rows.
  {
    line.build();
    cm.flag_cargaenpunta = activada;
    system_t s;
    farray<int, 1> nnflag;
    nnflag.allocate("nnflag", cm.nnmax);
    soil_coupling(1, s.a, s.b, nnflag, 2.0, 2.0, no_cap());
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(nnflag(k), 1);
      EXPECT_EQ(s.a(cm.ifila(k, 1) + 2, cm.icolumu(k) + 2), cplx(1.0));
    }
    EXPECT_EQ(s.a(cm.ifila(1, 2), cm.icolum(1) - 3), cplx(1.0));
    EXPECT_NEAR(s.a(cm.ifila(1, 1) - 3, cm.icolumu(1)).real(), tip_load.nu[0], 1e-15);
  }
  // A coupled tip: the pile at the tip point in the tip's rows, no free
  // term at the tip node, no tip-load terms; a node already coupled by
  // another line is left alone.
  {
    line.build();
    cm.flag_cargaenpunta = activada;
    cm.acoplam(1) = n + 1;
    system_t s;
    farray<int, 1> nnflag;
    nnflag.allocate("nnflag", cm.nnmax);
    nnflag(3) = 1;
    soil_coupling(1, s.a, s.b, nnflag, 2.0, 2.0, no_cap());
    EXPECT_NEAR(s.a(cm.ifila(1, 1), cm.icolumu(1)).real(), tip.nu[0], 1e-15);
    EXPECT_NEAR(s.a(cm.ifila(1, 1) + 2, cm.icolumu(2) + 2).real(), tip.na[1], 1e-15);
    EXPECT_EQ(nnflag(1), 0);
    EXPECT_EQ(s.a(cm.ifila(1, 2), cm.icolum(1) - 3), cplx{});
    for (int d = 0; d < 3; ++d) EXPECT_EQ(s.a(cm.ifila(3, 1) + d, cm.icolumu(3) + d), cplx{});
    EXPECT_EQ(s.a(cm.ifila(2, 1), cm.icolumu(2)), cplx(1.0));
  }
  // A held tip with the tip load in use is collocated at the tip point: its
  // rows get the pile there (the prescribed translations on the right-hand
  // side), not the free term of the node, and no tip-load terms.
  for (const bool tip_load : {true, false}) {
    line.build();
    cm.flag_cargaenpunta = tip_load ? activada : desactivada;
    cm.ncclcni(1) = articulada;
    for (int d = 1; d <= 3; ++d) cm.kodepni(1, d) = desplazamiento;
    system_t s;
    farray<int, 1> nnflag;
    nnflag.allocate("nnflag", cm.nnmax);
    soil_coupling(1, s.a, s.b, nnflag, 2.0, 2.0, no_cap());
    EXPECT_EQ(nnflag(1), tip_load ? 0 : 1);
    EXPECT_NEAR(s.a(cm.ifila(1, 1) + 2, cm.icolumu(2) + 2).real(), tip_load ? tip.na[1] : 0.0, 1e-15);
    EXPECT_NEAR(s.a(cm.ifila(1, 1), cm.icolumu(1)).real(), tip_load ? tip.nt[0] : 0.0, 1e-15);
    EXPECT_EQ(s.a(cm.ifila(1, 2), cm.icolum(1) - 3), cplx{});
  }
  // A pile condensed into a cap: its head equations come from the cap, not
  // from the free term.
  {
    line.build();
    cap_of_the_line();
    cm.condensar(1) = condensado;
    system_t s;
    farray<int, 1> nnflag;
    nnflag.allocate("nnflag", cm.nnmax);
    soil_coupling(1, s.a, s.b, nnflag, 2.0, 2.0, no_cap());
    EXPECT_EQ(nnflag(n), 0);
    EXPECT_EQ(nnflag(n - 1), 1);
  }
  // Without ground the pile stands alone: nothing is written.
  {
    line.build();
    cm.hayt = sin_terreno;
    system_t s;
    farray<int, 1> nnflag;
    nnflag.allocate("nnflag", cm.nnmax);
    soil_coupling(1, s.a, s.b, nnflag, 2.0, 2.0, no_cap());
    expect_only(s.a, {}, "amat");
  }
}

TEST(SoilCouplingDeath, EndsOnMeshNodesAndCappedSingleElements) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct stop_case {
    const char* name;
    std::function<void()> set;
    std::string message;
  };
  const std::string ojo = " OJO\xA1\xA1 SE ESCRIBE ECUACION DE ACOPLAMIENTO\xA1\n";
  const std::vector<stop_case> cases = {
      {"head on a mesh node", [] { cm.nncs(1) = 1; },
       ojo + " STOP ZELKORA_SOLVER PORQU PROBABLEMENTE SEA UN ERROR\n"},
      {"tip on a mesh node", [] { cm.nncsi(1) = 1; },
       ojo + " STOP ZELKORA_SOLVER PORQUE PROBABLEMENTE SEA UN ERROR\n"},
      {"capped single element, tip load off",
       [] {
         cm.nnlcf(1) = 3;
         cap_of_the_line();
         cm.condensar(1) = segundo_x;
       },
       " WARNING: UN SOLO ELEMENTO EN LINEA DE CARGA\n NO IMPLEMENTADO CORRECTAMENTE\n"},
  };
  test::hand_line line;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    line.build();
    c.set();
    system_t s;
    farray<int, 1> nnflag;
    nnflag.allocate("nnflag", cm.nnmax);
    EXPECT_EXIT(
        {
          input_test::stdout_to_stderr();
          soil_coupling(1, s.a, s.b, nnflag, 2.0, 2.0, no_cap());
        },
        testing::ExitedWithCode(1), "^" + input_test::lit(c.message) + "$");
  }
}

}  // namespace
}  // namespace zk
