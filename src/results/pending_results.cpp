// Empty stand-in for the displacements at internal points: it is deleted
// when its real version is added; until then no internal point is
// computed.
#include "results/results.hpp"

namespace zk {

void obtenerpi(const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
               const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
               const arr1<cplx>&, int) {}

}  // namespace zk
