// Whole runs of a rigid cylinder embedded across the horizontal interface
// between two strata of viscoelastic soil, quarter model.  Where the
// interface meets the wall, the interface (displacements and tractions
// unknown) and the wall of each stratum (displacements given) each need a
// node of their own.  With both strata of one material the interface is
// fictitious: the model must give the impedance of the same cylinder in
// one domain, up to the truncation of the interface at the mesh's outer
// radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "system/mesh_builder.hpp"
#include "system/run_files.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;

enum class layout {
  one_domain,       // the interface listed by no domain: the exact answer for strata of one material
  junction_inside,  // the interface's nodes on the wall collocated inside its elements
  doubled_corner,   // as junction_inside, with a node of the base and one of the wall at the base corner
  junction_at_wall, // the interface's nodes on the wall collocated there, as the walls' nodes
};

// A cylinder of radius 1 embedded to depth 1, the interface at depth 0.5.
// Contours: 1 the base, 2 the wall in the upper stratum, 3 the wall in the
// lower one, 4 the free surface and 5 the interface, both rings out to
// radius 8 with normals up.  The free surface has its own nodes on the
// wall's top (the wall's displacements are given, the surface's are not).
struct embedded_cylinder {
  static constexpr int n = 2;  // 2n elements along the quarter circle
  static constexpr double depth = 1.0, interface_depth = 0.5, r_out = 8.0;
  test::mesh_t mesh;
  test::model_desc desc;
  std::vector<int> base_rim, wall_bottom;  // the base's and the lower wall's nodes at the base corner
  std::vector<int> lower_wall_top, junction;  // the lower wall's and the interface's nodes on the wall

  embedded_cylinder(layout l, int iproblemtype) {
    const test::mesh_t disk = test::disk_on_halfspace(1.0, 2.0, n, 1);
    const int disk_elements = disk.contour_ranges[0].second;
    mesh.elements.assign(disk.elements.begin(), disk.elements.begin() + disk_elements);
    int disk_nodes = 0;
    for (const auto& e : mesh.elements) disk_nodes = std::max(disk_nodes, *std::max_element(e.begin(), e.end()));
    for (int k = 0; k < disk_nodes; ++k) mesh.add_node(disk.nodes[k].x, disk.nodes[k].y, -depth);
    mesh.contour_ranges.push_back({1, disk_elements});
    for (int s = 0; s <= 4 * n; ++s) base_rim.push_back(mesh.node_at(px(s, 1.0), py(s, 1.0), -depth));

    // Upper wall, then lower wall (one element in depth each); the wall's
    // normal d/ds x d/dz-downwards points to the axis, out of the soil.
    const double h = interface_depth;
    const std::vector<int> top = arc(1.0, 0.0), mid_upper = arc(1.0, -0.5 * h), bottom_upper = arc(1.0, -h);
    const std::vector<std::vector<int>> upper = {top, mid_upper, bottom_upper};
    mesh.add_grid(2 * n, 1, [&](int i, int j) { return upper[j][i]; });
    const std::vector<int> top_lower = l == layout::one_domain ? bottom_upper : arc(1.0, -h);
    lower_wall_top = top_lower;
    const std::vector<int> mid_lower = arc(1.0, -0.5 * (h + depth));
    wall_bottom = l == layout::doubled_corner ? arc(1.0, -depth) : base_rim;
    const std::vector<std::vector<int>> lower = {top_lower, mid_lower, wall_bottom};
    mesh.add_grid(2 * n, 1, [&](int i, int j) { return lower[j][i]; });

    // Rings from the wall out to r_out, element ends in geometric growth
    // from the size of the wall's elements along the circle.
    std::vector<double> ends = {1.0};
    const int m = 6;
    const double first = 0.25 * M_PI / n;
    double q = 1.5;
    for (int it = 0; it < 500; ++it) q = std::pow(1.0 + (r_out - 1.0) * (q - 1.0) / first, 1.0 / m);
    for (int k = 1; k <= m; ++k) ends.push_back(k == m ? r_out : 1.0 + first * (std::pow(q, k) - 1.0) / (q - 1.0));
    std::vector<double> radii;
    for (int k = 0; k < m; ++k) radii.insert(radii.end(), {ends[k], 0.5 * (ends[k] + ends[k + 1])});
    radii.push_back(r_out);
    ring(radii, 0.0);
    junction = ring(radii, -h);

    desc.a0 = {0.5};
    desc.contour_types = {12, 12, 12, 22, 7};
    const std::vector<std::pair<int, cplx>> given = {{0, 0.0}, {0, 0.0}, {0, 0.0}};
    desc.contour_values = {given, given, given};
    desc.alfa = test::impedance_signs(iproblemtype);
    desc.problem = std::to_string(iproblemtype) + "\n0 0 0\n3\n1 2 3\n1.0\n";
    test::solid_domain soil;  // G = 1, nu = 0.25, density 1
    soil.damping = 0.05;
    if (l == layout::one_domain) {
      desc.media = test::solid_media({soil});
      desc.domains = {{1, 2, 3, 4}};
    } else {
      desc.media = test::solid_media({soil, soil});
      desc.domains = {{2, 4, -5}, {1, 3, 5}};
      if (l != layout::junction_at_wall)
        for (int k : junction) desc.moved_points.push_back({k, mesh.element_of(5, k)});
    }
  }

 private:
  static double on_axis(double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; }
  static double px(int s, double r) { return s == 4 * n ? 0.0 : on_axis(r * std::cos(0.5 * M_PI * s / (4 * n))); }
  static double py(int s, double r) { return s == 0 ? 0.0 : on_axis(r * std::sin(0.5 * M_PI * s / (4 * n))); }
  std::vector<int> arc(double r, double z) {
    std::vector<int> ids;
    for (int s = 0; s <= 4 * n; ++s) ids.push_back(mesh.add_node(px(s, r), py(s, r), z));
    return ids;
  }
  // An annulus of arcs of nodes at the given radii, radial index first so
  // that the normal points up; returns its inner arc.
  std::vector<int> ring(const std::vector<double>& radii, double z) {
    std::vector<std::vector<int>> arcs;
    for (double r : radii) arcs.push_back(arc(r, z));
    mesh.add_grid(static_cast<int>(radii.size() / 2), 2 * n, [&](int j, int s) { return arcs[j][s]; });
    return arcs.front();
  }
};

cplx impedance(const embedded_cylinder& m, const std::string& name) {
  const std::string dir = test::run_model_in(m.mesh, m.desc, name);
  double a0 = 0, re = 0, im = 0;
  std::sscanf(test::read_file(dir + "/fort.7").c_str(), "%lf %lf %lf", &a0, &re, &im);
  return {re, im};
}

// The interface's nodes on the wall collocated inside its elements: the
// vertical and the horizontal impedance at a0 = 0.5 are those of the one
// domain.  The gap left (0.4% for the vertical and 0.1% for the
// horizontal motion, on this mesh and on two finer ones) is the truncation
// of the interface at radius 8: it falls with the radius of truncation,
// not with the mesh.
TEST(EmbeddedLayouts, InterfaceJunctionCollocatedInsideGivesTheOneDomainImpedance) {
  for (int motion : {1, 5}) {
    SCOPED_TRACE("iproblemtype " + std::to_string(motion));
    const cplx exact = impedance(embedded_cylinder(layout::one_domain, motion), "embedded_one_domain");
    const cplx strata = impedance(embedded_cylinder(layout::junction_inside, motion), "embedded_strata");
    ASSERT_GT(std::abs(exact), 5.0);
    EXPECT_LT(std::abs(strata - exact), 0.01 * std::abs(exact)) << strata << " against " << exact;
  }
}

// Refused after reading, naming every pair of nodes at one point and the
// moved collocation point that mends it: a node of the base and one of the
// lower wall at the base corner, both with every displacement given, where
// the lower stratum writes the same equation at both (the wall's node is
// named, the later of two alike); and the interface's nodes on the wall
// collocated there, as the walls' nodes are, where each stratum says only
// that the interface moves with its wall (the first pair of the lower
// stratum repeats what the upper one said) and leaves the tractions at the
// junction undetermined (the interface's node is named).  The nodes named
// are those of the layouts that run.
TEST(EmbeddedLayouts, DoubledNodesThatLeaveTheEquationsDependentAreRefused) {
  const auto item = test::free_int;
  const std::string head = " ERROR EN FICHERO DE ENTRADA, NODOS COINCIDENTES: NODO =";
  auto change = [&](const embedded_cylinder& m, int node, int contour) {
    return ": COLOQUE EL NODO" + item(node) + " DENTRO DE SU ELEMENTO" + item(m.mesh.element_of(contour, node));
  };
  const embedded_cylinder corner(layout::doubled_corner, 1), at_wall(layout::junction_at_wall, 1);
  const struct {
    const char* name;
    const embedded_cylinder& m;
    std::string message;
    std::size_t pairs;
  } cases[] = {
      {"doubled_corner", corner,
       head + item(corner.base_rim.front()) + " CONTORNO =" + item(1) + " ICON =" + item(12) + " Y NODO =" +
           item(corner.wall_bottom.front()) + " CONTORNO =" + item(3) + " ICON =" + item(12) + " DOMINIO =" + item(2) +
           " MISMA ECUACION, DESPLAZAMIENTO DADO EN LOS DOS" + change(corner, corner.wall_bottom.front(), 3),
       corner.wall_bottom.size()},
      {"junction_at_wall", at_wall,
       head + item(at_wall.lower_wall_top.front()) + " CONTORNO =" + item(3) + " ICON =" + item(12) + " Y NODO =" +
           item(at_wall.junction.front()) + " CONTORNO =" + item(5) + " ICON =" + item(7) + " DOMINIO =" + item(2) +
           " Y DOMINIO =" + item(1) + " ECUACIONES DEPENDIENTES" + change(at_wall, at_wall.junction.front(), 5),
       at_wall.junction.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = test::refusal_lines(c.m.mesh, c.m.desc, std::string("embedded_") + c.name);
    ASSERT_EQ(lines.size(), c.pairs + 1);
    EXPECT_EQ(lines.front(), c.message);
  }
}

}  // namespace
}  // namespace zk
