// Whole runs of capped pile groups: the piles of a cap deck as load lines of
// several elements below a ground mesh, solved in-process, and the rigid-body
// statics and kinematics that the tests derive their expectations from.
//
// The reference kinematics here are written from the rigid body alone (a
// cap point at offset d from the centre moves by u_c + w x d), not from the
// condensation routines under test.
#pragma once

#include <array>
#include <complex>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "results/results.hpp"
#include "system/cap_model.hpp"
#include "system/pile_ground.hpp"

namespace zk::test {

using vec6 = std::array<cplx, 6>;
using vec5 = std::array<cplx, 5>;

// One 9-node quadrilateral of free surface, 0.5 on a side, far from the
// piles: the ground of a model whose soil is nearly void.
inline mesh_t far_patch(double at = 200.0) {
  mesh_t m;
  std::vector<int> id;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i) id.push_back(m.add_node(at + 0.25 * i, at + 0.25 * j, 0.0));
  m.add_grid(1, 1, [&](int i, int j) { return id[static_cast<std::size_t>(3 * j + i)]; });
  return m;
}

// The piles of a cap: vertical, `elements` elements of solid round section
// d and modulus e, mass per length `mass`, from `length` below their heads.
struct group_piles {
  double length = 4.0, d = 0.4, e = 1.0e3, mass = 0.0;
  int elements = 2;
  pile_end tip = clamped_end();
};

// A model of the cap deck's piles (load lines 1..np, in the deck's order)
// under the given ground mesh, with the cap (and building) of the deck.
inline ground_model capped_ground(const cap_deck& cap, const group_piles& p, mesh_t mesh) {
  ground_model g;
  g.mesh = std::move(mesh);
  int node = first_line_node(g);
  for (const auto& h : cap.piles) {
    auto s = round_pile(node, node + 2 * p.elements, {h.x, h.y, h.zhead - p.length}, {h.x, h.y, h.zhead}, p.d, p.e);
    s.mass = p.mass;
    s.tip_end = p.tip;
    s.head_end.condition = 4;  // in a rigid cap
    g.deck.piles.push_back(s);
    node += 2 * p.elements + 1;
  }
  g.deck.caps_and_buildings = cap_records(cap);
  g.alfa = {cap.alfa1, cap.alfa2};
  return g;
}

// Soil of moduli and density `ratio` times the piles' modulus (wave speed
// about 1): it carries next to nothing.
inline void nearly_void(ground_model& g, double pile_e, double ratio = 1e-20) {
  g.g = ratio * pile_e;
  g.rho = ratio * pile_e;
  g.nu = 0.25;
}

// Frequency ifr of the model read, assembled once and solved for unit
// loads in each of the six equilibrium rows of cap 1 (force x, y, z, the
// moments conjugate to dux/dz and duy/dz, the moment about z).
inline farray<cplx, 2> unit_cap_loads(int ifr) {
  frequency_system s = assemble_frequency(ifr);
  farray<cplx, 2> b;
  b.allocate("b", cm.ngdl, 6);
  for (int k = 1; k <= 6; ++k) b(cm.ifilaf(1) + k - 1, k) = 1.0;
  resol_dp(s.amat, b, cm.ngdl, cm.ngdl, 6, 6);
  return b;
}

// Column k of a solution, as the only hypothesis.
inline farray<cplx, 2> hypothesis(const farray<cplx, 2>& sol, int k) {
  farray<cplx, 2> one;
  one.allocate("one", cm.ngdl, 1);
  for (int i = 1; i <= cm.ngdl; ++i) one(i, 1) = sol(i, k);
  return one;
}

// Motion (ux, uy, uz, dux/dz, duy/dz) of a point of a rigid body at offset
// (dx, dy, dz) from a point that moves by c = (ux, uy, uz, dux/dz, duy/dz,
// thz): a rotation phi about y tilts ux by phi dz and uz by -phi dx
// (dux/dz = phi), a rotation about x by -psi gives duy/dz = psi, uy += psi
// dz, uz -= psi dy, and the turn thz about z moves ux by -thz dy, uy by
// thz dx.
inline vec5 rigid_offset(const vec6& c, double dx, double dy, double dz) {
  return {c[0] + c[3] * dz - c[5] * dy, c[1] + c[4] * dz + c[5] * dx, c[2] - c[3] * dx - c[4] * dy, c[3], c[4]};
}

// The same as a real 5 x 6 matrix.
inline std::array<std::array<double, 6>, 5> rigid_offset_matrix(double dx, double dy, double dz) {
  std::array<std::array<double, 6>, 5> t{};
  for (int j = 0; j < 6; ++j) {
    vec6 e{};
    e[static_cast<std::size_t>(j)] = 1.0;
    const vec5 u = rigid_offset(e, dx, dy, dz);
    for (int i = 0; i < 5; ++i) t[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = u[static_cast<std::size_t>(i)].real();
  }
  return t;
}

// Head motion of load line il in column k of a solution (its five head
// unknowns: the first reference pile of a cap, or a pile without cap).
inline vec5 own_head(const farray<cplx, 2>& sol, int il, int k) {
  vec5 u;
  for (int d = 0; d < 5; ++d) u[static_cast<std::size_t>(d)] = sol(cm.icolumu(cm.nnlcf(il)) + d, k);
  return u;
}

// Motion of the centre of cap 1 from the solved reference unknowns: the
// first reference head's five motions, and the turn about z from the
// horizontal motion that the second reference head keeps.
inline vec6 centre_motion(const farray<cplx, 2>& sol, int k) {
  const int p1 = cm.penrig(1, 1), p2 = cm.penrig(1, 2), h1 = cm.nnlcf(p1), h2 = cm.nnlcf(p2);
  const vec5 u1 = own_head(sol, p1, k);
  const cplx kept = sol(cm.icolumu(h2), k);
  const cplx thz = cm.condensar(p2) == segundo_x ? (u1[0] - kept) / (cm.y(h2) - cm.y(h1))
                                                 : (kept - u1[1]) / (cm.x(h2) - cm.x(h1));
  const vec6 head1 = {u1[0], u1[1], u1[2], u1[3], u1[4], thz};
  const vec5 c = rigid_offset(head1, cm.xcdg(1, 1) - cm.x(h1), cm.xcdg(1, 2) - cm.y(h1), cm.xcdg(1, 3) - cm.z(h1));
  return {c[0], c[1], c[2], c[3], c[4], thz};
}

// Head motion of load line il when cap 1 moves by c.
inline vec5 head_of_cap(const vec6& c, int il) {
  const int h = cm.nnlcf(il);
  return rigid_offset(c, cm.x(h) - cm.xcdg(1, 1), cm.y(h) - cm.xcdg(1, 2), cm.z(h) - cm.xcdg(1, 3));
}

// Forces (Fx, Fy, Fz and the moments conjugate to dux/dz, duy/dz) at a
// point at offset (dx, dy, dz) from the centre, reduced to the centre in
// the cap's row order: the transpose of the rigid map, so that they do the
// same work on every rigid motion.
inline vec6 reduce_to_centre(const vec5& f, double dx, double dy, double dz) {
  const auto t = rigid_offset_matrix(dx, dy, dz);
  vec6 r{};
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 5; ++i)
      r[static_cast<std::size_t>(j)] += t[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] * f[static_cast<std::size_t>(i)];
  return r;
}

// Head forces of load line il (the forces the cap exerts on its head) in
// column k of a solution.
inline vec5 head_forces(const farray<cplx, 2>& sol, int il, int k) {
  vec5 f;
  for (int d = 0; d < 5; ++d) f[static_cast<std::size_t>(d)] = sol(cm.icolumf(il) + d, k);
  return f;
}

// Largest magnitude of a vector's entries.
template <class V>
double largest(const V& v) {
  double m = 0;
  for (const auto& x : v) m = std::max(m, std::abs(x));
  return m;
}

// Solution of a small complex system by Gaussian elimination with partial
// pivoting.
inline std::vector<cplx> gauss(std::vector<std::vector<cplx>> a, std::vector<cplx> b) {
  const int n = static_cast<int>(b.size());
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::abs(a[i][k]) > std::abs(a[p][k])) p = i;
    std::swap(a[p], a[k]);
    std::swap(b[p], b[k]);
    for (int i = k + 1; i < n; ++i) {
      const cplx f = a[i][k] / a[k][k];
      for (int j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  std::vector<cplx> x(static_cast<std::size_t>(n));
  for (int i = n - 1; i >= 0; --i) {
    cplx s = b[i];
    for (int j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
    x[i] = s / a[i][i];
  }
  return x;
}

}  // namespace zk::test
