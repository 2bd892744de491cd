// The pile of one load line in the system: its three-node elements from tip
// to head, each with its stiffness, mass and load matrices (turned to global
// axes for an inclined pile), the soil-pile tractions and the dynamic
// stiffness K - w^2 M with the end conditions; the head element of a pile
// condensed into a rigid cap goes through the cap's reference unknowns.
// With a ground mesh the coupling of the pile to the soil equations of its
// nodes follows the elements.
#include "system/load_line_stages.hpp"
#include "system/piles.hpp"

namespace zk {

void pile_elements(int il, farray<cplx, 2>& amat, farray<cplx, 2>& bmat, farray<int, 1>& nnflag) {
  double xl = 0.0, xl1 = 0.0;
  mat5x6 mp;
  const double w2 = cm.fr * cm.fr;
  for (int ni = cm.nnlci(il); ni <= cm.nnlcf(il) - 2; ni += 2) {
    xl = node_distance(ni, ni + 2);
    if (ni == cm.nnlci(il)) xl1 = xl;
    mat13 ak, am;
    mat13x9 aq;
    matrizq(xl, aq);
    matrizk(xl, ak, il);
    matrizm(xl, am, il);
    if (cm.inclinedpile(il)) {
      rotatematrix(ak, il);
      rotatematrix(am, il);
      rotatematrixq(aq, il);
    }
    if (cm.hayt == con_terreno) {
      assemble_q(amat, il, ni, aq);  // tractions solved for
    } else {
      assemble_q_f(bmat, il, ni, aq);  // known tractions
    }
    // No material damping in the pile: the dynamic stiffness is real.
    mat13 akd;
    for (int k = 0; k < 13 * 13; ++k) akd.v[k] = ak.v[k] - w2 * am.v[k];
    if (cm.condensar(il) != referencia && ni >= cm.nnlcf(il) - 2) {
      cap_head_matrix(il, mp);
      assemble_kmp(amat, bmat, il, ni, akd, mp);
    } else {
      assemble_kp(amat, bmat, il, ni, akd);
    }
  }
  soil_coupling(il, amat, bmat, nnflag, xl1, xl, mp);
}

}  // namespace zk
