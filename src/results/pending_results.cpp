// Empty stand-ins for the results that come with the rigid caps and the
// internal points.  Each routine here is deleted when its real version is
// added; until then a capped pile head keeps zero displacements and slopes
// and no internal point is computed.
#include "results/results.hpp"

namespace zk {

void capped_head_results(const farray<cplx, 2>&, int, nodal_results&) {}

void obtenerpi(const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
               const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&, const arr1<cplx>&,
               const arr1<cplx>&, int) {}

}  // namespace zk
