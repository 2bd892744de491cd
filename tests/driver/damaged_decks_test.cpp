// Whole runs of damaged input decks: each ends with its message and the
// status of its kind, never by a signal, and writes no result of the
// frequency it stops in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "system/mesh_builder.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

long count_of(const std::string& text, const std::string& what) {
  long n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// ------------------------------------------- a stop inside the parallel loop

// Two fans of eleven 6-node triangles, each a contour of its own so that
// the threads work on many contours at once, flat in z = 0 on the side
// y >= 0 of the plane of symmetry y = 0, about the nodes (1, 0, 0) and
// (8, 0, 0): with its mirror images each centre has 22 faces, more than
// the free term takes, and the run stops there, inside the parallel loop,
// on whichever thread reaches one of them first.
std::string deck_with_two_bad_free_terms() {
  std::ostringstream nodes, elements;
  nodes.precision(17);
  int n = 0, e = 0;
  auto node = [&](double x, double y) {
    nodes << ++n << " " << x << " " << y << " 0\n";
    return n;
  };
  for (double cx : {1.0, 8.0}) {
    const int centre = node(cx, 0.0);
    std::vector<int> rim, spoke;
    for (int k = 0; k <= 11; ++k) {
      const double a = M_PI * k / 11;
      rim.push_back(node(cx + std::cos(a), k == 0 || k == 11 ? 0.0 : std::sin(a)));
      spoke.push_back(node(cx + 0.5 * std::cos(a), k == 0 || k == 11 ? 0.0 : 0.5 * std::sin(a)));
    }
    for (int k = 0; k < 11; ++k) {
      const double a = M_PI * (k + 0.5) / 11;
      const int arc = node(cx + std::cos(a), std::sin(a));
      // Corners: rim k, rim k + 1, centre; the normal points up.
      elements << ++e << " 6 " << rim[k] << " " << rim[k + 1] << " " << centre << " " << arc << " "
               << spoke[k + 1] << " " << spoke[k] << "\n";
    }
  }
  std::ostringstream deck;
  deck << "1 1 1.0\n0.5\n1 2\n1 0\n1 1.0 0.25 0.05 1.0 0\n" << n << " " << n << "\n" << nodes.str() << e << " " << e
       << "\n" << elements.str() << e << " " << e << " " << e << "\n";
  for (int c = 1; c <= e; ++c) deck << c << " 1 " << c << " " << c << "\n";
  deck << "1 " << e;
  for (int c = 1; c <= e; ++c) deck << " " << c;
  deck << "\n";
  for (int c = 1; c <= e; ++c) deck << c << " 22\n";
  deck << "1 -1 1 1\n0 0 0 0\n0\n0\n0\n1\n1\n0\n";
  return deck.str();
}

TEST(DamagedDeck, FreeTermFailingWhileOtherThreadsIntegrateEndsTheRunCleanly) {
  const std::string dir = test::scratch_dir("bad_free_term");
  std::ofstream(dir + "/model.dat") << deck_with_two_bad_free_terms();
  const std::string error = " Error: too many elements connected to a node (sym1)";
  for (int threads : {4, 8}) {
    for (int run = 1; run <= 20; ++run) {
      std::filesystem::remove(dir + "/model.dat.time.txt");
      const auto r = test::run_solver({"-f", "model.dat"}, dir, "", "OMP_NUM_THREADS=" + std::to_string(threads));
      SCOPED_TRACE("threads " + std::to_string(threads) + " run " + std::to_string(run));
      ASSERT_EQ(r.status, 1) << r.err;  // a signal gives 128 + its number
      EXPECT_EQ(r.err, "");
      // One failure is reported, whole: the node named right before the
      // error line, which ends the output.
      const auto lines = test::lines_of(r.out);
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines.back(), error);
      EXPECT_EQ(count_of(r.out, error), 1);
      EXPECT_EQ(count_of(r.out, " In tlibredp, node "), 1);
      const std::string& named = lines[lines.size() - 2];
      EXPECT_TRUE(named.rfind(" In tlibredp, node ", 0) == 0 && named.size() > 2 &&
                  named.substr(named.size() - 2) == " :" &&
                  (named.find(" 1 :") != std::string::npos || named.find(" 37 :") != std::string::npos))
          << named;
      // Progress lines stay whole; the assembly never completes, nothing
      // is solved or written.
      long progress = 0;
      for (const auto& l : lines)
        if (l.rfind("HILO ", 0) == 0) {
          ++progress;
          EXPECT_EQ(l.size(), 55u) << l;
          EXPECT_EQ(l.substr(8, 27), " DE  " + std::to_string(threads) + " INTEGRANDO CONTORNO ") << l;
        }
      EXPECT_GE(progress, 1);
      EXPECT_EQ(r.out.find("MONTAJE DEL SISTEMA"), std::string::npos);
      EXPECT_FALSE(std::filesystem::exists(dir + "/model.dat.sn.txt"));
      EXPECT_EQ(test::lines_of(test::read_file(dir + "/model.dat.time.txt")).size(), 3u);
    }
  }
}

// ------------------------------------------------ decks damaged by a value

std::string triangle_deck() {
  return test::read_file(std::string(ZELKORA_SOURCE_DIR) + "/tests/input/data/visco_triangle.dat");
}

// The deck with the first occurrence of `from` replaced by `to`.
std::string damaged(std::string deck, const std::string& from, const std::string& to) {
  const std::size_t p = deck.find(from);
  EXPECT_NE(p, std::string::npos) << from;
  if (p != std::string::npos) deck.replace(p, from.size(), to);
  return deck;
}

struct damaged_run {
  test::run_result r;
  std::string dir;
};

damaged_run run_deck(const std::string& name, const std::string& deck, std::vector<std::string> extra = {}) {
  const std::string dir = test::scratch_dir(name);
  std::ofstream(dir + "/tri.dat") << deck;
  std::vector<std::string> args = {"-f", "tri.dat"};
  args.insert(args.end(), extra.begin(), extra.end());
  return {test::run_solver(args, dir), dir};
}

// A free-format integer item written by hand: its separating blank, then
// the value right-aligned in 11.
std::string I11(int v) {
  const std::string s = std::to_string(v);
  return " " + std::string(11 - s.size(), ' ') + s;
}

TEST(DamagedDeck, NonFiniteSolutionStopsBeforeAnyResultOfTheFrequency) {
  const std::string head = " ERROR: NON-FINITE SOLUTION AT FREQUENCY NO.:" + I11(1) + " FIRST CAUSE: ";
  const damaged_run d = run_deck("zero_shear_modulus", damaged(triangle_deck(), "1 1.0E8 0.25", "1 0.0 0.25"));
  EXPECT_EQ(d.r.status, 1);
  EXPECT_EQ(d.r.err, "");
  const auto lines = test::lines_of(d.r.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), head + "MEDIUM CONSTANT OUT OF RANGE (GE) IN DOMAIN" + I11(1));
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 22), " TIEMPO DE RESOLUCION:");
  EXPECT_FALSE(std::filesystem::exists(d.dir + "/tri.dat.sn.txt"));
  EXPECT_EQ(test::lines_of(test::read_file(d.dir + "/tri.dat.time.txt")).size(), 3u);
}

// A coordinate that is not a finite number, and an element that repeats a
// node, are refused after reading in one line that names them, before any
// distance is measured on the mesh.
TEST(DamagedDeck, NonFiniteCoordinatesAndRepeatedNodesAreNamedAfterReading) {
  const std::string head = " ERROR EN FICHERO DE ENTRADA, ";
  struct deck_case {
    const char* name;
    std::string deck;
    std::string message;
  } cases[] = {
      {"inf_coordinate", damaged(triangle_deck(), "\n5 0.5 0.5 0.0", "\n5 0.5 inf 0.0"),
       head + "REGISTRO DE NODO 5: Y =                  Infinity"},
      {"minus_inf_coordinate", damaged(triangle_deck(), "\n5 0.5 0.5 0.0", "\n5 -inf 0.5 0.0"),
       head + "REGISTRO DE NODO 5: X =                 -Infinity"},
      {"nan_coordinate", damaged(triangle_deck(), "\n5 0.5 0.5 0.0", "\n5 0.5 0.5 nan"),
       head + "REGISTRO DE NODO 5: Z =                       NaN"},
      // Node 4 repeated in place of node 6: the triangle folds over itself,
      // its Jacobian vanishing along a curve through its node 6.
      {"repeated_node", damaged(triangle_deck(), "1 6 1 2 3 4 5 6", "1 6 1 2 3 4 5 4"),
       head + "ELEMENTO DEGENERADO: ELEMENTO =" + I11(1) + " CONTORNO =" + I11(1) + " ICON =" + I11(22) +
           " NODOS =" + I11(4) + " Y" + I11(4) + " EN UN PUNTO, DISTANCIA =   0.0000000000000000      " +
           ": CORRIJA SUS NODOS O SUS COORDENADAS"},
  };
  for (const deck_case& c : cases) {
    SCOPED_TRACE(c.name);
    const damaged_run d = run_deck(c.name, c.deck);
    EXPECT_EQ(d.r.status, 1);
    EXPECT_EQ(d.r.err, "");
    const auto lines = test::lines_of(d.r.out);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines.back(), c.message);
    EXPECT_EQ(d.r.out.find("MAPEANDO"), std::string::npos);
  }
}

TEST(DamagedDeck, RepeatCountBeyondTheIntegerRangeIsAReaderError) {
  // 2^32 + 1 once acted as a count of 1 and the next record's first value
  // was taken as the second frequency.
  const damaged_run d = run_deck("repeat_count", damaged(triangle_deck(), "\n0.5 1.0 ", "\n4294967297*0.5 "));
  EXPECT_EQ(d.r.status, 2);
  EXPECT_EQ(d.r.err, "Error reading tri.dat, line 2, item 1: bad repeat count '4294967297*0.5'\n");
}

TEST(DamagedDeck, InfiniteDampingParameterIsNamed) {
  for (const std::string opt : {"-m", "-b"}) {
    const damaged_run d = run_deck("damping_inf", triangle_deck(), {opt, "inf"});
    EXPECT_EQ(d.r.status, 1);
    EXPECT_EQ(test::lines_of(d.r.out).back(),
              " ERROR: EL PARAMETRO EPSILON DEL MODELO DE AMORTIGUAMIENTO DEBE SER FINITO");
  }
}

TEST(DamagedDeck, ZeroStaticStiffnessOfAnImpedanceRunIsAnInputError) {
  // Every impedance is divided by it: zero would write infinities.
  std::string deck = test::read_file(std::string(ZELKORA_SOURCE_DIR) + "/examples/surface_foundation.dat");
  deck = damaged(deck, "\n533333333.33333331 ", "\n0.0 ");
  const std::string dir = test::scratch_dir("zero_static_stiffness");
  std::ofstream(dir + "/disk.dat") << deck;
  const auto r = test::run_solver({"-f", "disk.dat"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(test::lines_of(r.out).back(),
            " ERROR EN FICHERO DE ENTRADA, TIPO DE PROBLEMA: RESTATICA =   0.0000000000000000     ");
  EXPECT_FALSE(std::filesystem::exists(dir + "/fort.7"));
}

TEST(DamagedDeck, FrequencyScaleAndMediumConstantsAreRefusedAtInput) {
  // A scale of zero once wrote every a0 as 0/0; an infinite damping gave a
  // solution of exact zeros.  The reader stops at the record, before any
  // file of the run exists.
  struct deck_case {
    const char* name;
    std::string deck;
    std::string message;
  } cases[] = {
      {"frre_zero", damaged(triangle_deck(), "1 2 1.0 ", "1 2 0.0 "),
       " ERROR EN FICHERO DE ENTRADA, REGISTRO GENERAL: FRRE =   0.0000000000000000     "},
      {"frre_negative", damaged(triangle_deck(), "1 2 1.0 ", "1 2 -2.0 "),
       " ERROR EN FICHERO DE ENTRADA, REGISTRO GENERAL: FRRE =  -2.0000000000000000     "},
      {"frre_nan", damaged(triangle_deck(), "1 2 1.0 ", "1 2 nan "),
       " ERROR EN FICHERO DE ENTRADA, REGISTRO GENERAL: FRRE =                       NaN"},
      {"damping_inf", damaged(triangle_deck(), "1 1.0E8 0.25 0.05 2000.0 0", "1 1.0E8 0.25 inf 2000.0 0"),
       " ERROR EN FICHERO DE ENTRADA, MEDIO VISCOELASTICO: DAM =                  Infinity"},
      {"density_nan", damaged(triangle_deck(), "1 1.0E8 0.25 0.05 2000.0 0", "1 1.0E8 0.25 0.05 nan 0"),
       " ERROR EN FICHERO DE ENTRADA, MEDIO VISCOELASTICO: ROS =                       NaN"},
  };
  for (const deck_case& c : cases) {
    const damaged_run d = run_deck(c.name, c.deck);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.r.status, 1);
    EXPECT_EQ(d.r.err, "");
    EXPECT_EQ(test::lines_of(d.r.out).back(), c.message);
    EXPECT_FALSE(std::filesystem::exists(d.dir + "/tri.dat.time.txt"));
  }
}

// A point source under a free surface of two contours, the second of the
// given type, in one viscoelastic domain.
std::string point_source_deck(int second_contour_type) {
  test::mesh_t mesh = test::flat_square(2.0, 2);
  mesh.contour_ranges = {{1, 2}, {3, 4}};
  test::model_desc m;
  m.a0 = {0.5};
  m.media = test::solid_media(1.0, 0.25, 0.05, 1.0);
  m.domains = {{2, 1}};  // the second contour numbered first
  m.contour_types = {22, second_contour_type};
  m.output_nodes = {1};
  m.load_lines = "3\n";
  m.loads = "0 0 -1\n(0,0)\n(0,0)\n(1,0)\n";
  return test::model_input(mesh, m);
}

TEST(DamagedDeck, PoroelasticTypeOnAViscoelasticDomainIsRefusedBeforeTheAssembly) {
  // Four unknowns per node against the three equations of the domain once
  // wrote a row past the end of the system.
  for (int type : {21, 31}) {
    const damaged_run d = run_deck("point_source_" + std::to_string(type), point_source_deck(type));
    SCOPED_TRACE(type);
    EXPECT_EQ(d.r.status, 1);  // a signal gives 128 + its number
    EXPECT_EQ(d.r.err, "");
    EXPECT_EQ(test::lines_of(d.r.out).back(),
              " ERROR EN FICHERO DE ENTRADA, TIPO DE CONTORNO: CONTORNO =" + I11(2) + " ICON =" + I11(type) +
                  " NO ADMITE EL MEDIO VISCOELASTICO DEL DOMINIO" + I11(1));
    EXPECT_EQ(d.r.out.find("MAPEANDO SISTEMA"), std::string::npos);
  }
}

// ------------------------------------------------- nodes shared by contours

// Two triangles: element 1 (nodes 1 to 6, contour 1) and element 2 (nodes
// 2 7 3 8 9 5, contour 2, an interface of domains 1 and 2 unless typed
// otherwise) share nodes 2, 3 and 5.  The domain records, the contour
// types (with the boundary values of a type 12) and the moved collocation
// points as given.
std::string two_triangle_deck(const std::string& domain1, const std::string& domain2, int type1, int type2 = 7,
                              const std::string& values = "", const std::string& moved = "0") {
  std::string deck = test::read_file(std::string(ZELKORA_SOURCE_DIR) + "/tests/input/data/interface_two_domains.dat");
  deck = damaged(deck, "\n1 2 1 2\n2 1 -2\n1 22\n2 7\n",
                 "\n" + domain1 + "\n" + domain2 + "\n1 " + std::to_string(type1) + "\n2 " + std::to_string(type2) + "\n" +
                     values);
  return damaged(deck, "-1.0 1.0 1.0 1.0\n0\n", "-1.0 1.0 1.0 1.0\n" + moved + "\n");
}

TEST(DamagedDeck, SharedNodeIsRefusedWhereAContourWritesOtherUnknownsOrADomainOtherRows) {
  // The node's block is laid out by the contour the domains' lists reach
  // first; each element writes it by its own contour's type, each domain
  // its equations by the side of the contour it collocates through.
  const std::string head = " ERROR EN FICHERO DE ENTRADA, NODO COMPARTIDO: NODO =" + I11(2) + " CONTORNO =";
  auto contours = [&](int c0, int t0, int c, int t) {
    return head + I11(c0) + " ICON =" + I11(t0) + " Y CONTORNO =" + I11(c) + " ICON =" + I11(t);
  };
  const std::string unknowns = " NO LE DAN LAS MISMAS INCOGNITAS", rows = " NO LE DAN FILAS PROPIAS AL DOMINIO" + I11(2);
  const std::string interface_first = " SOLUCION: LISTE LA INTERFAZ LA PRIMERA EN CADA DOMINIO",
                    double_nodes = " SOLUCION: DUPLIQUE LOS NODOS";
  struct shared_case {
    const char* name;
    std::string deck;
    std::string message;  // empty: accepted, the run ends normally
  } cases[] = {
      // The free surface numbers the nodes with their displacements, the
      // interface writes six unknowns (a stop inside the assembly once).
      {"free_surface_first", two_triangle_deck("1 2 1 2", "2 1 -2", 22), contours(1, 22, 2, 7) + unknowns + interface_first},
      // The interface first: a free surface, or a boundary whose tractions
      // are all given, writes the displacements that begin the block; a
      // given displacement or a fixed boundary writes tractions there
      // (these two ran to their end).
      {"interface_first", two_triangle_deck("1 2 2 1", "2 1 -2", 22), ""},
      {"tractions_given", two_triangle_deck("1 2 2 1", "2 1 -2", 12, 7, "1 1 (0,0)\n1 1 (0,0)\n1 1 (0,0)\n"), ""},
      {"displacement_given", two_triangle_deck("1 2 2 1", "2 1 -2", 12, 7, "1 1 (0,0)\n1 0 (0,0)\n1 1 (0,0)\n"),
       contours(2, 7, 1, 12) + unknowns + double_nodes},
      {"fixed", two_triangle_deck("1 2 2 1", "2 1 -2", 32), contours(2, 7, 1, 32) + unknowns + double_nodes},
      // The free surface bounds domain 2: the contour it lists first gives
      // the side of its rows (a singular system once).
      {"domain_2_surface_first", two_triangle_deck("1 1 2", "2 2 1 -2", 22), contours(2, 7, 1, 22) + rows + interface_first},
      {"domain_2_interface_first", two_triangle_deck("1 1 2", "2 2 -2 1", 22), ""},
      // Two domains that meet without an interface write the node's
      // equations into the same rows (ran to its end); two boundaries of
      // one domain give it the same unknowns, each by its own condition.
      {"two_domains_no_interface", two_triangle_deck("1 1 1", "2 1 2", 22, 22), contours(1, 22, 2, 22) + rows + double_nodes},
      {"one_domain", two_triangle_deck("1 2 1 2", "2 0", 12, 22, "1 0 (0,0)\n1 0 (0,0)\n1 0 (0,0)\n"), ""},
      // Node 2 collocated inside element 1, which domain 2 does not bound:
      // domain 2 writes no equation there (a singular system once); inside
      // the interface element, both domains do.
      {"moved_out_of_domain_2", two_triangle_deck("1 2 2 1", "2 1 -2", 22, 7, "", "1\n2 1"),
       head + I11(2) + " ICON =" + I11(7) + " SIN ECUACIONES DEL DOMINIO" + I11(2) +
           " SOLUCION: COLOQUE EL NODO DENTRO DE UN ELEMENTO DEL CONTORNO" + I11(2)},
      {"moved_into_the_interface", two_triangle_deck("1 2 2 1", "2 1 -2", 22, 7, "", "1\n2 2"), ""},
  };
  for (const shared_case& c : cases) {
    const damaged_run d = run_deck(std::string("shared_") + c.name, c.deck);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.r.err, "");
    if (c.message.empty()) {
      EXPECT_EQ(d.r.status, 0);
      continue;
    }
    EXPECT_EQ(d.r.status, 1);
    // One line for each refused node, the lowest (node 2) first.
    const auto lines = test::lines_of(d.r.out);
    const auto refusal = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.find("NODO COMPARTIDO") != std::string::npos; });
    ASSERT_NE(refusal, lines.end());
    EXPECT_EQ(*refusal, c.message);
    EXPECT_EQ(d.r.out.find("MAPEANDO SISTEMA"), std::string::npos);
  }
}

// ------------------------------------------------- files that cannot be written

std::string disk_deck(int problem_type) {
  std::string deck = test::read_file(std::string(ZELKORA_SOURCE_DIR) + "/examples/surface_foundation.dat");
  return damaged(deck, "\n1                                        impedance run",
                 "\n" + std::to_string(problem_type) + "                                        impedance run");
}

TEST(DamagedDeck, FullDeviceUnderAnImpedanceFileStopsTheRunNamingIt) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Vertical motion writes fort.7 only; sliding (5) also the coupling
  // term to fort.8.
  for (const auto& [file, problem_type] : {std::pair{"fort.7", 1}, {"fort.8", 5}}) {
    SCOPED_TRACE(file);
    const std::string dir = test::scratch_dir(std::string("full_") + file);
    std::ofstream(dir + "/disk.dat") << disk_deck(problem_type);
    std::filesystem::create_symlink("/dev/full", dir + "/" + file);
    const auto r = test::run_solver({"-f", "disk.dat"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("Cannot write file '") + file + "': No space left on device\n");
    // The stop comes at the first frequency.
    EXPECT_EQ(count_of(r.out, " FRECUENCIA NO.:"), 1);
  }
}

TEST(DamagedDeck, FullDeviceUnderANodeFileNamesTheReason) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Seven node records of 600 characters: the seventh overflows a stream
  // buffer of 4096, its write fails and leaves the buffer empty, so that
  // closing the file succeeds: the reason is that of the failed write.
  const std::string dir = test::scratch_dir("full_node_file");
  const std::string no_output = "\n0                                        no output nodes";
  std::ofstream(dir + "/disk.dat") << damaged(disk_deck(1), no_output, "\n7\n1\n2\n3\n4\n5\n6\n7");
  std::filesystem::create_symlink("/dev/full", dir + "/disk.dat.sn.txt");
  const auto r = test::run_solver({"-f", "disk.dat"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Cannot write file 'disk.dat.sn.txt': No space left on device\n");
}

TEST(DamagedDeck, FullDeviceUnderTheTimeLogIsReportedOnceAndTheRunGoesOn) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string dir = test::scratch_dir("full_time_log");
  std::ofstream(dir + "/disk.dat") << disk_deck(1);
  std::filesystem::create_symlink("/dev/full", dir + "/disk.dat.time.txt");
  const auto r = test::run_solver({"-f", "disk.dat"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(count_of(r.out, "\n Cannot write file 'disk.dat.time.txt': No space left on device\n"), 1);
  EXPECT_EQ(test::lines_of(test::read_file(dir + "/fort.7")).size(), 3u);  // every frequency's impedance
}

// --------------------------------------------------------- memory exhausted

TEST(DamagedDeck, FailedAllocationOutsideTheParallelLoopsIsTheOutOfMemoryStop) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit allows";
#endif
  // Room for 11,000,000 nodes: the model's arrays fit under 4 GB of address
  // space, the boundary-element loop's node tables no longer do (a
  // std::bad_alloc outside any parallel loop once aborted the process).
  const std::string dir = test::scratch_dir("out_of_memory");
  std::ofstream(dir + "/tri.dat") << damaged(triangle_deck(), "\n6 6  ", "\n6 11000000  ");
  const auto r = test::run_solver({"-f", "tri.dat"}, dir, "",
                                  "OMP_NUM_THREADS=2 sh -c 'ulimit -v 4194304 && exec \"$0\" \"$@\"'");
  EXPECT_EQ(r.status, 1);  // an abort gives no exit status
  EXPECT_EQ(r.err, "Operating system error: Cannot allocate memory\nAllocation would exceed memory limit\n");
}

}  // namespace
}  // namespace zk
