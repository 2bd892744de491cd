// Telles cubic transformation of an integration interval onto itself.
//
// xi(g) = at g^3 + bt g^2 + ct g + dt keeps both ends of the interval fixed,
// passes through xibar with slope rbar and zero curvature there, so a small
// rbar crowds the Gauss points about xibar (the point of the interval nearest
// to a near singularity); rbar = 1 is the identity.  Callers map each abscissa
// g to xi(g) and multiply its weight by xi'(g) = 3 at g^2 + 2 bt g + ct.
#pragma once

namespace zk {

// itipo 9: interval [-1, 1]; itipo 6: interval [0, 1]; any other value
// leaves the four outputs untouched.
void telles_jcf(int itipo, double xibar, double rbar, double& at, double& bt, double& ct,
                double& dt);

}  // namespace zk
