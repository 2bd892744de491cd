// Nodal results from the solution: which unknown of a node's block is which
// physical value depends on the type of the contour that carries the node.
#include <algorithm>

#include "model/node_values.hpp"
#include "results/results.hpp"

namespace zk {

void nodal_results::allocate(int nnmax) {
  for (auto* a : {&u1, &u2, &u3, &t1, &t2, &t3, &tau, &un, &q1, &q2, &q3, &rot1, &rot2})
    a->allocate("nodal results", nnmax);
  nvisit.allocate("nvisit", nnmax);
}

void pile_end_forces::allocate(int nlcdmax, int nelmax) {
  esfel.allocate("esfel", nlcdmax, nelmax, 13);
  reacab.allocate("reacab", nlcdmax, 13);
}

int largest_line_elements() {
  int nelmax = 1;
  if (!cm.nlcd.allocated()) return nelmax;
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    for (int il = cm.nlcid(d); il <= cm.nlcfd(d); ++il)
      nelmax = std::max(nelmax, (cm.nnlcf(il) - cm.nnlci(il)) / 2);
  }
  return nelmax;
}

cplx solution_entry(const farray<cplx, 2>& bmat, long k) {
  if (k < 1 || k > cm.ngdl) return cplx{};
  return bmat(k, cm.nhip);
}

namespace {

// The slots a node's block can fill.
enum slot { U1, U2, U3, TAU, T1, T2, T3, UN };

arr1<cplx>& slot_array(nodal_results& r, slot s) {
  switch (s) {
    case U1: return r.u1;
    case U2: return r.u2;
    case U3: return r.u3;
    case TAU: return r.tau;
    case T1: return r.t1;
    case T2: return r.t2;
    case T3: return r.t3;
    case UN: return r.un;
  }
  return r.un;
}

// Contour types whose nodes are not reported.
bool passed_over(int t) {
  switch (t) {
    case cierre: case contorno_b: case contorno_bp: case interfaz_ba: case interfaz_be:
    case interfaz_bpa: case interfaz_bpe:
      return true;
    default:
      return false;
  }
}

// Unknowns of the node's block in order, for the types with a fixed layout;
// an empty list for the types read by their boundary-condition codes.
struct layout {
  slot s[8];
  int n;
};
layout fixed_layout(int t) {
  switch (t) {
    case interfaz_pe_imp: return {{U1, U2, U3, TAU, T1, T2, T3}, 7};
    case interfaz_pe_per: return {{U1, U2, U3, T1, T2, T3, UN}, 7};
    case interfaz_pp: return {{U1, U2, U3, TAU, T1, T2, T3, UN}, 8};
    case interfaz_ee: return {{U1, U2, U3, T1, T2, T3}, 6};
    case interfaz_ea: return {{U1, U2, U3, TAU}, 4};
    case interfaz_pa: return {{U1, U2, U3, TAU, UN}, 5};
    case interfaz_aa: return {{TAU, UN}, 2};
    case libre_p: return {{U1, U2, U3, UN}, 4};
    case libre_e: return {{U1, U2, U3}, 3};
    case fijo_p: return {{TAU, T1, T2, T3}, 4};
    case fijo_e: return {{T1, T2, T3}, 3};
    case campo_libre_e: return {{T1, T2, T3}, 3};
    default: return {{}, 0};
  }
}

// One node reached through element e at local position j of contour ic.
class node_gatherer {
 public:
  node_gatherer(const farray<cplx, 2>& bmat, const farray<cplx, 2>& ui_dom, nodal_results& r)
      : bmat_(bmat), ui_dom_(ui_dom), r_(r) {}

  void gather(int ic, int e, int j) {
    const int n = cm.kconec(j, e);
    const int t = cm.icon(ic);
    const long i0 = cm.icolum(n);
    // A node without unknowns reads zeros, never entries of other blocks.
    auto s = [&](int k) { return i0 > 0 ? solution_entry(bmat_, i0 + k) : cplx{}; };
    if (mixed_node(n)) {
      mixed(ic, e, j, n, s);
      return;
    }
    const layout l = fixed_layout(t);
    for (int k = 0; k < l.n; ++k) slot_array(r_, l.s[k])(n) = s(k);
    // A drained surface gives the pressure of this interface node (zero);
    // the column holds the surface's flux.
    if (t == interfaz_pp && drained_interface_node(n)) r_.tau(n) = 0.0;
    if (t == campo_libre_e) incident_displacement(ic, n);
    else if (t == contorno_e) by_codes(ic, e, j, n, 3, s);
    else if (t == contorno_a) water_boundary(ic, n, s);
    else if (l.n == 0) by_codes(ic, e, j, n, 4, s);  // contorno_p and any other type
  }

 private:
  // Component k: the displacement-like value is solved for where the
  // traction-like value is given (code 1), and the other way round (code 0).
  template <class S>
  void by_codes(int ic, int e, int j, int n, int ncomp, S s) {
    static constexpr slot disp[4] = {U1, U2, U3, TAU};
    static constexpr slot trac[4] = {T1, T2, T3, UN};
    for (int k = 1; k <= ncomp; ++k) {
      const int code = cm.kode(4 * (ic - 1) + k);
      const cplx b = cm.bc(4 * (j - 1) + k, e);
      if (code == traccion) {
        slot_array(r_, disp[k - 1])(n) = s(k - 1);
        slot_array(r_, trac[k - 1])(n) = b;
      } else if (code == desplazamiento) {
        slot_array(r_, trac[k - 1])(n) = s(k - 1);
        slot_array(r_, disp[k - 1])(n) = b;
      }
    }
  }

  // A node shared by boundaries that give a component in different kinds
  // (the rim of a foundation on single nodes): one displacement, the one
  // given where a boundary gives it, and the traction of the boundaries
  // that give the displacement (the node's unknown), or else the traction
  // that the contour gathering the node gives.
  template <class S>
  void mixed(int ic, int e, int j, int n, S s) {
    static constexpr slot disp[4] = {U1, U2, U3, TAU};
    static constexpr slot trac[4] = {T1, T2, T3, UN};
    const component_range r = components_of_medium(media_of_contour_type(cm.icon(ic)).first);
    for (int k = r.first; k <= r.last; ++k) {
      const cplx column = s(cm.colcomp(k, n));
      const component_condition own = boundary_gives(ic, k);
      if (cm.udado(k, n) == udado_incognita) {
        slot_array(r_, disp[k - 1])(n) = column;
        if (own.value == given_value::prescribed && cm.icon(ic) != contorno_a)
          slot_array(r_, trac[k - 1])(n) = cm.bc(4 * (j - 1) + k, e);
        continue;
      }
      slot_array(r_, trac[k - 1])(n) = column;
      slot_array(r_, disp[k - 1])(n) = given_displacement(ic, e, j, n, k);
    }
  }

  // The displacement-like value of component k given at mixed node n,
  // reached through element e (local node j) of contour ic.
  cplx given_displacement(int ic, int e, int j, int n, int k) {
    const component_condition own = boundary_gives(ic, k);
    if (own.what == gives::displacement && own.value == given_value::prescribed) return cm.bc(4 * (j - 1) + k, e);
    switch (cm.udado(k, n)) {
      case udado_prescrito: return cm.bc(4 * (cm.locdado(k, n) - 1) + k, cm.eldado(k, n));
      case udado_incidente: return incident_component(ic, n, k);
      default: return cplx{};
    }
  }

  cplx incident_component(int ic, int n, int k) {
    const int d = cm.jdom(ic, 1);
    if (d < 1 || d > ui_dom_.extent(2) || k > 3) return cplx{};
    return ui_dom_(3 * (n - 1) + k, d);
  }

  // Water boundary: the one unknown is the pressure where the flux is given.
  template <class S>
  void water_boundary(int ic, int n, S s) {
    const int code = cm.kode(4 * (ic - 1) + 4);
    if (code == traccion) r_.tau(n) = s(0);
    else if (code == desplazamiento) r_.un(n) = s(0);
  }

  // A free-field boundary moves with the incident field of its domain.
  void incident_displacement(int ic, int n) {
    const int d = cm.jdom(ic, 1);
    if (d < 1 || d > ui_dom_.extent(2)) return;
    r_.u1(n) = ui_dom_(3 * (n - 1) + 1, d);
    r_.u2(n) = ui_dom_(3 * (n - 1) + 2, d);
    r_.u3(n) = ui_dom_(3 * (n - 1) + 3, d);
  }

  const farray<cplx, 2>& bmat_;
  const farray<cplx, 2>& ui_dom_;
  nodal_results& r_;
};

}  // namespace

void gather_boundary_nodes(const farray<cplx, 2>& bmat, const farray<cplx, 2>& ui_dom,
                           nodal_results& r) {
  node_gatherer g(bmat, ui_dom, r);
  for (int ic = 1; ic <= cm.ncont; ++ic) {
    if (passed_over(cm.icon(ic))) continue;
    for (int e = cm.nei(ic); e <= cm.nef(ic); ++e) {
      for (int j = 1; j <= cm.nconec(e); ++j) {
        const int n = cm.kconec(j, e);
        if (r.nvisit(n) == 1) continue;
        r.nvisit(n) = 1;
        g.gather(ic, e, j);
      }
    }
  }
}

void gather_internal_collocation(const farray<cplx, 2>& bmat, nodal_results& r) {
  for (int k = 1; k <= cm.npaci; ++k) {
    const int n = cm.nodopaci(k);
    const long row = cm.ifila(n, 1);
    r.u1(n) = solution_entry(bmat, row);
    r.u2(n) = solution_entry(bmat, row + 1);
    r.u3(n) = solution_entry(bmat, row + 2);
  }
}

void gather_scalar_interface_nodes(const farray<cplx, 2>& bmat, scalar_interface_nodes& s) {
  s.u.allocate("scalar interface u", 3, cm.nnmax);
  s.tn.allocate("scalar interface tn", cm.nnmax);
  if (cm.hayt == sin_terreno) return;
  for (int ic = 1; ic <= cm.ncont; ++ic) {
    // Coupled fields: u1 u2 u3, phi1 phi2, the solid loaded by (phi1 + phi2) n;
    // uncoupled potentials: phi1 phi2, u1 u2 u3, the solid loaded by -(phi1 + phi2) n.
    int u_at = 0, phi_at = 0;
    double load = 0.0;
    if (cm.icon(ic) == interfaz_be) u_at = 0, phi_at = 3, load = 1.0;
    else if (cm.icon(ic) == interfaz_bpe) u_at = 2, phi_at = 0, load = -1.0;
    else continue;
    for (int e = cm.nei(ic); e <= cm.nef(ic); ++e) {
      for (int j = 1; j <= cm.nconec(e); ++j) {
        const int n = cm.kconec(j, e);
        const long i0 = cm.icolum(n);
        if (i0 <= 0) continue;
        for (int k = 1; k <= 3; ++k) s.u(k, n) = solution_entry(bmat, i0 + u_at + k - 1);
        s.tn(n) = load * (solution_entry(bmat, i0 + phi_at) + solution_entry(bmat, i0 + phi_at + 1));
      }
    }
  }
}

void gather_tip_forces(const farray<cplx, 2>& bmat, arr2<cplx>& tip_force) {
  tip_force.allocate("tip_force", std::max(cm.nlcdmax, 1), 3);
  if (cm.hayt == sin_terreno || cm.haylc != pilotes || cm.flag_cargaenpunta == desactivada) return;
  for (int il = 1; il <= cm.nlcdmax; ++il) {
    const int t = cm.nnlci(il);
    if (!has_tip_load(il)) continue;
    for (int k = 1; k <= 3; ++k) tip_force(il, k) = solution_entry(bmat, cm.icolum(t) - 4 + k);
  }
}

}  // namespace zk
