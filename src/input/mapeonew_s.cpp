// Numbering of the unknowns (columns) and equations (rows) of the system.
//
// Ground-mesh nodes come first, contour by contour in the order the domains
// list them; a node takes the block of the first contour that reaches it
// (its rows follow its columns; on a two-sided contour the equations of the
// side-2 domain follow those of the side-1 domain).  Then, for piles, the
// soil tractions and integral equations of the load-line nodes, the pile
// finite-element unknowns and equations, the cap head forces, the building
// junctions and floors, and the cap equilibrium equations.
#include <cstdlib>
#include <vector>

#include "input/input.hpp"
#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk {

namespace input_detail {

std::vector<int> numbering_contour_order() {
  std::vector<int> order;
  std::vector<char> listed(static_cast<std::size_t>(cm.ncmax) + 1, 0);
  for (int d = 1; d <= cm.ndom; ++d)
    for (int m = 1; m <= cm.ncon(d); ++m) {
      const int c = std::abs(cm.kcon(m, d));
      if (!listed[c]) order.push_back(c);
      listed[c] = 1;
    }
  return order;
}

}  // namespace input_detail

namespace {

struct node_block {
  int au = 0;         // unknowns of the node
  int off = 0;        // equations written in the side-1 domain
  bool two_sided = false;
};

// Equations of a node in a domain of the given medium.
int equations_of_medium(int ktdom) {
  switch (ktdom) {
    case poroelastico: return 4;
    case viscoelastico: return 3;
    case agua: return 1;
    case biescalar:
    case bipotencial: return 2;
    default: return 0;
  }
}

[[noreturn]] void unsupported_side(int c, int medium) {
  fio::print("ERROR EN MAPEO: CONTORNO", c, "TIPO", cm.icon(c), "MEDIO DEL LADO 1", medium);
  stop_run();
}

// Block of a node first reached through contour c: the unknowns of the
// media the contour type joins; on an interface the equations of the
// side-1 medium come first, and that medium must be one of the two.
node_block block_of_contour(int c) {
  const int t = cm.icon(c);
  const contour_media media = media_of_contour_type(t);
  if (media.first == 0) unsupported_side(c, 0);
  const int au = equations_of_medium(media.first) + equations_of_medium(media.second);
  if (media.second == 0) return node_block{au, 0, false};
  const int side1 = cm.ktdom(cm.jdom(c, 1));
  // A scalar-medium interface lists both scalar media as a side-1 medium.
  const bool scalar_ok = (t == interfaz_ba || t == interfaz_be || t == interfaz_bpa || t == interfaz_bpe) &&
                         (side1 == biescalar || side1 == bipotencial);
  if (side1 != media.first && side1 != media.second && !scalar_ok) unsupported_side(c, side1);
  return node_block{au, equations_of_medium(side1), true};
}

void number_ground_nodes(int& q) {
  const std::vector<int> order = input_detail::numbering_contour_order();
  for (int c : order) {
    const node_block blk = block_of_contour(c);
    for (int e = cm.nei(c); e <= cm.nef(c); ++e)
      for (int j = 1; j <= cm.nconec(e); ++j) {
        const int node = cm.kconec(j, e);
        if (cm.icolum(node) != 0) continue;
        cm.icolum(node) = q;
        cm.ifila(node, 1) = q;
        if (blk.two_sided) cm.ifila(node, 2) = q + blk.off;
        q += blk.au;
      }
  }
  input_detail::mark_mixed_nodes(order);
}

// Soil tractions (columns) and integral equations (rows) of the load-line
// nodes of piles on a ground mesh.
void number_load_line_soil(int& p, int& q) {
  std::vector<char> met(cm.nnmax + 1, 0);
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc) {
      if (has_tip_load(lc)) {
        p += 3;
        q += 3;
      }
      for (int k = cm.nnlci(lc); k <= cm.nnlcf(lc); ++k) {
        if (met[k]) {
          fio::print("ERROR: NODO", k, "REPETIDO");
          stop_run();
        }
        met[k] = 1;
        if (!(k == cm.nnlcf(lc) && cm.nncs(lc) != 0)) {
          cm.ifila(k, 1) = p;
          p += 3;
        }
        cm.icolum(k) = q;
        q += 3;
      }
    }
  }
  cm.ngdl2 = p - 1;
}

// A coupled end shares the five pile unknowns and equations of its partner.
void number_coupled_end(int node, int& p, int& q) {
  const int m = cm.acoplam(node);
  if (cm.ifila(m, 2) != 0) return;
  cm.ifila(node, 2) = cm.ifila(m, 2) = p;
  cm.icolumu(node) = cm.icolumu(m) = q;
  p += 5;
  q += 5;
}

void number_pile_head(int lc, int h, int& p, int& q) {
  if (cm.acoplam(h) != 0) {
    number_coupled_end(h, p, q);
    return;
  }
  cm.ifila(h, 2) = p;
  if (cm.haylc == pilotes && cm.condensar.allocated() && cm.condensar(lc) == condensado) {
    p += 5;  // the head follows the cap: equations only
    return;
  }
  cm.icolumu(h) = q;
  switch (cm.ncclcnf(lc)) {
    case libre:
      p += 5;
      q += 5;
      break;
    case encepado:
      p += 5;
      // The second reference pile keeps one horizontal displacement as the
      // sixth unknown of the cap.
      q += (cm.condensar(lc) == referencia) ? 5 : 1;
      break;
    case por_gdl:
      p += cm.continnf(lc);
      q += cm.continnf(lc);
      break;
    default:
      fio::print("ERROR EN MAPEO");
      stop_run();
  }
}

// Pile finite-element unknowns and equations: tip, interior nodes, head.
void number_pile_elements(int& p, int& q) {
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    for (int lc = cm.nlcid(d); lc <= cm.nlcfd(d); ++lc) {
      const int t = cm.nnlci(lc), h = cm.nnlcf(lc);
      if (cm.acoplam(t) != 0) {
        number_coupled_end(t, p, q);
      } else {
        cm.ifila(t, 2) = p;
        cm.icolumu(t) = q;
        const int n = (cm.ncclcni(lc) == libre) ? 5 : cm.continni(lc);
        p += n;
        q += n;
      }
      // Middle nodes carry three displacements, element ends five.
      int step = 3;
      for (int k = t + 1; k <= h - 1; ++k) {
        cm.ifila(k, 2) = p;
        cm.icolumu(k) = q;
        p += step;
        q += step;
        step = 8 - step;
      }
      number_pile_head(lc, h, p, q);
      if (cm.nncs(lc) != 0) {
        cm.ifila(h, 1) = p;
        p += 3;
      }
    }
  }
}

void number_caps_and_buildings(int& p, int& q) {
  for (int c = 1; c <= cm.nencrig; ++c)
    for (int k = 1; k <= cm.npencrig(c); ++k) {
      cm.icolumf(cm.penrig(c, k)) = q;
      q += 5;
    }
  if (cm.nedif > 0) {
    for (int c = 1; c <= cm.nencrig; ++c) cm.kcolumed(c) = 0;
    for (int b = 1; b <= cm.nedif; ++b) {
      for (int c = 1; c <= cm.nencrig; ++c) {
        if (cm.npierse(b, c) <= 0) continue;
        if (cm.kcolumed(c) != 0) {
          fio::print("ERROR EN MAPEO 591");
          stop_run();
        }
        cm.kcolumed(c) = q;
        cm.ifilaed(c) = p;
        p += 6;
        q += 6;
      }
      for (int f = 1; f <= cm.nfloor(b); ++f) {
        cm.ifilab(b, f) = p;
        cm.icolumb(b, f) = q;
        p += 6;
        q += 6;
      }
    }
  }
  for (int c = 1; c <= cm.nencrig; ++c) cm.ifilaf(c) = p + 6 * (c - 1);
  p += 6 * cm.nencrig;
}

}  // namespace

void mapeonew_s() {
  fio::print(cm.flag_cargaenpunta == desactivada ? "*** CARGA EN PUNTA DESACTIVADA ***"
                                                 : "*** CARGA EN PUNTA ACTIVADA ***");
  if (cm.icolum.allocated()) cm.icolum.fill(0);
  if (cm.ifila.allocated()) cm.ifila.fill(0);

  int p = 1, q = 1;  // next free row and column
  bool piles = cm.haylc == pilotes;
  if (cm.hayt == sin_terreno) {
    cm.ngdl2 = 0;
  } else {
    number_ground_nodes(q);
    cm.ngdl1 = q - 1;
    p = q;
    if (cm.haylc == cargas_lineales_pci) {
      for (int k = 1; k <= cm.npaci; ++k) {
        const int node = cm.nodopaci(k);
        cm.ifila(node, 1) = q;
        cm.icolum(node) = q;
        q += 3;
      }
      p = q;
    }
    if (piles) number_load_line_soil(p, q);
  }
  if (piles) {
    number_pile_elements(p, q);
    number_caps_and_buildings(p, q);
  }
  // Every unknown needs its equation: a square system.
  const int rows = p - 1, columns = q - 1;
  if (rows != columns) {
    fio::print("ERROR EN MAPEO: FILAS=", rows, "COLUMNAS=", columns);
    stop_run();
  }
  cm.ngdl = rows;
  fio::printf("(1X,'NUM.GRADOS DE LIBERTAD=',I5)", cm.ngdl);
  cm.nx = cm.ngdl;
}

}  // namespace zk
