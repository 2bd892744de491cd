// Death tests re-execute the test binary, which is safe with the thread
// pools that OpenMP and OpenBLAS start.
#include <gtest/gtest.h>

namespace {
const bool kThreadsafeDeathTests = [] {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return true;
}();
}  // namespace
