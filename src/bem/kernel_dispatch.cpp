#include "bem/kernel_dispatch.hpp"

#include "model/stcomun_s.hpp"

namespace zk {

void medium_of(int idom, medium_s& m) {
  m.ktdom = cm.ktdom(idom);
  for (int i = 1; i <= 3; ++i) m.xkd(i) = cm.xk(i, idom);
  m.fr = cm.fr;
  m.zsl = cm.zsl;
  m.delta = cm.delta;
  auto take = [idom](auto& dst, const auto& arr) {
    if (arr.in_bounds(idom)) dst = arr(idom);
  };
  take(m.ge, cm.ge);
  take(m.xnu, cm.xnu);
  take(m.rxnu, cm.rxnu);
  take(m.cq, cm.cq);
  take(m.cr, cm.cr);
  take(m.thgamma, cm.thgamma);
  take(m.thk, cm.thk);
  take(m.theta, cm.theta);
  take(m.jota, cm.jota);
  take(m.zeta, cm.zeta);
  take(m.a11, cm.a11);
  take(m.a12, cm.a12);
  take(m.a21, cm.a21);
  take(m.a22, cm.a22);
  switch (m.ktdom) {
    case agua: m.lo = m.hi = 4; break;
    case viscoelastico: m.lo = 1; m.hi = 3; break;
    case biescalar:
    case bipotencial: m.lo = 1; m.hi = 2; break;
    default: m.lo = 1; m.hi = 4; break;
  }
}

medium_kernels::medium_kernels(const medium_s& med) : m(med), ve(med.xnu, med.ge, med.xkd) {
  if (med.ktdom != agua && med.ktdom != viscoelastico && med.ktdom != biescalar &&
      med.ktdom != bipotencial) {
    pe.emplace(med.fr, med.ge, med.rxnu, med.cq, med.cr, med.thgamma, med.thk, med.theta, med.jota,
               med.zeta, med.xkd, poroelastic_parts{true, true});
    pe->tabulate(pe_table);
  }
}

namespace {

// Viscoelastic U* and T* at one point from one evaluation of the two waves.
void viscoelastic_point(const viscoelastic_medium& ve, const mat3r& delta, const double xp[3],
                        const double xf[3], const vec3r& vn, kernel_out& k, kernel_parts parts) {
  const source_field g(xp[0], xp[1], xp[2], vn, xf[0], xf[1], xf[2]);
  const viscoelastic_waves w(ve, g.r, true, true);
  viscoelastic_displacement(ve, viscoelastic_psi_chi(ve, w, g.r), g, delta,
                            [&k](int i, int j) -> cplx& { return k.u(i, j); });
  const traction_coefs c = viscoelastic_traction_coefs(ve, w);
  viscoelastic_traction(ve, c, g, vn, delta, [&k](int i, int j) -> cplx& { return k.t(i, j); });
  if (parts == kernel_parts::split) {
    traction_form(g, vn, delta, c.c1, c.c3, c.c4, [&k](int i, int j) -> cplx& { return k.treg(i, j); });
    static_traction_parts(ve.nu, g, vn, delta, k.ts1, k.ts2);
  }
}

// Adds v(i, j) times phi(a) into entries (i, j), i, j = LO..HI, of every
// node block a = 1..nnod; v holds column j - LO as 2n doubles (real and
// imaginary parts).  The additions are independent across entries and
// nodes and v is a local copy that the blocks cannot alias, so they are
// made in vector registers, as wide as the processor has (the same
// products and sums in any width).
template <int LO, int HI>
[[gnu::always_inline]] inline void add_block(const double (&v)[HI - LO + 1][2 * (HI - LO + 1)],
                                             const double* phi, int nnod, elem_block& b) {
  constexpr int n = HI - LO + 1;
  for (int a = 1; a <= nnod; ++a) {
    const double w = phi[a - 1];
#pragma GCC unroll 4
    for (int j = 0; j < n; ++j) {
      double* p = reinterpret_cast<double*>(&b(LO, LO + j, a));
#pragma GCC unroll 8
      for (int c = 0; c < 2 * n; ++c) p[c] += v[j][c] * w;
    }
  }
}

// Adds the kernel entries of rows and columns LO..HI times phi(a).
template <int LO, int HI>
[[gnu::always_inline]] inline void accumulate_entries(const kernel_out& k, const double* phi, int nnod,
                                                      elem_block& hel, elem_block& gel) {
  constexpr int n = HI - LO + 1;
  double u[n][2 * n], t[n][2 * n];
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      u[j][2 * i] = k.u(LO + i, LO + j).real();
      u[j][2 * i + 1] = k.u(LO + i, LO + j).imag();
      t[j][2 * i] = k.t(LO + i, LO + j).real();
      t[j][2 * i + 1] = k.t(LO + i, LO + j).imag();
    }
  add_block<LO, HI>(u, phi, nnod, gel);
  add_block<LO, HI>(t, phi, nnod, hel);
}

[[gnu::target_clones("avx2", "default")]] void accumulate_solid(const kernel_out& k, const double* phi,
                                                               int nnod, elem_block& hel,
                                                               elem_block& gel) {
  accumulate_entries<1, 3>(k, phi, nnod, hel, gel);
}

[[gnu::target_clones("avx2", "default")]] void accumulate_poroelastic(const kernel_out& k,
                                                                     const double* phi, int nnod,
                                                                     elem_block& hel,
                                                                     elem_block& gel) {
  accumulate_entries<1, 4>(k, phi, nnod, hel, gel);
}

}  // namespace

void eval_kernels(const medium_kernels& mk, const double xp[3], const double xf[3],
                  const vec3r& vn, kernel_out& k, kernel_parts parts) {
  const medium_s& m = mk.m;
  const double xc = xp[0], yc = xp[1], zc = xp[2];
  switch (m.ktdom) {
    case agua:
      sfpot(m.xkd, k.u(4, 4), k.t(4, 4), xc, yc, zc, vn, xf[0], xf[1], xf[2], m.zsl);
      return;
    case viscoelastico:
      viscoelastic_point(mk.ve, m.delta, xp, xf, vn, k, parts);
      return;
    case biescalar: {
      vec2c ub1, ub2, qb1, qb2;
      sfbiesf(m.xkd, xc, yc, zc, vn, xf[0], xf[1], xf[2], m.a11, m.a12, m.a21, m.a22, ub1, ub2,
              qb1, qb2);
      for (int i = 1; i <= 2; ++i) {
        k.u(i, 1) = ub1(i);
        k.u(i, 2) = ub2(i);
        k.t(i, 1) = qb1(i);
        k.t(i, 2) = qb2(i);
      }
      return;
    }
    case bipotencial:
      sfpotbi(m.xkd, k.u(1, 1), k.t(1, 1), xc, yc, zc, vn, xf[0], xf[1], xf[2], m.zsl, 1);
      sfpotbi(m.xkd, k.u(2, 2), k.t(2, 2), xc, yc, zc, vn, xf[0], xf[1], xf[2], m.zsl, 3);
      k.u(1, 2) = k.u(2, 1) = k.t(1, 2) = k.t(2, 1) = cplx{};
      return;
    default:
      // Both blocks from one evaluation of the three waves; the split of
      // the solid block is formed in any case, since the full block is its
      // sum.
      poroelastic_kernels(*mk.pe, {true, true}, m.delta, k.u, k.t, k.treg, k.ts1r, k.ts2r, xc, yc,
                          zc, vn, xf[0], xf[1], xf[2]);
      if (parts == kernel_parts::full) return;
      for (int i = 0; i < 9; ++i) {
        k.ts1.v[i] = k.ts1r.v[i];
        k.ts2.v[i] = k.ts2r.v[i];
      }
      return;
  }
}

void eval_kernels(const medium_s& m, const double xp[3], const double xf[3], const vec3r& vn,
                  kernel_out& k) {
  eval_kernels(medium_kernels(m), xp, xf, vn, k, kernel_parts::split);
}

void add_kernels(const medium_s& m, const kernel_out& k, const double* phi, int nnod,
                 elem_block& hel, elem_block& gel) {
  switch (m.ktdom) {
    case agua: accumulate_entries<4, 4>(k, phi, nnod, hel, gel); return;
    case viscoelastico: accumulate_solid(k, phi, nnod, hel, gel); return;
    case biescalar:
    case bipotencial: accumulate_entries<1, 2>(k, phi, nnod, hel, gel); return;
    default: accumulate_poroelastic(k, phi, nnod, hel, gel); return;
  }
}

}  // namespace zk
