// Element geometry at Gauss points and nodes against closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "bem/element_cases.hpp"
#include "bem/geometry.hpp"

namespace zk {
namespace {

// Checks one point of an element on a paraboloid patch against the closed
// form of the patch.
void expect_on_patch(const test::paraboloid_patch& pp, double u, double v, double x, double y,
                     double z, const double vn[3], double jac, const char* where) {
  double p[3], n[3], j;
  pp.surface(u, v, p, n, j);
  // The tolerances are at rounding level because quadratic elements reproduce a paraboloid
  // exactly, so there is no discretisation error to allow for. The Jacobian gets ten times more
  // room than the coordinates and normals.
  EXPECT_NEAR(x, p[0], 1e-14) << where;
  EXPECT_NEAR(y, p[1], 1e-14) << where;
  EXPECT_NEAR(z, p[2], 1e-14) << where;
  EXPECT_NEAR(jac, j, 1e-13) << where;
  for (int m = 0; m < 3; ++m) EXPECT_NEAR(vn[m], n[m], 1e-14) << where;
}

using test::paraboloid_patch;

// Both signs of D are needed: normals that always pointed up would pass on the first patch and
// fail on the second.
const paraboloid_patch kPatches[] = {
    {0.3, 0.4, -0.2, 1.1, 0.3, -0.4, 0.9},   // D > 0
    {-0.7, 1.5, 2.0, 0.2, 0.8, 0.7, -0.1},   // D < 0: normal points down
};

TEST(ElementGeometry, QuadrilateralOnParaboloidAtGaussPointsAndNodes) {
  for (const paraboloid_patch& pp : kPatches) {
    double xe[9], ye[9], ze[9], vnod[27];
    pp.nodes(9, xe, ye, ze);
    elem_geom g;
    // One call fills g for all three rules; the loop below only selects views of it.
    etaxjadp(9, xe, ye, ze, g);
    for (int npg : {4, 6, 10}) {
      const gp_view r = g.rule(npg);
      const double* t = quad_element_rule(npg).x;
      for (int i = 0; i < npg; ++i)
        for (int j = 0; j < npg; ++j) {
          // With npg = 4, i = 2 and j = 3 give k = 11. Swapping the loops' roles would compare
          // each value with the wrong point.
          const int k = i * npg + j;  // xi outer, eta inner
          double vn[3] = {r.gnx[k], r.gny[k], r.gnz[k]};
          expect_on_patch(pp, t[i], t[j], r.gx[k], r.gy[k], r.gz[k], vn, r.gj[k], "quad gauss");
          double sum = 0;
          // Shape functions are stored nine to a point, and they must sum to 1 everywhere.
          for (int a = 0; a < 9; ++a) sum += r.gf[9 * k + a];
          EXPECT_NEAR(sum, 1.0, 1e-15);
        }
    }
    etanodo(9, xe, ye, ze, vnod);
    for (int k = 0; k < 9; ++k) {
      // Normals are stored by component: x in slots 0-8, y in 9-17, z in 18-26.
      double vn[3] = {vnod[k], vnod[9 + k], vnod[18 + k]};
      double p[3], n[3], jac;
      // etanodo returns no Jacobian, so the closed-form value is passed back in and only positions
      // and normals are really compared.
      pp.surface(quad9_xi[k], quad9_eta[k], p, n, jac);
      expect_on_patch(pp, quad9_xi[k], quad9_eta[k], xe[k], ye[k], ze[k], vn, jac, "quad node");
    }
  }
}

TEST(ElementGeometry, TriangleOnParaboloidAtGaussPointsAndNodes) {
  for (const paraboloid_patch& pp : kPatches) {
    double xe[6], ye[6], ze[6], vnod[27];
    pp.nodes(6, xe, ye, ze);
    elem_geom g;
    // The marker has to be written before etaxjadp runs, or the check after the rule loop would
    // prove nothing.
    for (double& v : g.c.gf) v = -7;  // slots 7-9 must stay untouched
    etaxjadp(6, xe, ye, ze, g);
    for (int npg : {4, 6, 10}) {
      const gp_view r = g.rule(npg);
      const double *rr = tri_rule_r(npg).x, *ss = tri_rule_s(npg).x;
      for (int i = 0; i < npg; ++i)
        for (int j = 0; j < npg; ++j) {
          // This maps the square onto the triangle: s = 0.5 and r = 0.5 give L1 = 0.5, L2 = 0.25,
          // leaving 0.25 for the third coordinate.
          const int k = i * npg + j;  // L1 = s(j), L2 = r(i) (1 - s(j))
          double vn[3] = {r.gnx[k], r.gny[k], r.gnz[k]};
          expect_on_patch(pp, ss[j], rr[i] * (1 - ss[j]), r.gx[k], r.gy[k], r.gz[k], vn, r.gj[k],
                       "tri gauss");
        }
    }
    // The stride stays 9 for six-node elements, so slots 6-8 of each of the 100 points must still
    // hold the marker.
    for (int k = 0; k < 100; ++k)
      for (int a = 6; a < 9; ++a) EXPECT_EQ(g.c.gf[9 * k + a], -7);
    etanodo(6, xe, ye, ze, vnod);
    for (int k = 0; k < 6; ++k) {
      double vn[3] = {vnod[k], vnod[9 + k], vnod[18 + k]};
      double p[3], n[3], jac;
      pp.surface(tri6_l1[k], tri6_l2[k], p, n, jac);
      expect_on_patch(pp, tri6_l1[k], tri6_l2[k], xe[k], ye[k], ze[k], vn, jac, "tri node");
    }
    // vnod starts uninitialised, so these zeros must come from etanodo itself.
    for (int k = 6; k < 9; ++k)
      for (int m = 0; m < 3; ++m) EXPECT_EQ(vnod[9 * m + k], 0.0);
  }
}

// Each shape function is 1 at its own node and 0 at the others.
TEST(ElementGeometry, ShapeFunctionsInterpolateAtNodes) {
  for (int nnod : {6, 9}) {
    for (int k = 0; k < nnod; ++k) {
      double n[9];
      const double u = nnod == 9 ? quad9_xi[k] : tri6_l1[k];
      const double v = nnod == 9 ? quad9_eta[k] : tri6_l2[k];
      shape_functions(nnod, u, v, n);
      // The comparison is exact, with no tolerance. A failure prints the three indices run
      // together: 932 means nnod 9, k 3, a 2.
      for (int a = 0; a < nnod; ++a) EXPECT_EQ(n[a], a == k ? 1.0 : 0.0) << nnod << k << a;
    }
  }
}

// Listing a triangle's corners in the order 2, 1, 3 reverses every normal
// and keeps the Jacobian.
TEST(ElementGeometry, ReversedNodeOrderReversesNormals) {
  const double x[6] = {1, 0, 0, 0.5, 0, 0.5}, y[6] = {0, 1, 0, 0.5, 0.5, 0};
  // The mid-side heights are off the straight edges (0.3 against a mean of 0.15), so the element
  // is curved and its normals differ from node to node.
  const double z[6] = {0.1, 0.2, 0.0, 0.3, 0.05, 0.02};
  const int perm[6] = {1, 0, 2, 3, 5, 4};  // 2, 1, 3, then mid-sides 1-2, 1-3, 3-2
  double xr[6], yr[6], zr[6];
  for (int k = 0; k < 6; ++k) {
    xr[k] = x[perm[k]];
    yr[k] = y[perm[k]];
    zr[k] = z[perm[k]];
  }
  double vn[27], vr[27];
  etanodo(6, x, y, z, vn);
  etanodo(6, xr, yr, zr, vr);
  // Node k of the reversed element is node perm[k] of the original, so both sides refer to the
  // same physical node.
  for (int k = 0; k < 6; ++k)
    for (int m = 0; m < 3; ++m) EXPECT_NEAR(vr[9 * m + k], -vn[9 * m + perm[k]], 1e-15);
  double n[9], p1[3], p2[3], n1[3], n2[3], j1, j2;
  element_point(6, x, y, z, 0.3, 0.2, n, p1, n1, j1);
  // Swapping corners 1 and 2 swaps L1 and L2, while the third coordinate stays 0.5.
  element_point(6, xr, yr, zr, 0.2, 0.3, n, p2, n2, j2);  // the same point
  EXPECT_NEAR(j1, j2, 1e-15);
  for (int m = 0; m < 3; ++m) {
    EXPECT_NEAR(p1[m], p2[m], 1e-15);
    EXPECT_NEAR(n1[m], -n2[m], 1e-15);
  }
}

}  // namespace
}  // namespace zk
