// The six equations of motion of every rigid cap, written about its centre
// xcdg: the forces that the cap exerts on the heads of its piles (and on
// their mirror images when the cap straddles a plane of symmetry), reduced
// to the centre, minus omega^2 times the cap's inertia, equal the loads.
//
// Rows, per cap: force x, force y, force z, then the moments that do work
// on the cap's slopes dux/dz (moment about y) and duy/dz (moment about x,
// reversed), and the moment about z.  A head force (Fx, Fy, Fz, M1, M2) at
// offset (dx, dy, dz) from the centre reaches these rows through the
// transpose of the rigid map that carries the centre's motion to the head:
//   ux = uxc + phx dz - thz dy,  uy = uyc + phy dz + thz dx,
//   uz = uzc - phx dx - phy dy,   dux/dz = phx,  duy/dz = phy.
#include <cmath>

#include "bem/simetria.hpp"
#include "model/dtrigfund.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"
#include "system/caps.hpp"
#include "system/load_line_stages.hpp"
#include "system/piles.hpp"
#include "system/rhs_columns.hpp"
#include "model/tolerances.hpp"

namespace zk {

void check_plan_offset(double dx, double dy, const char* text_dy, const char* text_dx) {
  if (std::isnan(dx) || std::isnan(dy)) {
    fio::print(std::isnan(dx) ? text_dx : text_dy);
    stop_run();
  }
}

int straddling_images(double x, double y, double xc, double yc, plan_image img[4]) {
  const symmetry_planes planes = model_planes();
  const bool cx = planes.x0 && on_symmetry_plane(xc), cy = planes.y0 && on_symmetry_plane(yc);
  const bool px = on_symmetry_plane(x), py = on_symmetry_plane(y);
  int n = 0;
  img[n++] = {1, x, y};
  if (!px && cx) img[n++] = {2, -x, y};
  if (!px && !py && cx && cy) img[n++] = {3, -x, -y};
  if (!py && cy) img[n++] = {4, x, -y};
  return n;
}

void simetria_p_encepados(int isim, double xa, double ya, const fmat<double, 2, 4>& alfa, fmat<double, 4>& fsenc) {
  const bool on_x = on_symmetry_plane(xa), on_y = on_symmetry_plane(ya);
  for (int k = 1; k <= 4; ++k) fsenc(k) = image_factor(isim, on_x, on_y, alfa(2, k), alfa(1, k));
}

namespace {

// Forces of the head of pile il (and of its images) in the rows of cap c.
void head_forces(farray<cplx, 2>& amat, int c, int il) {
  const int q = cm.ifilaf(c), w = cm.icolumf(il), n = cm.nnlcf(il);
  const double xc = cm.xcdg(c, 1), yc = cm.xcdg(c, 2), dz = cm.z(n) - cm.xcdg(c, 3);
  plan_image img[4];
  const int ni = straddling_images(cm.x(n), cm.y(n), xc, yc, img);
  for (int m = 0; m < ni; ++m) {
    fmat<double, 4> f;
    simetria_p_encepados(img[m].isim, img[m].x, img[m].y, cm.alfa, f);
    const double dx = img[m].x - xc, dy = img[m].y - yc;
    amat(q, w) += f(1);
    amat(q + 1, w + 1) += f(2);
    amat(q + 2, w + 2) += f(3);
    amat(q + 3, w) += f(1) * dz;
    amat(q + 3, w + 2) += -f(3) * dx;
    amat(q + 3, w + 3) += f(1);
    amat(q + 4, w + 1) += f(2) * dz;
    amat(q + 4, w + 2) += -f(3) * dy;
    amat(q + 4, w + 4) += f(2);
    amat(q + 5, w) += -f(1) * dy;
    amat(q + 5, w + 1) += f(2) * dx;
  }
}

// Inertia of cap c: -omega^2 times its mass and inertias times the motion of
// its centre, taken from the reference unknowns at the centre's plan
// position (the height of the centre above the heads does not enter).
void cap_inertia(farray<cplx, 2>& amat, int c) {
  const int q = cm.ifilaf(c);
  const int h1 = cm.nnlcf(cm.penrig(c, 1));
  const double dx = cm.xcdg(c, 1) - cm.x(h1), dy = cm.xcdg(c, 2) - cm.y(h1);
  check_plan_offset(dx, dy, "ERROR EN CALCULO BETAIK", "ERROR EN CALCULO BETAIK (2)");
  const double b = cm.betaik(c);
  const mat6 t = cap_point_motion(c, dx, dy, q6_is_ux(c), dsind(b), dcosd(b));
  const double w2 = cm.fr * cm.fr;
  const double mass[6] = {cm.menc(c), cm.menc(c), cm.menc(c), cm.ixenc(c), cm.iyenc(c), cm.iaenc(c)};
  for (int r = 1; r <= 6; ++r)
    for (int j = 1; j <= 6; ++j) {
      if (t(r, j) == 0.0) continue;
      amat(q + r - 1, cap_reference_column(c, j)) -= w2 * mass[r - 1] * t(r, j);
    }
}

}  // namespace

void equilibrio_encepado(farray<cplx, 2>& amat, farray<cplx, 2>& bmat) {
  for (int c = 1; c <= cm.nencrig; ++c) {
    for (int k = 1; k <= cm.npencrig(c); ++k) head_forces(amat, c, cm.penrig(c, k));
    const int role = cm.condensar(cm.penrig(c, 2));
    if (role != segundo_x && role != segundo_y) {
      fio::print("ERROR EN EQUILIBRIO ENCEPADO");
      stop_run();
    }
    cap_inertia(amat, c);
    // The cap loads belong to every hypothesis.
    for (int k = 0; k <= 5; ++k) add_to_every_hypothesis(bmat, cm.ifilaf(c) + k, cm.fenc(c, k + 1));
  }
}

}  // namespace zk
