// Contour types against the media of the domains they bound, read from a
// one-triangle deck: every boundary type on every medium, every interface
// on each pair of media.  A type that does not fit stops the reader
// (status 1) naming the contour, its type and the media; a type that fits
// is read and numbered with the equations of its media.  Nodes shared by
// contours that do not fit them are refused all in one run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input.hpp"
#include "input/input_detail.hpp"
#include "input/input_helpers.hpp"

namespace zk::input_test {
namespace {

// Medium-type code, medium records and equations per node of each medium
// (1 poroelastic, 2 viscoelastic, 3 water, 4 and 5 the two scalar-field
// media, which take the poroelastic data).
struct medium {
  int ktdom;
  const char* name;
  int equations;
  std::string records(int d) const {
    const std::string n = std::to_string(d);
    switch (ktdom) {
      case 2: return n + " 0\n" + n + " 1.0E8 0.25 0.05 2000.0 0\n";
      case 3: return n + " 0\n" + n + " 1000.0 1500.0 -15.0 2.5\n";
      default: return n + " 1.0E7 0.3 0.02 2000.0 1000.0 100.0 0.25 1.0E9 2.0E8 3.0E8\n";
    }
  }
};
const medium kMedia[] = {{1, "POROELASTICO", 4},
                         {2, "VISCOELASTICO", 3},
                         {3, "AGUA", 1},
                         {4, "BIESCALAR", 2},
                         {5, "BIPOTENCIAL", 2}};

// The boundary-value records a contour type reads (codes 0, values 0).
std::string boundary_values(int icon) {
  const int records = (icon == 12) ? 3 : (icon == 11 || icon == 13 || icon == 14 || icon == 15) ? 4 : 0;
  std::string s;
  for (int k = 0; k < records; ++k) s += "1 0 (0.0,0.0)\n";
  return s;
}

// One triangle, contour 1 of type `icon`, listed by the domains of the
// given media in order (domain 1 with its normals, domain 2 reversed).
std::string deck(int icon, const std::vector<medium>& domains) {
  const int ndom = static_cast<int>(domains.size());
  std::string t = std::to_string(ndom) + " 1 1.0\n0.5\n";
  for (int d = 1; d <= ndom; ++d) t += std::to_string(d) + " " + std::to_string(domains[d - 1].ktdom) + "\n";
  for (int d = 1; d <= ndom; ++d) t += domains[d - 1].records(d);
  t += "6 6\n1 0.0 0.0 0.0\n2 1.0 0.0 0.0\n3 0.0 1.0 0.0\n4 0.5 0.0 0.0\n5 0.5 0.5 0.0\n6 0.0 0.5 0.0\n";
  t += "1 1\n1 6 1 2 3 4 5 6\n1 1 1\n1 1 1 1\n1 1 1\n";
  if (ndom == 2) t += "2 1 -1\n";
  t += "1 " + std::to_string(icon) + "\n" + boundary_values(icon);
  t += "1.0 -1.0 1.0 1.0\n-1.0 1.0 1.0 1.0\n0\n0\n0\n-1\n0\n";
  return t;
}

// The text the reader prints for the contour, written by hand: an
// integer item is a blank and the value right-aligned in 11.
std::string refusal(int icon, const std::vector<medium>& domains, bool interface) {
  auto item = [](int v) { return " " + I(v); };
  std::string s = " ERROR EN FICHERO DE ENTRADA, TIPO DE CONTORNO: CONTORNO =" + item(1) + " ICON =" + item(icon);
  if (domains.size() == 2)
    return s + " NO ADMITE LOS MEDIOS " + domains[0].name + " Y " + domains[1].name + " DE LOS DOMINIOS" + item(1) +
           " Y" + item(2) + "\n";
  s += std::string(" NO ADMITE EL MEDIO ") + domains[0].name + " DEL DOMINIO" + item(1);
  return s + (interface ? " SIN DOMINIO EN EL LADO 2\n" : "\n");
}

void expect_refused(int icon, const std::vector<medium>& domains, bool interface) {
  const std::string path = temp_input(deck(icon, domains));
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        read_uncaptured(path);
      },
      testing::ExitedWithCode(1), lit(refusal(icon, domains, interface)));
  std::remove(path.c_str());
}

// Read and numbered: the six nodes carry the equations of every side.
void expect_accepted(int icon, const std::vector<medium>& domains) {
  read_input_text(deck(icon, domains));
  number_system();
  int equations = 0;
  for (const medium& m : domains) equations += m.equations;
  EXPECT_EQ(cm.ngdl, 6 * equations);
}

TEST(ContourMedia, BoundaryTypesFitTheMediumOfTheirDomainOnly) {
  struct boundary {
    int icon, ktdom;
  };
  const boundary types[] = {{11, 1}, {21, 1}, {31, 1}, {12, 2}, {22, 2}, {32, 2},
                            {33, 2}, {13, 3}, {14, 4}, {15, 5}};
  for (const boundary& b : types)
    for (const medium& m : kMedia) {
      SCOPED_TRACE("icon " + std::to_string(b.icon) + " medium " + m.name);
      if (m.ktdom == b.ktdom)
        expect_accepted(b.icon, {m});
      else
        expect_refused(b.icon, {m}, false);
    }
  // A boundary bounds one domain: a second domain behind it has no
  // equations of its own there.
  expect_refused(22, {kMedia[1], kMedia[1]}, false);
}

const medium& of(int ktdom) { return kMedia[ktdom - 1]; }

// A medium that is neither of two.
int foreign_to(int a, int b) {
  int m = 1;
  while (m == a || m == b) ++m;
  return m;
}

TEST(ContourMedia, InterfacesJoinTheirTwoMediaOnEitherSide) {
  struct interface {
    int icon, a, b;  // the two media (ktdom)
  };
  const interface types[] = {{4, 1, 2}, {5, 1, 2}, {6, 1, 1},  {7, 2, 2},  {8, 2, 3},
                             {9, 1, 3}, {20, 3, 3}, {40, 4, 3}, {50, 4, 2}, {70, 5, 3}, {80, 5, 2}};
  for (const interface& t : types) {
    SCOPED_TRACE("icon " + std::to_string(t.icon));
    // Every pair of sides, a missing side 2 included.
    for (int m1 = 1; m1 <= 5; ++m1)
      for (int m2 = 0; m2 <= 5; ++m2)
        EXPECT_EQ(input_detail::contour_media_fit(t.icon, m1, m2), (m1 == t.a && m2 == t.b) || (m1 == t.b && m2 == t.a))
            << "sides " << m1 << ", " << m2;
    expect_accepted(t.icon, {of(t.a), of(t.b)});
    expect_accepted(t.icon, {of(t.b), of(t.a)});
    // Side 1 foreign to the type; side 2 repeating side 1's medium where
    // the type joins two (each side then is one of its media, the pair is
    // not), foreign to it where it joins one.
    expect_refused(t.icon, {of(foreign_to(t.a, t.b)), of(t.b)}, true);
    expect_refused(t.icon, {of(t.a), of(t.a == t.b ? foreign_to(t.a, t.b) : t.a)}, true);
  }
  // An interface listed by one domain only.
  expect_refused(7, {kMedia[1]}, true);
}

// Three triangles of two viscoelastic domains: a free surface (contour 1,
// nodes 1 to 6) in domain 1, an interface (contour 2: 2 7 3 8 9 5) sharing
// nodes 2, 3 and 5 with it, and a free surface (contour 3: 7 10 3 11 12 9)
// in domain 2 sharing nodes 7, 3 and 9 with the interface.
std::string three_triangle_deck(const std::string& domain1, const std::string& domain2) {
  std::string t = "2 1 10.0\n0.25\n1 2\n2 2\n1 0\n1 1.0E8 0.25 0.05 2000.0 0\n2 0\n2 4.0E8 0.25 0.05 2500.0 0\n";
  t += "12 12\n1 0.0 0.0 0.0\n2 1.0 0.0 0.0\n3 0.0 1.0 0.0\n4 0.5 0.0 0.0\n5 0.5 0.5 0.0\n6 0.0 0.5 0.0\n";
  t += "7 1.0 1.0 0.0\n8 1.0 0.5 0.0\n9 0.5 1.0 0.0\n10 0.5 2.0 0.0\n11 0.75 1.5 0.0\n12 0.25 1.5 0.0\n";
  t += "3 3\n1 6 1 2 3 4 5 6\n2 6 2 7 3 8 9 5\n3 6 7 10 3 11 12 9\n";
  t += "3 3 3\n1 1 1 1\n2 1 2 2\n3 1 3 3\n" + domain1 + "\n" + domain2 + "\n1 22\n2 7\n3 22\n";
  t += "1.0 -1.0 1.0 1.0\n-1.0 1.0 1.0 1.0\n0\n0\n0\n0\n0\n";
  return t;
}

// Each domain lists its free surface first.  Domain 1's surface numbers
// nodes 2, 3 and 5, where the interface writes six unknowns; domain 2
// writes the equations of nodes 7 and 9, which the interface numbered,
// through its surface in the rows of domain 1.  One run names the five
// nodes, each with the first reason found for it, and stops once before
// the numbering; listing the interface first, as each line says, makes
// the deck read and numbered.
TEST(SharedNodes, EveryRefusedNodeIsNamedInOneRun) {
  auto item = [](int v) { return " " + I(v); };
  const std::string head = " ERROR EN FICHERO DE ENTRADA, NODO COMPARTIDO: NODO =";
  const std::string first = " SOLUCION: LISTE LA INTERFAZ LA PRIMERA EN CADA DOMINIO\n";
  std::string lines;
  for (int node : {2, 3, 5})
    lines += head + item(node) + " CONTORNO =" + item(1) + " ICON =" + item(22) + " Y CONTORNO =" + item(2) +
             " ICON =" + item(7) + " NO LE DAN LAS MISMAS INCOGNITAS" + first;
  for (int node : {7, 9})
    lines += head + item(node) + " CONTORNO =" + item(2) + " ICON =" + item(7) + " Y CONTORNO =" + item(3) +
             " ICON =" + item(22) + " NO LE DAN FILAS PROPIAS AL DOMINIO" + item(2) + first;
  const std::string path = temp_input(three_triangle_deck("1 2 1 2", "2 2 3 -2"));
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        read_uncaptured(path);
        check_shared_nodes();
        std::exit(0);
      },
      testing::ExitedWithCode(1), lit(lines));
  std::remove(path.c_str());

  read_input_text(three_triangle_deck("1 2 2 1", "2 2 -2 3"));
  check_shared_nodes();
  number_system();
  EXPECT_EQ(cm.ngdl, 12 * 3 + 6 * 3);  // every node's displacements, the interface's tractions too
}

}  // namespace
}  // namespace zk::input_test
