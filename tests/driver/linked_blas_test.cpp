#include <dlfcn.h>
#include <gtest/gtest.h>

#include <complex>
#include <string>

extern "C" {
void zgetrf_(const int*, const int*, std::complex<double>*, const int*, int*, int*);
char* openblas_get_config();
}

// The dense solution must run on the optimised, multithreaded OpenBLAS and
// its LAPACK, not on the reference implementation.
TEST(LinkedLibraries, LuComesFromOpenBlas) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&zgetrf_), &info), 0);
  EXPECT_NE(std::string(info.dli_fname).find("openblas"), std::string::npos) << info.dli_fname;
  EXPECT_NE(std::string(openblas_get_config()).find("OpenBLAS"), std::string::npos);
}
