// Input: the records every file ends with: output nodes, known line loads,
// point source and internal points.
#include <cstdlib>
#include <vector>

#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"

namespace zk::input_detail {

namespace {

// -1 selects every node of the ground mesh, in increasing order.
void select_all_mesh_nodes() {
  std::vector<char> flag(cm.nnmax + 1, 0);
  if (cm.hayt == con_terreno)
    for (int d = 1; d <= cm.ndom; ++d)
      for (int i = 1; i <= cm.ncon(d); ++i) {
        const int c = std::abs(cm.kcon(i, d));
        for (int e = cm.nei(c); e <= cm.nei(c) + cm.nelt(c) - 1; ++e)
          for (int k = 1; k <= cm.nconec(e); ++k) flag[cm.kconec(k, e)] = 1;
      }
  int count = 0;
  for (int p = 1; p <= cm.nnmax; ++p) count += flag[p];
  cm.nprint.allocate("nprint", count);
  cm.nnprint = 0;
  for (int p = 1; p <= cm.nnmax; ++p)
    if (flag[p]) cm.nprint(++cm.nnprint) = p;
}

void read_output_nodes(reader_state& s) {
  int nnprint = 0;
  s.r.read(nnprint);
  require(nnprint >= -1, "NODOS DE SALIDA", "NNPRINT", nnprint);
  if (nnprint == -1) {
    select_all_mesh_nodes();
    fio::print("NUMERO DE NODOS PARA ESCRIBIR LA SOLUCION:", cm.nnprint);
    return;
  }
  cm.nnprint = nnprint;
  fio::print("NUMERO DE NODOS PARA ESCRIBIR LA SOLUCION:", cm.nnprint);
  if (cm.nnprint <= 0) return;
  cm.nprint.allocate("nprint", cm.nnprint);
  for (int i = 1; i <= cm.nnprint; ++i) {
    s.r.read(cm.nprint(i));
    require_in(cm.nprint(i), 1, cm.nnmax, "NODOS DE SALIDA", "NODO");
  }
}

// Known distributed loads at the nodes of load line 1.
void read_known_loads(reader_state& s) {
  const int first = cm.nnlci(1), last = cm.nnlcf(1);
  fio::print(first, last);
  cm.qd.allocate("qd", last, 3);
  for (int i = first; i <= last; ++i) {
    s.r.read(cm.qd(i, 1), cm.qd(i, 2), cm.qd(i, 3));
    fio::print(cm.qd(i, 1), cm.qd(i, 2), cm.qd(i, 3));
  }
}

// Position and force of the point source; a value that is not a finite
// number would only come back as a failed solution.
void read_point_source(reader_state& s) {
  s.r.read(cm.coorcip(1), cm.coorcip(2), cm.coorcip(3));
  for (int k = 1; k <= 3; ++k) require_finite(cm.coorcip(k), "FUENTE PUNTUAL", "COORCIP");
  for (int k = 1; k <= 3; ++k) {
    s.r.read(cm.vcip(k));
    require_finite(cm.vcip(k).real(), "FUENTE PUNTUAL", "VCIP");
    require_finite(cm.vcip(k).imag(), "FUENTE PUNTUAL", "VCIP");
  }
}

void read_internal_points(reader_state& s) {
  int npi = 0;
  s.r.read(npi);
  require(npi >= 0, "PUNTOS INTERNOS", "NPI", npi);
  cm.npi = npi;
  fio::print("NPI=", cm.npi);
  if (cm.npi <= 0) return;
  cm.xpi.allocate("xpi", cm.npi, 3);
  cm.dompi.allocate("dompi", cm.npi);
  for (int p = 1; p <= cm.npi; ++p) {
    fio::reader::record rec(s.r);
    rec >> cm.dompi(p);
    require_in(cm.dompi(p), 1, cm.ndom, "PUNTOS INTERNOS", "DOMINIO");
    rec >> cm.xpi(p, 1) >> cm.xpi(p, 2) >> cm.xpi(p, 3);
    rec.end();
    // The displacements of a point go straight to its record.
    for (int k = 1; k <= 3; ++k) require_finite(cm.xpi(p, k), "PUNTOS INTERNOS", "XPI");
  }
}

}  // namespace

void read_closing_records(reader_state& s) {
  if (has_load_lines()) {
    lay_out_load_lines();
    check_load_line_media_and_flags();
    check_load_lines_in_domains();
  }
  read_output_nodes(s);
  if (cm.hayt == sin_terreno || cm.haylc == cargas_lineales || cm.haylc == cargas_lineales_pci)
    read_known_loads(s);
  if (cm.haylc == fuente_puntual) read_point_source(s);
  read_internal_points(s);
}

}  // namespace zk::input_detail
