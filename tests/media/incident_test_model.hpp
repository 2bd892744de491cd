// Small hand-built models for the incident-field tests: nodes given by their
// coordinates, every domain bounded by one contour whose 9-node elements list
// the domain's nodes, optional load lines, and plain elastic media whose wave
// numbers follow from the moduli in closed form.
#pragma once

#include <algorithm>
#include <complex>
#include <vector>

#include "model/codes.hpp"
#include "model/stcomun_s.hpp"

namespace zk::testing_incident {

using cplx = std::complex<double>;

struct pt {
  double x, y, z;
};

struct model_desc {
  std::vector<pt> nodes;                        // node n at nodes[n-1]
  std::vector<std::vector<int>> domain_nodes;   // boundary nodes of each domain
  std::vector<std::vector<int>> load_lines;     // per line: domain, first, last node
  int nhip = 1, nhipmax = 1;
  int haylc = 0;
};

// Fresh model with the mesh of the description; every domain holds contour d.
inline void build_model(const model_desc& s) {
  reset_model();
  const int ndom = static_cast<int>(s.domain_nodes.size());
  const int nn = static_cast<int>(s.nodes.size());
  cm.ndom = ndom;
  cm.nnmax = nn;
  cm.n = nn;
  cm.x.allocate("x", nn);
  cm.y.allocate("y", nn);
  cm.z.allocate("z", nn);
  for (int n = 1; n <= nn; ++n) {
    cm.x(n) = s.nodes[n - 1].x;
    cm.y(n) = s.nodes[n - 1].y;
    cm.z(n) = s.nodes[n - 1].z;
  }
  int ne = 0;
  for (const auto& dn : s.domain_nodes) ne += static_cast<int>((dn.size() + 8) / 9);
  cm.nemax = cm.ne = ne;
  cm.nconec.allocate("nconec", ne);
  cm.kconec.allocate("kconec", 9, ne);
  cm.ncmax = cm.ncont = ndom;
  cm.ncdmax = 1;
  cm.nei.allocate("nei", ndom);
  cm.nef.allocate("nef", ndom);
  cm.ncon.allocate("ncon", ndom);
  cm.kcon.allocate("kcon", 1, ndom);
  int e = 0;
  for (int d = 1; d <= ndom; ++d) {
    const auto& dn = s.domain_nodes[d - 1];
    cm.ncon(d) = 1;
    cm.kcon(1, d) = (d % 2 == 0) ? -d : d;  // the sign of a contour plays no part
    cm.nei(d) = e + 1;
    for (std::size_t i = 0; i < dn.size(); i += 9) {
      ++e;
      cm.nconec(e) = 9;
      for (int k = 1; k <= 9; ++k) {  // a short last element repeats its last node
        const std::size_t at = std::min(i + k - 1, dn.size() - 1);
        cm.kconec(k, e) = dn[at];
      }
    }
    cm.nef(d) = e;  // below nei for a domain without nodes
  }
  for (auto* a : {&cm.ktdom, &cm.konda, &cm.nlcd, &cm.nlcid, &cm.nlcfd}) a->allocate("dom", ndom);
  for (auto* a : {&cm.ztop, &cm.rxnu}) a->allocate("dom", ndom);
  for (auto* a : {&cm.ge, &cm.xnu, &cm.xlame}) a->allocate("dom", ndom);
  cm.xk.allocate("xk", 3, ndom);
  const int nl = static_cast<int>(s.load_lines.size());
  cm.nlcdmax = nl;
  cm.nnlci.allocate("nnlci", std::max(nl, 1));
  cm.nnlcf.allocate("nnlcf", std::max(nl, 1));
  for (int l = 1; l <= nl; ++l) {
    const int d = s.load_lines[l - 1][0];
    if (cm.nlcd(d) == 0) cm.nlcid(d) = l;
    cm.nlcd(d) += 1;
    cm.nlcfd(d) = l;
    cm.nnlci(l) = s.load_lines[l - 1][1];
    cm.nnlcf(l) = s.load_lines[l - 1][2];
  }
  cm.haylc = s.haylc;
  cm.nhip = s.nhip;
  cm.nhipmax = s.nhipmax;
  cm.alfa(1, 1) = cm.alfa(2, 1) = 1.0;
}

// Strata from the top down with the level (or depth) of each top.
inline void set_strata(const std::vector<int>& doms, const std::vector<double>& tops) {
  cm.nstrata = static_cast<int>(doms.size());
  cm.nstratum.allocate("nstratum", cm.nstrata);
  for (int s = 1; s <= cm.nstrata; ++s) {
    cm.nstratum(s) = doms[s - 1];
    cm.ztop(doms[s - 1]) = tops[s - 1];
  }
}

// Plain elastic solid with hysteretic damping xi at circular frequency w:
// G = mu (1 + 2 i xi), lambda = 2 G nu / (1 - 2 nu), kS = w sqrt(rho / G),
// kP = kS sqrt((1 - 2 nu) / (2 - 2 nu)).
inline void set_elastic(int d, double mu, double nu, double rho, double w, double xi = 0.0) {
  const cplx g = mu * cplx(1.0, 2.0 * xi);
  cm.ktdom(d) = viscoelastico;
  cm.ge(d) = g;
  cm.xnu(d) = nu;
  cm.rxnu(d) = nu;
  cm.xlame(d) = 2.0 * g * nu / (1.0 - 2.0 * nu);
  const cplx ks = w * std::sqrt(rho / g);
  cm.xk(1, d) = ks * std::sqrt((1.0 - 2.0 * nu) / (2.0 - 2.0 * nu));
  cm.xk(2, d) = 0.0;
  cm.xk(3, d) = ks;
}

struct field {
  farray<cplx, 2> ui, ti;
  field() {
    ui.allocate("ui", 3 * cm.nnmax, cm.nhipmax);
    ti.allocate("ti", 6 * cm.nnmax, cm.nhipmax);
  }
  cplx u(int n, int q, int h = 1) const { return ui(3 * (n - 1) + q, h); }
  cplx s(int n, int m, int h = 1) const { return ti(6 * (n - 1) + m, h); }
};

}  // namespace zk::testing_incident
