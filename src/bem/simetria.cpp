/*
 * Fills one image's factors for each node by multiplying the signs of the mirrors that image uses.
 */
#include "bem/simetria.hpp"

#include <cmath>

namespace zk {

void simetria(int isim, int nnod, const double* xe, const double* ye,
              const fmat<double, 2, 4>& alfa, fmat<double, 9, 4>& fsim, double tol) {
  if (isim < 1 || isim > 4) return;
  for (int k = 1; k <= nnod; ++k) {
    const bool on_x0 = std::fabs(xe[k - 1]) < tol;
    const bool on_y0 = std::fabs(ye[k - 1]) < tol;
    for (int j = 1; j <= 4; ++j) {
      const double mirror_x = on_x0 ? 1.0 : alfa(2, j);  // mirror in x = 0
      const double mirror_y = on_y0 ? 1.0 : alfa(1, j);  // mirror in y = 0
      // Image 1 keeps this value; with both mirror signs -1, image 3 gets (-1)(-1) = 1.
      double f = 1.0;
      if (isim == 2)
        f = mirror_x;
      else if (isim == 4)
        f = mirror_y;
      else if (isim == 3)
        f = mirror_x * mirror_y;
      fsim(k, j) = f;
    }
  }
}

}  // namespace zk
