// Sign factors of a load-line element (or a pile tip) in a symmetry image.
#pragma once

#include "model/farray.hpp"

namespace zk {

// fsp(k, j): factor of component j (1 x, 2 y, 3 z, 4 pressure) of node k of
// the three nodes whose x and y coordinates, as placed in image isim, are
// xe and ye.  The rules of the boundary elements: 1 in image 1; a mirror
// contributes alfa(2, j) (mirror in x = 0) or alfa(1, j) (mirror in y = 0)
// unless the node lies on the mirror's plane (within the single-precision
// 1e-6).  Any other isim leaves fsp untouched.
void simetria_p(int isim, const double xe[3], const double ye[3], const fmat<double, 2, 4>& alfa,
                fmat<double, 3, 4>& fsp);

}  // namespace zk
