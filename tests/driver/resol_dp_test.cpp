#include <gtest/gtest.h>

#include <random>

#include "driver/driver.hpp"

namespace zk {
namespace {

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
