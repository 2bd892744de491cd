// The shared model of a run: one global instance, `cm`, describing the whole
// problem.  The input reader creates and fills its arrays, the numbering adds
// the layout of the system, and afterwards only the per-frequency quantities
// change (fr, the complex moduli, wave numbers and Biot coefficients, the
// field-following pile tips in vcclc, delta, su and st).
//
// Arrays are 1-based and column-major (farray), indexed directly by entity
// numbers; an array that the input does not call for is never created.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/codes.hpp"
#include "model/farray.hpp"

namespace zk {

using cplx = std::complex<double>;

template <class T>
using arr1 = farray<T, 1>;
template <class T>
using arr2 = farray<T, 2>;
template <class T>
using arr3 = farray<T, 3>;

struct stcomun_s {
  // ---- Run control (command line) ----
  std::string inputfile;  // blank: input from standard input
  int flag_cargaenpunta = 0;
  int kmodamort = 0;
  double xmodamort = 0;

  // ---- Frequencies ----
  int nfr = 0, nfmax = 0;
  double frre = 0;
  arr1<double> ao;
  double fr = 0;

  // ---- Problem switches ----
  int ndom = 0, ndommax = 0;
  int hayt = 0;
  int haylc = 0;
  int iproblemtype = 0;
  double xref = 0, yref = 0, zref = 0;
  int ncint = 0;
  arr1<int> lcint;
  double restatica = 0;

  // ---- Mesh: nodes, elements, moved collocation points, symmetry signs ----
  int n = 0;
  int nnmax = 0;
  int nmaxnmec = 0;
  arr1<double> x, y, z;
  int ne = 0;
  int nemax = 0;
  arr1<int> nconec;
  arr2<int> kconec;  // (9, nemax)
  arr2<cplx> bc;     // (36, nemax)
  arr2<int> nesim;   // (nnmax, 2)
  arr3<int> ke;      // (20, nnmax, 2)
  fmat<double, 2, 4> alfa;  // row 1: mirror in y = 0, row 2: mirror in x = 0
  int nnci = 0;
  arr1<int> nsci, nelsci;
  // Size of the model: the largest span of the box that holds the nodes of
  // its mesh's elements (its piles' ends without a ground mesh).
  // Positions within a millionth of it are one (see model/tolerances.hpp).
  double model_size = 1.0;

  // ---- Contours ----
  int ncont = 0, ncmax = 0, ncdmax = 0;
  arr1<int> nelt, nei, nef, icon;
  arr2<int> jdom;  // (ncmax, 2)
  arr1<int> kode;  // (4*ncmax): component k of contour c at 4*(c-1)+k
  arr1<int> ncon;  // (ndom)
  arr2<int> kcon;  // (ncdmax, ndom)

  // ---- Domains and media ----
  arr1<int> ktdom, itiposolido, itipoagua, konda;
  arr1<double> ztop, rge, rxnu, dam, beta, cb, cq, cr, cwr, cwi;
  arr1<cplx> ge, xnu, xlame;
  arr1<double> ro1, ro2, ro11, ro12, ro22;
  arr1<cplx> cw;
  double zsl = 0;
  arr2<cplx> xk;  // (3, ndom)
  arr1<cplx> jota, zeta, thgamma, thro, thk, theta;
  arr1<cplx> a11, a12, a21, a22;
  arr1<cplx> tempge, tempxnu;
  arr1<double> tempro2, tempro22;
  bool nonda_copies_taken = false;  // the saved copies above hold the input values

  // ---- Strata ----
  int nstrata = 0;
  arr1<int> nstratum;

  // ---- Incident field ----
  int nhip = 0, nhipmax = 0;
  std::string tipoonda = "  ";
  int incivert = 0;
  arr1<double> angtheta, angphi;  // radians

  // ---- Load lines (piles) ----
  arr1<int> nlcd, nlcid, nlcfd;  // (ndom)
  int nlcdmax = 0;
  arr1<int> nnlci, nnlcf;
  arr1<int> nncsi, nncs, nencsi, nencs;
  arr2<double> coornini, coornfin;  // (nlcdmax, 3)
  arr1<double> pilelength;
  arr2<double> piledir;  // (3, nlcdmax)
  arr1<bool> inclinedpile;
  arr1<double> fmodulok, fmasadis, farea, finercia, ep;
  arr1<int> ncclcni, ncclcnf;
  arr2<int> kodepni, kodepnf;  // (nlcdmax, 5)
  arr1<int> continni, continnf;
  arr2<cplx> vcclc;  // (nlcdmax, 13)
  arr3<double> ldt;  // (13, 13, nlcdmax)
  arr3<double> lqt;  // (9, 9, nlcdmax)
  arr1<int> acoplam;  // (nnmax)
  arr2<cplx> qd;      // (nnlcf(1), 3)
  fmat<double, 3> coorcip;
  fmat<cplx, 3> vcip;
  int npaci = 0;
  arr1<int> nodopaci;
  arr2<double> xpaci;  // (npaci, 3)

  // ---- Rigid caps ----
  int nencrig = 0, nmaxpencrig = 0;
  arr1<int> npencrig;
  arr2<int> penrig;  // (nencrig, nmaxpencrig)
  arr2<cplx> fenc;   // (nencrig, 6)
  arr1<double> menc, ixenc, iyenc, iaenc;
  arr2<double> xcdg;  // (nencrig, 3)
  arr1<double> betaik, rik;
  arr2<double> betaij, rij;  // (nencrig, nmaxpencrig)
  arr1<int> nenclc, condensar;  // (nlcdmax)

  // ---- Buildings ----
  int nedif = 0, nmaxfe = 0, nmaxpe = 0;
  arr1<int> nfloor;
  arr2<double> xfloor, yfloor, zfloor, mfloor, itfloor, iyfloor, ixfloor, efloor;
  arr2<int> npfloor;
  arr3<double> xpier, ypier, epier, apier, iypier, ixpier, damp;
  arr2<int> nencaco;  // (nedif, nmaxpe)
  arr2<int> npierse;  // (nedif, nencrig)
  arr3<int> pierse;   // (nedif, nencrig, nmaxpe)
  int ncargedif = 0;
  arr1<int> carga_ed, carga_pl;
  arr2<cplx> vcarga;  // (ncargedif, 6)

  // ---- Output selections ----
  int nnprint = 0;
  arr1<int> nprint;
  int npi = 0;
  arr1<int> dompi;
  arr2<double> xpi;     // (npi, 3)
  arr2<cplx> su, st;    // (3, nnmax), per call of the internal-point results

  // ---- Numbering of the system ----
  int ngdl = 0, nx = 0, ngdl1 = 0, ngdl2 = 0;
  arr1<int> icolum;
  arr2<int> ifila;  // (nnmax, 2)
  arr1<int> icolumu;
  arr1<int> icolumf;
  arr1<int> ifilaf, kcolumed, ifilaed;
  arr2<int> icolumb, ifilab;  // (nedif, nmaxfe)
  // Nodes shared by boundaries of one medium that give a component in
  // different kinds (a foundation's given displacement and a free
  // surface's given traction at a rim node): mixto(n) = 1 (2 at a node of a
  // poroelastic interface that a drained surface holds).  At such a node
  // the displacement-like value of component k is known when any of its
  // boundaries gives it, and the node's column of k then holds the
  // traction-like value of the boundaries that give it; udado(k, n) says
  // how the value is known (see model/node_values.hpp), eldado(k, n) and
  // locdado(k, n) the element and local node whose prescribed value it is,
  // and colcomp(k, n) the column of k counted from icolum(n).  All 0 at
  // every other node.
  arr1<int> mixto;
  arr2<int> udado, eldado, locdado, colcomp;  // (4, nnmax)

  // ---- Contour type 10 ----
  int nnpri = 0, nnult = 0, nncc = 0;
  arr1<int> lnca, lugar;
  int nnccmax = 0;
  double xhh = 0, xbb = 0;
  int nz = 0, my = 0;

  // ---- Work values ----
  fmat<double, 3, 3> delta;
};

// The one instance of the run.
extern stcomun_s cm;

// Calls body(kc, e, k, node) for every node of every element of the
// contours of domain idom, in the order the domain lists its contours, then
// element by element and local node by local node; a node shared by several
// elements is met once per element.
template <class F>
void for_each_domain_node(int idom, F body) {
  for (int jc = 1; jc <= cm.ncon(idom); ++jc) {
    const int kc = std::abs(cm.kcon(jc, idom));
    for (int e = cm.nei(kc); e <= cm.nef(kc); ++e)
      for (int k = 1; k <= cm.nconec(e); ++k) body(kc, e, k, cm.kconec(k, e));
  }
}

// Coordinates of the nodes of element e in local node order.
inline void element_coordinates(int e, double* xe, double* ye, double* ze) {
  for (int k = 1; k <= cm.nconec(e); ++k) {
    const int n = cm.kconec(k, e);
    xe[k - 1] = cm.x(n);
    ye[k - 1] = cm.y(n);
    ze[k - 1] = cm.z(n);
  }
}

// Known distributed load (per unit length) in direction k at load-line node
// n.  The input gives them for the nodes of load line 1 only; every other
// node carries none.
inline cplx known_load(int n, int k) {
  if (!cm.qd.allocated() || cm.nlcdmax < 1 || n < cm.nnlci(1) || n > cm.nnlcf(1) || n > cm.qd.extent(1))
    return cplx{};
  return cm.qd(n, k);
}

// Whether load line lc carries the three tip-load unknowns (the resultant
// of a uniform traction on the tip disk): the tip load is switched on and
// the tip is neither coupled to another line nor held in translation.
inline bool has_tip_load(int lc) {
  return cm.flag_cargaenpunta != desactivada && cm.acoplam(cm.nnlci(lc)) == 0 &&
         !tip_translations_held(cm.ncclcni(lc));
}

// Clear height of the piers of storey j of building i: the first storey
// rises from z = 0 to the lower face of slab 1, the others from face to
// face of the slabs (zfloor is a slab's mid-plane, efloor its thickness).
inline double pier_clear_height(int i, int j) {
  if (j == 1) return cm.zfloor(i, 1) - 0.5 * cm.efloor(i, 1);
  return cm.zfloor(i, j) - cm.zfloor(i, j - 1) - 0.5 * (cm.efloor(i, j - 1) + cm.efloor(i, j));
}

// Empties the model (tests start each case from a fresh model).
void reset_model();

}  // namespace zk
