// Coupling of the pile's displacements to the soil equations of the
// load-line nodes: the free term of the soil's integral equation collocated
// at a pile node is the soil displacement there, and the soil there moves
// with the pile.
#pragma once

#include "model/stcomun_s.hpp"

namespace zk {

// Free term at node k of line il: gamma (1 inside the soil, 0.5 for an end
// on a boundary element) in the node's pile displacement columns;
// prescribed end translations go to the right-hand side of every
// hypothesis instead.  Entries of amat are set, not added.
void assemble_ipa(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int k, int il);

// Free term at the tip's point inside the first element, in terms of the
// element's pile unknowns: npa 0 for the tip's soil rows (xi = -0.95), 1
// for the tip-load rows (xi = -0.9); xl the length of the first element.
void assemble_phi_2(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int il, int npa, double xl);

// Free term at the head's point inside the last element (xi = +0.95); xl
// the length of the last element.
void assemble_phi_3(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int il, double xl);

// The tip-load unknowns of line il in the three force equations of its tip.
void assemble_cp(farray<cplx, 2>& amat, int il);

}  // namespace zk
