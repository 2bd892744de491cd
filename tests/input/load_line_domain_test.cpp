// Load-line nodes against the boundary of their domain: a node outside its
// domain, and an end flagged as lying on a boundary element that lies
// inside the domain instead, stop the run after reading, naming the line
// and the node; nodes inside the domain or on its boundary (within the
// tolerance of coincident points) pass.
//
// The decks: pile_in_mesh.dat, one pile at (0.2, 0.2) from z = -8 to -0.5
// (nodes 101 to 105) under a flat triangle of the free surface z = 0
// (normal up, out of the soil), quarter model; and two strata, the upper
// one 4 deep, with a pile in each coupled at their interface.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "input/input_helpers.hpp"
#include "system/pile_ground.hpp"

namespace zk::input_test {
namespace {

std::string pile_in_mesh() { return file_text(data_path("pile_in_mesh.dat")); }

// pile_in_mesh.dat with its end flags, x, y and z records of the pile's
// ends (tip, head) replaced.
std::string pile_deck(const std::string& flags, const std::string& x, const std::string& y, const std::string& z) {
  return replace_line(replace_line(replace_line(replace_line(pile_in_mesh(), 27, flags), 28, x), 29, y), 30, z);
}

// The same mesh carrying a known line load (mode 2) from z0 to z1 at
// (0.2, 0.2), unit vertical load at its five nodes.
std::string known_loads_deck(const std::string& z, const std::string& flags = "0 0 0 0") {
  std::string deck = pile_deck(flags, "0.2 0.2", "0.2 0.2", z);
  deck = replace_line(deck, 23, "2");
  std::string out;
  std::stringstream in(deck);
  std::string l;
  for (int i = 1; std::getline(in, l); ++i) {
    if (i >= 31 && i <= 35) continue;  // pile properties, end conditions, couplings, caps, buildings
    out += l + "\n";
    if (i == 36)  // after the output nodes: the loads
      for (int k = 0; k < 5; ++k) out += "(0,0) (0,0) (1,0)\n";
  }
  return out;
}

std::string outside(int line, int node) {
  return "ERROR #3 EN DEFINICION LINEA DE CARGA " + I(line) + " NODO " + I(node) + " FUERA DE SU DOMINIO";
}
std::string unflagged_on_surface(int line, int node) {
  return "ERROR #5 EN DEFINICION LINEA DE CARGA " + I(line) + " NODO " + I(node) +
         " SOBRE UN ELEMENTO DE CONTORNO SIN MARCAR: MARQUELO O ENTIERRELO";
}
std::string flagged_inside(int line, int node) {
  return "ERROR #4 EN DEFINICION LINEA DE CARGA " + I(line) + " NODO " + I(node) +
         " MARCADO SOBRE UN ELEMENTO DE CONTORNO Y DENTRO DE SU DOMINIO";
}

void expect_stop(const std::string& text, const std::string& message) {
  const std::string path = temp_input(text);
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        read_uncaptured(path);
      },
      testing::ExitedWithCode(1), lit(" " + message + "\n"));
  std::remove(path.c_str());
}

// Two strata of one medium, the interface 4 below the surface (each meshed
// with the 49 nodes of 3 x 3 elements); line 1 (nodes 99 to 103) in the
// upper stratum from `upper_tip` to `upper_head` (z), line 2 (nodes 104
// to 108) in the lower one from -9 to `lower_head`, coupled to line 1
// when the two meet.
constexpr int kUpperTip = 99, kLowerHead = 108;
std::string two_strata(double upper_tip, double upper_head, double lower_head, bool upper_tip_clamped = false) {
  constexpr double kInterface = 4.0;
  test::ground_model g;
  const test::mesh_t surface = test::flat_square(3.0, 3);
  g.mesh = surface;
  test::append_lowered(g.mesh, surface, kInterface);
  g.domains = {{}, {}};
  g.domain_contours = {{1, -2}, {2}};  // each domain's normals point out of it
  g.contour_types = {22, 7};
  auto upper = test::pile_between(kUpperTip, kUpperTip + 4, {1.1, 0.7, upper_tip}, {1.1, 0.7, upper_head});
  auto lower = test::pile_between(kLowerHead - 4, kLowerHead, {1.1, 0.7, -9.0}, {1.1, 0.7, lower_head});
  if (upper_tip_clamped) upper.tip_end = test::clamped_end();
  lower.domain = 2;
  g.deck.piles = {upper, lower};
  if (upper_tip == lower_head) g.deck.couplings = {{kLowerHead, kUpperTip}};
  return test::ground_input(g);
}

// Each deck with the line it stops with, or none when it passes.
TEST(LoadLineDomain, NodesAreJudgedByTheSideOfTheBoundaryTheyLieOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    std::string deck, message;
  } cases[] = {
      {"head half a unit above the surface", pile_deck("0 0 0 0", "0.2 0.2", "0.2 0.2", "-8.0 0.5"), outside(1, 105)},
      {"head flagged as on the surface, 1e-3 above it", pile_deck("0 1 0 0", "0.2 0.2", "0.2 0.2", "-8.0 1e-3"),
       outside(1, 105)},
      {"a pile wholly above the surface: its tip", pile_deck("0 0 0 0", "0.2 0.2", "0.2 0.2", "0.5 2.5"),
       outside(1, 101)},
      // Nodes at z = -2, -1, 0 (on the surface), 1, 2.
      {"an inclined pile through the surface", pile_deck("0 0 0 0", "0.2 0.6", "0.2 0.2", "-2.0 2.0"),
       outside(1, 104)},
      {"a pile on the plane of symmetry x = 0, head above", pile_deck("0 0 0 0", "0.0 0.0", "0.2 0.2", "-8.0 0.01"),
       outside(1, 105)},
      {"head flagged as on the surface, buried", pile_deck("0 1 0 0", "0.2 0.2", "0.2 0.2", "-8.0 -0.01"),
       flagged_inside(1, 105)},
      {"lower pile's head in the upper stratum", two_strata(-4.0, -0.5, -3.5), outside(2, kLowerHead)},
      {"upper pile's tip in the lower stratum", two_strata(-4.5, -0.5, -4.5), outside(1, kUpperTip)},
      {"head flagged, on the surface within the tolerance", pile_deck("0 1 0 0", "0.2 0.2", "0.2 0.2", "-8.0 5e-7"),
       ""},
      // Collocated as a point inside the soil, on the element.
      {"head at grade, not flagged", pile_deck("0 0 0 0", "0.2 0.2", "0.2 0.2", "-8.0 0.0"),
       unflagged_on_surface(1, 105)},
      {"head just below the surface", pile_deck("0 0 0 0", "0.2 0.2", "0.2 0.2", "-8.0 -1e-5"), ""},
      {"a pile on the plane of symmetry x = 0, head below", pile_deck("0 0 0 0", "0.0 0.0", "0.2 0.2", "-8.0 -0.01"),
       ""},
      {"two piles coupled on the interface of two strata", two_strata(-4.0, -0.5, -4.0), ""},
      // Its soil equations at the tip itself, or (clamped, with the tip
      // load on as the reader leaves it here) inside the first element.
      {"a free tip on the interface, not coupled", two_strata(-4.0, -0.5, -6.0), unflagged_on_surface(1, kUpperTip)},
      {"a clamped tip on the interface, not coupled", two_strata(-4.0, -0.5, -6.0, true), ""},
      // Known line loads: nothing is collocated at their nodes.
      {"known loads, the line's end at grade", known_loads_deck("-8.0 0.0"), ""},
      {"known loads, the line's end flagged and buried", known_loads_deck("-8.0 -0.01", "0 1 0 0"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.message.empty()) {
      expect_stop(c.deck, c.message);
      continue;
    }
    const std::string out = read_input_text(c.deck);
    EXPECT_EQ(out.find("ERROR"), std::string::npos);
  }
}

}  // namespace
}  // namespace zk::input_test
