// Results of one frequency.
#include "driver/stages.hpp"

namespace zk {

void output_s(farray<cplx, 2>& /*bmat*/, int /*ifr*/) {}

}  // namespace zk
