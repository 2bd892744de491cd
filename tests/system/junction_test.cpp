// Whole runs of bodies flush with the surface of poroelastic ground whose
// rim joins three contours: the ground's drained free surface, the
// interface around the body and (for a solid body) the body's own top.  A
// rim of single nodes carries the unknowns of the interface when each
// domain lists it first; the impedance of a rigid ring beside the body is
// checked against a model of the same physics without the junction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "system/run_files.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;

// The units of a model: its stresses and moduli are multiples of g, its
// densities of rho (lengths in units of the body's radius), so that its
// frequencies scale with sqrt(g / rho) and its impedances with g.
struct units {
  double g = 1, rho = 1, length = 1;
  double frequency() const { return std::sqrt(g / rho) / length; }
  // G, nu, damping, solid, fluid and added densities, porosity, b, Q, R of
  // the ground.
  std::string soil() const {
    return row({1.0, 0.3, 0.05, 2.0, 1.0, 0.1, 0.25, 1.0, 5.0, 2.0}, {g, 1, 1, rho, rho, rho, 1, rho * frequency(), g, g});
  }
  // G, nu, damping and density of a solid twice as stiff, without a wave.
  std::string solid() const { return row({2.0, 0.3, 0.05, 2.0, 0}, {g, 1, 1, rho, 1}); }
  // Density, wave speed (complex) and water line of water.
  std::string water() const { return row({1.0, 1.5, 0.0, 0.0}, {rho, frequency() * length, 1, length}); }

 private:
  // The values in units of one times their scales, in one record.
  static std::string row(std::vector<double> values, std::vector<double> scales) {
    std::ostringstream s;
    s.precision(17);
    for (std::size_t k = 0; k < values.size(); ++k) s << (k == 0 ? "" : " ") << values[k] * scales[k];
    return s.str();
  }
};
const units kUnitsOfOne{}, kSI{1e8, 1e3};

// Quarter model: contour 1 the body's top (a disk of radius 1), 2 the
// ground's surface from the rim to radius 1.5, 3 a rigid ring foundation
// from 1.5 to 2.5, 4 the surface beyond, out to 8, 5 the bowl of radius 1
// (normals out of the body).  The ring has its own nodes on both edges,
// and the surface's nodes there are collocated inside the surface, so that
// no two nodes with the pore pressure given write one equation twice.
// With single_rim the disk, the surface and the bowl share the rim nodes;
// otherwise each has its own.
struct body_beside_ring {
  test::mesh_t mesh;
  test::model_desc desc;
  std::vector<int> bowl_rim;  // the bowl's nodes on the surface

  explicit body_beside_ring(bool single_rim) {
    mesh = test::disk_on_halfspace(1.0, 1.5, 1, 1, false);
    mesh.elements.resize(static_cast<std::size_t>(mesh.contour_ranges[0].second));
    mesh.contour_ranges.resize(1);
    int disk_nodes = 0;
    for (const auto& e : mesh.elements) disk_nodes = std::max(disk_nodes, *std::max_element(e.begin(), e.end()));
    mesh.nodes.resize(static_cast<std::size_t>(disk_nodes));
    const std::vector<int> rim = arc_nodes(1.0, true);
    const std::vector<int> surface_edge = annulus(single_rim ? rim : arc_copy(rim), {1.0, 1.25, 1.5});
    const std::vector<int> ring_outer = annulus(arc_copy(surface_edge), {1.5, 1.75, 2.0, 2.25, 2.5});
    const std::vector<int> outer_edge = arc_copy(ring_outer);
    annulus(outer_edge, {2.5, 2.775, 3.05, 3.49, 3.93, 4.634, 5.338, 6.669, 8.0});
    add_bowl(single_rim ? rim : std::vector<int>{});
    for (int n : surface_edge) desc.moved_points.push_back({n, mesh.element_of(2, n)});
    for (int n : outer_edge) desc.moved_points.push_back({n, mesh.element_of(4, n)});
    desc.a0 = {0.5};
    desc.contour_types = {21, 21, 11, 21, 6};
    desc.contour_values = {{}, {}, {{0, 0.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}}};  // drained ring
    desc.alfa = test::impedance_signs(1);
    desc.problem = "1\n0 0 0\n1\n3\n1.0\n";  // vertical impedance of the ring
  }

  // The ground alone, the body's top part of its surface and the bowl
  // listed by no domain.
  void as_one_domain() {
    desc.media = "1 1\n1 " + kUnitsOfOne.soil() + "\n";
    desc.domains = {{1, 2, 3, 4}};
  }
  // A body of the ground's own material, or of water with its free
  // surface level with the rim, the interface listed first or last.
  void as_two_domains(int body, bool interface_first, const units& u = kUnitsOfOne) {
    desc.contour_types[4] = body;
    desc.frre = u.frequency();
    if (body == 9) {
      desc.media = "1 1\n2 3\n1 " + u.soil() + "\n2 0\n2 " + u.water() + "\n";
      desc.domains = {{2, 3, 4, -5}, {5}};
    } else if (body == 6) {
      desc.media = "1 1\n2 1\n1 " + u.soil() + "\n2 " + u.soil() + "\n";
      desc.domains = {{2, 3, 4, -5}, {1, 5}};
    } else {  // a viscoelastic body, its top a viscoelastic free surface
      desc.media = "1 1\n2 2\n1 " + u.soil() + "\n2 0\n2 " + u.solid() + "\n";
      desc.domains = {{2, 3, 4, -5}, {1, 5}};
      desc.contour_types[0] = 22;
    }
    if (interface_first)
      for (auto& d : desc.domains) std::rotate(d.begin(), d.end() - 1, d.end());
  }
  // The bowl's rim nodes collocated inside its elements.
  void move_bowl_rim() {
    for (int n : bowl_rim) desc.moved_points.push_back({n, mesh.element_of(5, n)});
  }

 private:
  // Nodes at radius r, the quarter arc in four elements' worth of nodes.
  std::vector<int> arc_nodes(double r, bool existing) {
    std::vector<int> ids;
    for (int s = 0; s <= 4; ++s) {
      const double th = 0.5 * M_PI * s / 4, x = s == 4 ? 0.0 : r * std::cos(th), y = s == 0 ? 0.0 : r * std::sin(th);
      ids.push_back(existing ? mesh.node_at(x, y, 0.0) : mesh.add_node(x, y, 0.0));
    }
    return ids;
  }
  std::vector<int> arc_copy(const std::vector<int>& arc) {
    std::vector<int> ids;
    for (int n : arc) {
      const test::node_t p = mesh.nodes[static_cast<std::size_t>(n - 1)];
      ids.push_back(mesh.add_node(p.x, p.y, p.z));
    }
    return ids;
  }
  // A contour of rings at the given radii (element ends and midsides)
  // from the inner arc; returns the outer arc.
  std::vector<int> annulus(const std::vector<int>& inner, const std::vector<double>& radii) {
    std::vector<std::vector<int>> arcs = {inner};
    for (std::size_t j = 1; j < radii.size(); ++j) arcs.push_back(arc_nodes(radii[j], false));
    mesh.add_grid(static_cast<int>(radii.size() / 2), 2, [&](int j, int s) {
      return arcs[static_cast<std::size_t>(j)][static_cast<std::size_t>(s)];
    });
    return arcs.back();
  }
  void add_bowl(const std::vector<int>& rim) {
    const test::mesh_t bowl = test::hemisphere_quarter(1.0, 0.0, 1);
    std::vector<int> id;
    for (const auto& p : bowl.nodes) {
      const int shared = rim.empty() || p.z != 0.0 ? 0 : mesh.node_at(p.x, p.y, 0.0);
      id.push_back(shared != 0 ? shared : mesh.add_node(p.x, p.y, p.z));
      if (p.z == 0.0) bowl_rim.push_back(id.back());
    }
    const int first = static_cast<int>(mesh.elements.size()) + 1;
    for (auto e : bowl.elements) {
      for (int& k : e) k = id[static_cast<std::size_t>(k - 1)];
      mesh.elements.push_back(e);
    }
    mesh.contour_ranges.push_back({first, static_cast<int>(mesh.elements.size())});
  }
};

// Runs the model; returns the ring's impedance and the boundary results.
struct ring_run {
  cplx k;
  std::map<int, test::node_result> nodes;
};
ring_run run_ring(const body_beside_ring& m, const std::string& name) {
  test::model_desc desc = m.desc;
  desc.all_output_nodes = true;
  const std::string dir = test::run_model_in(m.mesh, desc, name);
  const auto rows = test::numbers_of_lines(dir + "/fort.7");
  ring_run r;
  if (rows.empty() || rows.back().size() < 3) return r;
  r.k = {rows.back()[1], rows.back()[2]};
  r.nodes = test::read_boundary_nodes(dir + "/model.dat.sn.txt");
  return r;
}

// A block of the ground's own material changes nothing: the model with
// the block, its rim nodes single, gives the impedance and the surface
// motion of the ground alone, on the same nodes.
TEST(JunctionRuns, DrainedSurfaceSharesTheRimOfABlockOfTheSameSoil) {
  body_beside_ring ground(true), block(true);
  ground.as_one_domain();
  block.as_two_domains(6, true);
  const ring_run exact = run_ring(ground, "junction_ground"), single = run_ring(block, "junction_block");
  ASSERT_GT(std::abs(exact.k), 1.0);
  EXPECT_LT(std::abs(single.k - exact.k), 0.01 * std::abs(exact.k)) << single.k << " against " << exact.k;
  double worst = 0;
  for (const auto& [n, r] : exact.nodes) {
    if (r.z != 0.0 || !single.nodes.count(n)) continue;
    for (std::size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(single.nodes.at(n).u[k] - r.u[k]));
  }
  EXPECT_LT(worst, 0.01);  // the ring moves by 1
}

// A water basin whose rim lies on the water line: single rim nodes against
// double ones, the bowl's collocated inside its elements (with both at the
// rim the water line and the drained surface set the pore pressure there
// twice, and the fluxes of the two nodes are left to rounding).
TEST(JunctionRuns, DrainedSurfaceSharesTheRimOfAWaterBasin) {
  body_beside_ring single(true), doubled(false);
  single.as_two_domains(9, true);
  doubled.as_two_domains(9, true);
  doubled.move_bowl_rim();
  const ring_run s = run_ring(single, "junction_basin_single"), d = run_ring(doubled, "junction_basin_double");
  ASSERT_GT(std::abs(d.k), 1.0);
  EXPECT_LT(std::abs(s.k - d.k), 0.02 * std::abs(d.k)) << s.k << " against " << d.k;
}

// The basin in other units of length: every length times s (the water
// line stays at 0) and the frequency scale over s.  The water surface and
// the planes of symmetry are judged against sizes that scale with the
// model, so the impedance is the same, times s, in all its printed digits.
TEST(JunctionRuns, BasinIsTheSameInAnyUnitOfLength) {
  auto impedance = [](double s) {
    body_beside_ring m(false);
    m.as_two_domains(9, true, units{1, 1, s});
    m.move_bowl_rim();
    for (test::node_t& q : m.mesh.nodes) q.x *= s, q.y *= s, q.z *= s;
    return run_ring(m, "junction_basin_units").k / s;
  };
  const cplx one = impedance(1.0);
  ASSERT_GT(std::abs(one), 1.0);
  for (double s : {1e-3, 1e3}) EXPECT_LT(std::abs(impedance(s) - one), 2e-6 * std::abs(one)) << "s = " << s;
}

// Single rim nodes shared by the interface (listed first) and the drained
// surfaces: the same boundary results, scaled, with every length times
// 1e3 or 1e-3 or the moduli and densities times 1e3.  The drained surface
// gives the pore pressure of the rim, so the poroelastic interface's
// pressure column holds the surface's flux there (before, the two values
// shared it and the answer moved by 0.8% with the units).  The flux of the
// basin's wall moves by up to 3e-9 of the largest displacement with
// lengths times 1e3, with double rim nodes as much as with single ones.
TEST(JunctionRuns, SingleRimNodesGiveOneAnswerInAnyUnits) {
  for (int body : {6, 9}) {
    auto nodes = [&](const units& u) {
      body_beside_ring m(true);
      m.as_two_domains(body, true, u);
      for (test::node_t& q : m.mesh.nodes) q.x *= u.length, q.y *= u.length, q.z *= u.length;
      return run_ring(m, "junction_single_units").nodes;
    };
    const auto ref = nodes(kUnitsOfOne);
    for (const units& u : {units{1, 1, 1e3}, units{1, 1, 1e-3}, units{1e3, 1e3, 1}})
      test::expect_same_after_scaling(ref, nodes(u), u.length, u.g, body == 9 ? 1e-8 : 1e-9,
                                      "body " + std::to_string(body) + ", lengths x " + std::to_string(u.length) +
                                          ", moduli x " + std::to_string(u.g));
  }
}

// Double rim nodes of the basin both collocated at the rim: the water's
// pressure-free row holds the bowl node's pore pressure at zero, and the
// drained surface gives its own node's, so the two nodes' equations in the
// ground are one: refused after reading, naming every pair with the
// surface's node to collocate inside its elements (the basin's node keeps
// the water's pressure-free row).  The deck with those records runs, and
// gives what the bowl's rim nodes moved instead give.
TEST(JunctionRuns, BasinRimNodesBothAtTheWaterLineAreRefused) {
  body_beside_ring m(false);
  m.as_two_domains(9, true);
  const auto item = test::free_int;
  // The pair named is the one of the lowest surface node on the rim.
  int surface = 0, bowl = 0;
  const auto [first, last] = m.mesh.contour_ranges[1];
  for (int e = first; e <= last; ++e)
    for (int k : m.mesh.elements[static_cast<std::size_t>(e - 1)])
      for (int b : m.bowl_rim) {
        const test::node_t p = m.mesh.nodes[static_cast<std::size_t>(k - 1)], q = m.mesh.nodes[static_cast<std::size_t>(b - 1)];
        if (p.x == q.x && p.y == q.y && p.z == q.z && (surface == 0 || k < surface)) surface = k, bowl = b;
      }
  ASSERT_LT(surface, bowl);
  const auto lines = test::refusal_lines(m.mesh, m.desc, "junction_basin_rim_twice");
  ASSERT_EQ(lines.size(), m.bowl_rim.size() + 1);
  EXPECT_EQ(lines.front(), " ERROR EN FICHERO DE ENTRADA, NODOS COINCIDENTES: NODO =" + item(surface) + " CONTORNO =" +
                               item(2) + " ICON =" + item(21) + " Y NODO =" + item(bowl) + " CONTORNO =" + item(5) +
                               " ICON =" + item(9) + " DOMINIO =" + item(1) +
                               " MISMA ECUACION, PRESION DADA EN LOS DOS: COLOQUE EL NODO" + item(surface) +
                               " DENTRO DE SU ELEMENTO" + item(m.mesh.element_of(2, surface)));
  body_beside_ring mended = m, bowl_moved = m;
  for (const auto& move : test::moves_named(lines)) mended.desc.moved_points.push_back(move);
  bowl_moved.move_bowl_rim();
  const ring_run a = run_ring(mended, "junction_basin_mended"), b = run_ring(bowl_moved, "junction_basin_bowl_moved");
  ASSERT_GT(std::abs(b.k), 1.0);
  EXPECT_LT(std::abs(a.k - b.k), 1e-3 * std::abs(b.k)) << a.k << " against " << b.k;
}

// Refused before the numbering, one line for every rim node, naming the
// contour that numbered it and the other, and what to change: the
// interface first, where the surface numbered a node the interface may
// share; double nodes where no order fits; and where the pore pressure is
// given on both nodes (the permeable wall's is zero), the wall's
// collocated inside its elements.
TEST(JunctionRuns, RimRefusalsNameEveryRimNodeAndWhatToChange) {
  const auto item = test::free_int;
  const std::string first = "SOLUCION: LISTE LA INTERFAZ LA PRIMERA EN CADA DOMINIO",
                    doubled = "SOLUCION: DUPLIQUE LOS NODOS",
                    moved = "SOLUCION: DUPLIQUE LOS NODOS Y COLOQUE LOS DE LA SUPERFICIE DENTRO DE SUS ELEMENTOS";
  const struct {
    int body;
    bool interface_first;
    std::string remedy;
  } cases[] = {{6, false, first}, {9, false, first}, {4, true, doubled}, {4, false, doubled}, {5, true, moved},
               {5, false, moved}};
  for (const auto& c : cases) {
    body_beside_ring m(true);
    m.as_two_domains(c.body, c.interface_first);
    const int c0 = c.interface_first ? 5 : 2, t0 = c.interface_first ? c.body : 21;
    const int other = c.interface_first ? 2 : 5, t = c.interface_first ? 21 : c.body;
    std::vector<int> rim = m.bowl_rim;
    std::sort(rim.begin(), rim.end());
    ASSERT_EQ(rim.size(), 5u);
    std::vector<std::string> lines;
    for (int node : rim)
      lines.push_back(" ERROR EN FICHERO DE ENTRADA, NODO COMPARTIDO: NODO =" + item(node) + " CONTORNO =" + item(c0) +
                      " ICON =" + item(t0) + " Y CONTORNO =" + item(other) + " ICON =" + item(t) +
                      " NO LE DAN LAS MISMAS INCOGNITAS " + c.remedy);
    SCOPED_TRACE("body " + std::to_string(c.body) + (c.interface_first ? ", interface first" : ", surface first"));
    test::expect_refused(m.mesh, m.desc, "junction_refused", lines);
  }
}

// The remedies named above run: the interface listed first for types 6
// and 9 (the two tests above), double rim nodes for the walls, the
// permeable wall's collocated inside its elements.  Neither answer then
// depends on the units of the model: in SI units (G = 1e8 Pa, densities
// 1e3 kg/m3) the ring's impedance is that of units of one times 1e8, to
// the last of the 7 digits printed.
TEST(JunctionRuns, DoubleRimNodesOfADrainedSurfaceAndAWallGiveAnImpedanceFreeOfTheUnits) {
  for (int wall : {4, 5}) {
    SCOPED_TRACE("wall " + std::to_string(wall));
    cplx k[2];
    for (int si = 0; si < 2; ++si) {
      body_beside_ring m(false);
      m.as_two_domains(wall, true, si != 0 ? kSI : kUnitsOfOne);
      if (wall == 5) m.move_bowl_rim();
      m.desc.a0 = {2.0};
      k[si] = run_ring(m, "junction_wall" + std::to_string(si)).k;
    }
    ASSERT_GT(std::abs(k[0]), 1.0);
    EXPECT_LT(std::abs(k[1] / kSI.g - k[0]), 2e-6 * std::abs(k[0])) << k[1] << " against " << k[0];
  }
}

}  // namespace
}  // namespace zk
