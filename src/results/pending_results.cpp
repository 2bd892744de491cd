// Empty stand-ins for the results that come with the piles and the internal
// points.  Each routine here is deleted when its real version is added; until
// then the pile nodes keep zeros, the pile end forces are zero and no
// internal point is computed.
#include "results/results.hpp"

namespace zk {

void gather_pile_nodes(const farray<cplx, 2>&, nodal_results&) {}

void esfuerzos(int, int, int, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
               const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
               const arr1<cplx>&, fmat<cplx, 13>& fe) {
  fe.zero();
}

void reaccionencabeza(int, int, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
                      const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
                      const arr1<cplx>&, fmat<cplx, 13>& fe) {
  fe.zero();
}

void obtenerpi(const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
               const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
               const arr1<cplx>&, int) {}

}  // namespace zk
