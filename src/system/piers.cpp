// Piers of a building: the dynamic stiffness of one pier between its lower
// level (the centre of the cap it stands on, or the floor below) and the
// floor it carries, its damping, the turn of its lower columns onto the
// reference unknowns of a cap, and the sign factors of a cap's image.
//
// A pier is an Euler-Bernoulli column of height t: axial stiffness EA/t,
// bending of ux with the slope psx under Iy and of uy with psy under Ix,
// and no torsional stiffness of its own; it meets each level at a plan
// eccentricity from the level's reference point, through which the level's
// rotation thz shears it and its slopes psx, psy stretch it.
#include "media/media.hpp"
#include "model/dtrigfund.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"
#include "system/caps.hpp"

namespace zk {

namespace {

// Plan centre of cap c as placed in image isim.
void cap_centre_in_image(int c, int isim, double& x, double& y) {
  x = cm.xcdg(c, 1);
  y = cm.xcdg(c, 2);
  if (isim == 2 || isim == 3) x = -x;
  if (isim == 3 || isim == 4) y = -y;
}

}  // namespace

void matriz_pilar(int i, int j, int k, mat12c& kp, double xpil, double ypil, int isim) {
  const double t = pier_clear_height(i, j);
  double xl = 0, yl = 0;
  if (j == 1) {
    cap_centre_in_image(cm.nencaco(i, k), isim, xl, yl);
  } else {
    xl = cm.xfloor(i, j - 1);
    yl = cm.yfloor(i, j - 1);
  }
  const double xu = cm.xfloor(i, j), yu = cm.yfloor(i, j);
  const double o = xpil - xl, h = ypil - yl, o2 = xpil - xu, h2 = ypil - yu;
  const double e = cm.epier(i, j, k), ar = cm.apier(i, j, k);
  const double iy = cm.iypier(i, j, k), ix = cm.ixpier(i, j, k);
  const double a = e * ar / t;
  const double by = 12.0 * e * iy / (t * t * t), bx = 12.0 * e * ix / (t * t * t);
  const double cy = 6.0 * e * iy / (t * t), cx = 6.0 * e * ix / (t * t);
  const double g = 12.0 * e / (t * t * t);
  fmat<double, 12, 12> s;
  s(1, 1) = by;
  s(1, 4) = -h * by;
  s(1, 5) = -cy;
  s(1, 7) = -by;
  s(1, 10) = h2 * by;
  s(1, 11) = -cy;
  s(2, 2) = bx;
  s(2, 4) = o * bx;
  s(2, 6) = -cx;
  s(2, 8) = -bx;
  s(2, 10) = -o2 * bx;
  s(2, 12) = -cx;
  s(3, 3) = a;
  s(3, 5) = o * a;
  s(3, 6) = h * a;
  s(3, 9) = -a;
  s(3, 11) = -o2 * a;
  s(3, 12) = -h2 * a;
  s(4, 4) = g * (o * o * ix + h * h * iy);
  s(4, 5) = h * cy;
  s(4, 6) = -o * cx;
  s(4, 7) = h * by;
  s(4, 8) = -o * bx;
  s(4, 10) = -g * (o2 * o * ix + h2 * h * iy);
  s(4, 11) = h * cy;
  s(4, 12) = -o * cx;
  s(5, 5) = o * o * a + 4.0 * e * iy / t;
  s(5, 6) = h * o * a;
  s(5, 7) = cy;
  s(5, 9) = -o * a;
  s(5, 10) = -h2 * cy;
  s(5, 11) = 2.0 * e * iy / t - o * o2 * a;
  s(5, 12) = -o * h2 * a;
  s(6, 6) = h * h * a + 4.0 * e * ix / t;
  s(6, 8) = cx;
  s(6, 9) = -h * a;
  s(6, 10) = o2 * cx;
  s(6, 11) = -h * o2 * a;
  s(6, 12) = 2.0 * e * ix / t - h * h2 * a;
  s(7, 7) = by;
  s(7, 10) = -h2 * by;
  s(7, 11) = cy;
  s(8, 8) = bx;
  s(8, 10) = o2 * bx;
  s(8, 12) = cx;
  s(9, 9) = a;
  s(9, 11) = o2 * a;
  s(9, 12) = h2 * a;
  s(10, 10) = g * (o2 * o2 * ix + h2 * h2 * iy);
  s(10, 11) = -h2 * cy;
  s(10, 12) = o2 * cx;
  s(11, 11) = 4.0 * e * iy / t + o2 * o2 * a;
  s(11, 12) = o2 * h2 * a;
  s(12, 12) = 4.0 * e * ix / t + h2 * h2 * a;
  const cplx f = factoramort_superstructure(i, j, k);
  for (int c = 1; c <= 12; ++c)
    for (int r = 1; r <= 12; ++r) kp(r, c) = f * (r <= c ? s(r, c) : s(c, r));
}

cplx factoramort_superstructure(int i, int j, int k) {
  const double xi = cm.damp(i, j, k);
  switch (cm.kmodamort) {
    case makris: return makris_factor(xi, (cm.fr / cm.frre) / cm.xmodamort);
    case biot: return biot_factor(xi, (cm.fr / cm.frre) / cm.xmodamort);
    default: return cplx(1.0, 2.0 * xi);
  }
}

void kpier_to_refpile(int i, int k, mat12c& kp, int isim) {
  const int c = cm.nencaco(i, k);
  const int h1 = cm.nnlcf(cm.penrig(c, 1));
  double x1 = cm.x(h1), y1 = cm.y(h1), xc = 0, yc = 0;
  double sb = dsind(cm.betaik(c)), cb = dcosd(cm.betaik(c));
  cap_centre_in_image(c, isim, xc, yc);
  // A cap off a plane of symmetry is replaced by its mirror image, whose
  // reference piles are the mirrored ones; a cap centred on the plane is
  // its own image and keeps its real reference piles.
  if ((isim == 2 || isim == 3) && !on_symmetry_plane(xc)) {
    x1 = -x1;
    cb = -cb;
  }
  if ((isim == 3 || isim == 4) && !on_symmetry_plane(yc)) {
    y1 = -y1;
    sb = -sb;
  }
  const int role = cm.condensar(cm.penrig(c, 2));
  if (role != segundo_x && role != segundo_y) {
    fio::print("ERROR EN KPIER_TO_REFPILE");
    stop_run();
  }
  const double dx = xc - x1, dy = yc - y1;
  check_plan_offset(dx, dy, "ERROR EN CALCULO BETAC EN PIERS", "ERROR EN CALCULO BETAC (2) EN PIERS");
  const mat6 m = cap_point_motion(c, dx, dy, role == segundo_x, sb, cb);
  // Building order of the centre's motion: ux, uy, uz, thz, and the slopes
  // psx = duz/dx = -dux/dz, psy = duz/dy = -duy/dz.
  const int from[6] = {1, 2, 3, 6, 4, 5};
  const double sign[6] = {1, 1, 1, 1, -1, -1};
  mat6 t;
  for (int j = 1; j <= 6; ++j)
    for (int r = 1; r <= 6; ++r) t(r, j) = sign[r - 1] * m(from[r - 1], j);
  for (int r = 1; r <= 12; ++r) {
    cplx row[6];
    for (int j = 1; j <= 6; ++j) {
      row[j - 1] = 0.0;
      for (int l = 1; l <= 6; ++l) row[j - 1] += kp(r, l) * t(l, j);
    }
    for (int j = 1; j <= 6; ++j) kp(r, j) = row[j - 1];
  }
}

void simetria_enc_edif(int isim, double xa, double ya, const fmat<double, 2, 4>& alfa, fmat<double, 6>& fsedif,
                       int cond) {
  // The sixth reference unknown is an x translation for a segundo_x pile.
  const double s1 = cond == segundo_x ? alfa(1, 1) : alfa(1, 2);
  const double s2 = cond == segundo_x ? alfa(2, 1) : alfa(2, 2);
  const double a13 = alfa(1, 3), a23 = alfa(2, 3);
  const double in_x[6] = {alfa(2, 1), alfa(2, 2), a23, -a23, a23, s2};
  const double in_y[6] = {alfa(1, 1), alfa(1, 2), a13, a13, -a13, s1};
  const bool on_x = on_symmetry_plane(xa), on_y = on_symmetry_plane(ya);
  for (int m = 1; m <= 6; ++m) fsedif(m) = image_factor(isim, on_x, on_y, in_x[m - 1], in_y[m - 1]);
}

}  // namespace zk
