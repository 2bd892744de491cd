// Assembly of the system of one frequency.
#include "driver/stages.hpp"

namespace zk {

void sistema_s(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int /*ifr*/) {
  amat.fill(cplx{});
  for (int j = 1; j <= cm.nhip; ++j)
    for (int i = 1; i <= cm.ngdl; ++i) bmat(i, j) = cplx{};
}

}  // namespace zk
