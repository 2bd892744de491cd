// The three-node pile element in its local axes (axis z along the pile,
// first node at z = 0, third node at z = L, middle node at L/2).
//
// Degrees of freedom: ux, uy, uz, dux/dz, duy/dz at the first node; ux, uy,
// uz at the middle node; ux, uy, uz, dux/dz, duy/dz at the third node.  The
// two slopes have the same sign in both bending planes, so the x-z and y-z
// planes share one set of coefficients.  Bending uses the quartic shape
// functions of the five parameters (w1, w1', w2, w3, w3'), the axial
// displacement and the nine soil-pile tractions the quadratic Lagrange
// functions of the three nodes.  The matrices below are the exact
// integrals of these shape functions, as closed-form coefficients:
//   ak = int EI N''^T N'' dz + int EA Na'^T Na' dz
//   am = int m N^T N dz          (translational inertia only)
//   aq = int N^T Na dz           (work-equivalent forces of the tractions)
#include "system/piles.hpp"

namespace zk {

namespace {

// Degrees of freedom of the bending parameters (w first, slope first,
// w middle, w third, slope third) in the x-z and y-z planes, and of the
// axial displacement at the three nodes.
constexpr int kBendX[5] = {1, 4, 6, 9, 12};
constexpr int kBendY[5] = {2, 5, 7, 10, 13};
constexpr int kAxial[3] = {3, 8, 11};
// Traction columns (first, middle, third node) of qx, qy, qz.
constexpr int kTracX[3] = {1, 4, 7};
constexpr int kTracY[3] = {2, 5, 8};
constexpr int kTracZ[3] = {3, 6, 9};

// Places the upper triangle of a bending block in both planes, and of an
// axial block, then fills the lower triangle by symmetry.
void place_symmetric(mat13& a, const double bend[5][5], const double axial[3][3]) {
  a.zero();
  for (int i = 0; i < 5; ++i)
    for (int j = i; j < 5; ++j) {
      a(kBendX[i], kBendX[j]) = bend[i][j];
      a(kBendY[i], kBendY[j]) = bend[i][j];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) a(kAxial[i], kAxial[j]) = axial[i][j];
  for (int j = 1; j <= 13; ++j)
    for (int i = j + 1; i <= 13; ++i) a(i, j) = a(j, i);
}

}  // namespace

void matrizk(double xl, mat13& ak, int il) {
  const double e = cm.fmodulok(il), fi = cm.finercia(il), fa = cm.farea(il);
  const double l1 = xl, l2 = xl * xl, l3 = xl * xl * xl;
  // Translation-translation, translation-slope and slope-slope terms
  // scale with EI/L^3, EI/L^2 and EI/L.
  auto t = [&](double num) { return num * e * fi / (5.0 * l3); };
  auto m = [&](double num) { return num * e * fi / (5.0 * l2); };
  auto s = [&](double num) { return num * e * fi / (5.0 * l1); };
  const double bend[5][5] = {
      {t(316.0), m(94.0), t(-512.0), t(196.0), m(-34.0)},
      {0.0, s(36.0), m(-128.0), m(34.0), s(-6.0)},
      {0.0, 0.0, t(1024.0), t(-512.0), m(128.0)},
      {0.0, 0.0, 0.0, t(316.0), m(-94.0)},
      {0.0, 0.0, 0.0, 0.0, s(36.0)},
  };
  auto a = [&](double num) { return num * e * fa / (3.0 * l1); };
  const double axial[3][3] = {
      {a(7.0), a(-8.0), a(1.0)},
      {0.0, a(16.0), a(-8.0)},
      {0.0, 0.0, a(7.0)},
  };
  place_symmetric(ak, bend, axial);
}

void matrizm(double xl, mat13& am, int il) {
  const double fm = cm.fmasadis(il);
  const double l1 = xl, l2 = xl * xl, l3 = xl * xl * xl;
  auto c1 = [&](double num, double den) { return num * fm * l1 / den; };
  auto c2 = [&](double num, double den) { return num * fm * l2 / den; };
  auto c3 = [&](double num, double den) { return num * fm * l3 / den; };
  const double bend[5][5] = {
      {c1(13.0, 63.0), c2(1.0, 63.0), c1(4.0, 63.0), c1(-23.0, 630.0), c2(1.0, 180.0)},
      {0.0, c3(1.0, 630.0), c2(2.0, 315.0), c2(-1.0, 180.0), c3(1.0, 1260.0)},
      {0.0, 0.0, c1(128.0, 315.0), c1(4.0, 63.0), c2(-2.0, 315.0)},
      {0.0, 0.0, 0.0, c1(13.0, 63.0), c2(-1.0, 63.0)},
      {0.0, 0.0, 0.0, 0.0, c3(1.0, 630.0)},
  };
  const double axial[3][3] = {
      {c1(2.0, 15.0), c1(1.0, 15.0), c1(-1.0, 30.0)},
      {0.0, c1(8.0, 15.0), c1(1.0, 15.0)},
      {0.0, 0.0, c1(2.0, 15.0)},
  };
  place_symmetric(am, bend, axial);
}

void matrizq(double xl, mat13x9& aq) {
  const double l1 = xl, l2 = xl * xl;
  auto c1 = [&](double num, double den) { return num * l1 / den; };
  auto c2 = [&](double num, double den) { return num * l2 / den; };
  // Rows: w first, slope first, w middle, w third, slope third; columns:
  // the traction of the same plane at the first, middle and third node.
  const double bend[5][3] = {
      {c1(23.0, 140.0), c1(11.0, 105.0), c1(-1.0, 28.0)},
      {c2(1.0, 84.0), c2(1.0, 105.0), c2(-1.0, 210.0)},
      {c1(4.0, 105.0), c1(16.0, 35.0), c1(4.0, 105.0)},
      {c1(-1.0, 28.0), c1(11.0, 105.0), c1(23.0, 140.0)},
      {c2(1.0, 210.0), c2(-1.0, 105.0), c2(-1.0, 84.0)},
  };
  const double axial[3][3] = {
      {c1(2.0, 15.0), c1(1.0, 15.0), c1(-1.0, 30.0)},
      {c1(1.0, 15.0), c1(8.0, 15.0), c1(1.0, 15.0)},
      {c1(-1.0, 30.0), c1(1.0, 15.0), c1(2.0, 15.0)},
  };
  aq.zero();
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j) {
      aq(kBendX[i], kTracX[j]) = bend[i][j];
      aq(kBendY[i], kTracY[j]) = bend[i][j];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) aq(kAxial[i], kTracZ[j]) = axial[i][j];
}

}  // namespace zk
