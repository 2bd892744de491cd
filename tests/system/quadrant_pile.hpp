// The quadrant pile of a capped 2 x 2 group in a quarter model, and its head
// stiffness in the group's sway pattern, read and solved inside the test
// process.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "system/cap_runs.hpp"
#include "system/pile_ground.hpp"

namespace zk::test {

inline constexpr int kAlongX = 5;  // symmetry signs of a motion along x

// The quadrant pile of a 2 x 2 group (s/d = 5, L/d = 15, Ep/Es = 1000,
// nu = 0.4, 5% soil damping, rho_s/rho_p = 0.7) in a quarter model; its
// mirror images are the group's other three piles.  By default the pile
// at (2.5, 2.5) d, of 6 elements, under a free surface of 2 d elements
// out to 10 d, inside a surface element.  Head at depth `depth` (0: on
// the surface, flagged).  Every length is in units of `length` d: the
// pile's position, depth and section follow it, and the frequency scale
// goes with its inverse (the mesh is built to the same scale).
struct quadrant {
  mesh_t mesh = flat_square(10.0, 5);
  double x = 2.5, y = 2.5;
  int elements = 6;
  double length = 1.0;
};
inline ground_model quadrant_pile(double depth, const std::vector<double>& a0, const quadrant& q = {}) {
  const double s = q.length, d = s, L = 15.0 * s, nu = 0.4, es = 1.0;
  ground_model g;
  g.mesh = q.mesh;
  const int t = first_line_node(g);
  const double x = q.x * s, y = q.y * s, z = -depth * s;
  auto p = round_pile(t, t + 2 * q.elements, {x, y, z - L}, {x, y, z}, d, 1000.0 * es);
  p.mass = p.area / 0.7;
  if (depth == 0.0) p.end_flags = {0, 1, 0, 0};
  p.head_end = loaded_end({});
  g.deck.piles = {p};
  g.g = es / (2 * (1 + nu)), g.nu = nu, g.damping = 0.05, g.rho = 1.0;
  g.a0 = a0;
  g.frre = std::sqrt(g.g) / d;
  g.alfa = impedance_signs(kAlongX);
  return g;
}

// Head stiffness of the pile in the group's sway pattern: the inverse of
// the 5 x 5 compliance of unit head loads.  Entry (i, j): force i under a
// unit head motion j (ux, uy, uz, dux/dz, duy/dz).
inline std::vector<std::vector<std::complex<double>>> head_stiffness(int ifr) {
  using cplx = std::complex<double>;
  std::vector<head_load> loads;
  for (int dof = 1; dof <= 5; ++dof) loads.push_back({1, dof});
  const auto u = head_motions(ifr, loads, {1});
  std::vector<std::vector<cplx>> c(5, std::vector<cplx>(5)), k(5, std::vector<cplx>(5));
  for (std::size_t j = 0; j < 5; ++j)
    for (std::size_t i = 0; i < 5; ++i) c[i][j] = u[j][0][i];
  for (std::size_t j = 0; j < 5; ++j) {
    std::vector<cplx> e(5);
    e[j] = 1.0;
    const auto x = gauss(c, e);
    for (std::size_t i = 0; i < 5; ++i) k[i][j] = x[i];
  }
  return k;
}

}  // namespace zk::test
