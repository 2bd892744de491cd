// The kernels of a domain's medium at one field point, chosen by the medium
// type, in the common 4 x 4 layout of the element blocks; and the element
// blocks themselves.  Shared by the regular, near-singular and singular
// integrators so that every one of them sees the same kernels in the same
// entries.
#pragma once

#include <optional>

#include "media/fundamental.hpp"
#include "media/poroelastic.hpp"
#include "media/viscoelastic_groups.hpp"

namespace zk {

// Element block hel / gel of one collocation point: entry (i, j, a) is entry
// (i, j) of the kernel integrated against the shape function of node a.
// Same storage as the 4 x 36 matrix with column 4(a-1) + j.
struct elem_block : fmat<cplx, 4, 36> {
  using fmat<cplx, 4, 36>::operator();
  cplx& operator()(int i, int j, int a) { return v[16 * (a - 1) + 4 * (j - 1) + (i - 1)]; }
  const cplx& operator()(int i, int j, int a) const {
    return v[16 * (a - 1) + 4 * (j - 1) + (i - 1)];
  }
};

// Constants of one domain's medium for the current frequency, copied from
// the shared model once per element integration.
struct medium_s {
  int ktdom = 0;
  vec3c xkd;
  cplx ge, xnu;
  double rxnu = 0, cq = 0, cr = 0;
  cplx thgamma, thk, theta, jota, zeta;
  cplx a11, a12, a21, a22;
  double fr = 0, zsl = 0;
  mat3r delta;
  // Rows and columns lo..hi of the 4 x 4 kernel hold this medium's entries:
  // water 4..4, viscoelastic 1..3, bi-scalar and bi-potential 1..2,
  // poroelastic 1..4.
  int lo = 1, hi = 4;
};

// Reads the medium of domain idom from the shared model (cm).
void medium_of(int idom, medium_s& m);

// The medium together with the constants its kernels derive from it
// (speed ratio, 1/(4 pi mu), factors of the static parts), formed once per
// integration of an element instead of at every point.
struct medium_kernels {
  const medium_s& m;
  viscoelastic_medium ve;                 // meaningful for the viscoelastic medium only
  std::optional<poroelastic_medium> pe;  // the poroelastic medium's
  poroelastic_medium::coef_table pe_table;
  explicit medium_kernels(const medium_s& med);
};

// Kernel values at one field point.  u and t are the displacement and full
// traction kernels in rows and columns m.lo..m.hi (entries of the medium
// that are structurally zero, such as the off-diagonal ones of the
// bi-potential medium, are set to zero; other entries are left as they
// were).  For the solid media (viscoelastic and poroelastic) the solid
// block also comes split, when asked for, as
// t(1..3, 1..3) = treg + ts1 + ts2: ts1 the static part proportional to
// dr/dn, ts2 the static tangential part (zero diagonal), treg the rest.
struct kernel_out {
  blk4 u, t;
  mat3c treg, ts1, ts2;
  mat3r ts1r, ts2r;  // work space of the poroelastic split
};

// Which kernels the integration needs: the full kernels only (regular and
// near-singular rules), or with the split of the solid traction kernel
// (singular rules).
enum class kernel_parts { full, split };

// Evaluates the medium's kernels with source point xp, field point xf and
// unit normal vn at the field point (already carrying image and orientation
// signs).  Water: pressure kernel into u(4,4), its normal derivative into
// t(4,4); viscoelastic: the displacement and traction kernels of fundex and
// fundlo from one evaluation of the waves; bi-scalar: sfbiesf into the
// 2 x 2 block; bi-potential: sfpotbi with wave numbers 1 and 3 into (1,1),
// (2,2); any other type (poroelastic): sfnosing, then sfsing.
void eval_kernels(const medium_kernels& mk, const double xp[3], const double xf[3],
                  const vec3r& vn, kernel_out& k, kernel_parts parts);

// As above with the medium's constants formed for this one point, and the
// split of the solid traction kernel always made.
void eval_kernels(const medium_s& m, const double xp[3], const double xf[3], const vec3r& vn,
                  kernel_out& k);

// Adds the kernels times the node weights phi(a), a = 1..nnod, into the
// medium's entries of the element blocks.
void add_kernels(const medium_s& m, const kernel_out& k, const double* phi, int nnod,
                 elem_block& hel, elem_block& gel);

}  // namespace zk
