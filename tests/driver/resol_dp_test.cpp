#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "driver/driver.hpp"

extern "C" {
void zgetrf_(const int* m, const int* n, std::complex<double>* a, const int* lda, int* ipiv, int* info);
void zgetrs_(const char* trans, const int* n, const int* nrhs, const std::complex<double>* a, const int* lda,
             const int* ipiv, std::complex<double>* b, const int* ldb, int* info, std::size_t trans_len);
}

namespace zk {
namespace {

farray<cplx, 2> random_matrix(int n, int m, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  farray<cplx, 2> a;
  a.allocate("a", n, m);
  for (int j = 1; j <= m; ++j)
    for (int i = 1; i <= n; ++i) a(i, j) = cplx(u(gen), u(gen));
  return a;
}

farray<cplx, 2> copy_of(const farray<cplx, 2>& a) {
  farray<cplx, 2> c;
  c.allocate("c", a.extent(1), a.extent(2));
  for (std::int64_t j = 1; j <= a.extent(2); ++j)
    for (std::int64_t i = 1; i <= a.extent(1); ++i) c(i, j) = a(i, j);
  return c;
}

// The system in other units: row i times 10^p(i), column j times
// 10^p(j + 3), the powers p running over -10..10.
void change_units(farray<cplx, 2>& a) {
  const int n = static_cast<int>(a.extent(1));
  auto power = [](int k) { return std::pow(10.0, (7 * k) % 21 - 10); };
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) a(i, j) *= power(i) * power(j + 3);
}

// The last row replaced by a combination of the others with coefficients
// that are not round numbers, plus `off` times a row of its own: singular
// to working precision for off = 0, though rounding leaves every pivot
// non-zero.
farray<cplx, 2> dependent_rows(int n, double off) {
  farray<cplx, 2> a = random_matrix(n, n, 11);
  const farray<cplx, 2> c = random_matrix(n, 1, 12), own = random_matrix(1, n, 13);
  for (int j = 1; j <= n; ++j) {
    cplx s = off * own(1, j);
    for (int i = 1; i < n; ++i) s += c(i, 1) * a(i, j);
    a(n, j) = s;
  }
  return a;
}

// The smallest relative pivot of a factored copy, every pivot that can be
// below 1e-3 measured.
double smallest_relative_pivot(const farray<cplx, 2>& a) {
  farray<cplx, 2> lu = copy_of(a);
  const int n = static_cast<int>(a.extent(1));
  std::vector<int> ipiv(static_cast<std::size_t>(n));
  int info = -1;
  zgetrf_(&n, &n, lu.data(), &n, ipiv.data(), &info);
  EXPECT_EQ(info, 0);
  return weakest_pivot(lu.data(), n, n, 1e-3).ratio;
}

// Returns x solving a x = b by the solver under test, checked against the
// residual of the original system.
TEST(ResolDp, SolvesSeveralRightHandSidesToRounding) {
  const int n = 37, nrhs = 3;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1, 1);
  farray<cplx, 2> a, a0, b, x;
  a.allocate("a", n, n);
  a0.allocate("a0", n, n);
  b.allocate("b", n, nrhs + 1);  // one more column than solved
  x.allocate("x", n, nrhs + 1);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) a0(i, j) = a(i, j) = cplx(u(gen), u(gen)) + (i == j ? cplx(3, 1) : cplx());
  for (int k = 1; k <= nrhs + 1; ++k)
    for (int i = 1; i <= n; ++i) x(i, k) = cplx(u(gen), u(gen));
  for (int k = 1; k <= nrhs + 1; ++k)
    for (int i = 1; i <= n; ++i) {
      cplx s;
      for (int j = 1; j <= n; ++j) s += a0(i, j) * x(j, k);
      b(i, k) = s;
    }
  const cplx untouched = b(5, nrhs + 1);
  resol_dp(a, b, n, n, nrhs, n);
  for (int k = 1; k <= nrhs; ++k)
    for (int i = 1; i <= n; ++i) EXPECT_LT(std::abs(b(i, k) - x(i, k)), 1e-12);
  EXPECT_EQ(b(5, nrhs + 1), untouched);
}

// The test for a singular system leaves the solution of a regular one as
// zgetrf and zgetrs give it, in every bit, in any units.
TEST(ResolDp, RegularSolutionIsThatOfZgetrfAndZgetrs) {
  const int n = 40, nrhs = 2;
  for (bool other_units : {false, true}) {
    SCOPED_TRACE(other_units ? "rows and columns scaled by 1e-10 to 1e10" : "as drawn");
    farray<cplx, 2> a = random_matrix(n, n, 5);
    if (other_units) change_units(a);
    farray<cplx, 2> b = random_matrix(n, nrhs, 6);
    farray<cplx, 2> lu = copy_of(a), x = copy_of(b);
    std::vector<int> ipiv(static_cast<std::size_t>(n));
    int info = -1;
    zgetrf_(&n, &n, lu.data(), &n, ipiv.data(), &info);
    ASSERT_EQ(info, 0);
    zgetrs_("N", &n, &nrhs, lu.data(), &n, ipiv.data(), x.data(), &n, &info, 1);
    resol_dp(a, b, n, n, nrhs, n);
    for (int k = 1; k <= nrhs; ++k)
      for (int i = 1; i <= n; ++i) EXPECT_EQ(b(i, k), x(i, k)) << i << " " << k;
  }
}

// The last row a combination of the others: the pivot where it shows is
// rounding (about 1e-16 of the terms that formed it) in any units.  With
// 1e-6 of a row of its own added, that pivot is about 1e-6 of the
// combination's terms (some ten entries of size 0.5 in sum), whatever the
// units, and the system is solved.
TEST(ResolDp, RelativePivotDoesNotDependOnUnits) {
  for (double off : {0.0, 1e-6}) {
    SCOPED_TRACE("off " + std::to_string(off));
    const farray<cplx, 2> a = dependent_rows(40, off);
    farray<cplx, 2> scaled = copy_of(a);
    change_units(scaled);
    const double here = smallest_relative_pivot(a), there = smallest_relative_pivot(scaled);
    if (off == 0.0) {
      EXPECT_LT(here, 1e-14);
      EXPECT_LT(there, 1e-14);
      continue;
    }
    EXPECT_GT(here, 1e-8);
    EXPECT_LT(here, 1e-6);
    EXPECT_GT(there / here, 1.0 / 3.0);
    EXPECT_LT(there / here, 3.0);
    farray<cplx, 2> b = random_matrix(40, 1, 3);
    resol_dp(scaled, b, 40, 40, 1, 40);
    EXPECT_TRUE(std::isfinite(std::abs(b(40, 1))));
  }
}

// Twelve harmless pivots whose shares of their columns are far smaller
// than that of a pivot of rounding: an upper-triangular block with 1 on
// its diagonal and 1e20 above it (no multiplier forms those pivots, whose
// ratio is 1), then a block whose last row combines the others.  Every
// candidate is measured, so the pivot of rounding behind them is found.
TEST(ResolDp, PivotOfRoundingBehindManyHarmlessCandidatesIsFound) {
  const int harmless = 13, rest = 17, n = harmless + rest;
  const farray<cplx, 2> block = dependent_rows(rest, 0.0), top = random_matrix(harmless, rest, 21);
  farray<cplx, 2> a;
  a.allocate("a", n, n);
  for (int j = 1; j <= harmless; ++j)
    for (int i = 1; i <= j; ++i) a(i, j) = i == j ? 1.0 : 1e20;
  for (int j = 1; j <= rest; ++j) {
    for (int i = 1; i <= harmless; ++i) a(i, harmless + j) = top(i, j);
    for (int i = 1; i <= rest; ++i) a(harmless + i, harmless + j) = block(i, j);
  }
  farray<cplx, 2> lu = copy_of(a);
  std::vector<int> ipiv(static_cast<std::size_t>(n));
  int info = -1;
  zgetrf_(&n, &n, lu.data(), &n, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  const std::vector<double> share = pivot_shares(lu.data(), n, n);
  EXPECT_EQ(std::count_if(share.begin(), share.begin() + harmless, [](double s) { return s < 1e-19; }), harmless - 1);
  const weak_pivot weak = weakest_pivot(lu.data(), n, n, 1e-9);
  EXPECT_LT(weak.ratio, 1e-14);
  EXPECT_EQ(weak.column, n);
}

TEST(ResolDpDeath, ZeroPivotStopsWithTheIndex) {
  auto singular = [] {
    farray<cplx, 2> a, b;
    a.allocate("a", 3, 3);
    b.allocate("b", 3, 1);
    a(1, 1) = 1;  // column 2 stays zero
    a(3, 3) = 1;
    resol_dp(a, b, 3, 3, 1, 3);
  };
  EXPECT_EXIT(singular(), testing::ExitedWithCode(1), "STOP SINGULARIDAD EN ZGETRF");
  testing::internal::CaptureStdout();
  EXPECT_EXIT(singular(), testing::ExitedWithCode(1), "");
  testing::internal::GetCapturedStdout();
}

// Refused in any units, with INFO = N + 1 and the pivot's size against
// its terms (below 1e-9); standard output is sent to the error stream so
// that the whole message can be matched in order.
TEST(ResolDpDeath, RowThatCombinesOthersIsRefused) {
  for (bool other_units : {false, true}) {
    SCOPED_TRACE(other_units ? "rows and columns scaled by 1e-10 to 1e10" : "as drawn");
    farray<cplx, 2> a = dependent_rows(40, 0.0);
    if (other_units) change_units(a);
    farray<cplx, 2> lu = copy_of(a);
    std::vector<int> ipiv(40);
    const int n = 40;
    int info = -1;
    zgetrf_(&n, &n, lu.data(), &n, ipiv.data(), &info);
    ASSERT_EQ(info, 0);  // no pivot is exactly zero
    auto solve = [&] {
      std::fflush(stdout);
      dup2(2, 1);
      farray<cplx, 2> b = random_matrix(40, 1, 3);
      resol_dp(a, b, 40, 40, 1, 40);
    };
    EXPECT_EXIT(solve(), testing::ExitedWithCode(1),
                "^ SINGULARIDAD EN ZGETRF, INFO=   41\n"
                " PIVOTE +[0-9]+ DE REDONDEO: SISTEMA SINGULAR A LA PRECISION DE TRABAJO, "
                "PIVOTE RELATIVO= [0-9]\\.[0-9]{3}E-(1[0-9]|[2-9][0-9])\n"
                "STOP SINGULARIDAD EN ZGETRF\n$");
  }
}

TEST(ResolDpDeath, EmptySystemIsAnInvalidArgument) {
  auto empty = [] {
    farray<cplx, 2> a, b;
    a.allocate("a", 0, 0);
    b.allocate("b", 0, 1);
    resol_dp(a, b, 0, 0, 1, 0);
  };
  EXPECT_EXIT(empty(), testing::ExitedWithCode(1), "STOP SINGULARIDAD EN ZGETRF");
}

}  // namespace
}  // namespace zk
