// Every stored deck of the project in other units.  A deck rewritten with
// every length times 1e3 or 1e-3 (the frequency scale over it), or with
// every modulus and density times 1e3, describes the same physical problem
// (tests/system/deck_scaler.hpp), so its run must take the same course and
// end in the same way, and every number of every result file must be the
// reference run's number divided by the units of its quantity: one product
// of powers of the two scales per quantity, the same for all its values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "system/deck_scaler.hpp"
#include "test_support.hpp"

namespace zk {
namespace {

// A number as a result file prints it, and half a unit of its last printed
// digit: the rounding of the print (zero for an integer, which is exact).
struct printed {
  double value = 0;
  double rounding = 0;
};

std::optional<printed> read_printed(const std::string& t) {
  char* stop = nullptr;
  const double v = std::strtod(t.c_str(), &stop);
  if (t.empty() || *stop != '\0' || !std::isfinite(v)) return std::nullopt;
  const std::size_t e = t.find_first_of("Ee");
  const std::string mantissa = t.substr(0, e);
  const int exponent = e == std::string::npos ? 0 : std::atoi(t.c_str() + e + 1);
  const std::size_t point = mantissa.find('.');
  if (point == std::string::npos && e == std::string::npos) return printed{v, 0.0};
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return printed{v, 0.5 * std::pow(10.0, exponent - decimals)};
}

// The power of the two scales that is `factor`, if there is one.
std::optional<double> units_of(double factor, test::deck_units u) {
  for (int l = -8; l <= 8; ++l)
    for (int m = -3; m <= 3; ++m) {
      const double p = std::pow(u.length, l) * std::pow(u.modulus, m);
      if (std::abs(factor - p) <= 1e-5 * p) return p;
    }
  return std::nullopt;
}

// The largest deviation of a comparison beyond the rounding of the prints,
// as a fraction of the largest value of its quantity.
struct worst_deviation {
  double fraction = 0;
  std::string where;
};

// The quantities of the fields of the result records (fields numbered from
// 1), by file and number of fields.  The fields of one quantity share its
// units and are judged against its largest value over all the files of a
// run: a head reaction that is zero but for rounding (a free head) is
// rounding of the forces along the pile, not a quantity of its own.  Where
// the units of a quantity do not depend on what drives the model (a unit
// motion of an impedance run is one unit of the deck's length), they are
// given and the quantity must scale by them: the positions, the frequency
// scale, and the impedance over the static stiffness, a pure number.  Any
// field not listed is a quantity of its own.
struct field_range {
  std::size_t first, last;
  const char* quantity;
  std::optional<test::dims> units;
};
struct record_layout {
  const char* file_end;
  std::size_t fields;
  std::vector<field_range> ranges;
};

const std::vector<record_layout>& layouts() {
  using namespace test::unit;
  const auto found = std::nullopt;
  static const std::vector<record_layout> l = {
      // ifr a0 frre node x y z, u1 u2 u3 t1 t2 t3 un tau (re, im)
      {".sn.txt",
       23,
       {{1, 2, "frequency", none},
        {3, 3, "frre", frequency},
        {4, 4, "node", none},
        {5, 7, "position", length},
        {8, 13, "displacement", found},
        {14, 19, "traction", found},
        {20, 21, "displacement", found},
        {22, 23, "traction", found}}},
      // ifr a0 frre point domain x y z, u1 u2 u3
      {".spi.txt",
       14,
       {{1, 2, "frequency", none},
        {3, 3, "frre", frequency},
        {4, 5, "point", none},
        {6, 8, "position", length},
        {9, 14, "displacement", found}}},
      // ifr a0 frre line, tip and head x y z, Fx Fy Fz, two moments
      {".imp.txt",
       20,
       {{1, 2, "frequency", none},
        {3, 3, "frre", frequency},
        {4, 4, "line", none},
        {5, 10, "position", length},
        {11, 16, "pile force", found},
        {17, 20, "pile moment", found}}},
      // a0 domain line x y z, three forces, two moments
      {".sei.txt",
       16,
       {{1, 1, "frequency", none},
        {2, 3, "line", none},
        {4, 6, "position", length},
        {7, 12, "pile force", found},
        {13, 16, "pile moment", found}}},
      // a0, K, 1/K, |1/K|
      {"fort.7", 6, {{1, 1, "frequency", none}, {2, 3, "impedance", none}, {4, 6, "flexibility", none}}},
      {"fort.8", 6, {{1, 1, "frequency", none}, {2, 3, "coupling", found}, {4, 6, "coupling flexibility", found}}},
  };
  return l;
}

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), std::string::npos, end) == 0;
}

// The name and, when they are given, the units of a field's quantity.
std::pair<std::string, std::optional<test::dims>> quantity_of(const std::string& file, std::size_t fields,
                                                              std::size_t field) {
  for (const auto& l : layouts())
    if (ends_with(file, l.file_end) && l.fields == fields)
      for (const auto& r : l.ranges)
        if (field >= r.first && field <= r.last) return {r.quantity, r.units};
  return {file + ", field " + std::to_string(field) + " of " + std::to_string(fields), std::nullopt};
}

// The result files of the reference run and of the scaled run: the same
// lines with the same number of fields, texts equal, and every quantity
// scaled by one power of the two scales (its units where they are given),
// found at its largest value: the scaled values times it are the reference
// values within `tol` of that largest value, beyond the rounding of the two
// prints.  Quantities that are zero in both runs are passed over.
void compare_result_files(const std::string& ref_dir, const std::string& scaled_dir, const std::set<std::string>& files,
                          test::deck_units u, double tol, const std::string& what, worst_deviation& worst) {
  struct entry {
    printed ref, scaled;
    std::string where;
  };
  std::map<std::string, std::vector<entry>> quantities;
  std::map<std::string, std::optional<test::dims>> units_given;
  for (const std::string& file : files) {
    const auto ref_lines = test::lines_of(test::read_file(ref_dir + "/" + file));
    const auto scaled_lines = test::lines_of(test::read_file(scaled_dir + "/" + file));
    ASSERT_EQ(ref_lines.size(), scaled_lines.size()) << what << ", " << file << ": lines";
    for (std::size_t i = 0; i < ref_lines.size(); ++i) {
      std::istringstream a(ref_lines[i]), b(scaled_lines[i]);
      std::vector<std::string> ra, sa;
      for (std::string t; a >> t;) ra.push_back(t);
      for (std::string t; b >> t;) sa.push_back(t);
      ASSERT_EQ(ra.size(), sa.size()) << what << ", " << file << ": fields of line " << i + 1;
      for (std::size_t j = 0; j < ra.size(); ++j) {
        const auto r = read_printed(ra[j]), s = read_printed(sa[j]);
        const std::string where = file + ", line " + std::to_string(i + 1) + ", field " + std::to_string(j + 1);
        if (r && s) {
          const auto [quantity, units] = quantity_of(file, ra.size(), j + 1);
          quantities[quantity].push_back({*r, *s, where});
          units_given[quantity] = units;
        } else {
          EXPECT_EQ(ra[j], sa[j]) << what << ", " << where;
        }
      }
    }
  }
  for (const auto& [quantity, values] : quantities) {
    const entry* top = &values.front();
    double scaled_largest = 0;
    for (const entry& v : values) {
      if (std::abs(v.ref.value) > std::abs(top->ref.value)) top = &v;
      scaled_largest = std::max(scaled_largest, std::abs(v.scaled.value));
    }
    const double largest = std::abs(top->ref.value);
    if (largest == 0 && scaled_largest == 0) continue;
    ASSERT_TRUE(largest > 0 && top->scaled.value != 0)
        << what << ", " << quantity << ": zero in one run only (" << top->where << ")";
    const auto p = units_of(top->ref.value / top->scaled.value, u);
    ASSERT_TRUE(p.has_value()) << what << ", " << quantity << ": scaled by " << top->ref.value / top->scaled.value
                               << " (" << top->where << "), no power of the units";
    if (const auto& given = units_given[quantity]) {
      const double expected = 1.0 / test::factor_of(*given, u);
      EXPECT_LE(std::abs(*p - expected), 1e-12 * expected)
          << what << ", " << quantity << ": scaled by " << *p << " (" << top->where << ") instead of " << expected;
    }
    for (const entry& v : values) {
      const double off = std::abs(v.ref.value - *p * v.scaled.value);
      const double print = v.ref.rounding + *p * v.scaled.rounding;
      EXPECT_LE(off, tol * largest + print)
          << what << ", " << quantity << ", " << v.where << ": " << v.ref.value << " against " << *p << " x "
          << v.scaled.value << ", off by " << off / largest << " of its largest";
      const double beyond = std::max(0.0, off - print) / largest;
      if (beyond > worst.fraction) worst = {beyond, v.where};
    }
  }
}

bool is_result_file(const std::string& name) {
  for (const char* end : {".sn.txt", ".imp.txt", ".sei.txt", ".spi.txt"})
    if (ends_with(name, end)) return true;
  return name == "fort.7" || name == "fort.8" || name == "CAMPOINCIDENTE.TXT";
}

std::set<std::string> result_files_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(dir))
    if (is_result_file(f.path().filename().string())) names.insert(f.path().filename().string());
  return names;
}

struct deck_run {
  test::run_result r;
  std::string dir;
};

// Runs every deck in a fresh directory of its own (input deck.dat), all at
// once, each with two threads.
std::vector<deck_run> run_decks(const std::vector<std::pair<std::string, std::string>>& decks) {
  std::vector<deck_run> runs;
  std::string cmd;
  for (const auto& [text, name] : decks) {
    const std::string dir = test::scratch_dir(name);
    std::ofstream(dir + "/deck.dat") << text;
    cmd += "(cd " + test::shell_quote(dir) + " && env OMP_NUM_THREADS=2 " + test::shell_quote(ZELKORA_SOLVER_EXE) +
           " -f deck.dat </dev/null >stdout.txt 2>stderr.txt; echo $? >status.txt) & ";
    runs.push_back({{}, dir});
  }
  cmd += "wait";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  for (deck_run& run : runs) {
    run.r.status = std::atoi(test::read_file(run.dir + "/status.txt").c_str());
    run.r.out = test::read_file(run.dir + "/stdout.txt");
    run.r.err = test::read_file(run.dir + "/stderr.txt");
  }
  return runs;
}

std::string last_line(const std::string& out) {
  const auto lines = test::lines_of(out);
  return lines.empty() ? std::string() : lines.back();
}

// The stored decks and how their runs end, as stored and, for a deck that
// runs no frequency (it ends after the numbering, "NGDL=", status 0), also
// at one frequency.  Runs that do not end normally must end in the same way
// in every units, with the same status, error stream and last line:
//  - interface_two_domains: refused after reading, status 1: the free
//    surface is listed before the interface at their shared nodes;
//  - water_triangle: status 1, an exactly zero pivot: its water boundary's
//    codes (0 0 0 1) give neither the pressure nor the normal displacement;
//  - pile_cap_building at a frequency: status 1 at the assembly, its capped
//    piles of one element with free tips.
// The decks without a load (visco_triangle, pile_coupled, pile_in_mesh) have
// results that are all zero: they check the positions and frequencies they
// print and the course of the run.  So the pile radius, the couplings, the
// caps and the buildings are checked only through the runs' course; the
// other pile data through pile_alone.
struct deck_case {
  const char* file;
  // A fault of the program that makes the results of the deck's runs at a
  // frequency depend on its units: they are not compared (the runs must
  // still end alike) until it is mended.
  const char* units_fault = nullptr;
};

// Every result agrees within this fraction of the largest value of its
// quantity, beyond the rounding of the prints.  Measured with two threads:
// at most 1e-10 for pile_alone, whose free ends' forces are zero but for
// rounding (of the order of 1e-11 of the forces along the pile), 4e-15 for
// square_grid_foundation, 3e-16 for loads_collocation; surface_foundation
// prints only its impedances, which agree in all their 7 digits.
constexpr double kTolerance = 1e-9;

TEST(UnitsOfDecks, EveryStoredDeckRunsAlikeInOtherUnits) {
  const deck_case decks[] = {
      {"tests/input/data/interface_two_domains.dat"},
      {"tests/input/data/loads_collocation.dat"},
      {"tests/input/data/pile_alone.dat"},
      {"tests/input/data/pile_cap_building.dat"},
      {"tests/input/data/pile_coupled.dat"},
      {"tests/input/data/pile_in_mesh.dat"},
      // The boundary gives the traction 1 - 2i normal to it and the fluid's
      // flux (codes 0 0 1 1).  The given flux used to be the normal
      // component of the first three values, here that traction, so that a
      // stress stood for the fluid's normal displacement: the displacement
      // and the pore pressure came out 1e-3 of the reference's with lengths
      // times 1e3.  The impervious boundary's fluid now moves with the
      // solid, whose normal displacement is unknown there.
      {"tests/input/data/poro_quad.dat"},
      {"tests/input/data/square_grid_foundation.dat"},
      {"tests/input/data/visco_triangle.dat"},
      {"tests/input/data/water_triangle.dat"},
      {"examples/surface_foundation.dat"},
  };
  const struct {
    const char* name;
    test::deck_units u;
  } units[] = {{"lengths_x1e3", {1e3, 1.0}}, {"lengths_x1e-3", {1e-3, 1.0}}, {"moduli_x1e3", {1.0, 1e3}}};
  // A frequency for the decks that run none: their frequency scales are 1
  // and 2, their shear-wave speeds 224 and 75 to 80, their models 2 to 8
  // across, so that the shear waves turn by 0.7 to 1.6 radians over them.
  const double a0 = 20.0;

  for (const auto& deck : decks) {
    const std::string stored = test::read_file(std::string(ZELKORA_SOURCE_DIR) + "/" + deck.file);
    ASSERT_FALSE(stored.empty()) << deck.file;
    const std::string stem = std::filesystem::path(deck.file).stem().string();
    std::vector<std::pair<std::string, std::optional<std::vector<double>>>> variants = {{"stored", std::nullopt}};
    {
      std::istringstream general(stored);
      int ndom = 0, nfr = 0;
      general >> ndom >> nfr;
      if (nfr == 0) variants.push_back({"at_a0_20", std::vector<double>{a0}});
    }
    for (const auto& [variant, frequencies] : variants) {
      // The reference run, then one run in each units.
      std::vector<std::pair<std::string, std::string>> texts;
      try {
        texts.push_back(
            {frequencies ? test::scale_deck(stored, {}, frequencies) : stored, "units_" + stem + "_" + variant});
        for (const auto& un : units)
          texts.push_back(
              {test::scale_deck(stored, un.u, frequencies), "units_" + stem + "_" + variant + "_" + un.name});
      } catch (const test::deck_error& e) {
        ADD_FAILURE() << deck.file << " (" << variant << "): " << e.what();
        continue;
      }
      const auto runs = run_decks(texts);
      const deck_run& ref = runs[0];
      const bool ran_frequencies = ref.r.out.find(" FRECUENCIA NO.:") != std::string::npos;
      const auto files = result_files_in(ref.dir);
      for (std::size_t k = 0; k < std::size(units); ++k) {
        const auto& un = units[k];
        const deck_run& scaled = runs[k + 1];
        const std::string what = std::string(deck.file) + " (" + variant + ", " + un.name + ")";
        EXPECT_EQ(scaled.r.status, ref.r.status) << what;
        EXPECT_EQ(scaled.r.err, ref.r.err) << what;
        if (ref.r.status != 0 || !ran_frequencies) {
          EXPECT_EQ(last_line(scaled.r.out), last_line(ref.r.out)) << what;
        }
        EXPECT_EQ(result_files_in(scaled.dir), files) << what;
        if (frequencies && deck.units_fault) {
          std::printf("%s: status %d, results not compared: %s\n", what.c_str(), scaled.r.status, deck.units_fault);
          continue;
        }
        worst_deviation worst;
        compare_result_files(ref.dir, scaled.dir, files, un.u, kTolerance, what, worst);
        std::printf("%s: status %d, %zu result files, worst deviation %.3g (%s)\n", what.c_str(), scaled.r.status,
                    files.size(), worst.fraction, worst.where.empty() ? "-" : worst.where.c_str());
      }
    }
  }
}

}  // namespace
}  // namespace zk
