// One frequency of a model inside the test process: read the input text,
// number the system, assemble frequency ifr and solve it, as the main
// program does for each frequency.  The numbering maps (icolum, icolumu,
// ifila, ...) stay in zk::cm for the test to find its unknowns.
//
//   auto sol = test::one_frequency(text);          // solution, ngdl x nhipmax
//   cplx head_ux = sol(cm.icolumu(cm.nnlcf(1)), 1);
//
// Everything the routines print is swallowed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "driver/driver.hpp"
#include "driver/stages.hpp"
#include "input/input_helpers.hpp"
#include "model/stcomun_s.hpp"
#include "results/results.hpp"

namespace zk::test {

// The assembled system of one frequency: amat and the right-hand sides.
struct frequency_system {
  farray<cplx, 2> amat, bmat;
};

// Reads `text` into a fresh model with the command-line defaults (the tip
// load as given, hysteretic damping) and numbers it.
inline void read_model(const std::string& text, int tip_load = desactivada) {
  input_test::read_input_text(text);
  cm.flag_cargaenpunta = tip_load;
  cm.kmodamort = histeretico;
  input_test::number_system();
}

// Assembles frequency ifr of the model read: fr = ao(ifr) frre, the damping
// model, then sistema_s.
inline frequency_system assemble_frequency(int ifr) {
  frequency_system s;
  s.amat.allocate("amat", cm.ngdl, cm.ngdl);
  s.bmat.allocate("bmat", cm.ngdl, cm.nhipmax);
  cm.fr = cm.ao(ifr) * cm.frre;
  testing::internal::CaptureStdout();
  modamort();
  sistema_s(s.amat, s.bmat, ifr);
  testing::internal::GetCapturedStdout();
  return s;
}

// Solves an assembled system in place (LU); returns the solution.
inline farray<cplx, 2> solve(frequency_system& s) {
  resol_dp(s.amat, s.bmat, cm.ngdl, cm.ngdl, cm.nhip, cm.nhipmax);
  return std::move(s.bmat);
}

// Reads, numbers, assembles and solves frequency ifr of `text`.
inline farray<cplx, 2> one_frequency(const std::string& text, int ifr = 1, int tip_load = desactivada) {
  read_model(text, tip_load);
  frequency_system s = assemble_frequency(ifr);
  return solve(s);
}

// Displacements and slopes of every pile node gathered from a solution.
inline nodal_results pile_nodes(const farray<cplx, 2>& sol) {
  nodal_results r;
  r.allocate(cm.nnmax);
  gather_pile_nodes(sol, r);
  return r;
}

}  // namespace zk::test
