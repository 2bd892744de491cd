// Fundamental solutions (displacement and traction kernels) of the five
// media.  Source point = collocation point (xc, yc, zc), field point =
// integration point (xf, yf, zf), unit normal vn at the field point.
// Every kernel is a pure function of its arguments: no state, no
// allocation, no I/O, no read of the shared model; safe in parallel loops.
#pragma once

#include <complex>

#include "model/farray.hpp"

namespace zk {

using cplx = std::complex<double>;
using blk4 = fmat<cplx, 4, 4>;     // kernel block, leading dimension 4
using mat3c = fmat<cplx, 3, 3>;
using mat3r = fmat<double, 3, 3>;
using vec3c = fmat<cplx, 3>;       // wave numbers xk(1..3) of one domain
using vec3r = fmat<double, 3>;
using vec2c = fmat<cplx, 2>;

// Viscoelastic displacement kernel U*(i, j), i, j = 1..3; row/column 4 zero.
void fundex(cplx xnu_d, cplx ge_d, const vec3c& xkd, const mat3r& delta, blk4& ufs,
            double xc, double yc, double zc, double xf, double yf, double zf);

// The two scalar parts of the viscoelastic displacement kernel,
// U*(i, j) = (psi delta_ij - chi d_i d_j) / (4 pi mu) with d = field point
// minus source point (not normalised): psi, and chi already divided by r^2.
// Same series and closed forms as fundex; ge_d and delta are not used.
void fundex_partes(cplx xnu_d, cplx ge_d, const vec3c& xkd, const mat3r& delta, cplx& chi, cplx& psi,
                   double xc, double yc, double zc, double xf, double yf, double zf);

// Viscoelastic traction kernel T* and its split T* = treg + ts1 + ts2.
void fundlo(cplx xnu_d, const vec3c& xkd, const mat3r& delta, blk4& tfs, mat3c& ts1,
            mat3c& ts2, mat3c& treg, double xc, double yc, double zc, const vec3r& vn,
            double xf, double yf, double zf);

// Poroelastic kernels: all of U*, and row 4 / column 4 of T*.
void sfnosing(double fr, cplx ge_d, double rxnu_d, double cq_d, double cr_d, cplx thgamma_d,
              cplx thk_d, cplx theta_d, cplx jota_d, cplx zeta_d, const vec3c& xkd,
              const mat3r& delta, blk4& ufs, blk4& tfs, double xc, double yc, double zc,
              const vec3r& vn, double xf, double yf, double zf);

// Poroelastic solid block T*(1..3, 1..3) = treg3 + ts1r + ts2r.
void sfsing(double fr, cplx ge_d, double rxnu_d, double cq_d, double cr_d, cplx thk_d,
            cplx theta_d, const vec3c& xkd, const mat3r& delta, mat3c& treg3, mat3r& ts1r,
            mat3r& ts2r, blk4& tfs, double xc, double yc, double zc, const vec3r& vn,
            double xf, double yf, double zf);

// Water: pressure kernel with a pressure-free surface at zsl, and its
// derivative along vn.
void sfpot(const vec3c& xkd, cplx& pfs, cplx& qfs, double xc, double yc, double zc,
           const vec3r& vn, double xf, double yf, double zf, double zsl);

// As sfpot with the wave number xkd(kidx).
void sfpotbi(const vec3c& xkd, cplx& pfs, cplx& qfs, double xc, double yc, double zc,
             const vec3r& vn, double xf, double yf, double zf, double zsl, int kidx);

// Two coupled scalar fields: columns of the 2 x 2 kernel and of its flux.
void sfbiesf(const vec3c& xkd, double xc, double yc, double zc, const vec3r& vn, double xf,
             double yf, double zf, cplx a11_d, cplx a12_d, cplx a21_d, cplx a22_d, vec2c& ub1,
             vec2c& ub2, vec2c& qb1, vec2c& qb2);

}  // namespace zk
