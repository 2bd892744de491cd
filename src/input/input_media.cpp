// Input: general record, frequencies, medium types and medium records, with
// the constants derived from each medium record.
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk::input_detail {

namespace {

constexpr double kPi = 3.141592653589793;

// Every per-domain array of the model, zero-filled, with `nd` entries.
void allocate_domain_arrays(reader_state& s, int nd) {
  cm.ktdom.allocate("ktdom", nd);
  cm.itiposolido.allocate("itiposolido", nd);
  cm.itipoagua.allocate("itipoagua", nd);
  cm.konda.allocate("konda", nd);
  cm.ztop.allocate("ztop", nd);
  // Two loops because a braced list must hold pointers of one type: the real constants go here,
  // the complex ones such as ge and cw in the next list. All arrays of a list share one label.
  for (auto* a : {&cm.rge, &cm.rxnu, &cm.dam, &cm.beta, &cm.cb, &cm.cq, &cm.cr, &cm.cwr, &cm.cwi,
                  &cm.ro1, &cm.ro2, &cm.ro11, &cm.ro12, &cm.ro22, &cm.tempro2, &cm.tempro22})
    a->allocate("domain constants", nd);
  for (auto* a : {&cm.ge, &cm.xnu, &cm.xlame, &cm.cw, &cm.jota, &cm.zeta, &cm.thgamma, &cm.thro,
                  &cm.thk, &cm.theta, &cm.a11, &cm.a12, &cm.a21, &cm.a22, &cm.tempge, &cm.tempxnu})
    a->allocate("domain constants", nd);
  cm.xk.allocate("xk", 3, nd);
  cm.nlcd.allocate("nlcd", nd);
  // The three input densities stay in the reader state; the model keeps only the densities derived
  // from them.
  s.ros.allocate("ros", nd);
  s.rof.allocate("rof", nd);
  s.roa.allocate("roa", nd);
}

void read_frequencies(reader_state& s) {
  cm.ao.allocate("ao", cm.nfr);
  fio::reader::record rec(s.r);
  // All nfr values come from one record. With nfr = 0 that record is still opened and closed.
  for (int i = 1; i <= cm.nfr; ++i) rec >> cm.ao(i);
  rec.end();
}

// The constants of a medium record must be finite numbers: an infinite
// damping, say, makes the shear modulus infinite and the solution exact
// zeros, which no later check would notice.
void require_finite_constants(std::string_view record,
                              std::initializer_list<std::pair<std::string_view, double>> constants) {
  for (const auto& [name, value] : constants) require_finite(value, record, name);
}

// Runs once the whole record has been read and before anything is derived from it, so a bad
// constant is reported under its input name and not through a modulus or density computed from it.
void require_finite_poro_constants(const reader_state& s, std::string_view record, int d) {
  require_finite_constants(record, {{"RGE", cm.rge(d)}, {"RXNU", cm.rxnu(d)}, {"DAM", cm.dam(d)}, {"ROS", s.ros(d)},
                                    {"ROF", s.rof(d)}, {"ROA", s.roa(d)}, {"BETA", cm.beta(d)}, {"CB", cm.cb(d)},
                                    {"CQ", cm.cq(d)}, {"CR", cm.cr(d)}});
}

// Reads the leading domain number of a medium record and checks it.
int read_domain(fio::reader::record& rec, const char* record) {
  int d = 0;
  rec >> d;
  // Callers use the result at once as an index into the per-domain arrays, so the range must be
  // settled before the rest of the record is extracted.
  require_in(d, 1, cm.ndom, record, "DOMINIO");
  return d;
}

// The ten constants of poroelastic data (rge rxnu dam ros rof roa beta cb cq cr).
void read_poro_constants(reader_state& s, fio::reader::record& rec, int d) {
  // The extraction order is the field order of the record. Three kinds of medium share it:
  // poroelastic, equivalent solid and equivalent fluid.
  rec >> cm.rge(d) >> cm.rxnu(d) >> cm.dam(d) >> s.ros(d) >> s.rof(d) >> s.roa(d) >> cm.beta(d) >>
      cm.cb(d) >> cm.cq(d) >> cm.cr(d);
}

void read_poroelastic_family(reader_state& s) {
  fio::reader::record rec(s.r);
  int d = read_domain(rec, "MEDIO POROELASTICO");
  read_poro_constants(s, rec, d);
  rec.end();
  require_finite_poro_constants(s, "MEDIO POROELASTICO", d);
  fio::print(d, cm.rge(d), cm.rxnu(d), cm.dam(d), s.ros(d), s.rof(d), s.roa(d), cm.beta(d), cm.cb(d),
             cm.cq(d), cm.cr(d));
  derive_moduli(d);
  derive_biot_densities(d, s.ros(d), s.rof(d), s.roa(d));
}

bool valid_wave_type(const std::string& t) {
  // Depends on incivert, so the wave record must be read first. Vertical incidence accepts only
  // two of the four types.
  if (cm.incivert == vertical) return t == onda_p || t == onda_sh;
  return t == onda_p || t == onda_sv || t == onda_sh || t == onda_rayleigh;
}

// Incident-wave records of plain viscoelastic domain d.
void read_incident_wave(reader_state& s, int d) {
  // The number of incidences, the wave type and the incidence mode are single values for the
  // model; only ztop is kept per domain.
  s.r.read(cm.nhip, fio::text(cm.tipoonda, 2), cm.ztop(d), cm.incivert);
  require(cm.nhip >= 1, "REGISTRO DE ONDA", "NHIP", cm.nhip);
  require_in(cm.incivert, oblicua, vertical, "REGISTRO DE ONDA", "INCIVERT");
  if (!valid_wave_type(cm.tipoonda)) {
    fio::print("ERROR EN FICHERO DE ENTRADA, REGISTRO DE ONDA: TIPOONDA = '" + cm.tipoonda + "'");
    stop_run();
  }
  cm.nhipmax = cm.nhip;
  // Makes read_ground_mesh expect the strata records later in the input.
  s.wave_read = true;
  // Angle records follow only for oblique incidence; with vertical incidence the angle arrays are
  // not allocated here.
  if (cm.incivert != oblicua) return;
  cm.angtheta.allocate("angtheta", cm.nhip);
  cm.angphi.allocate("angphi", cm.nhip);
  for (int i = 1; i <= cm.nhip; ++i) {
    fio::reader::record rec(s.r);
    int k = 0;
    rec >> k;
    // Angle records may come in any order, since each carries its own index k.
    require_in(k, 1, cm.nhip, "REGISTRO DE ANGULOS", "K");
    rec >> cm.angtheta(k) >> cm.angphi(k);
    rec.end();
    fio::print(k, cm.angtheta(k), cm.angphi(k));
  }
  // Degrees to radians, after the echo so that the printed angles match the input: 90 becomes 2 *
  // 90 * pi / 360 = 1.5708.
  for (int k = 1; k <= cm.nhip; ++k) {
    cm.angtheta(k) = 2.0 * cm.angtheta(k) * kPi / 360.0;
    cm.angphi(k) = 2.0 * cm.angphi(k) * kPi / 360.0;
  }
}

void read_viscoelastic(reader_state& s) {
  int d1 = 0;
  {
    fio::reader::record rec(s.r);
    d1 = read_domain(rec, "TIPO DE SOLIDO");
    rec >> cm.itiposolido(d1);
    rec.end();
  }
  // Must come before the branch below, where every value other than solido is read as a
  // ten-constant record.
  require_in(cm.itiposolido(d1), solido, equiv_media, "TIPO DE SOLIDO", "ITIPOSOLIDO");
  fio::reader::record rec(s.r);
  if (cm.itiposolido(d1) == solido) {
    int d = read_domain(rec, "MEDIO VISCOELASTICO");
    rec >> cm.rge(d) >> cm.rxnu(d) >> cm.dam(d) >> s.ros(d) >> cm.konda(d);
    rec.end();
    require_finite_constants("MEDIO VISCOELASTICO",
                             {{"RGE", cm.rge(d)}, {"RXNU", cm.rxnu(d)}, {"DAM", cm.dam(d)}, {"ROS", s.ros(d)}});
    require_in(cm.konda(d), sin_onda, con_onda, "MEDIO VISCOELASTICO", "KONDA");
    derive_moduli(d);
    cm.ro1(d) = s.ros(d);
    if (cm.konda(d) == sin_onda) cm.nhip = cm.nhipmax = 1;
    // The wave records follow the medium record, which is why that one is closed before this call.
    if (cm.konda(d) == con_onda) read_incident_wave(s, d);
    return;
  }
  int d = read_domain(rec, "SOLIDO EQUIVALENTE");
  read_poro_constants(s, rec, d);
  rec.end();
  require_finite_poro_constants(s, "SOLIDO EQUIVALENTE", d);
  derive_moduli(d);
  // Order matters: this call writes ro1 too, and the next line replaces it with a value built from
  // the ro11 and ro22 set here.
  derive_biot_densities(d, s.ros(d), s.rof(d), s.roa(d));
  cm.ro1(d) = cm.ro11(d) + cm.ro22(d);
  // The ten-constant record has no wave flag, so an equivalent solid carries no incident wave.
  cm.konda(d) = sin_onda;
}

void read_water(reader_state& s) {
  int d1 = 0;
  {
    fio::reader::record rec(s.r);
    d1 = read_domain(rec, "TIPO DE AGUA");
    rec >> cm.itipoagua(d1);
    rec.end();
  }
  require_in(cm.itipoagua(d1), agua_pura, agua_equiv_nodrenada, "TIPO DE AGUA", "ITIPOAGUA");
  fio::reader::record rec(s.r);
  if (cm.itipoagua(d1) == agua_pura) {
    int d = read_domain(rec, "MEDIO AGUA");
    rec >> s.rof(d) >> cm.cwr(d) >> cm.cwi(d) >> cm.zsl;
    rec.end();
    require_finite_constants("MEDIO AGUA", {{"ROF", s.rof(d)}, {"CWR", cm.cwr(d)}, {"CWI", cm.cwi(d)}, {"ZSL", cm.zsl}});
    // Pure water needs only a complex wave speed and one density; its solid moduli and coupling
    // densities keep the zeros of allocation.
    cm.cw(d) = cplx(cm.cwr(d), cm.cwi(d));
    cm.ro2(d) = s.rof(d);
    return;
  }
  int d = read_domain(rec, "FLUIDO EQUIVALENTE");
  read_poro_constants(s, rec, d);
  rec >> cm.zsl;
  rec.end();
  require_finite_poro_constants(s, "FLUIDO EQUIVALENTE", d);
  require_finite_constants("FLUIDO EQUIVALENTE", {{"ZSL", cm.zsl}});
  derive_moduli(d);
  const double beta = cm.beta(d), ros = s.ros(d), rof = s.rof(d), roa = s.roa(d);
  cm.ro1(d) = (1.0 - beta) * ros;
  cm.ro12(d) = -roa;
  cm.ro22(d) = beta * rof + roa;
  cm.ro11(d) = (1.0 - beta) * ros + roa;
  // Here ro2 differs from derive_biot_densities, which would give beta * rof. With beta 0.3, ros
  // 2600 and rof 1000 it is 1820 + 300 = 2120, not 300.
  cm.ro2(d) = (1.0 - beta) * ros + beta * rof;  // mixture density
}

}  // namespace

void derive_moduli(int d) {
  cm.xnu(d) = cplx(cm.rxnu(d), 0.0);
  // Damping enters as the imaginary part: rge 100 and dam 0.05 give 100 + 10i. The Lamé constant
  // below is computed from ge and so inherits it; with rxnu 0.25 it equals ge.
  cm.ge(d) = cplx(cm.rge(d), 2.0 * cm.dam(d) * cm.rge(d));
  cm.xlame(d) = 2.0 * cm.ge(d) * cm.xnu(d) / (1.0 - 2.0 * cm.xnu(d));
}

// Needs beta(d) already stored. The added density roa moves between the terms but cancels in each
// row: ro11 + ro12 = ro1 and ro12 + ro22 = ro2. With beta 0.4, ros 2500, rof 1000 and roa 100:
// 1600 - 100 = 1500 and 500 - 100 = 400.
void derive_biot_densities(int d, double ros, double rof, double roa) {
  const double beta = cm.beta(d);
  cm.ro1(d) = (1.0 - beta) * ros;
  cm.ro2(d) = beta * rof;
  cm.ro12(d) = -roa;
  cm.ro11(d) = (1.0 - beta) * ros + roa;
  cm.ro22(d) = beta * rof + roa;
}

// Sizes come first, because they dimension the per-domain arrays and the frequency list; then all
// medium types, then one group of medium records per domain. A count of zero domains selects the
// piles-only branch, which returns before any medium is read.
void read_general_and_media(reader_state& s) {
  int ndom = 0, nfr = 0;
  s.r.read(ndom, nfr, cm.frre);
  require(ndom >= 0, "REGISTRO GENERAL", "NDOM", ndom);
  require(nfr >= 0, "REGISTRO GENERAL", "NFR", nfr);
  // Every circular frequency is a0 times frre, and every a0 written is
  // w / frre: the scale must be a positive number.
  require_real(std::isfinite(cm.frre) && cm.frre > 0.0, "REGISTRO GENERAL", "FRRE", cm.frre);
  cm.ndom = ndom;
  cm.nfr = nfr;
  fio::print(cm.ndom, cm.nfr, cm.frre);
  cm.ndommax = cm.ndom;
  cm.nfmax = cm.nfr;

  if (cm.ndom == 0) {
    // Piles only, no ground mesh: one domain that holds the load line; its
    // medium arrays exist (zero) so that every per-domain loop stays valid.
    cm.hayt = sin_terreno;
    cm.ndom = 1;
    allocate_domain_arrays(s, 1);
    cm.nhip = cm.nhipmax = 1;
    cm.nemax = cm.ncmax = 1;
    cm.nnccmax = 1;
    read_frequencies(s);
    // With a ground mesh, read_nodes reads this size together with the node count.
    s.r.read(cm.nnmax);
    require(cm.nnmax >= 0, "NUMERO DE NODOS", "NNMAX", cm.nnmax);
    return;
  }

  cm.hayt = con_terreno;
  cm.nnccmax = 0;
  allocate_domain_arrays(s, cm.ndom);
  read_frequencies(s);

  for (int i = 1; i <= cm.ndom; ++i) {
    fio::reader::record rec(s.r);
    int d = read_domain(rec, "TIPO DE MEDIO");
    rec >> cm.ktdom(d);
    rec.end();
    require_in(cm.ktdom(d), poroelastico, bipotencial, "TIPO DE MEDIO", "KTDOM");
    fio::print(d, cm.ktdom(d));
  }
  cm.nhip = cm.nhipmax = 1;
  cm.nlcdmax = 1;

  for (int i = 1; i <= cm.ndom; ++i) {
    // A domain missing from the type records, because another was given twice, still holds the
    // zero of allocation, so the type is tested again for each domain before it selects a reader.
    require_in(cm.ktdom(i), poroelastico, bipotencial,
               "TIPO DE MEDIO DEL DOMINIO " + std::to_string(i), "KTDOM");
    // The type of domain i decides which record layout is expected next, while the reader takes
    // the domain it fills from the record itself. The default case takes every other type in the
    // range.
    switch (cm.ktdom(i)) {
      case viscoelastico: read_viscoelastic(s); break;
      case agua: read_water(s); break;
      default: read_poroelastic_family(s); break;
    }
  }
}

}  // namespace zk::input_detail
