// Sign factors of the symmetry images, against the hand table.
#include <gtest/gtest.h>

#include <cmath>

#include "bem/simetria.hpp"
#include "model/tolerances.hpp"

namespace zk {
namespace {

TEST(Simetria, HandTableForNodesOnNeitherOneOrBothPlanes) {
  fmat<double, 2, 4> alfa;
  const double row_y[4] = {1, -1, 1, 1};   // mirror in y = 0
  const double row_x[4] = {-1, 1, 1, -1};  // mirror in x = 0
  for (int j = 1; j <= 4; ++j) {
    alfa(1, j) = row_y[j - 1];
    alfa(2, j) = row_x[j - 1];
  }
  const double tol = static_cast<double>(1e-6f);
  // Nodes: off both planes, on x = 0, on y = 0, on both, |x| exactly at the
  // tolerance (off the plane), |y| just inside it (on the plane).
  const double xe[6] = {2, 0, -2, 0, tol, 5};
  const double ye[6] = {3, 3, 0, -0.0, 4, -std::nextafter(tol, 0.0)};
  struct row {
    int isim, node;
    double f[4];
  } rows[] = {
      {1, 1, {1, 1, 1, 1}},     {1, 4, {1, 1, 1, 1}},
      {2, 1, {-1, 1, 1, -1}},   {3, 1, {-1, -1, 1, -1}},  {4, 1, {1, -1, 1, 1}},
      {2, 2, {1, 1, 1, 1}},     {3, 2, {1, -1, 1, 1}},    {4, 2, {1, -1, 1, 1}},
      {2, 3, {-1, 1, 1, -1}},   {3, 3, {-1, 1, 1, -1}},   {4, 3, {1, 1, 1, 1}},
      {2, 4, {1, 1, 1, 1}},     {3, 4, {1, 1, 1, 1}},     {4, 4, {1, 1, 1, 1}},
      {2, 5, {-1, 1, 1, -1}},   {3, 5, {-1, -1, 1, -1}},
      {2, 6, {-1, 1, 1, -1}},   {3, 6, {-1, 1, 1, -1}},   {4, 6, {1, 1, 1, 1}},
  };
  for (const row& r : rows) {
    fmat<double, 9, 4> fsim;
    simetria(r.isim, 6, xe, ye, alfa, fsim, kMillionth);
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(fsim(r.node, j), r.f[j - 1]) << "image " << r.isim << " node " << r.node;
  }
  // Rows beyond nnod and images outside 1..4 leave fsim alone.
  fmat<double, 9, 4> fsim;
  for (double& v : fsim.v) v = 7;
  simetria(2, 6, xe, ye, alfa, fsim, kMillionth);
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(fsim(7, j), 7);
  for (double& v : fsim.v) v = 7;
  simetria(5, 6, xe, ye, alfa, fsim, kMillionth);
  simetria(0, 6, xe, ye, alfa, fsim, kMillionth);
  for (double v : fsim.v) EXPECT_EQ(v, 7);
}

}  // namespace
}  // namespace zk
