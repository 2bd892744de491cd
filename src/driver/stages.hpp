// The routines the main program calls for every run and frequency.
#pragma once

#include "model/stcomun_s.hpp"

namespace zk {

void input_s();     // reads the whole input file into the shared model
// Refuses a ground mesh whose elements would be integrated wrongly:
// degenerate or folded elements, overlapping or non-conforming surfaces,
// thin layers, slits, sides near a plane of symmetry, shallow water.
void check_mesh();
// Refuses a node shared by contours that give it different unknowns or
// rows that are not its domains' own.
void check_shared_nodes();
// Refuses collocation nodes whose faces the free term cannot order.
void check_free_term_faces();
// Refuses nodes at one point whose equations coincide or depend on one
// another (the system would be singular).
void check_coincident_nodes();
void mapeonew_s();  // numbers the unknowns and equations, sets ngdl
void modamort();    // per-frequency complex moduli of the damping model
// Assembles the system of frequency ifr into amat and bmat.
void sistema_s(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int ifr);
// Writes the results of frequency ifr from the solution in bmat.
void output_s(farray<cplx, 2>& bmat, int ifr);

}  // namespace zk
