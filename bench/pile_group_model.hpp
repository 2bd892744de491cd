// Input of a pile group under a vertically incident SH wave: a quarter model
// (x >= 0, y >= 0) of the free surface of a viscoelastic half-space meshed
// with 9-node quadrilaterals, and below it a square group of vertical piles
// whose heads lie half a diameter under the surface.
//
// The surface is the grid of the square-foundation model without its
// foundation: uniform elements over the group, graded geometrically
// outwards, cut into contours of a given number of elements.  A group of
// (2 k - 1) x (2 k - 1) piles at spacing s is described by its k x k piles
// with x, y >= 0 (piles on the planes of symmetry are described whole).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "square_foundation_model.hpp"

namespace zk::bench {

struct pile_group {
  int k = 2;             // piles per side of the quarter
  int elements = 10;     // per pile
  double spacing = 3.0, diameter = 1.0, length = 15.0, modulus_ratio = 1000.0;
};

inline square_model free_surface(double b, double L, int n, int m, int elements_per_contour) {
  square_model mdl;
  const std::vector<double> s = detail::axis_coordinates(b, L, n, m);
  const int ng = 2 * (n + m) + 1;
  auto grid_id = [&](int i, int j) { return j * ng + i + 1; };
  for (int j = 0; j < ng; ++j)
    for (int i = 0; i < ng; ++i)
      mdl.nodes.push_back({s[static_cast<std::size_t>(i)], s[static_cast<std::size_t>(j)], 0.0});
  for (int bj = 0; bj < n + m; ++bj)
    for (int bi = 0; bi < n + m; ++bi) mdl.elements.push_back(detail::quad(2 * bi, 2 * bj, grid_id));
  detail::cut_into_contours(mdl, 1, static_cast<int>(mdl.elements.size()), elements_per_contour);
  return mdl;
}

// The input text: one domain (shear modulus 1, density 1) hit by a vertical
// SH wave, every contour a free surface, the symmetry signs of a motion
// along y, the piles in load-line mode 1 with free ends.
inline std::string pile_group_input(const square_model& mdl, const pile_group& p, double a0) {
  std::ostringstream f;
  f.precision(17);
  const int nlines = p.k * p.k, nper = 2 * p.elements + 1;
  const std::size_t nmesh = mdl.nodes.size();
  f << "1 1 1.0\n" << a0 << "\n1 2\n1 0\n1 1.0 0.3 0.05 1.0 1\n1 SH 0.0 1\n";
  mesh_records(f, mdl, nmesh + static_cast<std::size_t>(nlines * nper));
  const std::size_t nc = mdl.contours.size();
  for (std::size_t c = 0; c < nc; ++c) f << c + 1 << " 22\n";
  f << "-1 1 -1 -1\n-1 1 1 1\n";  // an SH motion along y
  f << "0\n1\n1\n0\n";             // no moved points; one stratum; ordinary run
  // Load lines: piles with free ends, no couplings, caps or buildings.
  const double r = p.diameter / 2, pi = 3.141592653589793, e = p.modulus_ratio * 2.6;
  f << "1\n1 " << nlines << "\n1 " << nlines << "\n";
  int node = static_cast<int>(nmesh) + 1;
  for (int j = 0; j < p.k; ++j)
    for (int i = 0; i < p.k; ++i) {
      f << node << " " << node + nper - 1 << "\n0 0 0 0\n";
      f << i * p.spacing << " " << i * p.spacing << "\n" << j * p.spacing << " " << j * p.spacing << "\n";
      f << -0.5 - p.length << " " << -0.5 << "\n";
      node += nper;
    }
  for (int l = 0; l < nlines; ++l)
    f << e << " " << 1.25 * pi * r * r << " " << pi * r * r << " " << pi * r * r * r * r / 4 << " " << r << "\n";
  for (int l = 0; l < nlines; ++l) f << "0 0\n";
  f << "0\n0\n0\n";  // couplings, caps, buildings
  f << "0\n0\n";     // no printed nodes, no internal points
  return f.str();
}

}  // namespace zk::bench
