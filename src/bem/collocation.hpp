// Collocation points that are not simply a node position.
#pragma once

namespace zk {

// Moved collocation point of local node kloc of an element (nnod 6 or 9):
// a smooth interior point near the node, its natural coordinates (xi, eta),
// or (L1, L2) on a triangle, and the shape values fic there (entries 1..6
// on a triangle).  A kloc outside the element takes the point of node 1.
void coord(int nnod, int kloc, const double* xe, const double* ye, const double* ze,
           double xp[3], double& xic, double& etac, double fic[9]);

// Collocation point of node `nodo` of load line `il` (shared model).
// kpunta in: 0 asks for the point of the tip-load equations at the tip, 1 for
// the ordinary point; out: 0 only when the tip-load point was returned,
// unchanged at a coupled head, 1 otherwise.
void obtener_colocacion(double xp[3], int il, int nodo, int& kpunta);

}  // namespace zk
