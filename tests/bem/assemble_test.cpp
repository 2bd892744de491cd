// The scatter of element blocks is checked through the identity it exists
// for: with the unknowns x of a known physical state on the element, the
// assembled rows of the collocation point satisfy
//
//   (A x - b)(row i) = sum over element nodes j, components k of
//                      f_j(k) [ H_j(i,k) (U_j(k) - Ui_j(k)) - G_j(i,k) (T_j(k) - tau_j(k)) ]
//
// where U, T are the physical displacement-like and traction-like values of
// the integrated medium at the node (read from the unknowns and the
// prescribed values through the boundary and interface conditions of the
// contour type), Ui, tau the incident field (scattered-field equations) and
// f the symmetry factors of the image.  Every other row must stay zero.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "bem/assemble.hpp"
#include "model/stcomun_s.hpp"

namespace zk {
namespace {

constexpr cplx kI{0.0, 1.0};
constexpr int kContour = 2;  // contour of the element under test (contour 1 is a decoy)
constexpr int kElem = 2;     // element under test (element 1 is a decoy)
constexpr int kNodes = 12;
constexpr int kColloc = 2;   // collocation node: local node 2 of the element

// Unknowns per node by contour type, equations per medium (the numbering).
int unknowns_per_node(int icon) {
  switch (icon) {
    case 4: case 5: return 7;
    case 6: return 8;
    case 7: return 6;
    case 8: return 4;
    case 9: return 5;
    case 20: return 2;
    case 40: case 70: return 3;
    case 50: case 80: return 5;
    case 12: case 22: case 32: case 33: return 3;
    case 13: return 1;
    case 14: case 15: return 2;
    default: return 4;  // 11, 21, 31 and types outside the format
  }
}
int equations_of(int medium) {
  switch (medium) {
    case poroelastico: return 4;
    case viscoelastico: return 3;
    case agua: return 1;
    default: return 2;
  }
}
// Kernel rows / field components a medium uses, in the order of its rows.
std::vector<int> components_of(int medium) {
  switch (medium) {
    case poroelastico: return {1, 2, 3, 4};
    case viscoelastico: return {1, 2, 3};
    case agua: return {4};
    default: return {1, 2};
  }
}
bool scalar_medium(int m) { return m == agua || m == biescalar || m == bipotencial; }

cplx rnd(std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const double re = u(g);
  return {re, u(g)};
}

// Physical values at one node, components 1..4 (index 0 unused).
struct nodal {
  cplx U[5]{};
  cplx T[5]{};
};

// Reads the physical values seen from domain `idom` out of the node's
// unknowns x (x[0] at the node's first column), prescribed values bcv,
// own unit normal nu (as oriented in idom) and incident displacement ui.
// These are the boundary and interface conditions of each contour type.
nodal read_back(int icon, int idom, const cplx* x, const cplx* bcv, const double* nu,
                const cplx* ui) {
  nodal v;
  const int med = cm.ktdom(idom);
  const int side = cm.jdom(kContour, 1) == idom ? 1 : 2;
  const int other = side == 1 ? cm.jdom(kContour, 2) : cm.jdom(kContour, 1);
  const double w = cm.fr * cm.fr, om = cm.fr;
  const double ro1 = cm.ro1(idom), ro2 = cm.ro2(idom);
  const double r11 = cm.ro11(idom), r12 = cm.ro12(idom), r22 = cm.ro22(idom);
  const double beta = cm.beta(idom), betap = other ? cm.beta(other) : 0.0;
  const double sgn = side == 1 ? 1.0 : -1.0;  // side-1 tractions seen from side 2
  auto kode = [](int k) { return cm.kode(4 * (kContour - 1) + k); };
  auto normal_of = [&](const cplx* u) { return u[0] * nu[1] + u[1] * nu[2] + u[2] * nu[3]; };
  const cplx bcn = normal_of(bcv + 1);
  auto set_vec = [](cplx* dst, const cplx* src, double s) {
    for (int k = 1; k <= 3; ++k) dst[k] = s * src[k - 1];
  };
  switch (icon) {
    case contorno_p:
    case contorno_e:
      for (int k = 1; k <= (icon == contorno_p ? 4 : 3); ++k) {
        if (kode(k) == desplazamiento) {
          v.U[k] = bcv[k];
          v.T[k] = x[k - 1];
        } else {
          v.U[k] = x[k - 1];
          v.T[k] = bcv[k];
        }
      }
      // A given flux makes the boundary impervious: the fluid's normal
      // displacement is the solid's, given or unknown component by
      // component.
      if (icon == contorno_p && kode(4) != 0) v.T[4] = normal_of(v.U + 1);
      break;
    case contorno_a:
      // Given pressure (kode 4 = 0) and given normal displacement (kode 1 =
      // 1) are independent; with both, the one unknown stands for both.
      if (kode(4) == 0) {
        v.U[4] += bcv[4];
        v.T[4] += x[0];
      }
      if (kode(1) == 1) {
        v.U[4] += x[0];
        v.T[4] += w * ro2 * bcn;
      }
      break;
    case contorno_b:
      v.U[1] = x[0];
      v.U[2] = x[1];
      v.T[1] = -w * (r11 + r12) * bcn;
      v.T[2] = -w * (r12 + r22) * bcn;
      break;
    case contorno_bp:
      v.U[1] = x[0];
      v.U[2] = x[1];
      v.T[1] = v.T[2] = w * (ro1 + ro2) * bcn;
      break;
    case libre_e: set_vec(v.U, x, 1); break;
    case fijo_e: set_vec(v.T, x, 1); break;
    case campo_libre_e:
      for (int k = 1; k <= 3; ++k) v.U[k] = ui[k];
      set_vec(v.T, x, 1);
      break;
    case fijo_p:
      v.U[4] = x[0];
      set_vec(v.T, x + 1, 1);
      break;
    case interfaz_pe_imp:
      if (med == poroelastico) {
        set_vec(v.U, x, 1);
        v.U[4] = x[3];
        set_vec(v.T, x + 4, 1);
        v.T[4] = normal_of(x);  // impermeable: the flux follows the skeleton
      } else if (med == viscoelastico) {
        set_vec(v.U, x, 1);
        for (int k = 1; k <= 3; ++k) v.T[k] = -x[3 + k] + x[3] * nu[k];
      }
      break;
    case interfaz_pe_per:
      if (med == poroelastico) {
        set_vec(v.U, x, 1);
        set_vec(v.T, x + 3, 1);
        v.T[4] = x[6];
      } else if (med == viscoelastico) {
        set_vec(v.U, x, 1);
        set_vec(v.T, x + 3, -1);
      }
      break;
    case interfaz_pp:
      for (int k = 1; k <= 4; ++k) {
        v.U[k] = x[k - 1];
        v.T[k] = sgn * x[3 + k];
      }
      break;
    case interfaz_ee:
      set_vec(v.U, x, 1);
      set_vec(v.T, x + 3, sgn);
      break;
    case interfaz_aa:
      v.U[4] = x[0];
      v.T[4] = sgn * w * ro2 * x[1];
      break;
    case interfaz_ea:
      if (med == viscoelastico) {
        set_vec(v.U, x, 1);
        for (int k = 1; k <= 3; ++k) v.T[k] = -x[3] * nu[k];
      } else if (med == agua) {
        v.U[4] = x[3];
        v.T[4] = w * ro2 * normal_of(x);
      }
      break;
    case interfaz_pa:
      if (med == poroelastico) {
        set_vec(v.U, x, 1);
        v.U[4] = x[3];
        for (int k = 1; k <= 3; ++k) v.T[k] = (1.0 - beta) / beta * x[3] * nu[k];
        v.T[4] = x[4];
      } else if (med == agua) {
        v.U[4] = -x[3] / betap;
        v.T[4] = w * ro2 * ((1.0 - betap) * normal_of(x) - betap * x[4]);
      }
      break;
    case interfaz_ba:
      if (med == biescalar) {
        const cplx iwb = kI * om * cm.cb(idom);
        v.U[1] = (1.0 - beta) * x[0];
        v.U[2] = beta * x[0];
        v.T[1] = (w * r11 - iwb) * x[1] + (w * r12 + iwb) * x[2];
        v.T[2] = (w * r12 + iwb) * x[1] + (w * r22 - iwb) * x[2];
      } else if (med == agua) {
        v.U[4] = x[0];
        v.T[4] = -w * ro2 * ((1.0 - betap) * x[1] + betap * x[2]);
      }
      break;
    case interfaz_be:
      if (med == biescalar) {
        v.U[1] = -x[3];
        v.U[2] = -x[4];
        v.T[1] = w * (r11 + r12) * normal_of(x);
        v.T[2] = w * (r12 + r22) * normal_of(x);
      } else if (med == viscoelastico) {
        set_vec(v.U, x, 1);
        for (int k = 1; k <= 3; ++k) v.T[k] = (x[3] + x[4]) * nu[k];
      }
      break;
    case interfaz_bpa:
      if (med == bipotencial) {
        v.U[1] = x[0];
        v.U[2] = x[1];
        v.T[1] = v.T[2] = -w * (ro1 + ro2) * x[2];
      } else if (med == agua) {
        v.U[4] = x[0] + x[1];
        v.T[4] = w * ro2 * x[2];
      }
      break;
    case interfaz_bpe:
      if (med == bipotencial) {
        v.U[1] = -x[0];
        v.U[2] = -x[1];
        v.T[1] = v.T[2] = -w * (ro1 + ro2) * normal_of(x + 2);
      } else if (med == viscoelastico) {
        set_vec(v.U, x + 2, 1);
        for (int k = 1; k <= 3; ++k) v.T[k] = -(x[0] + x[1]) * nu[k];
      }
      break;
    default:  // libre_p and types outside the format: traction and pressure zero
      set_vec(v.U, x, 1);
      v.T[4] = x[3];
      break;
  }
  return v;
}

// One configuration: a contour of type `icon` between the domains of media
// med1 (side 1) and med2 (side 2, 0 for a one-sided contour).
struct config {
  int icon, med1, med2;
};

struct scene {
  int au = 0;
  int nconec = 9;
  int skip_node = 0;  // node without degrees of freedom (0: none)
  fmat<double, 9, 3> vnod, vnel;
  fmat<cplx, 4, 36> hel, gel;
  fmat<double, 9, 4> fsim;
  farray<cplx, 2> ui, ti, xc, bcl, amat, bmat;
};

// A fresh model: two domains with distinct material data, a decoy contour
// and element, the element under test with nodes 1..9 and a numbering of
// nodes 1..12 built by hand the way the numbering lays the blocks out.
void build_model(const config& c, const int* kode, int nhip, scene& s) {
  reset_model();
  cm.ndom = 2;
  cm.ktdom.allocate("ktdom", 2);
  cm.konda.allocate("konda", 2);
  cm.ktdom(1) = c.med1;
  cm.ktdom(2) = c.med2 ? c.med2 : poroelastico;
  for (auto* a : {&cm.ro1, &cm.ro2, &cm.ro11, &cm.ro12, &cm.ro22, &cm.beta, &cm.cb})
    a->allocate("domain data", 2);
  for (int d = 1; d <= 2; ++d) {
    cm.ro1(d) = 1.3 + 0.4 * d;
    cm.ro2(d) = 0.7 + 0.35 * d;
    cm.ro11(d) = 1.9 + 0.2 * d;
    cm.ro12(d) = -0.15 - 0.1 * d;
    cm.ro22(d) = 0.45 + 0.3 * d;
    cm.beta(d) = 0.2 + 0.25 * d;
    cm.cb(d) = 0.6 + 0.5 * d;
  }
  cm.fr = 1.7;
  cm.nhip = cm.nhipmax = nhip;

  cm.ncmax = 2;
  cm.icon.allocate("icon", 2);
  cm.jdom.allocate("jdom", 2, 2);
  cm.kode.allocate("kode", 8);
  cm.icon(1) = libre_e;
  cm.jdom(1, 1) = 2;
  cm.jdom(1, 2) = 1;
  cm.icon(kContour) = c.icon;
  cm.jdom(kContour, 1) = 1;
  cm.jdom(kContour, 2) = c.med2 ? 2 : 0;
  for (int k = 1; k <= 4; ++k) {
    cm.kode(k) = 1 - kode[k - 1] % 2;
    cm.kode(4 + k) = kode[k - 1];
  }

  cm.nnmax = cm.nmaxnmec = kNodes;
  cm.nemax = 2;
  cm.nconec.allocate("nconec", 2);
  cm.kconec.allocate("kconec", 9, 2);
  cm.bc.allocate("bc", 36, 2);
  cm.nconec(1) = 9;
  cm.nconec(kElem) = s.nconec;
  for (int j = 1; j <= 9; ++j) cm.kconec(j, 1) = cm.kconec(j, kElem) = j;
  if (s.nconec == 6)  // unused slots of a triangle point at numbered nodes
    for (int j = 7; j <= 9; ++j) cm.kconec(j, kElem) = j + 3;

  s.au = unknowns_per_node(c.icon);
  const int off = c.med2 ? equations_of(c.med1) : 0;
  cm.icolum.allocate("icolum", kNodes);
  cm.ifila.allocate("ifila", kNodes, 2);
  int q = 1;
  for (int n = 1; n <= kNodes; ++n) {
    if (n == s.skip_node) continue;
    cm.icolum(n) = cm.ifila(n, 1) = q;
    if (c.med2) cm.ifila(n, 2) = q + off;
    q += s.au;
  }
  cm.ngdl = cm.nx = q - 1;
}

// Random blocks, image factors and normals of one image, random prescribed
// values and incident field.  The factors are those of a real image: each
// node has a mirror sign per axis s(m) and a parity p, f(m) = p s(m),
// f(4) = p, and its image normal is the mirrored own normal.
void fill_random(scene& s, int idom, double normal_sign, std::mt19937& g) {
  const bool uncoupled = cm.ktdom(idom) == bipotencial;
  std::uniform_int_distribution<int> coin(0, 1);
  for (int col = 1; col <= 36; ++col)
    for (int i = 1; i <= 4; ++i) {
      s.hel(i, col) = rnd(g);
      s.gel(i, col) = rnd(g);
    }
  for (int j = 1; j <= 9; ++j) {
    if (uncoupled) s.gel(1, 4 * (j - 1) + 2) = s.gel(2, 4 * (j - 1) + 1) = 0.0;
    // (a sign on z too: the identity holds for any reflection, and it
    // tells the z factor from the pressure factor)
    const double mirror[3] = {coin(g) ? 1.0 : -1.0, coin(g) ? 1.0 : -1.0, coin(g) ? 1.0 : -1.0};
    const double parity = coin(g) ? 1.0 : -1.0;
    double nu[3] = {rnd(g).real(), rnd(g).real(), rnd(g).imag()};
    const double len = std::sqrt(nu[0] * nu[0] + nu[1] * nu[1] + nu[2] * nu[2]);
    for (int m = 1; m <= 3; ++m) {
      s.vnel(j, m) = normal_sign * nu[m - 1] / len;
      s.vnod(j, m) = mirror[m - 1] * s.vnel(j, m);
      s.fsim(j, m) = parity * mirror[m - 1];
    }
    s.fsim(j, 4) = parity;
  }
  for (int e = 1; e <= 2; ++e)
    for (int k = 1; k <= 36; ++k) cm.bc(k, e) = rnd(g);
  s.ui.allocate("ui", 3 * kNodes, cm.nhipmax);
  s.ti.allocate("ti", 6 * kNodes, cm.nhipmax);
  for (int h = 1; h <= cm.nhipmax; ++h) {
    for (int k = 1; k <= 3 * kNodes; ++k) s.ui(k, h) = rnd(g);
    for (int k = 1; k <= 6 * kNodes; ++k) s.ti(k, h) = rnd(g);
  }
  s.xc.allocate("xcierre", 1, 1);
  s.bcl.allocate("bcierre", 1, 1);
  s.amat.allocate("amat", cm.nx, cm.nx);
  s.bmat.allocate("bmat", cm.nx, cm.nhipmax);
}

// Checks the identity for every right-hand side column h with random
// unknowns; prescribed values act in column 1 only, so columns 2.. see a
// state with zero prescribed values.
void check_identity(scene& s, int idom, int r, std::mt19937& g, const std::string& what) {
  const int med = cm.ktdom(idom);
  const auto comps = components_of(med);
  const bool incident = cm.konda(idom) == con_onda;
  for (int h = 1; h <= cm.nhip; ++h) {
    std::vector<cplx> x(cm.nx + 1);
    for (int k = 1; k <= cm.nx; ++k) x[k] = rnd(g);
    std::vector<cplx> expected(cm.nx + 1);
    for (int j = 1; j <= s.nconec; ++j) {
      const int node = cm.kconec(j, kElem);
      if (cm.icolum(node) == 0) continue;
      cplx bcv[5], uinc[4], tau[4];
      double nu[4] = {0, s.vnel(j, 1), s.vnel(j, 2), s.vnel(j, 3)};
      for (int k = 1; k <= 4; ++k) bcv[k] = h == 1 ? cm.bc(4 * (j - 1) + k, kElem) : 0.0;
      for (int k = 1; k <= 3; ++k) {
        const auto sig = [&](int q) { return s.ti(6 * (node - 1) + q, h); };
        const int row_of[3][3] = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};  // stress tensor
        uinc[k] = incident ? s.ui(3 * (node - 1) + k, h) : 0.0;
        tau[k] = sig(row_of[k - 1][0]) * nu[1] + sig(row_of[k - 1][1]) * nu[2] +
                 sig(row_of[k - 1][2]) * nu[3];
      }
      const nodal v = read_back(cm.icon(kContour), idom, &x[cm.icolum(node)], bcv, nu, uinc);
      for (size_t ii = 0; ii < comps.size(); ++ii) {
        const int i = comps[ii];
        for (int k : comps) {
          const double f = scalar_medium(med) ? s.fsim(j, 4) : s.fsim(j, k);
          cplx du = v.U[k], dt = v.T[k];
          if (incident && k <= 3) {
            du -= uinc[k];
            dt -= tau[k];
          }
          expected[r + ii] += f * (s.hel(i, 4 * (j - 1) + k) * du - s.gel(i, 4 * (j - 1) + k) * dt);
        }
      }
    }
    for (int row = 1; row <= cm.nx; ++row) {
      cplx got = -s.bmat(row, h);
      for (int col = 1; col <= cm.nx; ++col) got += s.amat(row, col) * x[col];
      ASSERT_LT(std::abs(got - expected[row]), 1e-11)
          << what << " hypothesis " << h << " row " << row << " (first row " << r << ")";
    }
  }
}

// Runs the scatter for one configuration, integrated from the domain on
// side `side`, and checks the identity.
void run_case(const config& c, int side, const int* kode, bool wave, int nconec = 9,
              int skip_node = 0) {
  std::mt19937 g(1000u * c.icon + 10u * c.med1 + side + (wave ? 7u : 0u));
  scene s;
  s.nconec = nconec;
  s.skip_node = skip_node;
  build_model(c, kode, wave ? 3 : 2, s);
  const int idom = side;
  // The contour is listed with opposite orientation signs by its two domains.
  fill_random(s, idom, side == 1 ? 1.0 : -1.0, g);
  if (wave) cm.konda(idom) = con_onda;
  assemble(s.amat, s.bmat, idom, kContour, kContour, kElem, kColloc, s.vnod, s.vnel, s.hel,
           s.gel, s.ui, s.ti, s.xc, s.bcl, s.fsim, 0);
  const int r = cm.ifila(kColloc, side);
  const std::string what = "icon " + std::to_string(c.icon) + " side " + std::to_string(side) +
                           " kode " + std::to_string(kode[0]) + std::to_string(kode[1]) +
                           std::to_string(kode[2]) + std::to_string(kode[3]) +
                           (wave ? " with wave" : "");
  check_identity(s, idom, r, g, what);
}

constexpr int kNoCodes[4] = {0, 0, 0, 0};

TEST(Assemble, BoundariesWithCodesSatisfyTheBoundaryIntegralForEveryCode) {
  const config cases[] = {{contorno_p, poroelastico, 0}, {contorno_e, viscoelastico, 0},
                          {contorno_a, agua, 0}};
  for (const auto& c : cases)
    for (int bits = 0; bits < 32; ++bits) {
      // codes 0 and 1, or 0 and 2 (another non-zero code)
      int kode[4];
      for (int k = 0; k < 4; ++k) kode[k] = (bits >> k) & 1 ? 1 + (bits >> 4) : 0;
      run_case(c, 1, kode, false);
      if (c.icon == contorno_e) run_case(c, 1, kode, true);
    }
}

TEST(Assemble, OneSidedTypesWithoutCodesSatisfyTheBoundaryIntegral) {
  const config cases[] = {{contorno_b, biescalar, 0},     {contorno_bp, bipotencial, 0},
                          {libre_p, poroelastico, 0},     {libre_e, viscoelastico, 0},
                          {fijo_p, poroelastico, 0},      {fijo_e, viscoelastico, 0},
                          {campo_libre_e, viscoelastico, 0}, {99, poroelastico, 0}};
  const int odd_codes[4] = {1, 0, 1, 0};  // not read by these types
  for (const auto& c : cases) {
    run_case(c, 1, kNoCodes, false);
    run_case(c, 1, odd_codes, false);
    if (c.med1 == viscoelastico) run_case(c, 1, kNoCodes, true);
  }
}

TEST(Assemble, InterfacesSatisfyTheBoundaryIntegralFromEitherSide) {
  const config cases[] = {
      {interfaz_pe_imp, poroelastico, viscoelastico}, {interfaz_pe_imp, viscoelastico, poroelastico},
      {interfaz_pe_per, poroelastico, viscoelastico}, {interfaz_pe_per, viscoelastico, poroelastico},
      {interfaz_pp, poroelastico, poroelastico},      {interfaz_ee, viscoelastico, viscoelastico},
      {interfaz_ea, viscoelastico, agua},             {interfaz_ea, agua, viscoelastico},
      {interfaz_pa, poroelastico, agua},              {interfaz_pa, agua, poroelastico},
      {interfaz_aa, agua, agua},                      {interfaz_ba, biescalar, agua},
      {interfaz_ba, agua, biescalar},                 {interfaz_be, biescalar, viscoelastico},
      {interfaz_be, viscoelastico, biescalar},        {interfaz_bpa, bipotencial, agua},
      {interfaz_bpa, agua, bipotencial},              {interfaz_bpe, bipotencial, viscoelastico},
      {interfaz_bpe, viscoelastico, bipotencial},
      // a medium foreign to the type receives nothing
      {interfaz_ea, poroelastico, agua},              {interfaz_be, bipotencial, viscoelastico}};
  const int odd_codes[4] = {1, 0, 1, 0};  // interfaces read no codes
  for (const auto& c : cases)
    for (int side = 1; side <= 2; ++side) {
      run_case(c, side, odd_codes, false);
      if ((side == 1 ? c.med1 : c.med2) == viscoelastico) run_case(c, side, odd_codes, true);
    }
}

// A same-medium interface whose two sides are one domain: the traction
// terms of the two sides cancel, the displacement terms stay.
TEST(Assemble, SameMediumInterfaceWithOneDomainOnBothSidesKeepsDisplacementTermsOnly) {
  const config cases[] = {{interfaz_pp, poroelastico, poroelastico},
                          {interfaz_ee, viscoelastico, viscoelastico},
                          {interfaz_aa, agua, agua}};
  for (const auto& c : cases) {
    scene s;
    build_model(c, kNoCodes, 1, s);
    std::mt19937 g(11);
    fill_random(s, 1, 1.0, g);
    cm.jdom(kContour, 2) = 1;
    assemble(s.amat, s.bmat, 1, kContour, kContour, kElem, kColloc, s.vnod, s.vnel, s.hel,
             s.gel, s.ui, s.ti, s.xc, s.bcl, s.fsim, 0);
    const int half = s.au / 2;  // displacement-like unknowns first, then traction-like
    const int r = cm.ifila(kColloc, 2);
    for (int n = 1; n <= 9; ++n)
      for (int m = 0; m < s.au; ++m)
        EXPECT_EQ(std::abs(s.amat(r, cm.icolum(n) + m)) > 0.0, m < half)
            << "icon " << c.icon << " node " << n << " unknown " << m;
  }
}

TEST(Assemble, TriangleVisitsSixNodesAndNodesWithoutColumnsAddNothing) {
  run_case({contorno_e, viscoelastico, 0}, 1, kNoCodes, true, 6);
  run_case({interfaz_pa, poroelastico, agua}, 2, kNoCodes, false, 6, 4);
  run_case({contorno_p, poroelastico, 0}, 1, kNoCodes, false, 9, 7);
}

// The incident terms land in the rows of the collocation point in every
// column, formed with the element's own normals; a free-field boundary gets
// -G tau only.  Checked on one node with unit blocks, by hand.
TEST(Assemble, IncidentTermsByHandOnFreeAndFreeFieldBoundaries) {
  for (int icon : {libre_e, campo_libre_e}) {
    scene s;
    build_model({icon, viscoelastico, 0}, kNoCodes, 2, s);
    std::mt19937 g(5);
    fill_random(s, 1, 1.0, g);
    s.hel.zero();
    s.gel.zero();
    s.fsim = {};
    for (int j = 1; j <= 9; ++j)
      for (int k = 1; k <= 4; ++k) s.fsim(j, k) = 1.0;
    // node 3 only: H = 2 I, G = I on its x, y, z components; mirrored image
    // normal differs from the own normal (0, 0, 1)
    for (int k = 1; k <= 3; ++k) {
      s.hel(k, 8 + k) = 2.0;
      s.gel(k, 8 + k) = 1.0;
      s.vnel(3, k) = k == 3 ? 1.0 : 0.0;
      s.vnod(3, k) = k == 3 ? -1.0 : 0.0;
    }
    cm.konda(1) = con_onda;
    assemble(s.amat, s.bmat, 1, kContour, kContour, kElem, kColloc, s.vnod, s.vnel, s.hel,
             s.gel, s.ui, s.ti, s.xc, s.bcl, s.fsim, 0);
    const int r = cm.ifila(kColloc, 1);
    for (int h = 1; h <= 2; ++h) {
      // traction on z-normal: (sxz, syz, szz) = ti entries 3, 5, 6 of node 3
      const cplx tau[3] = {s.ti(12 + 3, h), s.ti(12 + 5, h), s.ti(12 + 6, h)};
      for (int i = 1; i <= 3; ++i) {
        const cplx u = s.ui(6 + i, h);
        const cplx want = icon == libre_e ? 2.0 * u - tau[i - 1] : -tau[i - 1];
        EXPECT_LT(std::abs(s.bmat(r + i - 1, h) - want), 1e-14) << icon << " h " << h;
      }
    }
  }
}

struct row_case {
  int jdom1, jdom2, nodo, npa, family, shift;
};

// The rows come from the collocation node's contour (kcc), not from the
// element's: the family of the side lying in idom (the second when both
// do), three rows up for the tip load; a load-line node always uses its
// integral-equation rows.
TEST(Assemble, RowOfTheCollocationPoint) {
  const row_case cases[] = {{1, 0, 2, 0, 1, 0}, {1, 0, 2, 1, 1, -3}, {2, 1, 2, 1, 2, 0},
                            {1, 1, 2, 0, 2, 0}, {2, 1, 11, 0, 1, 0}, {2, 1, 11, 1, 1, -3}};
  for (const auto& rc : cases) {
    scene s;
    build_model({libre_e, viscoelastico, 0}, kNoCodes, 1, s);
    std::mt19937 g(9);
    fill_random(s, 1, 1.0, g);
    cm.nmaxnmec = 10;
    cm.jdom(1, 1) = rc.jdom1;  // contour 1 holds the collocation node
    cm.jdom(1, 2) = rc.jdom2;
    for (int n = 1; n <= kNodes; ++n) cm.ifila(n, 2) = cm.icolum(n) + 1;
    cm.ifila(11, 1) = 7;  // a load-line node with its own rows
    assemble(s.amat, s.bmat, 1, kContour, 1, kElem, rc.nodo, s.vnod, s.vnel, s.hel, s.gel, s.ui,
             s.ti, s.xc, s.bcl, s.fsim, rc.npa);
    const int r = cm.ifila(rc.nodo, rc.family) + rc.shift;
    for (int row = 1; row <= cm.nx; ++row) {
      const bool written = std::abs(s.amat(row, 1)) > 0.0;
      EXPECT_EQ(written, row >= r && row < r + 3) << "row " << row << " case nodo " << rc.nodo;
    }
  }
}

// The boundary-element loop gathers the blocks of an element's four images
// for one collocation point into a patch and adds their sum once.  Against
// the four images added one by one: every entry gets the same sum, entries
// that no image writes stay as they were, and a patch started again for the
// next point carries nothing of the previous one.
TEST(Assemble, GatheredImagesAddTheirSumOnceIntoTheEntriesTheyWrite) {
  struct gather_case {
    config c;
    bool wave;
    int nconec, skip_node;
  } cases[] = {
      {{contorno_e, viscoelastico, 0}, true, 9, 0},
      {{interfaz_pe_per, poroelastico, viscoelastico}, false, 9, 0},  // seven columns a node
      {{interfaz_pa, poroelastico, agua}, false, 6, 4},              // triangle, a node without columns
      {{contorno_a, agua, 0}, true, 9, 0},                           // one row a point
  };
  const cplx sentinel(7.25, -3.5);
  for (const auto& gc : cases) {
    std::mt19937 g(97u + 13u * gc.c.icon);
    scene s;
    s.nconec = gc.nconec;
    s.skip_node = gc.skip_node;
    build_model(gc.c, kNoCodes, gc.wave ? 2 : 1, s);
    fill_random(s, 1, 1.0, g);
    if (gc.wave) cm.konda(1) = con_onda;
    // Four images: their own blocks, factors and normals.
    scene img[4];
    for (scene& m : img) {
      for (int col = 1; col <= 36; ++col)
        for (int i = 1; i <= 4; ++i) m.hel(i, col) = rnd(g), m.gel(i, col) = rnd(g);
      for (int j = 1; j <= 9; ++j) {
        for (int k = 1; k <= 4; ++k) m.fsim(j, k) = g() % 2 ? 1.0 : -1.0;
        for (int k = 1; k <= 3; ++k) m.vnod(j, k) = m.fsim(j, k) * s.vnel(j, k);
      }
    }
    farray<cplx, 2> aref, bref, agot, bgot;
    for (auto* a : {&aref, &agot}) a->allocate("amat", cm.nx, cm.nx);
    for (auto* b : {&bref, &bgot}) b->allocate("bmat", cm.nx, cm.nhipmax);
    for (auto* a : {&aref, &agot, &bref, &bgot})
      for (std::int64_t k = 0; k < a->size(); ++k) a->data()[k] = sentinel;
    row_patch patch;
    for (int nodo : {kColloc, 5}) {
      for (const scene& m : img)
        assemble(aref, bref, 1, kContour, kContour, kElem, nodo, m.vnod, s.vnel, m.hel, m.gel, s.ui, s.ti, s.xc,
                 s.bcl, m.fsim, 0);
      patch.start(kElem);
      EXPECT_EQ(patch.row(), 0);
      for (const scene& m : img)
        assemble_into(patch, 1, kContour, kContour, kElem, nodo, m.vnod, s.vnel, m.hel, m.gel, s.ui, s.ti, m.fsim, 0);
      EXPECT_EQ(patch.row(), cm.ifila(nodo, 1));
      patch.add_into(agot, bgot);
    }
    const std::string what = "icon " + std::to_string(gc.c.icon);
    auto same = [&](const farray<cplx, 2>& ref, const farray<cplx, 2>& got, const char* name) {
      for (std::int64_t j = 1; j <= ref.extent(2); ++j)
        for (std::int64_t i = 1; i <= ref.extent(1); ++i) {
          if (ref(i, j) == sentinel) {
            EXPECT_EQ(got(i, j), sentinel) << what << " " << name << " (" << i << ", " << j << ") written";
          } else {
            EXPECT_NE(got(i, j), sentinel) << what << " " << name << " (" << i << ", " << j << ") not written";
            EXPECT_LT(std::abs(got(i, j) - ref(i, j)), 1e-13) << what << " " << name << " (" << i << ", " << j << ")";
          }
        }
    };
    same(aref, agot, "amat");
    same(bref, bgot, "bmat");
  }
}

TEST(Assemble, OnlyTheClosureTypeCannotBeAssembled) {
  for (int t = -1; t <= 100; ++t)
    EXPECT_EQ(assemble_supports_contour_type(t), icon_defined(t) && t != 10) << t;
  EXPECT_FALSE(assemble_supports_contour_type(cierre));
  EXPECT_TRUE(assemble_supports_contour_type(interfaz_bpe));
}

TEST(AssembleDeath, ClosureTypeAndMissingRowsStopTheRun) {
  auto call = [](int icon, int jdom1) {
    scene s;
    build_model({icon, agua, 0}, kNoCodes, 1, s);
    std::mt19937 g(3);
    fill_random(s, 1, 1.0, g);
    cm.jdom(kContour, 1) = jdom1;
    assemble(s.amat, s.bmat, 1, kContour, kContour, kElem, kColloc, s.vnod, s.vnel, s.hel,
             s.gel, s.ui, s.ti, s.xc, s.bcl, s.fsim, 0);
  };
  EXPECT_EXIT(call(cierre, 1), testing::ExitedWithCode(1), "STOP CONTOUR TYPE 10 \\(CIERRE\\) NOT SUPPORTED");
  EXPECT_EXIT(call(contorno_a, 2), testing::ExitedWithCode(1), "NODE 2 HAS NO EQUATIONS IN DOMAIN 1");
}

}  // namespace
}  // namespace zk
