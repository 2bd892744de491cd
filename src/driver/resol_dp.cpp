// Dense complex solution of one frequency's system by LU with partial
// pivoting (LAPACK zgetrf/zgetrs of the multithreaded OpenBLAS), refused
// when the system is singular to working precision.
//
// Singular to working precision.  A system whose equations depend on one
// another (two nodes collocated at one point with the same values given,
// an equation missing at a junction) rarely gives an exactly zero pivot:
// the pivot where the dependence shows is what rounding leaves of a sum
// that cancels, and the solution, divided by it, is rounding too.  Such a
// pivot is told by its size against the terms that formed it,
//   u_kk = a_kk - sum_{m<k} l_km u_mk  against  sum_{m<=k} |l_km| |u_mk|,
// a ratio that other units of length or force (a positive factor on every
// row and every column of the system) leave as it is.
#include <algorithm>
#include <cmath>
#include <vector>

#include "driver/driver.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"

extern "C" {
void zgetrf_(const int* m, const int* n, std::complex<double>* a, const int* lda, int* ipiv, int* info);
void zgetrs_(const char* trans, const int* n, const int* nrhs, const std::complex<double>* a, const int* lda,
             const int* ipiv, std::complex<double>* b, const int* ldb, int* info, std::size_t trans_len);
}

namespace zk {

namespace {

// Size of a complex number in these ratios: |re| + |im|.
inline double cabs1(cplx z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

}  // namespace

// The factors hold L below the diagonal (its unit diagonal not stored)
// and U on and above it, column k at lu + k lda.
double relative_pivot(const cplx* lu, int lda, int k) {
  const std::size_t ld = static_cast<std::size_t>(lda);
  const cplx* u = lu + static_cast<std::size_t>(k) * ld;
  double terms = 0.0;
  for (int m = 0; m < k; ++m) terms += cabs1(lu[static_cast<std::size_t>(m) * ld + k]) * cabs1(u[m]);
  const double pivot = cabs1(u[k]);
  return pivot / (terms + pivot);
}

std::vector<double> pivot_shares(const cplx* lu, int n, int lda) {
  std::vector<double> share(static_cast<std::size_t>(std::max(n, 0)));
#pragma omp parallel for schedule(dynamic, 16)
  for (int k = 0; k < n; ++k) {
    const cplx* u = lu + static_cast<std::size_t>(k) * lda;
    double column = 0.0;
#pragma omp simd reduction(+ : column)
    for (int m = 0; m <= k; ++m) column += cabs1(u[m]);
    share[static_cast<std::size_t>(k)] = cabs1(u[k]) / column;
  }
  return share;
}

weak_pivot weakest_pivot(const cplx* lu, int n, int lda, double below) {
  // Partial pivoting takes the largest entry of the column (in |re| +
  // |im|) for pivot, which keeps |l_km| <= 2 in these sizes: the terms of
  // u_kk are at most twice column k of U, and a pivot whose ratio is below
  // `below` has a share below 2 `below`.  Every pivot with a share below
  // 4 `below` is measured (a row of L and a column of U each), so that no
  // pivot of rounding hides behind harmless ones with smaller shares.
  const std::vector<double> share = pivot_shares(lu, n, lda);
  std::vector<int> candidates;
  for (int k = 0; k < n; ++k)
    if (share[static_cast<std::size_t>(k)] < 4.0 * below) candidates.push_back(k);
  std::vector<double> ratio(candidates.size());
  const auto count = static_cast<std::ptrdiff_t>(candidates.size());
#pragma omp parallel for schedule(dynamic, 1)
  for (std::ptrdiff_t c = 0; c < count; ++c)
    ratio[static_cast<std::size_t>(c)] = relative_pivot(lu, lda, candidates[static_cast<std::size_t>(c)]);
  // The smallest ratio, the earliest pivot on a tie.
  weak_pivot weakest;
  for (std::size_t c = 0; c < candidates.size(); ++c)
    if (ratio[c] < weakest.ratio) weakest = {candidates[c] + 1, ratio[c]};
  return weakest;
}

void resol_dp(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int n, int lda, int nrhs, int /*ldb*/) {
  std::vector<int> ipiv(static_cast<std::size_t>(std::max(lda, 1)));
  int info = 0;
  // An empty or badly dimensioned system is an invalid argument of the
  // factorisation (leading dimension below max(1, n)); report it as such
  // without handing it to the library's own error handler.
  if (n < 0) {
    info = -1;
  } else if (lda < std::max(1, n)) {
    info = -4;
  } else {
    zgetrf_(&n, &n, amat.data(), &lda, ipiv.data(), &info);
  }
  if (info != 0) {
    fio::printf("(1X,'SINGULARIDAD EN ZGETRF, INFO=',I5)", info);
    stop_text("SINGULARIDAD EN ZGETRF");
  }
  // Singular to working precision: INFO = N + 1, as LAPACK's expert
  // drivers report a system singular to the precision of the machine.
  const weak_pivot weak = weakest_pivot(amat.data(), n, lda, kRoundingPivot);
  if (weak.ratio < kRoundingPivot) {
    fio::printf("(1X,'SINGULARIDAD EN ZGETRF, INFO=',I5)", n + 1);
    fio::printf("(1X,'PIVOTE',I6,' DE REDONDEO: SISTEMA SINGULAR A LA PRECISION DE TRABAJO, PIVOTE RELATIVO=',ES10.3)",
                weak.column, weak.ratio);
    stop_text("SINGULARIDAD EN ZGETRF");
  }
  const char trans = 'N';
  if (nrhs > 0) zgetrs_(&trans, &n, &nrhs, amat.data(), &lda, ipiv.data(), bmat.data(), &lda, &info, 1);
  if (info != 0) {
    fio::printf("(1X,'SINGULARIDAD EN ZGETRS, INFO=',I5)", info);
    stop_text("SINGULARIDAD EN ZGETRS");
  }
}

}  // namespace zk
