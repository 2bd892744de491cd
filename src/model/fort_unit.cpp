#include "model/fort_unit.hpp"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "model/stop.hpp"

namespace zk {

FILE* fort_unit(int number) {
  static std::mutex guard;
  static std::map<int, FILE*> open_units;
  std::lock_guard<std::mutex> lock(guard);
  FILE*& f = open_units[number];
  if (!f) {
    const std::string name = "fort." + std::to_string(number);
    f = std::fopen(name.c_str(), "w");
    if (!f) {
      std::fflush(stdout);
      std::fprintf(stderr, "Cannot open file '%s': %s\n", name.c_str(), std::strerror(errno));
      stop_with(kExitError);
    }
  }
  return f;
}

}  // namespace zk
