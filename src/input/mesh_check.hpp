// The check of the ground mesh by its elements, made after reading and
// before the nodes shared by contours are judged.  Shared by its files:
//  mesh_check.cpp      the order of the rules, their thresholds and the
//                      layout of a refusal;
//  mesh_topology.cpp   the points, domains, sizes, boxes and open edges of
//                      the elements;
//  element_shape.cpp   degenerate and folded elements;
//  mesh_proximity.cpp  points on or near elements that do not hold them
//                      (overlaps, non-conforming junctions, thin layers,
//                      fine rows beside large elements, slits);
//  mesh_planes.cpp     nodes and sides near the planes that close the
//                      model: the planes of symmetry and the water surface;
//  mesh_free_terms.cpp the faces around every collocation node, ordered as
//                      the free terms order them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/fio.hpp"

namespace zk::mesh_check {

// The fractions of an element's size that the rules compare distances
// with, chosen by measurement (see mesh_check.cpp).
struct thresholds {
  double layer;  // a point over an element of its domain, against the element's size
  double slit;   // the width of a slit, against the larger element at it
  double water;  // the depth of a water node, against the size of its elements
  double plane;  // a node off a plane of symmetry, against the size of its elements
  double pair;   // two nodes that are copies of one point moved apart, against the mesh's spacing at them
  double plane_slot;  // a side of an interface, foundation or water boundary off a plane, against its element
  double row;         // a node across from an element not alike its surface, against the element's nearest side
  double junction;    // a node beside a foundation's edge element, against the element's depth there
  double junction_outside;  // a foundation's node beside the other surface's element, the same
  double face;        // opposed open edges of two contours, against the larger element
};
const thresholds& limits();

// One element side: its three nodes from one corner to the next.
struct side {
  int element = 0;
  int index = 0;  // 0-based side of the element, in the order of its corners
  std::array<int, 3> nodes{};
};

// An element's nodes, the box that holds it, its size (longest straight
// side between consecutive corners) and its contour.
struct mesh_element {
  int nnod = 0;
  double xe[9] = {}, ye[9] = {}, ze[9] = {};
  double lo[3] = {}, hi[3] = {};
  double size = 0.0;
  int contour = 0;
};

// What the rules need to know of the mesh, built once.
struct topology {
  // Per node (1-based, index 0 unused): the lowest node at the same point
  // (nodes within the position tolerance are one point), the largest of
  // the elements that hold it and the first of them (0: in none).
  std::vector<int> point;
  std::vector<double> node_size;
  std::vector<int> node_element;
  // Per element (1-based).
  std::vector<mesh_element> elements;
  // Per domain: its elements, ascending, and the sides of its elements that
  // no other element of the domain runs along (the edges of its open
  // surfaces), with, per element, the indices of its open sides.
  std::vector<std::vector<int>> domain_elements;
  std::vector<std::vector<side>> open_sides;
  std::vector<std::vector<std::vector<int>>> open_of_element;
};
topology build_topology();

// The local nodes (0-based) of side s of an element of nnod nodes, from one
// corner to the next.
std::array<int, 3> side_nodes(int nnod, int s);

// The local node (0-based) of element e at point p, or -1.
int local_node(const topology& t, int e, int p);

// A refusal: one free-format line opening with the input-error text.
fio::line refusal(const char* what);
// The node of element e at point p (or node p itself), then its contour
// and the contour's type; an element, then its contour and type.
fio::line& name_node(fio::line& l, const topology& t, int p, int e);
fio::line& name_element(fio::line& l, const topology& t, int e);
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
// Nodes whose free term cannot order the faces that meet there (judged
// once the nodes shared by contours are known to be sound).
bool free_term_faces();

}  // namespace zk::mesh_check
