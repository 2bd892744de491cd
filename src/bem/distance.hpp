// How close a collocation point is to an element or to one of its sides:
// the integration order chosen by distance and the nearest points used to
// place the Telles transformation.
#pragma once

namespace zk {

inline double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void cross3(const double a[3], const double b[3], double c[3]) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// Size of an element: its longest straight side between consecutive
// corners (1, 3, 5, 7 of the quadrilateral, 1, 2, 3 of the triangle).
double longest_corner_side(int nnod, const double* xe, const double* ye, const double* ze);

// Integration order per direction (6, 10 or 20) from the least distance
// between xp and the element's nodes, compared with the longest straight
// side between consecutive corners.
void cal_npg(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze,
             int& npg);

// Nearest point of the element to xp by a grid search over the reference
// element: its natural coordinates (xi, eta), or (L1, L2) on a triangle, and
// d = 2 dmin / Lmax.  Nothing is written for an nnod other than 6 or 9.
void eledistan(int nnod, const double xp[3], const double* xe, const double* ye,
               const double* ze, double& xi, double& eta, double& d);

// Whether xp lies on the element's closed surface, within the distance tol:
// the natural coordinates (xi, eta), or (L1, L2) on a triangle, of the
// element's point there, by Newton's projection onto the surface from the
// nearest point of the grid search.  A point within 1e-6 in natural
// coordinates of a side is put on the side exactly.
bool point_on_element(int nnod, const double xp[3], const double* xe, const double* ye,
                      const double* ze, double tol, double& xi, double& eta);

// Position and tangents of the element at (xi, eta): r = x - xp, a = dx/dxi,
// b = dx/deta (dx/dL1, dx/dL2 on a triangle).
void position_and_tangents(int nnod, const double xp[3], const double* xe, const double* ye,
                           const double* ze, double xi, double eta, double r[3], double a[3], double b[3]);

// A side of the element as a straight line of its natural coordinates, at
// parameter t in [0, 1] from one corner to the next: (xi0 + t dxi,
// eta0 + t deta).
struct side_line {
  double xi0, eta0, dxi, deta;
};
// The sides of the element in the order of its corners; returns their
// number (4 on the quadrilateral, 3 on the triangle).
int element_sides(int nnod, side_line sides[4]);

// Whether xp lies over or under the element: the foot of its normal on the
// element's surface, found by Newton's projection from (xi, eta), falls
// inside the closed element (within 1e-6 in natural coordinates).  (xi,
// eta) come back as the foot's natural coordinates ((L1, L2) on a
// triangle).
bool normal_foot(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze,
                 double& xi, double& eta);

// The point of the element nearest to xp, its natural coordinates ((L1, L2)
// on a triangle) refined from a start near it (the grid search's) by
// Newton's projection onto the surface, or along the nearest side when the
// projection falls outside the element; returns the distance.
double foot_on_element(int nnod, const double xp[3], const double* xe, const double* ye,
                       const double* ze, double& xi, double& eta);

// The point of the element nearest to xp wherever xp lies: the foot of its
// normal on the element where there is one inside it, else the nearest
// point of the element's sides, each found by Newton's method along the
// side from its nearest of 41 samples.  A point beside a curved element,
// in its own surface, has no foot inside it but may draw the projection of
// foot_on_element there; this search looks at both.  Natural coordinates
// ((L1, L2) on a triangle) come back in xi, eta; returns the distance.
double nearest_on_element(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze,
                          double& xi, double& eta);

// The distance from xp to the nearest point of the element's sides.
double distance_to_sides(int nnod, const double xp[3], const double* xe, const double* ye, const double* ze);

// A box that holds the element: that of its Bernstein control points,
// whose convex hull holds the quadratic surface.
void element_box(int nnod, const double* xe, const double* ye, const double* ze, double lo[3], double hi[3]);
// The distance from xp to the box: no point of the element is nearer.
double distance_to_box(const double lo[3], const double hi[3], const double xp[3]);

// Nearest sample point of one quadratic side (start, middle, end node
// coordinates xs, ys, zs) to (xc, yc, zc): its parameter xibar and the
// distance divided by the chord between the end nodes.  itipo 9: parameter
// on [-1, 1]; itipo 6: on [0, 1]; any other value writes nothing.
void contdistan(int itipo, const double xs[3], const double ys[3], const double zs[3], double xc,
                double yc, double zc, double& xibar, double& d);

}  // namespace zk
