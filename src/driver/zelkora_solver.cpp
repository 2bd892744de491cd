// Main program: start-up, numbering, allocation of the complex system, the
// time log and the loop over the frequencies of the run.
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "driver/stages.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"

namespace zk {

double cpu_seconds() {
  rusage ru{};
  if (getrusage(RUSAGE_SELF, &ru) != 0) return -1.0;
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return sec(ru.ru_utime) + sec(ru.ru_stime);
}

namespace {

std::string trim_right(const std::string& s) {
  std::size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// The time log: opened once for the run.  When it cannot be opened its
// lines go to "fort.14" in the working directory, created at the first line.
// It holds no result: a line that cannot be written is reported by one line
// on standard output, and the run goes on without the log.
class time_log {
 public:
  explicit time_log(const std::string& name) : name_(name) {
    f_ = std::fopen(name.c_str(), "w");
    if (!f_) fio::print("Cannot open file '" + name + "': " + std::strerror(errno));
  }
  template <class... T>
  void line(const T&... items) {
    if (broken_) return;
    if (!f_) {
      name_ = "fort.14";
      f_ = std::fopen(name_.c_str(), "w");
      if (!f_) stop_file_error("open", name_, errno);
    }
    errno = 0;
    fio::write(f_, items...);
    if (std::fflush(f_) != 0 || std::ferror(f_)) {
      fio::print("Cannot write file '" + name_ + "': " + std::strerror(errno));
      broken_ = true;
    }
  }

 private:
  std::string name_;
  FILE* f_ = nullptr;
  bool broken_ = false;
};

}  // namespace

std::string time_log_name(const std::string& inputfile) {
  std::string name = trim_right(inputfile);
  if (name.empty()) return "time.txt";
  name += ".time.txt";
  if (name.size() > 4096) name.resize(4096);
  return trim_right(name);
}

}  // namespace zk

namespace {

int run_program(int argc, char** argv) {
  using namespace zk;
  copyright();
  cl_input(std::vector<std::string>(argv + 1, argv + argc));

  fio::print("LEYENDO FICHERO DE ENTRADA ...");
  input_s();
  check_mesh();
  check_shared_nodes();
  check_free_term_faces();
  check_coincident_nodes();
  fio::print("LECTURA DEL FICHERO DE ENTRADA HECHO.");
  fio::print("MAPEANDO SISTEMA DE ECUACIONES ...");
  mapeonew_s();
  fio::print("MAPEO DEL SISTEMA DE ECUACIONES HECHO.");
  fio::print("NGDL=", cm.ngdl);

  // The system matrix and right-hand sides live for the whole run.
  farray<cplx, 2> amat, bmat;
  amat.allocate("amat", cm.ngdl, cm.ngdl);
  bmat.allocate("bmat", cm.ngdl, cm.nhipmax);

  time_log tlog(time_log_name(cm.inputfile));
  tlog.line("# NGDL=", cm.ngdl);
  tlog.line("# TIEMPOS DE CALCULO EN SEGUNDOS");
  tlog.line("# FRECUENCIA, T MON, T RESOL, T TOT, T ACUM");
  const double t0 = cpu_seconds();

  for (int ifr = 1; ifr <= cm.nfr; ++ifr) {
    cm.fr = cm.ao(ifr) * cm.frre;
    fio::print("FRECUENCIA NO.:", ifr);
    fio::print("A0=", cm.ao(ifr));
    fio::print("W=", cm.fr, "[RAD/S]");
    modamort();
    fio::print("MONTANDO SISTEMA DE ECUACIONES ...");
    const double t1 = cpu_seconds();
    sistema_s(amat, bmat, ifr);
    const double t2 = cpu_seconds();
    fio::print("MONTAJE DEL SISTEMA DE ECUACIONES HECHO.");
    fio::print("TIEMPO DE MONTAJE:", t2 - t1, "[S]");
    fio::print("RESOLVIENDO SISTEMA DE ECUACIONES ...");
    const double t3 = cpu_seconds();
    resol_dp(amat, bmat, cm.ngdl, cm.ngdl, cm.nhip, cm.nhipmax);
    const double t4 = cpu_seconds();
    fio::print("RESOLUCION DEL SISTEMA DE ECUACIONES HECHO.");
    fio::print("TIEMPO DE RESOLUCION:", t4 - t3, "[S]");
    check_solution(bmat, ifr);
    output_s(bmat, ifr);
    const double t5 = cpu_seconds();
    tlog.line(cm.ao(ifr), t2 - t1, t4 - t3, t5 - t1, t5 - t0);
  }
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace

// A failed allocation (or any other exception) that no routine catches ends
// the run with its stop, never with an abort.
int zelkora_main(int argc, char** argv) {
  try {
    return run_program(argc, argv);
  } catch (...) {
    zk::raise_stop(zk::stop_of_exception(std::current_exception()));
  }
}
