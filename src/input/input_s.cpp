// The input reader: opens the input, reads its sections in file order into
// the shared model, builds the derived ground tables and closes the input.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "input/input.hpp"
#include "input/input_detail.hpp"
#include "media/incident_vertical.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk {
namespace input_detail {

namespace {

std::string bad_value_text(std::string_view record, std::string_view field) {
  std::string text = "ERROR EN FICHERO DE ENTRADA, ";
  text += record;
  text += ": ";
  text += field;
  text += " =";
  return text;
}

}  // namespace

[[noreturn]] void bad_value(std::string_view record, std::string_view field, long long value) {
  fio::print(bad_value_text(record, field), value);
  stop_run();
}

[[noreturn]] void bad_real_value(std::string_view record, std::string_view field, double value) {
  fio::print(bad_value_text(record, field), value);
  stop_run();
}

}  // namespace input_detail

namespace {

std::string trim_right(const std::string& s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace

void input_s() {
  using namespace input_detail;
  const std::string name = trim_right(cm.inputfile);
  const bool from_stdin = name.empty();
  FILE* f = from_stdin ? stdin : std::fopen(name.c_str(), "r");
  std::optional<fio::reader> rd;
  if (f) {
    rd.emplace(f, from_stdin ? std::string("<stdin>") : name);
  } else {
    // The system's text, then the first record fails with the reader's
    // message naming the file.
    const std::string why = std::strerror(errno);
    fio::print("Cannot open file '" + name + "': " + why);
    rd.emplace(std::string(), name);
  }
  reader_state s(*rd);

  read_general_and_media(s);
  if (cm.hayt == con_terreno) read_ground_mesh(s);
  read_load_lines(s);
  read_closing_records(s);
  if (cm.hayt == con_terreno) {
    build_nesim_ke();
    build_closure_lists();
  }
  check_strata();
  check_static_water();
  if (f && !from_stdin) std::fclose(f);
}

}  // namespace zk
