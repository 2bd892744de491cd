// Buildings of rigid floors on piers, standing on rigid caps: every pier of
// every storey with its mirror images, the inertia of the floors, the base
// reactions that the caps exert on the first-storey piers, their place in
// the caps' equations, and the floor loads.
//
// A cap that carries piers has six base-reaction unknowns R (building
// order, about the cap's centre) and six equations that define them: the
// sum of the lower-end forces of the piers standing on it minus R is zero.
// R then enters the cap's equilibrium as the pile-head forces do.
#include "system/caps.hpp"
#include "system/load_line_stages.hpp"
#include "system/rhs_columns.hpp"

namespace zk {

namespace {

struct pier_image {
  int isim;
  double x, y;
};

// The images of a pier at (xs, ys) of building i: the pier itself, and its
// mirrors in the planes of symmetry on which the building's first floor is
// centred (a pier on a plane is its own mirror there).
int pier_images(int i, double xs, double ys, pier_image img[4]) {
  const bool fx = on_symmetry_plane(cm.xfloor(i, 1)), fy = on_symmetry_plane(cm.yfloor(i, 1));
  const bool px = on_symmetry_plane(xs), py = on_symmetry_plane(ys);
  int n = 0;
  img[n++] = {1, xs, ys};
  if (!px && fx) img[n++] = {2, -xs, ys};
  if (!px && !py && fx && fy) img[n++] = {3, -xs, -ys};
  if (!py && fy) img[n++] = {4, xs, -ys};
  return n;
}

// The cap centred at (xc, yc) is its own mirror in the planes of image isim.
bool cap_is_own_image(int isim, double xc, double yc) {
  switch (isim) {
    case 2: return on_symmetry_plane(xc);
    case 3: return on_symmetry_plane(xc) && on_symmetry_plane(yc);
    case 4: return on_symmetry_plane(yc);
    default: return true;
  }
}

// The lower-end forces of a first-storey pier act at z = 0; the cap writes
// its equations about its centre, -zc below that level: the slope moments
// gain the arm times the horizontal forces (psx moves the level z = 0 by
// ux = zc psx relative to the centre, psy by uy = zc psy).
void lower_end_to_cap_centre(mat12c& kp, double zc) {
  for (int s = 1; s <= 12; ++s) {
    kp(5, s) += zc * kp(1, s);
    kp(6, s) += zc * kp(2, s);
  }
}

void upper_storey(farray<cplx, 2>& amat, int i, int j, const mat12c& kp) {
  // Floors j-1 and j are numbered one after the other.
  const int r0 = cm.ifilab(i, j) - 7, s0 = cm.icolumb(i, j) - 7;
  for (int s = 1; s <= 12; ++s)
    for (int r = 1; r <= 12; ++r) amat(r0 + r, s0 + s) += kp(r, s);
}

void first_storey(farray<cplx, 2>& amat, int i, int k, mat12c& kp, int isim) {
  const int c = cm.nencaco(i, k);
  const bool on_cap = cap_is_own_image(isim, cm.xcdg(c, 1), cm.xcdg(c, 2));
  lower_end_to_cap_centre(kp, cm.xcdg(c, 3));
  const int fr = cm.ifilab(i, 1), fc = cm.icolumb(i, 1), er = cm.ifilaed(c);
  for (int s = 1; s <= 6; ++s)
    for (int r = 1; r <= 6; ++r) amat(fr + r - 1, fc + s - 1) += kp(6 + r, 6 + s);
  if (on_cap)
    for (int s = 1; s <= 6; ++s)
      for (int r = 1; r <= 6; ++r) amat(er + r - 1, fc + s - 1) += kp(r, 6 + s);
  kpier_to_refpile(i, k, kp, isim);
  fmat<double, 6> f;
  simetria_enc_edif(isim, cm.xcdg(c, 1), cm.xcdg(c, 2), cm.alfa, f, cm.condensar(cm.penrig(c, 2)));
  // Columns of the cap's reference unknowns.
  int col[6];
  const int ic1 = cm.icolumu(cm.nnlcf(cm.penrig(c, 1)));
  for (int s = 1; s <= 5; ++s) col[s - 1] = ic1 + s - 1;
  col[5] = cm.icolumu(cm.nnlcf(cm.penrig(c, 2)));
  for (int s = 1; s <= 6; ++s)
    for (int r = 1; r <= 6; ++r) {
      if (on_cap) amat(er + r - 1, col[s - 1]) += f(s) * kp(r, s);
      amat(fr + r - 1, col[s - 1]) += f(s) * kp(6 + r, s);
    }
}

void floor_inertia(farray<cplx, 2>& amat, int i, int j) {
  const double w2 = cm.fr * cm.fr;
  const double m = cm.mfloor(i, j);
  const double mass[6] = {m, m, m, cm.itfloor(i, j), cm.iyfloor(i, j), cm.ixfloor(i, j)};
  for (int q = 0; q <= 5; ++q) amat(cm.ifilab(i, j) + q, cm.icolumb(i, j) + q) -= w2 * mass[q];
}

void building(farray<cplx, 2>& amat, int i) {
  for (int c = 1; c <= cm.nencrig; ++c)
    if (cm.npierse(i, c) > 0)
      for (int m = 0; m <= 5; ++m) amat(cm.ifilaed(c) + m, cm.kcolumed(c) + m) = cplx(-1.0, 0.0);
  for (int j = 1; j <= cm.nfloor(i); ++j) {
    for (int k = 1; k <= cm.npfloor(i, j); ++k) {
      pier_image img[4];
      const int n = pier_images(i, cm.xpier(i, j, k), cm.ypier(i, j, k), img);
      for (int m = 0; m < n; ++m) {
        mat12c kp;
        matriz_pilar(i, j, k, kp, img[m].x, img[m].y, img[m].isim);
        if (j > 1) upper_storey(amat, i, j, kp);
        else first_storey(amat, i, k, kp, img[m].isim);
      }
    }
    floor_inertia(amat, i, j);
  }
}

}  // namespace

// The base reactions R (forces and moments that the cap exerts on its
// piers, building order) in the cap's rows: the slopes psx, psy of the
// building are the negatives of the cap's dux/dz, duy/dz.
void equilibrio_encepado_pilares(farray<cplx, 2>& amat, farray<cplx, 2>&) {
  for (int i = 1; i <= cm.nedif; ++i)
    for (int c = 1; c <= cm.nencrig; ++c) {
      if (cm.npierse(i, c) <= 0) continue;
      const int q = cm.ifilaf(c), k = cm.kcolumed(c);
      amat(q, k) += 1.0;
      amat(q + 1, k + 1) += 1.0;
      amat(q + 2, k + 2) += 1.0;
      amat(q + 3, k + 4) += -1.0;
      amat(q + 4, k + 5) += -1.0;
      amat(q + 5, k + 3) += 1.0;
    }
}

void buildings(farray<cplx, 2>& amat, farray<cplx, 2>& bmat) {
  if (cm.nedif <= 0) return;
  for (int i = 1; i <= cm.nedif; ++i) building(amat, i);
  equilibrio_encepado_pilares(amat, bmat);
  // The floor loads belong to every hypothesis.
  for (int k = 1; k <= cm.ncargedif; ++k) {
    const int r = cm.ifilab(cm.carga_ed(k), cm.carga_pl(k));
    for (int m = 0; m <= 5; ++m) add_to_every_hypothesis(bmat, r + m, cm.vcarga(k, m + 1));
  }
}

}  // namespace zk
