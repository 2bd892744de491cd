// The check of each frequency's solution before anything of the frequency
// is written: an infinite or undefined value would spread into every result
// file of the frequency, so the run stops instead, naming the frequency
// and, when one is found, the first cause in the model.  The same stop
// serves an oblique incident field that is not finite, found before its
// record is written.
//
// The causes are looked for only after a non-finite solution is found, in
// the order in which they spoil the system: a value of the input that is
// not a finite number, an element whose geometry degenerates (a zero
// Jacobian at an integration point or a node, for instance a triangle that
// repeats a node), and a medium constant of the current frequency out of
// its range (a zero or undefined shear modulus, an infinite Lame constant
// from a Poisson ratio of one half, an undefined wave number).
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "bem/geometry.hpp"
#include "driver/driver.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"

namespace zk {

namespace {

// What spoiled the solution: a text and the number of the entity it names
// (0 when it names none).
struct cause {
  std::string what;
  int entity = 0;
  bool found() const { return !what.empty(); }
};

bool finite(double v) { return std::isfinite(v); }
bool finite(cplx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// The first entry of a per-entity array (entity = first index) that is not
// a finite number.
template <class T, int R>
cause first_non_finite(const farray<T, R>& a, const char* name, const char* entity) {
  if (a.size() == 0) return {};
  const std::int64_t rows = a.extent(1);
  for (std::int64_t k = 0; k < a.size(); ++k)
    if (!finite(a.data()[k]))
      return {std::string("NON-FINITE INPUT VALUE: ") + name + " OF " + entity, static_cast<int>(k % rows + 1)};
  return {};
}

// Input values that enter the system or the results, in input order.
cause non_finite_input() {
  if (!finite(cm.frre)) return {"NON-FINITE INPUT VALUE: FRRE"};
  for (int i = 1; i <= cm.nfr; ++i)
    if (!finite(cm.ao(i))) return {"NON-FINITE INPUT VALUE: A0 OF FREQUENCY", i};
  for (const auto& [a, name] : {std::pair{&cm.rge, "RGE"}, {&cm.rxnu, "RXNU"}, {&cm.dam, "DAM"}, {&cm.ro1, "RO1"},
                                {&cm.ro2, "RO2"}, {&cm.ro11, "RO11"}, {&cm.ro12, "RO12"}, {&cm.ro22, "RO22"},
                                {&cm.beta, "BETA"}, {&cm.cb, "CB"}, {&cm.cq, "CQ"}, {&cm.cr, "CR"},
                                {&cm.cwr, "CWR"}, {&cm.cwi, "CWI"}, {&cm.ztop, "ZTOP"}})
    if (cause c = first_non_finite(*a, name, "DOMAIN"); c.found()) return c;
  if (!finite(cm.zsl)) return {"NON-FINITE INPUT VALUE: ZSL"};
  for (const auto& [a, name] : {std::pair{&cm.x, "X"}, {&cm.y, "Y"}, {&cm.z, "Z"}})
    if (cause c = first_non_finite(*a, name, "NODE"); c.found()) return c;
  // bc holds the 36 values (4 components of 9 nodes) of each element.
  for (std::int64_t k = 0; k < cm.bc.size(); ++k)
    if (!finite(cm.bc.data()[k])) return {"NON-FINITE INPUT VALUE: BOUNDARY VALUE OF ELEMENT", static_cast<int>(k / 36 + 1)};
  for (int r = 1; r <= 2; ++r)
    for (int k = 1; k <= 4; ++k)
      if (!finite(cm.alfa(r, k))) return {"NON-FINITE INPUT VALUE: SYMMETRY SIGNS"};
  for (const auto& [a, name] : {std::pair{&cm.fmodulok, "FMODULOK"}, {&cm.fmasadis, "FMASADIS"}, {&cm.farea, "FAREA"},
                                {&cm.finercia, "FINERCIA"}, {&cm.ep, "EP"}})
    if (cause c = first_non_finite(*a, name, "LOAD LINE"); c.found()) return c;
  if (cause c = first_non_finite(cm.vcclc, "END VALUE", "LOAD LINE"); c.found()) return c;
  for (const auto& [a, name] : {std::pair{&cm.menc, "MENC"}, {&cm.ixenc, "IXENC"}, {&cm.iyenc, "IYENC"},
                                {&cm.iaenc, "IAENC"}})
    if (cause c = first_non_finite(*a, name, "CAP"); c.found()) return c;
  if (cause c = first_non_finite(cm.fenc, "LOAD", "CAP"); c.found()) return c;
  if (cause c = first_non_finite(cm.qd, "KNOWN LOAD", "NODE"); c.found()) return c;
  for (int k = 1; k <= 3; ++k)
    if (!finite(cm.coorcip(k)) || !finite(cm.vcip(k))) return {"NON-FINITE INPUT VALUE: POINT SOURCE"};
  if (cause c = first_non_finite(cm.xpaci, "COORDINATE", "INTERNAL COLLOCATION POINT"); c.found()) return c;
  return {};
}

// Whether the element's geometry degenerates: a Jacobian at a Gauss point
// of the regular rules, or at a node, that is zero or undefined.
bool degenerate_element(int e) {
  const int nnod = cm.nconec(e);
  if (nnod != 6 && nnod != 9) return false;
  double xe[9], ye[9], ze[9];
  element_coordinates(e, xe, ye, ze);
  elem_geom g;
  etaxjadp(nnod, xe, ye, ze, g);
  for (int npg : {10, 6, 4}) {
    const gp_view v = g.rule(npg);
    for (int p = 0; p < npg * npg; ++p)
      if (!(v.gj[p] > 0.0) || !finite(v.gj[p])) return true;
  }
  for (int k = 0; k < nnod; ++k) {
    double n[9], x[3], vn[3], jac = 0;
    element_point(nnod, xe, ye, ze, nnod == 9 ? quad9_xi[k] : tri6_l1[k], nnod == 9 ? quad9_eta[k] : tri6_l2[k], n,
                  x, vn, jac);
    if (!(jac > 0.0) || !finite(jac)) return true;
  }
  return false;
}

cause degenerate_geometry() {
  if (cm.hayt != con_terreno) return {};
  for (int e = 1; e <= cm.ne; ++e)
    if (degenerate_element(e)) return {"ZERO JACOBIAN IN ELEMENT", e};
  return {};
}

// The constants of the current frequency that every kernel of a domain's
// medium divides by or takes the exponential of.
cause medium_out_of_range() {
  if (cm.hayt != con_terreno) return {};
  for (int d = 1; d <= cm.ndom; ++d) {
    const int kt = cm.ktdom(d);
    const char* bad = nullptr;
    if (kt != agua && (cm.ge(d) == cplx{} || !finite(cm.ge(d)))) bad = "GE";
    else if (kt != agua && !finite(cm.xlame(d))) bad = "XLAME";
    else if (kt == agua && (cm.cw(d) == cplx{} || !finite(cm.cw(d)))) bad = "CW";
    for (int k = 1; k <= 3 && !bad; ++k)
      if (!finite(cm.xk(k, d))) bad = "XK";
    if (kt == poroelastico && !bad && !finite(cm.jota(d))) bad = "JOTA";
    if (bad) return {std::string("MEDIUM CONSTANT OUT OF RANGE (") + bad + ") IN DOMAIN", d};
  }
  return {};
}

}  // namespace

void check_solution(const farray<cplx, 2>& bmat, int ifr) {
  bool all_finite = true;
  for (int j = 1; j <= cm.nhip && all_finite; ++j)
    for (int i = 1; i <= cm.ngdl && all_finite; ++i) all_finite = finite(bmat(i, j));
  if (!all_finite) stop_non_finite("SOLUTION", ifr);
}

void stop_non_finite(const char* what, int ifr) {
  cause c = non_finite_input();
  if (!c.found()) c = degenerate_geometry();
  if (!c.found()) c = medium_out_of_range();
  const std::string head = std::string("ERROR: NON-FINITE ") + what + " AT FREQUENCY NO.:";
  if (!c.found()) stop_run({fio::record(head, ifr)});
  if (c.entity == 0) stop_run({fio::record(head, ifr, "FIRST CAUSE: " + c.what)});
  stop_run({fio::record(head, ifr, "FIRST CAUSE: " + c.what, c.entity)});
}

}  // namespace zk
