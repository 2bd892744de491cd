// Results of one frequency: the incident field where free-field boundaries
// need it, the nodal results gathered from the solution (last hypothesis),
// the foundation impedances, the pile end forces, the result files and the
// internal points, in that order.
#include "driver/stages.hpp"
#include "media/incident_oblique.hpp"
#include "media/incident_vertical.hpp"
#include "results/results.hpp"

namespace zk {

namespace {

// Incident displacements of the last hypothesis for every domain hit by a
// wave, one column per domain (zero for the others), so that a free-field
// boundary reports the field of its own domain (stratum).
void incident_fields(farray<cplx, 2>& ui_dom) {
  farray<cplx, 2> ui, ti;
  ui.allocate("ui", 3 * cm.nnmax, cm.nhipmax);
  ti.allocate("ti", 6 * cm.nnmax, cm.nhipmax);
  ui_dom.allocate("ui_dom", 3 * cm.nnmax, cm.ndom);
  if (cm.hayt == sin_terreno) return;
  for (int idom = 1; idom <= cm.ndom; ++idom) {
    if (cm.konda(idom) != con_onda) continue;
    if (cm.incivert == oblicua) {
      instrato_s_ang(idom, ui, ti);
    } else if (cm.incivert == vertical) {
      instrato_s(idom, ui, ti);
    } else {
      continue;
    }
    for (int row = 1; row <= 3 * cm.nnmax; ++row) ui_dom(row, idom) = ui(row, cm.nhip);
  }
}

// End forces of every pile element and the head reaction of every line
// whose head is not joined to another line.
void pile_forces(const nodal_results& r, pile_end_forces& p) {
  fmat<cplx, 13> fe;
  for (int idom = 1; idom <= cm.ndom; ++idom) {
    if (cm.nlcd(idom) == 0) continue;
    for (int il = cm.nlcid(idom); il <= cm.nlcfd(idom); ++il) {
      for (int ni = cm.nnlci(il); ni <= cm.nnlcf(il) - 2; ni += 2) {
        const int e = (ni - cm.nnlci(il)) / 2 + 1;
        esfuerzos(idom, il, ni, r.u1, r.u2, r.u3, r.q1, r.q2, r.q3, r.rot1, r.rot2, fe);
        for (int k = 1; k <= 13; ++k) p.esfel(il, e, k) = fe(k);
      }
      if (cm.acoplam(cm.nnlcf(il)) != sin_acoplar) continue;
      reaccionencabeza(idom, il, r.u1, r.u2, r.u3, r.q1, r.q2, r.q3, r.rot1, r.rot2, fe);
      for (int k = 1; k <= 13; ++k) p.reacab(il, k) = fe(k);
    }
  }
}

}  // namespace

void output_s(farray<cplx, 2>& bmat, int ifr) {
  farray<cplx, 2> ui_dom;
  incident_fields(ui_dom);

  pile_end_forces piles;
  piles.allocate(cm.nlcdmax, largest_line_elements());
  nodal_results r;
  r.allocate(cm.nnmax);

  if (cm.hayt != sin_terreno && cm.ncont >= 1) gather_boundary_nodes(bmat, ui_dom, r);
  if (cm.haylc == pilotes) gather_pile_nodes(bmat, r);
  if (cm.haylc == cargas_lineales_pci) gather_internal_collocation(bmat, r);

  if (cm.iproblemtype != ordinario) rigidez(r.u1, r.u2, r.u3, r.tau, r.t1, r.t2, r.t3, r.un);
  if (cm.haylc == pilotes) pile_forces(r, piles);

  if (cm.nnprint > 0) write_node_results(ifr, r);
  if (cm.haylc == pilotes) {
    write_pile_head_results(ifr, piles);
    write_pile_internal_forces(ifr, piles);
  }
  if (cm.npi > 0) {
    arr2<cplx> tip_force;
    gather_tip_forces(bmat, tip_force);
    scalar_interface_nodes scalar_side;
    gather_scalar_interface_nodes(bmat, scalar_side);
    obtenerpi(r.u1, r.u2, r.u3, r.t1, r.t2, r.t3, r.tau, scalar_side, r.q1, r.q2, r.q3, tip_force, ifr);
  }
}

}  // namespace zk
