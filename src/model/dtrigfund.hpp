// Trigonometric functions of angles in degrees.  The angle is converted to
// radians first with the double-precision factor, with no reduction in
// degrees, so dcosd(90) is about 6.1e-17 and not exactly zero.
#pragma once

#include <cmath>

namespace zk {

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;

inline double dsind(double x) { return std::sin(x * kDegToRad); }
inline double dcosd(double x) { return std::cos(x * kDegToRad); }
inline double dtand(double x) { return std::tan(x * kDegToRad); }
inline double datand(double x) { return std::atan(x) * kRadToDeg; }
inline double dacosd(double x) { return std::acos(x) * kRadToDeg; }
inline double dasind(double x) { return std::asin(x) * kRadToDeg; }

}  // namespace zk
