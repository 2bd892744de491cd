// Kernels of the scalar media: the acoustic pressure of water with a
// pressure-free surface (image source), and two coupled scalar fields.
// Both are closed forms in exp(-i k r)/r; no series is needed.
#include "media/fundamental.hpp"
#include "media/kernel_geometry.hpp"

namespace zk {

namespace {

inline constexpr double kInvFourPi = 0.07957747154594767;

// exp(-i k r) and, for the normal derivative of exp(-i k r)/r,
// exp(-i k r) (-i k / r - 1/r^2).
struct spherical_wave {
  cplx e, de;
  spherical_wave(cplx k, double r) {
    const cplx mik(k.imag(), -k.real());  // -i k
    e = std::exp(mik * r);
    de = e * (mik / r - 1.0 / (r * r));
  }
};

void pressure_kernel(cplx k, cplx& pfs, cplx& qfs, double xc, double yc, double zc,
                     const vec3r& vn, double xf, double yf, double zf, double zsl) {
  pfs = 0.0;
  qfs = 0.0;
  const source_field g(xc, yc, zc, vn, xf, yf, zf);
  const source_field gi(xc, yc, 2.0 * zsl - zc, vn, xf, yf, zf);  // image of the source
  const spherical_wave w(k, g.r), wi(k, gi.r);
  pfs = (w.e / g.r - wi.e / gi.r) * kInvFourPi;
  qfs = (w.de * g.drdn - wi.de * gi.drdn) * kInvFourPi;
}

}  // namespace

void sfpot(const vec3c& xkd, cplx& pfs, cplx& qfs, double xc, double yc, double zc,
           const vec3r& vn, double xf, double yf, double zf, double zsl) {
  pressure_kernel(xkd(1), pfs, qfs, xc, yc, zc, vn, xf, yf, zf, zsl);
}

void sfpotbi(const vec3c& xkd, cplx& pfs, cplx& qfs, double xc, double yc, double zc,
             const vec3r& vn, double xf, double yf, double zf, double zsl, int kidx) {
  pressure_kernel(xkd(kidx), pfs, qfs, xc, yc, zc, vn, xf, yf, zf, zsl);
}

// Two fields coupled through the matrix A: the kernel is the combination
// of the two spherical waves of wave numbers k1, k2 (the roots of the
// coupled dispersion relation) that is singular like 1/(4 pi r) on the
// diagonal only.
void sfbiesf(const vec3c& xkd, double xc, double yc, double zc, const vec3r& vn, double xf,
             double yf, double zf, cplx a11_d, cplx a12_d, cplx a21_d, cplx a22_d, vec2c& ub1,
             vec2c& ub2, vec2c& qb1, vec2c& qb2) {
  ub1.zero();
  ub2.zero();
  qb1.zero();
  qb2.zero();
  const source_field g(xc, yc, zc, vn, xf, yf, zf);
  const double r = g.r;
  const cplx k1 = xkd(1), k2 = xkd(2);
  const cplx k1s = k1 * k1, k2s = k2 * k2;
  const cplx den = kFourPi * r * (k2s - k1s);
  const spherical_wave w1(k1, r), w2(k2, r);
  const cplx e1 = w1.e, e2 = w2.e;
  const cplx g1 = e1 * (cplx(0.0, 1.0) * k1 + 1.0 / r);
  const cplx g2 = e2 * (cplx(0.0, 1.0) * k2 + 1.0 / r);

  ub1(1) = -(e1 * (k1s + a22_d) - e2 * (k2s + a22_d)) / den;
  ub1(2) = a21_d * (e1 - e2) / den;
  ub2(1) = a12_d * (e1 - e2) / den;
  ub2(2) = -(e1 * (k1s + a11_d) - e2 * (k2s + a11_d)) / den;

  qb1(1) = (g1 * (k1s + a22_d) - g2 * (k2s + a22_d)) * g.drdn / den;
  qb1(2) = -a21_d * (g1 - g2) * g.drdn / den;
  qb2(1) = -a12_d * (g1 - g2) * g.drdn / den;
  qb2(2) = (g1 * (k1s + a11_d) - g2 * (k2s + a11_d)) * g.drdn / den;
}

}  // namespace zk
