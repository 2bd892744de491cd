/*
 * Checks the command line at two levels. In process, cl_input parses an argument list into the
 * shared global cm, whose fields are then compared. Whole runs through run_solver cover what ends
 * the program: help gives status 0, argument errors are printed to standard output with status 2,
 * and unreadable values are reported on the error stream with status 2. The last test covers how
 * the time log's name derives from the blank-padded input file name.
 */
#include <gtest/gtest.h>

#include "driver/driver.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

using test::lines_of;
using test::run_solver;

TEST(CommandLine, DefaultsAndOverrides) {
  struct Case {
    std::vector<std::string> args;
    std::string file;
    int tip, model;
    double value;
  } cases[] = {
      {{}, "", desactivada, histeretico, 0.0},
      {{"-m", "0.5", "-b", "0.3"}, "", desactivada, biot, 0.3},
      {{"-b", "2.5e-2,1"}, "", desactivada, biot, 0.025},
      {{"--makris", "  7 8"}, "", desactivada, makris, 7.0},
      {{"-f", "-t"}, "-t", desactivada, histeretico, 0.0},
      {{"-t", "-f", "a.dat", "--file", "b.dat"}, "b.dat", activada, histeretico, 0.0},
      {{"-t  ", "--tipload"}, "", activada, histeretico, 0.0},
      {{"-m", "0.5", "-b", ","}, "", desactivada, biot, 0.5},  // a null value keeps the parameter
      {{"-b", "0.2", "-m", "/"}, "", desactivada, makris, 0.2},
  };
  for (const auto& c : cases) {
    // cm outlives each case: without the reset, the tip load switched on by one case would still
    // be on in the next.
    reset_model();
    cl_input(c.args);
    std::string file = cm.inputfile;
    EXPECT_EQ(file.size(), 4096u);
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole string is erased and compares equal to "".
    file.erase(file.find_last_not_of(' ') + 1);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(cm.flag_cargaenpunta, c.tip);
    EXPECT_EQ(cm.kmodamort, c.model);
    EXPECT_EQ(cm.xmodamort, c.value);
  }
}

TEST(CommandLine, HelpTextAfterTheBanner) {
  // Parsing stops at -h, so the unknown argument behind it raises no error.
  auto r = run_solver({"-f", "x.dat", "-h", "--bogus"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  auto l = lines_of(r.out);
  // 21 banner lines come first, so help line i is l[21 + i].
  ASSERT_EQ(l.size(), 21u + 22u);
  EXPECT_EQ(l[1], " ZELKORA ");
  const std::vector<std::string> help = {
      " ",
      " Description:",
      "   This software is a BEM-FEM code for solving linear",
      "   SSI problems in the frequency domain, where an",
      "   advantageous model for piles is available.",
      " ",
      " Usage:",
      "   zelkora_solver [ARGUMENTS]",
      " ",
      " Program arguments:",
      "   -f, --file FILENAME  Input file             (optional)",
      "   -t, --tipload        Activate pile tip load (optional)",
      "   -m, --makris VALUE   Use Makris damp. model (optional)",
      "   -b, --biot VALUE     Use Biot damp. model   (optional)",
      "   -h, --help           Print help info        (optional)",
      " ",
      " Version:",
  };
  for (std::size_t i = 0; i < help.size(); ++i) EXPECT_EQ(l[21 + i], help[i]);
  for (int i = 10; i <= 14; ++i) {
    EXPECT_EQ(l[21 + i].size(), 57u);  // 56 characters after the record's blank
    // The ten characters of "(optional)" starting at 47 end exactly at 57, the line's length.
    EXPECT_EQ(l[21 + i].find("(optional)"), 47u);
  }
  EXPECT_EQ(l[21 + 17].size(), 28u);  // version line: 27 characters
  EXPECT_EQ(l[21 + 17].substr(0, 15), "   zelkora 1.0 ");
  EXPECT_EQ(l[21 + 19], " Compilation:");
  EXPECT_EQ(l[21 + 21], " ");
}

TEST(CommandLine, ErrorsEndWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string first;
  } cases[] = {
      {{"-m"}, " Error: argument 'makris' requires a VALUE."},
      {{"--biot"}, " Error: argument 'biot' requires a VALUE."},
      {{"-t", "-f"}, " Error: argument 'file' requires a FILENAME."},
      {{"--file=a.dat"}, " Error: unknown argument '--file=a.dat'."},
      {{"-F", "a.dat"}, " Error: unknown argument '-F'."},
      {{"-help"}, " Error: unknown argument '-help'."},
      {{"x  "}, " Error: unknown argument 'x'."},
  };
  for (const auto& c : cases) {
    auto r = run_solver(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "");
    auto l = lines_of(r.out);
    // The banner's 21 lines, the error and the hint.
    ASSERT_EQ(l.size(), 23u);
    EXPECT_EQ(l[21], c.first);
    EXPECT_EQ(l[22], " For more info: zelkora_solver -h");
  }
}

TEST(CommandLine, UnreadableValueIsAReaderError) {
  // An empty or blank argument is an error, unlike the lone separator "," which counts as a null
  // value.
  for (const std::string v : {"abc", "", "   "}) {
    auto r = run_solver({"-m", v});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("command-line VALUE"), std::string::npos) << r.err;
  }
  // A repeat count beyond the integer range never wraps round to a count.
  for (const std::string opt : {"-b", "-m"}) {
    // 4294967297 is 2^32 + 1, which cut to 32 bits would pass as a count of 1.
    auto r = run_solver({opt, "4294967297*0.5"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Error reading command-line VALUE, line 1, item 1: bad repeat count '4294967297*0.5'\n");
  }
}

TEST(TimeLog, NameFollowsTheInputFile) {
  // A blank name adds no prefix, not even the dot.
  EXPECT_EQ(time_log_name(std::string(4096, ' ')), "time.txt");
  EXPECT_EQ(time_log_name("dir/model.dat" + std::string(100, ' ')), "dir/model.dat.time.txt");
}

}  // namespace
}  // namespace zk
