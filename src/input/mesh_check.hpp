// The check of the ground mesh by its elements, made after reading and
// before the nodes shared by contours are judged.  Shared by its files:
//  mesh_check.cpp      the order of the rules, their thresholds and the
//                      layout of a refusal;
//  mesh_topology.cpp   the points, domains, sizes and open edges of the
//                      elements;
//  element_shape.cpp   degenerate and folded elements;
//  mesh_proximity.cpp  points on or near elements that do not hold them
//                      (overlaps, non-conforming junctions, thin layers,
//                      slits), element sides near a plane of symmetry and
//                      water nodes near the water surface.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/fio.hpp"

namespace zk::mesh_check {

// The fractions of an element's size that the rules compare distances
// with, chosen by measurement (see mesh_check.cpp).
struct thresholds {
  double layer;  // thickness of a layer against the size of the element below it
  double slit;   // width of a slit against the size of the larger element at it
  double water;  // depth of a water node against the size of its elements
  double plane;  // distance of a node off a plane of symmetry against the size of its elements
};
const thresholds& limits();

// One element side: its three nodes from one corner to the next.
struct side {
  int element = 0;
  int index = 0;  // 0-based side of the element, in the order of its corners
  std::array<int, 3> nodes{};
};

// What the rules need to know of the mesh, built once.
struct topology {
  // Per node (1-based, index 0 unused): the lowest node at the same point
  // (nodes within the position tolerance are one point).
  std::vector<int> point;
  // Per element: its size (longest straight side between consecutive
  // corners), its contour, and the domains whose contour lists hold it.
  std::vector<double> size;
  std::vector<int> contour;
  std::vector<std::vector<int>> domains;
  // Per domain: its elements, ascending, and the sides of its elements that
  // no other element of the domain has (the edges of its open surfaces).
  std::vector<std::vector<int>> elements;
  std::vector<std::vector<side>> open_sides;
  // Per domain and element, the open sides it has (indices into
  // open_sides of the domain).
  std::vector<std::vector<std::vector<int>>> open_of_element;
};
topology build_topology();

// The local nodes (0-based) of side s of an element of nnod nodes, from one
// corner to the next, and the number of sides.
std::array<int, 3> side_nodes(int nnod, int s);
int side_count(int nnod);

// Whether element e holds a node at point p.
bool holds_point(const topology& t, int e, int p);

// A refusal: one free-format line opening with the input-error text.
fio::line refusal(const char* what);
// A fraction as a percentage ("0.8%").
std::string percent(double fraction);
// Prints the refusal's line.
void print(const fio::line& l);

// The rules; each prints one line per fault it finds and returns whether
// it found any.
bool degenerate_elements(const topology& t);
bool points_near_elements(const topology& t);
bool sides_near_planes(const topology& t);
bool nodes_near_planes(const topology& t);
bool elements_across_planes(const topology& t);
bool shallow_water_nodes(const topology& t);

}  // namespace zk::mesh_check
