// The head elements of capped piles with their share in the soil
// equations are not part of this build yet.  These stand-ins keep the
// stages in their place in the order of the assembly.
#include "system/load_line_stages.hpp"
#include "system/piles.hpp"

namespace zk {

void assemble_kmp(farray<cplx, 2>&, farray<cplx, 2>&, int, int, const mat13&, const mat5x6&) {}
void assemble_ipa_condensar(farray<cplx, 2>&, farray<cplx, 2>&, int, const mat5x6&) {}

}  // namespace zk
