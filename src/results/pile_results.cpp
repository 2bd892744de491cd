// Pile results of one frequency: the displacements, end-node slopes and
// soil-pile tractions of every load-line node gathered from the solution
// (last hypothesis), and from them the end forces of every pile element
// and the reaction at every pile head.
//
// The end forces are those of the element equation
//   fe = (K - w^2 M) ue + Q qe,
// the forces that the rest of the system exerts on the element, conjugate
// to its 13 degrees of freedom: in the pile's local axes for the internal
// forces, in global axes for the head reaction.
#include "model/dtrigfund.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"
#include "results/results.hpp"
#include "system/piles.hpp"

namespace zk {

namespace {

// The five end values of a node: ux, uy, uz, dux/dz, duy/dz.
cplx& end_value(nodal_results& r, int m, int n) {
  switch (m) {
    case 1: return r.u1(n);
    case 2: return r.u2(n);
    case 3: return r.u3(n);
    case 4: return r.rot1(n);
    default: return r.rot2(n);
  }
}

class line_gathering {
 public:
  line_gathering(const farray<cplx, 2>& bmat, nodal_results& r) : bmat_(bmat), r_(r) {}

  void line(int il) {
    const int nt = cm.nnlci(il), nh = cm.nnlcf(il);
    tractions(nt);
    if (cm.ncclcni(il) == libre) {
      solved_values(nt, 5);
    } else {
      values_by_codes(nt, il, cm.kodepni, 0);
    }
    for (int m = nt + 1; m <= nh - 3; m += 2) {
      if (r_.nvisit(m) == 1) continue;
      r_.nvisit(m) = 1;
      r_.nvisit(m + 1) = 1;
      tractions(m);
      solved_values(m, 3);
      tractions(m + 1);
      solved_values(m + 1, 5);
    }
    r_.nvisit(nh - 1) = 1;
    tractions(nh - 1);
    solved_values(nh - 1, 3);
    tractions(nh);
    switch (cm.ncclcnf(il)) {
      case libre:
        solved_values(nh, 5);
        break;
      case encepado:
        capped_head_results(bmat_, il, r_);
        break;
      default:
        values_by_codes(nh, il, cm.kodepnf, 8);
        break;
    }
  }

 private:
  cplx s(long k) const { return solution_entry(bmat_, k); }

  // Soil-pile tractions: unknowns with a ground mesh, the known loads
  // without one.
  void tractions(int n) {
    if (cm.hayt != sin_terreno) {
      r_.q1(n) = s(cm.icolum(n));
      r_.q2(n) = s(cm.icolum(n) + 1);
      r_.q3(n) = s(cm.icolum(n) + 2);
    } else {
      r_.q1(n) = known_load(n, 1);
      r_.q2(n) = known_load(n, 2);
      r_.q3(n) = known_load(n, 3);
    }
  }

  // The first `count` end values of node n, all solved for.
  void solved_values(int n, int count) {
    for (int m = 1; m <= count; ++m) end_value(r_, m, n) = s(cm.icolumu(n) + m - 1);
  }

  // An end with prescribed degrees of freedom: the prescribed values
  // vcclc(il, slot0 + m) and, in order, the solved ones.
  void values_by_codes(int n, int il, const farray<int, 2>& codes, int slot0) {
    int solved = 0;
    for (int m = 1; m <= 5; ++m) {
      if (codes(il, m) != desplazamiento) {
        end_value(r_, m, n) = s(cm.icolumu(n) + solved);
        ++solved;
      } else {
        end_value(r_, m, n) = cm.vcclc(il, slot0 + m);
      }
    }
  }

  const farray<cplx, 2>& bmat_;
  nodal_results& r_;
};

struct element_state {
  fmat<cplx, 13> ue;  // displacements and slopes in element order
  fmat<cplx, 9> qe;   // tractions of the three nodes
};

element_state gather_element(int ni, const arr1<cplx>& u1, const arr1<cplx>& u2, const arr1<cplx>& u3,
                             const arr1<cplx>& q1, const arr1<cplx>& q2, const arr1<cplx>& q3,
                             const arr1<cplx>& rot1, const arr1<cplx>& rot2) {
  element_state s;
  auto& ue = s.ue;
  ue(1) = u1(ni), ue(2) = u2(ni), ue(3) = u3(ni), ue(4) = rot1(ni), ue(5) = rot2(ni);
  ue(6) = u1(ni + 1), ue(7) = u2(ni + 1), ue(8) = u3(ni + 1);
  ue(9) = u1(ni + 2), ue(10) = u2(ni + 2), ue(11) = u3(ni + 2), ue(12) = rot1(ni + 2), ue(13) = rot2(ni + 2);
  for (int k = 0; k < 3; ++k) {
    s.qe(3 * k + 1) = q1(ni + k);
    s.qe(3 * k + 2) = q2(ni + k);
    s.qe(3 * k + 3) = q3(ni + k);
  }
  return s;
}

// fe = (K - w^2 M) ue + Q qe.
void element_forces(const mat13& ak, const mat13& am, const mat13x9& aq, const element_state& s,
                     fmat<cplx, 13>& fe) {
  const double w2 = cm.fr * cm.fr;
  for (int a = 1; a <= 13; ++a) {
    cplx f = 0.0;
    for (int b = 1; b <= 13; ++b) f += (ak(a, b) - w2 * am(a, b)) * s.ue(b);
    for (int b = 1; b <= 9; ++b) f += aq(a, b) * s.qe(b);
    fe(a) = f;
  }
}

}  // namespace

// A head joined to a rigid cap moves with the cap: in plan it translates
// with the first reference head and turns by thz about the vertical, thz
// taken from the horizontal displacement that the second reference pile
// keeps; it tilts with the slopes of the first reference head.  At plan
// distance r and angle beta from the first reference head (dx, dy):
//   ux = ux1 - thz r sin(beta),  uy = uy1 + thz r cos(beta),
//   uz = uz1 - (dux/dz) dx - (duy/dz) dy,
// and a head that keeps a displacement of its own reports it.
void capped_head_results(const farray<cplx, 2>& bmat, int il, nodal_results& r) {
  auto s = [&](long k) { return solution_entry(bmat, k); };
  const int cp = cm.nenclc(il), nh = cm.nnlcf(il);
  const int p1 = cm.penrig(cp, 1), p2 = cm.penrig(cp, 2), h1 = cm.nnlcf(p1);
  const long a = cm.icolumu(h1), b = cm.icolumu(cm.nnlcf(p2)), o = cm.icolumu(nh);
  double rr = cm.rik(cp), beta = cm.betaik(cp);
  if (cm.condensar(il) == condensado) {
    int f = 1;
    while (f < cm.npencrig(cp) && cm.penrig(cp, f) != il) ++f;
    rr = cm.rij(cp, f);
    beta = cm.betaij(cp, f);
  }
  cplx thz;
  switch (cm.condensar(p2)) {
    case segundo_x:
      thz = (s(a) - s(b)) / (cm.rik(cp) * dsind(cm.betaik(cp)));
      break;
    case segundo_y:
      thz = (s(b) - s(a + 1)) / (cm.rik(cp) * dcosd(cm.betaik(cp)));
      break;
    default:
      fio::print("ERROR AL OBTENER LAS VARIABLES EN OUTPUT");
      stop_run();
  }
  r.rot1(nh) = s(a + 3);
  r.rot2(nh) = s(a + 4);
  const double dx = cm.x(nh) - cm.x(h1), dy = cm.y(nh) - cm.y(h1);
  const cplx ux = s(a) - thz * (rr * dsind(beta));
  const cplx uy = s(a + 1) + thz * (rr * dcosd(beta));
  const cplx uz = s(a + 2) - r.rot1(nh) * dx - r.rot2(nh) * dy;
  switch (cm.condensar(il)) {
    case referencia:
      r.u1(nh) = s(o), r.u2(nh) = s(o + 1), r.u3(nh) = s(o + 2);
      break;
    case condensado:
      r.u1(nh) = ux, r.u2(nh) = uy, r.u3(nh) = uz;
      break;
    case segundo_x:
      r.u1(nh) = s(o), r.u2(nh) = uy, r.u3(nh) = uz;
      break;
    case segundo_y:
      r.u1(nh) = ux, r.u2(nh) = s(o), r.u3(nh) = uz;
      break;
    default:
      break;
  }
}

void gather_pile_nodes(const farray<cplx, 2>& bmat, nodal_results& r) {
  line_gathering g(bmat, r);
  for (int idom = 1; idom <= cm.ndom; ++idom) {
    if (cm.nlcd(idom) == 0) continue;
    for (int il = cm.nlcid(idom); il <= cm.nlcfd(idom); ++il) g.line(il);
  }
}

void ldt_times_vector(fmat<cplx, 13>& v, int il) {
  const fmat<cplx, 13> g = v;
  for (int i = 1; i <= 13; ++i) {
    cplx s = 0.0;
    for (int j = 1; j <= 13; ++j) s += cm.ldt(i, j, il) * g(j);
    v(i) = s;
  }
}

void lqt_times_vector(fmat<cplx, 9>& v, int il) {
  const fmat<cplx, 9> g = v;
  for (int i = 1; i <= 9; ++i) {
    cplx s = 0.0;
    for (int j = 1; j <= 9; ++j) s += cm.lqt(i, j, il) * g(j);
    v(i) = s;
  }
}

void esfuerzos(int /*idom*/, int il, int ni, const arr1<cplx>& u1, const arr1<cplx>& u2, const arr1<cplx>& u3,
               const arr1<cplx>& q1, const arr1<cplx>& q2, const arr1<cplx>& q3, const arr1<cplx>& rot1,
               const arr1<cplx>& rot2, fmat<cplx, 13>& fe) {
  const double xl = node_distance(ni, ni + 2);
  mat13 ak, am;
  mat13x9 aq;
  matrizk(xl, ak, il);
  matrizq(xl, aq);
  matrizm(xl, am, il);
  element_state s = gather_element(ni, u1, u2, u3, q1, q2, q3, rot1, rot2);
  if (cm.inclinedpile(il)) {
    ldt_times_vector(s.ue, il);
    lqt_times_vector(s.qe, il);
  }
  element_forces(ak, am, aq, s, fe);
}

void reaccionencabeza(int /*idom*/, int il, const arr1<cplx>& u1, const arr1<cplx>& u2, const arr1<cplx>& u3,
                      const arr1<cplx>& q1, const arr1<cplx>& q2, const arr1<cplx>& q3,
                      const arr1<cplx>& rot1, const arr1<cplx>& rot2, fmat<cplx, 13>& fe) {
  const int ni = cm.nnlcf(il) - 2;
  const double xl = node_distance(ni, ni + 2);
  mat13 ak, am;
  mat13x9 aq;
  matrizk(xl, ak, il);
  matrizq(xl, aq);
  matrizm(xl, am, il);
  if (cm.inclinedpile(il)) {
    rotatematrix(ak, il);
    rotatematrix(am, il);
    rotatematrixq(aq, il);
  }
  element_forces(ak, am, aq, gather_element(ni, u1, u2, u3, q1, q2, q3, rot1, rot2), fe);
}

}  // namespace zk
