// Pile displacement at the collocation points moved off a node along the
// pile axis.  The soil equations of a pile end that is coupled to another
// line, or that lies on a boundary element, and the tip-load equations are
// collocated inside the end element, at natural coordinate
//   xi = -0.95 (tip side), +0.95 (head side), -0.9 (tip-load point),
// the single-precision values of these numbers.  There the pile moves with
// the element's shape functions: quartic bending functions for ux and uy,
// with the two end slopes entering through (L/2) dtheta, and quadratic
// axial functions for uz.  The values are fixed constants of the method.
#pragma once

namespace zk {

struct pile_point_shapes {
  double nu1, nu2, nu3;  // bending: translation at the first, middle, third node
  double nt1, nt3;       // bending: (L/2) times the slope at the first, third node
  double na1, na2, na3;  // axial: first, middle, third node
};

// xi = -0.949999988079071: tip point of the first element.
inline constexpr pile_point_shapes kTipPoint = {
    0.9934031219199295, 0.009506254416704718, -0.0029093763366343102, 0.045154697147011494,
    0.001157813030481399, 0.9262499827146531, 0.09750002264976487, -0.02375000536441796};

// xi = +0.949999988079071: head point of the last element.
inline constexpr pile_point_shapes kHeadPoint = {
    -0.0029093763366343102, 0.009506254416704718, 0.9934031219199295, -0.001157813030481399,
    -0.045154697147011494, -0.02375000536441796, 0.09750002264976487, 0.9262499827146531};

// xi = -0.8999999985098839: collocation point of the tip-load equations.
inline constexpr pile_point_shapes kTipLoadPoint = {
    0.9746999992780389, 0.03610000101923949, -0.010800000297278164, 0.08122500094845893,
    0.004275000116974121, 0.8549999979138374, 0.19000000268220907, -0.04500000059604645};

}  // namespace zk
