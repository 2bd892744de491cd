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
#include "system/piles.hpp"
#include "system/rhs_columns.hpp"

namespace zk {

namespace {

// The cap centred at (xc, yc) is its own mirror in the planes of image isim.
bool cap_is_own_image(int isim, double xc, double yc) {
  switch (isim) {
    case 2: return on_symmetry_plane(xc);
    case 3: return on_symmetry_plane(xc) && on_symmetry_plane(yc);
    case 4: return on_symmetry_plane(yc);
    default: return true;
  }
}

// A pier end that meets its level at height h above the level's reference
// point moves, through the level's slopes, by ux = -psx h, uy = -psy h more
// than that point (a = -h), and its horizontal forces reach the point with
// the moments conjugate to the slopes gaining a times those forces.
void arm_to_motions(mat12c& kp, int level, double a) {
  for (int r = 1; r <= 12; ++r) {
    kp(r, level + 5) += a * kp(r, level + 1);
    kp(r, level + 6) += a * kp(r, level + 2);
  }
}
void arm_to_forces(mat12c& kp, int level, double a) {
  for (int s = 1; s <= 12; ++s) {
    kp(level + 5, s) += a * kp(level + 1, s);
    kp(level + 6, s) += a * kp(level + 2, s);
  }
}

// The piers end at the faces of the slabs: the top of a pier half the
// upper slab's thickness below its mid-plane, where the floor's reference
// point lies, the foot of an upper-storey pier half the lower slab's
// thickness above that slab's.  The slabs are rigid: the arms are exact.
void slab_arms(mat12c& kp, int i, int j) {
  const double top = 0.5 * cm.efloor(i, j);
  arm_to_motions(kp, 6, top);
  arm_to_forces(kp, 6, top);
  if (j == 1) return;
  const double foot = -0.5 * cm.efloor(i, j - 1);
  arm_to_motions(kp, 0, foot);
  arm_to_forces(kp, 0, foot);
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
  // The first-storey piers rise from z = 0.  Their base forces reach the
  // cap's equations about its centre, at xcdg(c, 3); their base moves with
  // the cap's reference unknowns, which carry the motion at the level of
  // the heads.
  const double head_level = cm.z(cm.nnlcf(cm.penrig(c, 1)));
  arm_to_motions(kp, 0, head_level);
  arm_to_forces(kp, 0, cm.xcdg(c, 3));
  const int fr = cm.ifilab(i, 1), fc = cm.icolumb(i, 1), er = cm.ifilaed(c);
  for (int s = 1; s <= 6; ++s)
    for (int r = 1; r <= 6; ++r) amat(fr + r - 1, fc + s - 1) += kp(6 + r, 6 + s);
  if (on_cap)
    for (int s = 1; s <= 6; ++s)
      for (int r = 1; r <= 6; ++r) amat(er + r - 1, fc + s - 1) += kp(r, 6 + s);
  kpier_to_refpile(i, k, kp, isim);
  fmat<double, 6> f;
  simetria_enc_edif(isim, cm.xcdg(c, 1), cm.xcdg(c, 2), cm.alfa, f, cm.condensar(cm.penrig(c, 2)));
  for (int s = 1; s <= 6; ++s) {
    const int col = cap_reference_column(c, s);
    for (int r = 1; r <= 6; ++r) {
      if (on_cap) amat(er + r - 1, col) += f(s) * kp(r, s);
      amat(fr + r - 1, col) += f(s) * kp(6 + r, s);
    }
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
      // A pier's images are those of the building's first floor.
      plan_image img[4];
      const int n = straddling_images(cm.xpier(i, j, k), cm.ypier(i, j, k), cm.xfloor(i, 1), cm.yfloor(i, 1), img);
      for (int m = 0; m < n; ++m) {
        mat12c kp;
        matriz_pilar(i, j, k, kp, img[m].x, img[m].y, img[m].isim);
        slab_arms(kp, i, j);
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
