/*
 * Gives the displacement kernel of a tip force at one point, from the disk mean nearby and the
 * point force beyond.
 */
#include "system/tip_force_field.hpp"

#include "system/tip_loads.hpp"

namespace zk {

void tip_force_kernel(int idom, int il, double xt, double yt, double zt, const double xp[3], mat3c& u) {
  // Compared with a squared distance: radius 0.5 gives 6.25, a reach of 2.5.
  const double near2 = 25.0 * cm.ep(il) * cm.ep(il);
  const double dx = xp[0] - xt, dy = xp[1] - yt, dz = xp[2] - zt;
  if (dx * dx + dy * dy + dz * dz <= near2) {
    intuxi_bottom(idom, xt, yt, zt, xp, u, il);
    return;
  }
  vec3c xkd;
  for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, idom);
  blk4 ufs;
  fundex(cm.xnu(idom), cm.ge(idom), xkd, cm.delta, ufs, xp[0], xp[1], xp[2], xt, yt, zt);
  // Overwrites all nine entries, so u needs no clearing beforehand.
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 3; ++i) u(i, k) = ufs(i, k);
}

}  // namespace zk
