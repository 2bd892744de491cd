// Small input decks of capped pile groups, with or without a building, read
// by the input reader and numbered, so that the cap and building stages can
// be assembled into a zeroed system and their rows inspected; and the
// rigid-body kinematics the tests derive those rows from.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "input/input_helpers.hpp"
#include "model/stcomun_s.hpp"

namespace zk::test {

struct deck_pile {
  double x, y, zhead;
};
struct deck_pier {
  double x, y, e, a, iy, ix, damp;
  int cap = 1;  // the cap under a first-storey pier
};
struct deck_floor {
  double x, y, z, m, it, iy, ix, e;
  std::vector<deck_pier> piers;
};
struct deck_floor_load {
  int floor;
  std::array<std::complex<double>, 6> v;
};

struct cap_deck {
  std::vector<deck_pile> piles;  // one cap of all of them, in this order
  double xc = 0, yc = 0, zc = 0;
  double m = 0, ix = 0, iy = 0, ia = 0;
  std::array<std::complex<double>, 6> load{};
  std::array<double, 4> alfa1{1, 1, 1, 1}, alfa2{1, 1, 1, 1};  // mirror in y = 0, in x = 0
  std::vector<deck_floor> floors;                               // one building when not empty
  std::vector<deck_floor_load> floor_loads;
  std::string pier_supports;  // replaces the support records when not empty
};

// The records of one cap joining load lines 1..np (in the order of the
// deck's piles) and of the building standing on it, from the cap count to
// the floor loads.
inline std::string cap_records(const cap_deck& d) {
  std::ostringstream s;
  s.precision(17);
  const int np = static_cast<int>(d.piles.size());
  s << "1\n" << np << "\n" << np;
  for (int k = 1; k <= np; ++k) s << " " << k;
  s << "\n";
  for (const auto& v : d.load) s << "(" << v.real() << "," << v.imag() << ") ";
  s << "\n" << d.m << " " << d.ix << " " << d.iy << " " << d.ia << "\n";
  s << d.xc << " " << d.yc << " " << d.zc << "\n";
  if (d.floors.empty()) {
    s << "0\n";
    return s.str();
  }
  const int nf = static_cast<int>(d.floors.size());
  int maxp = 1;
  for (const auto& f : d.floors) maxp = std::max(maxp, static_cast<int>(f.piers.size()));
  s << "1\n" << nf << " " << maxp << "\n" << nf << "\n";
  for (const auto& f : d.floors) s << f.x << " " << f.y << " " << f.z << "\n";
  for (const auto& f : d.floors) s << f.m << " " << f.it << " " << f.iy << " " << f.ix << " " << f.e << "\n";
  for (const auto& f : d.floors) {
    s << f.piers.size() << "\n";
    for (size_t j = 0; j < f.piers.size(); ++j) {
      const auto& p = f.piers[j];
      s << j + 1 << " " << p.x << " " << p.y << " " << p.e << " " << p.a << " " << p.iy << " " << p.ix << " "
        << p.damp << "\n";
    }
  }
  if (!d.pier_supports.empty()) {
    s << d.pier_supports;
  } else {
    for (size_t j = 0; j < d.floors[0].piers.size(); ++j) s << j + 1 << " " << d.floors[0].piers[j].cap << "\n";
  }
  s << d.floors[0].piers.size() << "\n";
  for (size_t j = 0; j < d.floors[0].piers.size(); ++j) s << j + 1 << " ";
  s << "\n" << d.floor_loads.size() << "\n";
  for (const auto& l : d.floor_loads) {
    s << "1 " << l.floor << "\n";
    for (const auto& v : l.v) s << "(" << v.real() << "," << v.imag() << ")\n";
  }
  return s.str();
}

// The deck: one viscoelastic domain meshed with one 6-node triangle on the
// surface, the piles as vertical one-element load lines from z = -4 to
// their heads, free tips, heads in the cap (flagged as lying on the surface
// when at grade).
inline std::string deck_text(const cap_deck& d) {
  std::ostringstream s;
  s.precision(17);
  const int np = static_cast<int>(d.piles.size());
  s << "1 0 1.0\n\n1 2\n1 0\n1 1.0E8 0.25 0.05 2000.0 0\n";
  s << "6 " << 100 + 3 * np << "\n";
  s << "1 0.0 0.0 0.0\n2 1.0 0.0 0.0\n3 0.0 1.0 0.0\n4 0.5 0.0 0.0\n5 0.5 0.5 0.0\n6 0.0 0.5 0.0\n";
  s << "1 1\n1 6 1 2 3 4 5 6\n1 1 1\n1 1 1 1\n1 1 1\n1 22\n";
  for (double a : d.alfa1) s << a << " ";
  s << "\n";
  for (double a : d.alfa2) s << a << " ";
  s << "\n0\n0\n1\n1 " << np << "\n1 " << np << "\n";
  for (int k = 0; k < np; ++k) {
    const auto& p = d.piles[k];
    // A head at grade lies on the surface: flagged as lying on a boundary element.
    s << 101 + 3 * k << " " << 103 + 3 * k << "\n0 " << (p.zhead == 0.0 ? 1 : 0) << " 0 0\n";
    s << p.x << " " << p.x << "\n" << p.y << " " << p.y << "\n-4.0 " << p.zhead << "\n";
  }
  for (int k = 0; k < np; ++k) s << "2.0E10 1000.0 0.5 0.02 0.4\n";
  for (int k = 0; k < np; ++k) s << "0 4\n";
  s << "0\n" << cap_records(d) << "0\n0\n";
  return s.str();
}

// Reads and numbers the deck (tip load off); the reader's and the
// numbering's lines are swallowed.
inline void read_deck(const cap_deck& d) {
  input_test::read_input_text(deck_text(d));
  cm.flag_cargaenpunta = desactivada;
  input_test::number_system();
}

// A zeroed system of the order of the model read, with `nhip` columns.
struct system_t {
  farray<cplx, 2> amat, bmat;
  explicit system_t(int nhip = 1) {
    amat.allocate("amat", cm.ngdl, cm.ngdl);
    bmat.allocate("bmat", cm.ngdl, nhip);
    cm.nhip = nhip;
  }
};

// A small rigid-body motion of the whole structure: u(p) = a + w x p.
struct rigid_motion {
  std::array<double, 3> a{}, w{};
  std::array<double, 3> at(double x, double y, double z) const {
    return {a[0] + w[1] * z - w[2] * y, a[1] + w[2] * x - w[0] * z, a[2] + w[0] * y - w[1] * x};
  }
  // Head motion of a pile at p: ux, uy, uz and the slopes dux/dz, duy/dz.
  std::array<double, 5> head(double x, double y, double z) const {
    const auto u = at(x, y, z);
    return {u[0], u[1], u[2], w[1], -w[0]};
  }
  // Motion of a level (floor or cap centre) at p in the building order:
  // ux, uy, uz, thz, psx = duz/dx, psy = duz/dy.
  std::array<double, 6> level(double x, double y, double z) const {
    const auto u = at(x, y, z);
    return {u[0], u[1], u[2], w[2], -w[1], w[0]};
  }
};

// The six unit rigid motions: three translations, three rotations about
// the point o.
inline std::vector<rigid_motion> unit_motions(double ox = 0, double oy = 0, double oz = 0) {
  std::vector<rigid_motion> v;
  for (int k = 0; k < 3; ++k) {
    rigid_motion m;
    m.a[k] = 1.0;
    v.push_back(m);
  }
  for (int k = 0; k < 3; ++k) {
    rigid_motion m;
    m.w[k] = 1.0;
    // rotation about o: a = -w x o
    m.a = {-(m.w[1] * oz - m.w[2] * oy), -(m.w[2] * ox - m.w[0] * oz), -(m.w[0] * oy - m.w[1] * ox)};
    v.push_back(m);
  }
  return v;
}

// The cap's reference unknowns q under a rigid motion of the cap c.
inline std::array<double, 6> reference_unknowns(int c, const rigid_motion& m) {
  const int h1 = cm.nnlcf(cm.penrig(c, 1)), h2 = cm.nnlcf(cm.penrig(c, 2));
  const auto u1 = m.head(cm.x(h1), cm.y(h1), cm.z(h1));
  const auto u2 = m.head(cm.x(h2), cm.y(h2), cm.z(h2));
  return {u1[0], u1[1], u1[2], u1[3], u1[4], cm.condensar(cm.penrig(c, 2)) == segundo_x ? u2[0] : u2[1]};
}

// Column of reference unknown j (1..6) of cap c.
inline int reference_column(int c, int j) {
  return j <= 5 ? cm.icolumu(cm.nnlcf(cm.penrig(c, 1))) + j - 1 : cm.icolumu(cm.nnlcf(cm.penrig(c, 2)));
}

}  // namespace zk::test
