// Death tests re-execute the test binary, which is safe with the thread
// pools that OpenMP and OpenBLAS start.
#include <gtest/gtest.h>

namespace {
class threadsafe_death_tests : public testing::Environment {
 public:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
testing::Environment* const kEnv = testing::AddGlobalTestEnvironment(new threadsafe_death_tests);
}  // namespace
