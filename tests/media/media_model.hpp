// Shared-model set-up for the tests of the damping models and wave numbers:
// domains with the constants the input reader derives from a medium record,
// and a runner that executes a piece of a run in a child process inside a
// fresh directory, capturing its standard output and its file "fort.7".
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "media/media.hpp"
#include "model/codes.hpp"
#include "model/stcomun_s.hpp"

namespace zk::test {

inline void allocate_domains(int ndom) {
  reset_model();
  cm.ndom = cm.ndommax = ndom;
  for (auto* a : {&cm.ktdom, &cm.itiposolido, &cm.itipoagua}) a->allocate("int", ndom);
  for (auto* a : {&cm.rge, &cm.rxnu, &cm.dam, &cm.beta, &cm.cb, &cm.cq, &cm.cr, &cm.ro1, &cm.ro2,
                  &cm.ro11, &cm.ro12, &cm.ro22, &cm.tempro2, &cm.tempro22})
    a->allocate("real", ndom);
  for (auto* a : {&cm.ge, &cm.xnu, &cm.xlame, &cm.cw, &cm.jota, &cm.zeta, &cm.thgamma, &cm.thro,
                  &cm.thk, &cm.theta, &cm.a11, &cm.a12, &cm.a21, &cm.a22, &cm.tempge, &cm.tempxnu})
    a->allocate("cplx", ndom);
  cm.xk.allocate("xk", 3, ndom);
}

// A medium built from poroelastic data (ktdom 1, 4, 5, an equivalent solid
// or an equivalent fluid), with the derived constants of the input reader.
struct porous_record {
  double rge = 2.0e7, rxnu = 0.25, dam = 0.05, ros = 2650.0, rof = 1000.0, roa = 150.0;
  double beta = 0.4, cb = 2.0e6, cq = 5.0e8, cr = 3.5e8;
};

inline void set_porous(int d, int ktdom, int variant, const porous_record& p) {
  cm.ktdom(d) = ktdom;
  if (ktdom == viscoelastico) cm.itiposolido(d) = variant;
  if (ktdom == agua) cm.itipoagua(d) = variant;
  cm.rge(d) = p.rge;
  cm.rxnu(d) = p.rxnu;
  cm.dam(d) = p.dam;
  cm.beta(d) = p.beta;
  cm.cb(d) = p.cb;
  cm.cq(d) = p.cq;
  cm.cr(d) = p.cr;
  cm.xnu(d) = p.rxnu;
  cm.ge(d) = p.rge * cplx(1.0, 2.0 * p.dam);
  cm.xlame(d) = 2.0 * cm.ge(d) * cm.xnu(d) / (1.0 - 2.0 * cm.xnu(d));
  cm.ro1(d) = (1.0 - p.beta) * p.ros;
  cm.ro2(d) = p.beta * p.rof;
  cm.ro12(d) = -p.roa;
  cm.ro11(d) = (1.0 - p.beta) * p.ros + p.roa;
  cm.ro22(d) = p.beta * p.rof + p.roa;
  if (ktdom == viscoelastico) cm.ro1(d) = cm.ro11(d) + cm.ro22(d);
  if (ktdom == agua) cm.ro2(d) = (1.0 - p.beta) * p.ros + p.beta * p.rof;
}

inline void set_solid(int d, double rge, double rxnu, double dam, double ros) {
  cm.ktdom(d) = viscoelastico;
  cm.itiposolido(d) = solido;
  cm.rge(d) = rge;
  cm.rxnu(d) = rxnu;
  cm.dam(d) = dam;
  cm.xnu(d) = rxnu;
  cm.ge(d) = rge * cplx(1.0, 2.0 * dam);
  cm.xlame(d) = 2.0 * cm.ge(d) * cm.xnu(d) / (1.0 - 2.0 * cm.xnu(d));
  cm.ro1(d) = ros;
}

// Wave numbers of a plain viscoelastic domain d set by hand (P in xk(1)
// and xk(2), S in xk(3); zero gives the static kernel), with the unit
// tensor the kernels use.
inline void set_wave_numbers(int d, cplx kp, cplx ks) {
  cm.xk(1, d) = kp;
  cm.xk(2, d) = kp;
  cm.xk(3, d) = ks;
  cm.delta.zero();
  for (int i = 1; i <= 3; ++i) cm.delta(i, i) = 1.0;
}

// nonda on the shared model, as the assembly calls it.
inline void call_nonda(int ifr) {
  nonda(cm.ndommax, cm.ndom, cm.ktdom, cm.ge, cm.xlame, cm.xnu, cm.ro1, cm.ro2, cm.ro12, cm.ro22,
        cm.ro11, cm.cb, cm.cq, cm.cr, cm.cw, cm.fr, cm.jota, cm.zeta, cm.thgamma, cm.thro, cm.thk,
        cm.theta, cm.xk, cm.a11, cm.a12, cm.a21, cm.a22, cm.itipoagua, cm.itiposolido, cm.beta,
        ifr, cm.tempro2, cm.tempro22, cm.tempge, cm.tempxnu);
}

// What a child run left behind.
struct child_run {
  int status = -1;           // exit status
  std::string out;           // standard output
  std::string err;           // error stream
  std::string fort7;         // the file "fort.7" (empty when not created)
  bool fort7_exists = false;
  std::vector<double> data;  // values the child reported with `report`
};

inline FILE*& report_file() {
  static FILE* f = nullptr;
  return f;
}
// In the child: hands values back to the test.
inline void report(std::initializer_list<double> v) {
  for (double x : v) std::fwrite(&x, sizeof x, 1, report_file());
}
inline void report(cplx c) { report({c.real(), c.imag()}); }

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `body` in a child process whose working directory is a new empty
// directory; the child ends with status 0 after `body` unless it stops.
inline child_run run_in_child(const std::function<void()>& body) {
  char tmpl[] = "/tmp/zk_media_XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) std::_Exit(99);
    if (!std::freopen("stdout.txt", "w", stdout)) std::_Exit(98);
    if (!std::freopen("stderr.txt", "w", stderr)) std::_Exit(97);
    report_file() = std::fopen("report.bin", "wb");
    body();
    std::exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  child_run r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = slurp(dir / "stdout.txt");
  r.err = slurp(dir / "stderr.txt");
  r.fort7_exists = std::filesystem::exists(dir / "fort.7");
  if (r.fort7_exists) r.fort7 = slurp(dir / "fort.7");
  const std::string bin = slurp(dir / "report.bin");
  r.data.resize(bin.size() / sizeof(double));
  // An empty report leaves data empty: no copy into its null buffer.
  if (!r.data.empty()) std::memcpy(r.data.data(), bin.data(), r.data.size() * sizeof(double));
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace zk::test
