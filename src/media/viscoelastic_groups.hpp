// The function groups of the viscoelastic kernels, each summed by its power
// series for small |z| and by its closed forms otherwise (see series.hpp).
// Shared by every routine that evaluates the viscoelastic fundamental
// solution or parts of it.
#pragma once

#include <complex>

namespace zk {

using cplx = std::complex<double>;

// Displacement kernel, shear wave: S1(z), S2(z).
struct fundex_shear { cplx s1, s2; };
fundex_shear fundex_shear_group(cplx z);

// Displacement kernel, compressional wave: -S3(z), S2(z).
struct fundex_comp { cplx ms3, s2; };
fundex_comp fundex_comp_group(cplx z);

// Traction kernel, shear wave: S6(z), -S8(z), 2 S7(z).
struct fundlo_shear { cplx s6, ms8, s7x2; };
fundlo_shear fundlo_shear_group(cplx z);

// Traction kernel, compressional wave: -2 S7(z), -S8(z) and
// (1 - R^2) S5(z) - R^2 S6(z), with R^2 the squared ratio of the wave speeds.
struct fundlo_comp { cplx ms7x2, ms8, s56; };
fundlo_comp fundlo_comp_group(cplx z, cplx r2);

}  // namespace zk
