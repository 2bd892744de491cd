// Condensation of the pile heads of a rigid cap onto the cap's six
// reference unknowns q, and the head forces that the cap exerts on its
// piles.
//
// The cap moves as a rigid body: in plan it translates with the first
// reference head and turns by thz about the vertical, and it tilts with the
// head slopes of the first reference pile.  A point at plan offset (dx, dy)
// from the first reference head therefore moves by
//   ux = ux1 - thz dy,  uy = uy1 + thz dx,  uz = uz1 - (dux/dz) dx - (duy/dz) dy,
// with the slopes of the first head.  thz follows from the horizontal
// displacement that the second reference pile keeps: across the line that
// joins the two heads, ux2 when that line is closer to y (the divisor
// rik sin(betaik) is then at least rik sin 45), uy2 otherwise.
#include "model/dtrigfund.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"
#include "system/caps.hpp"
#include "system/load_line_stages.hpp"
#include "system/piles.hpp"

namespace zk {

bool q6_is_ux(int c) { return cm.condensar(cm.penrig(c, 2)) == segundo_x; }

mat6 cap_point_motion(int c, double dx, double dy, bool q6ux, double sb, double cb) {
  mat6 t;
  if (q6ux) {
    // thz = (ux1 - ux2) / (rik sin betaik)
    const double r = cm.rik(c) * sb;
    const double u = dy / r, w = dx / r;
    t(1, 1) = 1.0 - u;
    t(1, 6) = u;
    t(2, 1) = w;
    t(2, 2) = 1.0;
    t(2, 6) = -w;
    t(6, 1) = 1.0 / r;
    t(6, 6) = -1.0 / r;
  } else {
    // thz = (uy2 - uy1) / (rik cos betaik)
    const double r = cm.rik(c) * cb;
    const double a = dy / r, b = dx / r;
    t(1, 1) = 1.0;
    t(1, 2) = a;
    t(1, 6) = -a;
    t(2, 2) = 1.0 - b;
    t(2, 6) = b;
    t(6, 2) = -1.0 / r;
    t(6, 6) = 1.0 / r;
  }
  t(3, 3) = 1.0;
  t(3, 4) = -dx;
  t(3, 5) = -dy;
  t(4, 4) = 1.0;
  t(5, 5) = 1.0;
  return t;
}

namespace {

// Head motion of a pile of cap c at plan distance r and angle beta (degrees)
// from the first reference head.
void head_map(int c, double r, double beta, bool q6ux, mat5x6& mp) {
  const double b = cm.betaik(c);
  const mat6 t = cap_point_motion(c, r * dcosd(beta), r * dsind(beta), q6ux, dsind(b), dcosd(b));
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 5; ++i) mp(i, j) = t(i, j);
}

// Position of a condensed pile among the piles 3.. of its cap.
int condensed_position(int il, int c) {
  int f = 0;
  for (int k = 3; k <= cm.npencrig(c); ++k)
    if (cm.penrig(c, k) == il) f = k;
  if (f == 0) {
    fio::print("ERROR EN SELECCION MPA,MPB,MPPA,MPPB");
    stop_run();
  }
  return f;
}

void condensed_map(int il, bool q6ux, mat5x6& mp) {
  const int c = cm.nenclc(il);
  const int f = condensed_position(il, c);
  head_map(c, cm.rij(c, f), cm.betaij(c, f), q6ux, mp);
}

}  // namespace

void matrizmpa(int il, mat5x6& mp) { condensed_map(il, true, mp); }
void matrizmpb(int il, mat5x6& mp) { condensed_map(il, false, mp); }

void matrizmppa(int il, mat5x6& mp) {
  const int c = cm.nenclc(il);
  head_map(c, cm.rik(c), cm.betaik(c), true, mp);
}

void matrizmppb(int il, mat5x6& mp) {
  const int c = cm.nenclc(il);
  head_map(c, cm.rik(c), cm.betaik(c), false, mp);
}

// The 5 x 6 matrix that gives the head motion of capped pile il from the
// six reference unknowns of its cap, by the pile's role in the cap.  A
// condensed pile whose cap's second pile lies in the plan directions
// between 45 and 135 degrees (or 225 and 315) from the first takes the
// form written with the sine of that angle, otherwise the one with its
// cosine.
void cap_head_matrix(int il, mat5x6& mp) {
  switch (cm.condensar(il)) {
    case condensado: {
      const double b = cm.betaik(cm.nenclc(il));
      if ((b > 45.0 && b < 135.0) || (b > 225.0 && b < 315.0)) {
        matrizmpa(il, mp);
      } else {
        matrizmpb(il, mp);
      }
      break;
    }
    case segundo_x:
      matrizmppa(il, mp);
      break;
    case segundo_y:
      matrizmppb(il, mp);
      break;
    default:
      fio::print("ERROR EN SELECCION MPA,MPB,MPPA,MPPB");
      stop_run();
  }
}


// In the head equations of every cap pile the force F that the cap exerts
// on the head enters as  element terms - F = loads.
void identidadf(farray<cplx, 2>& amat) {
  for (int c = 1; c <= cm.nencrig; ++c)
    for (int k = 1; k <= cm.npencrig(c); ++k) {
      const int il = cm.penrig(c, k);
      const int r = cm.ifila(cm.nnlcf(il), 2), s = cm.icolumf(il);
      for (int m = 0; m <= 4; ++m) amat(r + m, s + m) = cplx(-1.0, 0.0);
    }
}

}  // namespace zk
