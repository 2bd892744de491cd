// Distances below which two positions count as one.  Each is a fraction of
// the size it is compared with, so that a model written in other units
// (kilometres, millimetres) takes the same decisions and gives the same
// results: the model's size for the positions of points (nodes at one
// point, a node on a plane of symmetry or on the water surface, a pile end
// on an element), since the rounding of coordinates grows with their
// magnitude; a pile's radius for a point on its axis.  For a model or a
// pile of unit size the fractions are the absolute figures the program has
// always used, taken in single precision.
#pragma once

#include <cmath>

#include "model/stcomun_s.hpp"
#include "model/symmetry_planes.hpp"

namespace zk {

// Two points are one point, a point lies on a plane of symmetry or on an
// element: within this distance.  A head judged on the surface at input
// and a point coincident with an element's node in the assembly take the
// same distance, so that the two decisions agree.
inline double position_tol() { return kMillionth * cm.model_size; }

// Nodes a and b are one point: every coordinate within position_tol().
inline bool same_position(int a, int b) {
  const double tol = position_tol();
  return std::fabs(cm.x(a) - cm.x(b)) < tol && std::fabs(cm.y(a) - cm.y(b)) < tol && std::fabs(cm.z(a) - cm.z(b)) < tol;
}

// Node n lies on the free surface of water, where a water domain writes no
// integral equation but the pressure-free row: at the water level zsl,
// within the position tolerance.  A node a little below it is a node of
// the water with an equation of its own (its depth is judged after
// reading against the size of its elements).
inline bool on_water_surface(int n) { return std::fabs(cm.z(n) - cm.zsl) < position_tol(); }

// The planes of symmetry of the model, with the distance within which a
// position lies on a plane.
inline symmetry_planes model_planes() {
  symmetry_planes p = planes_of(cm.alfa);
  p.tol = position_tol();
  return p;
}

}  // namespace zk
