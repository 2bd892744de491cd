// Sign factors of a load-line element (or a pile tip) in a symmetry image.
#pragma once

#include <cmath>

#include "bem/simetria.hpp"
#include "model/farray.hpp"
#include "model/stcomun_s.hpp"

namespace zk {

// fsp(k, j): factor of component j (1 x, 2 y, 3 z, 4 pressure) of node k of
// the three nodes whose x and y coordinates, as placed in image isim, are
// xe and ye.  The rules of the boundary elements: 1 in image 1; a mirror
// contributes alfa(2, j) (mirror in x = 0) or alfa(1, j) (mirror in y = 0)
// unless the node lies on the mirror's plane (within tol).  Any other isim
// leaves fsp untouched.
void simetria_p(int isim, const double xe[3], const double ye[3], const fmat<double, 2, 4>& alfa,
                fmat<double, 3, 4>& fsp, double tol);

// Distances of an element's first node from a plane of symmetry within
// which the element is its own mirror in that plane, as fractions of the
// model's size (single-precision values): the wider one in the loop of the
// soil-pile tractions, the narrower one for the known line loads and the
// pile tips.  The internal points take each element in the images of the
// loop that assembled it.
inline constexpr double kPileLinePlaneTol = static_cast<double>(1e-5f);
inline constexpr double kLinePlaneTol = static_cast<double>(1e-6f);
inline double pile_line_plane_tol() { return kPileLinePlaneTol * cm.model_size; }
inline double line_plane_tol() { return kLinePlaneTol * cm.model_size; }

// The symmetry images in which a load-line element (or a pile tip) differs
// from itself: body(isim) for image 1 with the element as given, then,
// moving the element cumulatively, image 2 (x negated), 3 (x and y
// negated) and 4 (y negated).  Only the planes of symmetry mirror: an
// element whose first node lies within tol of a plane of symmetry is its
// own mirror in that plane, so image 2 (plane x = 0) or image 3 (plane
// y = 0) is skipped, and image 4 with either; without the plane x = 0 the
// mirror in y = 0 is image 4 alone.  xe, ye end in the position of the
// last image taken.
template <class F>
void for_each_line_image(double xe[3], double ye[3], double tol, symmetry_planes planes, F&& body) {
  const bool moves_x = planes.x0 && !(std::fabs(xe[0]) < tol);
  const bool moves_y = planes.y0 && !(std::fabs(ye[0]) < tol);
  auto negate = [](double v[3]) {
    for (int k = 0; k < 3; ++k) v[k] = -v[k];
  };
  body(1);
  if (moves_x) {
    negate(xe);
    body(2);
  }
  if (moves_y) {
    negate(ye);
    body(planes.x0 ? 3 : 4);
  }
  if (moves_x && moves_y) {
    negate(xe);
    body(4);
  }
}

}  // namespace zk
