// The kernels are pure: evaluated by many threads at once they give
// bit-identical results to a serial run.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <random>
#include <vector>

#include "media/biot_medium.hpp"
#include "media/fundamental.hpp"

namespace zk {
namespace {

// Results of the seven kernel calls for one sample. The test compares arrays of this struct as raw
// bytes, so a member holding an address or other per-run state would break the comparison.
struct all_kernels {
  blk4 ue, te, up, tp;
  mat3c s1, s2, reg, preg;
  mat3r ps1, ps2;
  cplx pf, qf, pb, qb;
  vec2c ub1, ub2, qb1, qb2;
};

struct sample {
  double xc[3], xf[3];
  vec3r n;
};

// Material constants and wave numbers are rebuilt as locals on each call, so concurrent calls
// share only the sample they read, and o belongs to the caller.
void evaluate(const sample& s, all_kernels& o) {
  const test::biot_case m;
  const vec3c kp = m.wave_numbers();
  mat3r d;
  for (int i = 1; i <= 3; ++i) d(i, i) = 1.0;
  vec3c ke;
  ke(1) = cplx(0.8, -0.04);
  ke(3) = cplx(1.6, -0.08);
  const cplx nu(0.3, -0.01), mu(2.0, 0.2);
  const double* c = s.xc;
  const double* f = s.xf;
  fundex(nu, mu, ke, d, o.ue, c[0], c[1], c[2], f[0], f[1], f[2]);
  fundlo(nu, ke, d, o.te, o.s1, o.s2, o.reg, c[0], c[1], c[2], s.n, f[0], f[1], f[2]);
  sfnosing(m.w, m.mu, m.nu, m.q, m.rr, m.gamma(), m.kappa(), m.theta(), m.jota(), m.zeta(), kp, d,
           o.up, o.tp, c[0], c[1], c[2], s.n, f[0], f[1], f[2]);
  sfsing(m.w, m.mu, m.nu, m.q, m.rr, m.kappa(), m.theta(), kp, d, o.preg, o.ps1, o.ps2, o.tp, c[0],
         c[1], c[2], s.n, f[0], f[1], f[2]);
  sfpot(ke, o.pf, o.qf, c[0], c[1], c[2], s.n, f[0], f[1], f[2], 0.5);
  sfpotbi(ke, o.pb, o.qb, c[0], c[1], c[2], s.n, f[0], f[1], f[2], 0.5, 3);
  sfbiesf(kp, c[0], c[1], c[2], s.n, f[0], f[1], f[2], cplx(-2.0, 0.3), cplx(0.7, -0.1),
          cplx(-0.4, 0.05), cplx(-0.9, 0.08), o.ub1, o.ub2, o.qb1, o.qb2);
}

TEST(KernelsThreads, ParallelRunIsBitIdenticalToSerial) {
  // The fixed seed repeats the same points in every run.
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<sample> pts(4000);
  for (auto& p : pts) {
    // The exponent is uniform, so each decade of scale is equally likely: a draw of 0.5 gives 10,
    // and -0.5 gives 0.1.
    const double scale = std::pow(10.0, 2.0 * u(gen));  // distances from 0.01 to 100
    for (int a = 0; a < 3; ++a) {
      p.xc[a] = u(gen);
      p.xf[a] = p.xc[a] + scale * u(gen);
    }
    double nn = 0;
    for (int a = 1; a <= 3; ++a) {
      p.n(a) = u(gen);
      nn += p.n(a) * p.n(a);
    }
    for (int a = 1; a <= 3; ++a) p.n(a) /= std::sqrt(nn);
  }
  // Elements start value-initialized, so bytes that no kernel writes still match.
  std::vector<all_kernels> serial(pts.size()), parallel(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) evaluate(pts[i], serial[i]);
#pragma omp parallel for schedule(dynamic, 1) num_threads(8)
  // Each iteration writes only its own element, so the threads need no lock.
  for (long i = 0; i < static_cast<long>(pts.size()); ++i) evaluate(pts[i], parallel[i]);
  // Unlike ==, a byte comparison tells 0.0 from -0.0 and accepts NaNs with identical bits.
  EXPECT_EQ(std::memcmp(serial.data(), parallel.data(), serial.size() * sizeof(all_kernels)), 0);
}

}  // namespace
}  // namespace zk
