// Integration of an element for a collocation point much closer to it than
// its size (a pile head a millimetre below the free-surface element above
// it).  The kernels there peak within the distance h of the point's foot on
// the element, a spot far smaller than the spacing of any product rule over
// the whole element.  The element is cut, in its natural coordinates, into
// sub-triangles that all have the foot as a vertex; each is cut again at
// the point of its opposite side nearest to the foot, and integrated in
// polar-like coordinates: u from the foot to the side, v along the side
// from that nearest point.  In each direction the Gauss points lie on
// intervals growing geometrically from the singular end, the first as wide
// as the peak there: h over the ray's length in u (the profile
// h r / (r^2 + h^2)^(3/2) of the traction kernel), the foot's distance from
// the side over the side's length in v (the profile delta / (delta^2 + s^2)
// of the angle a close side subtends).  Every interval then holds a smooth
// piece of the integrand, and the rule keeps its accuracy at any h > 0:
// within 1e-6 of the largest entry of the blocks, against closed forms and
// an adaptive reference, from a tenth of the element's size down to 1e-8
// of it (closed forms) and 5e-5 of it (adaptive reference).
#pragma once

#include "bem/kernel_dispatch.hpp"

namespace zk {

// Blocks hel and gel of the element for the point xp off it, whose nearest
// point on the element is at natural coordinates (fxi, feta) ((L1, L2) on
// a triangle), at the distance h > 0.  The unit normal is multiplied by
// sgim and reversed for an odd iori, as in the other integrators; node
// slots beyond nnod come back zero.
void integrate_about_foot(const medium_s& m, const double xp[3], const double* xe, const double* ye,
                          const double* ze, double fxi, double feta, double h, elem_block& hel,
                          elem_block& gel, int nnod, double sgim, int iori);

}  // namespace zk
