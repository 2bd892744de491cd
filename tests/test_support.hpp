// Helpers shared by the tests: running the solver as a separate process and
// reading files.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zk::test {

struct run_result {
  int status = -1;  // exit status of the process
  std::string out;  // standard output
  std::string err;  // standard error
};

inline std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::stringstream s(text);
  std::string l;
  while (std::getline(s, l)) v.push_back(l);
  return v;
}

inline std::string shell_quote(const std::string& a) {
  std::string q = "'";
  for (char c : a) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// A fresh scratch directory under the build tree's temporary area.
inline std::string scratch_dir(const std::string& name) {
  std::string d = std::string(::testing::TempDir()) + "zk_" + name + "_" + std::to_string(::getpid());
  std::string cmd = "rm -rf " + shell_quote(d) + " && mkdir -p " + shell_quote(d);
  if (std::system(cmd.c_str()) != 0) return ".";
  return d;
}

// Runs zelkora_solver with the arguments in directory `dir`, feeding
// `stdin_text` on its standard input.
inline run_result run_solver(const std::vector<std::string>& args, const std::string& dir = ".",
                             const std::string& stdin_text = "", const std::string& env = "OMP_NUM_THREADS=2") {
  const std::string base = scratch_dir("run");
  const std::string in = base + "/stdin.txt", out = base + "/stdout.txt", err = base + "/stderr.txt";
  {
    std::ofstream f(in);
    f << stdin_text;
  }
  std::string cmd = "cd " + shell_quote(dir) + " && env " + env + " " + shell_quote(ZELKORA_SOLVER_EXE);
  for (const auto& a : args) cmd += " " + shell_quote(a);
  cmd += " <" + shell_quote(in) + " >" + shell_quote(out) + " 2>" + shell_quote(err);
  int rc = std::system(cmd.c_str());
  run_result r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

}  // namespace zk::test
