// Finite-difference derivatives of kernel responses for the tests: a
// response is a function of the field point returning N complex values;
// fourth-order central differences give first and second derivatives.
#pragma once

#include <array>
#include <complex>

#include "media/fundamental.hpp"

namespace zk::test {

using cplx = std::complex<double>;
using point = std::array<double, 3>;

template <int N>
using resp = std::array<cplx, N>;

// The identity handed to the kernels as delta.
inline mat3r identity3() {
  mat3r d;
  for (int i = 1; i <= 3; ++i) d(i, i) = 1.0;
  return d;
}

template <int N>
struct derivs {
  resp<N> f;
  std::array<resp<N>, 3> grad;                    // grad[a][n] = d f_n / d x_a
  std::array<std::array<resp<N>, 3>, 3> hess;     // hess[a][b][n]
};

inline point shifted(point x, int a, double da, int b = -1, double db = 0.0) {
  x[a] += da;
  if (b >= 0) x[b] += db;
  return x;
}

// First and second derivatives of f at x with step h.
template <int N, class F>
derivs<N> differentiate(F&& f, const point& x, double h) {
  derivs<N> d{};
  d.f = f(x);
  const double w1[4] = {1.0, -8.0, 8.0, -1.0};  // offsets -2h, -h, h, 2h, over 12h
  const double off[4] = {-2.0, -1.0, 1.0, 2.0};
  for (int a = 0; a < 3; ++a) {
    resp<N> g{}, s{};
    for (int p = 0; p < 4; ++p) {
      const resp<N> v = f(shifted(x, a, off[p] * h));
      for (int n = 0; n < N; ++n) {
        g[n] += w1[p] * v[n];
        s[n] += (off[p] == -2.0 || off[p] == 2.0 ? -1.0 : 16.0) * v[n];
      }
    }
    for (int n = 0; n < N; ++n) {
      d.grad[a][n] = g[n] / (12.0 * h);
      d.hess[a][a][n] = (s[n] - 30.0 * d.f[n]) / (12.0 * h * h);
    }
  }
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      resp<N> m{};
      for (int p = 0; p < 4; ++p)
        for (int q = 0; q < 4; ++q) {
          const resp<N> v = f(shifted(x, a, off[p] * h, b, off[q] * h));
          for (int n = 0; n < N; ++n) m[n] += w1[p] * w1[q] * v[n];
        }
      for (int n = 0; n < N; ++n) {
        d.hess[a][b][n] = m[n] / (144.0 * h * h);
        d.hess[b][a][n] = d.hess[a][b][n];
      }
    }
  return d;
}

// Relative size of a residual against the scale of the terms that form it.
inline double rel(cplx residual, double scale) { return std::abs(residual) / scale; }

}  // namespace zk::test
