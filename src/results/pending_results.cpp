// Empty stand-in for the results that come with the rigid caps, deleted
// when its real version is added; until then a capped pile head keeps zero
// displacements and slopes.
#include "results/results.hpp"

namespace zk {

void capped_head_results(const farray<cplx, 2>&, int, nodal_results&) {}

}  // namespace zk
