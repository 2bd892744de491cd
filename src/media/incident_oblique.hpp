// Free field of oblique plane waves (P, SV, SH) and of Rayleigh waves in a
// homogeneous half-space with a traction-free horizontal surface, split into
// the part that has the symmetry of the quarter model about x = 0 and y = 0.
// The arrays ui and ti have the layout of the layered field
// (media/incident_vertical.hpp).
#pragma once

#include <complex>

#include "model/farray.hpp"

namespace zk {

using cplx = std::complex<double>;
using wave_vectors = fmat<cplx, 3, 3>;  // (component, wave)

// Clears ui and ti and writes, for every hypothesis, the half-space field of
// domain idom at its boundary nodes (displacements and stresses) and, with
// piles, at its load-line nodes (displacements).  A zero symmetry sign of the
// x component stops the run with " ERROR EN LA MATRIZ ALFA" (status 1).
void instrato_s_ang(int idom, farray<cplx, 2>& ui, farray<cplx, 2>& ti);

// Displacement (x, y, z) of hypothesis h of the half-space field of domain
// idom at the point (x, y, z).
void oblique_field_at(int idom, int h, double x, double y, double z, fmat<cplx, 3>& up);

// Adds to pg and dg the local vectors pl and dl turned about the vertical by
// the azimuth phi (radians): local y becomes (sin phi, cos phi, 0), local x
// becomes (cos phi, -sin phi, 0).
void pldl2pgdg(const wave_vectors& pl, const wave_vectors& dl, double phi, wave_vectors& pg,
               wave_vectors& dg);

// Ratio of the Rayleigh wave speed to the shear wave speed for Poisson ratio
// rnu (closed-form root of the Rayleigh cubic).
void rayvel(double rnu, double& crs);

}  // namespace zk
