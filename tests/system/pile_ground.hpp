// Models of piles in the ground for whole runs: a quarter model of the free
// surface of a half-space with a hole around the pile heads, vertical piles
// below it, and the input file of such a model.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "system/mesh_builder.hpp"
#include "system/one_frequency.hpp"
#include "system/pile_decks.hpp"

namespace zk::test {

// Quarter (x >= 0, y >= 0) of the ground surface z = 0 from radius a to
// r_out: 2n elements along the quarter circle, m rings whose widths grow
// geometrically from about the arc length of an element at radius a.
// Normals up.  The pile head at the centre lies in the hole, on the plane
// of the surface.
inline mesh_t surface_ring(double a, double r_out, int n, int m) {
  mesh_t mesh;
  const int ns = 4 * n;  // arc nodes - 1
  const double h0 = 0.5 * M_PI * a / (2 * n);
  double q = 1.5;
  for (int it = 0; it < 200; ++it) q = std::pow(1.0 + (r_out - a) * (q - 1.0) / h0, 1.0 / m);
  std::vector<double> rad(static_cast<std::size_t>(2 * m + 1));
  for (int k = 0; k <= m; ++k) rad[static_cast<std::size_t>(2 * k)] = a + h0 * (std::pow(q, k) - 1.0) / (q - 1.0);
  for (int k = 0; k < m; ++k)
    rad[static_cast<std::size_t>(2 * k + 1)] =
        0.5 * (rad[static_cast<std::size_t>(2 * k)] + rad[static_cast<std::size_t>(2 * k + 2)]);
  std::map<std::pair<int, int>, int> id;
  for (int s = 0; s <= ns; ++s) {
    const double th = 0.5 * M_PI * s / ns;
    const double c = s == ns ? 0.0 : std::cos(th), si = s == 0 ? 0.0 : std::sin(th);
    for (int j = 0; j <= 2 * m; ++j) {
      const double r = rad[static_cast<std::size_t>(j)];
      id[{j, s}] = mesh.add_node(r * c, r * si, 0.0);
    }
  }
  mesh.add_grid(m, 2 * n, [&](int j, int s) { return id.at({j, s}); });
  return mesh;
}

// Quarter (x >= 0, y >= 0) of the flat ground surface z = 0 out to the
// half-side `side`: m x m elements whose sides grow geometrically from h0
// at the axes.  Normals up.
inline mesh_t graded_square(double h0, double side, int m) {
  double q = 1.5;
  for (int it = 0; it < 200; ++it) q = std::pow(1.0 + side * (q - 1.0) / h0, 1.0 / m);
  std::vector<double> c(static_cast<std::size_t>(2 * m + 1));
  for (int k = 0; k <= m; ++k) c[static_cast<std::size_t>(2 * k)] = h0 * (std::pow(q, k) - 1.0) / (q - 1.0);
  for (int k = 0; k < m; ++k)
    c[static_cast<std::size_t>(2 * k + 1)] = 0.5 * (c[static_cast<std::size_t>(2 * k)] + c[static_cast<std::size_t>(2 * k + 2)]);
  mesh_t mesh;
  std::vector<int> id;
  for (int j = 0; j <= 2 * m; ++j)
    for (int i = 0; i <= 2 * m; ++i) id.push_back(mesh.add_node(c[static_cast<std::size_t>(i)], c[static_cast<std::size_t>(j)], 0.0));
  mesh.add_grid(m, m, [&](int i, int j) { return id[static_cast<std::size_t>(j * (2 * m + 1) + i)]; });
  return mesh;
}

// Quarter (x >= 0, y >= 0) of the ground surface out to the half-side
// `side`, the element sides along each axis doubling away from the node
// line through c, where elements of size h meet; every length times s.
// What is left between the axis and the doubled sides is a row of its own
// (0.01 wide for c = 2.5, h = 0.83), or, with merge_thin_row, part of the
// next row.  Normals up.
inline mesh_t graded_about(double c, double h, double side, double s = 1.0, bool merge_thin_row = false) {
  auto widths = [h](double length) {
    std::vector<double> w;
    for (double sum = 0, next = h; sum < length - 1e-9; next *= 2) w.push_back(std::min(next, length - sum)), sum += w.back();
    return w;
  };
  std::vector<double> ends = {c};
  for (double w : widths(c)) ends.insert(ends.begin(), ends.front() - w);
  for (double w : widths(side - c)) ends.push_back(ends.back() + w);
  ends.front() = 0.0;
  if (merge_thin_row && ends[1] < 0.1 * h) ends.erase(ends.begin() + 1);
  std::vector<double> at;
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) at.push_back(ends[k]), at.push_back(0.5 * (ends[k] + ends[k + 1]));
  at.push_back(ends.back());
  mesh_t mesh;
  const std::size_t n = at.size();
  std::vector<int> id;
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < n; ++i) id.push_back(mesh.add_node(s * at[i], s * at[j], 0.0));
  const int ne = static_cast<int>(n - 1) / 2;
  mesh.add_grid(ne, ne, [&](int i, int j) { return id[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)]; });
  return mesh;
}

// A model of piles below a free surface mesh in one viscoelastic domain:
// every contour of the mesh is a free surface (type 22).
struct ground_model {
  mesh_t mesh;
  pile_deck deck;
  double g = 1.0, nu = 0.25, damping = 0.0, rho = 1.0;
  std::string wave;    // incident-wave records of the domain, if any
  std::string strata;  // strata records when a wave is given
  std::vector<double> a0 = {0.01};
  double frre = 1.0;
  std::array<std::array<double, 4>, 2> alfa = impedance_signs(1);
  std::vector<solid_domain> domains;  // when not empty: several strata (domains by contour lists)
  std::vector<std::vector<int>> domain_contours;
  std::vector<int> contour_types;     // empty: all 22
  std::vector<model_desc::internal_point> internal_points;
};

// First node number free for load lines above the mesh.
inline int first_line_node(const ground_model& g) { return static_cast<int>(g.mesh.nodes.size()) + 1; }

inline std::string ground_input(const ground_model& g) {
  model_desc m;
  m.a0 = g.a0;
  m.frre = g.frre;
  m.media = g.domains.empty() ? solid_media(g.g, g.nu, g.damping, g.rho, g.wave) : solid_media(g.domains);
  m.domains = g.domain_contours;
  m.contour_types = g.contour_types.empty() ? std::vector<int>(g.mesh.contour_ranges.size(), 22) : g.contour_types;
  m.alfa = g.alfa;
  m.strata = g.strata;
  m.internal_points = g.internal_points;
  int nnmax = static_cast<int>(g.mesh.nodes.size());
  for (const auto& p : g.deck.piles) nnmax = std::max(nnmax, p.head_node);
  m.nnmax = nnmax;
  m.load_lines = load_line_records(g.deck, g.domains.empty() ? 1 : static_cast<int>(g.domains.size()));
  return model_input(g.mesh, m);
}

}  // namespace zk::test

namespace zk::test {

// A pile of solid circular section, diameter d, Young's modulus e, between
// the given ends.
inline pile_desc round_pile(int tip_node, int head_node, std::array<double, 3> tip, std::array<double, 3> head,
                            double d, double e) {
  pile_desc p = pile_between(tip_node, head_node, tip, head);
  const double r = d / 2, pi = 3.141592653589793;
  p.e = e;
  p.area = pi * r * r;
  p.inertia = pi * r * r * r * r / 4;
  p.radius = r;
  return p;
}

// Motions of pile heads under unit head loads.  The system of frequency
// ifr of the model read is assembled once and solved for every load, each
// its own right-hand side: a unit force or moment in the pile equation of
// degree of freedom `dof` (1..5: ux, uy, uz, dux/dz, duy/dz) of the head of
// line `line`.  The heads must solve for all five degrees of freedom (a
// head given by degree of freedom with zero loads).  Returns, per load, the
// five head motions of each line in `heads`.
struct head_load {
  int line, dof;
};
using head_motion = std::array<std::complex<double>, 5>;
inline std::vector<std::vector<head_motion>> head_motions(int ifr, const std::vector<head_load>& loads,
                                                          const std::vector<int>& heads) {
  frequency_system s = assemble_frequency(ifr);
  const int n = static_cast<int>(loads.size());
  farray<cplx, 2> b;
  b.allocate("b", cm.ngdl, n);
  for (int j = 1; j <= n; ++j) {
    const head_load& l = loads[static_cast<std::size_t>(j - 1)];
    b(cm.ifila(cm.nnlcf(l.line), 2) + l.dof - 1, j) = 1.0;
  }
  resol_dp(s.amat, b, cm.ngdl, cm.ngdl, n, n);
  std::vector<std::vector<head_motion>> out(static_cast<std::size_t>(n));
  for (int j = 1; j <= n; ++j)
    for (int l : heads) {
      head_motion u;
      for (int d = 0; d < 5; ++d) u[static_cast<std::size_t>(d)] = b(cm.icolumu(cm.nnlcf(l)) + d, j);
      out[static_cast<std::size_t>(j - 1)].push_back(u);
    }
  return out;
}

}  // namespace zk::test
