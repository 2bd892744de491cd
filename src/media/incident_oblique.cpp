#include "media/incident_oblique.hpp"

#include <algorithm>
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

// The plane waves of one hypothesis: amplitude, wave number, direction of
// propagation P_j and polarisation D_j (global frame) of each wave j.  Wave j
// at the point x is A_j D_j exp(-i k_j P_j . x) (time factor exp(+i w t)).
struct wave_system {
  int nw = 0;
  cplx amp[3]{};
  cplx k[3]{};
  wave_vectors pg, dg;
};

// Local frame: the plane of incidence is y-z, z upwards, x normal to it.
struct local_waves {
  int nw = 0;
  cplx amp[3]{};
  cplx k[3]{};
  wave_vectors pl, dl;
  void set(int j, cplx a, cplx kj, cplx py, cplx pz, cplx dx, cplx dy, cplx dz) {
    amp[j - 1] = a;
    k[j - 1] = kj;
    pl(1, j) = 0.0;
    pl(2, j) = py;
    pl(3, j) = pz;
    dl(1, j) = dx;
    dl(2, j) = dy;
    dl(3, j) = dz;
  }
};

// Material of the half-space seen by the waves.
struct half_space {
  double r;      // shear over compressional wave speed
  cplx kp, ks;   // compressional and shear wave numbers
  double gamma;  // Rayleigh over shear wave speed
};

// SH: incident and reflected wave of equal amplitude, unit surface motion.
void sh_waves(double th, const half_space& m, local_waves& w) {
  const double c = std::cos(th), s = std::sin(th);
  w.nw = 2;
  w.set(1, 0.5, m.ks, c, s, 1.0, 0.0, 0.0);
  w.set(2, 0.5, m.ks, c, -s, 1.0, 0.0, 0.0);
}

// P incident at th from the horizontal; reflected P and SV (Snell's law).
void p_waves(double th, const half_space& m, local_waves& w) {
  const double c = std::cos(th), s = std::sin(th);
  const double cs = m.r * c;
  const cplx ss = std::sqrt(cplx(1.0 - cs * cs, 0.0));
  const double sin2 = 2.0 * s * c;
  const cplx sin2s = 2.0 * ss * cs;
  const cplx cos2s = cs * cs - ss * ss;
  const cplx q = m.r * m.r * sin2 * sin2s;
  const cplx den = q + cos2s * cos2s;
  const cplx rpp = (q - cos2s * cos2s) / den;
  const cplx rps = 2.0 * m.r * sin2 * cos2s / den;
  w.nw = 3;
  w.set(1, 1.0, m.kp, c, s, 0.0, c, s);
  w.set(2, rpp, m.kp, c, -s, 0.0, c, -s);
  w.set(3, rps, m.ks, cs, -ss, 0.0, -ss, -cs);
}

// SV incident at th; reflected SV and P.  Beyond the critical angle
// (|cos th| > r) the reflected P wave is evanescent and decays with depth.
void sv_waves(double th, const half_space& m, local_waves& w) {
  const double c = std::cos(th), s = std::sin(th);
  const double cp = c / m.r;
  const cplx sp = std::abs(c) > m.r ? -I * std::sqrt(cp * cp - 1.0)
                                     : cplx(std::sqrt(1.0 - cp * cp), 0.0);
  const double sin2 = 2.0 * s * c;
  const double cos2 = c * c - s * s;
  const cplx sin2p = 2.0 * sp * cp;
  const cplx q = m.r * m.r * sin2 * sin2p;
  const cplx den = q + cos2 * cos2;
  const cplx rss = (q - cos2 * cos2) / den;
  const cplx rsp = -2.0 * m.r * sin2 * cos2 / den;
  w.nw = 3;
  w.set(1, 1.0, m.ks, c, s, 0.0, s, -c);
  w.set(2, rss, m.ks, c, -s, 0.0, -s, -c);
  w.set(3, rsp, m.kp, cp, -sp, 0.0, cp, -sp);
}

// Rayleigh wave running along local y: shear and compressional parts, both
// decaying below the surface, unit horizontal surface motion.
void rayleigh_waves(const half_space& m, local_waves& w) {
  const double g2 = m.gamma * m.gamma;
  const double es = std::sqrt(1.0 - g2);
  const double ep = std::sqrt(1.0 - m.r * m.r * g2);
  const cplx kr = m.ks / m.gamma;
  w.nw = 2;
  w.set(1, (g2 - 2.0) / g2, kr, 1.0, I * es, 0.0, 1.0, I / es);
  w.set(2, 2.0 / g2, kr, 1.0, I * ep, 0.0, 1.0, I * ep);
}

// Wave system of a hypothesis; an unknown wave type gives no wave.
wave_system make_wave_system(std::string_view type, double th, double phi, const half_space& m) {
  local_waves w;
  if (type == onda_sh) sh_waves(th, m, w);
  if (type == onda_p) p_waves(th, m, w);
  if (type == onda_sv) sv_waves(th, m, w);
  if (type == onda_rayleigh) rayleigh_waves(m, w);
  wave_system ws;
  ws.nw = w.nw;
  for (int j = 0; j < 3; ++j) {
    ws.amp[j] = w.amp[j];
    ws.k[j] = w.k[j];
  }
  pldl2pgdg(w.pl, w.dl, phi, ws.pg, ws.dg);
  return ws;
}

// Which part of each displacement component is kept: even (true) or odd in
// X and in Y.  A positive sign makes ux even across that plane; the other
// components follow the parity of a physical mirror.
struct symmetry {
  bool xeven[3];
  bool yeven[3];
};

symmetry symmetry_selection() {
  const double a11 = cm.alfa(1, 1), a21 = cm.alfa(2, 1);
  const bool signs_valid = (a11 > 0.0 || a11 < 0.0) && (a21 > 0.0 || a21 < 0.0);
  if (!signs_valid) {
    fio::print("ERROR EN LA MATRIZ ALFA");
    stop_run();
  }
  const bool ex = a21 > 0.0, ey = a11 > 0.0;
  return {{ex, !ex, !ex}, {ey, !ey, ey}};
}

// Even and odd parts of exp(-a p x) and their derivatives in x.
struct parity_parts {
  cplx even, odd, deven, dodd;
};

parity_parts split(cplx a, cplx p, double x) {
  const cplx em = std::exp(-a * p * x);
  const cplx ep = std::exp(a * p * x);
  const cplx ev = 0.5 * (em + ep), od = 0.5 * (em - ep);
  return {ev, od, -a * p * od, -a * p * ev};
}

struct node_field {
  cplx u[3]{};
  cplx grad[3][3]{};  // grad[q][m] = d u_q / d x_m
};

node_field evaluate(const wave_system& ws, const symmetry& sym, double x, double y, double zr) {
  node_field f;
  for (int j = 1; j <= ws.nw; ++j) {
    const cplx a = I * ws.k[j - 1];
    const parity_parts px = split(a, ws.pg(1, j), x);
    const parity_parts py = split(a, ws.pg(2, j), y);
    const cplx ez = std::exp(-a * ws.pg(3, j) * zr);
    const cplx dez = -a * ws.pg(3, j) * ez;
    for (int q = 0; q < 3; ++q) {
      const cplx fx = sym.xeven[q] ? px.even : px.odd;
      const cplx dfx = sym.xeven[q] ? px.deven : px.dodd;
      const cplx fy = sym.yeven[q] ? py.even : py.odd;
      const cplx dfy = sym.yeven[q] ? py.deven : py.dodd;
      const cplx ad = ws.amp[j - 1] * ws.dg(q + 1, j);
      f.u[q] += ad * fx * fy * ez;
      f.grad[q][0] += ad * dfx * fy * ez;
      f.grad[q][1] += ad * fx * dfy * ez;
      f.grad[q][2] += ad * fx * fy * dez;
    }
  }
  return f;
}

// Hooke's law; stresses in the order xx, xy, xz, yy, yz, zz.
void store_stress(farray<cplx, 2>& ti, int n, int h, const node_field& f, cplx lam, cplx mu) {
  const cplx div = f.grad[0][0] + f.grad[1][1] + f.grad[2][2];
  auto sigma = [&](int p, int q) {
    const cplx s = mu * (f.grad[p][q] + f.grad[q][p]);
    return p == q ? lam * div + s : s;
  };
  const int base = 6 * (n - 1);
  ti(base + 1, h) = sigma(0, 0);
  ti(base + 2, h) = sigma(0, 1);
  ti(base + 3, h) = sigma(0, 2);
  ti(base + 4, h) = sigma(1, 1);
  ti(base + 5, h) = sigma(1, 2);
  ti(base + 6, h) = sigma(2, 2);
}

void store_displacement(farray<cplx, 2>& ui, int n, int h, const node_field& f) {
  for (int q = 1; q <= 3; ++q) ui(3 * (n - 1) + q, h) = f.u[q - 1];
}

half_space half_space_of(int idom) {
  const cplx nu = cm.xnu(idom);
  half_space m;
  m.r = std::sqrt(((1.0 - 2.0 * nu) / (2.0 - 2.0 * nu)).real());
  m.kp = cm.xk(1, idom);
  m.ks = cm.xk(3, idom);
  m.gamma = 0.0;
  if (std::string_view(cm.tipoonda) == onda_rayleigh) rayvel(cm.rxnu(idom), m.gamma);
  return m;
}

// Level of the free surface: the top of the first stratum (the input check
// guarantees a strata list under oblique incidence).
double surface_level() { return cm.nstrata >= 1 ? cm.ztop(cm.nstratum(1)) : 0.0; }

}  // namespace

void pldl2pgdg(const wave_vectors& pl, const wave_vectors& dl, double phi, wave_vectors& pg,
               wave_vectors& dg) {
  const double c = std::cos(phi), s = std::sin(phi);
  for (int j = 1; j <= 3; ++j) {
    pg(1, j) += c * pl(1, j) + s * pl(2, j);
    pg(2, j) += -s * pl(1, j) + c * pl(2, j);
    pg(3, j) += pl(3, j);
    dg(1, j) += c * dl(1, j) + s * dl(2, j);
    dg(2, j) += -s * dl(1, j) + c * dl(2, j);
    dg(3, j) += dl(3, j);
  }
}

void instrato_s_ang(int idom, farray<cplx, 2>& ui, farray<cplx, 2>& ti) {
  ui.fill(cplx{});
  ti.fill(cplx{});
  const half_space m = half_space_of(idom);
  const std::string_view type(cm.tipoonda);
  std::vector<wave_system> waves(static_cast<std::size_t>(std::max(cm.nhip, 0)));
  for (int h = 1; h <= cm.nhip; ++h)
    waves[h - 1] = make_wave_system(type, cm.angtheta(h), cm.angphi(h), m);
  const double z0 = surface_level();
  const cplx lam = cm.xlame(idom), mu = cm.ge(idom);

  std::vector<char> visited(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for_each_domain_node(idom, [&](int, int, int, int n) {
    if (visited[n]) return;
    const symmetry sym = symmetry_selection();
    for (int h = 1; h <= cm.nhip; ++h) {
      const node_field f = evaluate(waves[h - 1], sym, cm.x(n), cm.y(n), cm.z(n) - z0);
      store_displacement(ui, n, h, f);
      store_stress(ti, n, h, f, lam, mu);
    }
    visited[n] = 1;
  });

  if (cm.haylc == pilotes && cm.nlcd(idom) > 0) {
    for (int l = cm.nlcid(idom); l <= cm.nlcfd(idom); ++l) {
      for (int n = cm.nnlci(l); n <= cm.nnlcf(l); ++n) {
        const symmetry sym = symmetry_selection();
        for (int h = 1; h <= cm.nhip; ++h)
          store_displacement(ui, n, h, evaluate(waves[h - 1], sym, cm.x(n), cm.y(n), cm.z(n) - z0));
      }
    }
  }
}

void oblique_field_at(int idom, int h, double x, double y, double z, fmat<cplx, 3>& up) {
  const wave_system w = make_wave_system(std::string_view(cm.tipoonda), cm.angtheta(h), cm.angphi(h), half_space_of(idom));
  const node_field f = evaluate(w, symmetry_selection(), x, y, z - surface_level());
  for (int q = 1; q <= 3; ++q) up(q) = f.u[q - 1];
}

void rayvel(double rnu, double& crs) {
  // Single-precision constants of the closed form, widened to double.
  constexpr double a1 = 0.23691792786121368, a2 = 0.5939211249351501, a3 = 0.2630820572376251;
  constexpr double b = 235.15101623535156, e3 = 0.3333333432674408, c0 = 0.2645668387413025;
  constexpr double f0 = 6.719578742980957, f1 = 16.798946380615234, t = 2.6666667461395264;
  constexpr double nu1 = 0.39500001072883606, nu2 = 0.4050000011920929;
  constexpr double g0 = 0.13228341937065125, g1 = 0.2291216105222702;
  constexpr double h1 = 8.399473190307617, h0 = 3.3597893714904785;
  constexpr double h3 = 14.548315048217773, h2 = 5.819325923919678;
  // Between the two branches of the cube root the root at nu = 0.4 is used;
  // the lower end of the band belongs to it (the other branch gives there a
  // root of the cubic above 1 that is not the Rayleigh root).
  if (rnu >= nu1 && rnu < nu2) {
    crs = 0.9421953088399453;
    return;
  }
  const double nu = rnu;
  const double g = -((nu - a1) * nu + a2) * (nu - a3) / ((nu - 1.0) * (nu - 1.0) * (nu - 1.0));
  const cplx s = std::sqrt(cplx(g, 0.0));
  const cplx z = b * s + (448.0 - 360.0 / (1.0 - nu));
  const cplx m = std::pow(z, cplx(e3, 0.0));
  double x;
  if (nu < nu1) {
    x = t + (cplx(h1 * nu - h0, h3 * nu - h2) / ((1.0 - nu) * m)).real() - (cplx(g0, -g1) * m).real();
  } else {
    x = t + c0 * m.real() + ((f0 - f1 * nu) / ((1.0 - nu) * m)).real();
  }
  crs = std::sqrt(x);
}

}  // namespace zk
