// Loads of the ground that are not unknowns of the system: a point source
// inside the ground and known distributed loads along load lines.  Each
// puts the displacement it causes in the unbounded medium at every
// collocation point into the right-hand side of that point's equations
// (every hypothesis).  With internal collocation points the displacement
// is also solved for at given points inside the domain: their equations
// are the integral representation there, whose free term is 1.
#include <algorithm>
#include <cmath>
#include <vector>

#include "media/fundamental.hpp"
#include "model/fio.hpp"
#include "system/collocation_walk.hpp"
#include "system/load_line_integrals.hpp"
#include "system/load_line_stages.hpp"
#include "system/rhs_columns.hpp"
#include "system/simetria_p.hpp"
#include "model/tolerances.hpp"

namespace zk {

namespace {

// The known loads of the element with first node z: rows row..row+2 receive
// the displacement sum_m sum_k gli(r, k, m) fsp(m, k) qd(z + m - 1, k).
void add_line_load(farray<cplx, 2>& bmat, int row, const gli_block& gli, const fmat<double, 3, 4>& fsp, int z) {
  for (int r = 1; r <= 3; ++r) {
    cplx v = 0.0;
    for (int m = 1; m <= 3; ++m)
      for (int k = 1; k <= 3; ++k) v += gli(r, k, m) * fsp(m, k) * known_load(z + m - 1, k);
    add_to_every_hypothesis(bmat, row + r - 1, v);
  }
}

// A boundary point within one pile radius of the element's third node in
// every coordinate (the head of a line ending on the boundary mesh) sees
// the element from its axis.
bool near_third_node(const double xe[3], const double ye[3], const double ze[3], const double* xp, double ep) {
  return std::fabs(xp[0] - xe[2]) <= ep && std::fabs(xp[1] - ye[2]) <= ep && std::fabs(xp[2] - ze[2]) <= ep;
}

// The loads of element z of line il (domain j) in one image, at every
// collocation point of the domain.
void element_loads(farray<cplx, 2>& bmat, int j, int il, int z, const double xe[3], const double ye[3],
                   const double ze[3], int isim, const farray<int, 1>& npcci, const farray<int, 1>& necci,
                   std::vector<char>& nbander) {
  fmat<double, 3, 4> fsp;
  simetria_p(isim, xe, ye, cm.alfa, fsp, position_tol());
  gli_block gli;
  std::fill(nbander.begin(), nbander.end(), 0);
  for_each_boundary_point(j, npcci, necci, nbander, [&](int nodo, const double* xp, int row, bool moved) {
    if (moved) {
      fio::print(nodo, " ES NODO SINGULAR");
      fio::print(xp[0], xp[1], xp[2]);
    }
    if (near_third_node(xe, ye, ze, xp, cm.ep(il)))
      intufi_int(j, xe, ye, ze, xp, gli, il);
    else
      intufi_ext(j, xe, ye, ze, xp, gli);
    add_line_load(bmat, row, gli, fsp, z);
  });
  if (cm.haylc != cargas_lineales_pci) return;
  for (int p = 1; p <= cm.npaci; ++p) {
    const double xp[3] = {cm.xpaci(p, 1), cm.xpaci(p, 2), cm.xpaci(p, 3)};
    if (on_element_axis(xe, ye, ze, xp, position_tol()))
      intufi_int(j, xe, ye, ze, xp, gli, il);
    else
      intufi_ext(j, xe, ye, ze, xp, gli);
    add_line_load(bmat, cm.ifila(cm.nodopaci(p), 1), gli, fsp, z);
  }
}

}  // namespace

void point_source(farray<cplx, 2>& /*amat*/, farray<cplx, 2>& bmat, const farray<int, 1>& npcci,
                  const farray<int, 1>& necci) {
  std::vector<char> nbander(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for (int j = 1; j <= cm.ndom; ++j) {
    vec3c xkd;
    for (int k = 1; k <= 3; ++k) xkd(k) = cm.xk(k, j);
    for_each_boundary_point(j, npcci, necci, nbander, [&](int nodo, const double* xp, int row, bool moved) {
      if (moved) fio::print(nodo, " ES NODO SINGULAR");
      blk4 ufs;
      fundex(cm.xnu(j), cm.ge(j), xkd, cm.delta, ufs, xp[0], xp[1], xp[2], cm.coorcip(1), cm.coorcip(2),
             cm.coorcip(3));
      for (int i = 1; i <= 3; ++i)
        add_to_every_hypothesis(bmat, row + i - 1,
                                ufs(i, 1) * cm.vcip(1) + ufs(i, 2) * cm.vcip(2) + ufs(i, 3) * cm.vcip(3));
    });
  }
}

void known_line_loads(farray<cplx, 2>& /*amat*/, farray<cplx, 2>& bmat, const farray<int, 1>& npcci,
                      const farray<int, 1>& necci) {
  std::vector<char> nbander(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for (int j = 1; j <= cm.ndom; ++j) {
    if (cm.nlcd(j) == 0) continue;
    for (int il = cm.nlcid(j); il <= cm.nlcfd(j); ++il) {
      for (int z = cm.nnlci(il); z <= cm.nnlcf(il) - 2; z += 2) {
        double xe[3], ye[3], ze[3];
        for (int k = 0; k < 3; ++k) {
          xe[k] = cm.x(z + k), ye[k] = cm.y(z + k), ze[k] = cm.z(z + k);
          fio::print("LINEA DE CARGA:", z + k, xe[k], ye[k], ze[k]);
        }
        for_each_line_image(xe, ye, line_plane_tol(), model_planes(), [&](int isim) {
          element_loads(bmat, j, il, z, xe, ye, ze, isim, npcci, necci, nbander);
        });
      }
    }
  }
}

void internal_point_diagonal(farray<cplx, 2>& amat) {
  for (int p = 1; p <= cm.npaci; ++p) {
    const int r = cm.ifila(cm.nodopaci(p), 1);
    for (int i = 0; i < 3; ++i) amat(r + i, r + i) += cplx(1.0, 0.0);
  }
}

}  // namespace zk
