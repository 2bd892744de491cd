#include "bem/assemble.hpp"

#include <bit>
#include <string>

#include "model/node_values.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk {
namespace {

constexpr cplx kI{0.0, 1.0};

// What one call of the scatter works with.  Notation of the comments:
// H_j(i,k), G_j(i,k) the blocks of element node j, f_j(k) its symmetry
// factors, n_j its normal in the current image, c_j its first column, r the
// first row of the collocation point, w = omega^2.
struct scatter {
  row_patch& patch;
  const fmat<double, 9, 3>& vnod;
  const fmat<cplx, 4, 36>& hel;
  const fmat<cplx, 4, 36>& gel;
  const fmat<double, 9, 4>& fsim;
  int idom, kc, iel;
  int j = 0;  // the element node whose columns the rules are writing

  cplx H(int j, int i, int k) const { return hel(i, 4 * (j - 1) + k); }
  cplx G(int j, int i, int k) const { return gel(i, 4 * (j - 1) + k); }
  double f(int j, int k) const { return fsim(j, k); }
  double n(int j, int m) const { return vnod(j, m); }
  cplx bc(int j, int k) const { return cm.bc(4 * (j - 1) + k, iel); }
  int kode(int k) const { return cm.kode(4 * (kc - 1) + k); }
  bool on_side(int s) const { return cm.jdom(kc, s) == idom; }

  // Normal projection of row i of node j's displacement-kernel block.
  cplx P(int j, int i) const {
    return G(j, i, 1) * n(j, 1) + G(j, i, 2) * n(j, 2) + G(j, i, 3) * n(j, 3);
  }
  // Normal component of the first three prescribed values, seen in the
  // image (normal and factors of the image).
  cplx Nbc(int j) const {
    return bc(j, 1) * n(j, 1) * f(j, 1) + bc(j, 2) * n(j, 2) * f(j, 2) +
           bc(j, 3) * n(j, 3) * f(j, 3);
  }

  // Additions: A(r+i-1, c+m) and right-hand side column 1 of row r+i-1.
  void add(int i, int col, cplx v) { patch.add(i, j, col, v); }
  void sub(int i, int col, cplx v) { patch.add(i, j, col, -v); }
  void rhs_add(int i, cplx v) { patch.add_rhs(i, 1, v); }
  void rhs_sub(int i, cplx v) { patch.add_rhs(i, 1, -v); }
};

double omega2() { return cm.fr * cm.fr; }

// Visits the element's nodes that carry degrees of freedom: body(j, c_j).
template <class Body>
void for_element_nodes(int iel, Body body) {
  for (int j = 1; j <= cm.nconec(iel); ++j) {
    const int c = cm.icolum(cm.kconec(j, iel));
    if (c != 0) body(j, c);
  }
}

// ------------------------------------------------------ mixed nodes

// The displacement-like value of component k known at element node j
// (global node `node`, a mixed node), in the equations of the scattered
// field: the element's own prescribed value where its boundary gives it,
// else the value of the boundary that gives it at the node.  Zero for a
// displacement given zero, and for the incident field, whose scattered
// part vanishes.
cplx known_displacement(const scatter& s, int j, int node, int k) {
  const component_condition own = boundary_gives(s.kc, k);
  if (own.what == gives::displacement) return own.value == given_value::prescribed ? s.bc(j, k) : cplx{};
  if (cm.udado(k, node) != udado_prescrito) return cplx{};
  return cm.bc(4 * (cm.locdado(k, node) - 1) + k, cm.eldado(k, node));
}

// Whether the incident displacement of component k drops out at a mixed
// node: where the total displacement is the incident one, the scattered
// displacement is zero and so is its whole term.
bool incident_displacement_given(const scatter& s, int node, int k) {
  const component_condition own = boundary_gives(s.kc, k);
  if (own.what == gives::displacement) return own.value == given_value::incident;
  return cm.udado(k, node) == udado_incidente;
}

// The incident terms of row i of a mixed node, hypothesis h:
// f (H u_i - G tau) over the components, without H u_i where the node's
// displacement is the incident one.
cplx mixed_incident_term(const scatter& s, int j, int node, int i, int h, const farray<cplx, 2>& ui,
                         const cplx* tau) {
  cplx sum = 0;
  for (int k = 1; k <= 3; ++k) {
    const cplx hu = incident_displacement_given(s, node, k) ? cplx{} : s.H(j, i, k) * ui(3 * (node - 1) + k, h);
    sum += s.f(j, k) * (hu - s.G(j, i, k) * tau[k - 1]);
  }
  return sum;
}

// The traction-like term that a boundary giving the traction of component
// k writes to the right-hand side of block row bi: its prescribed value
// (for a given poroelastic flux and a given water flux the normal
// component of the first three values, as the boundaries write them
// alone); nothing for a traction given zero.
cplx given_traction_term(const scatter& s, int j, int bi, int k) {
  const component_condition own = boundary_gives(s.kc, k);
  if (own.value != given_value::prescribed) return cplx{};
  if (cm.icon(s.kc) == contorno_a) return omega2() * cm.ro2(s.idom) * s.G(j, 4, 4) * s.Nbc(j);
  if (k == 4) return cplx{};  // the impervious flux: impervious_flux_terms
  return s.G(j, bi, k) * s.bc(j, k) * s.f(j, k);
}

// The flux of an impervious poroelastic boundary (11 with the flux given) at
// a mixed node: the solid's normal displacement, known along the components
// whose displacement the node knows, the unknown of their column along the
// others.
void impervious_flux_terms(scatter& s, int j, int c, int node, int i) {
  for (int k = 1; k <= 3; ++k) {
    const cplx g = s.G(j, i, 4) * s.n(j, k) * s.f(j, k);
    if (cm.udado(k, node) == udado_incognita)
      s.sub(i, c + cm.colcomp(k, node), g);
    else
      s.rhs_add(i, g * known_displacement(s, j, node, k));
  }
}

// Element node j (first column c) at a node shared by boundaries that give
// a component in different kinds.  Component k lies in column c +
// colcomp(k).  Its displacement term goes into that column where no
// boundary at the node gives the displacement, else to the right-hand
// side with the known value; its traction term goes into the column where
// the element's own boundary gives the displacement (the traction is then
// the node's unknown), else to the right-hand side with the given value.
void mixed_node_terms(scatter& s, int j, int c) {
  const int node = cm.kconec(j, s.iel);
  const int medium = media_of_contour_type(cm.icon(s.kc)).first;
  const component_range comps = components_of_medium(medium);
  const int rows = medium == agua ? 1 : comps.last;
  for (int k = comps.first; k <= comps.last; ++k) {
    const int col = c + cm.colcomp(k, node);
    const bool displacement_known = cm.udado(k, node) != udado_incognita;
    const bool own_displacement = boundary_gives(s.kc, k).what == gives::displacement;
    const cplx u = displacement_known ? known_displacement(s, j, node, k) : cplx{};
    for (int i = 1; i <= rows; ++i) {
      const int bi = medium == agua ? 4 : i;  // row of the element block
      const cplx h = s.H(j, bi, k) * s.f(j, k);
      if (!displacement_known) s.add(i, col, h);
      else if (u != 0.0) s.rhs_sub(i, h * u);
      if (own_displacement) s.sub(i, col, s.G(j, bi, k) * s.f(j, k));
      else s.rhs_add(i, given_traction_term(s, j, bi, k));
      if (k == 4 && !own_displacement && cm.icon(s.kc) == contorno_p) impervious_flux_terms(s, j, c, node, i);
    }
  }
}

// ------------------------------------------------------ incident field

// The equations of a domain hit by an incident wave are written for the
// scattered field; the unknowns are total values, so the incident
// displacement u_i and traction tau (the incident stresses on the element's
// own normal) move to every right-hand side: += f (H u_i - G tau).  On a
// free-field boundary the total displacement is the incident one, the
// scattered displacement vanishes and only -f G tau remains.
void add_incident_terms(scatter& s, const fmat<double, 9, 3>& vnel,
                        const farray<cplx, 2>& ui, const farray<cplx, 2>& ti,
                        bool traction_only) {
  for_element_nodes(s.iel, [&](int j, int) {
    const int g = cm.kconec(j, s.iel);
    for (int h = 1; h <= cm.nhip; ++h) {
      const cplx sxx = ti(6 * (g - 1) + 1, h), sxy = ti(6 * (g - 1) + 2, h);
      const cplx sxz = ti(6 * (g - 1) + 3, h), syy = ti(6 * (g - 1) + 4, h);
      const cplx syz = ti(6 * (g - 1) + 5, h), szz = ti(6 * (g - 1) + 6, h);
      const cplx tau[3] = {sxx * vnel(j, 1) + sxy * vnel(j, 2) + sxz * vnel(j, 3),
                           sxy * vnel(j, 1) + syy * vnel(j, 2) + syz * vnel(j, 3),
                           sxz * vnel(j, 1) + syz * vnel(j, 2) + szz * vnel(j, 3)};
      for (int i = 1; i <= 3; ++i) {
        if (mixed_node(g)) {
          s.patch.add_rhs(i, h, mixed_incident_term(s, j, g, i, h, ui, tau));
          continue;
        }
        cplx sum = 0;
        for (int k = 1; k <= 3; ++k) {
          if (traction_only)
            sum += s.f(j, k) * (s.G(j, i, k) * tau[k - 1]);
          else
            sum += s.f(j, k) * (s.H(j, i, k) * ui(3 * (g - 1) + k, h) - s.G(j, i, k) * tau[k - 1]);
        }
        s.patch.add_rhs(i, h, traction_only ? -sum : sum);
      }
    }
  });
}

// ------------------------------------------- boundaries with codes (11 to 15)

// Component k of node j in row i by its code.  Code 0: the displacement-like
// value is given and the traction-like value is the unknown; any other code:
// the traction-like value is given and the displacement-like value is the
// unknown.  `given_flux` replaces the prescribed traction-like value of k = 4.
void general_rule(scatter& s, int j, int c, int i, int k, const cplx* given_flux) {
  if (s.kode(k) == desplazamiento) {
    s.sub(i, c + k - 1, s.G(j, i, k) * s.f(j, k));
    s.rhs_sub(i, s.H(j, i, k) * s.bc(j, k) * s.f(j, k));
  } else {
    s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
    if (given_flux)
      s.rhs_add(i, s.G(j, i, k) * *given_flux);
    else
      s.rhs_add(i, s.G(j, i, k) * s.bc(j, k) * s.f(j, k));
  }
}

// Where the flux is given (kode(4) not 0) the boundary is impervious: the
// pore fluid's normal displacement is the solid's, u.n.  Its part along the
// components whose displacement is given is known (the image's normal and
// factors applied); the fourth prescribed value is then not used.
cplx given_normal_displacement(const scatter& s, int j) {
  cplx un = 0.0;
  for (int k = 1; k <= 3; ++k)
    if (s.kode(k) == desplazamiento) un += s.bc(j, k) * s.n(j, k) * s.f(j, k);
  return un;
}

void contorno_p_terms(scatter& s, int j, int c) {
  const cplx flux = given_normal_displacement(s, j);
  for (int i = 1; i <= 4; ++i) {
    for (int k = 1; k <= 4; ++k) general_rule(s, j, c, i, k, k == 4 ? &flux : nullptr);
    // Along a component whose traction is given the displacement is the
    // unknown, and so is that part of the fluid's: its flux term joins the
    // displacement's column.
    if (s.kode(4) == desplazamiento) continue;
    for (int k = 1; k <= 3; ++k)
      if (s.kode(k) != desplazamiento) s.sub(i, c + k - 1, s.G(j, i, 4) * s.n(j, k) * s.f(j, k));
  }
}

void contorno_e_terms(scatter& s, int j, int c) {
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) general_rule(s, j, c, i, k, nullptr);
}

// Water boundary, one unknown per node.  The two conditions are tested
// independently, as the format defines them: kode(4) = 0 gives the pressure
// (the unknown is its normal derivative); kode(1) = 1 gives the normal
// displacement, whose normal derivative of pressure is w ro2 u.n (the
// unknown is the pressure).  Codes that satisfy both place both unknowns in
// the one column; codes that satisfy neither add nothing.
void contorno_a_terms(scatter& s, int j, int c) {
  if (s.kode(4) == 0) {
    s.sub(1, c, s.G(j, 4, 4) * s.f(j, 4));
    s.rhs_sub(1, s.H(j, 4, 4) * s.bc(j, 4) * s.f(j, 4));
  }
  if (s.kode(1) == 1) {
    s.add(1, c, s.H(j, 4, 4) * s.f(j, 4));
    s.rhs_add(1, omega2() * cm.ro2(s.idom) * s.G(j, 4, 4) * s.Nbc(j));
  }
}

// Two coupled scalar fields with a given normal displacement (codes not read).
void contorno_b_terms(scatter& s, int j, int c) {
  const int d = s.idom;
  for (int i = 1; i <= 2; ++i) {
    for (int k = 1; k <= 2; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, 4));
    s.rhs_sub(i, omega2() * s.Nbc(j) *
                     (s.G(j, i, 1) * (cm.ro11(d) + cm.ro12(d)) +
                      s.G(j, i, 2) * (cm.ro12(d) + cm.ro22(d))));
  }
}

// Two uncoupled potentials with a given normal displacement (codes not read).
void contorno_bp_terms(scatter& s, int j, int c) {
  const int d = s.idom;
  for (int i = 1; i <= 2; ++i) {
    for (int k = 1; k <= 2; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, 4));
    s.rhs_add(i, omega2() * (cm.ro1(d) + cm.ro2(d)) * s.Nbc(j) * (s.G(j, i, 1) + s.G(j, i, 2)));
  }
}

// ---------------------------------- free surfaces and fixed boundaries

// Poroelastic free surface: unknowns u1 u2 u3 and the flux; traction and
// pore pressure zero.
void libre_p_terms(scatter& s, int j, int c) {
  for (int i = 1; i <= 4; ++i) {
    for (int k = 1; k <= 3; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
    s.sub(i, c + 3, s.G(j, i, 4) * s.f(j, 4));
  }
}

// Viscoelastic free surface: unknowns u1 u2 u3; traction zero.
void libre_e_terms(scatter& s, int j, int c) {
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
}

// Fixed poroelastic boundary: unknowns p, t1, t2, t3 (pressure first);
// displacement and flux zero.
void fijo_p_terms(scatter& s, int j, int c) {
  for (int i = 1; i <= 4; ++i) {
    s.add(i, c, s.H(j, i, 4) * s.f(j, 4));
    for (int k = 1; k <= 3; ++k) s.sub(i, c + k, s.G(j, i, k) * s.f(j, k));
  }
}

// Fixed viscoelastic boundary (and free-field boundary, whose displacement
// is the incident one): unknowns t1 t2 t3.
void fijo_e_terms(scatter& s, int j, int c) {
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) s.sub(i, c + k - 1, s.G(j, i, k) * s.f(j, k));
}

// ------------------------------------------------------------ interfaces
// The unknowns of an interface node are shared by both domains; each
// domain writes its own equations with the coupling conditions folded into
// the coefficients.

// Poroelastic / viscoelastic, impermeable: u1 u2 u3, p, t1 t2 t3 (tractions
// of the poroelastic side; its flux equals u.n).
void interfaz_pe_imp_terms(scatter& s, int j, int c) {
  if (cm.ktdom(s.idom) == poroelastico) {
    for (int i = 1; i <= 4; ++i) {
      for (int k = 1; k <= 3; ++k)
        s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k) - s.G(j, i, 4) * s.n(j, k) * s.f(j, k));
      s.add(i, c + 3, s.H(j, i, 4) * s.f(j, 4));
      for (int k = 1; k <= 3; ++k) s.sub(i, c + 3 + k, s.G(j, i, k) * s.f(j, k));
    }
  } else if (cm.ktdom(s.idom) == viscoelastico) {
    for (int i = 1; i <= 3; ++i) {
      for (int k = 1; k <= 3; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
      s.sub(i, c + 3, s.P(j, i) * s.f(j, 4));
      for (int k = 1; k <= 3; ++k) s.add(i, c + 3 + k, s.G(j, i, k) * s.f(j, k));
    }
  }
}

// Poroelastic / viscoelastic, permeable (pore pressure zero): u1 u2 u3,
// t1 t2 t3 (poroelastic side), Un.
void interfaz_pe_per_terms(scatter& s, int j, int c) {
  if (cm.ktdom(s.idom) == poroelastico) {
    for (int i = 1; i <= 4; ++i) {
      for (int k = 1; k <= 3; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
      for (int k = 1; k <= 3; ++k) s.sub(i, c + 2 + k, s.G(j, i, k) * s.f(j, k));
      s.sub(i, c + 6, s.G(j, i, 4) * s.f(j, 4));
    }
  } else if (cm.ktdom(s.idom) == viscoelastico) {
    for (int i = 1; i <= 3; ++i) {
      for (int k = 1; k <= 3; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
      for (int k = 1; k <= 3; ++k) s.add(i, c + 2 + k, s.G(j, i, k) * s.f(j, k));
    }
  }
}

// Two domains of one medium (types 6, 7): the displacement-like values are
// shared, the traction-like unknowns are those of side 1, so side 2 sees
// them with the opposite sign.  Both side tests are made.
void same_medium_terms(scatter& s, int j, int c, int ncomp) {
  // Where a drained surface gives the pore pressure (zero), the pressure's
  // term drops out and its column holds the surface's flux.
  const int given_pressure = drained_interface_node(cm.kconec(j, s.iel)) ? 4 : 0;
  for (int i = 1; i <= ncomp; ++i) {
    for (int k = 1; k <= ncomp; ++k)
      if (k != given_pressure) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
    if (s.on_side(1))
      for (int k = 1; k <= ncomp; ++k) s.sub(i, c + ncomp + k - 1, s.G(j, i, k) * s.f(j, k));
    if (s.on_side(2))
      for (int k = 1; k <= ncomp; ++k) s.add(i, c + ncomp + k - 1, s.G(j, i, k) * s.f(j, k));
  }
}

// Water / water: p, Un seen from side 1; dp/dn = w ro2 Un.
void interfaz_aa_terms(scatter& s, int j, int c) {
  const cplx flux = omega2() * cm.ro2(s.idom) * s.G(j, 4, 4) * s.f(j, 4);
  s.add(1, c, s.H(j, 4, 4) * s.f(j, 4));
  if (s.on_side(1)) s.sub(1, c + 1, flux);
  if (s.on_side(2)) s.add(1, c + 1, flux);
}

// Viscoelastic / water: u1 u2 u3, p (the solid's traction is -p n).
void interfaz_ea_terms(scatter& s, int j, int c) {
  if (cm.ktdom(s.idom) == viscoelastico) {
    for (int i = 1; i <= 3; ++i) {
      for (int k = 1; k <= 3; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
      s.add(i, c + 3, s.P(j, i) * s.f(j, 4));
    }
  } else if (cm.ktdom(s.idom) == agua) {
    const double wr = omega2() * cm.ro2(s.idom);
    for (int k = 1; k <= 3; ++k) s.sub(1, c + k - 1, wr * s.G(j, 4, 4) * s.n(j, k) * s.f(j, k));
    s.add(1, c + 3, s.H(j, 4, 4) * s.f(j, 4));
  }
}

// Porosity of the domain on the other side of the element's contour.
double beta_other_side(const scatter& s) {
  int other = 0;
  if (cm.jdom(s.kc, 1) == s.idom) other = cm.jdom(s.kc, 2);
  if (cm.jdom(s.kc, 2) == s.idom) other = cm.jdom(s.kc, 1);
  return cm.beta(other);
}

// Poroelastic / water: u1 u2 u3, p (pressure value of the poroelastic side;
// the water pressure is -p/beta), Un.
void interfaz_pa_terms(scatter& s, int j, int c) {
  if (cm.ktdom(s.idom) == poroelastico) {
    const double b = cm.beta(s.idom);
    for (int i = 1; i <= 4; ++i) {
      for (int k = 1; k <= 3; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
      s.add(i, c + 3, s.H(j, i, 4) * s.f(j, 4) + ((b - 1.0) / b) * s.P(j, i) * s.f(j, 4));
      s.sub(i, c + 4, s.G(j, i, 4) * s.f(j, 4));
    }
  } else if (cm.ktdom(s.idom) == agua) {
    const double bp = beta_other_side(s);
    const double wr = omega2() * cm.ro2(s.idom);
    for (int k = 1; k <= 3; ++k)
      s.add(1, c + k - 1, (bp - 1.0) * wr * s.G(j, 4, 4) * s.n(j, k) * s.f(j, k));
    s.sub(1, c + 3, s.H(j, 4, 4) * s.f(j, 4) / bp);
    s.add(1, c + 4, bp * wr * s.G(j, 4, 4) * s.f(j, 4));
  }
}

// Two coupled scalar fields / water: p, w1, w2 (pressure, normal
// displacements of solid and fluid).
void interfaz_ba_terms(scatter& s, int j, int c) {
  const int d = s.idom;
  if (cm.ktdom(d) == biescalar) {
    const double b = cm.beta(d);
    const double w = omega2();
    const cplx iwb = kI * cm.fr * cm.cb(d);
    for (int i = 1; i <= 2; ++i) {
      s.add(i, c, ((1.0 - b) * s.H(j, i, 1) + b * s.H(j, i, 2)) * s.f(j, 4));
      s.sub(i, c + 1, (s.G(j, i, 1) * (w * cm.ro11(d) - iwb) +
                       s.G(j, i, 2) * (w * cm.ro12(d) + iwb)) * s.f(j, 4));
      s.sub(i, c + 2, (s.G(j, i, 1) * (w * cm.ro12(d) + iwb) +
                       s.G(j, i, 2) * (w * cm.ro22(d) - iwb)) * s.f(j, 4));
    }
  } else if (cm.ktdom(d) == agua) {
    const double bp = beta_other_side(s);
    const double wr = omega2() * cm.ro2(d);
    s.add(1, c, s.H(j, 4, 4) * s.f(j, 4));
    s.add(1, c + 1, (1.0 - bp) * wr * s.G(j, 4, 4) * s.f(j, 4));
    s.add(1, c + 2, bp * wr * s.G(j, 4, 4) * s.f(j, 4));
  }
}

// Two coupled scalar fields / viscoelastic: u1 u2 u3, phi1 phi2.
void interfaz_be_terms(scatter& s, int j, int c) {
  const int d = s.idom;
  if (cm.ktdom(d) == biescalar) {
    const double w = omega2();
    for (int i = 1; i <= 2; ++i) {
      const cplx g = s.G(j, i, 1) * (cm.ro11(d) + cm.ro12(d)) + s.G(j, i, 2) * (cm.ro12(d) + cm.ro22(d));
      for (int k = 1; k <= 3; ++k) s.sub(i, c + k - 1, w * g * s.n(j, k) * s.f(j, k));
      s.sub(i, c + 3, s.H(j, i, 1) * s.f(j, 4));
      s.sub(i, c + 4, s.H(j, i, 2) * s.f(j, 4));
    }
  } else if (cm.ktdom(d) == viscoelastico) {
    for (int i = 1; i <= 3; ++i) {
      for (int k = 1; k <= 3; ++k) s.add(i, c + k - 1, s.H(j, i, k) * s.f(j, k));
      s.sub(i, c + 3, s.P(j, i) * s.f(j, 4));
      s.sub(i, c + 4, s.P(j, i) * s.f(j, 4));
    }
  }
}

// Two uncoupled potentials / water: phi1 phi2, w (the water pressure is
// phi1 + phi2).  The potentials do not couple, so each row takes only the
// diagonal entry of the displacement-kernel block.
void interfaz_bpa_terms(scatter& s, int j, int c) {
  const int d = s.idom;
  if (cm.ktdom(d) == bipotencial) {
    const double wr = omega2() * (cm.ro1(d) + cm.ro2(d));
    for (int i = 1; i <= 2; ++i) {
      s.add(i, c, s.H(j, i, 1) * s.f(j, 4));
      s.add(i, c + 1, s.H(j, i, 2) * s.f(j, 4));
      s.add(i, c + 2, wr * s.G(j, i, i) * s.f(j, 4));
    }
  } else if (cm.ktdom(d) == agua) {
    s.add(1, c, s.H(j, 4, 4) * s.f(j, 4));
    s.add(1, c + 1, s.H(j, 4, 4) * s.f(j, 4));
    s.sub(1, c + 2, omega2() * cm.ro2(d) * s.G(j, 4, 4) * s.f(j, 4));
  }
}

// Two uncoupled potentials / viscoelastic: phi1 phi2, u1 u2 u3 (scalar
// fields first, unlike the coupled-field interface).
void interfaz_bpe_terms(scatter& s, int j, int c) {
  const int d = s.idom;
  if (cm.ktdom(d) == bipotencial) {
    const double wr = omega2() * (cm.ro1(d) + cm.ro2(d));
    for (int i = 1; i <= 2; ++i) {
      s.sub(i, c, s.H(j, i, 1) * s.f(j, 4));
      s.sub(i, c + 1, s.H(j, i, 2) * s.f(j, 4));
      for (int k = 1; k <= 3; ++k) s.add(i, c + 1 + k, wr * s.G(j, i, i) * s.n(j, k) * s.f(j, k));
    }
  } else if (cm.ktdom(d) == viscoelastico) {
    for (int i = 1; i <= 3; ++i) {
      s.add(i, c, s.P(j, i) * s.f(j, 4));
      s.add(i, c + 1, s.P(j, i) * s.f(j, 4));
      for (int k = 1; k <= 3; ++k) s.add(i, c + 1 + k, s.H(j, i, k) * s.f(j, k));
    }
  }
}

void add_case_terms(scatter& s, int j, int c) {
  switch (cm.icon(s.kc)) {
    case interfaz_pe_imp: interfaz_pe_imp_terms(s, j, c); break;
    case interfaz_pe_per: interfaz_pe_per_terms(s, j, c); break;
    case interfaz_pp: same_medium_terms(s, j, c, 4); break;
    case interfaz_ee: same_medium_terms(s, j, c, 3); break;
    case interfaz_ea: interfaz_ea_terms(s, j, c); break;
    case interfaz_pa: interfaz_pa_terms(s, j, c); break;
    case interfaz_aa: interfaz_aa_terms(s, j, c); break;
    case interfaz_ba: interfaz_ba_terms(s, j, c); break;
    case interfaz_be: interfaz_be_terms(s, j, c); break;
    case interfaz_bpa: interfaz_bpa_terms(s, j, c); break;
    case interfaz_bpe: interfaz_bpe_terms(s, j, c); break;
    case contorno_p: contorno_p_terms(s, j, c); break;
    case contorno_e: contorno_e_terms(s, j, c); break;
    case contorno_a: contorno_a_terms(s, j, c); break;
    case contorno_b: contorno_b_terms(s, j, c); break;
    case contorno_bp: contorno_bp_terms(s, j, c); break;
    case libre_e: libre_e_terms(s, j, c); break;
    case fijo_p: fijo_p_terms(s, j, c); break;
    case fijo_e:
    case campo_libre_e: fijo_e_terms(s, j, c); break;
    default: libre_p_terms(s, j, c); break;  // libre_p
  }
}

}  // namespace

// The row family of the side of the contour that lies in idom; a load-line
// node always uses its integral equations.  The tip-load rows sit just
// before the first row.
int collocation_row(int idom, int kcc, int nodo, int npa) {
  const int shift = npa != 0 ? 3 : 0;
  int r = 0;
  if (cm.jdom(kcc, 1) == idom) r = cm.ifila(nodo, 1) - shift;
  if (cm.jdom(kcc, 2) == idom) r = cm.ifila(nodo, 2);
  if (nodo > cm.nmaxnmec) r = cm.ifila(nodo, 1) - shift;
  return r;
}

// Only the entries the previous point wrote are cleared: a point's
// additions touch a few dozen of them.
void row_patch::start(int iel) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 9; ++j) {
      for (unsigned u = used_[i][j]; u != 0; u &= u - 1) a_[i][j][std::countr_zero(u)] = 0.0;
      used_[i][j] = 0;
    }
  r_ = 0;
  nnod_ = cm.nconec(iel);
  for (int j = 1; j <= nnod_; ++j) col_[j - 1] = cm.icolum(cm.kconec(j, iel));
  const std::size_t nb = 4 * static_cast<std::size_t>(cm.nhip);
  if (nhip_ != cm.nhip) {
    nhip_ = cm.nhip;
    b_.assign(nb, 0.0);
    bused_.assign(nb, 0);
  }
  for (std::size_t k = 0; k < nb; ++k)
    if (bused_[k]) b_[k] = 0.0, bused_[k] = 0;
}

void row_patch::set_row(int r) { r_ = r; }

void row_patch::add_rhs(int i, int h, cplx v) {
  const std::size_t k = static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(nhip_) + (h - 1);
  b_[k] += v;
  bused_[k] = 1;
}

void row_patch::add_into(farray<cplx, 2>& amat, farray<cplx, 2>& bmat) const {
  if (r_ == 0) return;
  for (int j = 1; j <= nnod_; ++j)
    for (int i = 1; i <= 4; ++i)
      for (unsigned u = used_[i - 1][j - 1]; u != 0; u &= u - 1) {
        const int off = std::countr_zero(u);
        amat(r_ + i - 1, col_[j - 1] + off) += a_[i - 1][j - 1][off];
      }
  for (int h = 1; h <= nhip_; ++h)
    for (int i = 1; i <= 4; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(nhip_) + (h - 1);
      if (bused_[k]) bmat(r_ + i - 1, h) += b_[k];
    }
}

void assemble_into(row_patch& patch, int idom, int kc, int kcc, int iel, int nodo,
                   const fmat<double, 9, 3>& vnod, const fmat<double, 9, 3>& vnel,
                   const fmat<cplx, 4, 36>& hel, const fmat<cplx, 4, 36>& gel,
                   const farray<cplx, 2>& ui, const farray<cplx, 2>& ti,
                   const fmat<double, 9, 4>& fsim, int npa) {
  // The closure relation of type 10 is computed nowhere, so its equations
  // cannot be written; the input refuses such contours.
  if (cm.icon(kc) == cierre) stop_text("CONTOUR TYPE 10 (CIERRE) NOT SUPPORTED");
  const int r = collocation_row(idom, kcc, nodo, npa);
  if (r < 1) stop_text("ASSEMBLE: NODE " + std::to_string(nodo) + " HAS NO EQUATIONS IN DOMAIN " +
                       std::to_string(idom));
  patch.set_row(r);

  scatter s{patch, vnod, hel, gel, fsim, idom, kc, iel};
  if (cm.konda(idom) == con_onda)
    add_incident_terms(s, vnel, ui, ti, cm.icon(kc) == campo_libre_e);
  for_element_nodes(iel, [&](int j, int c) {
    s.j = j;
    if (mixed_node(cm.kconec(j, iel)))
      mixed_node_terms(s, j, c);
    else
      add_case_terms(s, j, c);
  });
}

void assemble(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int idom, int kc, int kcc,
              int iel, int nodo, const fmat<double, 9, 3>& vnod,
              const fmat<double, 9, 3>& vnel, const fmat<cplx, 4, 36>& hel,
              const fmat<cplx, 4, 36>& gel, const farray<cplx, 2>& ui,
              const farray<cplx, 2>& ti, const farray<cplx, 2>& /*xcierre*/,
              const farray<cplx, 2>& /*bcierre*/, const fmat<double, 9, 4>& fsim, int npa) {
  row_patch patch;
  patch.start(iel);
  assemble_into(patch, idom, kc, kcc, iel, nodo, vnod, vnel, hel, gel, ui, ti, fsim, npa);
  patch.add_into(amat, bmat);
}

}  // namespace zk
