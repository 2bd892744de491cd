// Water held by nothing at zero frequency.  The water's equations carry its
// motion through the normal derivative of the pressure, rho w^2 u_n, which
// vanishes at w = 0: a body of water whose boundary gives its pressure
// nowhere (no pressure given, no point on its free surface, no other fluid
// beyond an interface) then has a pressure the equations leave undetermined
// but for a constant, and its static response, which its compressibility
// sets, lies outside the formulation.  Such a run ended normally with a
// pressure of zero (an impedance of 0 and an infinite compliance); it is
// refused after reading.
#include <cstdlib>

#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"
#include "model/tolerances.hpp"

namespace zk::input_detail {

namespace {

// Whether the boundary of water domain d gives or ties its pressure
// somewhere: a water boundary with the pressure given, a node on the free
// water surface, or an interface with another fluid or a porous medium.
bool pressure_held(int d) {
  for (int j = 1; j <= cm.ncon(d); ++j) {
    const int c = std::abs(cm.kcon(j, d));
    const int t = cm.icon(c);
    if (t == contorno_a && cm.kode(4 * (c - 1) + 4) == desplazamiento) return true;
    if (t != contorno_a && t != interfaz_ea) return true;
    for (int e = cm.nei(c); e <= cm.nef(c); ++e)
      for (int k = 1; k <= cm.nconec(e); ++k)
        if (on_water_surface(cm.kconec(k, e))) return true;
  }
  return false;
}

}  // namespace

void check_static_water() {
  if (cm.hayt != con_terreno) return;
  int zero = 0;
  for (int k = 1; k <= cm.nfr && zero == 0; ++k)
    if (cm.ao(k) == 0.0) zero = k;
  if (zero == 0) return;
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.ktdom(d) != agua || pressure_held(d)) continue;
    fio::print("ERROR EN FICHERO DE ENTRADA, AGUA SIN PRESION DADA A FRECUENCIA CERO: DOMINIO =", d,
               "FRECUENCIA NO. =", zero,
               "A0 = 0: SU PRESION QUEDA INDETERMINADA: DE LA PRESION EN ALGUN CONTORNO O USE A0 MAYOR QUE CERO");
    stop_run();
  }
}

}  // namespace zk::input_detail
