// Dense complex LU of one frequency's system: seconds and GFLOP/s of
// resol_dp at orders 1000, 2000 and 4000 with 1 and 2 right-hand sides,
// against the zgemm rate of the same order on all cores, and the seconds
// of its test for a singular system (weakest_pivot on the factors, the
// fastest of five) with their share of resol_dp's.
//
//   build/resol_dp_bench [order ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "driver/driver.hpp"

extern "C" void zgemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k,
                       const std::complex<double>* alpha, const std::complex<double>* a, const int* lda,
                       const std::complex<double>* b, const int* ldb, const std::complex<double>* beta,
                       std::complex<double>* c, const int* ldc, std::size_t, std::size_t);

namespace {

using zk::cplx;
using clock_type = std::chrono::steady_clock;

void fill_random(zk::farray<cplx, 2>& a, unsigned seed, bool dominant) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  const auto n = a.extent(1), m = a.extent(2);
  for (std::int64_t j = 1; j <= m; ++j)
    for (std::int64_t i = 1; i <= n; ++i) a(i, j) = cplx(u(gen), u(gen)) + (dominant && i == j ? cplx(4.0, 0) : cplx());
}

double seconds_since(clock_type::time_point t) {
  return std::chrono::duration<double>(clock_type::now() - t).count();
}

double zgemm_gflops(int n) {
  zk::farray<cplx, 2> a, b, c;
  a.allocate("a", n, n);
  b.allocate("b", n, n);
  c.allocate("c", n, n);
  fill_random(a, 1, false);
  fill_random(b, 2, false);
  const cplx one(1, 0), zero(0, 0);
  zgemm_("N", "N", &n, &n, &n, &one, a.data(), &n, b.data(), &n, &zero, c.data(), &n, 1, 1);  // warm-up
  auto t = clock_type::now();
  zgemm_("N", "N", &n, &n, &n, &one, a.data(), &n, b.data(), &n, &zero, c.data(), &n, 1, 1);
  return 8.0 * n * double(n) * n / seconds_since(t) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> orders = {1000, 2000, 4000};
  if (argc > 1) {
    orders.clear();
    for (int i = 1; i < argc; ++i) orders.push_back(std::atoi(argv[i]));
  }
  std::printf("%8s %5s %10s %10s %12s %8s %12s %8s\n", "order", "nrhs", "seconds", "LU GFLOP/s", "zgemm GFLOP/s", "ratio",
              "singular test", "share");
  for (int n : orders) {
    const double gemm = zgemm_gflops(n);
    for (int nrhs : {1, 2}) {
      zk::farray<cplx, 2> amat, bmat;
      amat.allocate("amat", n, n);
      bmat.allocate("bmat", n, nrhs);
      fill_random(amat, 3, true);
      fill_random(bmat, 4, false);
      auto t = clock_type::now();
      zk::resol_dp(amat, bmat, n, n, nrhs, n);
      const double s = seconds_since(t);
      const double lu = 8.0 * n * double(n) * n / 3.0 / s * 1e-9;
      double test = 1e30;
      for (int k = 0; k < 5; ++k) {
        t = clock_type::now();
        zk::weakest_pivot(amat.data(), n, n, zk::kRoundingPivot);
        test = std::min(test, seconds_since(t));
      }
      std::printf("%8d %5d %10.3f %10.2f %12.2f %7.0f%% %12.5f %7.2f%%\n", n, nrhs, s, lu, gemm, 100.0 * lu / gemm, test,
                  100.0 * test / s);
    }
  }
  return 0;
}
