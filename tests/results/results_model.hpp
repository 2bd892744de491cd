// Hand-built models for the results tests: contours of one element each, on
// nodes of their own unless told otherwise, with a numbering of eight
// unknowns per node and a fake solution whose entry k of the last hypothesis
// is (k, -k).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/fort_unit.hpp"
#include "model/stcomun_s.hpp"
#include "test_support.hpp"

namespace zk::testing_results {

using cplx = std::complex<double>;

// Entry k of the fake solution (last hypothesis).
inline cplx s_entry(long k) { return {static_cast<double>(k), -static_cast<double>(k)}; }

struct contour_desc {
  int icon;
  std::vector<int> nodes;  // 6 or 9 nodes of its one element
  int dom1 = 1, dom2 = 0;
  int kode[4] = {0, 0, 0, 0};
};

// Model with the given contours on nn nodes; node n at (n, 2n, -n) and
// icolum(n) = 8(n - 1) + 1; bc(4(j-1)+k, e) = (100 j + k, e).
inline void build_contours(const std::vector<contour_desc>& cs, int nn, int ndom = 1) {
  reset_model();
  cm.hayt = con_terreno;
  cm.ndom = ndom;
  cm.nnmax = cm.n = nn;
  cm.x.allocate("x", nn);
  cm.y.allocate("y", nn);
  cm.z.allocate("z", nn);
  for (int n = 1; n <= nn; ++n) {
    cm.x(n) = n;
    cm.y(n) = 2.0 * n;
    cm.z(n) = -n;
  }
  const int nc = static_cast<int>(cs.size());
  cm.ncont = cm.ncmax = cm.ne = cm.nemax = nc;
  cm.nconec.allocate("nconec", nc);
  cm.kconec.allocate("kconec", 9, nc);
  cm.bc.allocate("bc", 36, nc);
  for (auto* a : {&cm.nei, &cm.nef, &cm.icon, &cm.nelt}) a->allocate("c", nc);
  cm.jdom.allocate("jdom", nc, 2);
  cm.kode.allocate("kode", 4 * nc);
  for (int c = 1; c <= nc; ++c) {
    const contour_desc& s = cs[c - 1];
    cm.icon(c) = s.icon;
    cm.nei(c) = cm.nef(c) = c;
    cm.nelt(c) = 1;
    cm.jdom(c, 1) = s.dom1;
    cm.jdom(c, 2) = s.dom2;
    for (int k = 1; k <= 4; ++k) cm.kode(4 * (c - 1) + k) = s.kode[k - 1];
    cm.nconec(c) = static_cast<int>(s.nodes.size());
    for (int j = 1; j <= cm.nconec(c); ++j) {
      cm.kconec(j, c) = s.nodes[j - 1];
      for (int k = 1; k <= 4; ++k) cm.bc(4 * (j - 1) + k, c) = cplx(100.0 * j + k, c);
    }
  }
  cm.icolum.allocate("icolum", nn);
  cm.ifila.allocate("ifila", nn, 2);
  for (int n = 1; n <= nn; ++n) cm.icolum(n) = cm.ifila(n, 1) = 8 * (n - 1) + 1;
  cm.ngdl = cm.nx = 8 * nn;
  for (auto* a : {&cm.konda, &cm.ktdom}) a->allocate("d", ndom);
  cm.nhip = cm.nhipmax = 1;
}

// The solution of the model: entry k of column nhip is s_entry(k); the
// columns before it hold values that must never be reported.
inline void fill_solution(farray<cplx, 2>& bmat) {
  bmat.allocate("bmat", cm.ngdl, cm.nhipmax);
  for (int h = 1; h <= cm.nhipmax; ++h)
    for (long k = 1; k <= cm.ngdl; ++k) bmat(k, h) = h == cm.nhip ? s_entry(k) : cplx(-7e7, 7e7);
}

inline std::vector<int> seq(int first, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i);
  return v;
}

// Runs the body with the working directory set to dir.
template <class F>
void in_directory(const std::string& dir, F body) {
  char old[4096];
  if (!getcwd(old, sizeof old)) old[0] = 0;
  if (chdir(dir.c_str()) != 0) return;
  body();
  if (chdir(old) != 0) return;
}

// Text written to a unit since the last call (read back through the path of
// the unit's open file).
inline std::string new_text(int unit) {
  static std::size_t seen[16] = {};
  FILE* f = fort_unit(unit);
  std::fflush(f);
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fileno(f));
  const ssize_t len = readlink(link.c_str(), path, sizeof path - 1);
  if (len <= 0) return "<unreadable>";
  const std::string all = test::read_file(std::string(path, static_cast<std::size_t>(len)));
  const std::string s = all.substr(std::min(seen[unit], all.size()));
  seen[unit] = all.size();
  return s;
}

// The units are created once per process, in a scratch directory.
inline void open_units_in_scratch() {
  static const bool opened = [] {
    in_directory(test::scratch_dir("fort"), [] {
      fort_unit(7);
      fort_unit(8);
    });
    return true;
  }();
  (void)opened;
  new_text(7);
  new_text(8);
}

}  // namespace zk::testing_results
