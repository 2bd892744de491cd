// Input of an impedance run of a rigid square foundation on the surface of
// a viscoelastic half-space, as a quarter model (x >= 0, y >= 0) meshed
// with 9-node quadrilaterals.
//
// The quarter of the foundation, [0, b] x [0, b], is an n x n grid of equal
// elements; the free surface fills [0, L] x [0, L] around it with m more
// element columns and rows per axis, graded geometrically from the
// foundation's element size outwards.  The free surface starts at its own
// nodes on the foundation rim (a double node at every rim point), so the
// displacement given on the foundation and the zero traction of the free
// surface never meet at one node.  Both parts are cut into contours of a
// given number of consecutive elements: the contour is the unit of work
// that the boundary-element loop hands to a thread.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace zk::bench {

struct square_model {
  std::vector<std::array<double, 3>> nodes;         // node k at index k-1
  std::vector<std::array<int, 9>> elements;         // element e at index e-1
  std::vector<std::pair<int, int>> contours;        // first, last element
  int foundation_contours = 0;                      // contours 1.. are the foundation
};

namespace detail {

// Node coordinates along one axis: 2 n uniform half-steps over [0, b],
// then 2 m half-steps to L with geometric element lengths, midside nodes
// halfway.
inline std::vector<double> axis_coordinates(double b, double L, int n, int m) {
  std::vector<double> s(static_cast<std::size_t>(2 * (n + m) + 1));
  for (int i = 0; i <= 2 * n; ++i) s[static_cast<std::size_t>(i)] = b * i / (2.0 * n);
  const double q = std::pow(L / b, 1.0 / m);
  for (int k = 1; k <= m; ++k) {
    const std::size_t end = static_cast<std::size_t>(2 * (n + k));
    s[end] = b * std::pow(q, k);
    s[end - 1] = 0.5 * (s[end - 2] + s[end]);
  }
  return s;
}

// Corners (i, j), (i+2, j), (i+2, j+2), (i, j+2), midsides, centre: the
// normal d/di x d/dj points up, out of the half-space.
template <class Id>
std::array<int, 9> quad(int i, int j, Id id) {
  return {id(i, j),         id(i + 1, j),     id(i + 2, j),     id(i + 2, j + 1), id(i + 2, j + 2),
          id(i + 1, j + 2), id(i, j + 2),     id(i, j + 1),     id(i + 1, j + 1)};
}

inline void cut_into_contours(square_model& mdl, int first, int last, int per_contour) {
  for (int a = first; a <= last; a += per_contour)
    mdl.contours.push_back({a, std::min(last, a + per_contour - 1)});
}

}  // namespace detail

inline square_model square_foundation(double b, double L, int n, int m, int elements_per_contour) {
  square_model mdl;
  const std::vector<double> s = detail::axis_coordinates(b, L, n, m);
  const int ng = 2 * (n + m) + 1, nf = 2 * n;
  auto grid_id = [&](int i, int j) { return j * ng + i + 1; };
  for (int j = 0; j < ng; ++j)
    for (int i = 0; i < ng; ++i)
      mdl.nodes.push_back({s[static_cast<std::size_t>(i)], s[static_cast<std::size_t>(j)], 0.0});
  // Second nodes of the rim points (i = nf or j = nf inside the foundation).
  std::vector<int> rim_id(static_cast<std::size_t>((nf + 1) * (nf + 1)), 0);
  for (int j = 0; j <= nf; ++j)
    for (int i = 0; i <= nf; ++i)
      if (i == nf || j == nf) {
        mdl.nodes.push_back(mdl.nodes[static_cast<std::size_t>(grid_id(i, j) - 1)]);
        rim_id[static_cast<std::size_t>(j * (nf + 1) + i)] = static_cast<int>(mdl.nodes.size());
      }
  // A free-surface element reaches the closed foundation square only on its rim.
  auto surface_id = [&](int i, int j) {
    return (i <= nf && j <= nf) ? rim_id[static_cast<std::size_t>(j * (nf + 1) + i)] : grid_id(i, j);
  };

  for (int bj = 0; bj < n; ++bj)
    for (int bi = 0; bi < n; ++bi) mdl.elements.push_back(detail::quad(2 * bi, 2 * bj, grid_id));
  const int nfound = static_cast<int>(mdl.elements.size());
  detail::cut_into_contours(mdl, 1, nfound, elements_per_contour);
  mdl.foundation_contours = static_cast<int>(mdl.contours.size());
  for (int bj = 0; bj < n + m; ++bj)
    for (int bi = 0; bi < n + m; ++bi)
      if (bi >= n || bj >= n) mdl.elements.push_back(detail::quad(2 * bi, 2 * bj, surface_id));
  detail::cut_into_contours(mdl, nfound + 1, static_cast<int>(mdl.elements.size()), elements_per_contour);
  return mdl;
}

// The mesh records of a one-domain model: node count (with nnmax, the
// highest node number of the model), nodes, 9-node elements, contours of
// consecutive elements, and the domain made of every contour.
inline void mesh_records(std::ostream& f, const square_model& mdl, std::size_t nnmax) {
  f << mdl.nodes.size() << " " << nnmax << "\n";
  for (std::size_t k = 0; k < mdl.nodes.size(); ++k)
    f << k + 1 << " " << mdl.nodes[k][0] << " " << mdl.nodes[k][1] << " " << mdl.nodes[k][2] << "\n";
  f << mdl.elements.size() << " " << mdl.elements.size() << "\n";
  for (std::size_t e = 0; e < mdl.elements.size(); ++e) {
    f << e + 1 << " 9";
    for (int v : mdl.elements[e]) f << " " << v;
    f << "\n";
  }
  const std::size_t nc = mdl.contours.size();
  f << nc << " " << nc << " " << nc << "\n";
  for (std::size_t c = 0; c < nc; ++c)
    f << c + 1 << " " << mdl.contours[c].second - mdl.contours[c].first + 1 << " " << mdl.contours[c].first
      << " " << mdl.contours[c].second << "\n";
  f << "1 " << nc;
  for (std::size_t c = 0; c < nc; ++c) f << " " << c + 1;
  f << "\n";
}

struct medium_and_frequency {
  double g = 1.0, nu = 1.0 / 3.0, damping = 0.05, rho = 1.0;
  double a0 = 0.5, frre = 1.0;  // circular frequency a0 * frre
};

// The input text of the vertical impedance run (foundation contours of
// type 12 with every displacement given, free surface of type 22, the
// symmetry signs of a vertical motion, reference point at the origin).
inline std::string vertical_impedance_input(const square_model& mdl, const medium_and_frequency& r) {
  std::ostringstream f;
  f.precision(17);
  f << "1 1 " << r.frre << "\n" << r.a0 << "\n1 2\n1 0\n";
  f << "1 " << r.g << " " << r.nu << " " << r.damping << " " << r.rho << " 0\n";
  mesh_records(f, mdl, mdl.nodes.size());
  const std::size_t nc = mdl.contours.size();
  const int nfc = mdl.foundation_contours;
  for (std::size_t c = 0; c < nc; ++c) f << c + 1 << (static_cast<int>(c) < nfc ? " 12\n" : " 22\n");
  for (int c = 1; c <= nfc; ++c)
    for (int k = 0; k < 3; ++k) f << c << " 0 (0.0, 0.0)\n";
  f << "1 -1 1 1\n-1 1 1 1\n";
  f << "0\n";         // no moved collocation points
  f << "1\n0 0 0\n";  // vertical impedance about the origin
  f << nfc << "\n";
  for (int c = 1; c <= nfc; ++c) f << c << (c < nfc ? " " : "\n");
  f << "1\n";         // static stiffness used as reference
  f << "0\n0\n0\n";   // no load lines, no printed nodes, no internal points
  return f.str();
}

}  // namespace zk::bench
