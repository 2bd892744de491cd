/*
 * Checks the index order, bounds and allocation failures of farray, and the accuracy of the
 * trigonometric functions that work in degrees. Both allocation failures must end the process with
 * status 1 and a fixed message, so they run as death tests.
 */
#include <gtest/gtest.h>

#include "model/dtrigfund.hpp"
#include "model/stcomun_s.hpp"

namespace zk {

TEST(Farray, OneBasedColumnMajorAndZeroFilled) {
  farray<int, 3> a;
  a.allocate("a", 2, 3, 4);
  EXPECT_EQ(a.size(), 24);
  for (int k = 1; k <= 4; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 2; ++i) EXPECT_EQ(a(i, j, k), 0);
  a(2, 1, 1) = 7;
  a(1, 2, 1) = 8;
  a(1, 1, 2) = 9;
  // With extents 2, 3, 4 the offset is (i-1) + 2(j-1) + 6(k-1), which gives 1, 2 and 6.
  EXPECT_EQ(a.data()[1], 7);
  EXPECT_EQ(a.data()[2], 8);
  EXPECT_EQ(a.data()[6], 9);
  EXPECT_TRUE(a.in_bounds(2, 3, 4));
  EXPECT_FALSE(a.in_bounds(3, 1, 1));
  EXPECT_FALSE(a.in_bounds(0, 1, 1));
}

TEST(Farray, EmptyExtentGivesValidEmptyAllocation) {
  farray<double, 2> a;
  a.allocate("a", 0, -3);
  EXPECT_TRUE(a.allocated());
  EXPECT_EQ(a.size(), 0);
}

TEST(FarrayDeath, SecondAllocationNamesTheArray) {
  auto twice = [] {
    farray<double, 1> angtheta;
    angtheta.allocate("angtheta", 3);
    angtheta.allocate("angtheta", 3);
  };
  EXPECT_EXIT(twice(), testing::ExitedWithCode(1), "Attempting to allocate already allocated variable 'angtheta'");
}

TEST(FarrayDeath, ByteCountOverflow) {
  auto huge = [] {
    farray<cplx, 2> amat;
    // The 2^62 elements still fit in 64 bits; only the 16 bytes per element push the size to 2^66.
    amat.allocate("amat", std::int64_t{1} << 31, std::int64_t{1} << 31);
  };
  EXPECT_EXIT(huge(), testing::ExitedWithCode(1), "Integer overflow when calculating the amount of memory to allocate");
}

TEST(Dtrigfund, DegreeFunctions) {
  EXPECT_EQ(datand(1.0), 45.0);
  EXPECT_NEAR(dsind(30.0), 0.5, 1e-16);
  // Pi/2 is not exact in double, so the cosine keeps a tiny remainder that must not be rounded to
  // zero.
  EXPECT_NE(dcosd(90.0), 0.0);
  EXPECT_NEAR(dcosd(90.0), 6.123233995736766e-17, 1e-30);
  EXPECT_NEAR(dtand(45.0), 1.0, 1e-15);
}

}  // namespace zk
