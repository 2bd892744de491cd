#include "model/stop.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/farray.hpp"

namespace zk {

[[noreturn]] void stop_with(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

[[noreturn]] void stop_run() { stop_with(kExitError); }

[[noreturn]] void stop_text(std::string_view text) {
  std::fflush(stdout);
  std::fprintf(stderr, "STOP %.*s\n", static_cast<int>(text.size()), text.data());
  stop_with(kExitError);
}

[[noreturn]] void alloc_overflow() {
  std::fflush(stdout);
  std::fputs("Integer overflow when calculating the amount of memory to allocate\n", stderr);
  stop_with(kExitError);
}

[[noreturn]] void alloc_out_of_memory(const char* reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "Operating system error: %s\nAllocation would exceed memory limit\n", reason);
  stop_with(kExitError);
}

[[noreturn]] void alloc_twice(const char* name) {
  std::fflush(stdout);
  std::fprintf(stderr, "Attempting to allocate already allocated variable '%s'\n", name);
  stop_with(kExitError);
}

}  // namespace zk
