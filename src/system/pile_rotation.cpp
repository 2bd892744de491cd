// Element matrices of an inclined pile turned from the pile's local axes to
// global components.  With u = ldt u_global and q = lqt q_global, the local
// element equations f = K u + Q q become, multiplied by inv(ldt),
//   inv(ldt) f = (inv(ldt) K ldt) u_global + (inv(ldt) Q lqt) q_global.
// ldt is not orthogonal (its slope blocks are not), so its true inverse is
// used, not its transpose.
#include "model/stop.hpp"
#include "system/piles.hpp"

extern "C" {
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork, int* info);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t transa_len, std::size_t transb_len);
}

namespace zk {

namespace {

// c (m x n) := a (m x k) * b (k x n), all column-major.
void product(int m, int n, int k, const double* a, int lda, const double* b, int ldb, double* c, int ldc) {
  const char no = 'N';
  const double one = 1.0, zero = 0.0;
  dgemm_(&no, &no, &m, &n, &k, &one, a, &lda, b, &ldb, &zero, c, &ldc, 1, 1);
}

// The 13 x 13 transformation of line il.
mat13 line_ldt(int il) {
  mat13 t;
  for (int j = 1; j <= 13; ++j)
    for (int i = 1; i <= 13; ++i) t(i, j) = cm.ldt(i, j, il);
  return t;
}

}  // namespace

void inv(const mat13& ain, mat13& aout) {
  aout = ain;
  const int n = 13;
  int ipiv[13] = {};
  int info = 0;
  dgetrf_(&n, &n, aout.data(), &n, ipiv, &info);
  if (info != 0) stop_text("MATRIX IS NUMERICALLY SINGULAR!");
  double work[13];
  dgetri_(&n, aout.data(), &n, ipiv, work, &n, &info);
  if (info != 0) stop_text("MATRIX INVERSION FAILED!");
}

void rotatematrix(mat13& xmat, int il) {
  const mat13 t = line_ldt(il);
  mat13 tinv, w;
  inv(t, tinv);
  product(13, 13, 13, tinv.data(), 13, xmat.data(), 13, w.data(), 13);
  product(13, 13, 13, w.data(), 13, t.data(), 13, xmat.data(), 13);
}

void rotatematrixq(mat13x9& aq, int il) {
  mat13 tinv;
  inv(line_ldt(il), tinv);
  mat13x9 w;
  product(13, 9, 13, tinv.data(), 13, aq.data(), 13, w.data(), 13);
  fmat<double, 9, 9> tq;
  for (int j = 1; j <= 9; ++j)
    for (int i = 1; i <= 9; ++i) tq(i, j) = cm.lqt(i, j, il);
  product(13, 9, 9, w.data(), 13, tq.data(), 9, aq.data(), 13);
}

}  // namespace zk
