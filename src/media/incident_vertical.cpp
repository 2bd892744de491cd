#include "media/incident_vertical.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "model/codes.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk {

namespace {

constexpr cplx I{0.0, 1.0};

enum class vertical_wave { none, p, sh };

vertical_wave wave_type() {
  const std::string_view t(cm.tipoonda);
  if (t == onda_sh) return vertical_wave::sh;
  if (t == onda_p) return vertical_wave::p;
  return vertical_wave::none;
}

// Modulus M and wave number k that govern the wave in domain j:
// shear modulus and shear wave for SH, constrained modulus and P wave for P.
struct medium_wave {
  cplx m, k;
};

medium_wave medium_of(int j, vertical_wave t) {
  if (t == vertical_wave::sh) return {cm.ge(j), cm.xk(3, j)};
  return {cm.xlame(j) + 2.0 * cm.ge(j), cm.xk(1, j)};
}

// Last position of domain idom in the strata list (0 when absent).
int stratum_position(int idom) {
  int pos = 0;
  for (int s = 1; s <= cm.nstrata; ++s)
    if (cm.nstratum(s) == idom) pos = s;
  return pos;
}

// The field in one stratum: u(d) = A exp(-ikd) + B exp(ikd), d the height
// above the ground surface (the top of the first stratum).
struct stratum_field {
  cplx a, b;
  medium_wave w;
};

// Height of the top of stratum s below the ground surface.  The tops may be
// given as levels z or as depths below the surface: both give the same gap.
double stratum_top_height(int s) {
  return -std::abs(cm.ztop(cm.nstratum(s)) - cm.ztop(cm.nstratum(1)));
}

// Amplitudes in the stratum at position pos, carried down from the free
// surface (unit displacement, zero stress) by continuity of u and M u' at
// every interface.
stratum_field field_of_stratum(int pos, vertical_wave t) {
  stratum_field f{0.5, 0.5, medium_of(cm.nstratum(1), t)};
  for (int s = 2; s <= pos; ++s) {
    const medium_wave above = f.w;
    const medium_wave below = medium_of(cm.nstratum(s), t);
    const cplx r = (above.m * above.k) / (below.m * below.k);
    const double hs = stratum_top_height(s);
    const cplx down = std::exp(-I * above.k * hs) * f.a;  // A exp(-ik h) above
    const cplx up = std::exp(I * above.k * hs) * f.b;     // B exp(+ik h) above
    f.a = 0.5 * std::exp(I * below.k * hs) * ((1.0 + r) * down + (1.0 - r) * up);
    f.b = 0.5 * std::exp(-I * below.k * hs) * ((1.0 - r) * down + (1.0 + r) * up);
    f.w = below;
  }
  return f;
}

struct profile {
  cplx u, du;  // displacement and its derivative along +z
};

profile evaluate(const stratum_field& f, double zn) {
  const double d = zn - cm.ztop(cm.nstratum(1));
  const cplx em = std::exp(-I * f.w.k * d);
  const cplx ep = std::exp(I * f.w.k * d);
  return {f.a * em + f.b * ep, -I * f.w.k * f.a * em + I * f.w.k * f.b * ep};
}

// The wave of domain idom, or nothing when no vertical wave reaches it
// (unknown wave type, or a domain outside the strata list, which the input
// check rules out).
bool domain_field(int idom, vertical_wave& t, stratum_field& f) {
  t = wave_type();
  const int pos = stratum_position(idom);
  if (t == vertical_wave::none || pos == 0) return false;
  f = field_of_stratum(pos, t);
  return true;
}

void write_displacement(farray<cplx, 2>& ui, int n, vertical_wave t, cplx u) {
  const int row = 3 * (n - 1) + (t == vertical_wave::sh ? 2 : 3);
  for (int h = 1; h <= cm.nhip; ++h) ui(row, h) = u;
}

void write_stress(farray<cplx, 2>& ti, int n, int idom, vertical_wave t, cplx du) {
  const int base = 6 * (n - 1);
  for (int h = 1; h <= cm.nhip; ++h) {
    if (t == vertical_wave::sh) {
      ti(base + 5, h) = cm.ge(idom) * du;  // sigma_yz
    } else {
      const cplx lam = cm.xlame(idom) * du;
      ti(base + 1, h) = lam;                                          // sigma_xx
      ti(base + 4, h) = lam;                                          // sigma_yy
      ti(base + 6, h) = (cm.xlame(idom) + 2.0 * cm.ge(idom)) * du;  // sigma_zz
    }
  }
}

}  // namespace

void instrato_s(int idom, farray<cplx, 2>& ui, farray<cplx, 2>& ti) {
  ui.fill(cplx{});
  ti.fill(cplx{});
  vertical_wave t;
  stratum_field f;
  if (!domain_field(idom, t, f)) return;

  std::vector<char> visited(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for_each_domain_node(idom, [&](int, int, int, int n) {
    if (visited[n]) return;
    const profile p = evaluate(f, cm.z(n));
    write_displacement(ui, n, t, p.u);
    write_stress(ti, n, idom, t, p.du);
    visited[n] = 1;
  });

  if (cm.haylc == pilotes && cm.nlcd(idom) >= 1) {
    for (int l = cm.nlcid(idom); l <= cm.nlcfd(idom); ++l)
      for (int n = cm.nnlci(l); n <= cm.nnlcf(l); ++n)
        write_displacement(ui, n, t, evaluate(f, cm.z(n)).u);
  }
}

void instrato_s_punta(int idom, fmat<cplx, 3>& up, int nodo) { vertical_field_at(idom, cm.z(nodo), up); }

void vertical_field_at(int idom, double z, fmat<cplx, 3>& up) {
  up.zero();
  vertical_wave t;
  stratum_field f;
  if (!domain_field(idom, t, f)) return;
  up(t == vertical_wave::sh ? 2 : 3) = evaluate(f, z).u;
}

void check_strata() {
  if (!cm.konda.allocated()) return;
  bool any_wave = false;
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.konda(d) != con_onda) continue;
    any_wave = true;
    if (cm.incivert == vertical && stratum_position(d) == 0) {
      fio::print("ERROR: EL DOMINIO", d, "CON ONDA INCIDENTE NO ESTA EN LA LISTA DE ESTRATOS");
      stop_run();
    }
  }
  if (any_wave && cm.incivert == oblicua && cm.nstrata < 1) {
    fio::print("ERROR: LA INCIDENCIA OBLICUA NECESITA AL MENOS UN ESTRATO");
    stop_run();
  }
}

}  // namespace zk
