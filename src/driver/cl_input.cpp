// Command line: input file, pile tip load and damping model.
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"

namespace zk {

namespace {

constexpr std::size_t kArgLength = 4096;

// An argument as a text of 4096 characters, trailing blanks not significant.
std::string arg_text(const std::string& a) {
  std::string s = a.substr(0, kArgLength);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

[[noreturn]] void usage_error(const std::string& record) {
  fio::put_line(stdout, record);
  fio::print("For more info: zelkora_solver -h");
  stop_with(kExitUsage);
}

// The first item of a command-line VALUE, read in free format as a real.
// A null value or a slash leaves the parameter as it was.
double read_value(const std::string& text, double current) {
  double v = current;
  fio::reader in(text, "command-line VALUE");
  in.read(v);
  return v;
}

}  // namespace

void cl_input(const std::vector<std::string>& args) {
  cm.inputfile = std::string(kArgLength, ' ');
  cm.flag_cargaenpunta = desactivada;
  cm.kmodamort = histeretico;
  cm.xmodamort = 0;
  const std::size_t nargs = args.size();
  for (std::size_t i = 0; i < nargs;) {
    const std::string a = arg_text(args[i]);
    const bool has_next = i + 1 < nargs;
    if (a == "-f" || a == "--file") {
      if (!has_next) usage_error(fio::record("Error: argument 'file' requires a FILENAME."));
      std::string f = args[i + 1].substr(0, kArgLength);
      f.resize(kArgLength, ' ');
      cm.inputfile = f;
      i += 2;
    } else if (a == "-t" || a == "--tipload") {
      cm.flag_cargaenpunta = activada;
      i += 1;
    } else if (a == "-m" || a == "--makris" || a == "-b" || a == "--biot") {
      const bool mk = (a == "-m" || a == "--makris");
      cm.kmodamort = mk ? makris : biot;
      if (!has_next)
        usage_error(fio::record(mk ? "Error: argument 'makris' requires a VALUE."
                                   : "Error: argument 'biot' requires a VALUE."));
      cm.xmodamort = read_value(args[i + 1].substr(0, kArgLength), cm.xmodamort);
      i += 2;
    } else if (a == "-h" || a == "--help") {
      help();
      stop_with(kExitOk);
    } else {
      usage_error(fio::record("Error: unknown argument '", a, "'."));
    }
  }
}

}  // namespace zk
