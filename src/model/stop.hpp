// How a run ends.  Every error stop the program detects ends with status 1,
// reader and command-line errors with status 2, a normal end and the help
// text with status 0.  Standard output is flushed first, so that the lines
// printed before the stop are never lost.
#pragma once

#include <string_view>

namespace zk {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

// A plain stop after the routine has printed its own message lines.
[[noreturn]] void stop_run();
// A stop that carries a text: "STOP " and the text on the error stream.
[[noreturn]] void stop_text(std::string_view text);
// End of the run with a given status (help text, command-line errors).
[[noreturn]] void stop_with(int status);

}  // namespace zk
