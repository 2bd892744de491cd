// The ground mesh judged by its elements after reading: sound meshes run,
// broken ones are refused with one line per fault, each naming where it
// lies and what to change, before the numbering and with status 1.
//
// "The disk" below is a rigid disk of radius 1 on a viscoelastic half-space
// in a quarter model with double rim nodes (1 x 2 elements out to 10 radii
// unless said otherwise), its vertical impedance at a0 = 0.5.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "system/disk_runs.hpp"
#include "system/pile_ground.hpp"
#include "system/quadrant_pile.hpp"
#include "system/run_files.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;

test::mesh_t the_disk() { return test::disk_on_halfspace(1.0, 10.0, 1, 2); }

// The longest straight side between consecutive corners of element e
// (1-based) of a built mesh.
double element_size(const test::mesh_t& mesh, int e) {
  const auto& el = mesh.elements[static_cast<std::size_t>(e - 1)];
  auto at = [&](int k) { return mesh.nodes[static_cast<std::size_t>(el[static_cast<std::size_t>(k)] - 1)]; };
  double h = 0;
  for (int k = 0; k < 8; k += 2) {
    const test::node_t p = at(k), q = at((k + 2) % 8);
    h = std::max(h, std::hypot(p.x - q.x, p.y - q.y, p.z - q.z));
  }
  return h;
}

// The lines of a refused run that begin with the given fault.
std::vector<std::string> lines_naming(const std::vector<std::string>& lines, const std::string& fault) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.find(" ERROR EN FICHERO DE ENTRADA, " + fault) == 0) out.push_back(l);
  return out;
}

// The number after `key` in a refusal line.
double number_after(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(key);
  EXPECT_NE(at, std::string::npos) << key << " in " << line;
  return at == std::string::npos ? NAN : std::stod(line.substr(at + key.size()));
}

// Two nodes of one element at one point collapse it: its Jacobian vanishes
// and the unit normal is undefined (a free-surface element whose centre
// node had its corner's coordinates gave impedances of 1e15 that changed
// with the number of threads).  A node pushed past its neighbour folds the
// element.  Each is refused naming the element and its nodes, on the free
// surface as on the foundation (where the pair was taken before for double
// nodes to collocate elsewhere).
TEST(MeshCheck, DegenerateAndFoldedElementsAreNamed) {
  const test::mesh_t disk = the_disk();
  const int surface = disk.contour_ranges[1].first, foundation = 1;
  struct shape_case {
    const char* name;
    int element;
    int moved, onto;  // local node (0-based) moved onto another's position
    const char* fault;
  } cases[] = {
      {"centre_on_corner", surface, 8, 0, "ELEMENTO DEGENERADO"},
      {"middle_on_corner", surface, 1, 0, "ELEMENTO DEGENERADO"},
      {"foundation_centre_on_corner", foundation, 8, 0, "ELEMENTO DEGENERADO"},
      {"middle_past_corner", surface, 1, 2, "ELEMENTO PLEGADO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::mesh_t mesh = disk;
    const auto& el = mesh.elements[static_cast<std::size_t>(c.element - 1)];
    test::node_t& moved = mesh.nodes[static_cast<std::size_t>(el[static_cast<std::size_t>(c.moved)] - 1)];
    const test::node_t onto = mesh.nodes[static_cast<std::size_t>(el[static_cast<std::size_t>(c.onto)] - 1)];
    if (std::string(c.fault) == "ELEMENTO PLEGADO") {
      // A third of the way beyond the corner.
      const test::node_t from = mesh.nodes[static_cast<std::size_t>(el[0] - 1)];
      moved = {onto.x + (onto.x - from.x) / 3, onto.y + (onto.y - from.y) / 3, onto.z};
    } else {
      moved = onto;
    }
    const auto lines = test::refusal_lines(mesh, test::elastic_disk_run(), c.name);
    ASSERT_EQ(lines.size(), 1u);
    const std::string head = " ERROR EN FICHERO DE ENTRADA, " + std::string(c.fault) + ": ELEMENTO =" + test::free_int(c.element) +
                             " CONTORNO =" + test::free_int(c.element == foundation ? 1 : 2) +
                             " ICON =" + test::free_int(c.element == foundation ? 12 : 22);
    EXPECT_EQ(lines[0].substr(0, head.size()), head);
    if (std::string(c.fault) == "ELEMENTO DEGENERADO") {
      const std::string nodes = "NODOS =" + test::free_int(el[static_cast<std::size_t>(std::min(c.moved, c.onto))]) +
                                " Y" + test::free_int(el[static_cast<std::size_t>(std::max(c.moved, c.onto))]);
      EXPECT_NE(lines[0].find(nodes + " EN UN PUNTO"), std::string::npos) << lines[0];
    }
  }
}

// A node of one contour on an element of another contour of its domain,
// away from that element's nodes: the free surface's copy of a rim node
// slid along the rim onto the foundation's edge (a junction whose nodes do
// not match: the disk was 8% to 17% soft), or the surface's rim laid over
// the disk (overlapping surfaces: -90% to +23%).  Refused, naming each node
// on an element, the element and the distance from its nearest node.
// Sliding both copies of the rim node keeps the mesh conforming: it runs,
// with the impedance of the disk as meshed.
TEST(MeshCheck, PointsOnElementsThatDoNotHoldThemAreRefused) {
  const test::mesh_t disk = the_disk();
  const auto pairs = test::rim_pairs(disk);
  const double h = element_size(disk, disk.contour_ranges[1].first);  // the surface's rim element
  auto slid = [&](double along, bool both) {
    test::mesh_t mesh = disk;
    for (int node : {pairs[1].second, pairs[1].first}) {
      test::node_t& q = mesh.nodes[static_cast<std::size_t>(node - 1)];
      const double th = std::atan2(q.y, q.x) + along;
      q.x = std::cos(th), q.y = std::sin(th);
      if (!both) break;
    }
    return mesh;
  };
  for (double f : {0.0101, 0.02, 0.05}) {
    SCOPED_TRACE(f);
    const auto on = lines_naming(test::refusal_lines(slid(f * h, false), test::elastic_disk_run(), "slid"),
                                 "NODO SOBRE UN ELEMENTO");
    ASSERT_FALSE(on.empty());
    for (const std::string& l : on) EXPECT_NE(l.find(": HAGA COINCIDIR LOS NODOS DE LA UNION"), std::string::npos) << l;
  }
  for (double f : {0.014, 0.1, 0.15}) {
    SCOPED_TRACE(f);
    const auto lines = test::refusal_lines(test::with_rim_gap(disk, -f * h), test::elastic_disk_run(), "overlap");
    std::set<int> named;
    for (const std::string& l : lines_naming(lines, "NODO SOBRE UN ELEMENTO"))
      named.insert(static_cast<int>(number_after(l, "NODO =")));
    for (const auto& [foundation, surface] : pairs) EXPECT_TRUE(named.count(surface)) << surface;
  }
  // The drained disk on a drained surface, 2 x 6 elements, the surface's
  // rim collocated inside its elements, its rim laid 1.1% over the disk
  // (18% off before).
  {
    const test::mesh_t drained = test::disk_on_halfspace(1.0, 10.0, 2, 6);
    test::model_desc m = test::disk_run("1 1\n1 1.0 0.3 0.05 2.0 1.0 0.1 0.25 1.0 5.0 2.0\n", {11, 21},
                                        {test::kAllGiven4}, 0.5);
    for (const auto& [foundation, surface] : test::rim_pairs(drained))
      m.moved_points.emplace_back(surface, drained.element_of(2, surface));
    const double hd = element_size(drained, drained.contour_ranges[1].first);
    EXPECT_FALSE(lines_naming(test::refusal_lines(test::with_rim_gap(drained, -0.011 * hd), m, "drained_overlap"),
                              "NODO SOBRE UN ELEMENTO")
                     .empty());
  }
  const cplx closed = test::vertical_impedance(disk, test::elastic_disk_run(), "closed");
  const cplx conforming = test::vertical_impedance(slid(0.05 * h, true), test::elastic_disk_run(), "conforming");
  EXPECT_LT(std::abs(conforming - closed), 1e-3 * std::abs(closed)) << conforming << " against " << closed;
}

// A slit: the free surface's rim pushed off the disk's rim, leaving a
// strip unmeshed between two open edges that face each other.  Each edge's
// nodes see the other's elements from just off their edge: narrower than
// a fifth of the larger element at it the disk stiffness strays by 1% to
// 97% (-11% at 1% of it on the 1 x 2 mesh, -8% at 1% on the 2 x 6).
// Refused, every node of both edges named with the slit's width.  Wider,
// the strip is a hole in the surface that the model then has: it runs.
TEST(MeshCheck, SlitsNarrowerThanAFifthOfTheirElementsAreRefused) {
  const struct {
    int n, m;
    std::vector<double> refused;  // widths over the larger rim element
    double runs;
  } meshes[] = {{1, 2, {0.0101, 0.02, 0.05, 0.19}, 0.25}, {2, 6, {0.0101, 0.05, 0.1}, 0.3}};
  for (const auto& c : meshes) {
    const test::mesh_t disk = test::disk_on_halfspace(1.0, 10.0, c.n, c.m);
    const double h = element_size(disk, disk.contour_ranges[1].first);  // the surface's rim element, the larger
    std::set<int> rim;
    for (const auto& [foundation, surface] : test::rim_pairs(disk)) rim.insert(foundation), rim.insert(surface);
    for (double f : c.refused) {
      SCOPED_TRACE(std::to_string(c.n) + " x " + std::to_string(c.m) + " mesh, slit " + std::to_string(f));
      const auto lines = test::refusal_lines(test::with_slit(disk, f * h), test::elastic_disk_run(), "slit");
      std::set<int> named;
      for (const std::string& l : lines_naming(lines, "RENDIJA")) {
        named.insert(static_cast<int>(number_after(l, "NODO =")));
        EXPECT_NEAR(number_after(l, "ANCHO ="), f * h, 1e-3 * f * h) << l;
        EXPECT_NE(l.find(": CIERRELA HACIENDO COINCIDIR LOS NODOS DE LOS DOS BORDES"), std::string::npos) << l;
      }
      EXPECT_EQ(named, rim);
    }
    // A wider strip is no slit but an unmeshed part of the surface beside
    // the disk (1% to 3% off at a fifth of the larger element): its edges
    // face each other across it.
    const auto wider = lines_naming(test::refusal_lines(test::with_slit(disk, c.runs * h), test::elastic_disk_run(),
                                                        "strip"),
                                    "CARA SIN MALLAR");
    ASSERT_EQ(wider.size(), 1u) << c.n << " x " << c.m;
    EXPECT_NEAR(number_after(wider[0], "A DISTANCIA ="), c.runs * h, 1e-3 * h) << wider[0];
  }
}

// An element side along a plane of symmetry but off it is one edge of a
// slit whose other edge is its own mirror image (the disk, 1 x 4 elements
// out to 4, with the nodes of the plane x = 0 at x = 1e-5 gave the
// impedance 67% low, at 1e-4 53% high): refused, every such side named.
// Within the position tolerance the nodes lie on the plane.
TEST(MeshCheck, SidesAlongAPlaneOfSymmetryButOffItAreRefused) {
  const test::mesh_t mesh = test::disk_on_halfspace(1.0, 4.0, 1, 4);
  auto off_plane = [&](double g) {
    test::mesh_t moved = mesh;
    for (test::node_t& q : moved.nodes)
      if (q.x == 0.0) q.x = g;
    return moved;
  };
  int sides_on_plane = 0;
  for (const auto& el : mesh.elements)
    for (int k = 0; k < 8; k += 2) {
      auto x = [&](int j) { return mesh.nodes[static_cast<std::size_t>(el[static_cast<std::size_t>(j % 8)] - 1)].x; };
      sides_on_plane += x(k) == 0.0 && x(k + 1) == 0.0 && x(k + 2) == 0.0;
    }
  const cplx on_plane = test::vertical_impedance(mesh, test::elastic_disk_run(), "plane_on");
  const cplx rounded = test::vertical_impedance(off_plane(1e-6), test::elastic_disk_run(), "plane_rounded");
  EXPECT_LT(std::abs(rounded - on_plane), 1e-5 * std::abs(on_plane)) << rounded << " against " << on_plane;
  for (double g : {1e-5, 1e-4, -1e-4}) {
    SCOPED_TRACE(g);
    const auto lines = test::refusal_lines(off_plane(g), test::elastic_disk_run(), "plane_off");
    const auto sides = lines_naming(lines, "LADO CASI EN UN PLANO DE SIMETRIA");
    EXPECT_EQ(sides.size(), static_cast<std::size_t>(sides_on_plane));
    for (const std::string& l : sides) {
      EXPECT_NEAR(number_after(l, "RENDIJA CON SU IMAGEN DE ANCHO ="), 2 * std::fabs(g), 1e-12) << l;
      EXPECT_NE(l.find(": PONGA EL LADO EN EL PLANO"), std::string::npos) << l;
    }
  }
}

// A node near a plane whose element keeps its other nodes on the plane
// touches its mirror image there: no slit.  One free-surface node of the
// plane x = 0 of the disk (2 x 6 elements) moved off it: by 0.2% and 0.4%
// of its element it runs within 1e-3 of the node on the plane.  Closer, its
// free term is that of a point on the edge of its elements while their
// images, a hair away, are integrated as if they were far (1e-3 to 190%
// off below 1e-4 of the element): refused, the node named.  Moved to the
// other side, its element overlaps its image: refused.
TEST(MeshCheck, ANodeNearAPlaneIsOnItOrClearOfItsImage) {
  const test::mesh_t mesh = test::disk_on_halfspace(1.0, 10.0, 2, 6);
  std::size_t node = 0;
  for (std::size_t k = 0; k < mesh.nodes.size() && node == 0; ++k)
    if (mesh.nodes[k].x == 0.0 && mesh.nodes[k].y > 1.5 && mesh.nodes[k].y < 3.0) node = k;
  ASSERT_NE(node, 0u);
  double h = 0;
  for (int e = 1; e <= static_cast<int>(mesh.elements.size()); ++e)
    for (int v : mesh.elements[static_cast<std::size_t>(e - 1)])
      if (static_cast<std::size_t>(v - 1) == node) h = std::max(h, element_size(mesh, e));
  const cplx on_plane = test::vertical_impedance(mesh, test::elastic_disk_run(), "near_plane_on");
  const struct {
    double f;           // offset over the element's size
    const char* fault;  // empty: runs
  } cases[] = {{2e-5, "NODO CASI EN UN PLANO DE SIMETRIA"},
               {5e-4, "NODO CASI EN UN PLANO DE SIMETRIA"},
               {2e-3, ""},
               {4e-3, ""},
               {-4e-3, "ELEMENTO A AMBOS LADOS DE UN PLANO DE SIMETRIA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    test::mesh_t moved = mesh;
    moved.nodes[node].x = c.f * h;
    if (*c.fault) {
      const auto lines = lines_naming(test::refusal_lines(moved, test::elastic_disk_run(), "near_plane_refused"), c.fault);
      ASSERT_FALSE(lines.empty());
      if (c.f > 0) {
        EXPECT_EQ(number_after(lines[0], "NODO ="), static_cast<double>(node + 1));
      }
      continue;
    }
    const cplx k = test::vertical_impedance(moved, test::elastic_disk_run(), "near_plane_off");
    EXPECT_LT(std::abs(k - on_plane), 1e-3 * std::abs(on_plane)) << k << " against " << on_plane;
  }
}

// The disk (2 x 6 elements) on a half-space cut by horizontal interfaces
// (type 7) at z = -1 and, when t >= 0, at z = -1 - t, each a copy of
// `interface`, one material in every domain: the half-space is exact, and
// the model with one interface is the reference of the layered one.
test::model_desc layered_disk(test::mesh_t& mesh, const test::mesh_t& interface, double t) {
  mesh = test::disk_on_halfspace(1.0, 10.0, 2, 6);
  test::mesh_t face = interface;
  face.contour_ranges = {{1, static_cast<int>(face.elements.size())}};
  test::append_lowered(mesh, face, 1.0);
  test::model_desc m = test::elastic_disk_run();
  const test::solid_domain soil{1.0, 0.25, 0.05, 1.75, ""};
  if (t < 0) {
    m.media = test::solid_media({soil, soil});
    m.domains = {{1, 2, -3}, {3}};
    m.contour_types = {12, 22, 7};
    return m;
  }
  test::append_lowered(mesh, face, 1.0 + t);
  m.media = test::solid_media({soil, soil, soil});
  m.domains = {{1, 2, -3}, {3, -4}, {4}};
  m.contour_types = {12, 22, 7, 7};
  return m;
}

// Two surfaces a small distance t apart are a layer, not copies of each
// other.  Each face's nodes see the other face's elements from t away,
// which the integration resolves down to 0.008 of those elements' size:
// layers of one material strayed from the one-interface model by at most
// 0.89% from there on, and by 2.7% to 3.6% at 0.006 of the elements of
// uniform meshes (13 meshes measured).  Thinner layers are refused naming
// the thickness and the element size that would resolve them; two faces
// closer than the position tolerance, or at one place, are one surface
// twice (40% off with status 0 before): refused, every pair of elements
// named.
TEST(MeshCheck, ThinLayersRunWhereTheIntegrationResolvesThem) {
  const test::mesh_t interface = test::flat_square(10.0, 5);  // elements of 2
  test::mesh_t mesh;
  const test::model_desc one = layered_disk(mesh, interface, -1.0);
  const cplx reference = test::vertical_impedance(mesh, one, "one_interface");
  const test::model_desc layer = layered_disk(mesh, interface, 0.02);
  const cplx k = test::vertical_impedance(mesh, layer, "layer_0.02");
  EXPECT_LT(std::abs(k - reference), 0.01 * std::abs(reference)) << k << " against " << reference;

  const test::model_desc thin = layered_disk(mesh, interface, 0.002);
  const auto lines = lines_naming(test::refusal_lines(mesh, thin, "layer_0.002"), "CAPA DELGADA");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(number_after(lines[0], "A DISTANCIA ="), 0.002, 1e-12) << lines[0];
  EXPECT_NEAR(number_after(lines[0], "DE TAMANO ="), 2.0, 1e-12) << lines[0];
  EXPECT_NEAR(number_after(lines[0], "USE ELEMENTOS DE TAMANO MENOR QUE"), 0.25, 1e-12) << lines[0];

  for (double t : {5e-6, 2e-6, 0.0}) {
    SCOPED_TRACE(t);
    const test::model_desc same_place = layered_disk(mesh, interface, t);
    const auto superposed = lines_naming(test::refusal_lines(mesh, same_place, "layer_one_place"), "ELEMENTOS SUPERPUESTOS");
    EXPECT_EQ(superposed.size(), interface.elements.size());
  }
}

// A rigid piston of radius 1 at the bottom of water of depth H (quarter
// model, the rest of the bottom rigid out to 4, the pressure-free surface
// at z = 0 through the water kernel's image source).  Thin water moves as
// a rigid column: K = -rho omega^2 H pi.  Its bottom nodes see the images
// of their own elements 2 H away; shallower than 0.005 of their elements'
// size the thin water adds 3.5% to 60% to the mesh's own error.  Such
// water is refused naming the depth and the element size that resolves
// it; before, nodes within a hundredth of their elements' size of the
// surface were taken as on it and the piston had no stiffness at all
// (K = 0, status 0).
TEST(MeshCheck, ShallowWaterRunsWhereTheIntegrationResolvesIt) {
  auto piston = [](int n, int m, double depth) {
    test::mesh_t mesh;
    test::append_lowered(mesh, test::disk_on_halfspace(1.0, 4.0, n, m, false), depth);
    test::model_desc d = test::elastic_disk_run(0.1);
    d.media = test::water_media(1.0, 1.5, 0.0);
    d.domains = {{-1, -2}};
    d.contour_types = {13, 13};
    d.contour_values = {{{1, 0.0}, {0, 0.0}, {0, 1.0}, {1, 0.0}}, {{1, 0.0}, {0, 0.0}, {0, 0.0}, {1, 0.0}}};
    return std::pair{mesh, d};
  };
  {
    const auto [mesh, d] = piston(4, 2, 0.02);
    const double omega = 0.1, column = -omega * omega * 0.02 * M_PI;
    const cplx k = test::vertical_impedance(mesh, d, "piston_deep_enough");
    EXPECT_NEAR(k.real() / column, 1.0, 0.05) << k;
  }
  for (double depth : {0.002, 0.005}) {
    SCOPED_TRACE(depth);
    const auto [mesh, d] = piston(1, 2, depth);
    const auto lines = lines_naming(test::refusal_lines(mesh, d, "piston_shallow"), "AGUA POCO PROFUNDA");
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(number_after(lines[0], "PROFUNDIDAD ="), depth, 1e-12) << lines[0];
    EXPECT_NE(lines[0].find("USE ELEMENTOS DE TAMANO MENOR QUE"), std::string::npos) << lines[0];
  }
}

// One tolerance for a node on a plane of symmetry: a node within the
// position tolerance of the plane (a millionth of the model's size) is on
// it for its free term, its symmetry factors and the integration of its
// element's mirror image alike.  A free-surface node of the plane y = 0
// moved 0.75 of the tolerance off it gave the disk within 1e-9 of the node
// on the plane when the offset was below half the tolerance, and 0.14% to
// 0.61% off above it, where the mirrored element was integrated as if the
// node were off it while its free term took it on the plane.
TEST(MeshCheck, ANodeWithinThePlaneToleranceIsOnThePlaneEverywhere) {
  const test::mesh_t disk = the_disk();
  const cplx on_plane = test::vertical_impedance(disk, test::elastic_disk_run(), "plane_on");
  const double tol = 1e-6 * 10.0;  // the model spans 10
  int tried = 0;
  for (std::size_t k = 0; k < disk.nodes.size(); ++k) {
    const test::node_t q = disk.nodes[k];
    if (q.y != 0.0 || std::hypot(q.x, q.y) <= 1.0) continue;  // free-surface nodes off the rim
    test::mesh_t moved = disk;
    moved.nodes[k].y = 0.75 * tol;
    const cplx k_moved = test::vertical_impedance(moved, test::elastic_disk_run(), "plane_near");
    EXPECT_LT(std::abs(k_moved - on_plane), 3.5e-4 * std::abs(on_plane)) << "node " << k + 1 << ": " << k_moved;
    ++tried;
  }
  EXPECT_EQ(tried, 4);
  // The centre node on both planes, each 0.75 of the tolerance off.
  test::mesh_t centre = disk;
  for (test::node_t& q : centre.nodes)
    if (q.x == 0.0 && q.y == 0.0) q.x = q.y = 0.75 * tol;
  const cplx k_centre = test::vertical_impedance(centre, test::elastic_disk_run(), "plane_centre");
  EXPECT_LT(std::abs(k_centre - on_plane), 3.5e-4 * std::abs(on_plane)) << k_centre;
}

// The graded surface of the heads-at-grade pile tests, written to an input
// file so that it meets the check: its elements along the planes of
// symmetry are 0.01 d wide and 1.66 to 3.32 d long, their nodes 0.005 and
// 0.01 d off the planes.  A row of elements with a side on a plane touches
// its mirror image there: it runs, and its head forces follow the row's
// width, within 2e-4 of the largest of those of the same surface without
// the row.  The row's inner nodes see their images across the row's side
// on the plane as they see their neighbours: a thinner row, or the same row
// beside longer elements, runs too.
TEST(MeshCheck, AThinRowOfElementsAlongAPlaneRuns) {
  auto head_forces = [](bool merged, const std::string& name, double c = 2.5, double side = 10.0) {
    test::quadrant q;
    q.mesh = test::graded_about(c, 0.83, side, 1.0, merged);
    q.elements = 8;
    q.x = 2.9, q.y = 2.7;
    test::ground_model g = test::quadrant_pile(0.0, {0.8}, q);
    g.deck.piles[0].head_end = {1, {{{0, 1.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}}}};  // unit sway
    const std::string dir = test::scratch_dir(name);
    std::ofstream(dir + "/model.dat") << test::ground_input(g);
    const auto r = test::run_solver({"-f", "model.dat"}, dir);
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    const auto lines = test::numbers_of_lines(dir + "/model.dat.imp.txt");
    return lines.empty() ? std::vector<double>{} : std::vector<double>(lines[0].begin() + 10, lines[0].end());
  };
  const std::vector<double> row = head_forces(false, "thin_row"), merged = head_forces(true, "thin_row_merged");
  ASSERT_EQ(row.size(), 10u);
  ASSERT_EQ(merged.size(), 10u);
  double largest = 0;
  for (double v : merged) largest = std::max(largest, std::fabs(v));
  for (std::size_t k = 0; k < row.size(); ++k) EXPECT_NEAR(row[k], merged[k], 2e-4 * largest) << "value " << k;
  EXPECT_EQ(head_forces(false, "thinner_row", 2.496).size(), 10u);  // a row 0.006 d wide
  EXPECT_EQ(head_forces(false, "row_beside_longer", 2.5, 20.0).size(), 10u);  // elements up to 6.64 d
}

// Ground that is not quite flat where the faces around a node do not
// close (the rim's copies, the open outer edge of the surface, the edge of
// a hole) orders its faces as the flat ground does: the disk's free
// surface as a cone z = -s (r - 1) about the flat disk, its outer ring
// alone dipping by 0.1% and 2%, the surface's rim copies 1e-6 below the
// disk's (1e-7 of the model), its outer corner node on y = 0 raised by
// 1e-4, all within a part of the flat disk's impedance that follows the
// change of the geometry; these used to stop in the assembly ("normals/
// tangents configuration is not valid") but for the flattest cone.
TEST(MeshCheck, GroundNotQuiteFlatRuns) {
  const test::mesh_t disk = the_disk();
  const cplx flat = test::vertical_impedance(disk, test::elastic_disk_run(), "not_flat_ref");
  auto reshaped = [&](auto change) {
    test::mesh_t m = disk;
    for (test::node_t& q : m.nodes) change(q);
    return m;
  };
  const auto rims = test::rim_pairs(disk);
  test::mesh_t rim_below = disk;
  for (const auto& [d, surface] : rims) rim_below.nodes[static_cast<std::size_t>(surface - 1)].z -= 1e-6;
  test::mesh_t corner = disk;
  std::size_t outer = 0;
  for (std::size_t k = 0; k < corner.nodes.size(); ++k)
    if (corner.nodes[k].y == 0.0 && corner.nodes[k].x > corner.nodes[outer].x) outer = k;
  corner.nodes[outer].z += 1e-4;
  const struct {
    const char* name;
    test::mesh_t mesh;
    double within;
  } cases[] = {
      {"cone of slope 1e-4", reshaped([](test::node_t& q) { if (std::hypot(q.x, q.y) > 1) q.z = -1e-4 * (std::hypot(q.x, q.y) - 1); }), 5e-3},
      {"cone of slope 1e-3", reshaped([](test::node_t& q) { if (std::hypot(q.x, q.y) > 1) q.z = -1e-3 * (std::hypot(q.x, q.y) - 1); }), 5e-3},
      {"outer ring dipping 0.1%", reshaped([](test::node_t& q) { if (std::hypot(q.x, q.y) > 1.5) q.z = -1e-3 * (std::hypot(q.x, q.y) - 1.5); }), 5e-3},
      {"outer ring dipping 2%", reshaped([](test::node_t& q) { if (std::hypot(q.x, q.y) > 1.5) q.z = -0.02 * (std::hypot(q.x, q.y) - 1.5); }), 1e-2},
      {"rim copies 1e-6 below", rim_below, 1e-5},
      {"outer corner raised by 1e-4", corner, 1e-4},
  };
  for (const auto& c : cases) {
    const cplx k = test::vertical_impedance(c.mesh, test::elastic_disk_run(), "not_flat");
    EXPECT_LT(std::abs(k - flat), c.within * std::abs(flat)) << c.name << ": " << k << " against " << flat;
  }
}

// A pile whose head lies in a hole of the surface (4 across, the hole of
// the pile's radius): the node of the hole's edge on the plane y = 0, 5e-7
// above the surface, gives the head forces of the flat surface (it used to
// stop the assembly: its face and its mirror image met at an open edge a
// little out of each other's plane).
TEST(MeshCheck, APileSurfaceWithAHoleEdgeNodeAHairOffRuns) {
  auto head_forces = [](double lift, const std::string& name) {
    test::ground_model g;
    g.mesh = test::surface_ring(0.5, 2.0, 2, 2);
    for (test::node_t& q : g.mesh.nodes)
      if (std::fabs(q.x - 0.5) < 1e-12 && q.y == 0.0) q.z += lift;
    g.alfa = test::impedance_signs(1);
    const int t = test::first_line_node(g);
    auto p = test::round_pile(t, t + 4, {0, 0, -4.0}, {0, 0, 0}, 1.0, 1000.0);
    p.end_flags = {0, 1, 0, 0};
    p.head_end = test::loaded_end({0.0, 0.0, 1.0, 0.0, 0.0});
    g.deck.piles.push_back(p);
    const std::string dir = test::scratch_dir(name);
    std::ofstream(dir + "/model.dat") << test::ground_input(g);
    const auto r = test::run_solver({"-f", "model.dat"}, dir);
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    const auto lines = test::numbers_of_lines(dir + "/model.dat.imp.txt");
    return lines.empty() ? std::vector<double>{} : std::vector<double>(lines[0].begin() + 10, lines[0].end());
  };
  const std::vector<double> flat = head_forces(0.0, "hole_flat"), lifted = head_forces(5e-7, "hole_lifted");
  ASSERT_EQ(flat.size(), 10u);
  ASSERT_EQ(lifted.size(), 10u);
  double largest = 0;
  for (double v : flat) largest = std::max(largest, std::fabs(v));
  for (std::size_t k = 0; k < flat.size(); ++k) EXPECT_NEAR(lifted[k], flat[k], 1e-5 * largest) << "value " << k;
}

// Faces folded across a gap: a flat element and a vertical one that touch
// at one node, with no side in common, turn at 90 degrees there; no face
// can follow the flat one, and the run stops after reading naming the
// node, its faces and the angle (it used to stop in the assembly naming no
// node).
TEST(MeshCheck, FacesFoldedAcrossAGapAreRefused) {
  const std::string deck =
      "1 1 1.0\n0.5\n1 2\n1 0\n1 1.0 0.25 0.05 1.0 0\n17 17\n"
      "1 0 0 0\n2 0.5 0 0\n3 1 0 0\n4 1 0.5 0\n5 1 1 0\n6 0.5 1 0\n7 0 1 0\n8 0 0.5 0\n9 0.5 0.5 0\n"
      "10 1.5 0 0\n11 2 0 0\n12 2 0 -0.5\n13 2 0 -1\n14 1.5 0 -1\n15 1 0 -1\n16 1 0 -0.5\n17 1.5 0 -0.5\n"
      "2 2\n1 9 1 2 3 4 5 6 7 8 9\n2 9 3 16 15 14 13 12 11 10 17\n2 2 2\n1 1 1 1\n2 1 2 2\n1 2 1 2\n"
      "1 22\n2 12\n2 0 (0,0)\n2 0 (0,0)\n2 0 (1,0)\n0 0 0 0\n0 0 0 0\n0\n0\n0\n0\n0\n";
  const auto I = test::free_int;
  test::expect_refused_input(
      deck, "folded_faces",
      " ERROR EN FICHERO DE ENTRADA, CARAS SIN ORDEN EN UN NODO: NODO =" + I(3) + " DOMINIO =" + I(1) +
          " ELEMENTOS =" + I(1) + I(2) + " NINGUNA CARA SIGUE AL ELEMENTO =" + I(1) +
          " LA MAS CERCANA, DEL ELEMENTO =" + I(2) +
          " A   90.000000000000000      GRADOS DE SU PLANO: CORRIJA LA POSICION DE LOS NODOS DE ESTOS ELEMENTOS");
}

// A coordinate far out of scale (node 1 at x = 1e10 in the disk, 10
// across) makes every element smaller than the position tolerance, a
// millionth of the model's size: the run stops after the element records
// naming the node and its coordinates, not with too many elements at some
// other node.
TEST(MeshCheck, ACoordinateOutOfScaleIsNamedWithItsNode) {
  test::mesh_t disk = the_disk();
  disk.nodes[0].x = 1e10;
  const std::string dir = test::scratch_dir("out_of_scale");
  std::ofstream(dir + "/model.dat") << test::model_input(disk, test::elastic_disk_run());
  const auto r = test::run_solver({"-f", "model.dat"}, dir);
  EXPECT_EQ(r.status, 1);
  const auto lines = test::lines_of(r.out);
  ASSERT_FALSE(lines.empty());
  const std::string& l = lines.back();
  EXPECT_EQ(l.rfind(" ERROR EN FICHERO DE ENTRADA, MODELO FUERA DE ESCALA: NODO =" + test::free_int(1) + " X =", 0), 0u)
      << l;
  EXPECT_NE(l.find("10000000000.0"), std::string::npos) << l;
  EXPECT_NE(l.find("MENOR QUE SU MILLONESIMA: CORRIJA LAS COORDENADAS DEL NODO"), std::string::npos) << l;
  EXPECT_EQ(r.out.find("too many elements"), std::string::npos);
}

// The surface's rim copies raised by 1e-4 off the disk's (rim elements of
// 0.1 to 0.5): each copy is named with its partner as a pair of nodes that
// should coincide, the remedy that mends the mesh, and not as a thin layer
// or a node near an element.
TEST(MeshCheck, ARimCopyMovedAHairIsNamedWithItsPartner) {
  const test::mesh_t disk = the_disk();
  test::mesh_t raised = disk;
  const auto pairs = test::rim_pairs(disk);
  for (const auto& [d, surface] : pairs) raised.nodes[static_cast<std::size_t>(surface - 1)].z += 1e-4;
  std::vector<std::string> lines;
  const auto I = test::free_int;
  for (const auto& [d, surface] : pairs)
    lines.push_back(" ERROR EN FICHERO DE ENTRADA, NODOS CASI COINCIDENTES: NODO =" + I(d) + " CONTORNO =" + I(1) +
                    " ICON =" + I(12) + " Y NODO =" + I(surface) + " CONTORNO =" + I(2) + " ICON =" + I(22) +
                    " A DISTANCIA =   1.0000000000000000E-004 MENOS DEL 1% DE LA SEPARACION DE SUS NODOS: HAGALOS COINCIDIR");
  test::expect_refused(raised, test::elastic_disk_run(), "rim_hair", lines);
}

// A square footing (2 x 2 elements a quarter, half-width 1) whose free
// surface (elements of 3 and more) starts a slit of 0.05 away from it.
// Each slit line names a rim element of the footing: not its centre
// element, whose side on the plane of symmetry is open only because its
// mirror image closes it (closing "the slit" there would collapse an
// element), and not an element joined to the node through a neighbour.
TEST(MeshCheck, SlitLinesNameOnlyTheEdgesAcrossTheSlit) {
  const double w = 0.05;
  const std::vector<double> footing = {0, 0.25, 0.5, 0.75, 1.0};
  const std::vector<double> axis = {0, 0.25, 0.5, 0.75, 1.0 + w, 2.5 + w / 2, 4.0, 7.0, 10.0};
  test::mesh_t mesh;
  std::map<std::pair<int, int>, int> foot, ground;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) foot[{i, j}] = mesh.add_node(footing[i], footing[j], 0.0);
  mesh.add_grid(2, 2, [&](int i, int j) { return foot.at({i, j}); });
  const int n = static_cast<int>(axis.size());
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (i >= 4 || j >= 4) ground[{i, j}] = mesh.add_node(axis[i], axis[j], 0.0);
  const int first = static_cast<int>(mesh.elements.size()) + 1;
  for (int bj = 0; bj < (n - 1) / 2; ++bj)
    for (int bi = 0; bi < (n - 1) / 2; ++bi) {
      if (bi < 2 && bj < 2) continue;
      const int i = 2 * bi, j = 2 * bj;
      auto id = [&](int a, int b) { return ground.at({a, b}); };
      mesh.elements.push_back({id(i, j), id(i + 1, j), id(i + 2, j), id(i + 2, j + 1), id(i + 2, j + 2),
                               id(i + 1, j + 2), id(i, j + 2), id(i, j + 1), id(i + 1, j + 1)});
    }
  mesh.contour_ranges.push_back({first, static_cast<int>(mesh.elements.size())});
  const auto lines = lines_naming(test::refusal_lines(mesh, test::elastic_disk_run(), "slit_edges"), "RENDIJA");
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) {
    const int node = static_cast<int>(number_after(l, "NODO ="));
    const int element = static_cast<int>(number_after(l, "DEL ELEMENTO ="));
    if (node <= 25) {
      EXPECT_GE(element, first) << l;  // a footing node faces the surface
    } else {
      EXPECT_TRUE(element == 2 || element == 3 || element == 4) << l;  // the footing's rim elements
    }
  }
}

// What a side along a plane but off it costs depends on its contour.  The
// disk's free-surface nodes on x = 0 beyond the rim moved to x = g (the
// rim node stays: sides 0.7% to 7.2% of their elements off, 2 x 6 mesh)
// leave a slot to the image that the free surface hardly feels: they run
// within 0.5% of the surface on the plane, vertically and along x.  The
// interface under the disk (z = -1, elements of 1) with its side on x = 0
// moved by 0.1 and 0.2 of its elements lets the two domains touch through
// the slot (1.3% and 2.5% off along x, 5% and 10% vertically): refused,
// every side named.
TEST(MeshCheck, ASideOffAPlaneIsJudgedByWhatItsContourCarries) {
  const test::mesh_t disk = test::disk_on_halfspace(1.0, 10.0, 2, 6);
  for (int motion : {1, 5}) {
    test::model_desc run = test::elastic_disk_run();
    run.alfa = test::impedance_signs(motion);
    run.problem = std::to_string(motion) + "\n0 0 0\n1\n1\n1.0\n";
    const cplx on_plane = test::vertical_impedance(disk, run, "surface_on_plane");
    for (double g : {0.02, 0.05, 0.1}) {
      test::mesh_t moved = disk;
      for (test::node_t& q : moved.nodes)
        if (q.x == 0.0 && q.y > 1.0) q.x = g;
      const cplx k = test::vertical_impedance(moved, run, "surface_off_plane");
      EXPECT_LT(std::abs(k - on_plane), 5e-3 * std::abs(on_plane)) << "motion " << motion << ", g " << g << ": " << k;
    }
  }
  test::mesh_t mesh;
  const test::mesh_t interface = test::flat_square(10.0, 10);  // elements of 1
  const test::model_desc layered = layered_disk(mesh, interface, -1.0);
  const int first = static_cast<int>(mesh.nodes.size() - interface.nodes.size());
  const int sides = 10;  // the interface's sides on x = 0
  for (double f : {0.1, 0.2}) {
    test::mesh_t moved = mesh;
    for (std::size_t k = static_cast<std::size_t>(first); k < moved.nodes.size(); ++k)
      if (moved.nodes[k].x == 0.0) moved.nodes[k].x = f;
    const auto lines = lines_naming(test::refusal_lines(moved, layered, "interface_off_plane"),
                                    "LADO CASI EN UN PLANO DE SIMETRIA");
    EXPECT_EQ(static_cast<int>(lines.size()), sides) << "f " << f;
    for (const std::string& l : lines) EXPECT_NEAR(number_after(l, "RENDIJA CON SU IMAGEN DE ANCHO ="), 2 * f, 1e-12) << l;
  }
}

// A rigid cylinder of radius 1 embedded to depth 1 in a viscoelastic
// half-space (G = 1, nu = 0.25, damping 0.05), quarter model: its base
// (2 x 2 elements and a band of 4 x 2, contour 1), its wall (contour 2,
// sharing the base's rim nodes) in elements whose ends lie at the given
// depths, and the free surface (contour 3, its own nodes on the wall's
// top) in rings out to 8 whose first is 1.13 wide.  Vertical impedance run.
struct embedded_cylinder {
  test::mesh_t mesh;
  test::model_desc desc;
  // With double_corner the wall's bottom has nodes of its own at the base's
  // rim, collocated inside the wall's elements.
  explicit embedded_cylinder(const std::vector<double>& wall_ends, bool double_corner = false) {
    const int n = 2;
    const test::mesh_t disk = test::disk_on_halfspace(1.0, 2.0, n, 1);
    const int base = disk.contour_ranges[0].second;
    mesh.elements.assign(disk.elements.begin(), disk.elements.begin() + base);
    int nodes = 0;
    for (const auto& e : mesh.elements) nodes = std::max(nodes, *std::max_element(e.begin(), e.end()));
    for (int k = 0; k < nodes; ++k) mesh.add_node(disk.nodes[static_cast<std::size_t>(k)].x, disk.nodes[static_cast<std::size_t>(k)].y, -1.0);
    mesh.contour_ranges.push_back({1, base});
    auto arc = [&](double r, double z, bool existing) {
      std::vector<int> ids;
      for (int s = 0; s <= 4 * n; ++s) {
        const double th = 0.5 * M_PI * s / (4 * n);
        const double x = s == 4 * n ? 0.0 : r * std::cos(th), y = s == 0 ? 0.0 : r * std::sin(th);
        ids.push_back(existing ? mesh.node_at(x, y, z) : mesh.add_node(x, y, z));
      }
      return ids;
    };
    std::vector<std::vector<int>> rows;
    for (std::size_t k = 0; k < wall_ends.size(); ++k) {
      const double z = -wall_ends[k];
      if (k > 0) rows.push_back(arc(1.0, -0.5 * (wall_ends[k - 1] + wall_ends[k]), false));
      rows.push_back(arc(1.0, z, k + 1 == wall_ends.size() && !double_corner));
    }
    mesh.add_grid(2 * n, static_cast<int>(wall_ends.size()) - 1, [&](int i, int j) { return rows[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]; });
    if (double_corner)
      for (int k : rows.back()) desc.moved_points.push_back({k, mesh.element_of(2, k)});
    const std::vector<double> ends = {1.0, 2.13, 3.6, 5.5, 8.0};
    std::vector<std::vector<int>> arcs;
    for (std::size_t k = 0; k < ends.size(); ++k) {
      if (k > 0) arcs.push_back(arc(0.5 * (ends[k - 1] + ends[k]), 0.0, false));
      arcs.push_back(arc(ends[k], 0.0, false));
    }
    mesh.add_grid(static_cast<int>(ends.size()) - 1, 2 * n, [&](int j, int i) { return arcs[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]; });
    desc.a0 = {0.5};
    desc.media = test::solid_media(1.0, 0.25, 0.05, 1.0);
    desc.contour_types = {12, 12, 22};
    desc.contour_values = {test::kAllGiven3, test::kAllGiven3};
    desc.alfa = test::impedance_signs(1);
    desc.problem = "1\n0 0 0\n2\n1 2\n1.0\n";
  }
};

// Element ends of a wall of `count` elements whose first, at the free
// surface (or at the base), is `first` long, the others growing evenly.
std::vector<double> graded_wall(double first, int count, bool at_top) {
  double q = 2.0;
  for (int it = 0; it < 300; ++it) q = std::pow(1.0 + (q - 1.0) / first, 1.0 / count);
  std::vector<double> ends = {0.0};
  for (int k = 1; k <= count; ++k) ends.push_back(k == count ? 1.0 : first * (std::pow(q, k) - 1.0) / (q - 1.0));
  if (!at_top)
    for (double& e : ends) e = 1.0 - e;
  std::sort(ends.begin(), ends.end());
  return ends;
}

// A fine row of a wall meeting a coarse element is judged against the side
// of that element nearest to it, which sets how closely its integration
// resolves the row's nodes: the wall graded towards the free surface (its
// first element 0.005, the free surface's first ring 1.13 wide but 0.39
// along the rim) runs, within 1% of the wall of uniform elements (both are
// 0.1% to 0.5% off a converged model), where it used to be refused.  The
// same wall graded towards the base down to 0.0005 sees the base's rim
// element at 0.00064 of its side, where the integration breaks down (up
// to 22% off): refused.
TEST(MeshCheck, AFineRowMeetingACoarseElementIsJudgedByTheNearestSide) {
  const embedded_cylinder uniform({0.0, 0.25, 0.5, 0.75, 1.0}), to_surface(graded_wall(0.005, 6, true));
  const cplx k_uniform = test::vertical_impedance(uniform.mesh, uniform.desc, "cylinder_uniform");
  const cplx k_graded = test::vertical_impedance(to_surface.mesh, to_surface.desc, "cylinder_graded");
  EXPECT_LT(std::abs(k_graded - k_uniform), 0.01 * std::abs(k_uniform)) << k_graded << " against " << k_uniform;
  const embedded_cylinder to_base(graded_wall(0.0005, 6, false));
  const auto rows = lines_naming(test::refusal_lines(to_base.mesh, to_base.desc, "cylinder_to_base"),
                                 "NODO CERCA DE UN ELEMENTO");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("CONTORNO =" + test::free_int(1) + " ICON =" + test::free_int(12) + " DE LADO ="),
            std::string::npos)
      << rows[0];
}

// The disk's free surface whose first ring is only w wide beside the
// disk's rim elements (n = 2: rim elements 0.177 deep): the size jump at
// the foundation's edge puts the disk off by 8% at w = 0.001, within 0.3%
// at w = 0.02 (five meshes measured).  The narrow ring is refused, naming
// the depth the rim elements should not exceed, and the disk's rim nodes
// beside the surface's next ring (0.51 deep) likewise; the wider one runs.
TEST(MeshCheck, ANarrowRingBesideAFoundationsEdgeIsRefused) {
  const test::mesh_t disk = test::disk_on_halfspace(1.0, 10.0, 2, 6);
  auto first_ring = [&](double w) {
    test::mesh_t m = disk;
    std::set<double> radii;
    const auto [first, last] = m.contour_ranges[1];
    for (int e = first; e <= last; ++e)
      for (int k : m.elements[static_cast<std::size_t>(e - 1)]) {
        const test::node_t p = m.nodes[static_cast<std::size_t>(k - 1)];
        radii.insert(std::round(std::hypot(p.x, p.y) * 1e9) / 1e9);
      }
    const double r1 = *std::next(radii.begin()), r2 = *std::next(radii.begin(), 2);  // the first ring's middle and edge
    for (test::node_t& p : m.nodes) {
      const double r = std::hypot(p.x, p.y), key = std::round(r * 1e9) / 1e9;
      if (key != r1 && key != r2) continue;
      const double to = key == r1 ? 1.0 + 0.5 * w : 1.0 + w;
      p.x *= to / r, p.y *= to / r;
    }
    return m;
  };
  const auto lines = lines_naming(test::refusal_lines(first_ring(0.001), test::elastic_disk_run(), "narrow_ring"),
                                  "NODO JUNTO AL BORDE DE UNA CIMENTACION");
  ASSERT_EQ(lines.size(), 2u);
  // The disk's nodes beside the surface's element, then the ring's beside the disk's.
  EXPECT_NE(lines[0].find("CONTORNO =" + test::free_int(1) + " ICON =" + test::free_int(12) + " A DISTANCIA ="),
            std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("QUE EL 1% DE SU FONDO"), std::string::npos) << lines[0];
  EXPECT_NEAR(number_after(lines[1], "A DISTANCIA ="), 0.0005, 1e-9) << lines[1];
  EXPECT_NE(lines[1].find("QUE EL 5% DE SU FONDO"), std::string::npos) << lines[1];
  EXPECT_NEAR(number_after(lines[1], "USE ELEMENTOS DE FONDO MENOR QUE"), 0.01, 1e-9) << lines[1];
  const std::string dir = test::scratch_dir("wider_ring");
  std::ofstream(dir + "/model.dat") << test::model_input(first_ring(0.02), test::elastic_disk_run());
  EXPECT_EQ(test::run_solver({"-f", "model.dat"}, dir).status, 0);
}

// The free surface lifted off the disk's rim leaves the vertical face
// between its inner edge and the rim unmeshed: 2% to 30% off at every lift
// up to two elements (and no better as the lift vanishes), where it ran.
// The two edges face each other, their surfaces on one side: refused,
// asking to mesh the face.  Surfaces stacked to one radius (a free surface
// over an interface) leave in one direction and run.
TEST(MeshCheck, ASurfaceLiftedOffAFoundationLeavesAnUnmeshedFace) {
  const test::mesh_t disk = the_disk();
  for (double lift : {0.006, 0.05, 0.2}) {
    test::mesh_t lifted = disk;
    const auto [first, last] = lifted.contour_ranges[1];
    std::set<int> surface;
    for (int e = first; e <= last; ++e)
      for (int k : lifted.elements[static_cast<std::size_t>(e - 1)]) surface.insert(k);
    for (int k : surface) lifted.nodes[static_cast<std::size_t>(k - 1)].z += lift;
    const auto lines = lines_naming(test::refusal_lines(lifted, test::elastic_disk_run(), "lifted"), "CARA SIN MALLAR");
    ASSERT_EQ(lines.size(), 1u) << "lift " << lift;
    EXPECT_NE(lines[0].find(": MALLE LA CARA ENTRE LOS DOS BORDES O HAGA COINCIDIR SUS NODOS"), std::string::npos);
  }
  test::mesh_t mesh;
  const test::model_desc layered = layered_disk(mesh, test::flat_square(10.0, 5), -1.0);
  const std::string dir = test::scratch_dir("stacked");
  std::ofstream(dir + "/model.dat") << test::model_input(mesh, layered);
  EXPECT_EQ(test::run_solver({"-f", "model.dat"}, dir).status, 0);
}

// The wall's corner nodes doubled and collocated inside the wall's
// elements, the wall graded towards the base down to 0.01: the moved
// collocation points lie 0.00025 above the base, 0.00064 of its rim
// element's side (10% off), where no rule used to look.  Refused, naming
// the point's node and element.
TEST(MeshCheck, AMovedCollocationPointNearAnotherElementIsRefused) {
  const embedded_cylinder moved(graded_wall(0.01, 6, false), true);
  const auto lines = lines_naming(test::refusal_lines(moved.mesh, moved.desc, "moved_near_base"),
                                  "PUNTO DE COLOCACION CERCA DE UN ELEMENTO");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("CONTORNO =" + test::free_int(2) + " ICON =" + test::free_int(12) + " COLOCADO DENTRO DEL ELEMENTO ="),
            std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("CONTORNO =" + test::free_int(1) + " ICON =" + test::free_int(12) + " DE LADO ="),
            std::string::npos) << lines[0];
  // The same doubled corner on a wall of four elements of 0.25: its points
  // 0.006 above the base, 0.016 of the side: it runs.
  const embedded_cylinder farther(graded_wall(0.25, 4, false), true);
  const std::string dir = test::scratch_dir("moved_farther");
  std::ofstream(dir + "/model.dat") << test::model_input(farther.mesh, farther.desc);
  EXPECT_EQ(test::run_solver({"-f", "model.dat"}, dir).status, 0);
}

}  // namespace
}  // namespace zk
