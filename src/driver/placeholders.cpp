// Stand-in for the damping update until the media module provides it.
#include "driver/stages.hpp"

namespace zk {

__attribute__((weak)) void modamort() {}

}  // namespace zk
