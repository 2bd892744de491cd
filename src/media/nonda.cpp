// Wave numbers and Biot coefficients of the ground media at one frequency.
//
// Biot's saturated medium, written in the solid displacement u and the
// fluid stress tau after eliminating the fluid displacement
// U = J grad tau + zeta u, has the coefficients
//   J = 1/(i w b - w^2 rho22),   zeta = (b - i w rho12)/(b + i w rho22),
//   gamma = -Q/R - zeta,         rho~ = effective density of the solid,
//   kappa = R/(b + i w rho22),   theta = gamma (b + i w rho22),
// and its compressional wave numbers are the roots of
//   M k^4 - S k^2 - P = 0,  S = w^2 rho~ - i w M/kappa - i w gamma theta,
//   P = i w^3 rho~/kappa,   M = lambda + 2 G;
// the shear wave number is kS = w sqrt(rho~/G).
#include <cmath>

#include "media/media.hpp"
#include "model/codes.hpp"
#include "model/fio.hpp"
#include "model/fort_unit.hpp"

namespace zk {

namespace {

const cplx kI(0.0, 1.0);

// Principal square root, as the complex power 1/2.
cplx root(cplx z) { return std::pow(z, 0.5); }

struct biot_waves {
  cplx jota, zeta, thgamma, thro, thk, theta;
  cplx kplus, kminus, ks;  // compressional roots (S + W, S - W) and shear
  cplx kf, kl;             // fast (smaller modulus) and slow compressional
};

// The squared roots (S + W)/(2M) and (S - W)/(2M): the one of larger
// modulus directly, the other from their product -P/M, so that neither is
// the difference of two nearly equal numbers.
void compressional_roots(cplx s, cplx p, cplx m, cplx& kp2, cplx& km2) {
  const cplx w = root(s * s + 4.0 * m * p);
  const cplx product = -p / m;
  if (std::abs(s + w) >= std::abs(s - w)) {
    kp2 = (s + w) / (2.0 * m);
    km2 = product / kp2;
  } else {
    km2 = (s - w) / (2.0 * m);
    kp2 = product / km2;
  }
}

biot_waves biot_block(double w, double b, double q, double r, double r11, double r12, double r22,
                      cplx g, cplx lambda) {
  biot_waves o;
  const cplx iw = kI * w;
  const cplx fluid = b + iw * r22;
  o.jota = 1.0 / (iw * b - w * w * r22);
  o.zeta = (b - iw * r12) / fluid;
  o.thgamma = -q / r - o.zeta;
  o.thro = (b * (r11 + r22 + 2.0 * r12) + iw * (r11 * r22 - r12 * r12)) / fluid;
  o.thk = r / fluid;
  o.theta = -b * (1.0 + q / r) + iw * (r12 - r22 * q / r);
  const cplx m = lambda + 2.0 * g;
  const cplx s = w * w * o.thro - iw * m / o.thk - iw * o.thgamma * o.theta;
  const cplx p = iw * w * w * o.thro / o.thk;
  cplx kp2, km2;
  compressional_roots(s, p, m, kp2, km2);
  o.kplus = root(kp2);
  o.kminus = root(km2);
  o.ks = w * root(o.thro / g);
  const bool plus_fast = std::abs(o.kplus) <= std::abs(o.kminus);
  o.kf = plus_fast ? o.kplus : o.kminus;
  o.kl = plus_fast ? o.kminus : o.kplus;
  return o;
}

// 2 x 2 complex matrices, row-major {m11, m12, m21, m22}.
struct m22 {
  cplx a, b, c, d;
};
m22 mul(const m22& x, const m22& y) {
  return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
          x.c * y.b + x.d * y.d};
}
m22 inv(const m22& x) {
  const cplx det = x.a * x.d - x.b * x.c;
  return {x.d / det, -x.b / det, -x.c / det, x.a / det};
}
m22 neg(const m22& x) { return {-x.a, -x.b, -x.c, -x.d}; }

// The per-domain arguments of nonda.
struct domain_args {
  cplx &ge, &xnu;
  const cplx &xlame, &cw;
  double ro1, &ro2, ro12, &ro22, ro11, cb, cq, cr, beta;
  int ktdom, itipoagua, itiposolido;
};

void set_xk(arr2<cplx>& xk, int i, cplx k1, cplx k2, cplx k3) {
  xk(1, i) = k1;
  xk(2, i) = k2;
  xk(3, i) = k3;
}

// Equivalent solid carrying the chosen compressional wave and the shear
// wave of the poroelastic data; its record goes to file number 7.
void equivalent_solid(domain_args& d, const biot_waves& bw, double w, arr2<cplx>& xk, int i) {
  const cplx vf = w / bw.kf, vl = w / bw.kl;
  cplx cp;
  switch (d.itiposolido) {
    case equiv_rapida: cp = vf; break;
    case equiv_lenta: cp = vl; break;
    case equiv_media: cp = (vf + vl) / 2.0; break;
    default: return;  // no such equivalent solid
  }
  const cplx cs = w / bw.ks;
  d.ge = d.ro1 * cs * cs;
  const cplx x = (cp / cs) * (cp / cs);
  d.xnu = (x - 2.0) / (2.0 * (x - 1.0));
  set_xk(xk, i, w / cp, 0.0, w / cs);
  write_unit(7, fio::format("(/,2X,'TIPO DE SOLIDO EQUIVALENTE =',I2)", d.itiposolido) +
                    fio::format("(2X,'CP =',E12.5,',',E12.5,/,2X,'CS =',E12.5,',',E12.5,            /)", cp, cs) +
                    fio::format("(2X,'GE =',E12.5,',',E12.5,/,2X,'XNU=',E12.5,',',E12.5,            /)", d.ge, d.xnu));
}

// Water carrying the undrained compressional wave of the poroelastic data.
cplx undrained_wave(const domain_args& d, cplx ks) {
  const double g = d.ge.real(), nu = d.xnu.real();
  const double kd = 2.0 * g * (1.0 + nu) / (3.0 * (1.0 - 2.0 * nu));
  const double ku = kd + (d.cq + d.cr) * (d.cq + d.cr) / d.cr;
  const double nuu = (3.0 * ku - 2.0 * g) / (6.0 * ku + 2.0 * g);
  return ks * std::sqrt((1.0 - 2.0 * nuu) / (2.0 * (1.0 - nuu)));
}

// Two coupled scalar fields whose wave numbers reproduce the fast
// compressional and the shear wave of the poroelastic data.
void biescalar_medium(domain_args& d, const biot_waves& bw, double w, arr2<cplx>& xk,
                      cplx& a11, cplx& a12, cplx& a21, cplx& a22, int i) {
  const cplx kf2 = bw.kf * bw.kf, ks2 = bw.ks * bw.ks;
  fio::printf(
      "(2X,F6.2,2X,'XK(1)=',E12.5,1X,E12.5,/,10X,'XK(3)=',E12.5,          1X,E12.5,/,10X,'CP1  "
      "=',E12.5,1X,E12.5,/,10X,'CS   =',            E12.5,1X,E12.5,//)",
      w, bw.kf, bw.ks, w / bw.kf, w / bw.ks);
  const cplx at11 = -0.5 * (kf2 + ks2);
  const cplx at12 = root(0.25 * (kf2 + ks2) * (kf2 + ks2) - kf2 * ks2);
  fio::printf("(10X,'AT11=',E12.5,1X,E12.5,/,10X,'AT12=',E12.5,1X,E12.5,          //)", at11, at12);

  const cplx iwb = kI * w * d.cb;
  const cplx dg = w * w * d.ro11 - iwb, doff = w * w * d.ro12 + iwb;
  const m22 dm{dg, doff, doff, dg};
  const m22 cprime = neg(mul(dm, inv(m22{at11, at12, at12, at11})));
  const cplx qp = cprime.b, rp = cprime.d;
  const cplx g = d.ge;
  const double t = static_cast<double>(2.0f / 3.0f), o = static_cast<double>(1.0f / 3.0f);
  const cplx kp = cprime.a - qp * qp / rp;
  const cplx nup = (kp - t * g) / (2.0 * (kp + o * g));
  const cplx lam2 = 2.0 * g * nup / (1.0 - 2.0 * nup);
  const cplx pp = lam2 + t * g + qp * qp / rp;
  const m22 a = neg(mul(dm, inv(m22{pp, qp, qp, rp})));
  a11 = a.a;
  a12 = a.b;
  a21 = a.c;
  a22 = a.d;
  fio::printf(
      "(10X,'A11(I)=',E12.5,1X,E12.5,/,10X,'A12(I)=',E12.5,1X,            E12.5,/,10X,'A21(I)=',"
      "E12.5,1X,E12.5,/,10X,'A22(I)=',             E12.5,1X,E12.5,//)",
      a11, a12, a21, a22);

  const cplx tr = a11 + a22, disc = root(tr * tr - 4.0 * (a11 * a22 - a12 * a21));
  const cplx kn1 = root((-tr + disc) / 2.0), kn2 = root((-tr - disc) / 2.0);
  set_xk(xk, i, kn1, kn2, 0.0);
  fio::printf(
      "(2X,F6.2,2X,'XKN(1)=',E12.5,1X,E12.5,/,10X,'XKN(2)=',              E12.5,1X,E12.5,/,10X,"
      "'CP1  =',E12.5,1X,E12.5,/,10X,               'CS   =',E12.5,1X,E12.5,//)",
      w, kn1, kn2, w / kn1, w / kn2);

  d.ro2 = d.ro1;
  d.ro22 = d.ro11;
  fio::printf(
      "(2X,'AGE  =',E12.5,1X,E12.5,/,2X,'AXNU =',E12.5,1X,E12.5,          /,2X,'ARO1 =',E12.5,/,"
      "2X,'ARO2 =',E12.5,/,2X,'ABETA=',            E12.5,/,2X,'ACB  =',E12.5,/,2X,'ACQ  =',E12.5,"
      "1X,E12.5,           /,2X,'ACR  =',E12.5,1X,E12.5,//)",
      d.ge, nup, d.ro1, d.ro2, d.beta, d.cb, qp, rp);
}

// Two uncoupled potentials: the fast compressional wave and a second wave
// whose speed has the real and imaginary parts of the first exchanged.
void bipotencial_medium(const biot_waves& bw, double w, arr2<cplx>& xk, int i) {
  const cplx cp = w / bw.kf, cs = w / bw.ks;
  const cplx cp2(cp.imag(), cp.real());
  set_xk(xk, i, bw.kf, 0.0, w / cp2);
  fio::printf(
      "(2X,'CP =',E12.5,',',E12.5,/,2X,'CS =',E12.5,',',E12.5,            /,2X,'CP2=',E12.5,',',"
      "E12.5)",
      cp, cs, cp2);
}

// The input values of two constants that this routine replaces: saved at
// the first call of the run, restored at every later one.
template <class T>
void keep_input_value(bool first_call, T& a, T& b, T& saved_a, T& saved_b) {
  if (first_call) {
    saved_a = a;
    saved_b = b;
  } else {
    a = saved_a;
    b = saved_b;
  }
}

bool uses_biot_block(const domain_args& d) {
  switch (d.ktdom) {
    case poroelastico:
    case biescalar:
    case bipotencial: return true;
    case viscoelastico: return d.itiposolido != solido;
    case agua: return d.itipoagua == agua_equiv_rapida || d.itipoagua == agua_equiv_nodrenada;
    default: return false;
  }
}

}  // namespace

void nonda(int /*ndommax*/, int ndom, const arr1<int>& ktdom, arr1<cplx>& ge,
           const arr1<cplx>& xlame, arr1<cplx>& xnu, const arr1<double>& ro1, arr1<double>& ro2,
           const arr1<double>& ro12, arr1<double>& ro22, const arr1<double>& ro11,
           const arr1<double>& cb, const arr1<double>& cq, const arr1<double>& cr,
           const arr1<cplx>& cw, double fr, arr1<cplx>& jota, arr1<cplx>& zeta,
           arr1<cplx>& thgamma, arr1<cplx>& thro, arr1<cplx>& thk, arr1<cplx>& theta,
           arr2<cplx>& xk, arr1<cplx>& a11, arr1<cplx>& a12, arr1<cplx>& a21, arr1<cplx>& a22,
           const arr1<int>& itipoagua, const arr1<int>& itiposolido, const arr1<double>& beta,
           int /*ifr*/, arr1<double>& tempro2, arr1<double>& tempro22, arr1<cplx>& tempge,
           arr1<cplx>& tempxnu) {
  // The copies of the constants replaced below are taken once, at the
  // first call of the run; every later call restores from them.
  const bool first_call = !cm.nonda_copies_taken;
  const double w = fr;
  for (int i = 1; i <= ndom; ++i) {
    domain_args d{ge(i),   xnu(i),    xlame(i), cw(i),    ro1(i),   ro2(i),   ro12(i),
                  ro22(i), ro11(i),   cb(i),    cq(i),    cr(i),    beta(i),  ktdom(i),
                  itipoagua(i), itiposolido(i)};
    const bool equivalent = d.ktdom == viscoelastico && d.itiposolido != solido;
    if (equivalent) keep_input_value(first_call, d.ge, d.xnu, tempge(i), tempxnu(i));
    if (d.ktdom == biescalar) keep_input_value(first_call, d.ro2, d.ro22, tempro2(i), tempro22(i));

    biot_waves bw{};
    if (uses_biot_block(d)) {
      bw = biot_block(w, d.cb, d.cq, d.cr, d.ro11, d.ro12, d.ro22, d.ge, d.xlame);
      jota(i) = bw.jota;
      zeta(i) = bw.zeta;
      thgamma(i) = bw.thgamma;
      thro(i) = bw.thro;
      thk(i) = bw.thk;
      theta(i) = bw.theta;
    }

    switch (d.ktdom) {
      case poroelastico: set_xk(xk, i, bw.kplus, bw.kminus, bw.ks); break;
      case viscoelastico:
        if (equivalent) {
          equivalent_solid(d, bw, w, xk, i);
        } else {
          const cplx cs = root(d.ge / d.ro1);
          const cplx cp = cs * root((2.0 - 2.0 * d.xnu) / (1.0 - 2.0 * d.xnu));
          set_xk(xk, i, w / cp, 0.0, w / cs);
        }
        break;
      case agua:
        if (d.itipoagua == agua_pura) set_xk(xk, i, w / d.cw, 0.0, 0.0);
        if (d.itipoagua == agua_equiv_rapida) set_xk(xk, i, bw.kf, 0.0, 0.0);
        if (d.itipoagua == agua_equiv_nodrenada) set_xk(xk, i, undrained_wave(d, bw.ks), 0.0, 0.0);
        break;
      case biescalar: biescalar_medium(d, bw, w, xk, a11(i), a12(i), a21(i), a22(i), i); break;
      case bipotencial: bipotencial_medium(bw, w, xk, i); break;
      default: break;
    }
  }
  cm.nonda_copies_taken = true;
}

}  // namespace zk
