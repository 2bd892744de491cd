// Whole runs of load lines in media that cannot hold them and of pile ends
// flagged on a boundary-mesh node where no such node can be: each stops
// after reading, before the numbering, with status 1 and one line naming
// the load line and the medium of its domain or the flag and its value.
// The same decks with a viscoelastic domain (an equivalent solid among
// them) and with the flags at 0 run to the end.
//
// The ground: a quarter of flat surface z = 0, one element of 2 x 2
// (nodes 1 to 9); the load line, a pile or a known line load, at
// (0.3, 0.3) from z = -2 to -0.5 on nodes 10 to 14.
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "system/pile_decks.hpp"
#include "system/run_files.hpp"

namespace zk {
namespace {

constexpr int kTip = 10, kHead = 14;

// Medium-type and medium records of domain d and the type of its surface
// (the scalar-field media and the equivalent solid take the poroelastic
// constants).
struct medium {
  const char* name;
  int ktdom, itipo;  // itipo: solid or water kind, -1 when the medium has none
  int surface;
  std::string type_record(int d) const { return std::to_string(d) + " " + std::to_string(ktdom) + "\n"; }
  std::string records(int d) const {
    const std::string n = std::to_string(d);
    std::string s = itipo >= 0 ? n + " " + std::to_string(itipo) + "\n" : "";
    if (ktdom == 3) return s + n + " 1000.0 1500.0 -15.0 2.5\n";
    if (ktdom == 2 && itipo == 0) return s + n + " 1.0 0.25 0.05 1.0 0\n";
    return s + n + " 1.0E7 0.3 0.02 2000.0 1000.0 100.0 0.25 1.0E9 2.0E8 3.0E8\n";
  }
};
const medium kPoroelastic{"POROELASTICO", 1, -1, 21};
const medium kViscoelastic{"VISCOELASTICO", 2, 0, 22};
const medium kEquivalentSolid{"VISCOELASTICO", 2, 3, 22};
const medium kWater{"AGUA", 3, 0, 13};
const medium kCoupledFields{"BIESCALAR", 4, -1, 14};
const medium kUncoupledFields{"BIPOTENCIAL", 5, -1, 15};

// The pile's records, with its end flags nncs, nencs, nncsi, nencsi.
std::string pile(std::array<int, 4> flags = {}) {
  test::pile_deck deck;
  deck.piles = {test::pile_between(kTip, kHead, {0.3, 0.3, -2.0}, {0.3, 0.3, -0.5})};
  deck.piles[0].end_flags = flags;
  return test::load_line_records(deck);
}

// A known line load (mode 2, or 4 without internal collocation points).
std::string known_load(int mode) {
  std::ostringstream f;
  f << mode << "\n1 1\n1 1\n" << kTip << " " << kHead << "\n0 0 0 0\n0.3 0.3\n0.3 0.3\n-2.0 -0.5\n";
  if (mode == 4) f << "0\n";
  return f.str();
}
std::string unit_vertical_loads() {
  std::string s;
  for (int n = kTip; n <= kHead; ++n) s += "(0,0) (0,0) (1,0)\n";
  return s;
}

const test::mesh_t kSurface = test::flat_square(2.0, 1);

std::string ground(const medium& m, const std::string& load_lines) {
  test::model_desc d;
  d.media = m.type_record(1) + m.records(1);
  d.contour_types = {m.surface};
  // Types 13 to 15 read four boundary values: tractions, all zero.
  if (m.surface != 21 && m.surface != 22)
    d.contour_values = {std::vector<std::pair<int, std::complex<double>>>(4, {1, 0.0})};
  d.nnmax = kHead;
  d.load_lines = load_lines;
  if (load_lines.front() != '1') d.loads = unit_vertical_loads();
  return test::model_input(kSurface, d);
}

// Two strata, the interface 4 deep (type 4, impermeable): a viscoelastic
// one above with a pile on nodes 19 to 23, a poroelastic one below with a
// pile on nodes 24 to 28.
std::string two_strata() {
  test::mesh_t mesh = kSurface;
  test::append_lowered(mesh, kSurface, 4.0);
  test::model_desc d;
  d.media = kViscoelastic.type_record(1) + kPoroelastic.type_record(2) + kViscoelastic.records(1) +
            kPoroelastic.records(2);
  d.domains = {{1, -2}, {2}};
  d.contour_types = {22, 4};
  d.nnmax = 28;
  test::pile_deck deck;
  auto lower = test::pile_between(24, 28, {0.3, 0.3, -8.0}, {0.3, 0.3, -5.0});
  lower.domain = 2;
  deck.piles = {test::pile_between(19, 23, {0.3, 0.3, -3.0}, {0.3, 0.3, -0.5}), lower};
  d.load_lines = test::load_line_records(deck, 2);
  return test::model_input(mesh, d);
}

// A cantilever of five nodes without a ground mesh, pushed at its head.
std::string pile_alone(std::array<int, 4> flags) {
  test::pile_deck deck;
  deck.piles = {test::vertical_pile(1, 5, 10.0)};
  deck.piles[0].end_flags = flags;
  deck.piles[0].tip_end = test::clamped_end();
  deck.known_loads = {{}, {}, {}, {}, {1.0, 0.0, 0.0}};
  return test::pile_alone_input({0.5}, 1.0, deck);
}

std::string in_medium(int line, int domain, const medium& m) {
  return " ERROR #6 EN DEFINICION LINEA DE CARGA" + test::free_int(line) + " DOMINIO" + test::free_int(domain) +
         " DE MEDIO " + m.name + ": SOLO UN MEDIO VISCOELASTICO ADMITE LINEAS DE CARGA";
}
std::string without_ground(const char* field, int value) {
  return " ERROR #7 EN DEFINICION LINEA DE CARGA" + test::free_int(1) + " " + field + " =" + test::free_int(value) +
         " SIN TERRENO NO HAY NODOS DE CONTORNO";
}
std::string negative(const char* field, int value) {
  return " ERROR #8 EN DEFINICION LINEA DE CARGA" + test::free_int(1) + " " + field + " =" + test::free_int(value) +
         " NEGATIVO";
}

TEST(LoadLineChecks, LinesOutsideASolidAndImpossibleMeshNodeFlagsAreRefusedBeforeTheNumbering) {
  const struct {
    const char* name;
    std::string deck, message;  // no message: the run ends normally
  } cases[] = {
      {"pile_poroelastic", ground(kPoroelastic, pile()), in_medium(1, 1, kPoroelastic)},
      {"pile_water", ground(kWater, pile()), in_medium(1, 1, kWater)},
      {"pile_coupled_fields", ground(kCoupledFields, pile()), in_medium(1, 1, kCoupledFields)},
      {"pile_uncoupled_fields", ground(kUncoupledFields, pile()), in_medium(1, 1, kUncoupledFields)},
      {"pile_in_the_lower_stratum", two_strata(), in_medium(2, 2, kPoroelastic)},
      {"known_load_poroelastic", ground(kPoroelastic, known_load(2)), in_medium(1, 1, kPoroelastic)},
      {"known_load_with_points_water", ground(kWater, known_load(4)), in_medium(1, 1, kWater)},
      {"pile_viscoelastic", ground(kViscoelastic, pile()), ""},
      {"pile_equivalent_solid", ground(kEquivalentSolid, pile()), ""},
      {"known_load_viscoelastic", ground(kViscoelastic, known_load(2)), ""},
      {"head_flag_negative", ground(kViscoelastic, pile({-1, 0, 0, 0})), negative("NNCS", -1)},
      {"tip_flag_negative", ground(kViscoelastic, pile({0, 0, -2, 0})), negative("NNCSI", -2)},
      {"head_flag_without_ground", pile_alone({1, 0, 0, 0}), without_ground("NNCS", 1)},
      {"tip_flag_without_ground", pile_alone({0, 0, 1, 0}), without_ground("NNCSI", 1)},
      {"negative_head_flag_without_ground", pile_alone({-1, 0, 0, 0}), without_ground("NNCS", -1)},
      {"pile_without_ground", pile_alone({0, 0, 0, 0}), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("load_line_checks_") + c.name;
    if (!c.message.empty()) {
      test::expect_refused_input(c.deck, name, c.message);
      continue;
    }
    const std::string dir = test::scratch_dir(name);
    std::ofstream(dir + "/model.dat") << c.deck;
    const auto r = test::run_solver({"-f", "model.dat"}, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// A head flagged on a mesh node of the ground passes the reader; the
// assembly, which writes no coupling of a pile end to a mesh node, stops
// the run once the line's elements are in.
TEST(LoadLineChecks, AHeadFlaggedOnAMeshNodeStopsInTheAssembly) {
  const std::string dir = test::scratch_dir("load_line_checks_head_on_mesh_node");
  std::ofstream(dir + "/model.dat") << ground(kViscoelastic, pile({1, 0, 0, 0}));
  const auto r = test::run_solver({"-f", "model.dat"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("MAPEANDO SISTEMA"), std::string::npos);
  const auto lines = test::lines_of(r.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], " OJO\xA1\xA1 SE ESCRIBE ECUACION DE ACOPLAMIENTO\xA1");
  EXPECT_EQ(lines.back(), " STOP ZELKORA_SOLVER PORQU PROBABLEMENTE SEA UN ERROR");
}

}  // namespace
}  // namespace zk
