// The load-line, pile, cap and building stages are not part of this build
// yet: ground-only models are assembled completely, while the load-line
// unknowns of a pile model receive no equations (its system is singular).
// These stand-ins keep the stages in their place in the order of the
// assembly.
#include "system/load_line_stages.hpp"
#include "system/piles.hpp"

namespace zk {

void assemble_ui(int, const farray<cplx, 2>&, farray<cplx, 2>&) {}
void integra_lineas(int, farray<cplx, 2>&, const farray<int, 1>&, const farray<int, 1>&) {}
void tip_load_terms(int, farray<cplx, 2>&, const fmat<cplx, 3>&) {}
void point_source(farray<cplx, 2>&, farray<cplx, 2>&) {}
void known_line_loads(farray<cplx, 2>&, farray<cplx, 2>&) {}
void internal_point_diagonal(farray<cplx, 2>&) {}
void identidadf(farray<cplx, 2>&) {}
void equilibrio_encepado(farray<cplx, 2>&, farray<cplx, 2>&) {}
void buildings(farray<cplx, 2>&, farray<cplx, 2>&) {}
void soil_coupling(int, farray<cplx, 2>&, farray<cplx, 2>&, farray<int, 1>&, double, double, const mat5x6&) {}
void matrizmpa(int, mat5x6& mp) { mp.zero(); }
void matrizmpb(int, mat5x6& mp) { mp.zero(); }
void matrizmppa(int, mat5x6& mp) { mp.zero(); }
void matrizmppb(int, mat5x6& mp) { mp.zero(); }
void assemble_kmp(farray<cplx, 2>&, farray<cplx, 2>&, int, int, const mat13&, const mat5x6&) {}
void assemble_ipa_condensar(farray<cplx, 2>&, farray<cplx, 2>&, int, const mat5x6&) {}

}  // namespace zk
