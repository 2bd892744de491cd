// Single nodes where boundaries with other conditions meet: the rim of a
// rigid foundation shared with the free surface around it, a fixed ring
// inside a free surface, a water bottom whose pressure is given beside a
// moving piston, a free-field patch in the ground surface.  Such a node
// has one displacement, given by the boundary that gives it, and the
// traction of that boundary as its unknown; the other boundary's traction
// is given.  The same model must give the same results in any units and
// in any order of the contour lists, and the same impedance as the model
// with double nodes at the rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "system/disk_runs.hpp"
#include "system/mesh_builder.hpp"
#include "system/run_files.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;
using values = std::vector<std::pair<int, cplx>>;

// Other units: every length times `length` (the frequency scale over it),
// every modulus and density times `modulus` (the wave speeds stay).
struct scales {
  double length = 1, modulus = 1;
};

test::mesh_t scaled(test::mesh_t m, double s) {
  for (test::node_t& p : m.nodes) p.x *= s, p.y *= s, p.z *= s;
  return m;
}

// An elastic solid: G, nu 1/3, damping 0.05, density G (wave speed 1).
std::string solid(const scales& u, const std::string& wave = "") {
  return test::solid_media(u.modulus, 1.0 / 3.0, 0.05, u.modulus, wave);
}
// A saturated poroelastic soil: G, drained nu, damping, grain, fluid and
// added densities, porosity, b (a density over a time), Q, R.
std::string poroelastic(const scales& u) {
  std::ostringstream s;
  s.precision(17);
  const double m = u.modulus, r = u.modulus;
  s << "1 1\n1 " << m << " 0.3 0.05 " << 2 * r << " " << r << " " << 0.1 * r << " 0.25 " << r / u.length << " "
    << 5 * m << " " << 2 * m << "\n";
  return s.str();
}

// The surface contour (2) of a disk mesh split into its rings of
// elements: contour 2 the first `inner` rings, 3 the next one, 4 the rest.
test::mesh_t with_ring(const test::mesh_t& disk, int rings, int inner) {
  test::mesh_t m = disk;
  const auto [first, last] = m.contour_ranges[1];
  std::vector<std::array<int, 9>> band[3];
  for (int e = first; e <= last; ++e) {
    const int radial = (e - first) % rings;  // elements run radially within each arc step
    band[radial < inner ? 0 : radial == inner ? 1 : 2].push_back(m.elements[static_cast<std::size_t>(e - 1)]);
  }
  m.elements.resize(static_cast<std::size_t>(first - 1));
  m.contour_ranges.resize(1);
  for (const auto& b : band) {
    const int start = static_cast<int>(m.elements.size()) + 1;
    m.elements.insert(m.elements.end(), b.begin(), b.end());
    m.contour_ranges.push_back({start, static_cast<int>(m.elements.size())});
  }
  return m;
}

// An impedance run of the foundation contour 1 (motion 1: vertical, 5:
// horizontal along x), a0 = 0.5.
test::model_desc impedance(const std::string& media, std::vector<int> types, std::vector<values> given, int motion,
                           const scales& u) {
  test::model_desc d;
  d.a0 = {0.5};
  d.frre = 1.0 / u.length;
  d.media = media;
  d.contour_types = std::move(types);
  d.contour_values = std::move(given);
  d.alfa = test::impedance_signs(motion);
  d.problem = std::to_string(motion) + "\n0 0 0\n1\n1\n1.0\n";
  return d;
}

struct model {
  test::mesh_t mesh;
  test::model_desc desc;
};
using model_of = std::function<model(const scales&)>;

// A rigid disk of radius 1 on a viscoelastic half-space, quarter model,
// 1 x 2 elements, the free surface out to 10: single (or double) rim nodes
// of the disk (12, every displacement given) and the free surface (22).
model elastic_disk(const scales& u, int motion, bool single = true, int n = 1, int m = 2) {
  return {scaled(test::disk_on_halfspace(1.0, 10.0, n, m, !single), u.length),
          impedance(solid(u), {12, 22}, {test::kAllGiven3}, motion, u)};
}

// The same disk on saturated ground, drained (every value given, the pore
// pressure zero) or impervious (the flux given: the pore fluid moves with
// the disk), in a drained free surface (21).
model poroelastic_disk(const scales& u, bool impervious) {
  const values disk = impervious ? values{{0, 0.0}, {0, 0.0}, {0, 0.0}, {1, 0.0}} : test::kAllGiven4;
  return {scaled(test::disk_on_halfspace(1.0, 10.0, 1, 2, false), u.length),
          impedance(poroelastic(u), {11, 21}, {disk}, 1, u)};
}

// The disk in a free surface that a fixed ring (32, or 31 on saturated
// ground) interrupts: single nodes at both edges of the ring.
model disk_and_fixed_ring(const scales& u, bool saturated) {
  const test::mesh_t m = with_ring(test::disk_on_halfspace(1.0, 10.0, 1, 3, false), 3, 1);
  if (saturated) return {scaled(m, u.length), impedance(poroelastic(u), {11, 21, 31, 21}, {test::kAllGiven4}, 1, u)};
  return {scaled(m, u.length), impedance(solid(u), {12, 22, 32, 22}, {test::kAllGiven3}, 1, u)};
}

// The bottom of water 1 deep (its free surface at z = 0): a piston of
// radius 1 whose normal motion is given (13 with the normal displacement
// given), in a bottom whose pressure is given zero out to 4.
model water_piston(const scales& u) {
  test::mesh_t m = test::disk_on_halfspace(1.0, 4.0, 1, 2, false);
  for (test::node_t& p : m.nodes) p.z = -1.0;
  test::model_desc d;
  d.a0 = {0.5};
  d.frre = 1.0 / u.length;
  d.media = test::water_media(u.modulus, 1.0, 0.0);
  d.domains = {{-1, -2}};  // normals down, out of the water
  d.contour_types = {13, 13};
  d.contour_values = {{{1, 0.0}, {0, 0.0}, {0, u.length}, {1, 0.0}}, test::kAllGiven4};
  d.alfa = test::impedance_signs(1);
  return {scaled(m, u.length), d};
}

// A vertical SH wave whose surface motion is 1 in a viscoelastic half-
// space, the disk a free-field boundary (33) in the free surface.
model free_field_patch(const scales& u) {
  test::model_desc d;
  d.a0 = {0.5};
  d.frre = 1.0 / u.length;
  d.media = solid(u, "1 SH 0.0 1\n");
  d.contour_types = {33, 22};
  d.alfa = test::impedance_signs(2);
  d.strata = "1\n1\n";
  return {scaled(test::disk_on_halfspace(1.0, 6.0, 1, 2, false), u.length), d};
}

// A hemispherical block of radius 1 (stiffer solid) flush with the
// surface of viscoelastic ground, loaded on its top by a uniform vertical
// traction (12, every traction given); its rim joins the top, the ground's
// free surface (22, out to 8) and the interface (7), which each domain
// lists first.
model loaded_block(const scales& u) {
  test::mesh_t m = test::disk_on_halfspace(1.0, 8.0, 1, 2, false);
  const test::mesh_t bowl = test::hemisphere_quarter(1.0, 0.0, 1);
  std::vector<int> id;
  for (const auto& p : bowl.nodes) {
    const int rim = p.z == 0.0 ? m.node_at(p.x, p.y, 0.0) : 0;
    id.push_back(rim != 0 ? rim : m.add_node(p.x, p.y, p.z));
  }
  const int first = static_cast<int>(m.elements.size()) + 1;
  for (auto e : bowl.elements) {
    for (int& k : e) k = id[static_cast<std::size_t>(k - 1)];
    m.elements.push_back(e);
  }
  m.contour_ranges.push_back({first, static_cast<int>(m.elements.size())});
  test::model_desc d;
  d.a0 = {0.5};
  d.frre = 1.0 / u.length;
  d.media = test::solid_media({{u.modulus, 1.0 / 3.0, 0.05, u.modulus}, {2 * u.modulus, 0.25, 0.05, u.modulus}});
  d.domains = {{-3, 2}, {3, 1}};
  d.contour_types = {12, 22, 7};
  d.contour_values = {{{1, 0.0}, {1, 0.0}, {1, -u.modulus}}};
  d.alfa = test::impedance_signs(1);
  return {scaled(m, u.length), d};
}

std::map<int, test::node_result> node_results(model m, const std::string& name) {
  m.desc.all_output_nodes = true;
  return test::run_model(m.mesh, m.desc, name);
}

// Each domain's contours listed in the reverse order.
model reversed(model m) {
  if (m.desc.domains.empty()) {
    m.desc.domains.resize(1);
    for (std::size_t c = m.mesh.contour_ranges.size(); c >= 1; --c) m.desc.domains[0].push_back(static_cast<int>(c));
  } else {
    for (auto& d : m.desc.domains) std::reverse(d.begin(), d.end());
  }
  return m;
}

// Every pair of contours that may share a node: the same boundary results
// (within 1e-9 of each column's largest) with every length times 1e3 and
// 1e-3, with the moduli and densities times 1e3, and with the contour
// lists reversed where the order is free.
TEST(SingleNodes, EveryAcceptedPairGivesOneAnswerInAnyUnitsAndOrder) {
  const struct {
    const char* name;
    model_of build;
    bool any_order;
  } cases[] = {
      {"rigid disk and free surface (12, 22), vertical", [](const scales& u) { return elastic_disk(u, 1); }, true},
      {"rigid disk and free surface (12, 22), horizontal", [](const scales& u) { return elastic_disk(u, 5); }, true},
      {"drained disk and drained surface (11, 21)", [](const scales& u) { return poroelastic_disk(u, false); }, true},
      {"impervious disk and drained surface (11, 21)", [](const scales& u) { return poroelastic_disk(u, true); }, true},
      {"fixed ring in a free surface (32, 22)", [](const scales& u) { return disk_and_fixed_ring(u, false); }, true},
      {"fixed ring in a drained surface (31, 21)", [](const scales& u) { return disk_and_fixed_ring(u, true); }, true},
      {"piston in a water bottom of given pressure (13, 13)", water_piston, true},
      {"loaded block: interface, loaded top, free surface (7, 12, 22)", loaded_block, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ref = node_results(c.build({}), "single_ref");
    for (const scales u : {scales{1e3, 1}, scales{1e-3, 1}, scales{1, 1e3}})
      test::expect_same_after_scaling(ref, node_results(c.build(u), "single_scaled"), u.length, u.modulus, 1e-9,
                                      "lengths x " + std::to_string(u.length) + ", moduli x " +
                                          std::to_string(u.modulus));
    if (c.any_order)
      test::expect_same_after_scaling(ref, node_results(reversed(c.build({})), "single_reversed"), 1, 1, 1e-9,
                                      "lists reversed");
  }
}

// A single rim node and a double one collocated at the same point write
// one equation: the surface's copy of the rim moves with the disk.  The
// impedances agree to their printed digits, vertical and horizontal, on the
// coarse and the 2 x 6 mesh of the disk.
TEST(SingleNodes, RigidDiskOnSingleRimNodesHasTheImpedanceOfDoubleNodes) {
  for (int motion : {1, 5})
    for (const auto [n, m] : {std::pair{1, 2}, std::pair{2, 6}}) {
      const model single = elastic_disk({}, motion, true, n, m), doubled = elastic_disk({}, motion, false, n, m);
      const cplx ks = test::vertical_impedance(single.mesh, single.desc, "single_disk");
      const cplx kd = test::vertical_impedance(doubled.mesh, doubled.desc, "double_disk");
      ASSERT_GT(std::abs(kd), 1.0);
      EXPECT_LT(std::abs(ks - kd), 2e-7 * std::abs(kd)) << "motion " << motion << ", " << n << " x " << m << ": " << ks
                                                        << " against " << kd;
    }
}

// The free-field patch (33, 22): the free field is the whole answer (the
// scattered field vanishes), so every node moves with the incident surface
// motion and the patch carries no traction, in any units and order.
TEST(SingleNodes, FreeFieldPatchMovesWithTheIncidentFieldInAnyUnitsAndOrder) {
  for (const scales u : {scales{}, scales{1e3, 1}, scales{1e-3, 1}, scales{1, 1e3}})
    for (bool reverse : {false, true}) {
      const model m = free_field_patch(u);
      const auto v = node_results(reverse ? reversed(m) : m, "single_free_field");
      ASSERT_EQ(v.size(), m.mesh.nodes.size());
      double u_off = 0, t_off = 0;
      for (const auto& [n, r] : v)
        for (std::size_t k = 0; k < 3; ++k) {
          u_off = std::max(u_off, std::abs(r.u[k] - (k == 1 ? 1.0 : 0.0)));
          t_off = std::max(t_off, std::abs(r.t[k]) * u.length / u.modulus);
        }
      EXPECT_LT(u_off, 1e-8) << "lengths x " << u.length << ", moduli x " << u.modulus << (reverse ? ", reversed" : "");
      EXPECT_LT(t_off, 1e-8) << "lengths x " << u.length << ", moduli x " << u.modulus << (reverse ? ", reversed" : "");
    }
}

}  // namespace
}  // namespace zk
