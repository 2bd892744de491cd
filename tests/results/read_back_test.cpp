// The nodal results read the solution back where the numbering of a model
// read from an input file put each unknown.
#include <gtest/gtest.h>

#include "input/input_helpers.hpp"
#include "results/results.hpp"

namespace zk {
namespace {

// Reads and numbers the model of a data file and gathers a solution whose
// entry k is (k, 0.5).
void read_and_gather(const char* data_file, nodal_results& r) {
  input_test::read_input_file(input_test::data_path(data_file));
  input_test::number_system();
  farray<cplx, 2> bmat, ui_dom;
  bmat.allocate("bmat", cm.ngdl, cm.nhipmax);
  for (int k = 1; k <= cm.ngdl; ++k) bmat(k, cm.nhip) = cplx(k, 0.5);
  ui_dom.allocate("ui_dom", 3 * cm.nnmax, cm.ndom);
  r.allocate(cm.nnmax);
  gather_boundary_nodes(bmat, ui_dom, r);
}

// A free surface (element 1, nodes 1-6) of domain 1 meets domain 2 along an
// interface (element 2, nodes 2, 7, 3, 8, 9, 5).  The free surface is
// numbered first: three unknowns per node from column 1; the interface
// nodes it leaves, 7, 8 and 9, get six unknowns each from column 19.
TEST(ReadBack, FreeSurfaceAndInterfaceOfTwoDomains) {
  nodal_results r;
  read_and_gather("interface_two_domains.dat", r);
  ASSERT_EQ(cm.ngdl, 36);
  for (int n = 1; n <= 6; ++n) {
    const double c = 3.0 * (n - 1) + 1;  // free surface: displacements only
    EXPECT_EQ(r.u1(n), cplx(c, 0.5)) << n;
    EXPECT_EQ(r.u2(n), cplx(c + 1, 0.5)) << n;
    EXPECT_EQ(r.u3(n), cplx(c + 2, 0.5)) << n;
    EXPECT_EQ(r.t1(n), cplx(0.0)) << n;
    EXPECT_EQ(r.t3(n), cplx(0.0)) << n;
  }
  const int interface_nodes[3] = {7, 8, 9};
  for (int i = 0; i < 3; ++i) {
    const int n = interface_nodes[i];
    const double c = 19.0 + 6.0 * i;  // displacements, then tractions
    EXPECT_EQ(r.u1(n), cplx(c, 0.5)) << n;
    EXPECT_EQ(r.u3(n), cplx(c + 2, 0.5)) << n;
    EXPECT_EQ(r.t1(n), cplx(c + 3, 0.5)) << n;
    EXPECT_EQ(r.t2(n), cplx(c + 4, 0.5)) << n;
    EXPECT_EQ(r.t3(n), cplx(c + 5, 0.5)) << n;
  }
}

// A poroelastic boundary with the displacements x, y given (0) and the
// traction z (1 - 2i) and the flux (0) given: each node's four unknowns are
// tx, ty, uz and the pore pressure, in that order from column 4(n - 1) + 1.
TEST(ReadBack, PoroelasticBoundaryByItsCodes) {
  nodal_results r;
  read_and_gather("poro_quad.dat", r);
  ASSERT_EQ(cm.ngdl, 36);
  for (int n = 1; n <= 9; ++n) {
    const double c = 4.0 * (n - 1) + 1;
    EXPECT_EQ(r.t1(n), cplx(c, 0.5)) << n;
    EXPECT_EQ(r.t2(n), cplx(c + 1, 0.5)) << n;
    EXPECT_EQ(r.u3(n), cplx(c + 2, 0.5)) << n;
    EXPECT_EQ(r.tau(n), cplx(c + 3, 0.5)) << n;
    EXPECT_EQ(r.u1(n), cplx(0.0)) << n;
    EXPECT_EQ(r.u2(n), cplx(0.0)) << n;
    EXPECT_EQ(r.t3(n), cplx(1.0, -2.0)) << n;
    EXPECT_EQ(r.un(n), cplx(0.0)) << n;
  }
}

}  // namespace
}  // namespace zk
