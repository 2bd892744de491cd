// The medium of every domain that holds load lines, and the flags that put
// a pile end on a node of the boundary mesh (nncs for the head, nncsi for
// the tip), checked once the load lines are read and laid out, before the
// numbering.  Each fault would otherwise surface only in the assembly, or
// end the numbering with a count of rows that names no cause.
#include <string>

#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk::input_detail {

namespace {

// A load line acts on the soil through the displacement of a point force
// in a viscoelastic solid (the element integrals of its tractions, of known
// line loads and of the pile-tip load): a domain of another medium has no
// such field.  An equivalent solid is viscoelastic.
void check_line_medium(int lc, int d) {
  if (cm.ktdom(d) == viscoelastico) return;
  fio::print("ERROR #6 EN DEFINICION LINEA DE CARGA", lc, "DOMINIO", d,
             std::string("DE MEDIO ") + medium_name(cm.ktdom(d)) +
                 ": SOLO UN MEDIO VISCOELASTICO ADMITE LINEAS DE CARGA");
  stop_run();
}

// A pile end that coincides with a node of the boundary mesh (flag not 0)
// takes its soil equations from the mesh.  Without a mesh there is no such
// node; a negative flag says nothing.
void check_mesh_node_flag(int lc, const char* field, int flag) {
  if (flag == fuera) return;
  if (cm.hayt == sin_terreno) {
    fio::print("ERROR #7 EN DEFINICION LINEA DE CARGA", lc, field, flag, "SIN TERRENO NO HAY NODOS DE CONTORNO");
    stop_run();
  }
  if (flag < 0) {
    fio::print("ERROR #8 EN DEFINICION LINEA DE CARGA", lc, field, flag, "NEGATIVO");
    stop_run();
  }
}

}  // namespace

void check_load_line_media_and_flags() {
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc) {
      if (cm.hayt == con_terreno) check_line_medium(lc, d);
      // Only piles read the flags.
      if (cm.haylc != pilotes) continue;
      check_mesh_node_flag(lc, "NNCS =", cm.nncs(lc));
      check_mesh_node_flag(lc, "NNCSI =", cm.nncsi(lc));
    }
  }
}

}  // namespace zk::input_detail
