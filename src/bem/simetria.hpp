// Sign factors of the four symmetry images of an element.
#pragma once

#include "model/farray.hpp"
#include "model/symmetry_planes.hpp"

namespace zk {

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
