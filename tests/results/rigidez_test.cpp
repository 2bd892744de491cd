// Foundation impedances from known interface tractions, checked against
// resultants worked out by hand, and the layout of their records.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "results/results.hpp"
#include "results/results_model.hpp"

namespace zk {
namespace {

using testing_results::new_text;
using testing_results::open_units_in_scratch;

// One foundation element: the 9-node square [0,2] x [0,2] at z = -2 (corners
// counter-clockwise seen from above, normal up), or the 6-node triangle with
// corners (2,0), (0,2), (0,0) at z = -2; a tilted square lies on z = x.
enum shape { quad, tri, tilted };
void foundation(shape s, int problem, double restatica) {
  reset_model();
  const int nn = s == tri ? 6 : 9;
  const double qx[9] = {0, 1, 2, 2, 2, 1, 0, 0, 1}, qy[9] = {0, 0, 0, 1, 2, 2, 2, 1, 1};
  const double tx[6] = {2, 0, 0, 1, 0, 1}, ty[6] = {0, 2, 0, 1, 1, 0};
  cm.nnmax = nn;
  cm.x.allocate("x", nn);
  cm.y.allocate("y", nn);
  cm.z.allocate("z", nn);
  cm.nconec.allocate("nconec", 1);
  cm.kconec.allocate("kconec", 9, 1);
  cm.nconec(1) = nn;
  for (int n = 1; n <= nn; ++n) {
    cm.x(n) = s == tri ? tx[n - 1] : qx[n - 1];
    cm.y(n) = s == tri ? ty[n - 1] : qy[n - 1];
    cm.z(n) = s == tilted ? cm.x(n) : -2.0;
    cm.kconec(n, 1) = n;
  }
  cm.ncont = 1;
  cm.nei.allocate("nei", 1);
  cm.nef.allocate("nef", 1);
  cm.nei(1) = cm.nef(1) = 1;
  cm.ncint = 1;
  cm.lcint.allocate("lcint", 1);
  cm.lcint(1) = -1;  // the sign of a foundation contour plays no part
  cm.iproblemtype = problem;
  cm.restatica = restatica;
  cm.fr = 1.5;
  cm.frre = 3.0;  // a0 = 0.5
  // A quarter model: both planes of symmetry.
  for (int k = 1; k <= 4; ++k) cm.alfa(1, k) = cm.alfa(2, k) = 1.0;
}

double field(const std::string& rec, int f) { return std::strtod(rec.substr(9 + 16 * f, 16).c_str(), nullptr); }

void expect_record(const std::string& rec, cplx v, const std::string& what) {
  ASSERT_EQ(rec.size(), 90u) << what << ": " << rec;  // 89 characters and the line end
  EXPECT_EQ(rec.substr(0, 9), " 0.500000") << what;
  const cplx inv = 1.0 / v;
  const double want[5] = {v.real(), v.imag(), inv.real(), inv.imag(), std::abs(inv)};
  for (int f = 0; f < 5; ++f)
    EXPECT_NEAR(field(rec, f), want[f], 5e-7 * std::abs(want[f]) + 1e-300) << what << " field " << f;
}

struct impedance_case {
  const char* name;
  shape s;
  int problem;
  std::function<void(nodal_results&, int)> load;  // sets the values of node n
  cplx k;
  std::optional<cplx> x;  // coupling term, when the motion has one
};

TEST(Rigidez, ResultantsOfKnownTractions) {
  open_units_in_scratch();
  const std::vector<impedance_case> cases = {
      // Uniform traction over the quarter of area 4: force 4 x 4; the moment
      // arm of every point below the reference point is z = -2.
      {"ux, t1 = 1", quad, imp_ux, [](nodal_results& r, int n) { r.t1(n) = 1.0; }, 16.0, cplx(-32.0)},
      {"ry, t1 = 1", quad, imp_ry, [](nodal_results& r, int n) { r.t1(n) = 1.0; }, -32.0, cplx(16.0)},
      {"uz, t3 = 1", quad, imp_uz, [](nodal_results& r, int n) { r.t3(n) = 1.0; }, 16.0, {}},
      {"uz, pressure along the upward normal", quad, imp_uz,
       [](nodal_results& r, int n) { r.tau(n) = 1.0; }, 16.0, {}},
      {"uz, triangle of area 2", tri, imp_uz, [](nodal_results& r, int n) { r.t3(n) = 1.0; }, 8.0, {}},
      // Mx = 4 * (-dz) * area = 4 * 2 * 4 for t2 = 1; 4 * (integral of y) for t3 = 1.
      {"uy, t2 = 1", quad, imp_uy, [](nodal_results& r, int n) { r.t2(n) = 1.0; }, 16.0, cplx(32.0)},
      {"rx, t3 = 1", quad, imp_rx, [](nodal_results& r, int n) { r.t3(n) = 1.0; }, 16.0, cplx(0.0)},
      {"rz, t2 = 1", quad, imp_rz, [](nodal_results& r, int n) { r.t2(n) = 1.0; }, 16.0, {}},
      // Unit pressure on the tilted square: normal (-1, 0, 1)/sqrt 2, area
      // 4 sqrt 2, so F = 4 (-4, 0, 4); My = 4 * integral of (z n1 - x n3) dA
      // = 4 * integral of -2x over the plan square = -32.
      {"ux, pressure on a tilted square", tilted, imp_ux,
       [](nodal_results& r, int n) { r.tau(n) = 1.0; }, -16.0, cplx(-32.0)},
      // t3 = x^2 is reproduced by the quadratic element: 4 * (8/3) * 2.
      {"uz, t3 = x^2", quad, imp_uz, [](nodal_results& r, int n) { r.t3(n) = cm.x(n) * cm.x(n); },
       64.0 / 3.0, {}},
  };
  for (const auto& c : cases) {
    foundation(c.s, c.problem, 1.0);
    nodal_results r;
    r.allocate(cm.nnmax);
    for (int n = 1; n <= cm.nnmax; ++n) c.load(r, n);
    rigidez(r.u1, r.u2, r.u3, r.tau, r.t1, r.t2, r.t3, r.un);
    expect_record(new_text(7), c.k, c.name);
    const std::string coupling = new_text(8);
    if (!c.x) {
      EXPECT_EQ(coupling, "") << c.name;
    } else if (std::abs(*c.x) > 0) {
      expect_record(coupling, *c.x, c.name);
    } else {
      // A vanishing coupling term: its reciprocal is a division by zero.
      EXPECT_NEAR(field(coupling, 0), 0.0, 1e-12) << c.name;
      EXPECT_EQ(coupling.substr(41), "             NaN             NaN             NaN\n") << c.name;
    }
  }
}

// The mesh is completed by the images the signs declare: a quarter by
// three, a half by one, a whole foundation by none.
TEST(Rigidez, ResultantCountsTheImagesOfTheDeclaredPlanes) {
  open_units_in_scratch();
  struct plane_case {
    const char* name;
    bool x0, y0;
    double k;  // 4 x 4 for a quarter
  };
  const plane_case cases[] = {{"quarter", true, true, 16.0},
                              {"half about y = 0", false, true, 8.0},
                              {"half about x = 0", true, false, 8.0},
                              {"whole", false, false, 4.0}};
  for (const plane_case& c : cases) {
    foundation(quad, imp_uz, 1.0);
    for (int k = 1; k <= 4; ++k) {
      cm.alfa(2, k) = c.x0 ? (k == 1 ? -1.0 : 1.0) : 0.0;
      cm.alfa(1, k) = c.y0 ? (k == 2 ? -1.0 : 1.0) : 0.0;
    }
    nodal_results r;
    r.allocate(cm.nnmax);
    for (int n = 1; n <= cm.nnmax; ++n) r.t3(n) = 1.0;
    rigidez(r.u1, r.u2, r.u3, r.tau, r.t1, r.t2, r.t3, r.un);
    expect_record(new_text(7), c.k, c.name);
  }
}

TEST(Rigidez, NormalisedRecordLayout) {
  open_units_in_scratch();
  foundation(quad, imp_uz, 2.0);
  nodal_results r;
  r.allocate(9);
  for (int n = 1; n <= 9; ++n) r.t3(n) = cplx(1.0, 1.0);
  rigidez(r.u1, r.u2, r.u3, r.tau, r.t1, r.t2, r.t3, r.un);
  EXPECT_EQ(new_text(7),
            " 0.500000   0.8000000E+01   0.8000000E+01   0.6250000E-01  -0.6250000E-01   0.8838835E-01\n");

  // No foundation contour: zero impedance and an undefined reciprocal.
  cm.ncint = 0;
  rigidez(r.u1, r.u2, r.u3, r.tau, r.t1, r.t2, r.t3, r.un);
  EXPECT_EQ(new_text(7),
            " 0.500000   0.0000000E+00   0.0000000E+00             NaN             NaN             NaN\n");
  EXPECT_EQ(new_text(8), "");

  // An ordinary run writes nothing.
  cm.iproblemtype = ordinario;
  rigidez(r.u1, r.u2, r.u3, r.tau, r.t1, r.t2, r.t3, r.un);
  EXPECT_EQ(new_text(7), "");
}

}  // namespace
}  // namespace zk
