// Independent quadrature for test oracles: Gauss-Legendre rules computed
// here by Newton's method on the Legendre recurrence, so that reference
// integrals never share code with the routines under test.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace zk::oracle {

struct rule {
  std::vector<double> x, w;  // on [-1, 1]
};

inline rule legendre(int n) {
  rule r;
  const double pi = std::acos(-1.0);
  for (int k = 1; k <= n; ++k) {
    double x = std::cos(pi * (k - 0.25) / (n + 0.5));
    double dp = 1;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1, p1 = x;
      for (int j = 2; j <= n; ++j) {
        const double p2 = ((2 * j - 1) * x * p1 - (j - 1) * p0) / j;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (x * p1 - p0) / (x * x - 1);
      const double dx = p1 / dp;
      x -= dx;
      if (std::fabs(dx) < 1e-16) break;
    }
    r.x.push_back(x);
    r.w.push_back(2 / ((1 - x * x) * dp * dp));
  }
  return r;
}

// Integral of f over [a, b] with an n-point rule.
inline double integrate(const std::function<double(double)>& f, double a, double b, int n) {
  static thread_local std::map<int, rule> rules;
  auto it = rules.find(n);
  if (it == rules.end()) it = rules.emplace(n, legendre(n)).first;
  const rule& r = it->second;
  double s = 0;
  for (int q = 0; q < n; ++q) s += r.w[q] * f(0.5 * (a + b) + 0.5 * (b - a) * r.x[q]);
  return 0.5 * (b - a) * s;
}

}  // namespace zk::oracle
