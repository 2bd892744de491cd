/*
 * Keeps one stream per number in a map that lives to the end of the run; write_unit fetches its
 * stream there, writes the text and flushes it.
 */
#include "model/fort_unit.hpp"

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "model/fio.hpp"
#include "model/stop.hpp"

namespace zk {

namespace {

std::string unit_name(int number) { return "fort." + std::to_string(number); }

}  // namespace

FILE* fort_unit(int number) {
  static std::mutex guard;
  static std::map<int, FILE*> open_units;
  std::lock_guard<std::mutex> lock(guard);
  // A new number gets a null entry here, and the reference lets the opened stream be stored
  // straight into the map.
  FILE*& f = open_units[number];
  if (!f) {
    const std::string name = unit_name(number);
    f = std::fopen(name.c_str(), "w");
    if (!f) stop_file_error("open", name, errno);
  }
  return f;
}

void write_unit(int number, std::string_view text) {
  FILE* f = fort_unit(number);
  require_written(fio::put_text(f, text), unit_name(number));
  if (std::fflush(f) == 0) return;
  const int err = errno;
  stop_file_error("write", unit_name(number), err);
}

}  // namespace zk
