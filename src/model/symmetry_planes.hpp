// The planes of symmetry of a model, as its symmetry signs declare them,
// and the distance within which a position lies on a plane.
#pragma once

#include "model/farray.hpp"

namespace zk {

// One millionth in single precision: the fraction of a model's size within
// which two positions are one, or a position lies on a plane of symmetry.
inline constexpr double kMillionth = 9.999999974752427e-07;

// The planes of symmetry of a model.  A row of signs declares its plane a
// plane of symmetry unless the row is all zero: a model meshed whole across
// x = 0 (row 2 zero) or y = 0 (row 1 zero) has no mirror image there, and
// nothing lying on that plane is its own mirror.
struct symmetry_planes {
  bool x0 = true;  // the mirror in x = 0 (row 2 of alfa)
  bool y0 = true;  // the mirror in y = 0 (row 1 of alfa)
  // A position within tol of a plane lies on it, and two positions within
  // tol of each other are one (a millionth of a model of unit size).
  double tol = kMillionth;
};

inline symmetry_planes planes_of(const fmat<double, 2, 4>& alfa) {
  auto zero_row = [&](int r) {
    return alfa(r, 1) == 0.0 && alfa(r, 2) == 0.0 && alfa(r, 3) == 0.0 && alfa(r, 4) == 0.0;
  };
  return {!zero_row(2), !zero_row(1)};
}

// Image isim (1 itself, 2 mirrored in x = 0, 3 in both planes, 4 in y = 0)
// is part of the model: it mirrors only in planes of symmetry.
inline bool image_taken(int isim, symmetry_planes p) {
  switch (isim) {
    case 1: return true;
    case 2: return p.x0;
    case 3: return p.x0 && p.y0;
    case 4: return p.y0;
    default: return false;
  }
}

// Whether image isim mirrors in the plane x = 0, in the plane y = 0.
inline bool mirrors_x(int isim) { return isim == 2 || isim == 3; }
inline bool mirrors_y(int isim) { return isim == 3 || isim == 4; }

// Number of images that make up the whole model: 4 with both planes, 2 with
// one, 1 with none.
inline int image_count(symmetry_planes p) { return (p.x0 ? 2 : 1) * (p.y0 ? 2 : 1); }

}  // namespace zk
