// Integration of a medium's kernels over one boundary element for a
// collocation point that is not a node of the element: a plain product
// Gauss rule far from the element (extin) and a Telles-concentrated 20 x 20
// rule close to it (extelldp).  Both overwrite hel and gel completely (node
// slots beyond nnod and entries the medium does not use come back zero),
// read the shared model only through medium_of, and write nothing else.
#pragma once

#include "bem/geometry.hpp"
#include "bem/kernel_dispatch.hpp"

namespace zk {

// Regular integration with the precomputed geometry g of the element's rule
// of npg = 4, 6 or 10 points per direction (normals already oriented and
// mirrored by the caller).
void extin(const medium_s& m, const gp_view& g, const double xp[3], elem_block& hel,
           elem_block& gel, int nnod, int npg);
void extin(int idom, const gp_view& g, const double xp[3], elem_block& hel, elem_block& gel,
           int nnod, int npg);

// Work space of the near-singular integration, owned by the calling thread
// (the geometry at 20 x 20 points, about 50 kB).
struct nearsing_work {
  gauss_geom<20> g;
};

// Near-singular integration: 20 x 20 points gathered about the nearest point
// of the element by the Telles map of each direction, with the normalised
// distance of that point as the map's slope there (1, the plain rule, from
// 0.5 on).  xe, ye, ze: the element as it lies in the image integrated;
// the geometric normal is multiplied by sgim and reversed for an odd iori.
void extelldp(const medium_s& m, const double xp[3], const double* xe, const double* ye,
              const double* ze, elem_block& hel, elem_block& gel, int nnod, double sgim, int iori,
              nearsing_work& work);
void extelldp(int idom, const double xp[3], const double* xe, const double* ye, const double* ze,
              elem_block& hel, elem_block& gel, int nnod, double sgim, int iori,
              nearsing_work& work);

// How a point closer to the element than a tenth of its size is
// integrated: by the gathered 20 x 20 rule, as every near point, or about
// its foot on the element (close_point.hpp), a rule that keeps its
// accuracy at any distance.  The pile's own collocation points take the
// latter: a head just below the free surface lies far closer to the
// element above it than boundary nodes ever do, and the gathered rule
// keeps within 1e-5 of the blocks only from a tenth of the size on.
enum class closest_rule { gathered, about_foot };

// An element integrated at a point off it with the rule its distance calls
// for (cal_npg): the near-singular rule when close, else the regular rule
// of geom of 4, 6 or 10 points per direction (always 4 in water).
void integrate_off_element(const medium_s& m, elem_geom& geom, const double xp[3], const double* xe,
                           const double* ye, const double* ze, elem_block& hel, elem_block& gel, int nnod,
                           double sgim, int iori, nearsing_work& work,
                           closest_rule closest = closest_rule::gathered);

}  // namespace zk
