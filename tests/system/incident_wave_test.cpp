// Whole runs of incident plane waves on flat ground with no structure (a
// half-space, or a layer over a half-space): the computed motion is the free
// field (the scattered field vanishes).  The free field meets the discrete
// equations exactly -- it carries no traction on the free surface, and its
// terms use the same element blocks as the unknowns -- so the agreement is
// to rounding, whatever the truncation of the mesh.  The free field is
// formed here from the plane waves and their reflection at the
// traction-free surface, then reduced to the part with the symmetry of the
// quarter model.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <fstream>
#include <string>
#include <vector>

#include "system/run_files.hpp"

namespace zk {
namespace {

using cplx = std::complex<double>;
using vec3 = std::array<cplx, 3>;
const cplx I(0.0, 1.0);

struct elastic_medium {
  double g = 1.0, nu = 0.25, damping = 0.05, rho = 1.0;
  cplx mu() const { return g * cplx(1.0, 2.0 * damping); }
  cplx lambda() const { return 2.0 * mu() * nu / (1.0 - 2.0 * nu); }
  cplx ks(double w) const { return w * std::sqrt(rho / mu()); }
  cplx kp(double w) const { return w * std::sqrt(rho / (lambda() + 2.0 * mu())); }
};

// Vertical wave number of a wave reflected downwards with horizontal wave
// number xi: the root of k^2 - xi^2 that decays (or at least does not grow)
// with depth.
cplx downward_root(cplx k, cplx xi) {
  cplx s = std::sqrt(k * k - xi * xi);
  if (s.imag() > 0 || (s.imag() == 0 && s.real() < 0)) s = -s;
  return s;
}

// Surface motion (along the horizontal direction of propagation, vertical)
// of a P wave (polarised along its direction of travel) or an SV wave
// (polarised along (sin theta, -cos theta)) of unit amplitude arriving at
// angle theta from the horizontal, with the P and SV waves it reflects:
// their amplitudes make the normal and shear stresses of the surface vanish.
std::array<cplx, 2> reflected_surface_motion(const elastic_medium& m, double w, double theta, bool p_wave) {
  const cplx kp = m.kp(w), ks = m.ks(w), mu = m.mu(), la = m.lambda();
  const cplx k_in = p_wave ? kp : ks;
  const cplx xi = k_in * std::cos(theta), eta_in = k_in * std::sin(theta);
  const cplx eta_p = downward_root(kp, xi), eta_s = downward_root(ks, xi);
  struct wave {
    cplx kh, kz, dh, dz;  // wave vector and polarisation, horizontal and vertical parts
  };
  const wave inc = p_wave ? wave{xi, eta_in, xi / kp, eta_in / kp}
                          : wave{xi, eta_in, cplx(std::sin(theta)), cplx(-std::cos(theta))};
  const wave refl_p{xi, -eta_p, xi / kp, -eta_p / kp}, refl_s{xi, -eta_s, eta_s / ks, xi / ks};
  // Stresses zz and zh of exp(-i k.x) d at the surface.
  auto szz = [&](const wave& v) { return -I * (la * (v.kh * v.dh + v.kz * v.dz) + 2.0 * mu * v.kz * v.dz); };
  auto szh = [&](const wave& v) { return -I * mu * (v.kz * v.dh + v.kh * v.dz); };
  // B szz(P) + C szz(S) = -szz(inc), likewise for szh.
  const cplx a11 = szz(refl_p), a12 = szz(refl_s), a21 = szh(refl_p), a22 = szh(refl_s);
  const cplx b1 = -szz(inc), b2 = -szh(inc), det = a11 * a22 - a12 * a21;
  const cplx amp_p = (b1 * a22 - a12 * b2) / det, amp_s = (a11 * b2 - a21 * b1) / det;
  return {inc.dh + amp_p * refl_p.dh + amp_s * refl_s.dh, inc.dz + amp_p * refl_p.dz + amp_s * refl_s.dz};
}

// Surface motion (along the direction of propagation, vertical) of a
// Rayleigh wave whose horizontal surface motion is 1, and its wave number.
// The speed ratio gamma = cR/cS is the root of (2 - g^2)^2 =
// 4 sqrt(1 - g^2) sqrt(1 - (cS/cP)^2 g^2), found by bisection; the wave is a
// P part and an SV part decaying with depth as exp(kR e z), e = eP or eS,
// in the proportion that frees the surface of shear.
std::pair<std::array<cplx, 2>, cplx> rayleigh_surface_motion(const elastic_medium& m, double w) {
  const double r2 = (1 - 2 * m.nu) / (2 - 2 * m.nu);
  auto rayleigh = [&](double g) {
    return (2 - g * g) * (2 - g * g) - 4 * std::sqrt(1 - g * g) * std::sqrt(1 - r2 * g * g);
  };
  double lo = 0.5, hi = 0.999;  // rayleigh(lo) < 0 < rayleigh(hi)
  for (int it = 0; it < 100; ++it) (rayleigh(0.5 * (lo + hi)) < 0 ? lo : hi) = 0.5 * (lo + hi);
  const double g = 0.5 * (lo + hi), es = std::sqrt(1 - g * g), ep = std::sqrt(1 - r2 * g * g);
  // Shear stress of the P part (polarisation (1, i eP)) and of the SV part
  // ((1, i / eS)), per unit amplitude: -i mu kR (2 i eP) and -i mu kR i (eS + 1/eS).
  const cplx shear_p = 2.0 * ep, shear_s = es + 1.0 / es;
  const cplx amp_p = shear_s / (shear_s - shear_p), amp_s = -shear_p / (shear_s - shear_p);
  return {{1.0, amp_p * I * ep + amp_s * I / es}, m.ks(w) / g};
}

struct wave_case {
  std::string type;       // "SH", "P", "SV" or "R"
  bool vertical;          // through the strata, or oblique in a half-space
  std::vector<std::array<double, 2>> angles;  // theta, phi in degrees, one pair per hypothesis
  int symmetry;           // signs of the motion of this impedance type
};

// Free-field surface displacement at (x, y) of the last hypothesis, before
// the symmetry reduction.
vec3 free_field(const wave_case& c, const elastic_medium& m, double w, double x, double y) {
  if (c.vertical) return c.type == "SH" ? vec3{0.0, 1.0, 0.0} : vec3{0.0, 0.0, 1.0};
  const double theta = c.angles.back()[0] * M_PI / 180, phi = c.angles.back()[1] * M_PI / 180;
  const double hx = std::sin(phi), hy = std::cos(phi);  // horizontal direction of propagation
  if (c.type == "SH") {
    const cplx phase = std::exp(-I * m.ks(w) * std::cos(theta) * (hx * x + hy * y));
    return {std::cos(phi) * phase, -std::sin(phi) * phase, 0.0};  // unit amplitude at the surface
  }
  if (c.type == "R") {
    const auto [s, kr] = rayleigh_surface_motion(m, w);
    const cplx phase = std::exp(-I * kr * (hx * x + hy * y));
    return {s[0] * hx * phase, s[0] * hy * phase, s[1] * phase};
  }
  const bool p_wave = c.type == "P";
  const cplx phase = std::exp(-I * (p_wave ? m.kp(w) : m.ks(w)) * std::cos(theta) * (hx * x + hy * y));
  const auto s = reflected_surface_motion(m, w, theta, p_wave);
  return {s[0] * hx * phase, s[0] * hy * phase, s[1] * phase};
}

// The part of a field with the symmetry of the signs alfa: the mean of the
// field and its three mirror images, each carrying its signs.
vec3 symmetric_part(const wave_case& c, const elastic_medium& m, double w, double x, double y,
                    const std::array<std::array<double, 4>, 2>& alfa) {
  vec3 sum{};
  for (int sx : {1, -1})
    for (int sy : {1, -1}) {
      const vec3 u = free_field(c, m, w, sx * x, sy * y);
      for (std::size_t k = 0; k < 3; ++k)
        sum[k] += 0.25 * u[k] * (sy < 0 ? alfa[0][k] : 1.0) * (sx < 0 ? alfa[1][k] : 1.0);
    }
  return sum;
}

TEST(IncidentWaveRuns, FreeSurfaceMovesWithTheFreeField) {
  const elastic_medium m;
  const double w = 0.8;
  const auto mesh = test::flat_square(4.0, 3);
  const wave_case cases[] = {
      {"SH", true, {}, 2},
      {"P", true, {}, 1},
      {"SH", false, {{60.0, 30.0}}, 5},
      {"P", false, {{70.0, 0.0}, {45.0, 20.0}}, 2},
      {"SV", false, {{75.0, 10.0}}, 2},
      {"SV", false, {{40.0, 0.0}}, 1},  // beyond the critical angle: the reflected P wave is evanescent
      {"R", false, {{90.0, 30.0}}, 2},
  };
  for (const auto& c : cases) {
    std::ostringstream wave;
    wave.precision(17);
    wave << c.angles.size() + (c.vertical ? 1 : 0) << " " << c.type << " 0.0 " << (c.vertical ? 1 : 0) << "\n";
    for (std::size_t h = 0; h < c.angles.size(); ++h) wave << h + 1 << " " << c.angles[h][0] << " " << c.angles[h][1] << "\n";
    test::model_desc desc;
    desc.a0 = {w};
    desc.media = test::solid_media(m.g, m.nu, m.damping, m.rho, wave.str());
    desc.contour_types = {22, 22};
    desc.alfa = test::impedance_signs(c.symmetry);
    desc.strata = "1\n1\n";
    desc.all_output_nodes = true;
    const auto v = test::run_model(mesh, desc, "wave");
    ASSERT_EQ(v.size(), mesh.nodes.size());
    double worst = 0, largest = 0;
    for (const auto& [n, r] : v) {
      const vec3 expected = symmetric_part(c, m, w, r.x, r.y, desc.alfa);
      for (std::size_t k = 0; k < 3; ++k) {
        worst = std::max(worst, std::abs(r.u[k] - expected[k]));
        largest = std::max(largest, std::abs(expected[k]));
      }
    }
    // The Rayleigh speed of the program is a closed-form approximation
    // (about 1e-7 relative), which the surface motion amplifies.
    EXPECT_LT(worst, c.type == "R" ? 1e-5 : 1e-8) << c.type << (c.vertical ? " vertical" : " oblique");
    EXPECT_GT(largest, 0.5) << c.type;
  }
}

// A layer of thickness h over a half-space, both meshed as flat quarter
// squares (the free surface and the interface): a vertical wave whose surface
// motion is 1 moves the interface by cos(k1 h), k1 the wave number of the
// layer, and the layer's traction there (outward normal pointing down) is
// -M1 k1 sin(k1 h), M1 the shear modulus (SH) or the P-wave modulus (P).
// The same holds for the layer alone when its base is a free-field boundary
// (the base moves with the incident field, its traction is solved for).
TEST(IncidentWaveRuns, LayerOverAHalfSpaceMovesWithTheLayeredFreeField) {
  const elastic_medium layer{1.0, 0.25, 0.05, 1.0}, base{4.0, 0.3, 0.02, 1.2};
  const double w = 1.0, h = 1.0;
  const auto surface = test::flat_square(3.0, 3);
  auto mesh = surface;
  test::append_lowered(mesh, surface, h);
  for (const auto& [type, free_field_base] : {std::pair<std::string, bool>{"SH", false}, {"P", false}, {"SH", true}}) {
    const std::size_t axis = type == "SH" ? 1 : 2;
    auto domain = [&](const elastic_medium& e, double top) {
      std::ostringstream wave;
      wave << "1 " << type << " " << top << " 1\n";
      return test::solid_domain{e.g, e.nu, e.damping, e.rho, wave.str()};
    };
    test::model_desc desc;
    desc.a0 = {w};
    if (free_field_base) {
      desc.media = test::solid_media({domain(layer, 0.0)});
      desc.domains = {{1, -2}};
      desc.contour_types = {22, 33};
      desc.strata = "1\n1\n";
    } else {
      desc.media = test::solid_media({domain(layer, 0.0), domain(base, -h)});
      desc.domains = {{1, -2}, {2}};
      desc.contour_types = {22, 7};
      desc.strata = "2\n1 2\n";
    }
    desc.alfa = test::impedance_signs(type == "SH" ? 2 : 1);
    desc.all_output_nodes = true;
    const auto v = test::run_model(mesh, desc, "layer");
    ASSERT_EQ(v.size(), mesh.nodes.size());
    const cplx k1 = type == "SH" ? layer.ks(w) : layer.kp(w);
    const cplx m1 = type == "SH" ? layer.mu() : layer.lambda() + 2.0 * layer.mu();
    double worst = 0;
    for (const auto& [n, r] : v) {
      const bool on_surface = n <= static_cast<int>(surface.nodes.size());
      const cplx u = on_surface ? 1.0 : std::cos(k1 * h), t = on_surface ? 0.0 : -m1 * k1 * std::sin(k1 * h);
      for (std::size_t k = 0; k < 3; ++k) {
        worst = std::max(worst, std::abs(r.u[k] - (k == axis ? u : 0.0)));
        worst = std::max(worst, std::abs(r.t[k] - (k == axis ? t : 0.0)));
      }
    }
    EXPECT_LT(worst, 1e-8) << type << (free_field_base ? " over a free-field base" : " over a half-space");
  }
}

// A hemispherical inclusion of radius a flush with the ground surface, of
// the soil's own material, both domains hit by one vertical SH wave whose
// surface motion is 1: the ground moves with the free field, u_y =
// cos(ks z), on the inclusion's top, the surface around it and the bowl
// between them.  Contour 1 is the inclusion's top (a quarter disk), 2 the
// surface around it, 3 the bowl: the interface, its normals pointing into
// the soil.  With double nodes every contour has its own nodes on the rim;
// with single nodes the three share them, and a rim node carries the
// unknowns of the contour that the domains' lists reach first.
struct flush_inclusion {
  test::mesh_t mesh;
  test::model_desc desc;
  flush_inclusion(bool single_rim, std::vector<std::vector<int>> domains) {
    mesh = test::disk_on_halfspace(1.0, 4.0, 1, 3, !single_rim);
    const test::mesh_t bowl = test::hemisphere_quarter(1.0, 0.0, 1);
    std::vector<int> id;
    for (const auto& p : bowl.nodes)
      id.push_back(single_rim && p.z == 0.0 ? mesh.node_at(p.x, p.y, p.z) : mesh.add_node(p.x, p.y, p.z));
    const int first = static_cast<int>(mesh.elements.size()) + 1;
    for (auto e : bowl.elements) {
      for (int& k : e) k = id[static_cast<std::size_t>(k - 1)];
      mesh.elements.push_back(e);
    }
    mesh.contour_ranges.push_back({first, static_cast<int>(mesh.elements.size())});
    const test::solid_domain soil{1.0, 0.25, 0.05, 1.0, "1 SH 0.0 1\n"};
    desc.a0 = {0.5};
    desc.media = test::solid_media({soil, soil});
    desc.domains = std::move(domains);
    desc.contour_types = {22, 22, 7};
    desc.alfa = test::impedance_signs(2);
    desc.strata = "2\n1 2\n";  // the inclusion as a stratum of no thickness: the same field
    desc.all_output_nodes = true;
  }
};

TEST(IncidentWaveRuns, InclusionOfTheSoilsMaterialMovesWithTheFreeFieldOrIsRefused) {
  const elastic_medium soil{1.0, 0.25, 0.05, 1.0};
  const cplx ks = soil.ks(0.5);
  auto worst_error = [&](const flush_inclusion& m, const std::string& name) {
    const auto v = test::run_model(m.mesh, m.desc, name);
    EXPECT_EQ(v.size(), m.mesh.nodes.size()) << name;
    double worst = 0;
    for (const auto& [n, r] : v)
      for (std::size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(r.u[k] - (k == 1 ? std::cos(ks * r.z) : 0.0)));
    return worst;
  };
  // Sound: every contour with its own rim nodes, or single rim nodes whose
  // unknowns are those of the interface (the displacements first, which
  // the two free surfaces use) and whose equations each domain writes
  // through the interface, on its own side.
  EXPECT_LT(worst_error(flush_inclusion(false, {{2, -3}, {1, 3}}), "inclusion_double"), 1e-4);
  EXPECT_LT(worst_error(flush_inclusion(true, {{-3, 2}, {3, 1}}), "inclusion_single"), 1e-4);

  // Refused before the numbering: the soil's surface numbers the rim nodes
  // with its three displacements, where the bowl writes six unknowns (the
  // rim collocated inside the surface elements, this once ran to its end
  // 6% off the free field); or the inclusion collocates them through its
  // top, in the rows of the soil's equations.
  auto item = test::free_int;
  auto message = [&](int node, int c0, int t0, int c, int t, const std::string& reason) {
    return " ERROR EN FICHERO DE ENTRADA, NODO COMPARTIDO: NODO =" + item(node) + " CONTORNO =" + item(c0) + " ICON =" +
           item(t0) + " Y CONTORNO =" + item(c) + " ICON =" + item(t) + " " + reason;
  };
  const std::string interface_first = " SOLUCION: LISTE LA INTERFAZ LA PRIMERA EN CADA DOMINIO";
  struct refused_case {
    std::vector<std::vector<int>> domains;
    bool moved;
    int c0, t0, c, t;
    std::string reason;
  } cases[] = {
      {{{2, -3}, {1, 3}}, true, 2, 22, 3, 7, "NO LE DAN LAS MISMAS INCOGNITAS" + interface_first},
      {{{-3, 2}, {1, 3}}, false, 3, 7, 1, 22, "NO LE DAN FILAS PROPIAS AL DOMINIO" + item(2) + interface_first},
  };
  for (const auto& c : cases) {
    flush_inclusion m(true, c.domains);
    // One line for each rim node, in the order of their numbers.
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < m.mesh.nodes.size(); ++k) {
      const test::node_t p = m.mesh.nodes[k];
      if (p.z != 0.0 || std::abs(std::hypot(p.x, p.y) - 1.0) > 1e-9) continue;
      const int n = static_cast<int>(k) + 1;
      lines.push_back(message(n, c.c0, c.t0, c.c, c.t, c.reason));
      if (c.moved)
        for (int contour : {2, 1}) m.desc.moved_points.push_back({n, m.mesh.element_of(contour, n)});
    }
    test::expect_refused(m.mesh, m.desc, "inclusion_refused", lines);
  }
}

}  // namespace
}  // namespace zk
