// Whole runs of built models and reading back their result files.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "system/mesh_builder.hpp"
#include "test_support.hpp"

namespace zk::test {

// One record of the boundary-node file: ifr, a0, frre, node, x, y, z, then
// the real and imaginary parts of u1, u2, u3, t1, t2, t3, un, tau.
struct node_result {
  double x = 0, y = 0, z = 0;
  std::array<std::complex<double>, 3> u{}, t{};
  std::complex<double> un, tau;
};

// The numbers of every line of a text file, one vector per line.
inline std::vector<std::vector<double>> numbers_of_lines(const std::string& path) {
  std::vector<std::vector<double>> out;
  for (const auto& l : lines_of(read_file(path))) {
    std::istringstream s(l);
    std::vector<double> v;
    double d;
    while (s >> d) v.push_back(d);
    out.push_back(v);
  }
  return out;
}

// The records of a boundary-node file by node number (the last record of a
// node wins, so a file of several frequencies gives the last one).
inline std::map<int, node_result> read_boundary_nodes(const std::string& path) {
  std::map<int, node_result> out;
  for (const auto& v : numbers_of_lines(path)) {
    if (v.size() != 23) continue;
    node_result r;
    r.x = v[4], r.y = v[5], r.z = v[6];
    auto c = [&](int i) { return std::complex<double>(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i) + 1]); };
    for (int k = 0; k < 3; ++k) r.u[static_cast<std::size_t>(k)] = c(7 + 2 * k), r.t[static_cast<std::size_t>(k)] = c(13 + 2 * k);
    r.un = c(19);
    r.tau = c(21);
    out[static_cast<int>(v[3])] = r;
  }
  return out;
}

// One record of the internal-point file: ifr, a0, frre, point, domain,
// x, y, z, then the real and imaginary parts of u1, u2, u3.
struct point_result {
  int domain = 0;
  double x = 0, y = 0, z = 0;
  std::array<std::complex<double>, 3> u{};
};

// The records of an internal-point file by point number (the last record
// of a point wins).
inline std::map<int, point_result> read_internal_points(const std::string& path) {
  std::map<int, point_result> out;
  for (const auto& v : numbers_of_lines(path)) {
    if (v.size() != 14) continue;
    point_result r;
    r.domain = static_cast<int>(v[4]);
    r.x = v[5], r.y = v[6], r.z = v[7];
    for (std::size_t k = 0; k < 3; ++k) r.u[k] = {v[8 + 2 * k], v[9 + 2 * k]};
    out[static_cast<int>(v[3])] = r;
  }
  return out;
}

// Writes the model in a fresh directory and runs it there with the given
// options; returns the directory (the input file is model.dat).
inline std::string run_model_in(const mesh_t& mesh, const model_desc& m, const std::string& name,
                                const std::vector<std::string>& options = {}) {
  const std::string dir = scratch_dir(name);
  std::ofstream(dir + "/model.dat") << model_input(mesh, m);
  std::vector<std::string> args = {"-f", "model.dat"};
  args.insert(args.end(), options.begin(), options.end());
  const auto res = run_solver(args, dir);
  EXPECT_EQ(res.status, 0) << res.err;
  return dir;
}

// Writes the model in a fresh directory, runs it there and returns its
// boundary-node results (none when the run fails).
inline std::map<int, node_result> run_model(const mesh_t& mesh, const model_desc& m, const std::string& name) {
  const std::string dir = scratch_dir(name);
  std::ofstream(dir + "/model.dat") << model_input(mesh, m);
  const auto res = run_solver({"-f", "model.dat"}, dir);
  EXPECT_EQ(res.status, 0) << res.err;
  return read_boundary_nodes(dir + "/model.dat.sn.txt");
}

// A free-format integer item written by hand: its separating blank, then
// the value right-aligned in 11.
inline std::string free_int(int v) {
  const std::string d = std::to_string(v);
  return " " + std::string(d.size() < 11 ? 11 - d.size() : 0, ' ') + d;
}

// Runs the input file `text` in a fresh directory; the run must stop after
// reading, before the numbering, with status 1, nothing on the error stream
// and `messages` as its last lines, in order.
inline void expect_refused_input(const std::string& text, const std::string& name,
                                 const std::vector<std::string>& messages) {
  const std::string dir = scratch_dir(name);
  std::ofstream(dir + "/model.dat") << text;
  const auto r = run_solver({"-f", "model.dat"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const auto lines = lines_of(r.out);
  ASSERT_GE(lines.size(), messages.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(messages.size()), lines.end()), messages);
  EXPECT_EQ(r.out.find("MAPEANDO SISTEMA"), std::string::npos);
}

// The same with one line.
inline void expect_refused_input(const std::string& text, const std::string& name, const std::string& message) {
  expect_refused_input(text, name, std::vector<std::string>{message});
}

// The same for a built model.
inline void expect_refused(const mesh_t& mesh, const model_desc& m, const std::string& name,
                           const std::vector<std::string>& messages) {
  expect_refused_input(model_input(mesh, m), name, messages);
}
inline void expect_refused(const mesh_t& mesh, const model_desc& m, const std::string& name,
                           const std::string& message) {
  expect_refused_input(model_input(mesh, m), name, message);
}

// Runs the model, which must be refused after reading with status 1,
// nothing on the error stream and before the numbering; returns the lines
// of the refusal ("ERROR EN FICHERO DE ENTRADA, ...").
inline std::vector<std::string> refusal_lines(const mesh_t& mesh, const model_desc& m, const std::string& name) {
  const std::string dir = scratch_dir(name);
  std::ofstream(dir + "/model.dat") << model_input(mesh, m);
  const auto r = run_solver({"-f", "model.dat"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("MAPEANDO SISTEMA"), std::string::npos);
  std::vector<std::string> out;
  for (const std::string& l : lines_of(r.out))
    if (l.find(" ERROR EN FICHERO DE ENTRADA, ") == 0) out.push_back(l);
  return out;
}

// The moved collocation points (node, element) of every "COLOQUE EL NODO n
// DENTRO DE SU ELEMENTO e" of a refusal.
inline std::vector<std::pair<int, int>> moves_named(const std::vector<std::string>& lines) {
  std::vector<std::pair<int, int>> moves;
  const std::string key = "COLOQUE EL NODO";
  for (const std::string& l : lines) {
    const std::size_t at = l.find(key);
    int node = 0, element = 0;
    if (at != std::string::npos &&
        std::sscanf(l.c_str() + at + key.size(), "%d DENTRO DE SU ELEMENTO %d", &node, &element) == 2)
      moves.emplace_back(node, element);
  }
  return moves;
}

// The eight complex values of a boundary-node record: u1 u2 u3 t1 t2 t3
// un tau.
inline std::complex<double> record_value(const node_result& r, int c) {
  if (c < 3) return r.u[static_cast<std::size_t>(c)];
  if (c < 6) return r.t[static_cast<std::size_t>(c - 3)];
  return c == 6 ? r.un : r.tau;
}

// Two runs of one model in other units (lengths times `length`, moduli
// and densities times `modulus`) give the same boundary results after
// scaling: in every column of the node file the values of `scaled` times
// one factor, a product of powers of the two scales (the column's units),
// are those of `ref` within `tol` of the largest value of that quantity
// (the displacements u1 u2 u3 un, or the tractions t1 t2 t3 and the
// pressure tau, where they share the column's units).  Columns that are
// zero in both runs are passed over.
inline void expect_same_after_scaling(const std::map<int, node_result>& ref, const std::map<int, node_result>& scaled,
                                      double length, double modulus, double tol, const std::string& what) {
  ASSERT_EQ(ref.size(), scaled.size()) << what;
  ASSERT_FALSE(ref.empty()) << what;
  const char* names[8] = {"u1", "u2", "u3", "t1", "t2", "t3", "un", "tau"};
  double largest[8] = {}, scaled_largest[8] = {};
  int at[8] = {};
  std::complex<double> factor[8];
  for (int c = 0; c < 8; ++c) {
    for (const auto& [n, r] : ref)
      if (std::abs(record_value(r, c)) > largest[c]) largest[c] = std::abs(record_value(r, c)), at[c] = n;
    for (const auto& [n, r] : scaled) scaled_largest[c] = std::max(scaled_largest[c], std::abs(record_value(r, c)));
    if (largest[c] == 0 && scaled_largest[c] == 0) continue;
    ASSERT_GT(largest[c], 0) << what << ": " << names[c] << " is zero in one run only";
    ASSERT_TRUE(scaled.count(at[c])) << what;
    factor[c] = record_value(ref.at(at[c]), c) / record_value(scaled.at(at[c]), c);
    // The factor of a column is its units: a product of powers of the scales.
    bool units = false;
    for (int a = -3; a <= 3; ++a)
      for (int b = -1; b <= 1; ++b)
        units = units || std::abs(factor[c] - std::pow(length, a) * std::pow(modulus, b)) <=
                             1e-8 * std::pow(length, a) * std::pow(modulus, b);
    EXPECT_TRUE(units) << what << ": " << names[c] << " scaled by " << factor[c];
  }
  const int group[8] = {0, 0, 0, 1, 1, 1, 0, 1};
  for (int c = 0; c < 8; ++c) {
    if (largest[c] == 0) continue;
    double base = largest[c];
    for (int o = 0; o < 8; ++o)
      if (group[o] == group[c] && largest[o] > 0 && std::abs(factor[o] - factor[c]) <= 1e-6 * std::abs(factor[c]))
        base = std::max(base, largest[o]);
    double worst = 0;
    int worst_node = 0;
    for (const auto& [n, r] : ref) {
      ASSERT_TRUE(scaled.count(n)) << what << ": node " << n;
      const double d = std::abs(record_value(scaled.at(n), c) * factor[c] - record_value(r, c));
      if (d > worst) worst = d, worst_node = n;
    }
    EXPECT_LE(worst, tol * base) << what << ": " << names[c] << " at node " << worst_node << " off by "
                                 << worst / base << " of the largest of its quantity";
  }
}

}  // namespace zk::test
