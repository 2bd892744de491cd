// Pile-soil coupling equations.
//
// The soil equations of a load-line node are the boundary integral equation
// collocated at the node's point on the pile axis.  Their free term is the
// soil displacement at that point, gamma u, and the soil there moves with
// the pile, so gamma multiplies the pile's own displacement unknowns.  Where
// the point is moved off the node into the end element, the pile
// displacement there is interpolated with the element's shape functions,
// the end slopes included.  Prescribed end values move to the right-hand
// side; they do not depend on the hypothesis, so every column receives
// them.
#include "system/pile_coupling.hpp"

#include "model/fio.hpp"
#include "model/stop.hpp"
#include "system/pile_point_shapes.hpp"
#include "system/piles.hpp"
#include "system/rhs_columns.hpp"

namespace zk {

namespace {

void free_node(farray<cplx, 2>& amat, int k, double gamma) {
  const int h = cm.ifila(k, 1), s = cm.icolumu(k);
  for (int d = 1; d <= 3; ++d) amat(h + d - 1, s + d - 1) = gamma;
}

// An end with some translations prescribed: the unknown ones take their
// columns in order, the prescribed ones go to the right-hand side.
void end_translations(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int k, int il, double gamma,
                      const farray<int, 2>& code, int first_slot) {
  const int h = cm.ifila(k, 1);
  int m = 0;
  for (int d = 1; d <= 3; ++d) {
    if (code(il, d) == incognita) {
      amat(h + d - 1, cm.icolumu(k) + m) = gamma;
      ++m;
    } else {
      add_to_every_hypothesis(bmat, h + d - 1, -gamma * cm.vcclc(il, first_slot + d - 1));
    }
  }
}

// The five (end node) or three (middle node) pile unknowns of node n at an
// interior point of its element: translations with weight nu (x, y) and na
// (z), slopes with weight nt (L/2).
void point_terms(farray<cplx, 2>& amat, int row, int n, double nu, double na, double nt_half_l, bool end) {
  const int s = cm.icolumu(n);
  amat(row, s) = nu;
  amat(row + 1, s + 1) = nu;
  amat(row + 2, s + 2) = na;
  if (!end) return;
  amat(row, s + 3) = nt_half_l;
  amat(row + 1, s + 4) = nt_half_l;
}

// The five degrees of freedom of end node n (x, y, z, dux/dz, duy/dz) of
// line il at a point inside its element, with the weights coef, into rows
// row, row + 1, row + 2 (x, y and z of the point): an unknown (code
// incognita) takes its column, in order among the node's unknowns; a
// prescribed value, vcclc(il, first_slot + g - 1), goes to the right-hand
// side.
void end_point_terms(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int row, int n, const double coef[5],
                     const farray<int, 2>& code, int il, int first_slot) {
  const int rows[5] = {row, row + 1, row + 2, row, row + 1};
  int m = 0;
  for (int g = 1; g <= 5; ++g) {
    if (code(il, g) == incognita) {
      amat(rows[g - 1], cm.icolumu(n) + m) = coef[g - 1];
      ++m;
    } else {
      add_to_every_hypothesis(bmat, rows[g - 1], -coef[g - 1] * cm.vcclc(il, first_slot + g - 1));
    }
  }
}

[[noreturn]] void coupling_on_mesh_node(const char* second_line) {
  fio::print("OJO\xA1\xA1 SE ESCRIBE ECUACION DE ACOPLAMIENTO\xA1");
  fio::print(second_line);
  stop_run();
}

}  // namespace

void assemble_ipa(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int k, int il) {
  if (k == cm.nnlci(il)) {
    const double gamma = cm.nencsi(il) != 0 ? 0.5 : 1.0;
    switch (cm.ncclcni(il)) {
      case por_gdl:
      case articulada_campo:
      case empotrada_campo:  // translations of the incident free field: right-hand side only
        end_translations(amat, bmat, k, il, gamma, cm.kodepni, 1);
        break;
      case empotrada:
      case articulada:  // the prescribed translations are zero
        break;
      default:
        free_node(amat, k, gamma);
        break;
    }
  } else if (k == cm.nnlcf(il)) {
    const double gamma = cm.nencs(il) != 0 ? 0.5 : 1.0;
    if (cm.ncclcnf(il) == por_gdl)
      end_translations(amat, bmat, k, il, gamma, cm.kodepnf, 9);
    else
      free_node(amat, k, gamma);
  } else {
    free_node(amat, k, 1.0);
  }
}

void assemble_phi_2(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int il, int npa, double xl) {
  if (npa != 0 && npa != 1) {
    fio::print("ERROR: NPA MUST BE 1 OR 0");
    stop_run();
  }
  const int t = cm.nnlci(il), b = cm.ifila(t, 1) - 3 * npa;
  const pile_point_shapes& n = npa == 0 ? kTipPoint : kTipLoadPoint;
  if (cm.acoplam(t) == 0 && cm.ncclcni(il) != libre) {
    // A tip whose condition prescribes some of its degrees of freedom.
    const double coef[5] = {n.nu1, n.nu1, n.na1, n.nt1 * xl / 2, n.nt1 * xl / 2};
    end_point_terms(amat, bmat, b, t, coef, cm.kodepni, il, 1);
  } else {
    point_terms(amat, b, t, n.nu1, n.na1, n.nt1 * xl / 2, true);
  }
  point_terms(amat, b, t + 1, n.nu2, n.na2, 0.0, false);
  const int h = cm.nnlcf(il);
  const bool single_element_held_head = t >= h - 2 && cm.acoplam(h) < 1 && cm.ncclcnf(il) != libre;
  const double nt3 = n.nt3 * xl / 2;
  if (single_element_held_head && cm.ncclcnf(il) == por_gdl) {
    // The head of a one-element line is the element's third node.
    const double coef[5] = {n.nu3, n.nu3, n.na3, nt3, nt3};
    end_point_terms(amat, bmat, b, t + 2, coef, cm.kodepnf, il, 9);
    return;
  }
  if (single_element_held_head && cm.ncclcnf(il) == encepado && cm.condensar(il) != referencia) {
    // A capped head without unknowns of its own moves as mp q.
    mat5x6 mp;
    cap_head_matrix(il, mp);
    const int c = cm.nenclc(il);
    for (int j = 1; j <= 6; ++j) {
      const int col = cap_reference_column(c, j);
      amat(b, col) = n.nu3 * mp(1, j) + nt3 * mp(4, j);
      amat(b + 1, col) = n.nu3 * mp(2, j) + nt3 * mp(5, j);
      amat(b + 2, col) = n.na3 * mp(3, j);
    }
    return;
  }
  // Every other third node has its five unknowns (a capped reference head
  // among them).
  point_terms(amat, b, t + 2, n.nu3, n.na3, nt3, true);
}

void assemble_phi_3(farray<cplx, 2>& amat, farray<cplx, 2>& /*bmat*/, int il, double xl) {
  const int n = cm.nnlcf(il), h = cm.ifila(n, 1);
  const pile_point_shapes& s = kHeadPoint;
  point_terms(amat, h, n - 2, s.nu1, s.na1, s.nt1 * xl / 2, true);
  point_terms(amat, h, n - 1, s.nu2, s.na2, 0.0, false);
  point_terms(amat, h, n, s.nu3, s.na3, s.nt3 * xl / 2, true);
}

void assemble_cp(farray<cplx, 2>& amat, int il) {
  // The force equation of each tip translation that is solved for; a
  // prescribed translation has none (the tip force there is a reaction).
  const int t = cm.nnlci(il), s = cm.icolum(t);
  const pile_dof_map m = element_dof_map(il, t, false);
  for (int d = 1; d <= 3; ++d)
    if (m.ifijo(d) == 0) amat(m.row(d), s - 4 + d) = cplx(1.0, 0.0);
}

// The head of a pile condensed into a rigid cap has no displacement unknowns
// of its own: the soil at its collocation point moves as the rows ux, uy,
// uz of mp q.  Its free term is that of any head: 1 inside the soil, 0.5
// on a boundary element.
void assemble_ipa_condensar(farray<cplx, 2>& amat, farray<cplx, 2>& /*bmat*/, int il, const mat5x6& mp) {
  const int h = cm.ifila(cm.nnlcf(il), 1), c = cm.nenclc(il);
  const double gamma = cm.nencs(il) != 0 ? 0.5 : 1.0;
  for (int r = 1; r <= 3; ++r)
    for (int j = 1; j <= 6; ++j) amat(h + r - 1, cap_reference_column(c, j)) += gamma * mp(r, j);
}

void soil_coupling(int il, farray<cplx, 2>& amat, farray<cplx, 2>& bmat, farray<int, 1>& nnflag, double xl1,
                   double xl, const mat5x6& mp) {
  if (cm.hayt != con_terreno) return;  // without ground the pile stands alone
  // An end on a boundary-mesh node would have its soil equations written twice.
  if (cm.nncs(il) != 0) coupling_on_mesh_node("STOP ZELKORA_SOLVER PORQU PROBABLEMENTE SEA UN ERROR");
  if (cm.nncsi(il) != 0) coupling_on_mesh_node("STOP ZELKORA_SOLVER PORQUE PROBABLEMENTE SEA UN ERROR");
  const int t = cm.nnlci(il), h = cm.nnlcf(il);
  const bool tip_coupled = cm.acoplam(t) != 0;
  bool tip_done = false, head_done = false;
  // The tip's soil equations are collocated inside the first element when
  // the tip is coupled, when a free tip lies on a boundary element, and,
  // with the tip load in use, when the tip's translations are held.
  const bool tip_load = cm.flag_cargaenpunta != desactivada;
  if (tip_coupled || (cm.nencsi(il) == 1 && cm.ncclcni(il) == libre) ||
      (tip_load && tip_translations_held(cm.ncclcni(il)))) {
    assemble_phi_2(amat, bmat, il, 0, xl1);
    tip_done = true;
  }
  if (cm.acoplam(h) != 0) {
    assemble_phi_3(amat, bmat, il, xl);
    head_done = true;
  }
  const int role = cm.condensar(il);
  if (role == condensado || role == segundo_x || role == segundo_y) {
    assemble_ipa_condensar(amat, bmat, il, mp);
    head_done = true;
  }
  for (int k = t + (tip_done ? 1 : 0); k <= h - (head_done ? 1 : 0); ++k) {
    if (nnflag(k) == 1) continue;
    nnflag(k) = 1;
    assemble_ipa(amat, bmat, k, il);
  }
  if (tip_coupled || tip_translations_held(cm.ncclcni(il))) return;
  if (role != referencia && h - 2 == t) {
    fio::print("WARNING: UN SOLO ELEMENTO EN LINEA DE CARGA");
    fio::print("NO IMPLEMENTADO CORRECTAMENTE");
    stop_run();
  }
  if (tip_load) {
    assemble_cp(amat, il);
    assemble_phi_2(amat, bmat, il, 1, xl1);
  }
}

}  // namespace zk
