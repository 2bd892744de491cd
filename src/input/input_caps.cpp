// Input of rigid pile caps, with the plan geometry of their piles seen from
// the head of the first pile, and of the buildings that stand on the caps.
#include <cmath>
#include <string>
#include <vector>

#include "input/input_detail.hpp"
#include "model/dtrigfund.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"
#include "model/tolerances.hpp"

namespace zk::input_detail {

namespace {


void allocate_cap_arrays() {
  const int n = cm.nencrig, m = cm.nmaxpencrig;
  cm.npencrig.allocate("npencrig", n);
  cm.penrig.allocate("penrig", n, m);
  cm.betaik.allocate("betaik", n);
  cm.betaij.allocate("betaij", n, m);
  cm.rik.allocate("rik", n);
  cm.rij.allocate("rij", n, m);
  cm.icolumf.allocate("icolumf", cm.nlcdmax);
  cm.ifilaf.allocate("ifilaf", n);
  cm.fenc.allocate("fenc", n, 6);
  cm.ixenc.allocate("ixenc", n);
  cm.iyenc.allocate("iyenc", n);
  cm.iaenc.allocate("iaenc", n);
  cm.menc.allocate("menc", n);
  cm.xcdg.allocate("xcdg", n, 3);
  cm.kcolumed.allocate("kcolumed", n);
  cm.ifilaed.allocate("ifilaed", n);
}

void read_cap(reader_state& s, int e) {
  {
    fio::reader::record rec(s.r);
    rec >> cm.npencrig(e);
    // The two reference piles carry the six motions of the cap.
    require_in(cm.npencrig(e), 2, cm.nmaxpencrig, "PILOTES DEL ENCEPADO", "NPENCRIG");
    for (int k = 1; k <= cm.npencrig(e); ++k) {
      int lc = 0;
      rec >> lc;
      require_in(lc, 1, cm.nlcdmax, "PILOTES DEL ENCEPADO", "LINEA DE CARGA");
      require(cm.nenclc(lc) == 0, "PILOTES DEL ENCEPADO", "PILOTE EN DOS ENCEPADOS", lc);
      require(cm.ncclcnf(lc) == encepado, "PILOTES DEL ENCEPADO",
              "PILOTE SIN CONDICION DE CABEZA 4", lc);
      cm.penrig(e, k) = lc;
      cm.nenclc(lc) = e;
    }
    rec.end();
  }
  s.r.read(cm.fenc(e, 1), cm.fenc(e, 2), cm.fenc(e, 3), cm.fenc(e, 4), cm.fenc(e, 5), cm.fenc(e, 6));
  s.r.read(cm.menc(e), cm.ixenc(e), cm.iyenc(e), cm.iaenc(e));
  s.r.read(cm.xcdg(e, 1), cm.xcdg(e, 2), cm.xcdg(e, 3));
}

[[noreturn]] void angle_error(const char* text) {
  fio::print(text);
  stop_run();
}

// Plan angle in degrees (0 to 360) of the horizontal offset (dx, dy) from
// the head of the first pile to that of the second pile (BETAIK) or of a
// later one (BETAIJ); an offset that is not a number stops the run.
double plan_angle(double dx, double dy, bool second_pile) {
  if (std::abs(dx) < position_tol()) return dy > 0 ? 90.0 : 270.0;
  if (dx < 0) return datand(dy / dx) + 180.0;
  if (dx > 0) {
    if (std::abs(dy) < position_tol()) return 0.0;
    if (dy < 0) return datand(dy / dx) + 360.0;
    if (dy > 0) return datand(dy / dx);
    angle_error(second_pile ? "ERROR EN CALCULO BETAIK" : "ERROR EN CALCULO BETAIJ");
  }
  angle_error(second_pile ? "ERROR EN CALCULO BETAIK (2)" : "ERROR EN CALCULO BETAIJ (2)");
}

void allocate_building_arrays() {
  const int nb = cm.nedif, nf = cm.nmaxfe, np = cm.nmaxpe;
  cm.nfloor.allocate("nfloor", nb);
  cm.mfloor.allocate("mfloor", nb, nf);
  cm.itfloor.allocate("itfloor", nb, nf);
  cm.iyfloor.allocate("iyfloor", nb, nf);
  cm.ixfloor.allocate("ixfloor", nb, nf);
  cm.efloor.allocate("efloor", nb, nf);
  cm.xfloor.allocate("xfloor", nb, nf);
  cm.yfloor.allocate("yfloor", nb, nf);
  cm.zfloor.allocate("zfloor", nb, nf);
  cm.npfloor.allocate("npfloor", nb, nf);
  cm.xpier.allocate("xpier", nb, nf, np);
  cm.ypier.allocate("ypier", nb, nf, np);
  cm.epier.allocate("epier", nb, nf, np);
  cm.apier.allocate("apier", nb, nf, np);
  cm.iypier.allocate("iypier", nb, nf, np);
  cm.ixpier.allocate("ixpier", nb, nf, np);
  cm.damp.allocate("damp", nb, nf, np);
  cm.nencaco.allocate("nencaco", nb, np);
  cm.npierse.allocate("npierse", nb, cm.nencrig);
  cm.pierse.allocate("pierse", nb, cm.nencrig, np);
  cm.ifilab.allocate("ifilab", nb, nf);
  cm.icolumb.allocate("icolumb", nb, nf);
}

// A pier number of a floor of n piers: the piers are numbered 1 to n, each
// once (the assembly visits piers 1 to n only).
int read_pier_number(fio::reader::record& rec, const char* record, int n, std::vector<char>& given) {
  int j = 0;
  rec >> j;
  require_in(j, 1, n, record, "PILAR");
  require(!given[j], record, "PILAR REPETIDO", j);
  given[j] = 1;
  return j;
}

void read_piers_of_floor(reader_state& s, int b, int f) {
  s.r.read(cm.npfloor(b, f));
  require_in(cm.npfloor(b, f), 0, cm.nmaxpe, "PILARES DE LA PLANTA", "NPFLOOR");
  std::vector<char> given(cm.npfloor(b, f) + 1, 0);
  for (int i = 1; i <= cm.npfloor(b, f); ++i) {
    fio::reader::record rec(s.r);
    const int j = read_pier_number(rec, "REGISTRO DE PILAR", cm.npfloor(b, f), given);
    rec >> cm.xpier(b, f, j) >> cm.ypier(b, f, j) >> cm.epier(b, f, j) >> cm.apier(b, f, j) >>
        cm.iypier(b, f, j) >> cm.ixpier(b, f, j) >> cm.damp(b, f, j);
    rec.end();
  }
}

void read_building(reader_state& s, int b) {
  s.r.read(cm.nfloor(b));
  require_in(cm.nfloor(b), 1, cm.nmaxfe, "PLANTAS DEL EDIFICIO", "NFLOOR");
  for (int f = 1; f <= cm.nfloor(b); ++f) s.r.read(cm.xfloor(b, f), cm.yfloor(b, f), cm.zfloor(b, f));
  for (int f = 1; f <= cm.nfloor(b); ++f)
    s.r.read(cm.mfloor(b, f), cm.itfloor(b, f), cm.iyfloor(b, f), cm.ixfloor(b, f), cm.efloor(b, f));
  for (int f = 1; f <= cm.nfloor(b); ++f) {
    read_piers_of_floor(s, b, f);
    // A pier's stiffness grows as the inverse cube of its height: piers of
    // no height, or standing above the slab they carry, would enter the
    // system as infinite or negative springs.
    if (cm.npfloor(b, f) > 0)
      require_real(pier_clear_height(b, f) > 0.0, "PLANTAS DEL EDIFICIO",
                   "ALTURA LIBRE DE LOS PILARES DE LA PLANTA " + std::to_string(f), pier_clear_height(b, f));
  }
  std::vector<char> supported(cm.npfloor(b, 1) + 1, 0);
  for (int i = 1; i <= cm.npfloor(b, 1); ++i) {
    fio::reader::record rec(s.r);
    const int j = read_pier_number(rec, "APOYO DE PILAR", cm.npfloor(b, 1), supported);
    rec >> cm.nencaco(b, j);
    rec.end();
    require_in(cm.nencaco(b, j), 1, cm.nencrig, "APOYO DE PILAR", "ENCEPADO");
  }
  for (int e = 1; e <= cm.nencrig; ++e) {
    s.r.read(cm.npierse(b, e));
    require_in(cm.npierse(b, e), 0, cm.nmaxpe, "PILARES SOBRE ENCEPADO", "NPIERSE");
    fio::print("NPIERSE(", b, ",", e, ")=", cm.npierse(b, e));
    fio::line echo;
    if (cm.npierse(b, e) > 0) {
      fio::reader::record rec(s.r);
      for (int k = 1; k <= cm.npierse(b, e); ++k) {
        rec >> cm.pierse(b, e, k);
        require_in(cm.pierse(b, e, k), 1, cm.nmaxpe, "PILARES SOBRE ENCEPADO", "PILAR");
        echo << cm.pierse(b, e, k);
      }
      rec.end();
    }
    fio::put_line(stdout, cm.npierse(b, e) > 0 ? echo.str() : std::string());
  }
  // The base reactions of a cap exist only when the building declares piers
  // on it.
  for (int j = 1; j <= cm.npfloor(b, 1); ++j)
    require(cm.npierse(b, cm.nencaco(b, j)) > 0, "PILARES SOBRE ENCEPADO", "ENCEPADO SIN PILARES", cm.nencaco(b, j));
}

void read_floor_loads(reader_state& s) {
  int n = 0;
  s.r.read(n);
  require(n >= 0, "CARGAS EN PLANTAS", "NCARGEDIF", n);
  cm.ncargedif = n;
  if (n == 0) return;
  cm.carga_ed.allocate("carga_ed", n);
  cm.carga_pl.allocate("carga_pl", n);
  cm.vcarga.allocate("vcarga", n, 6);
  for (int k = 1; k <= n; ++k) {
    s.r.read(cm.carga_ed(k), cm.carga_pl(k));
    require_in(cm.carga_ed(k), 1, cm.nedif, "CARGA EN PLANTA", "EDIFICIO");
    require_in(cm.carga_pl(k), 1, cm.nfloor(cm.carga_ed(k)), "CARGA EN PLANTA", "PLANTA");
    for (int i = 1; i <= 6; ++i) s.r.read(cm.vcarga(k, i));
  }
}

}  // namespace

void cap_plan_geometry(int e) {
  const int p1 = cm.penrig(e, 1), p2 = cm.penrig(e, 2);
  double dx = cm.coornfin(p2, 1) - cm.coornfin(p1, 1);
  double dy = cm.coornfin(p2, 2) - cm.coornfin(p1, 2);
  // The cap's turn about the vertical is the difference of the two
  // reference heads' horizontal motions over their plan distance: heads at
  // one plan point (a battered pair meeting under the cap) leave it
  // undefined, and every map of the cap would divide by zero.
  require(!(std::abs(dx) < position_tol() && std::abs(dy) < position_tol()), "PILOTES DEL ENCEPADO",
          "CABEZAS DE LOS PILOTES DE REFERENCIA EN EL MISMO PUNTO EN PLANTA, ENCEPADO", e);
  cm.betaik(e) = plan_angle(dx, dy, true);
  const double b = cm.betaik(e);
  // The second reference pile keeps the head displacement across the line
  // that joins it to the first one, the better conditioned of x and y.
  cm.condensar(p2) = ((b > 45 && b < 135) || (b > 225 && b < 315)) ? segundo_x : segundo_y;
  cm.rik(e) = std::sqrt(dx * dx + dy * dy);
  for (int j = 3; j <= cm.npencrig(e); ++j) {
    const int pj = cm.penrig(e, j);
    dx = cm.coornfin(pj, 1) - cm.coornfin(p1, 1);
    dy = cm.coornfin(pj, 2) - cm.coornfin(p1, 2);
    cm.betaij(e, j) = plan_angle(dx, dy, false);
    cm.rij(e, j) = std::sqrt(dx * dx + dy * dy);
  }
}

void read_caps(reader_state& s) {
  int n = 0;
  s.r.read(n);
  require(n >= 0, "ENCEPADOS RIGIDOS", "NENCRIG", n);
  cm.nencrig = n;
  fio::print("NUMERO DE ENCEPADOS RIGIDOS:", cm.nencrig);
  cm.condensar.allocate("condensar", cm.nlcdmax);
  cm.nenclc.allocate("nenclc", cm.nlcdmax);
  if (cm.nencrig > 0) {
    int m = 0;
    s.r.read(m);
    require(m >= 2, "ENCEPADOS RIGIDOS", "NMAXPENCRIG", m);
    cm.nmaxpencrig = m;
    allocate_cap_arrays();
    for (int e = 1; e <= cm.nencrig; ++e) read_cap(s, e);
    for (int e = 1; e <= cm.nencrig; ++e)
      for (int k = 1; k <= cm.npencrig(e); ++k)
        for (int i = 1; i <= 5; ++i) cm.kodepnf(cm.penrig(e, k), i) = incognita;
    for (int e = 1; e <= cm.nencrig; ++e) {
      for (int k = 3; k <= cm.npencrig(e); ++k) cm.condensar(cm.penrig(e, k)) = condensado;
      cap_plan_geometry(e);
    }
  }
  // A head that belongs to a cap must be listed in one.
  for (int lc = 1; lc <= cm.nlcdmax; ++lc)
    require(cm.ncclcnf(lc) != encepado || cm.nenclc(lc) != 0, "CONDICIONES DE EXTREMO",
            "CABEZA 4 SIN ENCEPADO, LINEA DE CARGA", lc);
}

void read_buildings(reader_state& s) {
  int n = 0;
  s.r.read(n);
  require(n >= 0, "EDIFICIOS", "NEDIF", n);
  cm.nedif = n;
  fio::print("NUMERO DE EDIFICIOS:", cm.nedif);
  if (cm.nedif == 0) return;
  int nf = 0, np = 0;
  s.r.read(nf, np);
  require(nf >= 1, "EDIFICIOS", "NMAXFE", nf);
  require(np >= 1, "EDIFICIOS", "NMAXPE", np);
  cm.nmaxfe = nf;
  cm.nmaxpe = np;
  allocate_building_arrays();
  for (int b = 1; b <= cm.nedif; ++b) read_building(s, b);
  read_floor_loads(s);
}

}  // namespace zk::input_detail
