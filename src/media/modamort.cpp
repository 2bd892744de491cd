// Frequency-dependent damping models of the ground.  With a0 the
// dimensionless frequency, eps the model parameter and x = a0/eps:
//   Makris: G = G0 (1 + (4 xi/pi) ln x + 2 i xi)
//   Biot:   G = G0 (1 + (4 xi/pi) ln sqrt(1 + x^2) + i (4 xi/pi) atan x)
// Both reduce to the hysteretic G0 (1 + 2 i xi) near x = 1 (Makris exactly).
#include <cmath>

#include "media/media.hpp"
#include "model/codes.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"

namespace zk {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

cplx makris_factor(double xi, double x) { return cplx(1.0 + 4.0 * xi * std::log(x) / kPi, 2.0 * xi); }

cplx biot_factor(double xi, double x) {
  const double c = 4.0 * xi / kPi;
  return cplx(1.0 + c * std::log(std::sqrt(1.0 + x * x)), c * std::atan(x));
}

namespace {

// A parameter that is not positive and finite, or a frequency whose logarithm the
// Makris model cannot take, would give infinite moduli: stop the run.
void check_parameters(bool makris_model, double x) {
  if (!(cm.xmodamort > 0.0)) {
    fio::print("ERROR: EL PARAMETRO EPSILON DEL MODELO DE AMORTIGUAMIENTO DEBE SER POSITIVO");
    stop_run();
  }
  // An infinite parameter would make x zero at every frequency.
  if (!std::isfinite(cm.xmodamort)) {
    fio::print("ERROR: EL PARAMETRO EPSILON DEL MODELO DE AMORTIGUAMIENTO DEBE SER FINITO");
    stop_run();
  }
  if (makris_model && !(x > 0.0)) {
    fio::print("ERROR: EL MODELO DE MAKRIS NECESITA UNA FRECUENCIA POSITIVA. A0 =", cm.fr / cm.frre);
    stop_run();
  }
}

bool equivalent_solid(int d) {
  return cm.ktdom.in_bounds(d) && cm.ktdom(d) == viscoelastico && cm.itiposolido.in_bounds(d) &&
         cm.itiposolido(d) != solido;
}

}  // namespace

void modamort() {
  if (cm.kmodamort != makris && cm.kmodamort != biot) return;
  const bool makris_model = cm.kmodamort == makris;
  fio::print(makris_model ? "MODELO DE MAKRIS: EPSILON =" : "MODELO DE BIOT: EPSILON =",
             cm.xmodamort);
  const double a0 = cm.fr / cm.frre;
  const double x = a0 / cm.xmodamort;
  check_parameters(makris_model, x);
  for (int i = 1; i <= cm.ndom; ++i) {
    const double rge = cm.rge(i), dam = cm.dam(i);
    const cplx ge = rge * (makris_model ? makris_factor(dam, x) : biot_factor(dam, x));
    // The Lame constant from the Poisson ratio read, never from the
    // frequency-dependent ratio of an equivalent solid.
    const cplx nu(cm.rxnu(i), 0.0);
    cm.ge(i) = ge;
    cm.xlame(i) = 2.0 * ge * nu / (1.0 - 2.0 * nu);
    // An equivalent solid starts each frequency from this modulus.
    if (equivalent_solid(i) && cm.tempge.in_bounds(i)) cm.tempge(i) = ge;
    fio::print("AO", a0, "DOMINIO", i, "RGE", rge, "GE", ge.real(), ge.imag());
  }
}

}  // namespace zk
