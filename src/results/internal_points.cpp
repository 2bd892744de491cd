// Displacements at internal points.
//
// Inside a domain the boundary integral representation gives the
// displacement at any point P from the boundary displacements u and
// tractions t of the solution (the free term at an interior point is 1):
//
//   u_i(P) = sum over elements and images of f (G_ij t_j - H_ij u_j)
//            + sum over load-line elements and images of f gli_ij q_j,
//
// with the blocks H, G of the kernels of the point's own domain integrated
// against each element node (regular or near-singular rules, chosen by
// distance as in the assembly) and the soil-pile tractions, or the known
// loads, q along the load lines.  A point source adds its own free-field
// displacement, the pile-tip load the field of the tip forces.
//
// In a domain hit by an incident wave the boundary equations are written
// for the scattered field, the total minus the incident free field; the
// representation then holds for the scattered field too, so it takes the
// scattered boundary values (total minus incident, with the incident
// traction on each element's own normal, as the assembly forms it) and the
// incident free field at P is added back.  On an interface the tractions
// solved for are those of one side; a point in the domain on the other
// side takes its own traction from them as its equations do (reversed,
// or from the pressure of water or pore fluid on a solid); on its joints
// with the two-scalar-field media a solid takes its displacement and the
// normal load of the two fields from those interfaces' own unknowns.
//
// What is and is not exact.  Only the displacement components of the
// kernels enter (i, j = 1..3).  In a viscoelastic domain the representation
// is complete: the values follow the boundary solution to the accuracy of
// the element integration.  In a poroelastic domain the Biot kernels give
// the part of the boundary's displacements and tractions, but that of its
// pore pressure and normal flux (the fourth row and column) is left out:
// the value is not the displacement of the medium.  In water the kernels
// hold the pressure alone, so the boundary part is zero, and in the two
// scalar-field media their first two components are the fields, not
// displacements: the values written there have no meaning.  The load-line
// and pile-tip parts use the viscoelastic full-space solution, as the
// assembly does (load lines exist only in viscoelastic domains), and so
// does a point source, also in a poroelastic domain.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bem/geometry.hpp"
#include "bem/integra_contorno.hpp"
#include "bem/integrate.hpp"
#include "bem/simetria.hpp"
#include "media/fundamental.hpp"
#include "media/incident_oblique.hpp"
#include "media/incident_vertical.hpp"
#include "media/media.hpp"
#include "model/fio.hpp"
#include "model/node_values.hpp"
#include "model/stop.hpp"
#include "results/results.hpp"
#include "system/load_line_integrals.hpp"
#include "system/simetria_p.hpp"
#include "system/tip_force_field.hpp"
#include "model/tolerances.hpp"

namespace zk {

namespace {

using vec3 = fmat<cplx, 3>;

// A domain whose boundary equations are written for the scattered field.
bool wave_in(int idom) {
  return cm.konda(idom) == con_onda && (cm.incivert == oblicua || cm.incivert == vertical);
}

// Everything the points of one domain share: the medium, the incident
// field at the nodes (last hypothesis) when a wave hits the domain, and the
// work space of the element integrals.
struct domain_work {
  int idom = 0;
  medium_s med;
  bool wave = false;
  const arr1<cplx>* tau = nullptr;  // pressure at the nodes
  const scalar_interface_nodes* scalar_side = nullptr;  // solid side of two-scalar interfaces
  farray<cplx, 2> ui, ti;  // incident displacements and stresses at the nodes
  std::unique_ptr<elem_geom> geom = std::make_unique<elem_geom>();
  std::unique_ptr<nearsing_work> nsw = std::make_unique<nearsing_work>();
  elem_block hel, gel;
  fmat<double, 9, 4> fsim;
};

void prepare_domain(int idom, const arr1<cplx>& tau, const scalar_interface_nodes& scalar_side,
                    domain_work& w) {
  w.idom = idom;
  w.tau = &tau;
  w.scalar_side = &scalar_side;
  medium_of(idom, w.med);
  w.wave = wave_in(idom);
  if (!w.wave) return;
  w.ui.allocate("ui", 3 * static_cast<std::int64_t>(cm.nnmax), cm.nhipmax);
  w.ti.allocate("ti", 6 * static_cast<std::int64_t>(cm.nnmax), cm.nhipmax);
  if (cm.incivert == oblicua)
    instrato_s_ang(idom, w.ui, w.ti);
  else
    instrato_s(idom, w.ui, w.ti);
}

// A joint of a solid with one of the two-scalar-field media.
bool scalar_fields_interface(int kc) { return cm.icon(kc) == interfaz_be || cm.icon(kc) == interfaz_bpe; }

// Traction on the boundary of domain w.idom at node n of an element of
// contour kc (vn: the element's unit normal at the node, out of the
// domain), from the values the solution carries there, as the domain's own
// equations take them.  A joint of two domains of one medium carries the
// tractions t of side 1, which the other side sees reversed; a poroelastic-
// viscoelastic interface carries those of the poroelastic side, which the
// solid sees reversed, as -t + p n across an impermeable interface (p the
// pore pressure); a solid-water interface carries the water pressure p
// alone, which loads the solid with -p n; an interface with two scalar
// fields carries the fields, whose sum loads the solid with tn n.
void own_traction(const domain_work& w, int kc, int n, const double vn[3], cplx t[3]) {
  const bool solid = cm.ktdom(w.idom) == viscoelastico;
  double reverse = 1.0, pressure = 0.0;  // t = reverse t(n) + pressure p(n) vn
  if (solid && scalar_fields_interface(kc)) {
    for (int k = 1; k <= 3; ++k) t[k - 1] = w.scalar_side->tn(n) * vn[k - 1];
    return;
  }
  switch (cm.icon(kc)) {
    case interfaz_pp:
    case interfaz_ee:
      if (cm.jdom(kc, 2) == w.idom && cm.jdom(kc, 1) != w.idom) reverse = -1.0;
      break;
    case interfaz_pe_per:
      if (solid) reverse = -1.0;
      break;
    case interfaz_pe_imp:
      if (solid) reverse = -1.0, pressure = 1.0;
      break;
    case interfaz_ea:
      if (solid) reverse = 0.0, pressure = -1.0;
      break;
    default:
      break;
  }
  for (int k = 1; k <= 3; ++k) {
    t[k - 1] = reverse * cm.st(k, n);
    if (pressure != 0.0) t[k - 1] += pressure * (*w.tau)(n) * vn[k - 1];
  }
}

// At a node shared by boundaries that give a component in different kinds,
// the traction on the element's own boundary: the value it gives, where it
// gives the traction (element e, local node a), else the node's unknown.
void mixed_node_traction(int kc, int e, int a, cplx t[3]) {
  for (int k = 1; k <= 3; ++k) {
    const component_condition own = boundary_gives(kc, k);
    if (own.what != gives::traction) continue;
    t[k - 1] = own.value == given_value::prescribed ? cm.bc(4 * (a - 1) + k, e) : cplx{};
  }
}

// Boundary displacement su and traction st of local node a of element e
// (contour kc, unit normal vn at the node as seen from the domain) that
// enter the representation in domain w.idom: scattered values when a wave
// hits the domain.
void node_values(const domain_work& w, int kc, int e, int a, const double vn[3], cplx su[3], cplx st[3]) {
  const int n = cm.kconec(a, e);
  own_traction(w, kc, n, vn, st);
  if (mixed_node(n)) mixed_node_traction(kc, e, a, st);
  // The nodal results carry no displacement on a solid's joint with two
  // scalar fields; the joint's own unknowns hold it.
  const bool fields_joint = cm.ktdom(w.idom) == viscoelastico && scalar_fields_interface(kc);
  for (int k = 1; k <= 3; ++k) su[k - 1] = fields_joint ? w.scalar_side->u(k, n) : cm.su(k, n);
  if (!w.wave) return;
  const int h = cm.nhip, b = 6 * (n - 1);
  const cplx sxx = w.ti(b + 1, h), sxy = w.ti(b + 2, h), sxz = w.ti(b + 3, h);
  const cplx syy = w.ti(b + 4, h), syz = w.ti(b + 5, h), szz = w.ti(b + 6, h);
  const cplx tau[3] = {sxx * vn[0] + sxy * vn[1] + sxz * vn[2], sxy * vn[0] + syy * vn[1] + syz * vn[2],
                       sxz * vn[0] + syz * vn[1] + szz * vn[2]};
  for (int k = 1; k <= 3; ++k) {
    su[k - 1] -= w.ui(3 * (n - 1) + k, h);
    st[k - 1] -= tau[k - 1];
  }
}

// The contribution of element e (contour kc, orientation iori) in the
// images that make up the model.
void element_part(domain_work& w, int kc, int iori, int e, const double P[3], vec3& u) {
  const int nnod = cm.nconec(e);
  double xe[9], ye[9], ze[9], vnod[27];
  element_coordinates(e, xe, ye, ze);
  etaxjadp(nnod, xe, ye, ze, *w.geom);
  if (iori == 1) reverse_rule_normals(*w.geom);
  etanodo(nnod, xe, ye, ze, vnod);
  const double so = iori == 1 ? -1.0 : 1.0;
  cplx su[9][3], st[9][3];
  for (int a = 1; a <= nnod; ++a) {
    const int n = cm.kconec(a, e);
    if (cm.icolum(n) == 0) continue;
    const double vn[3] = {so * vnod[a - 1], so * vnod[9 + a - 1], so * vnod[18 + a - 1]};
    node_values(w, kc, e, a, vn, su[a - 1], st[a - 1]);
  }
  const symmetry_planes planes = model_planes();
  for (int isim = 1; isim <= 4; ++isim) {
    if (isim == 2 || isim == 4) {
      for (int k = 0; k < nnod; ++k) xe[k] = -xe[k];
      mirror_rules(*w.geom, 0);
    } else if (isim == 3) {
      for (int k = 0; k < nnod; ++k) ye[k] = -ye[k];
      mirror_rules(*w.geom, 1);
    }
    if (!image_taken(isim, planes)) continue;
    integrate_off_element(w.med, *w.geom, P, xe, ye, ze, w.hel, w.gel, nnod, signo[isim], iori, *w.nsw);
    simetria(isim, nnod, xe, ye, cm.alfa, w.fsim, planes.tol);
    for (int a = 1; a <= nnod; ++a) {
      if (cm.icolum(cm.kconec(a, e)) == 0) continue;
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
          u(i) += w.fsim(a, j) * (w.gel(i, j, a) * st[a - 1][j - 1] - w.hel(i, j, a) * su[a - 1][j - 1]);
    }
  }
}

void boundary_part(domain_work& w, const double P[3], vec3& u) {
  for (int c = 1; c <= cm.ncon(w.idom); ++c) {
    const int kc = std::abs(cm.kcon(c, w.idom));
    const int iori = cm.kcon(c, w.idom) < 0 ? 1 : 2;
    for (int e = cm.nei(kc); e <= cm.nei(kc) + cm.nelt(kc) - 1; ++e) element_part(w, kc, iori, e, P, u);
  }
}

// Traction of load-line node n in direction j: the soil-pile traction
// solved for, or the known load.
cplx line_traction(const arr1<cplx>& q1, const arr1<cplx>& q2, const arr1<cplx>& q3, int n, int j) {
  if (cm.haylc != pilotes) return known_load(n, j);
  return j == 1 ? q1(n) : j == 2 ? q2(n) : q3(n);
}

void load_line_part(int idom, const double P[3], const arr1<cplx>& q1, const arr1<cplx>& q2,
                    const arr1<cplx>& q3, vec3& u) {
  // The images of each element are those of the loop that assembled it.
  const double tol = cm.haylc == pilotes ? pile_line_plane_tol() : line_plane_tol();
  gli_block gli;
  fmat<double, 3, 4> fsp;
  for (int il = cm.nlcid(idom); il <= cm.nlcfd(idom); ++il) {
    for (int n = cm.nnlci(il); n <= cm.nnlcf(il) - 2; n += 2) {
      double xe[3], ye[3], ze[3];
      for (int k = 0; k < 3; ++k) {
        xe[k] = cm.x(n + k), ye[k] = cm.y(n + k), ze[k] = cm.z(n + k);
        fio::print("LINEA DE CARGA:", n + k, xe[k], ye[k], ze[k]);
      }
      for_each_line_image(xe, ye, tol, model_planes(), [&](int isim) {
        if (on_element_axis(xe, ye, ze, P, position_tol())) {
          intufi_int(idom, xe, ye, ze, P, gli, il);
          fio::print("PUNTO INTERNO INTERIOR A LA LINEA");
        } else {
          intufi_ext(idom, xe, ye, ze, P, gli);
          fio::print("PUNTO INTERNO EXTERIOR A LA LINEA");
        }
        simetria_p(isim, xe, ye, cm.alfa, fsp, position_tol());
        for (int k = 1; k <= 3; ++k)
          for (int j = 1; j <= 3; ++j) {
            const cplx q = fsp(k, j) * line_traction(q1, q2, q3, n + k - 1, j);
            for (int i = 1; i <= 3; ++i) u(i) += gli(i, j, k) * q;
          }
      });
    }
  }
}

// The forces that the tips of the domain's piles exert on the soil below
// them (pile-tip load), each in the images in which the tip differs from
// itself, as the assembly takes them.
void tip_force_part(int idom, const double P[3], const arr2<cplx>& tip_force, vec3& u) {
  for (int il = cm.nlcid(idom); il <= cm.nlcfd(idom); ++il) {
    const cplx f[3] = {tip_force(il, 1), tip_force(il, 2), tip_force(il, 3)};
    if (f[0] == cplx{} && f[1] == cplx{} && f[2] == cplx{}) continue;
    const int t = cm.nnlci(il);
    double xe[3], ye[3];
    for (int k = 0; k < 3; ++k) xe[k] = cm.x(t + k), ye[k] = cm.y(t + k);
    for_each_line_image(xe, ye, line_plane_tol(), model_planes(), [&](int isim) {
      fmat<double, 3, 4> fsp;
      simetria_p(isim, xe, ye, cm.alfa, fsp, position_tol());
      mat3c ub;
      tip_force_kernel(idom, il, xe[0], ye[0], cm.z(t), P, ub);
      for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= 3; ++i) u(i) += ub(i, k) * fsp(3, k) * f[k - 1];
    });
  }
}

// Free-field displacement at P of what the right-hand sides carry besides
// the boundary: the incident wave, or the point source.
void free_field_part(const domain_work& w, const double P[3], vec3& u) {
  vec3 v;
  if (w.wave) {
    if (cm.incivert == oblicua)
      oblique_field_at(w.idom, cm.nhip, P[0], P[1], P[2], v);
    else
      vertical_field_at(w.idom, P[2], v);
    for (int i = 1; i <= 3; ++i) u(i) += v(i);
  }
  if (cm.haylc == fuente_puntual) {
    vec3c xkd;
    for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, w.idom);
    blk4 ufs;
    fundex(cm.xnu(w.idom), cm.ge(w.idom), xkd, cm.delta, ufs, P[0], P[1], P[2], cm.coorcip(1), cm.coorcip(2),
           cm.coorcip(3));
    for (int i = 1; i <= 3; ++i)
      for (int k = 1; k <= 3; ++k) u(i) += ufs(i, k) * cm.vcip(k);
  }
}

bool finite(const vec3& u) {
  for (int i = 1; i <= 3; ++i)
    if (!std::isfinite(u(i).real()) || !std::isfinite(u(i).imag())) return false;
  return true;
}

}  // namespace

void obtenerpi(const arr1<cplx>& u1, const arr1<cplx>& u2, const arr1<cplx>& u3, const arr1<cplx>& t1,
               const arr1<cplx>& t2, const arr1<cplx>& t3, const arr1<cplx>& tau,
               const scalar_interface_nodes& scalar_side, const arr1<cplx>& q1, const arr1<cplx>& q2,
               const arr1<cplx>& q3, const arr2<cplx>& tip_force, int ifr) {
  cm.su.allocate("su", 3, cm.nnmax);
  cm.st.allocate("st", 3, cm.nnmax);
  for (int n = 1; n <= cm.nnmax; ++n) {
    cm.su(1, n) = u1(n), cm.su(2, n) = u2(n), cm.su(3, n) = u3(n);
    cm.st(1, n) = t1(n), cm.st(2, n) = t2(n), cm.st(3, n) = t3(n);
  }
  const std::string name = result_file_name(".spi.txt", "solucion_puntos_internos.txt");
  FILE* f = open_result_file(name, ifr);

  cm.delta.zero();
  for (int i = 1; i <= 3; ++i) cm.delta(i, i) = 1.0;
  nonda(cm.ndommax, cm.ndom, cm.ktdom, cm.ge, cm.xlame, cm.xnu, cm.ro1, cm.ro2, cm.ro12, cm.ro22, cm.ro11, cm.cb,
        cm.cq, cm.cr, cm.cw, cm.fr, cm.jota, cm.zeta, cm.thgamma, cm.thro, cm.thk, cm.theta, cm.xk, cm.a11, cm.a12,
        cm.a21, cm.a22, cm.itipoagua, cm.itiposolido, cm.beta, ifr, cm.tempro2, cm.tempro22, cm.tempge,
        cm.tempxnu);

  const bool lines = cm.haylc == pilotes || cm.haylc == cargas_lineales || cm.haylc == cargas_lineales_pci;
  for (int idom = 1; idom <= cm.ndom; ++idom) {
    domain_work w;
    bool prepared = false;
    for (int p = 1; p <= cm.npi; ++p) {
      if (cm.dompi(p) != idom) continue;
      if (!prepared) prepare_domain(idom, tau, scalar_side, w), prepared = true;
      const double P[3] = {cm.xpi(p, 1), cm.xpi(p, 2), cm.xpi(p, 3)};
      vec3 u;
      if (cm.hayt == con_terreno) boundary_part(w, P, u);
      if (lines && cm.nlcd(idom) != 0) load_line_part(idom, P, q1, q2, q3, u);
      if (cm.haylc == pilotes && cm.nlcd(idom) != 0) tip_force_part(idom, P, tip_force, u);
      free_field_part(w, P, u);
      // A point on the boundary or at the point source may have no finite
      // displacement; it must not reach the file as one.
      if (!finite(u)) {
        close_written(f, name);
        stop_text("NON-FINITE DISPLACEMENT AT INTERNAL POINT " + std::to_string(p));
      }
      write_record(f, name, "(I6,2EN27.16E3,1X,I6,1X,I6,9(1X,EN27.16E3))", ifr, cm.ao(ifr), cm.frre, p, idom, P[0],
                   P[1], P[2], u(1), u(2), u(3));
    }
  }
  close_written(f, name);
  cm.su.release();
  cm.st.release();
}

}  // namespace zk
