// Singular integration of an element that holds the collocation point,
// checked by the jump relation of the traction kernel: seen from a point
// x = P +- e n on either side of the surface, the integral over the
// elements at P tends to the singular (principal value) integral plus or
// minus the smooth free term F times the shape value at P:
//   (H(+e) + H(-e)) / 2 -> singular value,  H(+e) - H(-e) -> 2 F N_k(P).
// The one-sided integrals are computed here independently, in polar
// coordinates about the foot point with radii graded towards it, and the
// limit e -> 0 is taken by Richardson extrapolation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "bem/free_terms.hpp"
#include "bem/integrate.hpp"
#include "bem/singular.hpp"
#include "bem/element_cases.hpp"
#include "media/biot_medium.hpp"
#include "media/kernel_fd.hpp"
#include "model/codes.hpp"
#include "oracle_quadrature.hpp"

namespace zk {
namespace {

using v3 = std::array<double, 3>;
v3 add(v3 a, v3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
v3 scale(double s, v3 a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(v3 a, v3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(v3 a) { return std::sqrt(dot(a, a)); }
v3 cross(v3 a, v3 b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// ------------------------------------------------------------------- media

using test::identity3;

medium_s viscoelastic() {
  medium_s m;
  m.ktdom = viscoelastico;
  m.xnu = {0.27, 0.01};
  m.ge = {1.0, 0.06};
  m.xkd(1) = {0.55, -0.02};
  m.xkd(3) = {1.1, -0.04};
  m.delta = identity3();
  m.lo = 1;
  m.hi = 3;
  return m;
}

medium_s poroelastic() {
  medium_s m = test::poroelastic_medium();
  m.xnu = m.rxnu;  // the contour term of the singular integration reads it
  return m;
}

medium_s water() {
  medium_s m;
  m.ktdom = agua;
  m.xkd(1) = {0.8, -0.03};
  m.zsl = 50;  // the pressure-free surface far above the elements
  m.lo = m.hi = 4;
  return m;
}

// Two scalar potentials with the wave numbers of slots 1 and 3.
medium_s bipotential() {
  medium_s m;
  m.ktdom = bipotencial;
  m.xkd(1) = {0.7, -0.02};
  m.xkd(3) = {1.3, -0.05};
  m.zsl = 50;
  m.lo = 1;
  m.hi = 2;
  return m;
}

// Two coupled fields, lap R_a = sum_b R_b A_ba: wave numbers from the
// eigenvalues of -A.
medium_s coupled_fields() {
  medium_s m;
  m.ktdom = biescalar;
  m.a11 = {-2.0, 0.3};
  m.a12 = {0.7, -0.1};
  m.a21 = {-0.4, 0.05};
  m.a22 = {-0.9, 0.08};
  const cplx tr = m.a11 + m.a22, det = m.a11 * m.a22 - m.a12 * m.a21;
  const cplx sq = std::sqrt(tr * tr - 4.0 * det);
  auto outgoing = [](cplx l) {
    const cplx k = std::sqrt(l);
    return k.imag() > 0 ? -k : k;
  };
  m.xkd(1) = outgoing((-tr + sq) / 2.0);
  m.xkd(2) = outgoing((-tr - sq) / 2.0);
  m.lo = 1;
  m.hi = 2;
  return m;
}

// The smooth free term of the medium (entry (i, i)).
cplx free_diag(const medium_s& m, int i) {
  if (m.ktdom == biescalar || m.ktdom == bipotencial) return i <= 2 ? 0.5 : 0.0;
  if (m.ktdom == agua) return i == 4 ? 0.5 : 0.0;
  if (m.ktdom == viscoelastico) return i <= 3 ? 0.5 : 0.0;
  return i <= 3 ? cplx(0.5) : -m.jota / 2.0;
}

// --------------------------------------------------------------- elements

// A flat element: nodes and its natural coordinates.
struct element {
  int nnod = 9;
  double x[9] = {}, y[9] = {}, z[9] = {};
  v3 at(int k) const { return {x[k - 1], y[k - 1], z[k - 1]}; }
  void set(int k, v3 p) {
    x[k - 1] = p[0];
    y[k - 1] = p[1];
    z[k - 1] = p[2];
  }
};

// The plane of the tests: a tilted frame.
const v3 origin = {0.3, -0.2, 0.5};
const v3 e1 = {0.8, 0.6, 0.0};
const v3 e2 = {-0.36, 0.48, 0.8};
v3 plane(double u, double v) { return add(origin, add(scale(u, e1), scale(v, e2))); }
const v3 normal = cross(e1, e2);

// Quadrilateral with corners c1, c3, c5, c7 (plane coordinates), straight
// sides, the centre at the bilinear centre.
element quad(std::array<double, 2> c1, std::array<double, 2> c3, std::array<double, 2> c5,
             std::array<double, 2> c7) {
  const std::array<double, 2> c[4] = {c1, c3, c5, c7};
  element e;
  e.nnod = 9;
  for (int k = 0; k < 4; ++k) {
    const auto& a = c[k];
    const auto& b = c[(k + 1) % 4];
    e.set(2 * k + 1, plane(a[0], a[1]));
    e.set(2 * k + 2, plane((a[0] + b[0]) / 2, (a[1] + b[1]) / 2));
  }
  e.set(9, plane((c1[0] + c3[0] + c5[0] + c7[0]) / 4, (c1[1] + c3[1] + c5[1] + c7[1]) / 4));
  return e;
}
element triangle(std::array<double, 2> c1, std::array<double, 2> c2, std::array<double, 2> c3) {
  element e;
  e.nnod = 6;
  const std::array<double, 2> c[3] = {c1, c2, c3};
  for (int k = 0; k < 3; ++k) e.set(k + 1, plane(c[k][0], c[k][1]));
  for (int k = 0; k < 3; ++k) {
    const auto& a = c[k];
    const auto& b = c[(k + 1) % 3];
    e.set(k + 4, plane((a[0] + b[0]) / 2, (a[1] + b[1]) / 2));
  }
  return e;
}

// Quadratic shape functions of the oracle.
void shapes(int nnod, double s, double t, double n[9], double ds[9], double dt[9]) {
  if (nnod == 9) {
    auto l = [](int a, double u) { return a == 0 ? u * (u - 1) / 2 : a == 1 ? 1 - u * u : u * (u + 1) / 2; };
    auto dl = [](int a, double u) { return a == 0 ? u - 0.5 : a == 1 ? -2 * u : u + 0.5; };
    const int ia[9] = {0, 1, 2, 2, 2, 1, 0, 0, 1}, ib[9] = {0, 0, 0, 1, 2, 2, 2, 1, 1};
    for (int k = 0; k < 9; ++k) {
      n[k] = l(ia[k], s) * l(ib[k], t);
      ds[k] = dl(ia[k], s) * l(ib[k], t);
      dt[k] = l(ia[k], s) * dl(ib[k], t);
    }
    return;
  }
  const double l3 = 1 - s - t;
  n[0] = s * (2 * s - 1);
  n[1] = t * (2 * t - 1);
  n[2] = l3 * (2 * l3 - 1);
  n[3] = 4 * s * t;
  n[4] = 4 * t * l3;
  n[5] = 4 * l3 * s;
  ds[0] = 4 * s - 1; dt[0] = 0;
  ds[1] = 0; dt[1] = 4 * t - 1;
  ds[2] = 1 - 4 * l3; dt[2] = 1 - 4 * l3;
  ds[3] = 4 * t; dt[3] = 4 * s;
  ds[4] = -4 * t; dt[4] = 4 * (l3 - t);
  ds[5] = 4 * (l3 - s); dt[5] = -4 * s;
}

// Natural coordinates of the nodes.
std::array<double, 2> natural(int nnod, int k) {
  const double qx[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0}, qy[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
  const double tx[6] = {1, 0, 0, 0.5, 0, 0.5}, ty[6] = {0, 1, 0, 0.5, 0.5, 0};
  return nnod == 9 ? std::array<double, 2>{qx[k - 1], qy[k - 1]}
                   : std::array<double, 2>{tx[k - 1], ty[k - 1]};
}

// ---------------------------------------------------------------- oracle

using blocks = std::vector<std::array<std::array<cplx, 4>, 4>>;  // per node

// Integral over the element of T(x, y) N_k(y) from the point x, in polar
// coordinates about the natural point f, radii graded from `r0` outwards.
blocks polar_integral(const medium_s& m, const element& e, v3 x, std::array<double, 2> f,
                      double r0) {
  blocks h(e.nnod);
  std::vector<std::array<double, 2>> poly;
  if (e.nnod == 9)
    poly = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  else
    poly = {{1, 0}, {0, 1}, {0, 0}};
  const oracle::rule gphi = oracle::legendre(40), grho = oracle::legendre(12);
  const double px[3] = {x[0], x[1], x[2]};
  kernel_out ko;
  for (std::size_t s = 0; s < poly.size(); ++s) {
    const auto a = poly[s], b = poly[(s + 1) % poly.size()];
    const double ax = a[0] - f[0], ay = a[1] - f[1], bx = b[0] - f[0], by = b[1] - f[1];
    if (std::fabs(ax * by - ay * bx) < 1e-14) continue;  // f lies on this side
    const double pa = std::atan2(ay, ax);
    double pb = std::atan2(by, bx);
    while (pb < pa) pb += 2 * std::acos(-1.0);
    for (int q = 0; q < 40; ++q) {
      const double phi = 0.5 * (pa + pb) + 0.5 * (pb - pa) * gphi.x[q];
      const double wphi = 0.5 * (pb - pa) * gphi.w[q];
      const double c = std::cos(phi), sn = std::sin(phi);
      // Distance along phi to the side a-b.
      const double ex = bx - ax, ey = by - ay;
      const double rmax = (ax * ey - ay * ex) / (c * ey - sn * ex);
      for (double lo = 0, hi = r0; lo < rmax; lo = hi, hi *= 4) {
        const double top = std::min(hi, rmax);
        for (int p = 0; p < 12; ++p) {
          const double rho = 0.5 * (lo + top) + 0.5 * (top - lo) * grho.x[p];
          const double w = wphi * 0.5 * (top - lo) * grho.w[p] * rho;
          double n[9], ds[9], dt[9];
          shapes(e.nnod, f[0] + rho * c, f[1] + rho * sn, n, ds, dt);
          v3 y = {0, 0, 0}, ys = {0, 0, 0}, yt = {0, 0, 0};
          for (int k = 1; k <= e.nnod; ++k) {
            y = add(y, scale(n[k - 1], e.at(k)));
            ys = add(ys, scale(ds[k - 1], e.at(k)));
            yt = add(yt, scale(dt[k - 1], e.at(k)));
          }
          const v3 nn = cross(ys, yt);
          const double jac = norm(nn);
          vec3r vn;
          for (int i = 0; i < 3; ++i) vn(i + 1) = nn[i] / jac;
          const double xf[3] = {y[0], y[1], y[2]};
          eval_kernels(m, px, xf, vn, ko);
          for (int k = 0; k < e.nnod; ++k)
            for (int i = m.lo; i <= m.hi; ++i)
              for (int j = m.lo; j <= m.hi; ++j) h[k][i - 1][j - 1] += w * jac * n[k] * ko.t(i, j);
        }
      }
    }
  }
  return h;
}

// Limits from both sides of the surface.  Near an edge of the element
// through the foot point the one-sided integrals approach their limits like
// a e + b e ln e; three distances fix the limit and both coefficients.
struct limits {
  blocks mean, jump;
};
cplx extrapolate(const double eps[3], const cplx val[3]) {
  // Solve s + a e + b e ln e = val at the three distances (Cramer).
  double m[3][3];
  for (int r = 0; r < 3; ++r) {
    m[r][0] = 1;
    m[r][1] = eps[r];
    m[r][2] = eps[r] * std::log(eps[r]);
  }
  auto det = [](double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  cplx s = 0;
  for (int part = 0; part < 2; ++part) {
    double mm[3][3];
    for (int r = 0; r < 3; ++r) {
      mm[r][0] = part == 0 ? val[r].real() : val[r].imag();
      mm[r][1] = m[r][1];
      mm[r][2] = m[r][2];
    }
    (part == 0 ? s.real(det(mm) / d) : s.imag(det(mm) / d));
  }
  return s;
}
limits one_sided_limits(const medium_s& m, const element& e, v3 p, std::array<double, 2> f) {
  const v3 un = scale(1 / norm(normal), normal);
  const double eps[3] = {1e-3, 5e-4, 2.5e-4};
  auto at = [&](double s) { return polar_integral(m, e, add(p, scale(s, un)), f, std::fabs(s) / 4); };
  blocks hp[3], hm[3];
  for (int r = 0; r < 3; ++r) {
    hp[r] = at(eps[r]);
    hm[r] = at(-eps[r]);
  }
  limits l{blocks(e.nnod), blocks(e.nnod)};
  for (int k = 0; k < e.nnod; ++k)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        cplx mean[3], jump[3];
        for (int r = 0; r < 3; ++r) {
          mean[r] = (hp[r][k][i][j] + hm[r][k][i][j]) / 2.0;
          jump[r] = hp[r][k][i][j] - hm[r][k][i][j];
        }
        l.mean[k][i][j] = extrapolate(eps, mean);
        l.jump[k][i][j] = extrapolate(eps, jump);
      }
  return l;
}

// The extrapolated limits are good to a few 1e-6 near element corners.
const double kTol = 1e-5;

void expect_block(const medium_s& m, const std::array<std::array<cplx, 4>, 4>& got_mean,
                  const std::array<std::array<cplx, 4>, 4>& want_mean,
                  const std::array<std::array<cplx, 4>, 4>& jump, double shape,
                  const std::string& what) {
  for (int i = m.lo; i <= m.hi; ++i)
    for (int j = m.lo; j <= m.hi; ++j) {
      EXPECT_LT(std::abs(got_mean[i - 1][j - 1] - want_mean[i - 1][j - 1]), kTol)
          << what << " mean " << i << j << " got " << got_mean[i - 1][j - 1] << " want "
          << want_mean[i - 1][j - 1];
      const cplx want_jump = i == j ? 2.0 * shape * free_diag(m, i) : 0.0;
      EXPECT_LT(std::abs(jump[i - 1][j - 1] - want_jump), kTol)
          << what << " jump " << i << j << " got " << jump[i - 1][j - 1];
    }
}

std::array<std::array<cplx, 4>, 4> block_of(const elem_block& h, int k) {
  std::array<std::array<cplx, 4>, 4> b{};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) b[i - 1][j - 1] = h(i, j, k);
  return b;
}

struct named_medium {
  std::string name;
  medium_s m;
};
std::vector<named_medium> media() {
  return {{"viscoelastic", viscoelastic()},
          {"poroelastic", poroelastic()},
          {"water", water()},
          {"bi-potential", bipotential()},
          {"coupled fields", coupled_fields()}};
}

// ----------------------------------------------------------------- tests

TEST(SingularIntegration, CentreNodeMatchesTheLimitsFromBothSides) {
  const element e = quad({-1.0, -0.8}, {1.1, -1.0}, {0.9, 1.0}, {-1.2, 0.9});
  for (const auto& [name, m] : media()) {
    elem_block hel, gel;
    locin(m, e.x, e.y, e.z, hel, gel, 9, 9, 1.0, 2);
    const limits l = one_sided_limits(m, e, e.at(9), natural(9, 9));
    for (int k = 1; k <= 9; ++k)
      expect_block(m, l.mean[k - 1], block_of(hel, k), l.jump[k - 1], k == 9 ? 1.0 : 0.0,
                   name + " node " + std::to_string(k));
  }
}

// Elements around a common node p; for each, the local number of p.
struct fan_member {
  element e;
  int kloc;
};

void check_fan_once(const std::vector<fan_member>& fan, const std::string& what) {
  const v3 p = fan[0].e.at(fan[0].kloc);
  for (const auto& [name, m] : media()) {
    std::array<std::array<cplx, 4>, 4> sum_mean{}, sum_jump{}, sum_sing{};
    for (const fan_member& f : fan) {
      elem_block hel, gel;
      locin(m, f.e.x, f.e.y, f.e.z, hel, gel, f.kloc, f.e.nnod, 1.0, 2);
      const limits l = one_sided_limits(m, f.e, p, natural(f.e.nnod, f.kloc));
      for (int k = 1; k <= f.e.nnod; ++k) {
        if (k != f.kloc) {
          expect_block(m, l.mean[k - 1], block_of(hel, k), l.jump[k - 1], 0.0,
                       what + " " + name + " node " + std::to_string(k));
          continue;
        }
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) {
            sum_mean[i][j] += l.mean[k - 1][i][j];
            sum_jump[i][j] += l.jump[k - 1][i][j];
            sum_sing[i][j] += hel(i + 1, j + 1, k);
          }
      }
    }
    expect_block(m, sum_mean, sum_sing, sum_jump, 1.0, what + " " + name + " shared node");
  }
}

// The same element with its local numbering turned by r corners (the
// surface and its orientation unchanged).
fan_member turned(const fan_member& f, int r) {
  fan_member t = f;
  if (f.e.nnod == 9) {
    for (int j = 1; j <= 8; ++j) t.e.set(j, f.e.at((j - 1 + 2 * r) % 8 + 1));
    if (f.kloc != 9) t.kloc = ((f.kloc - 1 - 2 * r) % 8 + 8) % 8 + 1;
    return t;
  }
  r %= 3;
  const int corner[3] = {1, 2, 3}, side[3] = {4, 5, 6};
  for (int j = 0; j < 3; ++j) {
    t.e.set(corner[j], f.e.at(corner[(j + r) % 3]));
    t.e.set(side[j], f.e.at(side[(j + r) % 3]));
  }
  const bool at_corner = f.kloc <= 3;
  const int idx = ((f.kloc - (at_corner ? 1 : 4) - r) % 3 + 3) % 3;
  t.kloc = (at_corner ? corner : side)[idx];
  return t;
}

void check_fan(const std::vector<fan_member>& fan0, const std::string& what0) {
  // Every local position of the shared node in every element kind.
  for (int r = 0; r < 4; ++r) {
    std::vector<fan_member> fan;
    for (const fan_member& f : fan0) fan.push_back(turned(f, r));
    const std::string what = what0 + " turn " + std::to_string(r);
    const v3 p = fan[0].e.at(fan[0].kloc);
    for (const fan_member& f : fan) ASSERT_LT(norm(add(f.e.at(f.kloc), scale(-1, p))), 1e-14) << what;
    check_fan_once(fan, what);
  }
}

TEST(SingularIntegration, CornerNodeOfAFanMatchesTheLimitsFromBothSides) {
  // Two quadrilaterals and two triangles around the origin of the plane,
  // the node at different local corners.
  const element q1 = quad({0.9, 1.0}, {-0.2, 1.1}, {0, 0}, {1.0, -0.1});   // node 5
  const element t1 = triangle({-1.0, 0.5}, {0, 0}, {-0.2, 1.1});             // node 2
  const element q2 = quad({0, 0}, {-1.0, 0.5}, {-1.1, -0.7}, {-0.1, -1.0});  // node 1
  const element t3 = triangle({-0.1, -1.0}, {1.0, -0.1}, {0, 0});            // node 3
  check_fan({{q1, 5}, {t1, 2}, {q2, 1}, {t3, 3}}, "corner");
}

TEST(SingularIntegration, MidSideNodeOfTwoElementsMatchesTheLimitsFromBothSides) {
  // A quadrilateral above and a triangle below the side from (-1, 0) to
  // (1, 0), whose middle node is the origin.
  const element q = quad({-1, 0}, {1, 0}, {1.1, 1.0}, {-0.9, 1.2});   // node 2
  const element t = triangle({1, 0}, {-1, 0}, {0.2, -1.0});           // node 4
  check_fan({{q, 2}, {t, 4}}, "mid-side");
}

TEST(SingularIntegration, MovedCollocationPointMatchesTheLimitsFromBothSides) {
  const element q = quad({-1.0, -0.8}, {1.1, -1.0}, {0.9, 1.0}, {-1.2, 0.9});
  const element t = triangle({1.0, 0.1}, {-0.3, 1.0}, {-0.5, -0.7});
  struct moved {
    const element* e;
    double s, r;
  };
  for (const moved& mv : {moved{&q, 0.35, -0.6}, moved{&t, 0.2, 0.55}}) {
    const element& e = *mv.e;
    double n[9], ds[9], dt[9];
    shapes(e.nnod, mv.s, mv.r, n, ds, dt);
    v3 p = {0, 0, 0};
    for (int k = 1; k <= e.nnod; ++k) p = add(p, scale(n[k - 1], e.at(k)));
    const double xp[3] = {p[0], p[1], p[2]};
    for (const auto& [name, m] : media()) {
      elem_block hel, gel;
      locin1te(m, e.x, e.y, e.z, hel, gel, xp, mv.s, mv.r, n, 1.0, 2, e.nnod);
      const limits l = one_sided_limits(m, e, p, {mv.s, mv.r});
      for (int k = 1; k <= e.nnod; ++k)
        expect_block(m, l.mean[k - 1], block_of(hel, k), l.jump[k - 1], n[k - 1],
                     name + " nnod " + std::to_string(e.nnod) + " node " + std::to_string(k));
    }
  }
}

TEST(SingularIntegration, PointOnASideOfTwoElementsMatchesTheLimitsFromBothSides) {
  // The quadrilateral and the triangle of the mid-side test share the side
  // from (-1, 0) to (1, 0); the point (0.4, 0) lies on it, at no node:
  // (0.4, -1) of the quadrilateral, (L1, L2) = (0.7, 0.3) of the triangle.
  // Each element is integrated as at an interior point on its boundary.
  // A node off the side has its own limits; the three nodes of the side
  // (quadrilateral 1, 2, 3 = triangle 2, 4, 1) have the limits of the two
  // elements together, the free term weighted by the shape value there.
  const element q = quad({-1, 0}, {1, 0}, {1.1, 1.0}, {-0.9, 1.2});
  const element t = triangle({1, 0}, {-1, 0}, {0.2, -1.0});
  const v3 p = plane(0.4, 0.0);
  const double xp[3] = {p[0], p[1], p[2]};
  struct member {
    const element* e;
    double s, r;
    int side_nodes[3];  // local numbers of (-1, 0), (0, 0), (1, 0)
  };
  const member members[2] = {{&q, 0.4, -1.0, {1, 2, 3}}, {&t, 0.7, 0.3, {2, 4, 1}}};
  for (const auto& [name, m] : media()) {
    std::array<std::array<std::array<cplx, 4>, 4>, 3> sum_mean{}, sum_jump{}, sum_sing{};
    double side_shape[3] = {};
    for (const member& mb : members) {
      const element& e = *mb.e;
      double n[9], ds[9], dt[9];
      shapes(e.nnod, mb.s, mb.r, n, ds, dt);
      elem_block hel, gel;
      locin1te(m, e.x, e.y, e.z, hel, gel, xp, mb.s, mb.r, n, 1.0, 2, e.nnod);
      const limits l = one_sided_limits(m, e, p, {mb.s, mb.r});
      for (int k = 1; k <= e.nnod; ++k) {
        int on_side = -1;
        for (int j = 0; j < 3; ++j)
          if (mb.side_nodes[j] == k) on_side = j;
        if (on_side < 0) {
          expect_block(m, l.mean[k - 1], block_of(hel, k), l.jump[k - 1], 0.0,
                       name + " nnod " + std::to_string(e.nnod) + " node " + std::to_string(k));
          continue;
        }
        side_shape[on_side] = n[k - 1];
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) {
            sum_mean[on_side][i][j] += l.mean[k - 1][i][j];
            sum_jump[on_side][i][j] += l.jump[k - 1][i][j];
            sum_sing[on_side][i][j] += hel(i + 1, j + 1, k);
          }
      }
    }
    for (int j = 0; j < 3; ++j)
      expect_block(m, sum_mean[j], sum_sing[j], sum_jump[j], side_shape[j], name + " side node " + std::to_string(j));
  }
}

TEST(SingularIntegration, ReversedNormalNegatesTractionsOnly) {
  const element e = quad({-1.0, -0.8}, {1.1, -1.0}, {0.9, 1.0}, {-1.2, 0.9});
  const element t = triangle({1.0, 0.1}, {-0.3, 1.0}, {-0.5, -0.7});
  for (const auto& [name, m] : media()) {
    for (const element* el : {&e, &t}) {
      elem_block h0, g0;
      locin(m, el->x, el->y, el->z, h0, g0, 2, el->nnod, 1.0, 2);
      for (auto [sgim, iori] : {std::pair{-1.0, 2}, std::pair{1.0, 1}, std::pair{-1.0, 1}}) {
        elem_block h, g;
        locin(m, el->x, el->y, el->z, h, g, 2, el->nnod, sgim, iori);
        const double s = sgim * (iori == 1 ? -1 : 1);
        for (int i = 0; i < 144; ++i) {
          EXPECT_EQ(g.v[i], g0.v[i]) << name;
          EXPECT_LT(std::abs(h.v[i] - s * h0.v[i]), 1e-15 * (1 + std::abs(h0.v[i]))) << name;
        }
      }
    }
  }
}

// ------------------------------------------------------- rigid-body motion

// The closed surface of a box meshed with 2 x 2 nine-node quadrilaterals per
// face, split unevenly (at 0.35 of each edge) so that no node sees a
// symmetric neighbourhood; normals pointing out of the box; nodes shared by
// position.
struct cube_mesh {
  farray<double, 1> x, y, z;
  farray<int, 1> nconec;
  farray<int, 2> kconec;
  std::vector<v3> nodes;
  int ne = 0;
};

int node_at(std::vector<v3>& nodes, v3 p) {
  for (std::size_t k = 0; k < nodes.size(); ++k)
    if (norm({nodes[k][0] - p[0], nodes[k][1] - p[1], nodes[k][2] - p[2]}) < 1e-9) return int(k) + 1;
  nodes.push_back(p);
  return int(nodes.size());
}

void build_cube(cube_mesh& c, v3 corner, v3 sides) {
  // Each face: origin and two edge directions whose cross product points out.
  const v3 o = corner;
  const v3 X = {sides[0], 0, 0}, Y = {0, sides[1], 0}, Z = {0, 0, sides[2]};
  const double cut[3] = {0, 0.35, 1};
  const std::array<std::array<v3, 3>, 6> faces = {{{o, Y, X},
                                                   {add(o, Z), X, Y},
                                                   {o, X, Z},
                                                   {add(o, Y), Z, X},
                                                   {o, Z, Y},
                                                   {add(o, X), Y, Z}}};
  std::vector<std::array<int, 9>> elems;
  const double xi[9] = {-1, 0, 1, 1, 1, 0, -1, -1, 0}, eta[9] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
  for (const auto& f : faces)
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        std::array<int, 9> el{};
        for (int k = 0; k < 9; ++k) {
          const double u = cut[a] + (cut[a + 1] - cut[a]) * (1 + xi[k]) / 2;
          const double v = cut[b] + (cut[b + 1] - cut[b]) * (1 + eta[k]) / 2;
          el[k] = node_at(c.nodes, add(f[0], add(scale(u, f[1]), scale(v, f[2]))));
        }
        elems.push_back(el);
      }
  c.ne = int(elems.size());
  const int nn = int(c.nodes.size());
  c.x.allocate("x", nn);
  c.y.allocate("y", nn);
  c.z.allocate("z", nn);
  for (int k = 1; k <= nn; ++k) {
    c.x(k) = c.nodes[k - 1][0];
    c.y(k) = c.nodes[k - 1][1];
    c.z(k) = c.nodes[k - 1][2];
  }
  c.nconec.allocate("nconec", c.ne);
  c.kconec.allocate("kconec", 9, c.ne);
  for (int e = 1; e <= c.ne; ++e) {
    c.nconec(e) = 9;
    for (int k = 1; k <= 9; ++k) c.kconec(k, e) = elems[e - 1][k - 1];
  }
}

// Free term plus the sum over the surface of the traction-kernel blocks of
// every node, for the collocation node `nodo`; iori 1 integrates the
// domain outside the cube.
std::array<std::array<cplx, 3>, 3> rigid_body_sum(const cube_mesh& c, const medium_s& m, int nodo,
                                                  int iori) {
  const double xp[3] = {c.x(nodo), c.y(nodo), c.z(nodo)};
  const int sign = iori == 1 ? -1 : 1;
  farray<int, 3> ke;
  ke.allocate("ke", 20, nodo, 2);
  int nf = 0;
  for (int e = 1; e <= c.ne; ++e)
    for (int k = 1; k <= 9; ++k)
      if (c.kconec(k, e) == nodo) ke(++nf, nodo, 1) = sign * e;
  std::array<std::array<cplx, 3>, 3> sum{};
  bool free_term_added = false;
  nearsing_work work;
  for (int e = 1; e <= c.ne; ++e) {
    double xe[9], ye[9], ze[9];
    int kloc = 0;
    for (int k = 1; k <= 9; ++k) {
      const int q = c.kconec(k, e);
      xe[k - 1] = c.x(q);
      ye[k - 1] = c.y(q);
      ze[k - 1] = c.z(q);
      if (q == nodo) kloc = k;
    }
    elem_block hel, gel;
    if (kloc > 0) {
      locin(m, xe, ye, ze, hel, gel, kloc, 9, 1.0, iori);
      if (!free_term_added) {
        tlibredp(m.xnu, m.jota, c.x, c.y, c.z, c.nconec, c.kconec, m.ktdom, nodo, kloc, nf, ke, 1, symmetry_planes{}, hel);
        free_term_added = true;
      }
    } else {
      extelldp(m, xp, xe, ye, ze, hel, gel, 9, 1.0, iori, work);
    }
    for (int k = 1; k <= 9; ++k)
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) sum[i - 1][j - 1] += hel(i, j, k);
  }
  return sum;
}

TEST(SingularIntegration, RigidBodyMotionOfAClosedBox) {
  // Static limit of the viscoelastic kernel (wave numbers of 1e-7): a rigid
  // translation gives no traction, so the free term plus the row sums of the
  // traction kernel vanish for the domain inside the surface and give the
  // identity for the domain outside it.
  medium_s m = viscoelastic();
  m.xkd(1) = {1e-7, -1e-9};
  m.xkd(3) = {2e-7, -2e-9};
  cube_mesh c;
  const v3 o = {0.5, 0.7, -0.4};
  build_cube(c, o, {1.0, 1.3, 0.8});
  struct probe {
    std::string name;
    v3 at;
  };
  // Positions along the x and y edges from the corner o (z = -0.4 is the
  // bottom face).
  const double x1 = 0.5 + 0.35, xm = 0.5 + 0.175, y1 = 0.7 + 0.35 * 1.3, ym = 0.7 + 0.175 * 1.3;
  const std::vector<probe> probes = {
      {"box corner", o},
      {"element corner on an edge", {x1, 0.7, -0.4}},
      {"mid-side node on an edge", {xm, 0.7, -0.4}},
      {"element corner on a face", {x1, y1, -0.4}},
      {"mid-side node on a face", {x1, ym, -0.4}},
      {"centre node", {xm, ym, -0.4}},
  };
  for (const probe& p : probes) {
    std::vector<v3> nodes = c.nodes;
    const int nodo = node_at(nodes, p.at);
    ASSERT_LE(nodo, int(c.nodes.size())) << p.name;
    for (int iori : {2, 1}) {
      const auto s = rigid_body_sum(c, m, nodo, iori);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          const double want = (iori == 1 && i == j) ? 1.0 : 0.0;
          EXPECT_LT(std::abs(s[i][j] - want), 1e-7)
              << p.name << (iori == 1 ? " outside " : " inside ") << i + 1 << j + 1 << " " << s[i][j];
        }
    }
  }
}

TEST(SingularIntegration, RigidBodyMotionOfACurvedClosedSurface) {
  // The box mesh with every node moved radially onto an ellipsoid about the
  // box centre: curved elements meeting at slight kinks, the free terms of
  // the discrete surface at non-right angles.
  medium_s m = viscoelastic();
  m.xkd(1) = {1e-7, -1e-9};
  m.xkd(3) = {2e-7, -2e-9};
  cube_mesh c;
  const v3 o = {0.5, 0.7, -0.4}, sides = {1.0, 1.3, 0.8};
  build_cube(c, o, sides);
  const v3 centre = add(o, scale(0.5, sides));
  for (int k = 1; k <= int(c.nodes.size()); ++k) {
    const v3 d = {c.x(k) - centre[0], c.y(k) - centre[1], c.z(k) - centre[2]};
    const double q = std::sqrt(d[0] * d[0] / 0.36 + d[1] * d[1] / 0.49 + d[2] * d[2] / 0.25);
    c.x(k) = centre[0] + d[0] / q;
    c.y(k) = centre[1] + d[1] / q;
    c.z(k) = centre[2] + d[2] / q;
  }
  // A former box corner, nodes on an edge and a face, and a centre node.
  for (int nodo : {1, 2, 3, 5, 9}) {
    for (int iori : {2, 1}) {
      const auto s = rigid_body_sum(c, m, nodo, iori);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          const double want = (iori == 1 && i == j) ? 1.0 : 0.0;
          EXPECT_LT(std::abs(s[i][j] - want), 1e-6)
              << "node " << nodo << (iori == 1 ? " outside " : " inside ") << i + 1 << j + 1
              << " " << s[i][j];
        }
    }
  }
}

TEST(SingularIntegration, ThreadsComputeTheSameBlocks) {
  // Every node of a quadrilateral and a moved point, for every medium, once
  // serially and once by several threads at a time: bit for bit the same.
  const element e = quad({-1.0, -0.8}, {1.1, -1.0}, {0.9, 1.0}, {-1.2, 0.9});
  const std::vector<named_medium> ms = media();
  const int ncase = int(ms.size()) * 10;
  auto run = [&](int c, elem_block& h, elem_block& g) {
    const medium_s& m = ms[c / 10].m;
    const int kloc = c % 10;
    if (kloc > 0) {
      locin(m, e.x, e.y, e.z, h, g, kloc, 9, 1.0, 2);
      return;
    }
    double n[9], ds[9], dt[9];
    shapes(9, 0.2, -0.3, n, ds, dt);
    double xp[3] = {0, 0, 0};
    for (int k = 0; k < 9; ++k) {
      xp[0] += n[k] * e.x[k];
      xp[1] += n[k] * e.y[k];
      xp[2] += n[k] * e.z[k];
    }
    locin1te(m, e.x, e.y, e.z, h, g, xp, 0.2, -0.3, n, 1.0, 2, 9);
  };
  std::vector<elem_block> hs(ncase), gs(ncase), hp(ncase), gp(ncase);
  for (int c = 0; c < ncase; ++c) run(c, hs[c], gs[c]);
#pragma omp parallel for schedule(dynamic, 1) num_threads(4)
  for (int c = 0; c < ncase; ++c) run(c, hp[c], gp[c]);
  for (int c = 0; c < ncase; ++c)
    for (int i = 0; i < 144; ++i) {
      EXPECT_EQ(hs[c].v[i], hp[c].v[i]) << c;
      EXPECT_EQ(gs[c].v[i], gp[c].v[i]) << c;
    }
}

}  // namespace
}  // namespace zk
