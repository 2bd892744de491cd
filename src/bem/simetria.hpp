// Sign factors of the four symmetry images of an element, and the planes of
// symmetry that the signs declare.
#pragma once

#include "model/farray.hpp"

namespace zk {

// The planes of symmetry of a model.  A row of signs declares its plane a
// plane of symmetry unless the row is all zero: a model meshed whole across
// x = 0 (row 2 zero) or y = 0 (row 1 zero) has no mirror image there, and
// nothing lying on that plane is its own mirror.
struct symmetry_planes {
  bool x0 = true;  // the mirror in x = 0 (row 2 of alfa)
  bool y0 = true;  // the mirror in y = 0 (row 1 of alfa)
  // A position within tol of a plane lies on it, and two positions within
  // tol of each other are one (a millionth of a model of unit size).
  double tol = 9.999999974752427e-07;
};
symmetry_planes planes_of(const fmat<double, 2, 4>& alfa);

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

// Number of images that make up the whole model: 4 with both planes, 2 with
// one, 1 with none.
inline int image_count(symmetry_planes p) { return (p.x0 ? 2 : 1) * (p.y0 ? 2 : 1); }

// fsim(k, j): factor of component j (1 x, 2 y, 3 z, 4 pressure or flux) of
// local node k in image isim (1 itself, 2 mirrored in x = 0, 3 in both
// planes, 4 in y = 0).  alfa(1, j) is the sign of the mirror in y = 0,
// alfa(2, j) of the mirror in x = 0; a node lying on a mirror's plane takes 1
// for that mirror (it lies within tol of the plane).  Rows beyond nnod, and
// everything for an isim outside 1..4, are left as they were.  Only images
// the planes take are asked for.
void simetria(int isim, int nnod, const double* xe, const double* ye,
              const fmat<double, 2, 4>& alfa, fmat<double, 9, 4>& fsim, double tol);

}  // namespace zk
