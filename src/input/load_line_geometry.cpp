// Checks and geometry of the load lines: length, unit direction from tip to
// head, inclination, equally spaced nodes on the straight line between the
// ends, and the rotation matrices between the pile axes and the global
// axes (computetransformationmatrix).
#include <cmath>

#include "input/input.hpp"
#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk {

namespace {

constexpr double kVerticalTol = 9.999999974752427e-07;  // single-precision 1e-6

[[noreturn]] void line_error(const char* text, int lc) {
  fio::print(text, lc);
  stop_run();
}

// Without a ground mesh the node arrays are those of the one load line.
void allocate_pile_only_nodes() {
  const int n = cm.nnlcf(1);
  cm.x.allocate("x", n);
  cm.y.allocate("y", n);
  cm.z.allocate("z", n);
  cm.ifila.allocate("ifila", n, 2);
  cm.icolum.allocate("icolum", cm.nnmax);
  cm.icolumu.allocate("icolumu", cm.nnmax);
}

void lay_out_line(int lc) {
  const int ni = cm.nnlci(lc), nf = cm.nnlcf(lc), m = nf - ni;
  if (m <= 1) line_error("ERROR EN DEFINICION LINEA DE CARGA", lc);
  // Three-node elements need an even number of intervals.
  if (m % 2 != 0) line_error("ERROR EN DEFINICION LINEA DE CARGA: NUMERO DE NODOS PAR", lc);
  const double dx = cm.coornfin(lc, 1) - cm.coornini(lc, 1);
  const double dy = cm.coornfin(lc, 2) - cm.coornini(lc, 2);
  const double dz = cm.coornfin(lc, 3) - cm.coornini(lc, 3);
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  cm.pilelength(lc) = length;
  cm.piledir(1, lc) = dx / length;
  cm.piledir(2, lc) = dy / length;
  const double s2 = cm.piledir(1, lc) * cm.piledir(1, lc) + cm.piledir(2, lc) * cm.piledir(2, lc);
  cm.inclinedpile(lc) = std::abs(s2) > kVerticalTol;
  cm.piledir(3, lc) = std::sqrt(1.0 - s2);
  const double step[3] = {dx / m, dy / m, dz / m};
  if (step[2] <= 0) line_error("ERROR #2 EN DEFINICION LINEA DE CARGA", lc);
  if (cm.hayt == sin_terreno) allocate_pile_only_nodes();
  cm.x(ni) = cm.coornini(lc, 1);
  cm.y(ni) = cm.coornini(lc, 2);
  cm.z(ni) = cm.coornini(lc, 3);
  cm.x(nf) = cm.coornfin(lc, 1);
  cm.y(nf) = cm.coornfin(lc, 2);
  cm.z(nf) = cm.coornfin(lc, 3);
  for (int j = 1; j <= m - 1; ++j) {
    cm.x(ni + j) = cm.coornini(lc, 1) + j * step[0];
    cm.y(ni + j) = cm.coornini(lc, 2) + j * step[1];
    cm.z(ni + j) = cm.coornini(lc, 3) + j * step[2];
  }
}

// Stores the 3x3 rotation T of line lc in the 13x13 and 9x9 matrices, with
// the 2x2 block of the slopes of each end node.
void store_rotation(int lc, const double T[3][3]) {
  for (int blk : {0, 5, 8})
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) cm.ldt(blk + i + 1, blk + j + 1, lc) = T[i][j];
  for (int blk : {0, 3, 6})
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) cm.lqt(blk + i + 1, blk + j + 1, lc) = T[i][j];
  // The slopes (dux/dz, duy/dz) of a small rotation w of the pile section
  // are (wy, -wx) in either frame.  The element has no torsion, so the
  // rotation carried by the slopes is the one without twist about the pile
  // axis d: its global z component follows from w . d = 0.  With the local
  // w = T w (T's rows are the local axes, the third is d), the local slopes
  // are the upper 2x2 block of T over T33 times the global slopes, which
  // makes a rigid rotation of the pile free of elastic force in both
  // frames.  For a pile leaning in the x-z or y-z plane T12 = T21 = 0.
  for (int r : {4, 12}) {
    cm.ldt(r, r, lc) = T[0][0] / T[2][2];
    cm.ldt(r, r + 1, lc) = T[0][1] / T[2][2];
    cm.ldt(r + 1, r, lc) = T[1][0] / T[2][2];
    cm.ldt(r + 1, r + 1, lc) = T[1][1] / T[2][2];
  }
}

}  // namespace

void computetransformationmatrix() {
  cm.ldt.fill(0.0);
  cm.lqt.fill(0.0);
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc) {
      const double a = cm.piledir(1, lc), b = cm.piledir(2, lc);
      const double s = std::sqrt(a * a + b * b);
      if (s <= kVerticalTol) {
        for (int i = 1; i <= 13; ++i) cm.ldt(i, i, lc) = 1.0;
        for (int i = 1; i <= 9; ++i) cm.lqt(i, i, lc) = 1.0;
        continue;
      }
      // T turns the pile direction (a, b, g) into the vertical: the
      // transpose of the rotation by the angle of cosine g and sine s about
      // the horizontal axis u normal to the direction.
      const double ux = -b / s, uy = a / s, uz = 0.0 / s;
      const double g = std::sqrt(1.0 - s * s), v = 1.0 - g;
      const double T[3][3] = {
          {(1 - ux * ux) * g + ux * ux, ux * uy * v + s * uz, ux * uz * v - s * uy},
          {ux * uy * v - s * uz, (1 - uy * uy) * g + uy * uy, uz * uy * v + ux * s},
          {ux * uz * v + s * uy, uz * uy * v - ux * s, (1 - uz * uz) * g + uz * uz}};
      if (T[2][2] < kVerticalTol) {
        fio::print("ERROR EN COMPUTETRANSFORMATIONMATRIX");
        fio::print("PILES CANNOT BE HORIZONTAL");
        stop_run();
      }
      store_rotation(lc, T);
    }
  }
}

namespace input_detail {

void lay_out_load_lines() {
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc) lay_out_line(lc);
  }
  computetransformationmatrix();
}

}  // namespace input_detail

}  // namespace zk
