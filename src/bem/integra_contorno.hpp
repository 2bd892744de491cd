// The boundary-element parallel loop of one domain: every element of the
// domain's contours, in the symmetry images of the model, against every collocation
// point of the domain, added into the system.
#pragma once

#include "model/stcomun_s.hpp"

namespace zk {

// Shared data the assembly of one frequency hands to the loop.
struct bem_loop_data {
  farray<cplx, 2>* amat = nullptr;
  farray<cplx, 2>* bmat = nullptr;
  const farray<cplx, 2>* ui = nullptr;       // incident displacements (3 nnmax, nhipmax)
  const farray<cplx, 2>* ti = nullptr;       // incident stresses (6 nnmax, nhipmax)
  const farray<cplx, 2>* bcierre = nullptr;  // closure work arrays (unused types)
  const farray<cplx, 2>* xcierre = nullptr;
  const farray<int, 1>* npcci = nullptr;     // 1: node collocated at a moved point
  const farray<int, 1>* necci = nullptr;     // 1: element holding a moved point
};

// The work arrays of the assembly of one frequency that the loop reads,
// allocated to the model's sizes, and the loop's view of them with the
// system it adds into.
struct bem_work_arrays {
  farray<cplx, 2> ui, ti, bcierre, xcierre;
  farray<int, 1> npcci, necci;
  bem_work_arrays();
  bem_loop_data loop_data(farray<cplx, 2>& amat, farray<cplx, 2>& bmat);
};

// Writes the boundary integral equations of domain idom into amat / bmat.
void integra_contorno(int idom, bem_loop_data& d);

// Seconds that the threads of the loop spent blocked waiting to add their
// element blocks into the system, summed over threads and domains since the
// last reset (read between loops, for measurements).
double bem_lock_wait_seconds();
void reset_bem_lock_wait();

// The image signs 1, -1, 1, -1 of images 1 to 4.
inline constexpr double signo[5] = {0.0, 1.0, -1.0, 1.0, -1.0};

}  // namespace zk
