// Start-up banner and help text.
#include <string>

#include "driver/driver.hpp"
#include "model/fio.hpp"

#ifndef ZELKORA_BUILD_TOOL
// The guard tests the tool macro alone, so a build that defines it must define the other three as
// well, or help() does not compile.
#define ZELKORA_BUILD_TOOL "unknown"
#define ZELKORA_BUILD_VERSION ""
#define ZELKORA_BUILD_DATE ""
#define ZELKORA_BUILD_TIME ""
#endif

namespace zk {

namespace {
// Build facts are texts of 32 characters fixed when the program is built;
// trailing blanks are not printed.
std::string fixed32(const char* s) {
  // Copies up to the terminating null, so s must not be a null pointer.
  std::string t(s);
  // Cuts a longer text to 32 characters: one of 40 keeps its first 32. The blanks added to a
  // shorter one are removed again by the loop below.
  t.resize(32, ' ');
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}
}  // namespace

// Runs before cl_input, so the banner also precedes the help text and any message about a wrong
// argument.
void copyright() {
  static const char* const banner[] = {
      "",
      "ZELKORA ",
      "",
      "  Frequency-domain BEM-FEM solver for soil-structure interaction,",
      "  written by the zelkora_solver developers.",
      "",
      "  This program is distributed in the hope that it will be useful,",
      "  but WITHOUT ANY WARRANTY; without even the implied warranty of",
      "  MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.",
      "  Results are computed by a linear model in the frequency domain:",
      "  they hold only within the assumptions of that model, and it is",
      "  the user's responsibility to check them before any use in design.",
      "  The program may be used, copied and modified for research and",
      "  engineering work, provided that this notice is kept with every",
      "  copy and that modified versions are marked as such.",
      "  Results obtained with the program and published should be",
      "  reported together with the version of the program used.",
      "  No person or organisation accepts any liability for loss or",
      "  damage arising from the use of the program or of its results.",
      "  Run with -h for the list of program arguments.",
      "",
  };
  for (const char* l : banner) fio::print(l);
}

// Only prints and returns; cl_input ends the run afterwards. The options listed here are plain
// text, to be kept in step by hand with the comparisons in cl_input.
void help() {
  // Starting from a std::string makes each + a string concatenation, since two literals cannot be
  // added. With the fallback values the line reads "unknown () on" between blanks.
  const std::string build = std::string("  ") + ZELKORA_BUILD_TOOL + " (" + fixed32(ZELKORA_BUILD_VERSION) + ") on " +
                            fixed32(ZELKORA_BUILD_DATE) + " " + ZELKORA_BUILD_TIME;
  // Holds std::string rather than the banner's const char* because build is put together at run
  // time.
  const std::string lines[] = {
      "",
      "Description:",
      "  This software is a BEM-FEM code for solving linear",
      "  SSI problems in the frequency domain, where an",
      "  advantageous model for piles is available.",
      "",
      "Usage:",
      "  zelkora_solver [ARGUMENTS]",
      "",
      "Program arguments:",
      "  -f, --file FILENAME  Input file             (optional)",
      "  -t, --tipload        Activate pile tip load (optional)",
      "  -m, --makris VALUE   Use Makris damp. model (optional)",
      "  -b, --biot VALUE     Use Biot damp. model   (optional)",
      "  -h, --help           Print help info        (optional)",
      "",
      "Version:",
      "  zelkora 1.0 (2026 Dec 16)",
      "",
      "Compilation:",
      build,
      "",
  };
  for (const auto& l : lines) fio::print(l);
}

}  // namespace zk
