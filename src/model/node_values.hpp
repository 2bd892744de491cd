// What a boundary gives at its nodes, component by component, and the
// values of nodes where boundaries of one medium that give a component in
// different kinds meet (a rigid foundation's rim shared with the free
// surface around it).
//
// Components are numbered as in the element blocks: 1 to 3 the
// displacements and tractions, 4 the pressure (displacement-like) and the
// normal flux or normal derivative of pressure (traction-like).
#pragma once

#include <cstdlib>

#include "model/codes.hpp"
#include "model/stcomun_s.hpp"

namespace zk {

// Which value of a component a boundary gives; the other one is unknown.
enum class gives { displacement, traction, unclear };
// Where a given value comes from.
enum class given_value { zero, prescribed, incident };

struct component_condition {
  gives what = gives::unclear;
  given_value value = given_value::zero;
};

// How the displacement-like value of a component of a mixed node is known
// (cm.udado).
inline constexpr int udado_incognita = 0;  // not given: the node's column holds it
inline constexpr int udado_cero = 1;       // given zero
inline constexpr int udado_prescrito = 2;  // the prescribed value bc of (eldado, locdado)
inline constexpr int udado_incidente = 3;  // the incident free field (scattered part zero)

// Component k of a boundary (one-sided) contour c.  Water boundaries (13)
// whose codes give both or neither of pressure and normal displacement,
// the two scalar-field boundaries (14, 15: codes not read) and interfaces
// are `unclear`: their nodes are never mixed.
inline component_condition boundary_gives(int c, int k) {
  const auto code = [&](int m) { return cm.kode(4 * (c - 1) + m); };
  const component_condition u_bc{gives::displacement, given_value::prescribed};
  const component_condition t_bc{gives::traction, given_value::prescribed};
  const component_condition u0{gives::displacement, given_value::zero};
  const component_condition t0{gives::traction, given_value::zero};
  switch (cm.icon(c)) {
    case contorno_p:
    case contorno_e:
      return code(k) == desplazamiento ? u_bc : t_bc;
    case contorno_a:
      if (k != 4) return {};
      if (code(4) == desplazamiento && code(1) != traccion) return u_bc;
      if (code(1) == traccion && code(4) != desplazamiento) return t_bc;
      return {};
    case libre_p: return k == 4 ? u0 : t0;
    case libre_e: return t0;
    case fijo_p: return k == 4 ? t0 : u0;
    case fijo_e: return u0;
    case campo_libre_e: return {gives::displacement, given_value::incident};
    default: return {};
  }
}

// A contour that gives a displacement in some component of the solid: a
// foundation (a boundary 11 or 12 with a displacement given), a fixed or a
// free-field boundary.
inline bool gives_displacement(int c) {
  if (media_of_contour_type(cm.icon(c)).second != 0) return false;
  for (int k = 1; k <= 3; ++k)
    if (boundary_gives(c, k).what == gives::displacement) return true;
  return false;
}

// The components of a node of the given medium, first and last.
struct component_range {
  int first = 1, last = 0;
};
constexpr component_range components_of_medium(int ktdom) {
  switch (ktdom) {
    case poroelastico: return {1, 4};
    case viscoelastico: return {1, 3};
    case agua: return {4, 4};
    default: return {};
  }
}

// Kinds of node in cm.mixto.
inline constexpr int nodo_ordinario = 0;
inline constexpr int nodo_mixto = 1;           // boundaries that give a component differently
inline constexpr int interfaz_drenada = 2;     // a poroelastic interface (6) at a drained surface (21)

inline bool mixed_node(int n) { return cm.mixto.allocated() && cm.mixto(n) == nodo_mixto; }
// A node of a poroelastic interface (6) that a drained free surface (21)
// also holds: the surface gives its pore pressure, zero, and the column of
// the interface's pressure holds the surface's flux instead.
inline bool drained_interface_node(int n) { return cm.mixto.allocated() && cm.mixto(n) == interfaz_drenada; }

}  // namespace zk
