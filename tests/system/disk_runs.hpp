// The rigid disk on a half-space in whole runs: its vertical impedance run
// on a quarter model with double rim nodes (the disk contour 1, every
// displacement given; the free surface contour 2), the rim's double nodes,
// and the free surface's rim copies moved off the disk's.
#pragma once

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "system/mesh_builder.hpp"
#include "system/run_files.hpp"

namespace zk::test {

// The elastic solid of the disk runs: G = 1, damping 0.05, density 1.75.
inline std::string elastic_medium(double nu) { return solid_media(1.0, nu, 0.05, 0.75 * 2.0 + 0.25 * 1.0); }

// Vertical impedance run of the disk (contour 1) in the surface (contour
// 2): contour types, boundary values of the contours that take them, and
// the dimensionless frequency.  The static stiffness is 1: fort.7 holds
// the impedance itself.
inline model_desc disk_run(const std::string& media, std::vector<int> types,
                           std::vector<std::vector<std::pair<int, std::complex<double>>>> values, double a0) {
  model_desc m;
  m.a0 = {a0};
  m.media = media;
  m.contour_types = std::move(types);
  m.contour_values = std::move(values);
  m.alfa = impedance_signs(1);
  m.problem = "1\n0 0 0\n1\n1\n1.0\n";
  return m;
}

inline const std::vector<std::pair<int, std::complex<double>>> kAllGiven3 = {{0, 0.0}, {0, 0.0}, {0, 0.0}};
inline const std::vector<std::pair<int, std::complex<double>>> kAllGiven4 = {
    {0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}};

// The elastic disk (nu = 0.25, double rim nodes: types 12 and 22).
inline model_desc elastic_disk_run(double a0 = 0.5) {
  return disk_run(elastic_medium(0.25), {12, 22}, {kAllGiven3}, a0);
}

// The vertical impedance of fort.7 of a run that must end normally.
inline std::complex<double> vertical_impedance(const mesh_t& mesh, const model_desc& m, const std::string& name) {
  const std::string dir = run_model_in(mesh, m, name);
  double a0 = 0, re = 0, im = 0;
  std::sscanf(read_file(dir + "/fort.7").c_str(), "%lf %lf %lf", &a0, &re, &im);
  return {re, im};
}

// The double rim nodes: (disk node, surface node) at each rim point, by
// disk node.
inline std::vector<std::pair<int, int>> rim_pairs(const mesh_t& mesh) {
  std::vector<std::pair<int, int>> pairs;
  const int n = static_cast<int>(mesh.nodes.size());
  for (int a = 1; a <= n; ++a)
    for (int b = a + 1; b <= n; ++b) {
      const node_t p = mesh.nodes[static_cast<std::size_t>(a - 1)], q = mesh.nodes[static_cast<std::size_t>(b - 1)];
      if (p.x == q.x && p.y == q.y && p.z == q.z) pairs.emplace_back(a, b);
    }
  return pairs;
}

// The free surface's rim nodes moved radially by g from the disk's (g < 0:
// over the disk).
inline mesh_t with_rim_gap(const mesh_t& mesh, double g) {
  mesh_t moved = mesh;
  for (const auto& [disk, surface] : rim_pairs(mesh)) {
    node_t& q = moved.nodes[static_cast<std::size_t>(surface - 1)];
    const double r = std::hypot(q.x, q.y);
    q.x *= (r + g) / r, q.y *= (r + g) / r;
  }
  return moved;
}

// A slit of width g between the disk and the free surface: the surface's
// rim nodes moved radially outward by g, and the middle nodes of its first
// ring of elements by g / 2, so that its elements keep a regular map.
inline mesh_t with_slit(const mesh_t& mesh, double g) {
  mesh_t moved = mesh;
  for (const auto& [disk, surface] : rim_pairs(mesh))
    for (const auto& [node, shift] : {std::pair{surface, g}, std::pair{surface + 1, 0.5 * g}}) {
      node_t& q = moved.nodes[static_cast<std::size_t>(node - 1)];
      const double r = std::hypot(q.x, q.y);
      q.x *= (r + shift) / r, q.y *= (r + shift) / r;
    }
  return moved;
}

}  // namespace zk::test
