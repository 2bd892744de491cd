// Dense complex solution of one frequency's system by LU with partial
// pivoting (LAPACK zgetrf/zgetrs of the multithreaded OpenBLAS).
#include <algorithm>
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
  const char trans = 'N';
  if (nrhs > 0) zgetrs_(&trans, &n, &nrhs, amat.data(), &lda, ipiv.data(), bmat.data(), &lda, &info, 1);
  if (info != 0) {
    fio::printf("(1X,'SINGULARIDAD EN ZGETRS, INFO=',I5)", info);
    stop_text("SINGULARIDAD EN ZGETRS");
  }
}

}  // namespace zk
