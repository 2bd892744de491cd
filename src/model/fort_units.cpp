/*
 * Opens "fort.<n>" at the first request for n and returns the same stream at later ones.
 */
#include "model/fort_units.hpp"

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "model/stop.hpp"

namespace zk {

FILE* fort_unit(int number) {
  static std::map<int, FILE*> units;  // main thread only
  auto it = units.find(number);
  if (it != units.end()) return it->second;
  const std::string name = "fort." + std::to_string(number);
  FILE* f = std::fopen(name.c_str(), "w");
  if (!f) {
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot open file '%s': %s\n", name.c_str(), std::strerror(errno));
    stop_with(kExitError);
  }
  // Reached only after a successful open, so the map never holds a null stream.
  units.emplace(number, f);
  return f;
}

}  // namespace zk
