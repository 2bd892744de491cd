#include "bem/telles.hpp"

#include <cmath>

namespace zk {

namespace {

// Real cube root with the exponent 1/3 rounded to single precision; the
// preimage of xibar is therefore accurate to about 1e-8, which is ample for
// placing integration points.
double cube_root(double x) {
  constexpr double third = static_cast<double>(1.0f / 3.0f);
  return x >= 0 ? std::pow(x, third) : -std::pow(-x, third);
}

// Real root of the depressed cubic with coefficients p, q, shifted by 'shift'.
double cardano(double p, double q, double shift) {
  const double s = std::sqrt(p * p * p + q * q);
  return cube_root(s - q) + cube_root(-q - s) + shift;
}

}  // namespace

void telles_jcf(int itipo, double xibar, double rbar, double& at, double& bt, double& ct,
                double& dt) {
  const double h = 1.0 + 2.0 * rbar;
  if (itipo == 9) {
    const double q = ((xibar * (3.0 - 2.0 * rbar) - 2.0 * xibar * xibar * xibar / h) / h - xibar) /
                     (2.0 * h);
    const double p = (4.0 * rbar * (1.0 - rbar) + 3.0 * (1.0 - xibar * xibar)) / (3.0 * h * h);
    const double gbar = cardano(p, q, xibar / h);
    const double qq = (1.0 - rbar) / (1.0 + 3.0 * gbar * gbar);
    at = qq;
    bt = -3.0 * qq * gbar;
    ct = 1.0 - qq;
    dt = 3.0 * qq * gbar;
  } else if (itipo == 6) {
    const double xr = xibar + rbar;
    const double q = ((rbar + 3.0 * xibar - 2.0 * xr * xr / h) * xr / h - xibar) / (2.0 * h);
    const double p = (rbar * (1.0 - rbar) + 3.0 * xibar * (1.0 - xibar)) / (3.0 * h * h);
    const double gbar = cardano(p, q, xr / h);
    const double a = (rbar - 1.0) / (3.0 * gbar * (1.0 - gbar) - 1.0);
    at = a;
    bt = -3.0 * a * gbar;
    ct = 1.0 + a * (3.0 * gbar - 1.0);
    dt = 0.0;
  }
}

}  // namespace zk
