// Boundary-element parallel loop of one domain.
//
// The elements of the domain's contours are handed out one at a time to the
// threads, in order of contour and element, so that a model of two contours
// keeps as many threads busy as one of many.  The first thread to start an
// element of a contour prints the contour's opening line, the one that
// finishes its last element the closing line.
//
// The collocation points of the domain (boundary nodes, moved points,
// internal points, load-line points) do not depend on the element or the
// image integrated, so they are listed once per domain, in the order of the
// passes.  A thread takes an element, computes its geometry at the Gauss
// points of the regular rules once and mirrors it into the four symmetry
// images (x mirrored, then y, then x back); the collocation points are never
// moved.  For every collocation point it integrates the element's kernel
// blocks (singular, near-singular or regular) in the images that make up
// the model (all four with both planes of symmetry), gathers
// their sum for the point's rows privately, and adds it into the system in
// one short pass under the lock of those rows: a quarter of the additions,
// and locks held only for plain additions, not for the integration or the
// scatter rules.
//
// Determinism: the free term of a boundary node is added by the first
// element in the serial order of the loop (contours in the domain's order,
// elements in order, image 1) that holds the node, the contour through which
// a node is first reached decides its rows, and the pressure-free equation
// of a node on the water surface is set once after the loop, so that the
// system does not depend on which thread reaches a node first.
#include "bem/integra_contorno.hpp"

#include <omp.h>

#include <cmath>
#include <cstdint>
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
#include "model/tolerances.hpp"

namespace zk {

namespace {

// One collocation point of the domain: whose equations it writes, where it
// lies and how the element is integrated for it.
struct colloc_point {
  enum kind_t { boundary_node, moved_point, internal_point, line_point };
  kind_t kind = boundary_node;
  int nodo = 0;
  int kcc = 0;    // contour that decides the side of the rows
  int kflag = 0;  // 1: the tip-load rows just before the node's own
  double xp[3] = {};
  int jel = 0;    // moved point: the element it lies in
  double xic = 0, etac = 0, fic[9] = {};
  bool end_on_boundary = false;  // load-line end flagged as lying on a boundary element
};

// Per-domain facts computed serially before the elements are handed out.
struct domain_plan {
  int idom = 0;
  row_locks* locks = nullptr;
  medium_s med;
  symmetry_planes planes;            // the images the model is made of
  std::vector<int> free_term_owner;  // element that adds the free term of a node
  std::vector<colloc_point> points;  // every collocation point, in the order of the passes
};

// An element as it lies in one symmetry image: nodes, nodal normals and the
// geometry of the regular rules.
struct element_image {
  elem_geom geom;
  fmat<double, 9, 3> vnod;
  double xe[9] = {}, ye[9] = {}, ze[9] = {};
};

// Per-thread scratch: the element in its four images, the near-singular
// work space, element blocks and the gathered additions of one point.
struct thread_work {
  element_image img[5];  // images 1 to 4
  nearsing_work nsw;
  elem_block hel, gel;
  fmat<double, 9, 4> fsim;
  row_patch patch;
  double lock_wait = 0.0;  // seconds blocked on the locks of the additions
};

// Seconds the threads spent blocked on the locks, summed over threads.
double g_lock_wait = 0.0;

// Highest local node of the element in image isim that is the collocation
// point xp, or 0: a node within tol of xp in every coordinate or, in a
// mirror image, a node that is xp in the element's own position and lies
// on each plane the image mirrors in (within tol of it, as the free term
// and the symmetry factors judge a node on a plane).  Such a node is its
// own mirror image, so the mirrored element is integrated singularly about
// it whatever its distance from the plane below tol.
int coincident_node(const thread_work& w, int isim, int nnod, const double xp[3], double tol) {
  const element_image& e = w.img[isim];
  const element_image& own = w.img[1];
  auto at_point = [&](const element_image& im, int k) {
    return std::fabs(im.xe[k - 1] - xp[0]) < tol && std::fabs(im.ye[k - 1] - xp[1]) < tol &&
           std::fabs(im.ze[k - 1] - xp[2]) < tol;
  };
  auto own_image = [&](int k) {
    return (!mirrors_x(isim) || std::fabs(own.xe[k - 1]) < tol) && (!mirrors_y(isim) || std::fabs(own.ye[k - 1]) < tol);
  };
  int kloc = 0;
  for (int k = 1; k <= nnod; ++k)
    if (at_point(e, k) || (isim > 1 && own_image(k) && at_point(own, k))) kloc = k;
  return kloc;
}

// Negates one coordinate (0 x, 1 y) of the element copy, its nodal normals
// and its Gauss-point geometry: the element moves to its mirror image.
void mirror(element_image& e, int nnod, int axis) {
  for (int k = 1; k <= nnod; ++k) {
    (axis == 0 ? e.xe : e.ye)[k - 1] *= -1.0;
    e.vnod(k, axis + 1) *= -1.0;
  }
  mirror_rules(e.geom, axis);
}

// The element in its own position (normals reversed on a contour listed
// negative) and in its three mirror images, each obtained from the previous
// one: (-x, y), (-x, -y), (x, -y).
void place_element(thread_work& w, int iel, int iori) {
  const int nnod = cm.nconec(iel);
  element_image& e = w.img[1];
  element_coordinates(iel, e.xe, e.ye, e.ze);
  etaxjadp(nnod, e.xe, e.ye, e.ze, e.geom);
  e.vnod.zero();
  etanodo(nnod, e.xe, e.ye, e.ze, e.vnod.data());
  if (iori == 1) {
    reverse_rule_normals(e.geom);
    for (int k = 1; k <= nnod; ++k)
      for (int m = 1; m <= 3; ++m) e.vnod(k, m) = -e.vnod(k, m);
  }
  for (int isim = 2; isim <= 4; ++isim) {
    w.img[isim] = w.img[isim - 1];
    mirror(w.img[isim], nnod, isim == 3 ? 1 : 0);
  }
}

// A pile end on the boundary (its soil equations collocated at a point of
// the surface, with half the free term on the pile's own motion): an
// element that holds the point, inside or on a side, is integrated as at a
// collocation point of its own, in the principal-value sense, with no free
// term.  The Telles rule of an element seen from a point off it cannot
// integrate the odd 1/r^2 tangential part of the traction kernel about a
// point on the element, and would couple the vertical and horizontal
// motions around the pile end spuriously.  Returns false, with nothing
// done, when the element does not hold the point.
bool integrate_holding_element(const domain_plan& p, thread_work& w, const element_image& e, int nnod,
                               const double xp[3], int isim, int iori) {
  double xi = 0, eta = 0;
  if (!point_on_element(nnod, xp, e.xe, e.ye, e.ze, p.planes.tol, xi, eta)) return false;
  double fic[9] = {};
  shape_functions(nnod, xi, eta, fic);
  locin1te(p.med, e.xe, e.ye, e.ze, w.hel, w.gel, xp, xi, eta, fic, signo[isim], iori, nnod);
  return true;
}

// The blocks of element iel in image isim for one collocation point, free
// term included where the point is a node of the element that owns it.
void integrate_for_point(const domain_plan& p, thread_work& w, const colloc_point& c, int iel, int isim,
                         int iori, int lado) {
  element_image& e = w.img[isim];
  const int idom = p.idom, nnod = cm.nconec(iel);
  switch (c.kind) {
    case colloc_point::boundary_node:
    case colloc_point::line_point: {
      const int kloc = coincident_node(w, isim, nnod, c.xp, p.planes.tol);
      if (kloc == 0 && c.end_on_boundary && integrate_holding_element(p, w, e, nnod, c.xp, isim, iori)) return;
      if (kloc == 0) {
        // A pile's own point may lie far closer to a surface element than
        // boundary nodes ever do (a head just below the free surface).
        const closest_rule closest =
            c.kind == colloc_point::line_point ? closest_rule::about_foot : closest_rule::gathered;
        integrate_off_element(p.med, e.geom, c.xp, e.xe, e.ye, e.ze, w.hel, w.gel, nnod, signo[isim], iori, w.nsw,
                              closest);
        return;
      }
      locin(p.med, e.xe, e.ye, e.ze, w.hel, w.gel, kloc, nnod, signo[isim], iori);
      // The element that adds a node's free term is fixed beforehand, so no
      // two threads add it.
      if (c.kind == colloc_point::boundary_node && isim == 1 && p.free_term_owner[c.nodo] == iel) {
        for (int kk = 1; kk <= nnod; ++kk)
          if (cm.kconec(kk, iel) == c.nodo)
            tlibredp(cm.xnu(idom), cm.jota(idom), cm.x, cm.y, cm.z, cm.nconec, cm.kconec, cm.ktdom(idom), c.nodo,
                     kloc, cm.nesim(c.nodo, lado), cm.ke, lado, p.planes, w.hel);
      }
      return;
    }
    case colloc_point::moved_point:
      if (c.jel == iel && isim == 1) {
        locin1te(p.med, e.xe, e.ye, e.ze, w.hel, w.gel, c.xp, c.xic, c.etac, c.fic, signo[1], iori, nnod);
        freeterm1(nnod, cm.ktdom(idom), cm.jota(idom), w.hel, c.fic);
      } else {
        integrate_off_element(p.med, e.geom, c.xp, e.xe, e.ye, e.ze, w.hel, w.gel, nnod, signo[isim], iori, w.nsw);
      }
      return;
    case colloc_point::internal_point:
      integrate_off_element(p.med, e.geom, c.xp, e.xe, e.ye, e.ze, w.hel, w.gel, nnod, signo[isim], iori, w.nsw);
      return;
  }
}

// Element ie of the contour at position icont: every collocation point of
// the domain, in the four images of the element.  Points are visited from
// a place of the list that depends on the element, so that threads busy
// with neighbouring elements add into different rows at any one time.
void integrate_element(bem_loop_data& d, const domain_plan& p, thread_work& w, int icont, int ie) {
  const int idom = p.idom;
  const int kc = std::abs(cm.kcon(icont, idom));
  const int iori = cm.kcon(icont, idom) < 0 ? 1 : 2;
  const int lado = cm.jdom(kc, 2) == idom ? 2 : 1;
  const int iel = cm.nei(kc) + ie - 1;
  const int nnod = cm.nconec(iel);
  place_element(w, iel, iori);
  const fmat<double, 9, 3>& vnel = w.img[1].vnod;
  const std::size_t n = p.points.size();
  if (n == 0) return;
  const std::size_t first = static_cast<std::size_t>((static_cast<std::uint64_t>(iel) * 2654435761u) % n);
  for (std::size_t step = 0; step < n; ++step) {
    const colloc_point& c = p.points[(first + step) % n];
    w.patch.start(iel);
    for (int isim = 1; isim <= 4; ++isim) {
      if (!image_taken(isim, p.planes)) continue;
      integrate_for_point(p, w, c, iel, isim, iori, lado);
      const element_image& e = w.img[isim];
      simetria(isim, nnod, e.xe, e.ye, cm.alfa, w.fsim, p.planes.tol);
      assemble_into(w.patch, idom, kc, c.kcc, iel, c.nodo, e.vnod, vnel, w.hel, w.gel, *d.ui, *d.ti, w.fsim,
                    c.kflag);
    }
    row_locks::hold locked(*p.locks, w.patch.row(), w.lock_wait);
    w.patch.add_into(*d.amat, *d.bmat);
  }
}

// The collocation points of the domain in the order of the passes, each
// once, as every element and image sees them: the boundary nodes (the
// moved points, the nodes of the water surface and of closure contours on
// it excepted), the moved points of the flagged elements not reached yet,
// the internal points, and the load-line nodes, a free tip twice (first at
// the point of its tip-load rows).  The element that adds each node's free
// term is the first that holds it.
void plan_domain(domain_plan& p, const bem_loop_data& d) {
  const int idom = p.idom;
  p.free_term_owner.assign(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  std::vector<int> first_contour(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for_each_domain_node(idom, [&](int kcc, int jel, int, int nodo) {
    if (first_contour[nodo] == 0) first_contour[nodo] = kcc;
    if (p.free_term_owner[nodo] == 0) p.free_term_owner[nodo] = jel;
  });
  std::vector<char> reached(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  p.points.clear();

  for_each_domain_node(idom, [&](int kcc, int, int, int nodo) {
    if (reached[nodo]) return;
    if (cm.nnci != 0 && (*d.npcci)(nodo) == 1) return;
    if (cm.icon(kcc) == cierre && on_water_surface(nodo)) return;
    if (p.med.ktdom == agua && on_water_surface(nodo)) return;  // set after the loop
    reached[nodo] = 1;
    colloc_point c;
    c.kind = colloc_point::boundary_node;
    c.nodo = nodo;
    c.kcc = first_contour[nodo];
    c.xp[0] = cm.x(nodo), c.xp[1] = cm.y(nodo), c.xp[2] = cm.z(nodo);
    p.points.push_back(c);
  });

  if (cm.nnci != 0) {
    for (int jc = 1; jc <= cm.ncon(idom); ++jc) {
      const int kcc = std::abs(cm.kcon(jc, idom));
      for (int jel = cm.nei(kcc); jel <= cm.nef(kcc); ++jel) {
        if ((*d.necci)(jel) == 0) continue;
        const int nn = cm.nconec(jel);
        double xj[9], yj[9], zj[9];
        element_coordinates(jel, xj, yj, zj);
        for (int k = 1; k <= nn; ++k) {
          const int nodo = cm.kconec(k, jel);
          if (reached[nodo]) continue;
          reached[nodo] = 1;
          colloc_point c;
          c.kind = colloc_point::moved_point;
          c.nodo = nodo;
          c.kcc = kcc;
          c.jel = jel;
          coord(nn, k, xj, yj, zj, c.xp, c.xic, c.etac, c.fic);
          p.points.push_back(c);
        }
      }
    }
  }

  if (cm.haylc == cargas_lineales_pci) {
    for (int ip = 1; ip <= cm.npaci; ++ip) {
      colloc_point c;
      c.kind = colloc_point::internal_point;
      c.nodo = cm.nodopaci(ip);
      c.kcc = std::abs(cm.kcon(1, idom));
      for (int m = 1; m <= 3; ++m) c.xp[m - 1] = cm.xpaci(ip, m);
      p.points.push_back(c);
    }
  }

  if (cm.haylc == pilotes && cm.nlcd(idom) != 0) {
    for (int l = cm.nlcid(idom); l <= cm.nlcfd(idom); ++l) {
      int kpunta = 0;
      if (cm.flag_cargaenpunta == desactivada) kpunta = cm.acoplam(cm.nnlci(l)) == 0 ? 1 : 0;
      const int first = cm.nnlci(l) + (cm.nncsi(l) != 0 ? 1 : 0);
      const int last = cm.nnlcf(l) - (cm.nncs(l) != 0 ? 1 : 0);
      for (int nodo = first; nodo <= last; ++nodo) {
        if (reached[nodo]) continue;
        reached[nodo] = 1;
        for (;;) {
          colloc_point c;
          c.kind = colloc_point::line_point;
          c.nodo = nodo;
          c.kcc = std::abs(cm.kcon(1, idom));
          obtener_colocacion(c.xp, l, nodo, kpunta);
          const bool tip_load_rows = nodo == cm.nnlci(l) && kpunta == 0;
          c.kflag = tip_load_rows ? 1 : 0;
          c.end_on_boundary = (nodo == cm.nnlcf(l) && cm.nencs(l) != 0) || (nodo == cm.nnlci(l) && cm.nencsi(l) != 0);
          p.points.push_back(c);
          if (!tip_load_rows) break;
          kpunta = 1;  // the tip's own equations follow the tip-load rows
        }
      }
    }
  }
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
    if (!tip_follows_free_field(cm.ncclcni(l))) continue;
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
  p.planes = model_planes();
  medium_of(idom, p.med);
  plan_domain(p, d);
  field_following_tips(idom);
  std::vector<int> elements;
  for (int icont = 1; icont <= cm.ncon(idom); ++icont) elements.push_back(cm.nelt(std::abs(cm.kcon(icont, idom))));
  parallel_pieces(
      elements, [] { return std::make_unique<thread_work>(); },
      [&](int icont) {
        fio::printf("(A5,I3,A4,I2,A21,I4,A13,I3)", "HILO ", omp_get_thread_num() + 1, " DE ",
                    omp_get_num_threads(), " INTEGRANDO CONTORNO ", icont, " DEL DOMINIO ", idom);
      },
      [&](std::unique_ptr<thread_work>& w, int icont, int ie) {
        integrate_element(d, p, *w, icont, ie);
#pragma omp atomic
        g_lock_wait += w->lock_wait;
        w->lock_wait = 0.0;
      },
      [&](int icont) {
        fio::printf("(A35,I4,A13,I3)", "FIN DE LA INTEGRACION DEL CONTORNO ", icont, " DEL DOMINIO ", idom);
      });
  water_surface_equations(d, p);
}

bem_work_arrays::bem_work_arrays() {
  ui.allocate("ui", 3 * static_cast<std::int64_t>(cm.nnmax), cm.nhipmax);
  ti.allocate("ti", 6 * static_cast<std::int64_t>(cm.nnmax), cm.nhipmax);
  bcierre.allocate("bcierre", cm.nnccmax, cm.nhipmax);
  xcierre.allocate("xcierre", cm.nnccmax, cm.nnccmax);
  npcci.allocate("npcci", cm.nnmax);
  necci.allocate("necci", cm.nemax);
}

bem_loop_data bem_work_arrays::loop_data(farray<cplx, 2>& amat, farray<cplx, 2>& bmat) {
  bem_loop_data d;
  d.amat = &amat;
  d.bmat = &bmat;
  d.ui = &ui;
  d.ti = &ti;
  d.bcierre = &bcierre;
  d.xcierre = &xcierre;
  d.npcci = &npcci;
  d.necci = &necci;
  return d;
}

}  // namespace zk
