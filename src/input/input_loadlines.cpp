// Input of the load-line mode and, for the modes with load lines, the lines
// of every domain: node ranges, end flags and end coordinates; for piles
// their section properties, end conditions and couplings; for known loads
// with internal collocation points, those points.
#include <cmath>
#include <string>
#include <vector>

#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk::input_detail {

namespace {

void allocate_load_line_arrays() {
  const int n = cm.nlcdmax;
  cm.nnlci.allocate("nnlci", n);
  cm.nnlcf.allocate("nnlcf", n);
  cm.nncs.allocate("nncs", n);
  cm.nncsi.allocate("nncsi", n);
  cm.nencsi.allocate("nencsi", n);
  cm.continni.allocate("continni", n);
  cm.continnf.allocate("continnf", n);
  cm.finercia.allocate("finercia", n);
  cm.nlcid.allocate("nlcid", cm.ndom);
  cm.nlcfd.allocate("nlcfd", cm.ndom);
  cm.nencs.allocate("nencs", n);
  cm.fmodulok.allocate("fmodulok", n);
  cm.fmasadis.allocate("fmasadis", n);
  cm.farea.allocate("farea", n);
  cm.ep.allocate("ep", n);
  cm.coornini.allocate("coornini", n, 3);
  cm.coornfin.allocate("coornfin", n, 3);
  cm.ncclcni.allocate("ncclcni", n);
  cm.ncclcnf.allocate("ncclcnf", n);
  cm.kodepni.allocate("kodepni", n, 5);
  cm.kodepnf.allocate("kodepnf", n, 5);
  cm.vcclc.allocate("vcclc", n, 13);
  cm.pilelength.allocate("pilelength", n);
  cm.piledir.allocate("piledir", 3, n);
  cm.ldt.allocate("ldt", 13, 13, n);
  cm.lqt.allocate("lqt", 9, 9, n);
  cm.inclinedpile.allocate("inclinedpile", n);
}

void read_line_counts(reader_state& s) {
  for (int i = 1; i <= cm.ndom; ++i) {
    fio::reader::record rec(s.r);
    int d = 0;
    rec >> d;
    require_in(d, 1, cm.ndom, "NUMERO DE LINEAS DE CARGA", "DOMINIO");
    rec >> cm.nlcd(d);
    rec.end();
    require(cm.nlcd(d) >= 0, "NUMERO DE LINEAS DE CARGA", "NLCD", cm.nlcd(d));
  }
  cm.nlcdmax = 0;
  for (int d = 1; d <= cm.ndom; ++d) cm.nlcdmax += cm.nlcd(d);
  // Without a ground mesh the node arrays belong to load line 1, and known
  // loads are given on load line 1: it must exist.
  if (cm.hayt == sin_terreno || cm.haylc != pilotes)
    require(cm.nlcdmax >= 1, "NUMERO DE LINEAS DE CARGA", "NLCDMAX", cm.nlcdmax);
}

// Line range of domain d: nlcd(d) lines, inside 1..nlcdmax, none given to
// another domain already.
void read_line_range(reader_state& s, int d, std::vector<char>& line_used) {
  s.r.read(cm.nlcid(d), cm.nlcfd(d));
  require_in(cm.nlcid(d), 1, cm.nlcdmax, "RANGO DE LINEAS DE CARGA", "NLCID");
  require(cm.nlcfd(d) - cm.nlcid(d) + 1 == cm.nlcd(d), "RANGO DE LINEAS DE CARGA",
          "NLCFD-NLCID+1 DISTINTO DE NLCD, NLCFD", cm.nlcfd(d));
  require_in(cm.nlcfd(d), 1, cm.nlcdmax, "RANGO DE LINEAS DE CARGA", "NLCFD");
  for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc) {
    require(!line_used[lc], "RANGO DE LINEAS DE CARGA", "LINEA EN DOS DOMINIOS", lc);
    line_used[lc] = 1;
  }
  fio::print("NDOM,NLC/ID/FD:", d, cm.nlcid(d), cm.nlcfd(d));
}

void read_line_geometry(reader_state& s, int lc) {
  s.r.read(cm.nnlci(lc), cm.nnlcf(lc));
  // Load-line nodes are numbered above the ground-mesh nodes.
  require_in(cm.nnlci(lc), cm.nmaxnmec + 1, cm.nnmax, "NODOS DE LINEA DE CARGA", "NNLCI");
  require_in(cm.nnlcf(lc), cm.nmaxnmec + 1, cm.nnmax, "NODOS DE LINEA DE CARGA", "NNLCF");
  s.r.read(cm.nncs(lc), cm.nencs(lc), cm.nncsi(lc), cm.nencsi(lc));
  // An end on a boundary element halves its free term: a flag, 0 or 1.
  require_in(cm.nencs(lc), 0, 1, "EXTREMOS DE LINEA DE CARGA", "NENCS");
  require_in(cm.nencsi(lc), 0, 1, "EXTREMOS DE LINEA DE CARGA", "NENCSI");
  const std::string record = "COORDENADAS DE LA LINEA DE CARGA " + std::to_string(lc);
  for (int k = 1; k <= 3; ++k) {
    s.r.read(cm.coornini(lc, k), cm.coornfin(lc, k));
    fio::print(lc, k, cm.coornini(lc, k), cm.coornfin(lc, k));
    // The nodes are laid out between the two ends.
    require_finite(cm.coornini(lc, k), record, "COORNINI");
    require_finite(cm.coornfin(lc, k), record, "COORNFIN");
  }
}

// Section of pile lc: modulus, area, second moment of area and radius
// must be positive (the radius places the soil-side points of the pile and
// divides the tip-disk integrals; it must also be finite), the mass per
// length not negative.
void read_pile_properties(reader_state& s, int lc) {
  s.r.read(cm.fmodulok(lc), cm.fmasadis(lc), cm.farea(lc), cm.finercia(lc), cm.ep(lc));
  const std::string record = "PROPIEDADES DE LA LINEA DE CARGA " + std::to_string(lc);
  require_real(cm.fmodulok(lc) > 0.0, record, "FMODULOK", cm.fmodulok(lc));
  require_real(cm.fmasadis(lc) >= 0.0, record, "FMASADIS", cm.fmasadis(lc));
  require_real(cm.farea(lc) > 0.0, record, "FAREA", cm.farea(lc));
  require_real(cm.finercia(lc) > 0.0, record, "FINERCIA", cm.finercia(lc));
  require_real(std::isfinite(cm.ep(lc)) && cm.ep(lc) > 0.0, record, "EP", cm.ep(lc));
}

bool tip_code_defined(int c) {
  return c == libre || c == por_gdl || c == empotrada || c == articulada || c == articulada_campo ||
         c == empotrada_campo;
}

// Five value records of a pile end given degree of freedom by degree of
// freedom: code and value; returns the number of unknown degrees of freedom.
int read_end_values(reader_state& s, farray<int, 2>& code, int lc, int first_slot,
                    const char* record) {
  int unknowns = 0;
  for (int k = 1; k <= 5; ++k) {
    s.r.read(code(lc, k), cm.vcclc(lc, first_slot + k - 1));
    require_in(code(lc, k), desplazamiento, incognita, record, "CODIGO");
    unknowns += code(lc, k);
  }
  return unknowns;
}

void set_tip_codes(int lc, int translation, int rotation) {
  for (int k = 1; k <= 3; ++k) cm.kodepni(lc, k) = translation;
  for (int k = 4; k <= 5; ++k) cm.kodepni(lc, k) = rotation;
}

// A tip that follows the free field takes the field of the vertically
// incident wave through the strata at its depth: its domain must carry
// such a wave.
bool tip_field_defined(int d) {
  return cm.hayt == con_terreno && cm.konda.allocated() && cm.konda(d) == con_onda && cm.incivert == vertical;
}

void read_end_conditions(reader_state& s, int d, int lc) {
  cm.continni(lc) = 5;
  cm.continnf(lc) = 5;
  s.r.read(cm.ncclcni(lc), cm.ncclcnf(lc));
  require(tip_code_defined(cm.ncclcni(lc)), "CONDICIONES DE EXTREMO", "NCCLCNI", cm.ncclcni(lc));
  if (tip_follows_free_field(cm.ncclcni(lc)))
    require(tip_field_defined(d), "CONDICIONES DE EXTREMO",
            "PUNTA EN CAMPO LIBRE SIN ONDA VERTICAL EN SU DOMINIO, LINEA DE CARGA", lc);
  const int head = cm.ncclcnf(lc);
  require(head == libre || head == por_gdl || head == encepado, "CONDICIONES DE EXTREMO",
          "NCCLCNF", head);
  switch (cm.ncclcni(lc)) {
    case por_gdl:
      cm.continni(lc) = read_end_values(s, cm.kodepni, lc, 1, "VALORES EN LA PUNTA");
      break;
    case empotrada:
      set_tip_codes(lc, desplazamiento, desplazamiento);
      for (int k = 1; k <= 5; ++k) cm.vcclc(lc, k) = 0.0;
      cm.continni(lc) = 0;
      break;
    case articulada:
      set_tip_codes(lc, desplazamiento, incognita);
      for (int k = 1; k <= 5; ++k) cm.vcclc(lc, k) = 0.0;
      cm.continni(lc) = 2;
      break;
    case articulada_campo:  // translations: the incident free field at the tip
      set_tip_codes(lc, desplazamiento, incognita);
      cm.vcclc(lc, 4) = cm.vcclc(lc, 5) = 0.0;
      cm.continni(lc) = 2;
      break;
    case empotrada_campo:
      set_tip_codes(lc, desplazamiento, desplazamiento);
      cm.vcclc(lc, 4) = cm.vcclc(lc, 5) = 0.0;
      cm.continni(lc) = 0;
      break;
    default:  // free tip: its five degrees of freedom are unknowns
      set_tip_codes(lc, incognita, incognita);
      break;
  }
  if (head == por_gdl) cm.continnf(lc) = read_end_values(s, cm.kodepnf, lc, 9, "VALORES EN LA CABEZA");
  // A free head, and a head in a cap, solve for all five.
  if (head != por_gdl)
    for (int k = 1; k <= 5; ++k) cm.kodepnf(lc, k) = incognita;
}

// True when node p is the tip or the head of some load line.
bool is_line_end(int p) {
  for (int lc = 1; lc <= cm.nlcdmax; ++lc)
    if (p == cm.nnlci(lc) || p == cm.nnlcf(lc)) return true;
  return false;
}

// The load line whose head (or tip) is node p; 0 when none.
int line_with_head(int p) {
  for (int lc = 1; lc <= cm.nlcdmax; ++lc)
    if (p == cm.nnlcf(lc)) return lc;
  return 0;
}
int line_with_tip(int p) {
  for (int lc = 1; lc <= cm.nlcdmax; ++lc)
    if (p == cm.nnlci(lc)) return lc;
  return 0;
}

// A coupled pair joins the head of one line to the tip of another: the two
// nodes are one point of one pile and share one set of five unknowns, so
// each node belongs to one pair and neither end carries an end condition.
void check_coupling(int i, int j) {
  require(i >= 1 && i <= cm.nnmax && is_line_end(i), "ACOPLAMIENTOS", "NODO", i);
  require(j >= 1 && j <= cm.nnmax && is_line_end(j), "ACOPLAMIENTOS", "NODO", j);
  int head_line = line_with_head(i), tip_line = line_with_tip(j);
  if (head_line == 0 || tip_line == 0) head_line = line_with_head(j), tip_line = line_with_tip(i);
  require(head_line != 0 && tip_line != 0 && head_line != tip_line, "ACOPLAMIENTOS",
          "NODOS QUE NO SON CABEZA Y PUNTA DE DOS LINEAS, NODO", i);
  require(cm.acoplam(i) == sin_acoplar, "ACOPLAMIENTOS", "NODO ACOPLADO DOS VECES", i);
  require(cm.acoplam(j) == sin_acoplar, "ACOPLAMIENTOS", "NODO ACOPLADO DOS VECES", j);
  require(cm.ncclcnf(head_line) == libre, "ACOPLAMIENTOS", "CABEZA ACOPLADA NO LIBRE, LINEA DE CARGA",
          head_line);
  require(cm.ncclcni(tip_line) == libre, "ACOPLAMIENTOS", "PUNTA ACOPLADA NO LIBRE, LINEA DE CARGA",
          tip_line);
}

void read_couplings(reader_state& s) {
  int nacoplam = 0;
  s.r.read(nacoplam);
  require(nacoplam >= 0, "ACOPLAMIENTOS", "NACOPLAM", nacoplam);
  fio::print("NUMERO DE ACOPLAMIENTO ENTRE LINEAS DE CARGA:", nacoplam);
  cm.acoplam.allocate("acoplam", cm.nnmax);
  for (int k = 1; k <= nacoplam; ++k) {
    int i = 0, j = 0;
    s.r.read(i, j);
    check_coupling(i, j);
    cm.acoplam(i) = j;
    cm.acoplam(j) = i;
  }
}

void read_internal_collocation_points(reader_state& s) {
  int npaci = 0;
  s.r.read(npaci);
  require(npaci >= 0, "PUNTOS DE COLOCACION INTERNOS", "NPACI", npaci);
  cm.npaci = npaci;
  fio::print("NPACI = ", cm.npaci);
  cm.xpaci.allocate("xpaci", cm.npaci, 3);
  cm.nodopaci.allocate("nodopaci", cm.npaci);
  // Each point is a node of its own above the ground mesh: its three
  // unknowns must not take the place of another node's.
  std::vector<char> taken(cm.nnmax + 1, 0);
  for (int p = 1; p <= cm.npaci; ++p) {
    s.r.read(cm.nodopaci(p), cm.xpaci(p, 1), cm.xpaci(p, 2), cm.xpaci(p, 3));
    for (int k = 1; k <= 3; ++k) require_finite(cm.xpaci(p, k), "PUNTOS DE COLOCACION INTERNOS", "XPACI");
    const int node = cm.nodopaci(p);
    require_in(node, cm.nmaxnmec + 1, cm.nnmax, "PUNTOS DE COLOCACION INTERNOS", "NODO");
    require(!taken[node], "PUNTOS DE COLOCACION INTERNOS", "NODO REPETIDO", node);
    taken[node] = 1;
    fio::print("NPA = ", p);
  }
}

// Without a ground mesh the piles are the model: its size is the largest
// span of the box that holds their ends.
void set_pile_model_size() {
  std::vector<std::array<double, 3>> ends;
  for (int lc = 1; lc <= cm.nlcdmax; ++lc) {
    ends.push_back({cm.coornini(lc, 1), cm.coornini(lc, 2), cm.coornini(lc, 3)});
    ends.push_back({cm.coornfin(lc, 1), cm.coornfin(lc, 2), cm.coornfin(lc, 3)});
  }
  cm.model_size = largest_span(ends);
}

void read_line_sections(reader_state& s) {
  read_line_counts(s);
  allocate_load_line_arrays();
  std::vector<char> line_used(cm.nlcdmax + 1, 0);
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    read_line_range(s, d, line_used);
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc) read_line_geometry(s, lc);
    if (cm.haylc != pilotes) continue;
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc) read_pile_properties(s, lc);
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc) read_end_conditions(s, d, lc);
  }
  if (cm.hayt == sin_terreno) set_pile_model_size();
  if (cm.haylc == pilotes) {
    read_couplings(s);
    read_caps(s);
    read_buildings(s);
  }
  if (cm.haylc == cargas_lineales_pci) read_internal_collocation_points(s);
}

}  // namespace

void read_load_lines(reader_state& s) {
  s.r.read(cm.haylc);
  fio::print("HAYLC=", cm.haylc);
  // Without a ground mesh the model is one pile: the other modes would
  // need tables of the mesh that do not exist.
  if (cm.hayt == sin_terreno && cm.haylc != pilotes) {
    fio::print("ERROR EN FICHERO DE ENTRADA: SIN TERRENO SOLO SE ADMITEN PILOTES, HAYLC=", cm.haylc);
    stop_run();
  }
  // A point source, and internal collocation points, carry no domain of
  // their own: with several domains they would be written into every
  // domain's equations with that domain's material.
  if (cm.haylc == fuente_puntual) {
    require(cm.ndom == 1, "FUENTE PUNTUAL", "NDOM", cm.ndom);
    // Its displacement field is that of a solid: a medium with fewer than
    // three equations per node has no rows for it.
    require(cm.ktdom(1) == viscoelastico || cm.ktdom(1) == poroelastico, "FUENTE PUNTUAL", "KTDOM", cm.ktdom(1));
  }
  if (cm.haylc == cargas_lineales_pci)
    require(cm.ndom == 1, "PUNTOS DE COLOCACION INTERNOS", "NDOM", cm.ndom);
  if (has_load_lines()) read_line_sections(s);
}

}  // namespace zk::input_detail
