// Free field of a vertically incident P or SH wave in the horizontally
// layered ground: the motion the ground has without structure or
// excavations, normalised to a unit, stress-free motion of the surface.
//
// ui (3*nnmax, nhipmax): displacement q (1 x, 2 y, 3 z) of node n at row
// 3(n-1)+q; ti (6*nnmax, nhipmax): stress m of node n at row 6(n-1)+m in
// the order xx, xy, xz, yy, yz, zz.  One column per hypothesis.
#pragma once

#include <complex>

#include "model/farray.hpp"

namespace zk {

using cplx = std::complex<double>;

// Clears ui and ti and writes the layered free field at the boundary nodes
// of domain idom (displacements and stresses, in columns 1..nhip) and, with
// piles, the displacements at the nodes of the domain's load lines.
void instrato_s(int idom, farray<cplx, 2>& ui, farray<cplx, 2>& ti);

// Free-field displacement (x, y, z) at node nodo of domain idom.  Pure: safe
// inside parallel loops.
void instrato_s_punta(int idom, fmat<cplx, 3>& up, int nodo);

// Free-field displacement (x, y, z) of domain idom at the level z (the same
// at every point of that level).  Pure: safe inside parallel loops.
void vertical_field_at(int idom, double z, fmat<cplx, 3>& up);

// Check made at the end of input: under vertical incidence every domain that
// carries an incident wave must be one of the listed strata, and oblique
// incidence needs a list (its first stratum gives the free-surface level).
// Stops the run with a message (status 1) otherwise.
void check_strata();

}  // namespace zk
