#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <complex>
#include <string>
#include <vector>

#include "incident_test_model.hpp"
#include "media/incident_vertical.hpp"

namespace zk {
namespace {

using namespace testing_incident;
constexpr cplx I{0.0, 1.0};

// Modulus and wave number of the wave type in domain d.
cplx modulus(int d, const std::string& t) {
  return t == "SH" ? cm.ge(d) : cm.xlame(d) + 2.0 * cm.ge(d);
}
cplx wavenumber(int d, const std::string& t) { return t == "SH" ? cm.xk(3, d) : cm.xk(1, d); }
int component(const std::string& t) { return t == "SH" ? 2 : 3; }

// Displacement u and derivative u' = sigma / M along +z read back from the field.
cplx disp(const field& f, int n, const std::string& t) { return f.u(n, component(t)); }
cplx slope(const field& f, int n, int d, const std::string& t) {
  return (t == "SH" ? f.s(n, 5) : f.s(n, 6)) / modulus(d, t);
}

TEST(IncidentVertical, OneStratumIsStandingCosineWithStressFreeSurface) {
  const double surface = 4.0;  // ground surface at a level other than 0
  for (std::string t : {"SH", "P "}) {
    model_desc s;
    s.nodes = {{0, 0, surface}, {1, 2, surface - 1.3}, {3, 1, surface - 4.7}, {2, 2, surface - 9.0}};
    s.domain_nodes = {{1, 2, 3, 4}};
    build_model(s);
    cm.tipoonda = t;
    set_elastic(1, 3.0e7, 0.3, 1800.0, 40.0, 0.05);
    set_strata({1}, {surface});
    field f;
    instrato_s(1, f.ui, f.ti);
    const cplx k = wavenumber(1, t), g = cm.ge(1), lam = cm.xlame(1);
    for (int n = 1; n <= 4; ++n) {
      const double d = cm.z(n) - surface;
      const cplx u = std::cos(k * d), du = -k * std::sin(k * d);
      const cplx want_u[3] = {0.0, t == "SH" ? u : 0.0, t == "SH" ? 0.0 : u};
      const cplx want_s[6] = {t == "SH" ? 0.0 : lam * du, 0.0, 0.0, t == "SH" ? 0.0 : lam * du,
                              t == "SH" ? g * du : 0.0, t == "SH" ? 0.0 : (lam + 2.0 * g) * du};
      for (int q = 1; q <= 3; ++q) EXPECT_LT(std::abs(f.u(n, q) - want_u[q - 1]), 1e-13) << t << n;
      for (int m = 1; m <= 6; ++m)
        EXPECT_LT(std::abs(f.s(n, m) - want_s[m - 1]), 1e-13 * std::abs(g * k)) << t << n << m;
    }
    EXPECT_EQ(f.u(1, component(t)), cplx(1.0));  // unit surface motion
  }
}

// A layer of thickness H over a half-space.  With a = the upgoing wave of the
// half-space at the interface, the outcrop motion is 2a and the classic
// transfer function gives 2a = cos(k1 H) + i alpha sin(k1 H), alpha the
// impedance ratio M1 k1 / (M2 k2) of layer to half-space.  A near-rigid base
// (alpha -> 0) gives the amplification 1 / cos(k1 H).
TEST(IncidentVertical, LayerOverHalfSpaceFollowsTransferFunction) {
  struct row {
    const char* type;
    double mu2;     // half-space shear modulus (layer: 2e7)
    double w;       // circular frequency
    double xi;      // damping
    double top1;    // level of the ground surface
    double top2;    // value given for the half-space top
  } rows[] = {
      {"SH", 2.0e8, 25.0, 0.0, 0.0, 12.0},     // tops as depths below a surface at 0
      {"SH", 2.0e8, 25.0, 0.05, 0.0, -12.0},   // tops as levels
      {"P ", 5.0e8, 60.0, 0.03, 7.0, -5.0},    // levels, surface above 0
      {"SH", 2.0e19, 17.0, 0.0, 0.0, -12.0},   // near-rigid base
      {"P ", 2.0e19, 40.0, 0.02, 3.0, -9.0},   // near-rigid base
  };
  const double H = 12.0;
  for (const row& r : rows) {
    model_desc s;
    const double zi = r.top1 - H;  // interface level
    s.nodes = {{0, 0, r.top1}, {0, 0, zi}, {0, 0, zi}, {1, 0, zi - 20.0}};
    s.domain_nodes = {{1, 2}, {3, 4}};
    build_model(s);
    cm.tipoonda = r.type;
    set_elastic(1, 2.0e7, 0.35, 1700.0, r.w, r.xi);
    set_elastic(2, r.mu2, 0.25, 2300.0, r.w, r.xi);
    set_strata({1, 2}, {r.top1, r.top2});
    field f;
    instrato_s(2, f.ui, f.ti);
    const std::string t = r.type;
    const cplx k1 = wavenumber(1, t), k2 = wavenumber(2, t);
    const cplx alpha = modulus(1, t) * k1 / (modulus(2, t) * k2);
    const cplx two_a = disp(f, 3, t) + I * slope(f, 3, 2, t) / k2;
    const cplx expect = std::cos(k1 * H) + I * alpha * std::sin(k1 * H);
    EXPECT_LT(std::abs(two_a - expect), 1e-12) << t << " mu2=" << r.mu2;
    if (r.mu2 > 1e18) {
      const double amplification = std::abs(1.0 / two_a);
      EXPECT_NEAR(amplification, std::abs(1.0 / std::cos(k1 * H)), 1e-6 * amplification) << t;
    }
  }
}

// A stack of strata 4 m thick over a half-space: u and M u' continuous at
// every interface, whichever reading of the tops (depths below a surface at
// 0, or levels with the surface anywhere), and for any number of strata.
TEST(IncidentVertical, DisplacementAndTractionContinuousAtInterfaces) {
  struct row {
    const char* type;
    double surface;
    bool depths;  // tops given as depths below the surface (else as levels)
    int nstrata;
  } rows[] = {{"SH", 0.0, true, 3}, {"SH", 20.0, false, 3}, {"P ", 0.0, false, 3},
              {"P ", -2.0, false, 4}, {"SH", 0.0, true, 25}, {"P ", 7.0, false, 25}};
  const double w = 30.0, thick = 4.0;
  for (const row& r : rows) {
    const int ns = r.nstrata;
    model_desc s;  // stratum d holds nodes 2d-1 (its top) and 2d (its bottom)
    std::vector<int> doms;
    std::vector<double> tops;
    for (int d = 1; d <= ns; ++d) {
      const double top = r.surface - thick * (d - 1);
      s.nodes.push_back({0, 0, top});
      s.nodes.push_back({0, 0, top - thick});
      s.domain_nodes.push_back({2 * d - 1, 2 * d});
      doms.push_back(d);
      tops.push_back(r.depths ? thick * (d - 1) : top);
    }
    build_model(s);
    cm.tipoonda = r.type;
    for (int d = 1; d <= ns; ++d)  // soft and stiff strata in turn, stiffer with depth
      set_elastic(d, (d % 2 ? 1.0e7 : 4.0e7) * (1.0 + 0.3 * d), d % 2 ? 0.4 : 0.3, 1600.0 + 30.0 * d, w,
                  0.01 * (d % 4));
    set_strata(doms, tops);
    const std::string t = r.type;
    std::vector<cplx> u(2 * ns + 1), m_du(2 * ns + 1);
    for (int d = 1; d <= ns; ++d) {
      field f;
      instrato_s(d, f.ui, f.ti);
      for (int n : s.domain_nodes[d - 1]) {
        u[n] = disp(f, n, t);
        m_du[n] = (t == "SH" ? f.s(n, 5) : f.s(n, 6));
      }
    }
    EXPECT_EQ(u[1], cplx(1.0));
    EXPECT_LT(std::abs(m_du[1]), 1e-9 * std::abs(m_du[2]));
    for (int d = 1; d < ns; ++d) {
      const int above = 2 * d, below = 2 * d + 1;
      const double size_u = std::abs(u[above]), size_s = std::abs(m_du[above]);
      EXPECT_LT(std::abs(u[above] - u[below]), 1e-12 * size_u) << t << ns << " interface " << d;
      EXPECT_LT(std::abs(m_du[above] - m_du[below]), 1e-12 * size_s) << t << ns << " interface " << d;
      EXPECT_GT(size_s, 0.0);
    }
  }
}

TEST(IncidentVertical, IdenticalStrataGiveOneCosineWhateverTheTops) {
  model_desc s;
  s.nodes = {{0, 0, -1.0}, {0, 0, -6.5}, {0, 0, -17.0}};
  s.domain_nodes = {{1}, {2}, {3}};
  build_model(s);
  cm.tipoonda = "P ";
  for (int d = 1; d <= 3; ++d) set_elastic(d, 5.0e7, 0.3, 2000.0, 55.0, 0.05);
  set_strata({1, 2, 3}, {0.0, 2.0, 10.0});  // tops unrelated to the nodes
  const cplx k = cm.xk(1, 1);
  for (int d = 1; d <= 3; ++d) {
    field f;
    instrato_s(d, f.ui, f.ti);
    EXPECT_LT(std::abs(f.u(d, 3) - std::cos(k * cm.z(d))), 1e-12) << d;
  }
}

// Node layout: columns, shared nodes, nodes of other domains, load lines, the
// value at a pile tip, and wave types that have no vertical field.
class IncidentVerticalLayout : public ::testing::Test {
 protected:
  void build(int nhip, int nhipmax, int haylc) {
    model_desc s;
    // 1..4 boundary of domain 1 (node 2 in two elements), 5 boundary of
    // domain 2, 6..8 a load line of domain 1.
    s.nodes = {{0, 0, 0}, {1, 0, -2}, {2, 0, -3}, {3, 0, -4}, {0, 0, -30},
               {5, 5, -1}, {5, 5, -3}, {5, 5, -6}};
    s.domain_nodes = {{1, 2, 3, 4, 1, 2, 3, 4, 2, 2, 3}, {5}};
    s.load_lines = {{1, 6, 8}};
    s.nhip = nhip;
    s.nhipmax = nhipmax;
    s.haylc = haylc;
    build_model(s);
    set_elastic(1, 2.0e7, 0.3, 1800.0, 20.0, 0.05);
    set_elastic(2, 9.0e7, 0.3, 2000.0, 20.0, 0.05);
    set_strata({1, 2}, {0.0, -10.0});
  }
};

TEST_F(IncidentVerticalLayout, ColumnsBeyondNhipStayZeroAndUsedColumnsAgree) {
  for (auto [nhip, nhipmax] : {std::pair{1, 3}, std::pair{3, 3}}) {
    build(nhip, nhipmax, pilotes);
    cm.tipoonda = "SH";
    field f;
    f.ui.fill(cplx(9.0));  // stale values of an earlier call
    f.ti.fill(cplx(9.0));
    instrato_s(1, f.ui, f.ti);
    for (int h = 2; h <= 3; ++h)
      for (int row = 1; row <= 3 * cm.nnmax; ++row) {
        EXPECT_EQ(f.ui(row, h), h <= nhip ? f.ui(row, 1) : cplx(0.0));
        EXPECT_EQ(f.ti(2 * row, h), h <= nhip ? f.ti(2 * row, 1) : cplx(0.0));
      }
  }
}

TEST_F(IncidentVerticalLayout, OnlyTheDomainsNodesAndItsPilesAreWritten) {
  for (int haylc : {pilotes, cargas_lineales}) {
    build(1, 1, haylc);
    cm.tipoonda = "P ";
    field f;
    instrato_s(1, f.ui, f.ti);
    const cplx k = cm.xk(1, 1);
    for (int n = 1; n <= 4; ++n) EXPECT_LT(std::abs(f.u(n, 3) - std::cos(k * cm.z(n))), 1e-13);
    for (int q = 1; q <= 3; ++q) EXPECT_EQ(f.u(5, q), cplx(0.0));  // node of domain 2
    for (int n = 6; n <= 8; ++n) {
      const cplx want = haylc == pilotes ? std::cos(k * cm.z(n)) : cplx(0.0);
      EXPECT_LT(std::abs(f.u(n, 3) - want), 1e-13) << haylc << n;
      for (int m = 1; m <= 6; ++m) EXPECT_EQ(f.s(n, m), cplx(0.0));
    }
  }
}

TEST_F(IncidentVerticalLayout, PileTipValueEqualsTheFieldWrittenAtTheNode) {
  build(2, 2, pilotes);
  for (std::string t : {"SH", "P ", "SV", "R "}) {
    cm.tipoonda = t;
    for (int d = 1; d <= 2; ++d) {
      field f;
      instrato_s(d, f.ui, f.ti);
      for (int n : d == 1 ? std::vector<int>{2, 4, 6, 8} : std::vector<int>{5}) {
        fmat<cplx, 3> up;
        up(1) = up(2) = up(3) = 7.0;
        instrato_s_punta(d, up, n);
        for (int q = 1; q <= 3; ++q) EXPECT_EQ(up(q), f.u(n, q, 2)) << t << d << n << q;
      }
      if (t == "SV" || t == "R ") {  // no vertical field of these types
        for (int row = 1; row <= 3 * cm.nnmax; ++row) EXPECT_EQ(f.ui(row, 1), cplx(0.0));
      }
    }
  }
}

// The strata check made at the end of input.
TEST(IncidentStrataCheck, AcceptsCompleteLists) {
  model_desc s;
  s.nodes = {{0, 0, 0}};
  s.domain_nodes = {{1}, {}, {}};
  build_model(s);
  cm.konda(1) = cm.konda(3) = con_onda;
  cm.incivert = vertical;
  set_strata({1, 2, 3}, {0, -1, -2});
  check_strata();
  cm.incivert = oblicua;
  check_strata();
  SUCCEED();
}

// Messages go to standard output; the death tests read them on stderr.
void strata_case(int incivert, const std::vector<int>& strata) {
  std::fflush(stdout);  // earlier output stays on standard output
  dup2(STDERR_FILENO, STDOUT_FILENO);
  model_desc s;
  s.nodes = {{0, 0, 0}};
  s.domain_nodes = {{1}, {}, {}};
  build_model(s);
  cm.konda(2) = con_onda;
  cm.incivert = incivert;
  if (!strata.empty()) set_strata(strata, std::vector<double>(strata.size(), 0.0));
  check_strata();
  std::exit(0);
}

TEST(IncidentStrataCheckDeath, WaveDomainMissingFromStrataOrNoStrataStops) {
  const char* missing = "^ ERROR: EL DOMINIO +2 CON ONDA INCIDENTE NO ESTA EN LA LISTA DE ESTRATOS\n$";
  EXPECT_EXIT(strata_case(vertical, {1, 3}), ::testing::ExitedWithCode(1), missing);
  EXPECT_EXIT(strata_case(vertical, {}), ::testing::ExitedWithCode(1), missing);
  EXPECT_EXIT(strata_case(oblicua, {}), ::testing::ExitedWithCode(1),
              "^ ERROR: LA INCIDENCIA OBLICUA NECESITA AL MENOS UN ESTRATO\n$");
  EXPECT_EXIT(strata_case(oblicua, {1}), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zk
