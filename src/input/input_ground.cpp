// Input of the ground mesh: nodes, elements, contours and their domains,
// boundary values, symmetry signs, moved collocation points, strata and the
// problem type.
#include <cmath>
#include <cstdlib>
#include <string>

#include "input/input.hpp"
#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk::input_detail {

namespace {

void read_nodes(reader_state& s) {
  int n = 0, nnmax = 0;
  s.r.read(n, nnmax);
  require(n >= 0, "NUMERO DE NODOS", "N", n);
  require(nnmax >= 0, "NUMERO DE NODOS", "NNMAX", nnmax);
  cm.n = n;
  cm.nnmax = nnmax;
  fio::print(cm.n, cm.nnmax);
  cm.x.allocate("x", cm.nnmax);
  cm.y.allocate("y", cm.nnmax);
  cm.z.allocate("z", cm.nnmax);
  cm.nesim.allocate("nesim", cm.nnmax, 2);
  cm.ke.allocate("ke", 20, cm.nnmax, 2);
  cm.icolum.allocate("icolum", cm.nnmax);
  cm.ifila.allocate("ifila", cm.nnmax, 2);
  cm.icolumu.allocate("icolumu", cm.nnmax);
  // Mesh nodes are numbered up to the largest number given; load-line
  // nodes lie above it, whatever the order of the node records.
  cm.nmaxnmec = 0;
  for (int i = 1; i <= cm.n; ++i) {
    fio::reader::record rec(s.r);
    int node = 0;
    rec >> node;
    require_in(node, 1, cm.nnmax, "REGISTRO DE NODO", "NODO");
    rec >> cm.x(node) >> cm.y(node) >> cm.z(node);
    rec.end();
    fio::print(node, cm.x(node), cm.y(node), cm.z(node));
    // A position that is not a finite point is no position at all.
    const std::string record = "REGISTRO DE NODO " + std::to_string(node);
    require_finite(cm.x(node), record, "X");
    require_finite(cm.y(node), record, "Y");
    require_finite(cm.z(node), record, "Z");
    if (node > cm.nmaxnmec) cm.nmaxnmec = node;
  }
}

void read_elements(reader_state& s) {
  int ne = 0, nemax = 0;
  s.r.read(ne, nemax);
  require(ne >= 0, "NUMERO DE ELEMENTOS", "NE", ne);
  require(nemax >= 0, "NUMERO DE ELEMENTOS", "NEMAX", nemax);
  cm.ne = ne;
  cm.nemax = nemax;
  fio::print(cm.ne, cm.nemax);
  cm.bc.allocate("bc", 36, cm.nemax);
  cm.nconec.allocate("nconec", cm.nemax);
  cm.kconec.allocate("kconec", 9, cm.nemax);
  for (int i = 1; i <= cm.ne; ++i) {
    fio::reader::record rec(s.r);
    int el = 0, nc = 0;
    rec >> el;
    require_in(el, 1, cm.nemax, "REGISTRO DE ELEMENTO", "ELEMENTO");
    rec >> nc;
    require(nc == 6 || nc == 9, "REGISTRO DE ELEMENTO", "NUMERO DE NODOS (6 O 9)", nc);
    cm.nconec(el) = nc;
    fio::line echo;
    echo << el << nc;
    for (int j = 1; j <= nc; ++j) {
      rec >> cm.kconec(j, el);
      require_in(cm.kconec(j, el), 1, cm.nnmax, "REGISTRO DE ELEMENTO", "NODO");
      echo << cm.kconec(j, el);
    }
    rec.end();
    fio::put_line(stdout, echo.str());
  }
}

int read_contour_number(fio::reader::record& rec, const char* record) {
  int c = 0;
  rec >> c;
  require_in(c, 1, cm.ncmax, record, "CONTORNO");
  return c;
}

void read_contours(reader_state& s) {
  int ncont = 0, ncmax = 0, ncdmax = 0;
  s.r.read(ncont, ncmax, ncdmax);
  require(ncont >= 0, "NUMERO DE CONTORNOS", "NCONT", ncont);
  require(ncmax >= 0, "NUMERO DE CONTORNOS", "NCMAX", ncmax);
  require(ncdmax >= 0, "NUMERO DE CONTORNOS", "NCDMAX", ncdmax);
  require(ncont <= ncmax, "NUMERO DE CONTORNOS", "NCONT MAYOR QUE NCMAX", ncont);
  cm.ncont = ncont;
  cm.ncmax = ncmax;
  cm.ncdmax = ncdmax;
  fio::print(cm.ncont, cm.ncmax, cm.ncdmax);
  cm.nelt.allocate("nelt", cm.ncmax);
  cm.nei.allocate("nei", cm.ncmax);
  cm.nef.allocate("nef", cm.ncmax);
  cm.icon.allocate("icon", cm.ncmax);
  cm.ncon.allocate("ncon", cm.ndom);
  cm.kcon.allocate("kcon", cm.ncdmax, cm.ndom);
  cm.kode.allocate("kode", 4 * cm.ncmax);
  cm.jdom.allocate("jdom", cm.ncmax, 2);
  s.contour_given.assign(cm.ncmax + 1, 0);
  s.contour_typed.assign(cm.ncmax + 1, 0);

  for (int i = 1; i <= cm.ncont; ++i) {
    fio::reader::record rec(s.r);
    int c = read_contour_number(rec, "REGISTRO DE CONTORNO");
    int nelt = 0, nei = 0, nef = 0;
    rec >> nelt >> nei >> nef;
    rec.end();
    require(nelt >= 0, "REGISTRO DE CONTORNO", "NELT", nelt);
    require(nelt == nef - nei + 1, "REGISTRO DE CONTORNO", "NELT DISTINTO DE NEF-NEI+1", nelt);
    if (nelt > 0) {
      require_in(nei, 1, cm.nemax, "REGISTRO DE CONTORNO", "NEI");
      require_in(nef, 1, cm.nemax, "REGISTRO DE CONTORNO", "NEF");
    }
    cm.nelt(c) = nelt;
    cm.nei(c) = nei;
    cm.nef(c) = nef;
    s.contour_given[c] = 1;
    fio::print(c, nelt, nei, nef);
  }

  for (int i = 1; i <= cm.ndom; ++i) {
    fio::reader::record rec(s.r);
    int d = 0;
    rec >> d;
    require_in(d, 1, cm.ndom, "REGISTRO DE DOMINIO", "DOMINIO");
    rec >> cm.ncon(d);
    require_in(cm.ncon(d), 0, cm.ncdmax, "REGISTRO DE DOMINIO", "NCON");
    fio::line echo;
    echo << d << cm.ncon(d);
    for (int j = 1; j <= cm.ncon(d); ++j) {
      rec >> cm.kcon(j, d);
      require_in(std::abs(cm.kcon(j, d)), 1, cm.ncmax, "REGISTRO DE DOMINIO", "CONTORNO");
      echo << cm.kcon(j, d);
    }
    rec.end();
    fio::put_line(stdout, echo.str());
  }

  for (int i = 1; i <= cm.ncont; ++i) {
    fio::reader::record rec(s.r);
    int c = read_contour_number(rec, "TIPO DE CONTORNO");
    int t = 0;
    rec >> t;
    rec.end();
    require(icon_defined(t), "TIPO DE CONTORNO", "ICON", t);
    if (t == cierre) {
      fio::print("ERROR EN FICHERO DE ENTRADA, TIPO DE CONTORNO: ICON = 10 (CIERRE) NO SOPORTADO, CONTORNO",
                 c);
      stop_run();
    }
    cm.icon(c) = t;
    s.contour_typed[c] = 1;
    fio::print(c, t);
  }

  // Every contour that bounds a domain must have been described, and so
  // must every element of it.
  for (int d = 1; d <= cm.ndom; ++d)
    for (int j = 1; j <= cm.ncon(d); ++j) {
      int c = std::abs(cm.kcon(j, d));
      require(s.contour_given[c] && s.contour_typed[c], "REGISTRO DE DOMINIO",
              "CONTORNO SIN DEFINIR", c);
      for (int e = cm.nei(c); e <= cm.nef(c); ++e)
        require(cm.nconec(e) != 0, "REGISTRO DE CONTORNO", "ELEMENTO SIN DEFINIR", e);
    }
  // Before the boundary values, which the contour types select.
  build_jdom();
  check_contour_media();
}

// One boundary-value record of component k: code and value, copied to every
// node of every element of the contour.
void read_boundary_value(reader_state& s, int k, bool echo) {
  fio::reader::record rec(s.r);
  int c = read_contour_number(rec, "VALOR DE CONTORNO");
  require(s.contour_given[c], "VALOR DE CONTORNO", "CONTORNO SIN DEFINIR", c);
  int code = 0;
  cplx value = 0;
  rec >> code >> value;
  rec.end();
  require_in(code, desplazamiento, traccion, "VALOR DE CONTORNO", "KODE");
  cm.kode(4 * (c - 1) + k) = code;
  for (int e = cm.nei(c); e <= cm.nef(c); ++e)
    for (int j = 1; j <= cm.nconec(e); ++j) cm.bc(4 * (j - 1) + k, e) = value;
  if (echo) fio::print(c, code, value);
}

void read_boundary_values(reader_state& s) {
  for (int i = 1; i <= cm.ncont; ++i) {
    switch (cm.icon(i)) {
      case contorno_p:
      case contorno_b:
      case contorno_bp:
      case contorno_a:
        for (int k = 1; k <= 4; ++k) read_boundary_value(s, k, false);
        break;
      case contorno_e:
        for (int k = 1; k <= 3; ++k) read_boundary_value(s, k, true);
        break;
      default:
        break;
    }
  }
}

bool some_domain_is(int a, int b) {
  for (int d = 1; d <= cm.ndom; ++d)
    if (cm.ktdom(d) == a || cm.ktdom(d) == b) return true;
  return false;
}

// A row of signs either is all zero (its plane is no plane of symmetry: the
// mesh is whole across it) or mirrors every unknown the media carry: the
// three displacement components together, never some of them, and the
// pressure (or the fields) of a poroelastic, water or scalar-field domain.  Any other row would take the
// images with some components cancelled, which describes no symmetry.  A
// sign multiplies the terms of its component in the image: 1 or -1 (or 0
// where the rules above allow it); any other value mirrors a field that
// does not exist.
void check_symmetry_row(int row) {
  for (int k = 1; k <= 4; ++k) {
    const double a = cm.alfa(row, k);
    require(a == 0.0 || a == 1.0 || a == -1.0, "SIGNOS DE SIMETRIA", "FILA", row);
  }
  const double p = cm.alfa(row, 4);
  int zero_displacements = 0;
  for (int k = 1; k <= 3; ++k) zero_displacements += cm.alfa(row, k) == 0.0 ? 1 : 0;
  if (zero_displacements == 3 && p == 0.0) return;
  const bool mixed = zero_displacements == 1 || zero_displacements == 2;
  const bool no_displacements = zero_displacements == 3 && some_domain_is(poroelastico, viscoelastico);
  const bool no_pressure =
      p == 0.0 && (some_domain_is(poroelastico, agua) || some_domain_is(biescalar, bipotencial));
  require(!(mixed || no_displacements || no_pressure), "SIGNOS DE SIMETRIA", "FILA", row);
}

void read_symmetry_signs(reader_state& s) {
  for (int row = 1; row <= 2; ++row) {
    s.r.read(cm.alfa(row, 1), cm.alfa(row, 2), cm.alfa(row, 3), cm.alfa(row, 4));
    fio::print(cm.alfa(row, 1), cm.alfa(row, 2), cm.alfa(row, 3), cm.alfa(row, 4));
    check_symmetry_row(row);
  }
}

bool element_has_node(int e, int node) {
  for (int j = 1; j <= cm.nconec(e); ++j)
    if (cm.kconec(j, e) == node) return true;
  return false;
}

void read_moved_collocation(reader_state& s) {
  int nnci = 0;
  s.r.read(nnci);
  require(nnci >= 0, "COLOCACION NO NODAL", "NNCI", nnci);
  cm.nnci = nnci;
  fio::print("NUMERO DE NODOS CON COLOCACION NO NODAL:", cm.nnci);
  cm.nsci.allocate("nsci", cm.nnci);
  cm.nelsci.allocate("nelsci", cm.nnci);
  for (int k = 1; k <= cm.nnci; ++k) {
    s.r.read(cm.nsci(k), cm.nelsci(k));
    require_in(cm.nsci(k), 1, cm.nnmax, "COLOCACION NO NODAL", "NODO");
    require_in(cm.nelsci(k), 1, cm.nemax, "COLOCACION NO NODAL", "ELEMENTO");
    fio::print(cm.nsci(k), cm.nelsci(k));
    if (!element_has_node(cm.nelsci(k), cm.nsci(k))) {
      fio::print("ERROR EN NODO SINGULAR", cm.nsci(k));
      fio::print("NO PERTENECE AL ELEMENTO", cm.nelsci(k));
      stop_run();
    }
  }
}

void read_strata(reader_state& s) {
  int nstrata = 0;
  s.r.read(nstrata);
  require(nstrata >= 0, "ESTRATOS", "NSTRATA", nstrata);
  cm.nstrata = nstrata;
  fio::print("NSTRATA=", cm.nstrata);
  cm.nstratum.allocate("nstratum", cm.nstrata);
  fio::reader::record rec(s.r);
  for (int k = 1; k <= cm.nstrata; ++k) {
    rec >> cm.nstratum(k);
    require_in(cm.nstratum(k), 1, cm.ndom, "ESTRATOS", "DOMINIO");
  }
  rec.end();
}

void read_problem_type(reader_state& s) {
  int type = 0;
  s.r.read(type);
  require_in(type, ordinario, imp_ry, "TIPO DE PROBLEMA", "IPROBLEMTYPE");
  cm.iproblemtype = type;
  if (cm.iproblemtype == ordinario) return;
  s.r.read(cm.xref, cm.yref, cm.zref);
  int ncint = 0;
  s.r.read(ncint);
  require(ncint >= 0, "CONTORNOS DE LA CIMENTACION", "NCINT", ncint);
  cm.ncint = ncint;
  cm.lcint.allocate("lcint", cm.ncint);
  {
    fio::reader::record rec(s.r);
    for (int i = 1; i <= cm.ncint; ++i) {
      rec >> cm.lcint(i);
      int c = std::abs(cm.lcint(i));
      require_in(c, 1, cm.ncmax, "CONTORNOS DE LA CIMENTACION", "CONTORNO");
      require(s.contour_given[c], "CONTORNOS DE LA CIMENTACION", "CONTORNO SIN DEFINIR", c);
    }
    rec.end();
  }
  s.r.read(cm.restatica);
  // The impedances are divided by the static stiffness.
  require_real(std::isfinite(cm.restatica) && cm.restatica != 0.0, "TIPO DE PROBLEMA", "RESTATICA", cm.restatica);
  vector_datos();
}

}  // namespace

void read_ground_mesh(reader_state& s) {
  read_nodes(s);
  read_elements(s);
  set_mesh_size();
  read_contours(s);
  read_boundary_values(s);
  read_symmetry_signs(s);
  read_moved_collocation(s);
  if (s.wave_read) read_strata(s);
  read_problem_type(s);
}

}  // namespace zk::input_detail

namespace zk {

// Unit rigid-body motion of the foundation in an impedance run: a
// translation U and a rotation theta about the reference point, one
// component 1 and the others 0; u = U + theta x (r - r_ref).
void vector_datos() {
  double U[3] = {0, 0, 0}, th[3] = {0, 0, 0};
  switch (cm.iproblemtype) {
    case imp_uz: U[2] = 1; break;
    case imp_uy: U[1] = 1; break;
    case imp_rx: th[0] = 1; break;
    case imp_rz: th[2] = 1; break;
    case imp_ux: U[0] = 1; break;
    case imp_ry: th[1] = 1; break;
    default: return;
  }
  for (int i = 1; i <= cm.ncint; ++i) {
    const int c = std::abs(cm.lcint(i));
    for (int e = cm.nei(c); e <= cm.nef(c); ++e)
      for (int j = 1; j <= cm.nconec(e); ++j) {
        const int p = cm.kconec(j, e);
        const double dx = cm.x(p) - cm.xref, dy = cm.y(p) - cm.yref, dz = cm.z(p) - cm.zref;
        const double u[3] = {U[0] + th[1] * dz - th[2] * dy, U[1] + th[2] * dx - th[0] * dz,
                             U[2] + th[0] * dy - th[1] * dx};
        for (int k = 1; k <= 3; ++k) {
          const int code = cm.kode(4 * (c - 1) + k);
          if (code == desplazamiento) cm.bc(4 * (j - 1) + k, e) = cplx(u[k - 1], 0.0);
          if (code == traccion) cm.bc(4 * (j - 1) + k, e) = 0.0;
        }
      }
  }
}

}  // namespace zk
