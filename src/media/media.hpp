// Per-frequency material state of the ground: the damping model and the
// wave numbers and Biot coefficients of every domain.
#pragma once

#include "model/stcomun_s.hpp"

namespace zk {

// Complex shear modulus `ge` and Lame constant `xlame` of every domain at
// the current frequency under the Makris or Biot damping model (nothing
// under the hysteretic model).
void modamort();
// Complex factor of a modulus with damping ratio xi at the frequency ratio
// x = a0/eps under the Makris model, 1 + (4 xi/pi) ln x + 2 i xi, and under
// the Biot model, 1 + (4 xi/pi) (ln sqrt(1 + x^2) + i atan x).
cplx makris_factor(double xi, double x);
cplx biot_factor(double xi, double x);

// Wave numbers `xk` and Biot coefficients of every domain at frequency
// `fr`; equivalent media with their frequency-dependent constants.  Every
// argument is the shared-model variable of that name; `ifr` the index of
// the frequency.
void nonda(int ndommax, int ndom, const arr1<int>& ktdom, arr1<cplx>& ge, const arr1<cplx>& xlame,
           arr1<cplx>& xnu, const arr1<double>& ro1, arr1<double>& ro2, const arr1<double>& ro12,
           arr1<double>& ro22, const arr1<double>& ro11, const arr1<double>& cb,
           const arr1<double>& cq, const arr1<double>& cr, const arr1<cplx>& cw, double fr,
           arr1<cplx>& jota, arr1<cplx>& zeta, arr1<cplx>& thgamma, arr1<cplx>& thro,
           arr1<cplx>& thk, arr1<cplx>& theta, arr2<cplx>& xk, arr1<cplx>& a11, arr1<cplx>& a12,
           arr1<cplx>& a21, arr1<cplx>& a22, const arr1<int>& itipoagua,
           const arr1<int>& itiposolido, const arr1<double>& beta, int ifr, arr1<double>& tempro2,
           arr1<double>& tempro22, arr1<cplx>& tempge, arr1<cplx>& tempxnu);

}  // namespace zk
