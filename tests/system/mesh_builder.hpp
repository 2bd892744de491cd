// Builders of small whole-model input files for end-to-end runs: quarter
// models (x >= 0, y >= 0, completed by the mirror images) meshed with 9-node
// quadrilaterals -- a rigid disk on the surface of a half-space, flat
// surfaces and interfaces, spheres and bowls -- and the input files of such
// models.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zk::test {

struct node_t {
  double x, y, z;
};

// A boundary mesh under construction: nodes, 9-node elements grouped in
// contours.
struct mesh_t {
  std::vector<node_t> nodes;                        // node k at index k-1
  std::vector<std::array<int, 9>> elements;         // element e at index e-1
  std::vector<std::pair<int, int>> contour_ranges;  // first, last element

  int add_node(double x, double y, double z) {
    nodes.push_back({x, y, z});
    return static_cast<int>(nodes.size());
  }
  // The node at (x, y, z) within 1e-9, the lowest such, or 0.
  int node_at(double x, double y, double z) const {
    for (std::size_t k = 0; k < nodes.size(); ++k)
      if (std::hypot(nodes[k].x - x, nodes[k].y - y, nodes[k].z - z) < 1e-9) return static_cast<int>(k) + 1;
    return 0;
  }
  // The first element of contour c that holds node n, or 0.
  int element_of(int c, int n) const {
    const auto [a, b] = contour_ranges[static_cast<std::size_t>(c - 1)];
    for (int e = a; e <= b; ++e)
      for (int k : elements[static_cast<std::size_t>(e - 1)])
        if (k == n) return e;
    return 0;
  }
  // Adds the elements of a structured (2 ni + 1) x (2 nj + 1) node grid,
  // id(i, j) giving the node numbers; corners run (i, j), (i+2, j),
  // (i+2, j+2), (i, j+2), so the normal is d/di x d/dj.
  template <class Id>
  void add_grid(int ni, int nj, Id id) {
    const int first = static_cast<int>(elements.size()) + 1;
    for (int bj = 0; bj < nj; ++bj)
      for (int bi = 0; bi < ni; ++bi) {
        const int i = 2 * bi, j = 2 * bj;
        elements.push_back({id(i, j), id(i + 1, j), id(i + 2, j), id(i + 2, j + 1), id(i + 2, j + 2),
                            id(i + 1, j + 2), id(i, j + 2), id(i, j + 1), id(i + 1, j + 1)});
      }
    contour_ranges.push_back({first, static_cast<int>(elements.size())});
  }
};

// Quarter model (x >= 0, y >= 0) of a disk of radius a on the surface
// z = 0 of a half-space, with the free surface out to radius r_out.  The
// disk is an O-grid: an inner square of half-side a/2 (n x n elements) and
// a band of 2n x n elements joining the square's sides to the rim, so that
// every element corner has an angle well away from 0 and 180 degrees and
// the normal is defined at every node.  The free surface is a ring of
// 2n x m elements graded geometrically outwards.  Elements shrink towards
// the rim, where the tractions under a rigid foundation are singular.
// Contour 1: the disk; contour 2: the free surface.  Normals point up, out
// of the half-space.  With double_rim the free surface starts at its own
// nodes on the rim (a double node pair at every rim point), so that a
// displacement given on the disk and a traction given on the free surface
// never share a node.
inline mesh_t disk_on_halfspace(double a, double r_out, int n, int m, bool double_rim = true) {
  mesh_t mesh;
  const int nn = 2 * n;
  const double b = 0.5 * a;
  auto on_axis = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
  std::map<std::pair<int, int>, int> square;
  for (int j = 0; j <= nn; ++j)
    for (int i = 0; i <= nn; ++i) square[{i, j}] = mesh.add_node(b * i / nn, b * j / nn, 0.0);
  mesh.add_grid(n, n, [&](int i, int j) { return square.at({i, j}); });

  // Band: arc index s from the x axis to the y axis (4n + 1 nodes), radial
  // index t from the square's side (t = 0) to the rim (t = 2n).
  const int ns = 2 * nn;
  auto side_node = [&](int s) { return s <= nn ? square.at({nn, s}) : square.at({ns - s, nn}); };
  std::map<std::pair<int, int>, int> band;
  std::vector<int> rim;
  for (int s = 0; s <= ns; ++s) {
    const node_t q = mesh.nodes[static_cast<std::size_t>(side_node(s) - 1)];
    const double th = 0.5 * M_PI * s / ns;
    const double cx = on_axis(a * std::cos(th)), cy = on_axis(a * std::sin(th));
    band[{0, s}] = side_node(s);
    for (int t = 1; t <= nn; ++t) {
      const double f = 1.0 - std::pow(1.0 - double(t) / nn, 1.5);
      band[{t, s}] = mesh.add_node(on_axis((1 - f) * q.x + f * cx), on_axis((1 - f) * q.y + f * cy), 0.0);
    }
    rim.push_back(band.at({nn, s}));
  }
  mesh.add_grid(n, 2 * n, [&](int t, int s) { return band.at({t, s}); });
  mesh.contour_ranges.pop_back();
  mesh.contour_ranges.back().second = static_cast<int>(mesh.elements.size());

  // Radii of the ring nodes: element ends growing geometrically from the
  // radial size of the band's last element, midside nodes halfway.
  std::vector<double> rad(static_cast<std::size_t>(2 * m + 1));
  const double h0 = (a - b) * std::pow(2.0 / nn, 1.5);
  double q = 1.5;
  for (int it = 0; it < 200; ++it) q = std::pow(1.0 + (r_out - a) * (q - 1.0) / h0, 1.0 / m);
  for (int k = 0; k <= m; ++k) rad[static_cast<std::size_t>(2 * k)] = a + h0 * (std::pow(q, k) - 1.0) / (q - 1.0);
  for (int k = 0; k < m; ++k)
    rad[static_cast<std::size_t>(2 * k + 1)] = 0.5 * (rad[static_cast<std::size_t>(2 * k)] + rad[static_cast<std::size_t>(2 * k + 2)]);
  std::map<std::pair<int, int>, int> ring;
  for (int s = 0; s <= ns; ++s) {
    const node_t p = mesh.nodes[static_cast<std::size_t>(rim[static_cast<std::size_t>(s)] - 1)];
    ring[{0, s}] = double_rim ? mesh.add_node(p.x, p.y, p.z) : rim[static_cast<std::size_t>(s)];
    for (int j = 1; j <= 2 * m; ++j) {
      const double f = rad[static_cast<std::size_t>(j)] / a;
      ring[{j, s}] = mesh.add_node(p.x * f, p.y * f, 0.0);
    }
  }
  // Radial index first, arc index second: d/dr x d/dtheta points up.
  mesh.add_grid(m, 2 * n, [&](int j, int s) { return ring.at({j, s}); });
  return mesh;
}

// Quarter (x >= 0, y >= 0) of a flat square surface z = 0 of half-side
// `side`, n x n equal elements, normals up: one contour.  Unlike the
// quarter disk, no element has a straight angle at a corner, so the normal
// is defined at every node.
inline mesh_t flat_square(double side, int n) {
  mesh_t mesh;
  const double h = side / (2 * n);
  std::vector<int> id;
  for (int j = 0; j <= 2 * n; ++j)
    for (int i = 0; i <= 2 * n; ++i) id.push_back(mesh.add_node(i * h, j * h, 0.0));
  mesh.add_grid(n, n, [&](int i, int j) { return id[static_cast<std::size_t>(j * (2 * n + 1) + i)]; });
  return mesh;
}

// Appends a copy of `part` moved down by depth, its contours after those
// of the mesh.
inline void append_lowered(mesh_t& mesh, const mesh_t& part, double depth) {
  const int node0 = static_cast<int>(mesh.nodes.size()), elem0 = static_cast<int>(mesh.elements.size());
  for (const auto& p : part.nodes) mesh.add_node(p.x, p.y, p.z - depth);
  for (auto e : part.elements) {
    for (int& k : e) k += node0;
    mesh.elements.push_back(e);
  }
  for (auto [a, b] : part.contour_ranges) mesh.contour_ranges.push_back({a + elem0, b + elem0});
}

// Turns every element so that its normal d/di x d/dj (at the centre node,
// from the corner nodes) points away from the point (cx, cy, cz).
inline void orient_outward(mesh_t& mesh, double cx, double cy, double cz) {
  auto at = [&](int k) { return mesh.nodes[static_cast<std::size_t>(k - 1)]; };
  for (auto& e : mesh.elements) {
    const node_t p1 = at(e[0]), p3 = at(e[2]), p7 = at(e[6]), p9 = at(e[8]);
    const double u[3] = {p3.x - p1.x, p3.y - p1.y, p3.z - p1.z}, v[3] = {p7.x - p1.x, p7.y - p1.y, p7.z - p1.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    if (n[0] * (p9.x - cx) + n[1] * (p9.y - cy) + n[2] * (p9.z - cz) < 0)
      e = {e[0], e[7], e[6], e[5], e[4], e[3], e[2], e[1], e[8]};
  }
}

// Quarter (x >= 0, y >= 0) of the sphere of radius a centred at (0, 0, zc),
// one contour with outward normals: the central projection of a cube whose
// faces carry 2n x 2n elements of equal angle.  The mirror images in x = 0
// and y = 0 complete the sphere.
inline mesh_t sphere_quarter(double a, double zc, int n) {
  mesh_t mesh;
  std::map<std::array<long long, 3>, int> at;
  auto node = [&](double cx, double cy, double cz) {
    const double s = a / std::sqrt(cx * cx + cy * cy + cz * cz);
    const std::array<long long, 3> key = {std::llround(cx * 1e9), std::llround(cy * 1e9), std::llround(cz * 1e9)};
    auto it = at.find(key);
    if (it != at.end()) return it->second;
    return at[key] = mesh.add_node(cx * s, cy * s, zc + cz * s);
  };
  // Cube coordinate of grid line i, i = -2n..2n across a whole face.
  auto c = [&](int i) { return i == 0 ? 0.0 : std::tan(M_PI / 4 * i / (2.0 * n)); };
  mesh.add_grid(n, 2 * n, [&](int i, int j) { return node(1.0, c(i), c(j - 2 * n)); });  // face x = 1
  mesh.add_grid(n, 2 * n, [&](int i, int j) { return node(c(i), 1.0, c(j - 2 * n)); });  // face y = 1
  mesh.add_grid(n, n, [&](int i, int j) { return node(c(i), c(j), 1.0); });             // face z = 1
  mesh.add_grid(n, n, [&](int i, int j) { return node(c(i), c(j), -1.0); });            // face z = -1
  orient_outward(mesh, 0.0, 0.0, zc);
  mesh.contour_ranges = {{1, static_cast<int>(mesh.elements.size())}};
  return mesh;
}

// Concentric quarter spheres about (0, 0, zc): radius 2a, coarse
// (contour 1), and radius a with n x n-element faces (contour 2).
inline mesh_t concentric_spheres(double a, double zc, int n) {
  mesh_t mesh = sphere_quarter(2 * a, zc, 1);
  append_lowered(mesh, sphere_quarter(a, zc, n), 0.0);
  return mesh;
}

// The lower half (z <= zc) of sphere_quarter(a, zc, n): a bowl whose rim
// lies in the plane z = zc.
inline mesh_t hemisphere_quarter(double a, double zc, int n) {
  const mesh_t sphere = sphere_quarter(a, zc, n);
  mesh_t bowl;
  std::map<int, int> renumbered;
  for (const auto& e : sphere.elements) {
    if (sphere.nodes[static_cast<std::size_t>(e[8] - 1)].z > zc) continue;
    std::array<int, 9> f{};
    for (std::size_t k = 0; k < 9; ++k) {
      auto it = renumbered.find(e[k]);
      if (it == renumbered.end()) {
        const node_t p = sphere.nodes[static_cast<std::size_t>(e[k] - 1)];
        it = renumbered.emplace(e[k], bowl.add_node(p.x, p.y, p.z)).first;
      }
      f[k] = it->second;
    }
    bowl.elements.push_back(f);
  }
  bowl.contour_ranges = {{1, static_cast<int>(bowl.elements.size())}};
  return bowl;
}

// The quarter mesh q completed by its mirror images in x = 0 (across_x0)
// and in y = 0 (across_y0): a half or a whole mesh of the same elements.
// Each contour keeps its number and gathers its elements followed by their
// images; a node lying on a mirror's plane is shared by the element and its
// image there (nodes that merely coincide, such as the double nodes of a
// rim, stay apart), and an image in one plane has its node order reversed,
// so that every normal stays on its side of the surface.
inline mesh_t mirrored(const mesh_t& q, bool across_x0, bool across_y0) {
  struct reflection {
    int sx, sy;
  };
  std::vector<reflection> images = {{1, 1}};
  if (across_x0) images.push_back({-1, 1});
  if (across_y0) images.push_back({1, -1});
  if (across_x0 && across_y0) images.push_back({-1, -1});
  mesh_t m;
  m.nodes = q.nodes;
  std::map<std::array<int, 3>, int> image_node;  // (node, sx, sy) -> node of that image
  auto node_in = [&](int k, reflection r) {
    const node_t p = q.nodes[static_cast<std::size_t>(k - 1)];
    const int sx = std::fabs(p.x) < 1e-12 ? 1 : r.sx, sy = std::fabs(p.y) < 1e-12 ? 1 : r.sy;
    if (sx == 1 && sy == 1) return k;
    auto it = image_node.find({k, sx, sy});
    if (it != image_node.end()) return it->second;
    return image_node[{k, sx, sy}] = m.add_node(sx * p.x, sy * p.y, p.z);
  };
  for (auto [a, b] : q.contour_ranges) {
    const int first = static_cast<int>(m.elements.size()) + 1;
    for (reflection r : images)
      for (int e = a; e <= b; ++e) {
        std::array<int, 9> f = q.elements[static_cast<std::size_t>(e - 1)];
        for (int& k : f) k = node_in(k, r);
        if (r.sx * r.sy < 0) f = {f[0], f[7], f[6], f[5], f[4], f[3], f[2], f[1], f[8]};
        m.elements.push_back(f);
      }
    m.contour_ranges.push_back({first, static_cast<int>(m.elements.size())});
  }
  return m;
}

// The mesh moved by (dx, dy) in plan.
inline mesh_t moved(mesh_t m, double dx, double dy) {
  for (auto& p : m.nodes) p.x += dx, p.y += dy;
  return m;
}

// Symmetry signs (row 1: mirror in y = 0, row 2: mirror in x = 0) of the
// field of each impedance motion of a foundation symmetric about both planes.
inline std::array<std::array<double, 4>, 2> impedance_signs(int iproblemtype) {
  const std::array<double, 4> sym_y = {1, -1, 1, 1}, anti_y = {-1, 1, -1, -1};
  const std::array<double, 4> sym_x = {-1, 1, 1, 1}, anti_x = {1, -1, -1, -1};
  switch (iproblemtype) {
    case 1: return {sym_y, sym_x};   // vertical
    case 2: return {anti_y, sym_x};  // along y
    case 3: return {anti_y, sym_x};  // rocking about x
    case 4: return {anti_y, anti_x}; // torsion
    case 5: return {sym_y, anti_x};  // along x
    case 6: return {sym_y, anti_x};  // rocking about y
  }
  return {sym_y, sym_x};
}

struct impedance_run {
  double g = 1.0, nu = 0.25, damping = 0.0, rho = 1.0;
  std::vector<double> a0 = {0.01};
  double frre = 1.0;  // circular frequency = a0 * frre
  int iproblemtype = 1;
  double restatica = 1.0;
};

// What the first contour of a surface model carries and what is printed.
struct surface_loading {
  int iproblemtype = 0;              // 0: ordinary run, 1..6: impedance motion
  std::array<int, 3> kode = {0, 0, 0};
  std::array<double, 3> value = {0, 0, 0};
  std::array<std::array<double, 4>, 2> alfa = impedance_signs(1);
  std::vector<int> output_nodes;
};

// Everything of a whole-model input file beyond the mesh: the domains and
// their contours, the contour types and boundary values, the symmetry
// signs, the incident wave and the output selection.
struct model_desc {
  std::vector<double> a0 = {0.01};
  double frre = 1.0;
  std::string media;  // medium-type and medium records of every domain (see the helpers below)
  // Signed contour list of each domain; empty: one domain bounded by every
  // contour, as meshed.
  std::vector<std::vector<int>> domains;
  std::vector<int> contour_types;    // one per contour of the mesh
  // (code, value) records of the components of each boundary contour
  // (types 11 to 15); empty for the other types.
  std::vector<std::vector<std::pair<int, std::complex<double>>>> contour_values;
  std::array<std::array<double, 4>, 2> alfa = impedance_signs(1);
  // (node, element): the node is collocated inside the element.
  std::vector<std::pair<int, int>> moved_points;
  std::string strata;             // strata records, present with an incident wave
  std::string problem = "0\n";    // problem type, with the impedance records when above 0
  bool all_output_nodes = false;  // output node count -1: every mesh node
  std::vector<int> output_nodes;
  int nnmax = 0;                  // node bound; 0: the mesh's node count (raise it for load-line nodes)
  std::string load_lines = "0\n";  // load-line mode and its records (pile_decks.hpp writes piles)
  std::string loads;              // records after the output nodes: known loads or point source
  struct internal_point {
    int domain;
    double x, y, z;
  };
  std::vector<internal_point> internal_points;
};

// A plain viscoelastic domain, with the incident-wave records that follow
// its medium record when it carries a wave.
struct solid_domain {
  double g = 1.0, nu = 0.25, damping = 0.0, rho = 1.0;
  std::string wave;
};

// Medium-type and medium records of plain viscoelastic domains 1, 2, ...
inline std::string solid_media(const std::vector<solid_domain>& domains) {
  std::ostringstream f;
  f.precision(17);
  for (std::size_t d = 1; d <= domains.size(); ++d) f << d << " 2\n";
  for (std::size_t d = 1; d <= domains.size(); ++d) {
    const auto& s = domains[d - 1];
    f << d << " 0\n"
      << d << " " << s.g << " " << s.nu << " " << s.damping << " " << s.rho << " " << (s.wave.empty() ? 0 : 1) << "\n"
      << s.wave;
  }
  return f.str();
}

inline std::string solid_media(double g, double nu, double damping, double rho, const std::string& wave = "") {
  return solid_media({{g, nu, damping, rho, wave}});
}

// Plain water of density rof and wave speed cw, free surface at z = zsl.
inline std::string water_media(double rof, std::complex<double> cw, double zsl) {
  std::ostringstream f;
  f.precision(17);
  f << "1 3\n1 0\n1 " << rof << " " << cw.real() << " " << cw.imag() << " " << zsl << "\n";
  return f.str();
}

inline std::string model_input(const mesh_t& mesh, const model_desc& m) {
  std::ostringstream f;
  f.precision(17);
  std::vector<std::vector<int>> domains = m.domains;
  if (domains.empty()) {
    domains.resize(1);
    for (std::size_t c = 0; c < mesh.contour_ranges.size(); ++c) domains[0].push_back(static_cast<int>(c) + 1);
  }
  f << domains.size() << " " << m.a0.size() << " " << m.frre << "\n";
  for (double v : m.a0) f << v << " ";
  f << "\n" << m.media;
  f << mesh.nodes.size() << " " << (m.nnmax > 0 ? static_cast<std::size_t>(m.nnmax) : mesh.nodes.size()) << "\n";
  for (std::size_t k = 0; k < mesh.nodes.size(); ++k)
    f << k + 1 << " " << mesh.nodes[k].x << " " << mesh.nodes[k].y << " " << mesh.nodes[k].z << "\n";
  f << mesh.elements.size() << " " << mesh.elements.size() << "\n";
  for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
    f << e + 1 << " 9";
    for (int v : mesh.elements[e]) f << " " << v;
    f << "\n";
  }
  const std::size_t nc = mesh.contour_ranges.size();
  f << nc << " " << nc << " " << nc << "\n";  // at most every contour in one domain
  for (std::size_t c = 0; c < nc; ++c) {
    auto [a, b] = mesh.contour_ranges[c];
    f << c + 1 << " " << b - a + 1 << " " << a << " " << b << "\n";
  }
  for (std::size_t d = 0; d < domains.size(); ++d) {
    f << d + 1 << " " << domains[d].size();
    for (int c : domains[d]) f << " " << c;
    f << "\n";
  }
  for (std::size_t c = 0; c < nc; ++c) f << c + 1 << " " << m.contour_types[c] << "\n";
  for (std::size_t c = 0; c < nc; ++c)
    if (c < m.contour_values.size())
      for (const auto& [code, v] : m.contour_values[c]) f << c + 1 << " " << code << " (" << v.real() << ", " << v.imag() << ")\n";
  for (const auto& row : m.alfa) f << row[0] << " " << row[1] << " " << row[2] << " " << row[3] << "\n";
  f << m.moved_points.size() << "\n";
  for (const auto& [node, element] : m.moved_points) f << node << " " << element << "\n";
  f << m.strata << m.problem;
  f << m.load_lines;
  if (m.all_output_nodes) {
    f << "-1\n";
  } else {
    f << m.output_nodes.size() << "\n";
    for (int n : m.output_nodes) f << n << "\n";
  }
  f << m.loads;
  f << m.internal_points.size() << "\n";
  for (const auto& p : m.internal_points) f << p.domain << " " << p.x << " " << p.y << " " << p.z << "\n";
  return f.str();
}

// The input file of a model whose contour 1 is a viscoelastic boundary
// (contorno_e) with the given codes and values and whose other contours
// are free surface.
inline std::string surface_input(const mesh_t& mesh, const impedance_run& r, const surface_loading& load) {
  model_desc m;
  m.a0 = r.a0;
  m.frre = r.frre;
  m.media = solid_media(r.g, r.nu, r.damping, r.rho);
  m.contour_types.assign(mesh.contour_ranges.size(), 22);
  m.contour_types[0] = 12;
  m.contour_values.resize(1);
  for (int k = 0; k < 3; ++k) m.contour_values[0].push_back({load.kode[k], load.value[k]});
  m.alfa = load.alfa;
  if (load.iproblemtype > 0) {
    std::ostringstream p;
    p.precision(17);
    p << load.iproblemtype << "\n0 0 0\n1\n1\n" << r.restatica << "\n";
    m.problem = p.str();
  }
  m.output_nodes = load.output_nodes;
  return model_input(mesh, m);
}

// The input file of an impedance run: the foundation (contour 1) moves
// rigidly, every displacement given.
inline std::string impedance_input(const mesh_t& mesh, const impedance_run& r) {
  surface_loading load;
  load.iproblemtype = r.iproblemtype;
  load.alfa = impedance_signs(r.iproblemtype);
  return surface_input(mesh, r, load);
}

}  // namespace zk::test
