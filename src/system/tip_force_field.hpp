// The field of the force that a pile tip exerts on the soil below it.
#pragma once

#include "media/fundamental.hpp"

namespace zk {

// u(i, k): displacement i at xp due to a unit force k that the tip of load
// line il (domain idom), placed at (xt, yt, zt), exerts on the soil: the
// mean over the tip disk within five pile radii of the tip, where a point
// force would be too coarse or singular, and the point force at the tip
// farther away (the two differ there by about a quarter of the squared
// ratio of radius to distance, 1% at five radii).
void tip_force_kernel(int idom, int il, double xt, double yt, double zt, const double xp[3], mat3c& u);

}  // namespace zk
