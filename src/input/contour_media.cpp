// Contour types against the media of the domains they bound.  A node of a
// contour carries the unknowns of the media its type names, and each domain
// writes there the equations of its own medium: a boundary type must be
// that of its one domain's medium, an interface must join a domain of each
// of its two media.  Any other contour would leave the system with more
// unknowns than equations at its nodes (or the reverse), or write rows that
// belong to no node.
#include <cstdlib>
#include <string>

#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk::input_detail {

namespace {

const char* medium_name(int ktdom) {
  switch (ktdom) {
    case poroelastico: return "POROELASTICO";
    case viscoelastico: return "VISCOELASTICO";
    case agua: return "AGUA";
    case biescalar: return "BIESCALAR";
    default: return "BIPOTENCIAL";
  }
}

// One line naming the contour, its type and the media of its sides.
[[noreturn]] void contour_misfit(int c) {
  const int d1 = cm.jdom(c, 1), d2 = cm.jdom(c, 2);
  fio::line l;
  l << "ERROR EN FICHERO DE ENTRADA, TIPO DE CONTORNO: CONTORNO =" << c << "ICON =" << cm.icon(c);
  if (d2 != 0) {
    l << std::string("NO ADMITE LOS MEDIOS ") + medium_name(cm.ktdom(d1)) + " Y " + medium_name(cm.ktdom(d2)) +
             " DE LOS DOMINIOS"
      << d1 << "Y" << d2;
  } else {
    l << std::string("NO ADMITE EL MEDIO ") + medium_name(cm.ktdom(d1)) + " DEL DOMINIO" << d1;
    if (media_of_contour_type(cm.icon(c)).second != 0) l << "SIN DOMINIO EN EL LADO 2";
  }
  fio::put_line(stdout, l.str());
  stop_run();
}

}  // namespace

bool contour_media_fit(int icon, int side1, int side2) {
  const contour_media type = media_of_contour_type(icon);
  if (type.second == 0) return side2 == 0 && side1 == type.first;
  return (side1 == type.first && side2 == type.second) || (side1 == type.second && side2 == type.first);
}

// Contours listed by no domain bound nothing and are never assembled.
void check_contour_media() {
  for (int c = 1; c <= cm.ncont; ++c) {
    const int d1 = cm.jdom(c, 1), d2 = cm.jdom(c, 2);
    if (d1 == 0) continue;
    if (!contour_media_fit(cm.icon(c), cm.ktdom(d1), d2 == 0 ? 0 : cm.ktdom(d2))) contour_misfit(c);
  }
}

}  // namespace zk::input_detail
