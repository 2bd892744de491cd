// Scatter of the load-line element integrals into the soil equations.
#pragma once

#include "model/stcomun_s.hpp"
#include "system/load_line_integrals.hpp"

namespace zk {

// Subtracts the element block gli of the load-line element whose first node
// is ni, weighted by the image factors fsp of its three nodes, from the rows
// of the equations of node `nodo` and the traction columns of the element's
// nodes.  kc is the contour through which a boundary node was reached (0
// for a load-line node); kflag 1 puts the block into the three tip-load rows
// before the node's own.  Stops when the contour has no side in idom.  Must
// run under the lock of the rows it adds into; il is not used.
void assemble_gsp(farray<cplx, 2>& amat, int idom, int il, int kc, int ni, int nodo, const gli_block& gli,
                  const fmat<double, 3, 4>& fsp, int kflag);

}  // namespace zk
