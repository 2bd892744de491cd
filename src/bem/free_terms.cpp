#include "bem/free_terms.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "bem/geometry.hpp"
#include "model/codes.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"

namespace zk {

namespace {

using vec3 = std::array<double, 3>;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kInvFourPi = 0.07957747154594767;
// Most faces a free term is built from, mirror images included.
constexpr int kMaxFaces = 20;

double dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

vec3 cross(const vec3& a, const vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

vec3 unit(const vec3& a) {
  const double l = std::sqrt(dot(a, a));
  return {a[0] / l, a[1] / l, a[2] / l};
}

vec3 neg(const vec3& a) { return {-a[0], -a[1], -a[2]}; }

// Tangents dr/dxi and dr/deta (dr/dL1, dr/dL2 on the triangle) at local node k.
void node_tangents(int nnod, const double* xe, const double* ye, const double* ze, int k, vec3& a,
                   vec3& b) {
  const bool quad = nnod == 9;
  const double xi = quad ? quad9_xi[k - 1] : tri6_l1[k - 1];
  const double eta = quad ? quad9_eta[k - 1] : tri6_l2[k - 1];
  double n[9], dxi[9], deta[9];
  shape_functions(nnod, xi, eta, n, dxi, deta);
  a = {0, 0, 0};
  b = {0, 0, 0};
  for (int m = 0; m < nnod; ++m) {
    a[0] += dxi[m] * xe[m];
    a[1] += dxi[m] * ye[m];
    a[2] += dxi[m] * ze[m];
    b[0] += deta[m] * xe[m];
    b[1] += deta[m] * ye[m];
    b[2] += deta[m] * ze[m];
  }
}

// The faces around a vertex: unit outward normals and start tangents, and
// the position of each in the order the faces were given.
struct face_ring {
  std::vector<vec3> n, t;
  std::vector<int> given;
};

face_ring copy_faces(int nf, const double* vnf, const double* tan) {
  face_ring r;
  for (int k = 0; k < nf; ++k) {
    r.n.push_back({vnf[3 * k], vnf[3 * k + 1], vnf[3 * k + 2]});
    r.t.push_back({tan[3 * k], tan[3 * k + 1], tan[3 * k + 2]});
    r.given.push_back(k + 1);
  }
  return r;
}

double working_tolerance(double tol) { return (tol >= 1e-12 && tol <= 1e-3) ? tol : 1e-6; }

// Where no later face starts in the plane of a face, one whose start edge
// leaves that plane by less than this (the sine of 5.7 degrees) follows
// it.  That happens only where the faces around a node do not close: at
// an open edge of the mesh (the outer edge of a truncated free surface,
// the edge of a hole), or between copies of one point a hair apart.  Ground
// that dips there, a cone of slope s about a flat foundation, an outer ring
// tilted by 2%, a node raised by 1e-5 of the model's size, turns the next
// face's start edge out of the plane by about the change of slope, while
// the faces of a true edge of the boundary meet at tens of degrees.
constexpr double kNearlyInPlane = 0.1;

// The face to place after face k: among the later faces whose start edge
// lies within `tol` of the plane of face k, the one whose start edge is
// reached first turning counter-clockwise about n_k from t_k (the first on
// a tie); -1 when there is none.
int next_face(const face_ring& r, int k, double tol) {
  const vec3 e1 = r.t[k];
  const vec3 e2 = cross(r.n[k], r.t[k]);
  int best = -1;
  double best_phi = 0;
  for (int j = k + 1; j < static_cast<int>(r.n.size()); ++j) {
    if (std::fabs(dot(r.n[k], r.t[j])) > tol) continue;
    double phi = std::atan2(dot(e2, r.t[j]), dot(e1, r.t[j]));
    if (phi < 0) phi += kTwoPi;
    if (best < 0 || phi < best_phi) {
      best = j;
      best_phi = phi;
    }
  }
  return best;
}

// Orders the faces around the vertex: after face k comes the next face by
// the coplanarity tolerance, or failing that by the wider band of a ground
// that is not quite flat.  False, with the face that has no successor and
// the later face whose start edge comes nearest to its plane, when some
// face has none.
bool order_faces(face_ring& r, double tol, face_order_failure& why) {
  const double wtol = working_tolerance(tol);
  const int nf = static_cast<int>(r.n.size());
  for (int k = 0; k + 1 < nf; ++k) {
    int best = next_face(r, k, wtol);
    if (best < 0) best = next_face(r, k, kNearlyInPlane);
    if (best < 0) {
      why.face = r.given[k];
      double nearest = 2.0;
      for (int j = k + 1; j < nf; ++j)
        if (std::fabs(dot(r.n[k], r.t[j])) < nearest) nearest = std::fabs(dot(r.n[k], r.t[j])), why.nearest = r.given[j];
      why.angle = std::asin(std::min(nearest, 1.0));
      return false;
    }
    std::swap(r.n[k + 1], r.n[best]);
    std::swap(r.t[k + 1], r.t[best]);
    std::swap(r.given[k + 1], r.given[best]);
  }
  return true;
}

[[noreturn]] void invalid_faces(int nf, const double* vnf, const double* tan) {
  std::vector<std::string> lines;
  for (int k = 0; k < nf; ++k) {
    lines.push_back(fio::record("LOCAL ELEMENT:", k + 1));
    lines.push_back(fio::record("N = ", vnf[3 * k], vnf[3 * k + 1], vnf[3 * k + 2]));
    lines.push_back(fio::record("T = ", tan[3 * k], tan[3 * k + 1], tan[3 * k + 2]));
  }
  lines.push_back(fio::record("Error: normals/tangents configuration is not valid"));
  stop_run(std::move(lines));
}

// The faces in their order around the vertex; stops the run when some
// face has no successor.
face_ring ordered_faces(int nf, const double* vnf, const double* tan, double tol) {
  face_ring r = copy_faces(nf, vnf, tan);
  face_order_failure why;
  if (!order_faces(r, tol, why)) invalid_faces(nf, vnf, tan);
  return r;
}

// Solid angle over 4 pi from the ordered ring: the turning of the normal
// across each edge, signed by the sense of the turn about the edge.
double solid_angle_term(const face_ring& r) {
  const int nf = static_cast<int>(r.n.size());
  double sum = 0;
  for (int k = 0; k < nf; ++k) {
    const vec3& prev = r.n[(k + nf - 1) % nf];
    // Rounding may push the cosine of a dihedral just outside [-1, 1].
    const double d = std::clamp(dot(prev, r.n[k]), -1.0, 1.0);
    const double theta = std::acos(d);
    const double triple = dot(cross(prev, r.n[k]), r.t[k]);
    const double s = triple > 0 ? 1.0 : (triple < 0 ? -1.0 : 0.0);
    sum += s * theta;
  }
  return (sum + kTwoPi) * kInvFourPi;
}

}  // namespace

void vec_cont_elem(int nnod, const double* xe, const double* ye, const double* ze, int kloc,
                   double vnf[3], double tan1[3], double tan2[3]) {
  if (nnod != 6 && nnod != 9) stop_run({fio::record("Error: tipo de elemento no existe")});
  if (kloc < 1 || kloc > nnod) stop_run({fio::record("Error: nodo no existe")});
  vec3 a, b;
  node_tangents(nnod, xe, ye, ze, kloc, a, b);
  const vec3 n = unit(cross(unit(a), unit(b)));
  vec3 t1, t2;
  if (nnod == 9) {
    const vec3 A = unit(a), B = unit(b), Z = {0, 0, 0};
    // Along the boundary 1-3-5-7: first towards the next corner, then the previous.
    const vec3 first[9] = {A, A, B, B, neg(A), neg(A), neg(B), neg(B), Z};
    const vec3 second[9] = {B, neg(A), neg(A), neg(B), neg(B), A, A, B, Z};
    t1 = first[kloc - 1];
    t2 = second[kloc - 1];
  } else {
    // E runs along the side L3 = 0 from node 2 towards node 1.
    const vec3 A = unit(a), B = unit(b);
    const vec3 E = unit({a[0] - b[0], a[1] - b[1], a[2] - b[2]});
    const vec3 first[6] = {neg(E), neg(B), A, neg(E), neg(B), A};
    const vec3 second[6] = {neg(A), E, B, E, B, neg(A)};
    t1 = first[kloc - 1];
    t2 = second[kloc - 1];
  }
  for (int i = 0; i < 3; ++i) {
    vnf[i] = n[i];
    tan1[i] = t1[i];
    tan2[i] = t2[i];
  }
}

bool faces_in_order(int nf, const double* vnf, const double* tan, double tol, face_order_failure& why) {
  face_ring r = copy_faces(nf, vnf, tan);
  return order_faces(r, tol, why);
}

void calc_tlibre_pot(int nf, const double* vnf, const double* tan, double tol, double& cpot) {
  if (nf < 1) {
    cpot = 0.5;
    return;
  }
  cpot = solid_angle_term(ordered_faces(nf, vnf, tan, tol));
}

void calc_tlibre_ela(int nf, const double* vnf, const double* tan, double tol, cplx xnu_d,
                     fmat<cplx, 3, 3>& cela) {
  cela.zero();
  if (nf < 1) {
    for (int i = 1; i <= 3; ++i) cela(i, i) = 0.5;
    return;
  }
  const face_ring r = ordered_faces(nf, vnf, tan, tol);
  const double cpot = solid_angle_term(r);
  double s[3][3] = {};
  for (int k = 0; k < nf; ++k) {
    const vec3& an = r.t[(k + 1) % nf];
    const vec3 w = cross({an[0] - r.t[k][0], an[1] - r.t[k][1], an[2] - r.t[k][2]}, r.n[k]);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) s[i][j] += w[i] * r.n[k][j];
  }
  const cplx den = kEightPi * (1.0 - xnu_d);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) cela(i, j) = (i == j ? cpot : 0.0) - s[i - 1][j - 1] / den;
}

namespace {

// A face at the node: normal and the tangents of its two edges there.
struct face {
  vec3 n, a, b;
};

face mirror_y(const face& f) {
  return {{f.n[0], -f.n[1], f.n[2]}, {f.b[0], -f.b[1], f.b[2]}, {f.a[0], -f.a[1], f.a[2]}};
}
face mirror_x(const face& f) {
  return {{-f.n[0], f.n[1], f.n[2]}, {-f.b[0], f.b[1], f.b[2]}, {-f.a[0], f.a[1], f.a[2]}};
}
face mirror_xy(const face& f) {
  return {{-f.n[0], -f.n[1], f.n[2]}, {-f.a[0], -f.a[1], f.a[2]}, {-f.b[0], -f.b[1], f.b[2]}};
}

[[noreturn]] void too_many_faces(int nodo, const char* which) {
  stop_run({fio::record("In tlibredp, node ", nodo, ":"),
            fio::record("Error: too many elements connected to a node (", which, ")")});
}

// Adds the free term into the block of local node kloc by medium type.
void add_free_term(int ktdom_d, cplx jota_d, double cpot, const fmat<cplx, 3, 3>& cela,
                   int kloc, elem_block& hel) {
  switch (ktdom_d) {
    case poroelastico:
    case viscoelastico:
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) hel(i, j, kloc) += cela(i, j);
      if (ktdom_d == poroelastico) hel(4, 4, kloc) += -jota_d * cpot;
      break;
    case agua:
      hel(4, 4, kloc) += cpot;
      break;
    case biescalar:
    case bipotencial:
      hel(1, 1, kloc) += cpot;
      hel(2, 2, kloc) += cpot;
      break;
    default:
      break;
  }
}

}  // namespace

node_faces faces_of_node(const farray<double, 1>& x, const farray<double, 1>& y, const farray<double, 1>& z,
                         const farray<int, 1>& nconec, const farray<int, 2>& kconec, int nodo, int nesim_d,
                         const farray<int, 3>& ke, int isd, symmetry_planes planes) {
  node_faces out;
  std::vector<face> faces;
  for (int k = 1; k <= nesim_d; ++k) {
    const int signed_e = ke(k, nodo, isd);
    const int e = std::abs(signed_e);
    const int nnod = nconec(e);
    double xe[9] = {}, ye[9] = {}, ze[9] = {};
    int local = 0;
    for (int m = 1; m <= nnod; ++m) {
      const int q = kconec(m, e);
      xe[m - 1] = x(q);
      ye[m - 1] = y(q);
      ze[m - 1] = z(q);
      if (local == 0 && std::fabs(x(q) - x(nodo)) < planes.tol &&
          std::fabs(y(q) - y(nodo)) < planes.tol && std::fabs(z(q) - z(nodo)) < planes.tol)
        local = m;
    }
    vec3 vn, ta, tb;
    vec_cont_elem(nnod, xe, ye, ze, local, vn.data(), ta.data(), tb.data());
    if (local == 9) {
      // The centre of a quadrilateral is a smooth point.
      out.smooth = true;
      return out;
    }
    faces.push_back(signed_e < 0 ? face{neg(vn), tb, ta} : face{vn, ta, tb});
    out.element.push_back(e);
  }

  // Complete the fan with the mirror images of the faces in the planes of
  // symmetry through the node.
  const int nf = static_cast<int>(faces.size());
  const bool on_y0 = planes.y0 && std::fabs(y(nodo)) < planes.tol;
  const bool on_x0 = planes.x0 && std::fabs(x(nodo)) < planes.tol;
  const int images = (on_y0 ? 2 : 1) * (on_x0 ? 2 : 1);
  out.planes = on_y0 && on_x0 ? "sym3" : on_y0 ? "sym1" : on_x0 ? "sym2" : "";
  if (images * nf > kMaxFaces) {
    out.too_many = true;
    return out;
  }
  if (on_y0 && !on_x0) {
    for (int k = 0; k < nf; ++k) faces.push_back(mirror_y(faces[k]));
  } else if (on_x0 && !on_y0) {
    for (int k = 0; k < nf; ++k) faces.push_back(mirror_x(faces[k]));
  } else if (on_x0 && on_y0) {
    for (int k = 0; k < nf; ++k) faces.push_back(mirror_y(faces[k]));
    for (int k = 0; k < nf; ++k) faces.push_back(mirror_xy(faces[k]));
    for (int k = 0; k < nf; ++k) faces.push_back(mirror_x(faces[k]));
  }
  for (int m = 1; m < images; ++m)
    for (int k = 0; k < nf; ++k) out.element.push_back(out.element[static_cast<std::size_t>(k)]);

  const int nall = static_cast<int>(faces.size());
  out.normals.resize(3 * nall);
  out.tangents.resize(3 * nall);
  for (int k = 0; k < nall; ++k)
    for (int i = 0; i < 3; ++i) {
      out.normals[3 * k + i] = faces[k].n[i];
      out.tangents[3 * k + i] = faces[k].a[i];
    }
  return out;
}

void tlibredp(cplx xnu_d, cplx jota_d, const farray<double, 1>& x, const farray<double, 1>& y,
              const farray<double, 1>& z, const farray<int, 1>& nconec,
              const farray<int, 2>& kconec, int ktdom_d, int nodo, int kloc, int nesim_d,
              const farray<int, 3>& ke, int isd, symmetry_planes planes, elem_block& hel) {
  const node_faces f = faces_of_node(x, y, z, nconec, kconec, nodo, nesim_d, ke, isd, planes);
  if (f.smooth) {
    fmat<cplx, 3, 3> half;
    for (int i = 1; i <= 3; ++i) half(i, i) = 0.5;
    add_free_term(ktdom_d, jota_d, 0.5, half, kloc, hel);
    return;
  }
  if (f.too_many) too_many_faces(nodo, f.planes);
  const int nall = f.count();
  double cpot = 0;
  fmat<cplx, 3, 3> cela;
  calc_tlibre_pot(nall, f.normals.data(), f.tangents.data(), 1e-6, cpot);
  calc_tlibre_ela(nall, f.normals.data(), f.tangents.data(), 1e-6, xnu_d, cela);
  add_free_term(ktdom_d, jota_d, cpot, cela, kloc, hel);
}

void freeterm1(int nnod, int ktdom_d, cplx jota_d, elem_block& hel, const double* fic) {
  cplx f[4] = {};
  switch (ktdom_d) {
    case poroelastico: f[0] = f[1] = f[2] = 0.5; f[3] = -jota_d / 2.0; break;
    case viscoelastico: f[0] = f[1] = f[2] = 0.5; break;
    case agua: f[3] = 0.5; break;
    case biescalar:
    case bipotencial: f[0] = f[1] = 0.5; break;
    default: return;
  }
  for (int m = 1; m <= nnod; ++m)
    for (int i = 1; i <= 4; ++i)
      if (f[i - 1] != 0.0) hel(i, i, m) += fic[m - 1] * f[i - 1];
}

}  // namespace zk
