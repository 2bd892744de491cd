// Assembly and solution of one frequency of a ground-only model: the
// vertical impedance of a rigid square foundation on a viscoelastic
// half-space, quarter model of 900 9-node quadrilaterals in 36 contours, read
// through the input reader and assembled by sistema_s with 8, 4, 2 and 1
// threads.  With --piles the model is a pile group under a vertical SH wave
// instead (3 x 3 piles of 10 elements, quarter model, under a free surface
// of 256 elements), and the two parallel loops are also timed on their own:
// the boundary-element loop and the load-line loop.  For each thread count
// it prints the wall seconds of the assembly and of the LU solution next to
// each other, with their ratio (the time log of a run keeps the processor
// seconds), the seconds the threads spent blocked on the locks of the
// system additions (summed over threads), and the parallel
// efficiency of the assembly T1 / (p Tp) (against the smallest thread count
// measured when 1 is not among them).  Lock wait counts only the time
// threads were blocked, not the additions themselves; cpu use is the
// processor time of the assembly over p times its wall time (below 100%
// when the threads were blocked or other jobs held the cores).
//
//   build/assembly_bench [--threads 8,4,2,1] [--no-lu] [--n 10] [--m 20] [--per-contour 25]
//   build/assembly_bench --piles [--k 2] [--elements 10] [--n 4] [--m 12] [--per-contour 16]
#include <fcntl.h>
#include <omp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bem/integra_contorno.hpp"
#include "driver/driver.hpp"
#include "driver/stages.hpp"
#include "pile_group_model.hpp"
#include "square_foundation_model.hpp"
#include "system/load_line_stages.hpp"

namespace {

struct options {
  std::vector<int> threads = {8, 4, 2, 1};
  bool lu = true;
  bool piles = false;
  int n = 10, m = 20, per_contour = 25;
  zk::bench::pile_group group;
};

options parse(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--no-lu") {
      o.lu = false;
    } else if (a == "--piles") {
      o.piles = true;
      o.n = 4, o.m = 12, o.per_contour = 16;
    } else if (i + 1 == argc) {
      break;
    } else if (a == "--threads") {
      o.threads.clear();
      std::stringstream s(argv[++i]);
      std::string t;
      while (std::getline(s, t, ',')) o.threads.push_back(std::atoi(t.c_str()));
    } else if (a == "--n") {
      o.n = std::atoi(argv[++i]);
    } else if (a == "--m") {
      o.m = std::atoi(argv[++i]);
    } else if (a == "--per-contour") {
      o.per_contour = std::atoi(argv[++i]);
    } else if (a == "--k") {
      o.group.k = std::atoi(argv[++i]);
    } else if (a == "--elements") {
      o.group.elements = std::atoi(argv[++i]);
    }
  }
  return o;
}

// Standard output of the solver (input echo, progress lines) goes to
// /dev/null while it runs; the benchmark's own lines are printed between.
class quiet_stdout {
 public:
  quiet_stdout() : saved_(dup(1)) {}
  ~quiet_stdout() { close(saved_); }
  void on() {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  void off() {
    std::fflush(stdout);
    dup2(saved_, 1);
  }

 private:
  int saved_;
};

std::string load_average() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  f >> a >> b >> c;
  return a + " " + b + " " + c;
}

// Wall seconds of the boundary-element loop and of the load-line loop of
// domain 1 run on their own, with the work arrays of the assembly, after
// sistema_s has set the kernels of the frequency.
std::pair<double, double> loop_seconds(zk::farray<zk::cplx, 2>& amat, zk::farray<zk::cplx, 2>& bmat) {
  using namespace zk;
  bem_work_arrays w;
  bem_loop_data d = w.loop_data(amat, bmat);
  double t0 = omp_get_wtime();
  integra_contorno(1, d);
  const double bem = omp_get_wtime() - t0;
  t0 = omp_get_wtime();
  if (cm.haylc == pilotes && cm.nlcd(1) != 0) integra_lineas(1, amat, w.npcci, w.necci);
  return {bem, omp_get_wtime() - t0};
}

}  // namespace

int main(int argc, char** argv) {
  const options o = parse(argc, argv);
  const zk::bench::square_model mdl =
      o.piles ? zk::bench::free_surface(o.group.spacing * (o.group.k - 0.5), 8.0 * o.group.spacing * o.group.k, o.n,
                                        o.m, o.per_contour)
              : zk::bench::square_foundation(1.0, 5.0, o.n, o.m, o.per_contour);
  const std::string path = "/tmp/zk_assembly_bench_" + std::to_string(getpid()) + ".dat";
  std::ofstream(path) << (o.piles ? zk::bench::pile_group_input(mdl, o.group, 0.5)
                                  : zk::bench::vertical_impedance_input(mdl, {}));

  quiet_stdout quiet;
  quiet.on();
  zk::reset_model();
  zk::cm.inputfile = path + std::string(4096 - path.size(), ' ');
  zk::input_s();
  zk::mapeonew_s();
  std::remove(path.c_str());
  zk::cm.fr = zk::cm.ao(1) * zk::cm.frre;
  zk::modamort();
  zk::farray<zk::cplx, 2> amat, bmat;
  amat.allocate("amat", zk::cm.ngdl, zk::cm.ngdl);
  bmat.allocate("bmat", zk::cm.ngdl, zk::cm.nhipmax);
  quiet.off();

  if (o.piles)
    std::printf("pile group of %d x %d piles of %d elements, quarter model: %d load lines, %zu surface elements "
                "in %zu contours, %d equations\n",
                2 * o.group.k - 1, 2 * o.group.k - 1, o.group.elements, zk::cm.nlcdmax, mdl.elements.size(),
                mdl.contours.size(), zk::cm.ngdl);
  else
    std::printf("square foundation, quarter model: %zu elements in %zu contours, %zu nodes, %d equations\n",
                mdl.elements.size(), mdl.contours.size(), mdl.nodes.size(), zk::cm.ngdl);
  // Lines are printed as the thread counts are measured (in the order
  // given: the most parallel first keeps the loaded machine's noise off
  // the long serial run), then the table with the efficiencies.
  struct row {
    int p;
    double assembly, lu, wait, cpu, bem = 0.0, lines = 0.0;
    std::string load;
  };
  std::vector<row> rows;
  // Wall seconds of the assembly over those of the LU of the same system.
  auto ratio = [](const row& r) {
    if (!(r.lu > 0.0)) return std::string("-");
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", r.assembly / r.lu);
    return std::string(b);
  };
  for (int p : o.threads) {
    omp_set_num_threads(p);
    row r{p, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, load_average()};
    zk::reset_bem_lock_wait();
    quiet.on();
    double t0 = omp_get_wtime();
    const double c0 = zk::cpu_seconds();
    zk::sistema_s(amat, bmat, 1);
    r.assembly = omp_get_wtime() - t0;
    r.cpu = (zk::cpu_seconds() - c0) / (p * r.assembly);
    r.wait = zk::bem_lock_wait_seconds();
    if (o.piles) std::tie(r.bem, r.lines) = loop_seconds(amat, bmat);
    if (o.lu) {
      t0 = omp_get_wtime();
      zk::resol_dp(amat, bmat, zk::cm.ngdl, zk::cm.ngdl, zk::cm.nhip, zk::cm.nhipmax);
      r.lu = omp_get_wtime() - t0;
    }
    quiet.off();
    std::printf("  %d threads: assembly %.2f s, LU %.2f s, assembly/LU %s (cpu use %.0f%%), lock wait %.2f s (load average %s)\n",
                p, r.assembly, r.lu, ratio(r).c_str(), 100.0 * r.cpu, r.wait, r.load.c_str());
    if (o.piles)
      std::printf("             boundary-element loop %.2f s, load-line loop %.2f s (%.0f%% of the assembly)\n", r.bem,
                  r.lines, 100.0 * r.lines / r.assembly);
    std::fflush(stdout);
    rows.push_back(r);
  }
  const row* ref = &rows.front();
  for (const row& r : rows)
    if (r.p < ref->p) ref = &r;
  std::printf("%7s %12s %10s %13s %14s %11s %8s   %s\n", "threads", "assembly s", "LU s", "assembly/LU",
              "lock wait s", "efficiency", "cpu use", "load average before");
  for (const row& r : rows)
    std::printf("%7d %12.2f %10.2f %13s %14.2f %10.0f%% %7.0f%%   %s\n", r.p, r.assembly, r.lu, ratio(r).c_str(),
                r.wait, 100.0 * ref->assembly * ref->p / (r.p * r.assembly), 100.0 * r.cpu, r.load.c_str());
  if (o.piles) {
    std::printf("%7s %12s %12s %12s %10s\n", "threads", "assembly s", "BE loop s", "line loop s", "LU s");
    for (const row& r : rows)
      std::printf("%7d %12.2f %12.2f %12.2f %10.2f\n", r.p, r.assembly, r.bem, r.lines, r.lu);
  }
  return 0;
}
