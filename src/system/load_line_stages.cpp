// The pile-tip loads, point sources and known line loads are not part of
// this build yet.  These stand-ins keep the stages in their place in the
// order of the assembly.
#include "system/load_line_stages.hpp"

namespace zk {

void tip_load_terms(int, farray<cplx, 2>&, const fmat<cplx, 3>&) {}
void point_source(farray<cplx, 2>&, farray<cplx, 2>&) {}
void known_line_loads(farray<cplx, 2>&, farray<cplx, 2>&) {}
void internal_point_diagonal(farray<cplx, 2>&) {}

}  // namespace zk
