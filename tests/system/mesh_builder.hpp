// Builders of small whole-model input files for end-to-end runs: quarter
// models of a rigid disk on the surface of a half-space, meshed with 9-node
// quadrilaterals, and closed bodies in a full space.
#pragma once

#include <array>
#include <cmath>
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
// disk is the unit square mapped elliptically (n x n elements), the free
// surface a ring of 2n x m elements graded geometrically outwards.
// Contour 1: the disk; contour 2: the free surface.  Normals point up, out
// of the half-space.  With double_rim the free surface starts at its own
// nodes on the rim (a double node pair at every rim point), so that a
// displacement given on the disk and a traction given on the free surface
// never share a node.
inline mesh_t disk_on_halfspace(double a, double r_out, int n, int m, bool double_rim = true) {
  mesh_t mesh;
  const int nn = 2 * n;
  std::map<std::pair<int, int>, int> disk;
  // Elements shrink towards the rim, where the tractions under a rigid
  // foundation are singular.
  auto graded = [&](int i) { return 1.0 - std::pow(1.0 - double(i) / nn, 1.5); };
  auto disk_xy = [&](int i, int j) {
    const double u = graded(i), v = graded(j);
    return std::array<double, 2>{a * u * std::sqrt(1 - v * v / 2), a * v * std::sqrt(1 - u * u / 2)};
  };
  for (int j = 0; j <= nn; ++j)
    for (int i = 0; i <= nn; ++i) {
      auto p = disk_xy(i, j);
      disk[{i, j}] = mesh.add_node(i == 0 ? 0.0 : p[0], j == 0 ? 0.0 : p[1], 0.0);
    }
  mesh.add_grid(n, n, [&](int i, int j) { return disk.at({i, j}); });

  // Rim of the disk from the x axis to the y axis, 4n + 1 nodes.
  std::vector<int> rim;
  for (int s = 0; s <= 2 * nn; ++s) rim.push_back(s <= nn ? disk.at({nn, s}) : disk.at({2 * nn - s, nn}));
  // Radii of the ring nodes: element ends growing geometrically from the
  // size of the disk's last element at the rim, midside nodes halfway.
  std::vector<double> rad(static_cast<std::size_t>(2 * m + 1));
  const double h0 = a * (1.0 - graded(nn - 2));
  double q = 1.5;
  for (int it = 0; it < 200; ++it) q = std::pow(1.0 + (r_out - a) * (q - 1.0) / h0, 1.0 / m);
  for (int k = 0; k <= m; ++k) rad[static_cast<std::size_t>(2 * k)] = a + h0 * (std::pow(q, k) - 1.0) / (q - 1.0);
  for (int k = 0; k < m; ++k)
    rad[static_cast<std::size_t>(2 * k + 1)] = 0.5 * (rad[static_cast<std::size_t>(2 * k)] + rad[static_cast<std::size_t>(2 * k + 2)]);
  std::map<std::pair<int, int>, int> ring;
  for (int s = 0; s <= 2 * nn; ++s) {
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

// The input file of a model whose contour 1 is a viscoelastic boundary
// (contorno_e) with the given codes and values and whose other contours
// are free surface.
inline std::string surface_input(const mesh_t& mesh, const impedance_run& r, const surface_loading& load) {
  std::ostringstream f;
  f.precision(17);
  f << "1 " << r.a0.size() << " " << r.frre << "\n";
  for (double v : r.a0) f << v << " ";
  f << "\n1 2\n1 0\n";
  f << "1 " << r.g << " " << r.nu << " " << r.damping << " " << r.rho << " 0\n";
  f << mesh.nodes.size() << " " << mesh.nodes.size() << "\n";
  for (std::size_t k = 0; k < mesh.nodes.size(); ++k)
    f << k + 1 << " " << mesh.nodes[k].x << " " << mesh.nodes[k].y << " " << mesh.nodes[k].z << "\n";
  f << mesh.elements.size() << " " << mesh.elements.size() << "\n";
  for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
    f << e + 1 << " 9";
    for (int v : mesh.elements[e]) f << " " << v;
    f << "\n";
  }
  const std::size_t nc = mesh.contour_ranges.size();
  f << nc << " " << nc << " " << nc << "\n";
  for (std::size_t c = 0; c < nc; ++c) {
    auto [a, b] = mesh.contour_ranges[c];
    f << c + 1 << " " << b - a + 1 << " " << a << " " << b << "\n";
  }
  f << "1 " << nc;
  for (std::size_t c = 0; c < nc; ++c) f << " " << c + 1;
  f << "\n";
  f << "1 12\n";
  for (std::size_t c = 1; c < nc; ++c) f << c + 1 << " 22\n";
  for (int k = 0; k < 3; ++k) f << "1 " << load.kode[k] << " (" << load.value[k] << ", 0.0)\n";
  for (const auto& row : load.alfa) f << row[0] << " " << row[1] << " " << row[2] << " " << row[3] << "\n";
  f << "0\n";  // moved collocation points
  f << load.iproblemtype << "\n";
  if (load.iproblemtype > 0) f << "0 0 0\n1\n1\n" << r.restatica << "\n";
  f << "0\n";  // no load lines
  f << load.output_nodes.size() << "\n";
  for (int n : load.output_nodes) f << n << "\n";
  f << "0\n";  // no internal points
  return f.str();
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
