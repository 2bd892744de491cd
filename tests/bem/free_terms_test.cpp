// Free terms at boundary vertices, checked against the static free term of
// the tangent cone of the domain computed by integration over the unit
// sphere:
//   cpot = Omega / (4 pi),
//   c_ij = [(1 - 2 nu) Omega delta_ij + 3 int d_i d_j dOmega] / (8 pi (1 - nu)),
// the integrals taken over the directions d that point into the domain
// (the limit of the Kelvin traction over a vanishing sphere about the point).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "bem/free_terms.hpp"
#include "model/codes.hpp"
#include "oracle_quadrature.hpp"

namespace zk {
namespace {

using v3 = std::array<double, 3>;
using m3 = std::array<v3, 3>;
const double pi = std::acos(-1.0);

v3 add(v3 a, v3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
v3 scale(double s, v3 a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(v3 a, v3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
v3 cross(v3 a, v3 b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
v3 unit(v3 a) { return scale(1 / std::sqrt(dot(a, a)), a); }
v3 apply(const m3& r, v3 a) { return {dot(r[0], a), dot(r[1], a), dot(r[2], a)}; }
m3 mul(const m3& a, const m3& b) {
  m3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}
const m3 identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// A rotation about a skew axis, so that no face stays on a coordinate plane.
m3 skew_rotation() {
  const v3 k = unit({1, 2, 3});
  const double c = std::cos(0.7), s = std::sin(0.7);
  m3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = (i == j ? c : 0) + (1 - c) * k[i] * k[j];
  r[0][1] -= s * k[2]; r[0][2] += s * k[1];
  r[1][0] += s * k[2]; r[1][2] -= s * k[0];
  r[2][0] -= s * k[1]; r[2][1] += s * k[0];
  return r;
}

// ---------------------------------------------------------------- oracle

// A patch of directions phi in [phi0, phi1], theta in [th0(phi), th1(phi)]
// about the z axis of a local frame.
struct patch {
  double phi0, phi1;
  std::function<double(double)> th0, th1;
};
std::function<double(double)> constant(double v) {
  return [v](double) { return v; };
}

// The tangent cone of a domain: patches in a local frame `base`.
struct cone {
  std::vector<patch> patches;
  m3 base = identity;
  bool complement = false;  // the directions outside the patches
};

struct reference {
  double cpot;
  std::complex<double> c[3][3];
};

// Omega and int d d^T over the patches, directions d = rot * base * d_local.
void sphere_moments(const std::vector<patch>& ps, const m3& frame, double& omega, double m[3][3]) {
  omega = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = 0;
  const int n = 48;
  for (const patch& p : ps) {
    auto moment = [&](int i, int j) {
      return oracle::integrate(
          [&](double phi) {
            return oracle::integrate(
                [&](double th) {
                  const v3 d = apply(frame, {std::sin(th) * std::cos(phi),
                                             std::sin(th) * std::sin(phi), std::cos(th)});
                  const double f = i < 0 ? 1.0 : d[i] * d[j];
                  return f * std::sin(th);
                },
                p.th0(phi), p.th1(phi), n);
          },
          p.phi0, p.phi1, n);
    };
    omega += moment(-1, -1);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] += moment(i, j);
  }
}

reference sphere_free_term(const cone& k, const m3& rot, std::complex<double> nu) {
  const m3 frame = mul(rot, k.base);
  double omega, m[3][3];
  sphere_moments(k.patches, frame, omega, m);
  if (k.complement) {
    double wf, mf[3][3];
    sphere_moments({{0, 2 * pi, constant(0), constant(pi)}}, frame, wf, mf);
    omega = wf - omega;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = mf[i][j] - m[i][j];
  }
  reference r;
  r.cpot = omega / (4 * pi);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.c[i][j] = ((1.0 - 2.0 * nu) * (i == j ? omega : 0.0) + 3.0 * m[i][j]) /
                  (8 * pi * (1.0 - nu));
  return r;
}

// ------------------------------------------------------- vertex geometries

// A face at the vertex: outward normal and its two edges leaving the vertex,
// ordered so that turning from a to b about n sweeps the face.
struct face {
  v3 n, a, b;
};
face make_face(v3 n, v3 e1, v3 e2) {
  n = unit(n);
  e1 = unit(e1);
  e2 = unit(e2);
  return dot(cross(e1, e2), n) > 0 ? face{n, e1, e2} : face{n, e2, e1};
}
face reversed(const face& f) { return {scale(-1, f.n), f.b, f.a}; }
face rotated(const face& f, const m3& r) { return {apply(r, f.n), apply(r, f.a), apply(r, f.b)}; }

struct vertex_case {
  std::string name;
  std::vector<face> faces;
  cone domain;
};

const v3 X = {1, 0, 0}, Y = {0, 1, 0}, Z = {0, 0, 1};
v3 neg(v3 a) { return scale(-1, a); }

std::vector<vertex_case> vertex_cases() {
  std::vector<vertex_case> cs;
  // Flat boundary z = 0 of the half-space z < 0, four quadrants.
  cs.push_back({"smooth",
                {make_face(Z, X, Y), make_face(Z, Y, neg(X)), make_face(Z, neg(X), neg(Y)),
                 make_face(Z, neg(Y), X)},
                {{{0, 2 * pi, constant(pi / 2), constant(pi)}}}});
  // The same plane from three sectors of 120 degrees.
  {
    std::vector<face> f;
    for (int k = 0; k < 3; ++k) {
      const double a0 = 2 * pi * k / 3 + 0.3, a1 = a0 + 2 * pi / 3;
      f.push_back(make_face(Z, {std::cos(a0), std::sin(a0), 0}, {std::cos(a1), std::sin(a1), 0}));
    }
    cs.push_back({"smooth_three_sectors", f, {{{0, 2 * pi, constant(pi / 2), constant(pi)}}}});
  }
  // Corner of the octant x, y, z > 0.
  cs.push_back({"cube_corner",
                {make_face(neg(Z), X, Y), make_face(neg(X), Y, Z), make_face(neg(Y), Z, X)},
                {{{0, pi / 2, constant(0), constant(pi / 2)}}}});
  // Edge of the quarter space x > 0, z < 0, two faces on each side of the vertex.
  cs.push_back({"quarter_space_edge",
                {make_face(Z, X, Y), make_face(Z, X, neg(Y)), make_face(neg(X), Y, neg(Z)),
                 make_face(neg(X), neg(Y), neg(Z))},
                {{{-pi / 2, pi / 2, constant(pi / 2), constant(pi)}}}});
  // Wedges 0 < phi < alpha about the z axis.
  for (double deg : {60.0, 300.0}) {
    const double al = deg * pi / 180;
    const v3 u = {std::cos(al), std::sin(al), 0}, nb = {-std::sin(al), std::cos(al), 0};
    cs.push_back({"wedge_" + std::to_string(int(deg)),
                  {make_face(neg(Y), X, Z), make_face(neg(Y), X, neg(Z)), make_face(nb, u, Z),
                   make_face(nb, u, neg(Z))},
                  {{{0, al, constant(0), constant(pi)}}}});
  }
  // Apex of the pyramid z < -|x| - |y|: in a frame turned upside down, the
  // directions within atan(1 / (|cos phi| + |sin phi|)) of the axis.
  {
    std::vector<face> f;
    for (double sx : {1.0, -1.0})
      for (double sy : {1.0, -1.0}) f.push_back(make_face({sx, sy, 1}, {sx, 0, -1}, {0, sy, -1}));
    auto th1 = [](double phi) {
      return std::atan(1 / (std::fabs(std::cos(phi)) + std::fabs(std::sin(phi))));
    };
    cone c;
    for (int q = 0; q < 4; ++q) c.patches.push_back({q * pi / 2, (q + 1) * pi / 2, constant(0), th1});
    c.base = {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
    cs.push_back({"pyramid_apex", f, c});
  }
  return cs;
}

// The domain on the other side of the same faces.
vertex_case other_side(const vertex_case& c) {
  vertex_case o = c;
  o.name += "_outside";
  for (face& f : o.faces) f = reversed(f);
  o.domain.complement = !c.domain.complement;
  return o;
}

std::vector<vertex_case> both_sides() {
  std::vector<vertex_case> all;
  for (const auto& c : vertex_cases()) {
    all.push_back(c);
    all.push_back(other_side(c));
  }
  return all;
}

const std::complex<double> nu_real = 0.25;
const std::complex<double> nu_complex = {0.3, -0.02};

void expect_matches(double cpot, const fmat<cplx, 3, 3>& cela, const reference& ref,
                    const std::string& what) {
  EXPECT_NEAR(cpot, ref.cpot, 1e-12) << what;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_LT(std::abs(cela(i + 1, j + 1) - ref.c[i][j]), 1e-12) << what << " c" << i + 1 << j + 1;
}

void face_arrays(const std::vector<face>& fs, std::vector<double>& n, std::vector<double>& t) {
  n.clear();
  t.clear();
  for (const face& f : fs)
    for (int i = 0; i < 3; ++i) {
      n.push_back(f.n[i]);
      t.push_back(f.a[i]);
    }
}

// ----------------------------------------------------- calc_tlibre_pot/ela

TEST(FreeTermFromFaces, MatchesSphereIntegralInEveryFaceOrderAndFrame) {
  for (const vertex_case& c : both_sides())
    for (const m3& rot : {identity, skew_rotation()})
      for (std::complex<double> nu : {nu_real, nu_complex}) {
        const reference ref = sphere_free_term(c.domain, rot, nu);
        std::vector<int> order(c.faces.size());
        std::iota(order.begin(), order.end(), 0);
        do {
          std::vector<face> fs;
          for (int k : order) fs.push_back(rotated(c.faces[k], rot));
          std::vector<double> n, t;
          face_arrays(fs, n, t);
          double cpot = -1;
          fmat<cplx, 3, 3> cela;
          calc_tlibre_pot(int(fs.size()), n.data(), t.data(), 1e-6, cpot);
          calc_tlibre_ela(int(fs.size()), n.data(), t.data(), 1e-6, nu, cela);
          expect_matches(cpot, cela, ref, c.name);
        } while (std::next_permutation(order.begin(), order.end()));
      }
}

TEST(FreeTermFromFaces, CubeCornerValuesInClosedForm) {
  // 1/8 and 7/8 on the diagonal, +-1/(8 pi (1 - nu)) off it.
  const vertex_case c = vertex_cases()[2];
  ASSERT_EQ(c.name, "cube_corner");
  for (const vertex_case& k : {c, other_side(c)}) {
    std::vector<double> n, t;
    face_arrays(k.faces, n, t);
    double cpot;
    fmat<cplx, 3, 3> cela;
    calc_tlibre_pot(3, n.data(), t.data(), 1e-6, cpot);
    calc_tlibre_ela(3, n.data(), t.data(), 1e-6, 0.25, cela);
    const double inside = k.domain.complement ? -1 : 1;
    EXPECT_NEAR(cpot, k.domain.complement ? 7.0 / 8 : 1.0 / 8, 1e-15);
    const double off = inside / (8 * pi * 0.75);
    EXPECT_NEAR(off * inside, 0.05305164769729845, 1e-15);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(cela(i, j).real(), i == j ? cpot : off, 1e-15) << i << j;
  }
}

TEST(FreeTermFromFaces, NoFacesOrOneFaceIsSmooth) {
  const double n[3] = {0.6, 0, 0.8}, t[3] = {0.8, 0, -0.6};
  for (int nf : {0, 1}) {
    double cpot;
    fmat<cplx, 3, 3> cela;
    calc_tlibre_pot(nf, n, t, 1e-6, cpot);
    calc_tlibre_ela(nf, n, t, 1e-6, 0.3, cela);
    EXPECT_EQ(cpot, 0.5);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(std::abs(cela(i, j) - (i == j ? 0.5 : 0.0)), 0, 1e-16);
  }
}

TEST(FreeTermFromFaces, OppositeNormalsRoundedBeyondMinusOneStayFinite) {
  // Unit vectors whose dot product with their negative rounds below -1:
  // the arc cosine must not see the rounding.
  v3 n{};
  for (int k = 1; k < 1000; ++k) {
    n = unit({1.0, 0.001 * k, 0.37});
    if (dot(n, scale(-1, n)) < -1.0) break;
  }
  ASSERT_LT(dot(n, scale(-1, n)), -1.0);
  const v3 t = unit(cross(n, Z));
  const double nn[6] = {n[0], n[1], n[2], -n[0], -n[1], -n[2]};
  const double tt[6] = {t[0], t[1], t[2], -t[0], -t[1], -t[2]};
  double cpot;
  fmat<cplx, 3, 3> cela;
  calc_tlibre_pot(2, nn, tt, 1e-6, cpot);
  calc_tlibre_ela(2, nn, tt, 1e-6, 0.25, cela);
  EXPECT_EQ(cpot, 0.5);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(std::isfinite(cela(i, j).real()));
}

// Standard output of a death test goes to its error stream, where the test
// can read it.
void stdout_to_stderr() { dup2(2, 1); }

// Three faces at a vertex: after the first, a face whose start edge leaves
// its plane by 1e-5 at a quarter turn and one whose start edge lies in it
// at a half turn.  The coplanarity tolerance decides which comes next, so
// the free term tells which tolerance was used.
fmat<cplx, 3, 3> three_faces(double tol) {
  const v3 nc = unit({0.6, 0.0, 0.8}), tb = unit({0.0, 1.0, 1e-5});
  const double n[9] = {0, 0, 1, 0, 0, 1, nc[0], nc[1], nc[2]};
  const double t[9] = {1, 0, 0, tb[0], tb[1], tb[2], -1, 0, 0};
  fmat<cplx, 3, 3> cela;
  calc_tlibre_ela(3, n, t, tol, 0.25, cela);
  return cela;
}

TEST(FreeTermFromFaces, ToleranceOutsideItsRangeFallsBackToOneMillionth) {
  const fmat<cplx, 3, 3> loose = three_faces(1e-4), strict = three_faces(1e-6), out_of_range = three_faces(1e-2);
  double apart = 0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(out_of_range(i, j), strict(i, j));
      apart = std::max(apart, std::abs(loose(i, j) - strict(i, j)));
    }
  EXPECT_GT(apart, 1e-3);
}

// Where no face starts in the plane of the last one placed (an open edge of
// a ground that is not quite flat), a face whose start edge leaves it by
// less than 0.1 (5.7 degrees) follows: a surface dipping by 2% across a
// right-angle open edge has the free term of the flat one within the dip.
TEST(FreeTermFromFaces, GroundNotQuiteFlatAtAnOpenEdgeIsOrdered) {
  for (double dip : {1e-5, 1e-3, 0.02}) {
    const v3 n2 = unit({0.0, -dip, 1.0}), t2 = unit({0.0, 1.0, dip});
    const double n[6] = {0, 0, 1, n2[0], n2[1], n2[2]};
    const double t[6] = {1, 0, 0, t2[0], t2[1], t2[2]};
    double cpot;
    calc_tlibre_pot(2, n, t, 1e-6, cpot);
    EXPECT_NEAR(cpot, 0.5, dip) << "dip " << dip;
    face_order_failure why;
    EXPECT_TRUE(faces_in_order(2, n, t, 1e-6, why));
  }
  // A start edge 0.2 out of the plane cannot follow, whatever the tolerance.
  const v3 t2 = unit({0.0, 1.0, 0.2});
  const double n[6] = {0, 0, 1, 0, -0.2, 1};
  const double t[6] = {1, 0, 0, t2[0], t2[1], t2[2]};
  face_order_failure why;
  EXPECT_FALSE(faces_in_order(2, n, t, 1e-4, why));
  EXPECT_EQ(why.face, 1);
  EXPECT_EQ(why.nearest, 2);
  EXPECT_NEAR(why.angle, std::asin(0.2 / std::hypot(1.0, 0.2)), 1e-12);
}

TEST(FreeTermFromFaces, FacesThatCannotBeOrderedStopWithTheirListing) {
  const double n[6] = {0, 0, 1, 1, 0, 0};
  const double t[6] = {1, 0, 0, 0, 0, 1};
  const std::string listing =
      " LOCAL ELEMENT: +1\n N = +0\\.0+ +0\\.0+ +1\\.0+ *\n T = +1\\.0+ +0\\.0+ +0\\.0+ *\n"
      " LOCAL ELEMENT: +2\n N = +1\\.0+ +0\\.0+ +0\\.0+ *\n T = +0\\.0+ +0\\.0+ +1\\.0+ *\n"
      " Error: normals/tangents configuration is not valid\n$";
  double cpot;
  fmat<cplx, 3, 3> cela;
  EXPECT_EXIT((stdout_to_stderr(), calc_tlibre_pot(2, n, t, 1e-6, cpot)),
              testing::ExitedWithCode(1), listing);
  EXPECT_EXIT((stdout_to_stderr(), calc_tlibre_ela(2, n, t, 1e-6, 0.25, cela)),
              testing::ExitedWithCode(1), listing);
}

// ------------------------------------------------------------ vec_cont_elem

// Flat quadrilateral in z = 0 with the nodes at x = xi, y = eta.
void unit_square(double xe[9], double ye[9], double ze[9]) {
  const double xi[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0}, eta[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
  for (int k = 0; k < 9; ++k) {
    xe[k] = xi[k];
    ye[k] = eta[k];
    ze[k] = 0;
  }
}

TEST(VertexGeometry, TangentsFollowTheBoundaryOfAFlatSquare) {
  double xe[9], ye[9], ze[9];
  unit_square(xe, ye, ze);
  // Towards the next corner (1, 3, 5, 7 order) and towards the previous one.
  const double next[9][2] = {{1, 0}, {1, 0}, {0, 1}, {0, 1}, {-1, 0}, {-1, 0}, {0, -1}, {0, -1}, {0, 0}};
  const double prev[9][2] = {{0, 1}, {-1, 0}, {-1, 0}, {0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 0}};
  for (int k = 1; k <= 9; ++k) {
    double vn[3], t1[3], t2[3];
    vec_cont_elem(9, xe, ye, ze, k, vn, t1, t2);
    EXPECT_DOUBLE_EQ(vn[2], 1) << k;
    EXPECT_DOUBLE_EQ(t1[0], next[k - 1][0]) << k;
    EXPECT_DOUBLE_EQ(t1[1], next[k - 1][1]) << k;
    EXPECT_DOUBLE_EQ(t2[0], prev[k - 1][0]) << k;
    EXPECT_DOUBLE_EQ(t2[1], prev[k - 1][1]) << k;
  }
}

TEST(VertexGeometry, TriangleTangentsPointAlongItsSidesAtEveryNode) {
  // A skew curved-free triangle: corners P1, P2, P3 and side midpoints.
  const v3 p1 = {2, 0.5, 1}, p2 = {0.3, 1.7, 0.2}, p3 = {-0.4, -0.2, 0.9};
  const v3 c[6] = {p1, p2, p3, scale(0.5, add(p1, p2)), scale(0.5, add(p2, p3)), scale(0.5, add(p3, p1))};
  double xe[9] = {}, ye[9] = {}, ze[9] = {};
  for (int k = 0; k < 6; ++k) {
    xe[k] = c[k][0];
    ye[k] = c[k][1];
    ze[k] = c[k][2];
  }
  auto dir = [](v3 from, v3 to) { return unit(add(to, scale(-1, from))); };
  const v3 normal = unit(cross(add(p2, neg(p1)), add(p3, neg(p1))));
  // Node, point towards which tan1 runs, point towards which tan2 runs.
  const v3 toward[6][2] = {{p2, p3}, {p3, p1}, {p1, p2}, {p2, p1}, {p3, p2}, {p1, p3}};
  for (int k = 1; k <= 6; ++k) {
    double vn[3], t1[3], t2[3];
    vec_cont_elem(6, xe, ye, ze, k, vn, t1, t2);
    const v3 e1 = dir(c[k - 1], toward[k - 1][0]), e2 = dir(c[k - 1], toward[k - 1][1]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(vn[i], normal[i], 1e-14) << k;
      EXPECT_NEAR(t1[i], e1[i], 1e-14) << k;
      EXPECT_NEAR(t2[i], e2[i], 1e-14) << k;
    }
  }
}

TEST(VertexGeometry, UnknownElementKindOrNodeStops) {
  double xe[9], ye[9], ze[9], vn[3], t1[3], t2[3];
  unit_square(xe, ye, ze);
  EXPECT_EXIT((stdout_to_stderr(), vec_cont_elem(8, xe, ye, ze, 1, vn, t1, t2)),
              testing::ExitedWithCode(1), "\n Error: tipo de elemento no existe\n$");
  EXPECT_EXIT((stdout_to_stderr(), vec_cont_elem(6, xe, ye, ze, 7, vn, t1, t2)),
              testing::ExitedWithCode(1), "\n Error: nodo no existe\n$");
  EXPECT_EXIT((stdout_to_stderr(), vec_cont_elem(9, xe, ye, ze, 0, vn, t1, t2)),
              testing::ExitedWithCode(1), "\n Error: nodo no existe\n$");
}

// ------------------------------------------------------------------ tlibredp

// Elements meeting at a node, laid out as the shared model holds them: node
// 1 is the collocation node, each element has nodes of its own.
struct elem {
  std::vector<v3> nodes;  // local order
  int sign = 1;           // sign of the element in the domain's list
};

struct mesh {
  farray<double, 1> x, y, z;
  farray<int, 1> nconec;
  farray<int, 2> kconec;
  farray<int, 3> ke;
  int nf = 0;
};

void build(mesh& m, v3 p, const std::vector<elem>& els) {
  int nn = 1;
  for (const elem& e : els) nn += int(e.nodes.size());
  m.x.allocate("x", nn);
  m.y.allocate("y", nn);
  m.z.allocate("z", nn);
  m.nconec.allocate("nconec", int(els.size()));
  m.kconec.allocate("kconec", 9, int(els.size()));
  m.ke.allocate("ke", 20, 1, 2);
  m.x(1) = p[0];
  m.y(1) = p[1];
  m.z(1) = p[2];
  int q = 1;
  for (int e = 1; e <= int(els.size()); ++e) {
    const elem& el = els[e - 1];
    m.nconec(e) = int(el.nodes.size());
    for (int k = 1; k <= m.nconec(e); ++k) {
      ++q;
      m.x(q) = el.nodes[k - 1][0];
      m.y(q) = el.nodes[k - 1][1];
      m.z(q) = el.nodes[k - 1][2];
      m.kconec(k, e) = q;
    }
    m.ke(e, 1, 2) = el.sign * e;
  }
  m.nf = int(els.size());
}

// Quadratic quadrilateral on the parallelogram p, p + a, p + a + b, p + b,
// with p at local corner `at` (1, 3, 5 or 7).
std::vector<v3> quad_at_corner(v3 p, v3 a, v3 b, int at) {
  std::vector<v3> c = {p, add(p, a), add(add(p, a), b), add(p, b)};
  std::rotate(c.begin(), c.begin() + (4 - (at - 1) / 2) % 4, c.end());
  std::vector<v3> n(9);
  for (int k = 0; k < 4; ++k) {
    n[2 * k] = c[k];
    n[2 * k + 1] = scale(0.5, add(c[k], c[(k + 1) % 4]));
  }
  n[8] = scale(0.25, add(add(c[0], c[1]), add(c[2], c[3])));
  return n;
}

// Quadratic triangle p, p + a, p + b with p at local corner `at` (1, 2, 3).
std::vector<v3> tri_at_corner(v3 p, v3 a, v3 b, int at) {
  std::vector<v3> c = {p, add(p, a), add(p, b)};
  std::rotate(c.begin(), c.begin() + (3 - (at - 1)) % 3, c.end());
  return {c[0], c[1], c[2], scale(0.5, add(c[0], c[1])), scale(0.5, add(c[1], c[2])),
          scale(0.5, add(c[2], c[0]))};
}

// The same surface with its node order reversed (normal flipped).
std::vector<v3> reversed_order(const std::vector<v3>& n) {
  if (n.size() == 9) return {n[0], n[7], n[6], n[5], n[4], n[3], n[2], n[1], n[8]};
  return {n[1], n[0], n[2], n[3], n[5], n[4]};
}

elem_block run_tlibredp(mesh& m, int ktdom_d, int kloc, cplx nu = 0.25, cplx jota = 0,
                        symmetry_planes planes = {}) {
  elem_block hel;
  tlibredp(nu, jota, m.x, m.y, m.z, m.nconec, m.kconec, ktdom_d, 1, kloc, m.nf, m.ke, 2, planes, hel);
  return hel;
}

// Normals computed from element geometry agree only to rounding, and the arc
// cosine of the dot product of two nearly equal normals magnifies that to
// about 1e-8 in the turning angle.
void expect_block(const elem_block& hel, int kloc, const reference& ref,
                  const std::string& what) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      EXPECT_LT(std::abs(hel(i, j, kloc) - ref.c[i - 1][j - 1]), 1e-8)
          << what << " c" << i << j;
}

TEST(FreeTermAtNode, ElementsOfEitherKindAndOrientationGiveTheSphereValue) {
  // Each face becomes an element with the node at one of its corners; a
  // second variant lists some elements reversed and with a negative sign.
  const v3 p = {0.3, 0.8, -0.4};  // off the planes of symmetry
  const m3 rot = skew_rotation();
  for (const vertex_case& c : both_sides()) {
    const reference ref = sphere_free_term(c.domain, rot, nu_real);
    for (int variant = 0; variant < 4; ++variant) {
      std::vector<elem> els;
      for (std::size_t k = 0; k < c.faces.size(); ++k) {
        const face f = rotated(c.faces[k], rot);
        const int at = int(k + variant) % 4;
        std::vector<v3> nodes = variant % 2 == 0 ? quad_at_corner(p, f.a, f.b, 2 * at + 1)
                                                 : tri_at_corner(p, f.a, f.b, at % 3 + 1);
        const bool flip = variant >= 2 && (k + variant) % 2 == 0;  // some of the faces
        els.push_back({flip ? reversed_order(nodes) : nodes, flip ? -1 : 1});
      }
      mesh m;
      build(m, p, els);
      expect_block(run_tlibredp(m, viscoelastico, 4), 4, ref, c.name + " v" + std::to_string(variant));
    }
  }
}

TEST(FreeTermAtNode, MidSideNodesOnAnEdge) {
  // Quarter space x > 1, z < 0 at a node halfway along its edge: the face
  // z = 0 reaches it through node 8 of a quadrilateral, the face x = 0
  // through node 2 of another.
  mesh m;
  build(m, {1, 0.5, 0}, {{quad_at_corner({1, 0, 0}, X, Y, 1), 1},
                         {quad_at_corner({1, 0, 0}, Y, neg(Z), 1), 1}});
  const reference ref =
      sphere_free_term({{{-pi / 2, pi / 2, constant(pi / 2), constant(pi)}}}, identity, nu_real);
  expect_block(run_tlibredp(m, viscoelastico, 2), 2, ref, "edge through mid-side nodes");
}

const cone quarter_space = {{{-pi / 2, pi / 2, constant(pi / 2), constant(pi)}}};

TEST(FreeTermAtNode, FacesAreCompletedByTheirMirrorImagesOnPlanesOfSymmetry) {
  struct sym_case {
    std::string name;
    v3 p;
    std::vector<elem> own;
    cone domain;
  };
  const v3 o = {0, 0, 0};
  cone quarter_y = quarter_space;  // y > 0, z < 0: the quarter space turned about z
  quarter_y.base = {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
  const vertex_case apex = vertex_cases()[6];
  const std::vector<sym_case> cases = {
      // Edge of the quarter space x > 1, z < 0 at a node on y = 0 only.
      {"edge_on_y0", {1, 0, 0},
       {{quad_at_corner({1, 0, 0}, X, Y, 1), 1}, {quad_at_corner({1, 0, 0}, Y, neg(Z), 1), 1}},
       quarter_space},
      // Edge of the quarter space y > 1, z < 0 at a node on x = 0 only.
      {"edge_on_x0", {0, 1, 0},
       {{quad_at_corner({0, 1, 0}, X, Y, 1), 1}, {tri_at_corner({0, 1, 0}, neg(Z), X, 2), 1}},
       quarter_y},
      // Apex of a pyramid on both planes, from one face of its own, seen
      // from below and from above.
      {"apex_on_both", o, {{quad_at_corner(o, {1, 0, -1}, {0, 1, -1}, 5), 1}}, apex.domain},
      {"apex_on_both_outside", o,
       {{reversed_order(quad_at_corner(o, {1, 0, -1}, {0, 1, -1}, 3)), 1}},
       other_side(apex).domain},
      // Flat surface at a node on both planes.
      {"flat_on_both", o, {{tri_at_corner(o, X, Y, 3), 1}},
       {{{0, 2 * pi, constant(pi / 2), constant(pi)}}}},
  };
  ASSERT_EQ(apex.name, "pyramid_apex");
  for (const sym_case& c : cases) {
    mesh m;
    build(m, c.p, c.own);
    expect_block(run_tlibredp(m, viscoelastico, 1), 1, sphere_free_term(c.domain, identity, nu_real),
                 c.name);
  }
}

// A mesh whole across x = 0 (no plane of symmetry there): a node on x = 0
// takes the faces that meet at it and nothing mirrored.  The edge of the
// quarter space z < 0, y - x > 1 (not symmetric about x = 0), meshed on
// both sides of its node on x = 0.
TEST(FreeTermAtNode, NodeOnAPlaneThatIsNoMirrorTakesItsOwnFacesOnly) {
  const double h = 1 / std::sqrt(2.0);
  cone oblique = quarter_space;  // the quarter space x > 0, z < 0 turned 135 degrees about z
  oblique.base = {{{-h, -h, 0}, {h, -h, 0}, {0, 0, 1}}};
  const v3 p = {0, 1, 0}, along = {1, 1, 0}, inward = {-1, 1, 0};
  mesh m;
  build(m, p, {{quad_at_corner(p, along, inward, 1), 1}, {quad_at_corner(p, inward, neg(along), 1), 1},
               {tri_at_corner(p, neg(Z), along, 2), 1}, {tri_at_corner(p, neg(along), neg(Z), 2), 1}});
  expect_block(run_tlibredp(m, viscoelastico, 1, 0.25, 0, symmetry_planes{false, true}), 1,
               sphere_free_term(oblique, identity, nu_real), "edge across x = 0");
}

TEST(FreeTermAtNode, QuarterSpaceEdgeOffTheAxisHasItsClosedForm) {
  mesh m;
  build(m, {1, 0, 0},
        {{quad_at_corner({1, 0, 0}, X, Y, 1), 1}, {quad_at_corner({1, 0, 0}, Y, neg(Z), 1), 1}});
  const elem_block hel = run_tlibredp(m, viscoelastico, 3, 0.25);
  const double c13 = -1 / (4 * pi * 0.75);
  const double want[3][3] = {{0.25, 0, c13}, {0, 0.25, 0}, {c13, 0, 0.25}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(std::abs(hel(i, j, 3) - want[i - 1][j - 1]), 0, 1e-12);
}

// A fan of nsec flat triangles at p in z = 0 between the angles a0 and a1.
std::vector<elem> flat_fan(v3 p, double a0, double a1, int nsec) {
  std::vector<elem> els;
  for (int k = 0; k < nsec; ++k) {
    const double b0 = a0 + (a1 - a0) * k / nsec, b1 = a0 + (a1 - a0) * (k + 1) / nsec;
    els.push_back({tri_at_corner(p, {std::cos(b0), std::sin(b0), 0}, {std::cos(b1), std::sin(b1), 0},
                                 k % 3 + 1),
                   1});
  }
  return els;
}

TEST(FreeTermAtNode, TwentyFacesWithMirrorsAreAcceptedAndMoreStop) {
  struct limit_case {
    v3 p;
    double a0, a1;
    int most;  // own faces that still fit
    std::string message;
  };
  const std::vector<limit_case> cases = {
      {{1, 0, 0}, 0, pi, 10, "sym1"},
      {{0, 1, 0}, -pi / 2, pi / 2, 10, "sym2"},
      {{0, 0, 0}, 0, pi / 2, 5, "sym3"},
  };
  for (const limit_case& c : cases) {
    mesh ok;
    build(ok, c.p, flat_fan(c.p, c.a0, c.a1, c.most));
    const elem_block hel = run_tlibredp(ok, viscoelastico, 1);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(std::abs(hel(i, j, 1) - (i == j ? 0.5 : 0.0)), 0, 1e-8);
    mesh over;
    build(over, c.p, flat_fan(c.p, c.a0, c.a1, c.most + 1));
    EXPECT_EXIT((stdout_to_stderr(), run_tlibredp(over, viscoelastico, 1)),
                testing::ExitedWithCode(1),
                " In tlibredp, node +1 ?:\n Error: too many elements connected to a node \\(" +
                    c.message + "\\)\n$");
  }
}

TEST(FreeTermAtNode, CentreNodeOfAQuadrilateralIsSmooth) {
  // The node is the centre of a skew, curved quadrilateral: no ordering.
  std::vector<v3> n = quad_at_corner({-1, -1, 0}, {2, 0.3, 0.2}, {-0.1, 2, 0.4}, 1);
  n[8] = add(n[8], {0.05, -0.02, 0.3});
  mesh m;
  build(m, n[8], {{n, -1}});
  const elem_block hel = run_tlibredp(m, poroelastico, 9, 0.25, {2, -0.5});
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      const cplx want = i != j ? 0.0 : (i < 4 ? cplx(0.5) : cplx(-1, 0.25));
      EXPECT_EQ(hel(i, j, 9), want) << i << j;
    }
}

TEST(FreeTermAtNode, MediumSelectsTheEntriesThatReceiveTheTerm) {
  // Convex cube corner: cpot = 1/8 and the elastic matrix of the sphere
  // integral; jota = 2 - 0.5i.
  const vertex_case c = vertex_cases()[2];
  std::vector<elem> els;
  for (const face& f : c.faces) els.push_back({quad_at_corner({1, 1, 1}, f.a, f.b, 7), 1});
  const reference ref = sphere_free_term(c.domain, identity, nu_complex);
  const cplx jota = {2, -0.5};
  for (int kt : {poroelastico, viscoelastico, agua, biescalar, bipotencial, 6}) {
    mesh m;
    build(m, {1, 1, 1}, els);
    const elem_block hel = run_tlibredp(m, kt, 2, nu_complex, jota);
    for (int a = 1; a <= 9; ++a)
      for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
          cplx want = 0;
          const bool solid = kt == poroelastico || kt == viscoelastico;
          if (a == 2 && solid && i <= 3 && j <= 3) want = ref.c[i - 1][j - 1];
          if (a == 2 && kt == poroelastico && i == 4 && j == 4) want = -jota / 8.0;
          if (a == 2 && kt == agua && i == 4 && j == 4) want = 1.0 / 8;
          if (a == 2 && (kt == biescalar || kt == bipotencial) && i == j && i <= 2) want = 1.0 / 8;
          EXPECT_LT(std::abs(hel(i, j, a) - want), 1e-12) << "ktdom " << kt << " node " << a << " " << i << j;
        }
  }
}

// ----------------------------------------------------------------- freeterm1

TEST(FreeTermAtMovedPoint, HalfTheIdentitySpreadByTheShapeValues) {
  const double fic[9] = {0.1, -0.05, 0.2, 0.15, 0.05, 0.3, -0.1, 0.25, 0.1};
  const cplx jota = {3, 1};
  for (int nnod : {6, 9})
    for (int kt : {poroelastico, viscoelastico, agua, biescalar, bipotencial, 0}) {
      elem_block hel;
      freeterm1(nnod, kt, jota, hel, fic);
      cplx diag[4] = {};
      if (kt == poroelastico) diag[0] = diag[1] = diag[2] = 0.5, diag[3] = -jota / 2.0;
      if (kt == viscoelastico) diag[0] = diag[1] = diag[2] = 0.5;
      if (kt == agua) diag[3] = 0.5;
      if (kt == biescalar || kt == bipotencial) diag[0] = diag[1] = 0.5;
      for (int a = 1; a <= 9; ++a)
        for (int i = 1; i <= 4; ++i)
          for (int j = 1; j <= 4; ++j) {
            const cplx want = (a <= nnod && i == j) ? fic[a - 1] * diag[i - 1] : 0.0;
            EXPECT_LT(std::abs(hel(i, j, a) - want), 1e-16) << nnod << " " << kt << " " << a;
          }
    }
}

}  // namespace
}  // namespace zk
