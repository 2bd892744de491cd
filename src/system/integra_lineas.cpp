// Load-line parallel loop of one domain.
//
// Every load line of the domain is a chain of 3-node elements carrying the
// soil-pile tractions as unknowns.  For each element, in each symmetry image
// in which it differs from itself, the loop integrates the viscoelastic
// displacement kernel against the element's shape functions for every
// collocation point of the domain -- boundary nodes, moved collocation
// points and load-line nodes -- and subtracts the 3 x 3 blocks from the
// soil equations of those points, in the traction columns of the element.
//
// The elements of the lines are handed out one at a time, in order of line
// and element; the first thread to start an element of a line prints the
// line's opening line, the one that finishes its last element the closing
// line.  An element writes only into the traction columns of its own nodes;
// the rows are shared between elements, and each addition holds the locks
// of its rows, the same locks as the boundary-element loop.  An error stop
// inside the loop ends the run after the loop.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bem/collocation.hpp"
#include "bem/parallel_loop.hpp"
#include "bem/simetria.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"
#include "system/collocation_walk.hpp"
#include "system/integra_lineas.hpp"
#include "system/load_line_stages.hpp"
#include "system/simetria_p.hpp"
#include "model/tolerances.hpp"

namespace zk {

void simetria_p(int isim, const double xe[3], const double ye[3], const fmat<double, 2, 4>& alfa,
                fmat<double, 3, 4>& fsp, double tol) {
  fmat<double, 9, 4> f;
  for (int j = 1; j <= 4; ++j)
    for (int k = 1; k <= 3; ++k) f(k, j) = fsp(k, j);
  simetria(isim, 3, xe, ye, alfa, f, tol);
  for (int j = 1; j <= 4; ++j)
    for (int k = 1; k <= 3; ++k) fsp(k, j) = f(k, j);
}

namespace {

// Row of the first soil equation of `nodo` that assemble_gsp adds into.
int gsp_row(int idom, int kc, int nodo, int kflag) {
  int h = 0;
  if (kc != 0 && cm.jdom(kc, 1) != idom) {
    if (cm.jdom(kc, 2) != idom) stop_run({fio::record("ERROR EN ASSEMBLE_GSP")});
    h = cm.ifila(nodo, 2);
  } else {
    h = cm.ifila(nodo, 1) - 3 * kflag;
  }
  if (nodo > cm.nmaxnmec) h = cm.ifila(nodo, 1) - 3 * kflag;
  return h;
}

}  // namespace

void assemble_gsp(farray<cplx, 2>& amat, int idom, int /*il*/, int kc, int ni, int nodo, const gli_block& gli,
                  const fmat<double, 3, 4>& fsp, int kflag) {
  const int h = gsp_row(idom, kc, nodo, kflag);
  for (int k = 1; k <= 3; ++k) {
    const int c = cm.icolum(ni + k - 1);
    for (int s = 1; s <= 3; ++s)
      for (int r = 1; r <= 3; ++r) amat(h + r - 1, c + s - 1) -= gli(r, s, k) * fsp(k, s);
  }
}

namespace {

// A point on the pile's axis at an end node: within this fraction of the
// pile's radius of the node.
constexpr double kTolAxis = static_cast<double>(0.001f);

// Shared by the threads of one run of the loop.
struct line_loop {
  farray<cplx, 2>& amat;
  int idom;
  const farray<int, 1>& npcci;
  const farray<int, 1>& necci;
  row_locks& locks;
};

// Private to a thread.
struct line_work {
  explicit line_work(int nnmax) : nbander(static_cast<std::size_t>(nnmax) + 1, 0) {}
  std::vector<char> nbander;  // nodes collocated for the current element and image
  int il = 0, ni = 0, isim = 0;
  double xe[3] = {}, ye[3] = {}, ze[3] = {};
  gli_block gli;
  fmat<double, 3, 4> fsp;  // sign factors of the element in image isim
  double lock_wait = 0.0;  // seconds blocked on the row locks
};

// The block into the rows of the collocation point, with the image factors.
void add_block(line_loop& p, line_work& w, int kc, int nodo, int kflag) {
  row_locks::hold locked(p.locks, gsp_row(p.idom, kc, nodo, kflag), w.lock_wait);
  assemble_gsp(p.amat, p.idom, w.il, kc, w.ni, nodo, w.gli, w.fsp, kflag);
}

double distance_to_node(const line_work& w, int k, const double xp[3]) {
  const double dx = xp[0] - w.xe[k], dy = xp[1] - w.ye[k], dz = xp[2] - w.ze[k];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Sign that the element's coordinate (x or y) takes in its current image.
double image_sign(const double placed[3], const farray<double, 1>& own, int ni) {
  for (int k = 0; k < 3; ++k)
    if (own(ni + k) != 0.0) return placed[k] == own(ni + k) ? 1.0 : -1.0;
  return 1.0;
}

// The mean across the pile's section at a point of the element's axis, as
// placed in the current image.  The cross-section axes of an inclined pile
// are mirrored with it, so that the four points stay one radius from the
// mirrored axis; a vertical pile's cross is its own mirror image.
void mean_across_section(const line_loop& p, line_work& w, const double at[3]) {
  if (!cm.inclinedpile(w.il) || w.isim == 1) {
    intufi_int(p.idom, w.xe, w.ye, w.ze, at, w.gli, w.il);
    return;
  }
  const double sx = image_sign(w.xe, cm.x, w.ni), sy = image_sign(w.ye, cm.y, w.ni);
  const double e1[3] = {sx * cm.ldt(1, 1, w.il), sy * cm.ldt(1, 2, w.il), cm.ldt(1, 3, w.il)};
  const double e2[3] = {sx * cm.ldt(2, 1, w.il), sy * cm.ldt(2, 2, w.il), cm.ldt(2, 3, w.il)};
  section_mean(p.idom, w.xe, w.ye, w.ze, at, cm.ep(w.il), e1, e2, w.gli);
}

// A boundary point inside the pile's section (a surface node around a head
// at grade, a node of a mesh that the pile crosses) or inside the cylinder
// that continues the pile beyond its ends (the ground above a buried head)
// moves as the pile's axis at its height does: it takes the mean across
// the section at the foot of its perpendicular on the axis, as the pile's
// own nodes do.  The plain line integral there grows without bound towards
// the axis, like ln(L/rho) at distance rho from a line of length L, and a
// surface node that falls close to a head would see the pile move the
// ground many times more than the head itself.  A point within a thousandth
// of the radius of an end node takes the mean about itself.
void integrate_for_boundary_point(const line_loop& p, line_work& w, const double xp[3]) {
  double on_axis[3];
  if (in_pile_section(w.xe, w.ye, w.ze, cm.ep(w.il), xp, on_axis))
    mean_across_section(p, w, on_axis);
  else if (distance_to_node(w, 0, xp) <= kTolAxis * cm.ep(w.il) || distance_to_node(w, 2, xp) <= kTolAxis * cm.ep(w.il))
    intufi_int(p.idom, w.xe, w.ye, w.ze, xp, w.gli, w.il);
  else
    intufi_ext(p.idom, w.xe, w.ye, w.ze, xp, w.gli);
}

void boundary_node_pass(line_loop& p, line_work& w) {
  for_each_domain_node(p.idom, [&](int kc, int, int, int nodo) {
    if (w.nbander[nodo]) return;
    if (cm.nnci != 0 && p.npcci(nodo) == 1) return;
    const bool on_surface = on_water_surface(nodo);
    if (cm.icon(kc) == cierre && on_surface) return;
    if (cm.ktdom(p.idom) == agua && on_surface) {
      // No integral equation at the free surface of water: unit pressure
      // entry (load lines lie in solids, so a valid model never gets here).
      const int ifil = cm.ifila(nodo, cm.jdom(kc, 2) == p.idom ? 2 : 1);
      const int col = cm.icolum(nodo) + ((cm.icon(kc) == interfaz_ea || cm.icon(kc) == interfaz_pa) ? 3 : 0);
      row_locks::hold locked(p.locks, ifil, w.lock_wait);
      p.amat(ifil, col) = cplx(1.0, 0.0);
      return;
    }
    w.nbander[nodo] = 1;
    const double xp[3] = {cm.x(nodo), cm.y(nodo), cm.z(nodo)};
    integrate_for_boundary_point(p, w, xp);
    add_block(p, w, kc, nodo, 0);
  });
}

void moved_point_pass(line_loop& p, line_work& w) {
  for (int jc = 1; jc <= cm.ncon(p.idom); ++jc) {
    const int kc = std::abs(cm.kcon(jc, p.idom));
    for (int e = cm.nei(kc); e <= cm.nef(kc); ++e) {
      if (p.necci(e) == 0) continue;
      const int nn = cm.nconec(e);
      double xj[9], yj[9], zj[9];
      element_coordinates(e, xj, yj, zj);
      for (int j = 1; j <= nn; ++j) {
        const int nodo = cm.kconec(j, e);
        if (w.nbander[nodo]) continue;
        w.nbander[nodo] = 1;
        double xp[3], xic = 0, etac = 0, fic[9] = {};
        coord(nn, j, xj, yj, zj, xp, xic, etac, fic);
        integrate_for_boundary_point(p, w, xp);
        add_block(p, w, kc, nodo, 0);
      }
    }
  }
}

// Lines il and jl joined end to end (the head of one coupled to the tip of
// the other): their nodes lie on each other's axis.
bool joined(int il, int jl) {
  const int a = cm.acoplam(cm.nnlcf(il)), b = cm.acoplam(cm.nnlcf(jl));
  return (a != 0 && a == cm.nnlci(jl)) || (b != 0 && b == cm.nnlci(il));
}

void load_line_node_pass(line_loop& p, line_work& w) {
  for_each_line_point(p.idom, w.nbander, [&](int jl, int nodo, const double* xp, bool tip_load_rows) {
    if ((jl == w.il && w.isim == 1) || joined(w.il, jl))
      intufi_int(p.idom, w.xe, w.ye, w.ze, xp, w.gli, w.il);
    else
      intufi_ext(p.idom, w.xe, w.ye, w.ze, xp, w.gli);
    add_block(p, w, 0, nodo, tip_load_rows ? 1 : 0);
  });
}

void collocate_all(line_loop& p, line_work& w) {
  std::fill(w.nbander.begin(), w.nbander.end(), 0);
  boundary_node_pass(p, w);
  if (cm.nnci != 0) moved_point_pass(p, w);
  load_line_node_pass(p, w);
}

// Element ni of line il in its own position and in the mirror images in
// which it differs from itself; an element whose first node lies on a
// plane of symmetry is its own mirror in that plane.
void integrate_element(line_loop& p, line_work& w) {
  for (int k = 0; k < 3; ++k) {
    w.xe[k] = cm.x(w.ni + k);
    w.ye[k] = cm.y(w.ni + k);
    w.ze[k] = cm.z(w.ni + k);
  }
  for_each_line_image(w.xe, w.ye, pile_line_plane_tol(), model_planes(), [&](int isim) {
    w.isim = isim;
    simetria_p(isim, w.xe, w.ye, cm.alfa, w.fsp, position_tol());  // the same for every collocation point
    collocate_all(p, w);
  });
}

// Elements of line il: one per pair of nodes after the tip while a third
// node follows.
int line_elements(int il) { return std::max(0, (cm.nnlcf(il) - cm.nnlci(il)) / 2); }

}  // namespace

void integra_lineas(int idom, farray<cplx, 2>& amat, const farray<int, 1>& npcci, const farray<int, 1>& necci) {
  line_loop p{amat, idom, npcci, necci, assembly_row_locks()};
  std::vector<int> elements;
  for (int il = cm.nlcid(idom); il <= cm.nlcfd(idom); ++il) elements.push_back(line_elements(il));
  const int offset = cm.nlcid(idom) - 1;  // group g is line offset + g
  parallel_pieces(
      elements, [] { return std::make_unique<line_work>(cm.nnmax); },
      [&](int g) {
        fio::printf("(A5,I3,A4,I2,A27,I4,A13,I3)", "HILO ", omp_get_thread_num() + 1, " DE ",
                    omp_get_num_threads(), " INTEGRANDO LINEA DE CARGA ", offset + g, " DEL DOMINIO ", idom);
      },
      [&](std::unique_ptr<line_work>& w, int g, int k) {
        w->il = offset + g;
        w->ni = cm.nnlci(w->il) + 2 * (k - 1);
        integrate_element(p, *w);
      },
      [&](int g) {
        fio::printf("(A43,I4,A13,I3)", "FIN DE LA INTEGRACION DE LA LINEA          ", offset + g, " DEL DOMINIO ",
                    idom);
      });
}

}  // namespace zk
