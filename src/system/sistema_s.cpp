// Assembly of the system of one frequency: zeroing, per-frequency media,
// then domain by domain the incident field, the boundary-element loop and
// the load lines, and finally the loads and structures chosen by the
// load-line mode.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "bem/integra_contorno.hpp"
#include "driver/driver.hpp"
#include "driver/stages.hpp"
#include "media/incident_oblique.hpp"
#include "media/incident_vertical.hpp"
#include "media/media.hpp"
#include "model/fio.hpp"
#include "model/stop.hpp"
#include "system/load_line_stages.hpp"

namespace zk {

namespace {

// The record of "CAMPOINCIDENTE.TXT": the frequency and the x, y, z
// displacements of node 3279 in the first hypothesis (entries 9835 to 9837
// of ui in storage order); entries beyond the array are written as zero.
void write_incident_record(const farray<cplx, 2>& ui) {
  cplx v[3];
  for (int k = 0; k < 3; ++k) {
    const std::int64_t idx = 9835 + k;
    v[k] = idx <= ui.size() ? ui.data()[idx - 1] : cplx{};
  }
  const char* name = "CAMPOINCIDENTE.TXT";
  errno = 0;
  FILE* f = std::fopen(name, "w");
  if (!f) stop_file_error("open", name, errno);
  require_written(fio::write_result(f, "(7E18.5)", cm.fr, v[0], v[1], v[2]), name);
  close_written(f, name);
}

// Whether the frequency and the displacements and tractions of the incident
// field are finite numbers in every hypothesis.
bool finite_field(const farray<cplx, 2>& ui, const farray<cplx, 2>& ti) {
  if (!std::isfinite(cm.fr)) return false;
  for (const farray<cplx, 2>* a : {&ui, &ti})
    for (int j = 1; j <= cm.nhip; ++j)
      for (std::int64_t i = 1; i <= a->extent(1); ++i)
        if (!std::isfinite((*a)(i, j).real()) || !std::isfinite((*a)(i, j).imag())) return false;
  return true;
}

void incident_field(int idom, int ifr, farray<cplx, 2>& ui, farray<cplx, 2>& ti, farray<cplx, 2>& bmat) {
  if (cm.konda(idom) != con_onda) return;
  if (cm.incivert == oblicua) {
    instrato_s_ang(idom, ui, ti);
    // A non-finite field (an a0 that is not a finite number, say) would
    // reach the record and the system: the frequency stops before either.
    if (!finite_field(ui, ti)) stop_non_finite("INCIDENT FIELD", ifr);
    write_incident_record(ui);
  } else if (cm.incivert == vertical) {
    instrato_s(idom, ui, ti);
  }
  if (cm.haylc == pilotes) assemble_ui(idom, ui, bmat);
}

void ground_domains(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int ifr, bem_loop_data& d,
                    farray<cplx, 2>& ui, farray<cplx, 2>& ti, farray<int, 1>& npcci, farray<int, 1>& necci) {
  cm.delta.zero();
  for (int i = 1; i <= 3; ++i) cm.delta(i, i) = 1.0;
  for (int k = 1; k <= cm.nnci; ++k) {
    npcci(cm.nsci(k)) = 1;
    necci(cm.nelsci(k)) = 1;
  }
  nonda(cm.ndommax, cm.ndom, cm.ktdom, cm.ge, cm.xlame, cm.xnu, cm.ro1, cm.ro2, cm.ro12, cm.ro22, cm.ro11, cm.cb,
        cm.cq, cm.cr, cm.cw, cm.fr, cm.jota, cm.zeta, cm.thgamma, cm.thro, cm.thk, cm.theta, cm.xk, cm.a11, cm.a12,
        cm.a21, cm.a22, cm.itipoagua, cm.itiposolido, cm.beta, ifr, cm.tempro2, cm.tempro22, cm.tempge,
        cm.tempxnu);
  for (int idom = 1; idom <= cm.ndom; ++idom) {
    incident_field(idom, ifr, ui, ti, bmat);
    integra_contorno(idom, d);
    const bool lines = cm.haylc == pilotes && cm.nlcd(idom) != 0;
    if (lines) integra_lineas(idom, amat, npcci, necci);
    if (lines && cm.flag_cargaenpunta != desactivada) tip_load_terms(idom, amat, npcci, necci);
  }
}

// The system matrix is zeroed by all threads: at the orders of the larger
// models its 16 n^2 bytes (and their first touch) take a share of the
// assembly that one thread would keep serial.
void zero_in_parallel(farray<cplx, 2>& amat) {
  const std::int64_t n = amat.size();
  cplx* a = amat.data();
#pragma omp parallel for schedule(static)
  for (std::int64_t k = 0; k < n; ++k) a[k] = cplx{};
}

void pile_part(farray<cplx, 2>& amat, farray<cplx, 2>& bmat) {
  farray<int, 1> nnflag;
  nnflag.allocate("nnflag", cm.nnmax);
  for (int d = 1; d <= cm.ndom; ++d) {
    if (cm.nlcd(d) == 0) continue;
    for (int l = cm.nlcid(d); l <= cm.nlcfd(d); ++l) pile_elements(l, amat, bmat, nnflag);
  }
  if (cm.nencrig > 0) {
    identidadf(amat);
    equilibrio_encepado(amat, bmat);
  }
  if (cm.nedif > 0) buildings(amat, bmat);
}

}  // namespace

void sistema_s(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int ifr) {
  bem_work_arrays w;

  zero_in_parallel(amat);
  for (int j = 1; j <= cm.nhip; ++j)
    for (int i = 1; i <= cm.ngdl; ++i) bmat(i, j) = cplx{};

  if (cm.hayt == con_terreno) {
    bem_loop_data d = w.loop_data(amat, bmat);
    ground_domains(amat, bmat, ifr, d, w.ui, w.ti, w.npcci, w.necci);
    switch (cm.haylc) {
      case fuente_puntual:
        point_source(amat, bmat, w.npcci, w.necci);
        break;
      case cargas_lineales:
        known_line_loads(amat, bmat, w.npcci, w.necci);
        break;
      case cargas_lineales_pci:
        known_line_loads(amat, bmat, w.npcci, w.necci);
        internal_point_diagonal(amat);
        break;
      case pilotes:
        pile_part(amat, bmat);
        break;
      default:
        break;
    }
  } else if (cm.haylc == pilotes) {
    pile_part(amat, bmat);
  }
  fio::print("SALIMOS DE SISTEMA");
}

}  // namespace zk
