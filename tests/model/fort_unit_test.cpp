// Numbered auxiliary files: created afresh by the first write of the run,
// one open file per number for the whole run.
#include <gtest/gtest.h>

#include "media/media_model.hpp"
#include "model/fort_unit.hpp"

namespace zk {
namespace {

TEST(FortUnit, OverwritesAnOldFileAndKeepsItOpenForTheRun) {
  const test::child_run r = test::run_in_child([] {
    FILE* old = std::fopen("fort.7", "w");
    std::fputs("left over from an earlier run\n", old);
    std::fclose(old);
    std::fputs("first\n", fort_unit(7));
    FILE* again = fort_unit(7);
    std::fputs("second\n", again);
    test::report({again == fort_unit(7) ? 1.0 : 0.0, fort_unit(8) != again ? 1.0 : 0.0});
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.fort7, "first\nsecond\n");
  EXPECT_EQ(r.data, (std::vector<double>{1.0, 1.0}));
}

TEST(FortUnit, UncreatableFileEndsTheRunNamingIt) {
  const test::child_run r = test::run_in_child([] {
    std::filesystem::create_directory("fort.9");  // a directory cannot be opened for writing
    fort_unit(9);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("Cannot open file 'fort.9': ", 0), 0u) << r.err;
}

}  // namespace
}  // namespace zk
