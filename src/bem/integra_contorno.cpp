// Boundary-element parallel loop of one domain.
//
// Contours are handed out one at a time to the threads.  Each thread takes
// an element, computes its geometry at the Gauss points of the regular rules
// once, and transforms that geometry in place through the four symmetry
// images (x mirrored, then y, then x back); the collocation points are
// never moved.  For every collocation point of the domain the element's
// kernel blocks are integrated (singular, near-singular or regular) and
// scattered into the system under the locks of the rows they add into.
//
// Determinism: the free term of a boundary node is added by the first
// element in the serial order of the loop (contours in the domain's order,
// elements in order, image 1) that holds the node, and the pressure-free
// equation of a node on the water surface is set once after the loop, so
// that the system does not depend on which thread reaches a node first.
#include "bem/integra_contorno.hpp"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bem/assemble.hpp"
#include "bem/collocation.hpp"
#include "bem/distance.hpp"
#include "bem/free_terms.hpp"
#include "bem/geometry.hpp"
#include "bem/integrate.hpp"
#include "bem/parallel_loop.hpp"
#include "bem/simetria.hpp"
#include "bem/singular.hpp"
#include "media/incident_vertical.hpp"
#include "model/fio.hpp"

namespace zk {

namespace {

constexpr double kTol6 = static_cast<double>(1e-6f);    // coincidence of points
constexpr double kTolSurface = static_cast<double>(0.01f);  // water free surface

// Per-domain facts computed serially before the contours are handed out.
struct domain_plan {
  int idom = 0;
  row_locks* locks = nullptr;
  medium_s med;
  std::vector<int> free_term_owner;  // element that adds the free term of a node
  std::vector<int> first_contour;    // kcc: contour through which a node is first reached
};

// Per-thread scratch: element geometry of the three regular rules, the
// near-singular work space, element blocks and flags.
struct thread_work {
  explicit thread_work(int nnmax) : nbander(static_cast<std::size_t>(nnmax) + 1, 0) {}
  elem_geom geom;
  nearsing_work nsw;
  elem_block hel, gel;
  fmat<double, 9, 3> vnod, vnel;
  fmat<double, 9, 4> fsim;
  double xe[9] = {}, ye[9] = {}, ze[9] = {};
  std::vector<char> nbander;
  double lock_wait = 0.0;  // seconds blocked on the locks of the additions
};

// Seconds the threads spent blocked on the locks, summed over threads.
double g_lock_wait = 0.0;

bool on_water_surface(int nodo) { return std::fabs(cm.z(nodo) - cm.zsl) < kTolSurface; }

// Highest local node of the element (in its current image) that coincides
// with xp, or 0.
int coincident_node(const thread_work& w, int nnod, const double xp[3]) {
  int kloc = 0;
  for (int k = 1; k <= nnod; ++k)
    if (std::fabs(w.xe[k - 1] - xp[0]) < kTol6 && std::fabs(w.ye[k - 1] - xp[1]) < kTol6 &&
        std::fabs(w.ze[k - 1] - xp[2]) < kTol6)
      kloc = k;
  return kloc;
}

// Regular or near-singular integration of the element for a point off it.
void integrate_off_element(const domain_plan& p, thread_work& w, int nnod, const double xp[3], int isim,
                           int iori) {
  int npg = 0;
  cal_npg(nnod, xp, w.xe, w.ye, w.ze, npg);
  if (p.med.ktdom == agua && npg != 20) npg = 4;
  if (npg == 20) {
    extelldp(p.med, xp, w.xe, w.ye, w.ze, w.hel, w.gel, nnod, signo[isim], iori, w.nsw);
  } else {
    extin(p.med, w.geom.rule(npg), xp, w.hel, w.gel, nnod, npg);
  }
}

// The image factors of the element's nodes, then the blocks into the rows
// of the collocation point under the lock of those rows.
void scatter(bem_loop_data& d, const domain_plan& p, thread_work& w, int isim, int nnod, int kc, int kcc, int iel,
             int nodo, int kflag) {
  simetria(isim, nnod, w.xe, w.ye, cm.alfa, w.fsim);
  row_locks::hold locked(*p.locks, collocation_row(p.idom, kcc, nodo, kflag), w.lock_wait);
  assemble(*d.amat, *d.bmat, p.idom, kc, kcc, iel, nodo, w.vnod, w.vnel, w.hel, w.gel, *d.ui, *d.ti,
           *d.xcierre, *d.bcierre, w.fsim, kflag);
}

// Negates one coordinate (0 x, 1 y) of the element copy, its nodal normals
// and its Gauss-point geometry: the element moves to its mirror image.
void mirror(thread_work& w, int nnod, int axis) {
  for (int k = 1; k <= nnod; ++k) {
    (axis == 0 ? w.xe : w.ye)[k - 1] *= -1.0;
    w.vnod(k, axis + 1) *= -1.0;
  }
  mirror_rules(w.geom, axis);
}

void to_image(thread_work& w, int nnod, int isim) {
  switch (isim) {
    case 1:
      w.vnel = w.vnod;
      break;
    case 2:
      mirror(w, nnod, 0);
      break;
    case 3:
      mirror(w, nnod, 1);
      break;
    case 4:
      mirror(w, nnod, 0);
      break;
  }
}

// The boundary nodes of the domain, each collocated once.  Which nodes are
// collocated, at which rows and with which free term does not depend on
// the order of the visit, so the walk starts at the integrated element's
// own contour and wraps around: threads busy with different contours then
// add into different rows at any one time instead of queueing for the same
// ones in step.
void node_pass(bem_loop_data& d, const domain_plan& p, thread_work& w, int icont, int kc, int iori, int lado,
               int iel, int isim) {
  const int idom = p.idom, nnod = cm.nconec(iel), ncont = cm.ncon(idom);
  for (int step = 0; step < ncont; ++step) {
    const int jc = (icont - 1 + step) % ncont + 1;
    const int kcc = std::abs(cm.kcon(jc, idom));
    for (int jel = cm.nei(kcc); jel <= cm.nef(kcc); ++jel) {
      for (int k = 1; k <= cm.nconec(jel); ++k) {
        const int nodo = cm.kconec(k, jel);
        if (w.nbander[nodo]) continue;
        if (cm.nnci != 0 && (*d.npcci)(nodo) == 1) continue;
        if (cm.icon(kcc) == cierre && on_water_surface(nodo)) continue;
        if (p.med.ktdom == agua && on_water_surface(nodo)) continue;  // set after the loop
        w.nbander[nodo] = 1;
        const double xp[3] = {cm.x(nodo), cm.y(nodo), cm.z(nodo)};
        const int kcc_node = p.first_contour[nodo];
        const int kloc = coincident_node(w, nnod, xp);
        if (kloc != 0) {
          locin(p.med, w.xe, w.ye, w.ze, w.hel, w.gel, kloc, nnod, signo[isim], iori);
          // The element that adds a node's free term is fixed beforehand,
          // so no two threads add it.
          if (isim == 1 && p.free_term_owner[nodo] == iel) {
            for (int kk = 1; kk <= nnod; ++kk)
              if (cm.kconec(kk, iel) == nodo)
                tlibredp(cm.xnu(idom), cm.jota(idom), cm.x, cm.y, cm.z, cm.nconec, cm.kconec, cm.ktdom(idom),
                         nodo, kloc, cm.nesim(nodo, lado), cm.ke, lado, w.hel);
          }
        } else {
          integrate_off_element(p, w, nnod, xp, isim, iori);
        }
        scatter(d, p, w, isim, nnod, kc, kcc_node, iel, nodo, 0);
      }
    }
  }
}

void moved_point_pass(bem_loop_data& d, const domain_plan& p, thread_work& w, int kc, int iori, int iel,
                      int isim) {
  const int idom = p.idom, nnod = cm.nconec(iel);
  for (int jc = 1; jc <= cm.ncon(idom); ++jc) {
    const int kcc = std::abs(cm.kcon(jc, idom));
    for (int jel = cm.nei(kcc); jel <= cm.nef(kcc); ++jel) {
      if ((*d.necci)(jel) == 0) continue;
      const int nn = cm.nconec(jel);
      double xj[9], yj[9], zj[9];
      element_coordinates(jel, xj, yj, zj);
      for (int k = 1; k <= nn; ++k) {
        const int nodo = cm.kconec(k, jel);
        if (w.nbander[nodo]) continue;
        w.nbander[nodo] = 1;
        double xp[3], xic = 0, etac = 0, fic[9] = {};
        coord(nn, k, xj, yj, zj, xp, xic, etac, fic);
        if (jel == iel && isim == 1) {
          locin1te(p.med, w.xe, w.ye, w.ze, w.hel, w.gel, xp, xic, etac, fic, signo[1], iori, nnod);
          freeterm1(nnod, cm.ktdom(idom), cm.jota(idom), w.hel, fic);
        } else {
          integrate_off_element(p, w, nnod, xp, isim, iori);
        }
        scatter(d, p, w, isim, nnod, kc, kcc, iel, nodo, 0);
      }
    }
  }
}

void internal_point_pass(bem_loop_data& d, const domain_plan& p, thread_work& w, int kc, int iori, int iel,
                         int isim) {
  const int idom = p.idom, nnod = cm.nconec(iel);
  const int kcc = std::abs(cm.kcon(1, idom));
  for (int ip = 1; ip <= cm.npaci; ++ip) {
    const int nodo = cm.nodopaci(ip);
    const double xp[3] = {cm.xpaci(ip, 1), cm.xpaci(ip, 2), cm.xpaci(ip, 3)};
    integrate_off_element(p, w, nnod, xp, isim, iori);
    scatter(d, p, w, isim, nnod, kc, kcc, iel, nodo, 0);
  }
}

void load_line_pass(bem_loop_data& d, const domain_plan& p, thread_work& w, int kc, int iori, int iel,
                    int isim) {
  const int idom = p.idom, nnod = cm.nconec(iel);
  const int kcc = std::abs(cm.kcon(1, idom));
  for (int l = cm.nlcid(idom); l <= cm.nlcfd(idom); ++l) {
    int kpunta = 0;
    if (cm.flag_cargaenpunta == desactivada) kpunta = cm.acoplam(cm.nnlci(l)) == 0 ? 1 : 0;
    const int first = cm.nnlci(l) + (cm.nncsi(l) != 0 ? 1 : 0);
    const int last = cm.nnlcf(l) - (cm.nncs(l) != 0 ? 1 : 0);
    for (int nodo = first; nodo <= last; ++nodo) {
      if (w.nbander[nodo]) continue;
      w.nbander[nodo] = 1;
      for (;;) {
        double xp[3];
        obtener_colocacion(xp, l, nodo, kpunta);
        const int kloc = coincident_node(w, nnod, xp);
        if (kloc != 0) {
          locin(p.med, w.xe, w.ye, w.ze, w.hel, w.gel, kloc, nnod, signo[isim], iori);
        } else {
          integrate_off_element(p, w, nnod, xp, isim, iori);
        }
        const bool tip_load_rows = nodo == cm.nnlci(l) && kpunta == 0;
        scatter(d, p, w, isim, nnod, kc, kcc, iel, nodo, tip_load_rows ? 1 : 0);
        if (!tip_load_rows) break;
        kpunta = 1;  // the tip's own equations follow the tip-load rows
      }
    }
  }
}

void integrate_contour(bem_loop_data& d, const domain_plan& p, thread_work& w, int icont) {
  const int idom = p.idom;
  fio::printf("(A5,I3,A4,I2,A21,I4,A13,I3)", "HILO ", omp_get_thread_num() + 1, " DE ", omp_get_num_threads(),
              " INTEGRANDO CONTORNO ", icont, " DEL DOMINIO ", idom);
  const int kc = std::abs(cm.kcon(icont, idom));
  const int iori = cm.kcon(icont, idom) < 0 ? 1 : 2;
  const int lado = cm.jdom(kc, 2) == idom ? 2 : 1;
  for (int ie = 1; ie <= cm.nelt(kc); ++ie) {
    if (stop_requested()) return;  // another thread has stopped the run
    const int iel = cm.nei(kc) + ie - 1;
    const int nnod = cm.nconec(iel);
    element_coordinates(iel, w.xe, w.ye, w.ze);
    etaxjadp(nnod, w.xe, w.ye, w.ze, w.geom);
    w.vnod.zero();
    etanodo(nnod, w.xe, w.ye, w.ze, w.vnod.data());
    if (iori == 1) {
      reverse_rule_normals(w.geom);
      for (int k = 1; k <= nnod; ++k)
        for (int m = 1; m <= 3; ++m) w.vnod(k, m) = -w.vnod(k, m);
    }
    for (int isim = 1; isim <= 4; ++isim) {
      to_image(w, nnod, isim);
      std::fill(w.nbander.begin(), w.nbander.end(), 0);
      node_pass(d, p, w, icont, kc, iori, lado, iel, isim);
      if (cm.nnci != 0) moved_point_pass(d, p, w, kc, iori, iel, isim);
      if (cm.haylc == cargas_lineales_pci) internal_point_pass(d, p, w, kc, iori, iel, isim);
      if (cm.haylc == pilotes && cm.nlcd(idom) != 0) load_line_pass(d, p, w, kc, iori, iel, isim);
    }
  }
  fio::printf("(A35,I4,A13,I3)", "FIN DE LA INTEGRACION DEL CONTORNO ", icont, " DEL DOMINIO ", idom);
}

// The contour through which each node of the domain is first reached, and
// the element whose image 1 adds its free term: both in the serial order of
// the loop.
void plan_domain(domain_plan& p) {
  p.free_term_owner.assign(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  p.first_contour.assign(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for_each_domain_node(p.idom, [&](int kcc, int jel, int, int nodo) {
    if (p.first_contour[nodo] == 0) p.first_contour[nodo] = kcc;
    if (p.free_term_owner[nodo] == 0) p.free_term_owner[nodo] = jel;
  });
}

// Nodes on the free surface of water carry no integral equation: their
// pressure is zero, written as a unit entry in their row, on every contour
// of the domain through which the node is reached.
void water_surface_equations(bem_loop_data& d, const domain_plan& p) {
  if (p.med.ktdom != agua) return;
  for_each_domain_node(p.idom, [&](int kcc, int, int, int nodo) {
    if (!on_water_surface(nodo)) return;
    if (cm.nnci != 0 && (*d.npcci)(nodo) == 1) return;
    if (cm.icon(kcc) == cierre) return;
    const int side = cm.jdom(kcc, 2) == p.idom ? 2 : 1;
    const int ifil = cm.ifila(nodo, side);
    const int col = cm.icolum(nodo) + ((cm.icon(kcc) == interfaz_ea || cm.icon(kcc) == interfaz_pa) ? 3 : 0);
    (*d.amat)(ifil, col) = cplx(1.0, 0.0);
  });
}

// Free-field displacement at the tips of the domain's piles whose tip
// follows the incident wave.
void field_following_tips(int idom) {
  if (cm.haylc != pilotes || cm.nlcd(idom) == 0) return;
  for (int l = cm.nlcid(idom); l <= cm.nlcfd(idom); ++l) {
    if (cm.ncclcni(l) != articulada_campo && cm.ncclcni(l) != empotrada_campo) continue;
    fmat<cplx, 3> up;
    instrato_s_punta(idom, up, cm.nnlci(l));
    for (int k = 1; k <= 3; ++k) cm.vcclc(l, k) = up(k);
  }
}

}  // namespace

double bem_lock_wait_seconds() { return g_lock_wait; }
void reset_bem_lock_wait() { g_lock_wait = 0.0; }

void integra_contorno(int idom, bem_loop_data& d) {
  domain_plan p;
  p.idom = idom;
  p.locks = &assembly_row_locks();
  medium_of(idom, p.med);
  plan_domain(p);
  field_following_tips(idom);
  parallel_loop(
      1, cm.ncon(idom), [] { return std::make_unique<thread_work>(cm.nnmax); },
      [&](std::unique_ptr<thread_work>& w, int icont) {
        integrate_contour(d, p, *w, icont);
#pragma omp atomic
        g_lock_wait += w->lock_wait;
        w->lock_wait = 0.0;
      });
  water_surface_equations(d, p);
}

}  // namespace zk
