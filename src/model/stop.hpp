// How a run ends.  Every error stop the program detects ends with status 1,
// reader and command-line errors with status 2, a normal end and the help
// text with status 0.  Standard output is flushed first, so that the lines
// printed before the stop are never lost.
//
// A stop raised on a thread that runs an iteration of a parallel loop of
// the assembly must not end the process there: the other threads are still
// reading the model and adding into the system.  On such a thread (marked
// by a `deferred_stops` object, which the loop runner of
// bem/parallel_loop.hpp sets up) every stop below is thrown as a
// `run_stop`, carrying what it would have printed; the runner prints it
// once all threads have left the loop and then ends the run.  Routines that
// can be reached inside a loop therefore hand their message lines to
// `stop_run(lines)` instead of printing them first.
#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

// Everything an error stop writes, in order: lines on standard output
// (each without its line end), then a text on the error stream (with its
// line ends), then the exit status.
struct run_stop {
  std::vector<std::string> out_lines;
  std::string err_text;
  int status = kExitError;
};

// A plain stop after the routine has printed its own message lines.
[[noreturn]] void stop_run();
// A plain stop whose message lines (free-format records, see fio::record)
// are printed by the stop itself.
[[noreturn]] void stop_run(std::vector<std::string> lines);
// A stop that carries a text: "STOP " and the text on the error stream.
[[noreturn]] void stop_text(std::string_view text);
// End of the run with a given status (help text, command-line errors).
[[noreturn]] void stop_with(int status);
// Any of the above: prints what the stop carries and ends the run, or
// throws it on a thread whose stops are deferred.
[[noreturn]] void raise_stop(run_stop s);

// The stop of a request for memory that cannot be met.
run_stop out_of_memory_stop(const char* reason);

// The stop an exception stands for: a run_stop itself, the out-of-memory
// stop for a failed allocation (std::bad_alloc), an "Error: " line on the
// error stream for any other exception; status 1 but for a run_stop's own.
run_stop stop_of_exception(std::exception_ptr e);

// The stop of a file that cannot be opened or written: "Cannot <what> file
// '<name>': <reason>" on the error stream (the reason the system gives for
// error number err), status 1.
[[noreturn]] void stop_file_error(std::string_view what, std::string_view name, int err);
// The same for a write to file `name` that failed with error number err, as
// the writer returned it at the failure (fio::put_text); 0 does nothing.
void require_written(int err, std::string_view name);
// Closes file `name`; the write of its last buffered records, made on
// closing, may fail too and then stops the run in the same way.
void close_written(FILE* f, std::string_view name);

// While an object of this class lives, the stops raised on the thread that
// created it are thrown instead of ending the process.
class deferred_stops {
 public:
  deferred_stops();
  ~deferred_stops();
  deferred_stops(const deferred_stops&) = delete;
  deferred_stops& operator=(const deferred_stops&) = delete;

 private:
  bool saved_;
};

}  // namespace zk
