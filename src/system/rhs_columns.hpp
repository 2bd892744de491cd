// Right-hand-side columns of the system.  One column per hypothesis (one
// incident wave each, or the single load of the run).  A term that does not
// depend on the hypothesis -- a prescribed pile-end value, a point source, a
// known line load, a cap or floor load -- belongs to every one of them, so
// that each column is the complete problem of its hypothesis.
#pragma once

#include "model/stcomun_s.hpp"

namespace zk {

// Adds v to row `row` of every right-hand side in use, columns 1 to nhip.
inline void add_to_every_hypothesis(farray<cplx, 2>& bmat, int row, cplx v) {
  for (int j = 1; j <= cm.nhip; ++j) bmat(row, j) += v;
}

}  // namespace zk
