// Input records of load lines for test decks: piles with their section,
// end conditions and end values, couplings, and the known loads and input
// files of a pile without a ground mesh.
//
//   pile_deck deck;
//   deck.piles.push_back(vertical_pile(1, 5, 10.0));   // nodes 1..5, 10 long
//   deck.piles[0].tip_end = clamped_end();
//   std::string text = pile_alone_input({0.5}, 1.0, deck);
//
// With a ground mesh, load_line_records() goes into model_desc::load_lines
// (mesh_builder.hpp) in place of the mode record "0".
#pragma once

#include <array>
#include <complex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zk::test {

// The condition of one pile end: code ncclcni (tip) or ncclcnf (head) and,
// for code 1 (by degree of freedom), the five (code, value) records of
// ux, uy, uz, dux/dz, duy/dz: code 0 prescribes the value, code 1 solves
// for the degree of freedom and the value is a given force or moment.
struct pile_end {
  int condition = 0;  // 0 free
  std::array<std::pair<int, std::complex<double>>, 5> dofs{
      {{1, 0.0}, {1, 0.0}, {1, 0.0}, {1, 0.0}, {1, 0.0}}};
};

inline pile_end free_end() { return {}; }
inline pile_end clamped_end() { return {2, {}}; }  // tip only
inline pile_end pinned_end() { return {3, {}}; }   // tip only
// Every degree of freedom solved for, with the given end loads (three
// forces, two moments conjugate to the slopes).
inline pile_end loaded_end(std::array<std::complex<double>, 5> loads) {
  pile_end e;
  e.condition = 1;
  for (int k = 0; k < 5; ++k) e.dofs[static_cast<std::size_t>(k)] = {1, loads[static_cast<std::size_t>(k)]};
  return e;
}

struct pile_desc {
  int domain = 1;
  int tip_node = 0, head_node = 0;  // nodes tip_node..head_node, an even count of intervals
  std::array<int, 4> end_flags{};   // nncs, nencs, nncsi, nencsi
  std::array<double, 3> tip{}, head{};
  double e = 1.0, mass = 0.0, area = 1.0, inertia = 1.0, radius = 0.1;
  pile_end tip_end, head_end;
};

// A pile of the given section from `tip` to `head`.
inline pile_desc pile_between(int tip_node, int head_node, std::array<double, 3> tip, std::array<double, 3> head) {
  pile_desc p;
  p.tip_node = tip_node;
  p.head_node = head_node;
  p.tip = tip;
  p.head = head;
  return p;
}

// A vertical pile of length `length` below the origin (head at z = 0).
inline pile_desc vertical_pile(int tip_node, int head_node, double length) {
  return pile_between(tip_node, head_node, {0.0, 0.0, -length}, {0.0, 0.0, 0.0});
}

struct pile_deck {
  std::vector<pile_desc> piles;  // load lines 1, 2, ... grouped by domain in increasing order
  std::vector<std::pair<int, int>> couplings;
  std::string caps_and_buildings = "0\n0\n";  // cap count (and caps), building count (and buildings)
  // Known loads qx, qy, qz at the nodes of load line 1 (read without a
  // ground mesh); missing nodes get zeros.
  std::vector<std::array<std::complex<double>, 3>> known_loads;
  std::vector<int> output_nodes;
};

namespace deck_detail {
inline std::string complex_text(std::complex<double> v) {
  std::ostringstream s;
  s.precision(17);
  s << "(" << v.real() << "," << v.imag() << ")";
  return s.str();
}
inline void end_records(std::ostringstream& f, const pile_end& e) {
  if (e.condition != 1) return;
  for (const auto& [code, value] : e.dofs) f << code << " " << complex_text(value) << "\n";
}
}  // namespace deck_detail

// The records from the load-line mode (piles) to the buildings, for a
// model of `ndom` domains.
inline std::string load_line_records(const pile_deck& deck, int ndom = 1) {
  std::ostringstream f;
  f.precision(17);
  f << "1\n";
  std::vector<std::vector<int>> by_domain(static_cast<std::size_t>(ndom) + 1);
  for (std::size_t l = 0; l < deck.piles.size(); ++l)
    by_domain[static_cast<std::size_t>(deck.piles[l].domain)].push_back(static_cast<int>(l));
  for (int d = 1; d <= ndom; ++d) f << d << " " << by_domain[static_cast<std::size_t>(d)].size() << "\n";
  for (int d = 1; d <= ndom; ++d) {
    const auto& lines = by_domain[static_cast<std::size_t>(d)];
    if (lines.empty()) continue;
    f << lines.front() + 1 << " " << lines.back() + 1 << "\n";
    for (int l : lines) {
      const pile_desc& p = deck.piles[static_cast<std::size_t>(l)];
      f << p.tip_node << " " << p.head_node << "\n";
      f << p.end_flags[0] << " " << p.end_flags[1] << " " << p.end_flags[2] << " " << p.end_flags[3] << "\n";
      for (int k = 0; k < 3; ++k) f << p.tip[static_cast<std::size_t>(k)] << " " << p.head[static_cast<std::size_t>(k)] << "\n";
    }
    for (int l : lines) {
      const pile_desc& p = deck.piles[static_cast<std::size_t>(l)];
      f << p.e << " " << p.mass << " " << p.area << " " << p.inertia << " " << p.radius << "\n";
    }
    for (int l : lines) {
      const pile_desc& p = deck.piles[static_cast<std::size_t>(l)];
      f << p.tip_end.condition << " " << p.head_end.condition << "\n";
      deck_detail::end_records(f, p.tip_end);
      deck_detail::end_records(f, p.head_end);
    }
  }
  f << deck.couplings.size() << "\n";
  for (const auto& [i, j] : deck.couplings) f << i << " " << j << "\n";
  f << deck.caps_and_buildings;
  return f.str();
}

// The output-node records.
inline std::string output_node_records(const pile_deck& deck) {
  std::ostringstream f;
  f << deck.output_nodes.size() << "\n";
  for (int n : deck.output_nodes) f << n << "\n";
  return f.str();
}

// The whole input file of one pile without a ground mesh: frequencies
// a0 * frre, the node count of the pile's head node, the load-line records,
// the output nodes, the known loads of every node of the pile and no
// internal point.
inline std::string pile_alone_input(const std::vector<double>& a0, double frre, const pile_deck& deck) {
  std::ostringstream f;
  f.precision(17);
  f << "0 " << a0.size() << " " << frre << "\n";
  for (double v : a0) f << v << " ";
  const pile_desc& p = deck.piles.at(0);
  f << "\n" << p.head_node << "\n" << load_line_records(deck) << output_node_records(deck);
  for (int n = p.tip_node; n <= p.head_node; ++n) {
    const std::size_t k = static_cast<std::size_t>(n - p.tip_node);
    for (int c = 0; c < 3; ++c)
      f << deck_detail::complex_text(k < deck.known_loads.size() ? deck.known_loads[k][static_cast<std::size_t>(c)] : 0.0)
        << " ";
    f << "\n";
  }
  f << "0\n";
  return f.str();
}

}  // namespace zk::test
