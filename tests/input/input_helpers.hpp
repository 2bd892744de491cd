// Helpers of the input and numbering tests: run the reader on a text or a
// data file, and write the expected free-format echo fields by hand.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "input/input.hpp"
#include "model/stcomun_s.hpp"

namespace zk::input_test {

inline std::string data_path(const std::string& name) {
  return std::string(ZELKORA_SOURCE_DIR) + "/tests/input/data/" + name;
}

inline std::string file_text(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Writes `text` to a fresh temporary file and returns its name.
inline std::string temp_input(const std::string& text) {
  char name[] = "/tmp/zk_input_XXXXXX";
  int fd = mkstemp(name);
  std::FILE* f = fdopen(fd, "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
  return name;
}

// Reads the input file at `path` into a fresh model; returns what the
// reader printed on standard output.
inline std::string read_input_file(const std::string& path) {
  reset_model();
  cm.inputfile = path;
  testing::internal::CaptureStdout();
  input_s();
  return testing::internal::GetCapturedStdout();
}

// Reads without capturing standard output (inside death tests).
inline void read_uncaptured(const std::string& path) {
  reset_model();
  cm.inputfile = path;
  input_s();
}

inline std::string read_input_text(const std::string& text) {
  const std::string path = temp_input(text);
  std::string out = read_input_file(path);
  std::remove(path.c_str());
  return out;
}

inline std::string number_system() {
  testing::internal::CaptureStdout();
  mapeonew_s();
  return testing::internal::GetCapturedStdout();
}

// Inside a death test: the messages of standard output go to the error
// stream, where the death-test matcher looks for them.
inline void stdout_to_stderr() {
  std::fflush(stdout);
  dup2(2, 1);
}

// Free-format fields written by hand: an integer right-aligned in 11, a
// real given by its 17 significant digits in fixed notation right-aligned
// in 20 and followed by 5 blanks.
inline std::string I(long long v) {
  std::string s = std::to_string(v);
  return std::string(s.size() < 11 ? 11 - s.size() : 0, ' ') + s;
}
inline std::string F(const std::string& digits) {
  return std::string(digits.size() < 20 ? 20 - digits.size() : 0, ' ') + digits + "     ";
}
inline std::string C(const std::string& re, const std::string& im) { return "(" + F(re) + "," + F(im) + ")"; }
// One record: a blank, then the items separated by one blank.
inline std::string rec(std::initializer_list<std::string> items) {
  std::string s;
  for (const auto& i : items) s += " " + i;
  return s + "\n";
}

// Replaces line `n` (1-based) of a text.
inline std::string replace_line(const std::string& text, int n, const std::string& line) {
  std::stringstream in(text);
  std::string out, l;
  for (int i = 1; std::getline(in, l); ++i) out += (i == n ? line : l) + "\n";
  return out;
}

}  // namespace zk::input_test

namespace zk::input_test {

// A literal text as a death-test pattern.
inline std::string lit(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) r += '\\';
    r += c;
  }
  return r;
}

}  // namespace zk::input_test
