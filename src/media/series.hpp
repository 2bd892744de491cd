// Auxiliary functions of the exponential kernels and their power series.
//
// Every wave of a kernel enters through a few functions of z = -i k r whose
// closed forms in E = exp(z) carry terms in 1/z^3 and 1/z^4 that cancel when
// |z| is small.  There each function is summed from its Taylor series
//
//     S(z) = sum_{m >= 0} c_m z^m / m!,
//
// one group of functions of the same argument in one loop.  The loop stops
// when every function of the group has converged; a group that has not
// converged by its last term, or whose |z| is above the switch value, is
// evaluated by the closed forms.
//
//   S1: c_m = (m+2)/((m+1)(m+3))   (E-1)/z^3 + (E-1/2)/z - E/z^2
//   S2: c_m = m/((m+1)(m+3))       3(E-1)/z^3 + (E+1/2)/z - 3E/z^2
//   S3: c_m = 1/((m+1)(m+3))       E/z^2 - (E-1)/z^3 - 1/(2z)
//   S4: c_m = 1/(m+1)              (E-1)/z
//   S5: c_m = 1/(m+2)              (E(z-1) + 1)/z^2
//   S6: c_m = 1/(m+4)              (E(z^3 - 3z^2 + 6z - 6) + 6)/z^4
//   S7: c_m = 1/((m+2)(m+4))       (S5 - S6)/2
//   S8: c_m = (m-1)/((m+2)(m+4))   (5 S6 - 3 S5)/2
#pragma once

#include <array>
#include <complex>

namespace zk::series {

using cplx = std::complex<double>;

// Argument z = -i k r of one wave.
inline cplx zarg(cplx k, double r) { return cplx(k.imag() * r, -k.real() * r); }

// ------------------------------------------------------------ closed forms

// 1/z as conj(z)/|z|^2: one real division instead of the library's scaled
// complex division.  The closed forms are used only for |z| of order 0.1
// and above, far from where |z|^2 could underflow or overflow.
inline cplx reciprocal(cplx z) {
  const double s = 1.0 / (z.real() * z.real() + z.imag() * z.imag());
  return cplx(z.real() * s, -z.imag() * s);
}

struct closed {
  cplx z, e;       // z and exp(z)
  cplx i1, i2, i3;  // 1/z, 1/z^2, 1/z^3
  explicit closed(cplx zz) : z(zz), e(std::exp(zz)) {
    i1 = reciprocal(z);
    i2 = i1 * i1;
    i3 = i2 * i1;
  }
  cplx s1() const { return (e - 1.0) * i3 + (e - 0.5) * i1 - e * i2; }
  cplx s2() const { return 3.0 * (e - 1.0) * i3 + (e + 0.5) * i1 - 3.0 * e * i2; }
  cplx s3() const { return e * i2 - (e - 1.0) * i3 - 0.5 * i1; }
  cplx s4() const { return (e - 1.0) * i1; }
  cplx s5() const { return (e * (z - 1.0) + 1.0) * i2; }
  cplx s6() const {
    const cplx z2 = z * z;
    return (e * (z2 * z - 3.0 * z2 + 6.0 * z - 6.0) + 6.0) * (i2 * i2);
  }
  // S7 and S8 from S5 and S6, or from S5 and S6 already at hand.
  static cplx s7(cplx s5, cplx s6) { return (s5 - s6) / 2.0; }
  static cplx s8(cplx s5, cplx s6) { return (5.0 * s6 - 3.0 * s5) / 2.0; }
  cplx s7() const { return s7(s5(), s6()); }
  cplx s8() const { return s8(s5(), s6()); }
};

// ------------------------------------------------------------------ series

// How a kernel sums its series.
struct rule {
  double switch_at;  // the series is used when |z| <= switch_at
  int last_m;        // the last term of the loop
  double tol;        // convergence tolerance on |term| / |partial sum|
  bool strict;       // the test passes when the ratio is < tol (else <= tol)
  int first_tested;  // the first m after which the test is made
};

// True when the term of one function is small against its partial sum,
// |term| / |sum| compared with the tolerance (as squared moduli, which
// avoids two square roots per test).  A term that is exactly zero (z = 0,
// the static limit) has converged; a nonzero term against a zero sum has
// not.
inline bool converged(cplx term, cplx sum, const rule& ru) {
  if (term == cplx(0.0, 0.0)) return true;
  const double t2 = std::norm(term), s2 = ru.tol * ru.tol * std::norm(sum);
  return ru.strict ? t2 < s2 : t2 <= s2;
}

// |z| <= s, decided exactly as by the modulus std::abs(z) but without its
// hypot call where |z|^2 is clearly on one side of s^2 (its rounding error
// is a few units in the last place, far inside the band left to hypot).
inline bool within_switch(cplx z, double s) {
  const double n = z.real() * z.real() + z.imag() * z.imag(), s2 = s * s;
  if (n < s2 * (1.0 - 1e-12)) return true;
  if (n > s2 * (1.0 + 1e-12)) return false;
  return std::abs(z) <= s;
}

// 1/m for the running term z^m/m!.
inline constexpr int kMaxTerms = 201;
inline constexpr auto inv_m = [] {
  std::array<double, kMaxTerms> t{};
  for (int m = 1; m < kMaxTerms; ++m) t[m] = 1.0 / m;
  return t;
}();

// Adds the terms of order m of a group (coefficients c, q = z^m/m!) to its
// sums; true when every function of the group has passed its test.
template <int N, class C>
[[gnu::always_inline]] inline bool add_terms(int m, cplx q, const C& c, std::array<cplx, N>& sum,
                                             const rule& ru) {
  bool all = m >= ru.first_tested;
  for (int k = 0; k < N; ++k) {
    const cplx term = c[k] * q;
    sum[k] += term;
    if (all) all = converged(term, sum[k], ru);
  }
  return all;
}

// Sums the group of N functions whose coefficients of order m are coef(m)
// (an array of N real or complex numbers).  Returns false when the closed
// forms must be used instead (|z| above the switch, or no convergence).
template <int N, class Coef>
inline bool sum_group(cplx z, const rule& ru, Coef&& coef, std::array<cplx, N>& sum) {
  if (!within_switch(z, ru.switch_at)) return false;
  const rule r = ru;  // a copy: the sums written below cannot alias it
  sum.fill(cplx(0.0, 0.0));
  cplx q(1.0, 0.0);  // z^m / m!
  for (int m = 0; m <= r.last_m; ++m) {
    if (m > 0) q = (q * z) * inv_m[m];
    if (add_terms<N>(m, q, coef(m), sum, r)) return true;
  }
  return false;
}

// One group of a joint summation: its rule, coefficients and sums, and
// whether it is still being summed and whether it converged.
template <int N, class Coef>
struct group_sum {
  rule ru;  // a copy: the sums written below cannot alias it
  Coef coef;
  std::array<cplx, N> sum{};
  bool active = true, ok = false;

  // Adds the term of order m (q = z^m/m!) and tests it.
  void add(int m, cplx q) {
    if (!active) return;
    if (add_terms<N>(m, q, coef(m), sum, ru)) {
      active = false;
      ok = true;
    } else if (m == ru.last_m) {
      active = false;
    }
  }
};

// Two groups of functions of the same argument summed in one loop over the
// powers z^m/m!: each group keeps its own rule and stops at its own term,
// so both end with exactly the sums that sum_group gives them one at a
// time.  The caller has checked that |z| is within both switch values.
template <class G1, class G2>
inline void sum_two_groups(cplx z, G1& g1, G2& g2) {
  cplx q(1.0, 0.0);
  for (int m = 0; g1.active || g2.active; ++m) {
    if (m > 0) q = (q * z) * inv_m[m];
    g1.add(m, q);
    g2.add(m, q);
  }
}

// Two groups of functions of one argument z, each summed by its series when
// wanted and |z| is within its rule's switch value; ok tells which series
// were used (the others are left to the closed forms).
template <int N1, int N2>
struct joint_sums {
  std::array<cplx, N1> s1{};
  std::array<cplx, N2> s2{};
  bool ok1 = false, ok2 = false;
};

template <int N1, int N2, class Coef1, class Coef2>
inline joint_sums<N1, N2> sum_joint(cplx z, bool want1, const rule& r1, Coef1 c1, bool want2,
                                    const rule& r2, Coef2 c2) {
  if (!want1 || !want2) {  // one group alone
    joint_sums<N1, N2> r;
    if (want1) r.ok1 = sum_group<N1>(z, r1, c1, r.s1);
    if (want2) r.ok2 = sum_group<N2>(z, r2, c2, r.s2);
    return r;
  }
  group_sum<N1, Coef1> g1{r1, c1};
  group_sum<N2, Coef2> g2{r2, c2};
  g1.active = want1 && within_switch(z, r1.switch_at);
  g2.active = want2 && within_switch(z, r2.switch_at);
  sum_two_groups(z, g1, g2);
  return {g1.sum, g2.sum, g1.ok, g2.ok};
}

// ------------------------------------------------ coefficient tables

// Table of coefficients c_0 .. c_{N-1} built at compile time.
template <int N, class F>
constexpr std::array<double, N> table(F f) {
  std::array<double, N> t{};
  for (int m = 0; m < N; ++m) t[m] = f(m);
  return t;
}

// Single-precision coefficients of the viscoelastic kernels: each
// reciprocal and each stated product is rounded to single precision and
// then widened.
constexpr float recip_f(int a, int b) { return 1.0f / static_cast<float>(a * b); }

inline constexpr int kFundexTerms = 201;  // m = 0 .. 200
inline constexpr int kFundloTerms = 101;  // m = 0 .. 100

// g_m = 1/((3+m)(1+m)); S1: (2+m) g_m; S2: m g_m; -S3: -g_m.
inline constexpr auto fx_g = table<kFundexTerms>([](int m) -> double { return recip_f(3 + m, 1 + m); });
inline constexpr auto fx_s1 = table<kFundexTerms>(
    [](int m) -> double { return static_cast<float>(2 + m) * recip_f(3 + m, 1 + m); });
inline constexpr auto fx_s2 = table<kFundexTerms>(
    [](int m) -> double { return static_cast<float>(m) * recip_f(3 + m, 1 + m); });

// w_m = 1/((2+m)(4+m)); S6: 1/(4+m); -S8: -(m-1) w_m; 2 S7: 2/((2+m)(4+m)).
inline constexpr auto fl_w = table<kFundloTerms>([](int m) -> double { return recip_f(2 + m, 4 + m); });
inline constexpr auto fl_s6 = table<kFundloTerms>([](int m) -> double { return 1.0f / static_cast<float>(4 + m); });
inline constexpr auto fl_ms8 = table<kFundloTerms>(
    [](int m) -> double { return -(static_cast<float>(m - 1) * recip_f(2 + m, 4 + m)); });
inline constexpr auto fl_2s7 = table<kFundloTerms>(
    [](int m) -> double { return 2.0f / static_cast<float>((2 + m) * (4 + m)); });

// Double-precision coefficients of the poroelastic kernels (m = 0 .. 100).
inline constexpr int kPoroTerms = 101;
inline constexpr auto pd_s1 = table<kPoroTerms>([](int m) { return (m + 2.0) / ((m + 1.0) * (m + 3.0)); });
inline constexpr auto pd_s2 = table<kPoroTerms>([](int m) { return m / ((m + 1.0) * (m + 3.0)); });
inline constexpr auto pd_s3 = table<kPoroTerms>([](int m) { return 1.0 / ((m + 1.0) * (m + 3.0)); });
inline constexpr auto pd_s4 = table<kPoroTerms>([](int m) { return 1.0 / (m + 1.0); });
inline constexpr auto pd_s5 = table<kPoroTerms>([](int m) { return 1.0 / (m + 2.0); });
inline constexpr auto pd_s6 = table<kPoroTerms>([](int m) { return 1.0 / (m + 4.0); });
inline constexpr auto pd_s7 = table<kPoroTerms>([](int m) { return 1.0 / ((m + 2.0) * (m + 4.0)); });
inline constexpr auto pd_s8 = table<kPoroTerms>([](int m) { return (m - 1.0) / ((m + 2.0) * (m + 4.0)); });

// The four rules of the kernels.
inline constexpr rule fundex_rule{static_cast<double>(0.4f), 200, 1e-10, false, 1};
inline constexpr rule fundlo_rule{static_cast<double>(0.4f), 100, 1e-10, false, 2};
inline constexpr rule sfnosing_rule{0.25, 100, static_cast<double>(1e-8f), true, 1};
inline constexpr rule sfsing_rule{0.5, 100, static_cast<double>(1e-8f), true, 1};
static_assert(fundex_rule.last_m < kMaxTerms && fundlo_rule.last_m < kFundloTerms &&
              sfnosing_rule.last_m < kPoroTerms && sfsing_rule.last_m < kPoroTerms);

}  // namespace zk::series
