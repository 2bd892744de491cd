// Stand-ins for the stages that are built in their own modules; each is
// replaced by the real routine when that module is linked in.
#include "driver/stages.hpp"

namespace zk {

__attribute__((weak)) void input_s() {}
__attribute__((weak)) void mapeonew_s() {}
__attribute__((weak)) void modamort() {}

}  // namespace zk
