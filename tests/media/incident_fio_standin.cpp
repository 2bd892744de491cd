// Weak stand-ins for the few free-format output routines the incident-field
// messages use, so that the tests link while the I/O module is built
// elsewhere.  The module's own definitions replace them when it is linked.
#include <cstdio>
#include <string>

#include "model/fio.hpp"

namespace zk::fio {

__attribute__((weak)) line& line::operator<<(std::string_view text) {
  if (any_ && !last_text_) buf_ += ' ';
  buf_.append(text);
  any_ = true;
  last_text_ = true;
  return *this;
}

__attribute__((weak)) line& line::operator<<(int v) {
  if (any_) buf_ += ' ';
  char b[32];
  std::snprintf(b, sizeof b, "%11d", v);
  buf_ += b;
  any_ = true;
  last_text_ = false;
  return *this;
}

__attribute__((weak)) void put_line(FILE* f, const std::string& text) {
  std::string s = text + "\n";
  std::fwrite(s.data(), 1, s.size(), f);
}

}  // namespace zk::fio
