// Rigid pile caps and the buildings that stand on them.
//
// A rigid cap carries six reference unknowns q: the five head displacements
// of its first reference pile (ux1, uy1, uz1 and the slopes dux/dz, duy/dz)
// and one horizontal head displacement of its second reference pile (ux2
// when that pile is `segundo_x`, uy2 when it is `segundo_y`), from which the
// cap's plan rotation follows.  The heads of the other piles, the cap's
// centre and the bases of the piers standing on the cap move with the cap
// through real maps of q.
//
// A building is a stack of rigid floors joined by piers; each level (floor
// or cap centre) moves in the building order ux, uy, uz, thz (about the
// vertical), psx = duz/dx, psy = duz/dy.
#pragma once

#include <cmath>

#include "model/stcomun_s.hpp"

namespace zk {

using mat6 = fmat<double, 6, 6>;
using mat12c = fmat<cplx, 12, 12>;

// A cap centre, a pile head or a pier lies on a plane of symmetry when its
// coordinate across the plane is within 1e-5 (single precision) of the
// model's size of zero.
inline constexpr double kPlaneTol = 9.999999747378752e-06;
inline bool on_symmetry_plane(double v) { return std::abs(v) <= kPlaneTol * cm.model_size; }

// Factor of one quantity of a point in image isim: fx where the image
// mirrors the point in x = 0 (images 2 and 3), fy where it mirrors it in
// y = 0 (images 3 and 4); a point on a plane (on_x, on_y) is its own
// mirror there.
inline double image_factor(int isim, bool on_x, bool on_y, double fx, double fy) {
  const bool mirrored_x = (isim == 2 || isim == 3) && !on_x;
  const bool mirrored_y = (isim == 3 || isim == 4) && !on_y;
  return (mirrored_x ? fx : 1.0) * (mirrored_y ? fy : 1.0);
}

// ---- Rigid-cap kinematics
// Motion of the point of cap c at plan offset (dx, dy) from the head of its
// first reference pile, as a map of q: rows ux, uy, uz, dux/dz, duy/dz, thz.
// q6_is_ux: the sixth reference unknown is ux2 (else uy2); sb, cb: sine and
// cosine of the plan angle from the first to the second reference head.
// The heads are taken to lie in one horizontal plane.
mat6 cap_point_motion(int c, double dx, double dy, bool q6_is_ux, double sb, double cb);
// The role of the cap's second reference pile is segundo_x (q6 = ux2).
bool q6_is_ux(int c);
// An offset (dx, dy) to a cap point that is not a number stops the run
// with text_dx when dx is NaN, else with text_dy.
void check_plan_offset(double dx, double dy, const char* text_dy, const char* text_dx);

// The images of a point at (x, y) of a cap or a building centred at
// (xc, yc): the point itself, and its mirrors in the planes of symmetry on
// which the centre lies, each with its image number; a point on such a
// plane is its own mirror there.  Returns their count.
struct plan_image {
  int isim;
  double x, y;
};
int straddling_images(double x, double y, double xc, double yc, plan_image img[4]);

// ---- Cap equilibrium
// Sign factors (x, y, z, pressure) of the image isim of a pile head placed
// at (xa, ya) in that image.
void simetria_p_encepados(int isim, double xa, double ya, const fmat<double, 2, 4>& alfa, fmat<double, 4>& fsenc);

// ---- Piers
// Dynamic stiffness of pier k of storey j of building i between its lower
// level (cap centre for j = 1, else floor j-1) and floor j, building order,
// with the pier placed at (xpil, ypil) in image isim.
void matriz_pilar(int i, int j, int k, mat12c& kp, double xpil, double ypil, int isim);
// Complex factor of the pier's damping model at the current frequency.
cplx factoramort_superstructure(int i, int j, int k);
// Columns 1..6 of a first-storey kp turned from the motions of the cap's
// centre to the cap's reference unknowns q (in image isim).
void kpier_to_refpile(int i, int k, mat12c& kp, int isim);
// Sign factors of the six reference unknowns of a cap centred at (xa, ya)
// in image isim; cond the role of its second reference pile.
void simetria_enc_edif(int isim, double xa, double ya, const fmat<double, 2, 4>& alfa, fmat<double, 6>& fsedif,
                       int cond);

// ---- Buildings
// Base reactions of the buildings into the equilibrium rows of the caps.
void equilibrio_encepado_pilares(farray<cplx, 2>& amat, farray<cplx, 2>& bmat);

}  // namespace zk
