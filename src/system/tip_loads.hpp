// The reaction of the soil under a pile's tip: three force unknowns per
// free pile tip, the resultant of a traction spread uniformly over the
// tip's cross-section, a disk of the pile's radius normal to its axis.
#pragma once

#include "media/fundamental.hpp"
#include "model/stcomun_s.hpp"

namespace zk {

// ub(i, j): displacement i at the collocation point xp due to a unit
// resultant force j spread uniformly over the tip disk of load line il
// centred at (xt, yt, zt) (the tip as placed in the symmetry image being
// integrated): the mean of the viscoelastic displacement kernel over the
// disk, exact at every distance from it -- Kelvin's part, singular on the
// disk, integrated in closed form along rays from the point's projection,
// the finite dynamic remainder by a 10 x 10 Gauss rule in polar
// coordinates.  Domain idom must be viscoelastic.  Reads the model only.
void intuxi_bottom(int idom, double xt, double yt, double zt, const double xp[3], mat3c& ub, int il);

}  // namespace zk
