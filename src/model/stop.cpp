/*
 * Packs fatal conditions into a run_stop (output lines, error text, status) and passes it to
 * raise_stop. That throws it while a deferred_stops object is in force on the calling thread;
 * otherwise it prints the contents and exits. Code that catches an exception can turn it back into
 * a run_stop with stop_of_exception and raise it again.
 */
#include "model/stop.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "model/farray.hpp"

namespace zk {

namespace {

thread_local bool t_stops_deferred = false;

// Prints what the stop carries and ends the process, whatever the thread.
[[noreturn]] void end_run(const run_stop& s) {
  for (const std::string& l : s.out_lines) {
    const std::string line = l + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  // Flushed before the error text is written, so that the output lines come first when both
  // streams share a destination.
  std::fflush(stdout);
  std::fputs(s.err_text.c_str(), stderr);
  std::fflush(stderr);
  std::exit(s.status);
}

}  // namespace

// The previous flag is saved and later restored, so with two nested objects the inner one's end
// leaves stops deferred and the outer one's end restores direct exit.
deferred_stops::deferred_stops() : saved_(t_stops_deferred) { t_stops_deferred = true; }
deferred_stops::~deferred_stops() { t_stops_deferred = saved_; }

[[noreturn]] void raise_stop(run_stop s) {
  if (t_stops_deferred) throw s;
  end_run(s);
}

[[noreturn]] void stop_with(int status) { raise_stop({{}, {}, status}); }

[[noreturn]] void stop_run() { raise_stop({}); }

[[noreturn]] void stop_run(std::vector<std::string> lines) { raise_stop({std::move(lines), {}, kExitError}); }

[[noreturn]] void stop_text(std::string_view text) {
  raise_stop({{}, "STOP " + std::string(text) + "\n", kExitError});
}

run_stop out_of_memory_stop(const char* reason) {
  return {{}, std::string("Operating system error: ") + reason + "\nAllocation would exceed memory limit\n",
          kExitError};
}

run_stop stop_of_exception(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const run_stop& s) {
    return s;
  } catch (const std::bad_alloc&) {
    // This handler must precede the one for std::exception, the base class of bad_alloc, or the
    // memory message would never be chosen.
    return out_of_memory_stop(std::strerror(ENOMEM));
  } catch (const std::exception& x) {
    return {{}, std::string("Error: ") + x.what() + "\n", kExitError};
  } catch (...) {
    return {{}, "Error: unknown failure\n", kExitError};
  }
}

[[noreturn]] void stop_file_error(std::string_view what, std::string_view name, int err) {
  raise_stop({{},
              "Cannot " + std::string(what) + " file '" + std::string(name) + "': " + std::strerror(err) + "\n",
              kExitError});
}

void require_written(int err, std::string_view name) {
  if (err != 0) stop_file_error("write", name, err);
}

void close_written(FILE* f, std::string_view name) {
  // Closing writes out what is still buffered, so a full device may show up only here; the stream
  // is unusable afterwards even on failure.
  if (std::fclose(f) == 0) return;
  const int err = errno;
  stop_file_error("write", name, err);
}

[[noreturn]] void alloc_overflow() {
  raise_stop({{}, "Integer overflow when calculating the amount of memory to allocate\n", kExitError});
}

[[noreturn]] void alloc_out_of_memory(const char* reason) { raise_stop(out_of_memory_stop(reason)); }

[[noreturn]] void alloc_twice(const char* name) {
  raise_stop({{}, std::string("Attempting to allocate already allocated variable '") + name + "'\n", kExitError});
}

}  // namespace zk
