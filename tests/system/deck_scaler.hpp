// An input deck rewritten in other units.  The walker reads a deck record by
// record in the order the program reads it (the counts and codes it has read
// tell it which records follow), copies every value and multiplies those that
// carry units, and writes one record per line (comments at line ends are
// dropped).  Two changes of units describe the same physical problem:
//
//  * every length times s, with the stresses and densities kept: the wave
//    speeds stay, so the times of wave travel grow by s and the frequency
//    scale frre goes by 1/s (the dimensionless frequencies stay).  A datum
//    of dimensions L^a T^b (stress)^c scales by s^(a+b): a force (stress
//    times area) by s^2, a moment and a mass (density times volume) by s^3,
//    a mass moment of inertia by s^5, the Biot coefficient b (a density
//    over a time) by 1/s;
//  * every modulus and density times m: stresses, forces, masses, inertias
//    and b by m, lengths, speeds and times unchanged.
//
// Anything the walker does not understand (a null value, a slash, a code it
// has no units for, a value it cannot read) throws deck_error naming the
// record and its line, rather than guessing.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zk::test {

// The two scales of a change of units.
struct deck_units {
  double length = 1.0;
  double modulus = 1.0;
};

// The dimensions of a datum as powers of the two scales: the factor is
// length^l * modulus^m.
struct dims {
  int l = 0;
  int m = 0;
};

namespace unit {
constexpr dims none{0, 0};
constexpr dims length{1, 0};
constexpr dims frequency{-1, 0};
constexpr dims stress{0, 1};  // moduli, tractions, pressures
constexpr dims density{0, 1};
constexpr dims biot_b{-1, 1};  // a density over a time
constexpr dims area{2, 0};
constexpr dims second_moment{4, 0};
constexpr dims mass_per_length{2, 1};
constexpr dims force_per_length{1, 1};
constexpr dims force{2, 1};
constexpr dims moment{3, 1};
constexpr dims mass{3, 1};
constexpr dims mass_inertia{5, 1};
constexpr dims stiffness{1, 1};             // force over displacement
constexpr dims rotational_stiffness{3, 1};  // moment over rotation
constexpr dims pressure_gradient{-1, 1};
}  // namespace unit

inline double factor_of(dims d, deck_units u) { return std::pow(u.length, d.l) * std::pow(u.modulus, d.m); }

class deck_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Free-format reading of the records of a deck, and the writing of the
// scaled records.
class deck_walker {
 public:
  deck_walker(const std::string& text, deck_units u) : u_(u) {
    std::string l;
    std::istringstream s(text);
    while (std::getline(s, l)) lines_.push_back(l);
  }

  // A record starts on the line after the last one of the record before.
  void begin(const std::string& what) {
    what_ = what;
    first_line_ = line_;
    items_.clear();
    pending_.clear();
    any_ = false;
    comma_ = true;  // a comma before the first value is a null value
  }

  // The rest of the record's last line is skipped; a record with no value
  // takes one line.
  void end() {
    if (line_ >= lines_.size()) fail("the deck ends before the record");
    ++line_;
    col_ = 0;
    std::string out;
    for (const auto& i : items_) out += (out.empty() ? "" : " ") + i;
    out_ += out + "\n";
    pending_.clear();
  }

  int integer() {
    const std::string t = item();
    std::size_t at = 0;
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
    if (at == t.size()) fail("'" + t + "' is not an integer");
    for (std::size_t k = at; k < t.size(); ++k)
      if (!std::isdigit(static_cast<unsigned char>(t[k]))) fail("'" + t + "' is not an integer");
    items_.push_back(t);
    return std::atoi(t.c_str());
  }

  // The last value written replaced by `t` (a count the rewrite changes).
  void replace_last(const std::string& t) { items_.back() = t; }

  // A real value read and left out of the rewritten record.
  void skip_real() { number(item()); }

  double real(dims d) {
    const std::string t = item();
    const double v = number(t);
    items_.push_back(scaled_text(t, v, d));
    return v;
  }

  // A complex value (re, im), both parts scaled alike.
  void complex(dims d) {
    const std::string t = item();
    if (t.size() < 2 || t.front() != '(' || t.back() != ')') fail("'" + t + "' is not a complex value (re, im)");
    std::string inner = t.substr(1, t.size() - 2);
    for (char& c : inner)
      if (c == ',' || c == '\t') c = ' ';
    std::istringstream s(inner);
    std::string re, im, extra;
    if (!(s >> re >> im) || (s >> extra)) fail("'" + t + "' is not a complex value (re, im)");
    items_.push_back("(" + scaled_text(re, number(re), d) + "," + scaled_text(im, number(im), d) + ")");
  }

  // A text value, copied as written (with its delimiters, if any).
  std::string text() {
    std::string t = item();
    items_.push_back(t);
    if (t.size() >= 2 && (t.front() == '\'' || t.front() == '"')) t = t.substr(1, t.size() - 2);
    return t;
  }

  // Adds a value of the rewritten record that the deck does not hold.
  void write(const std::string& t) { items_.push_back(t); }

  // Nothing but blank lines may follow the last record.
  std::string finish() {
    for (std::size_t k = line_; k < lines_.size(); ++k)
      if (lines_[k].find_first_not_of(" \t\r") != std::string::npos)
        throw deck_error("line " + std::to_string(k + 1) + ": text after the last record");
    return out_;
  }

  [[noreturn]] void fail(const std::string& why) const {
    throw deck_error("record '" + what_ + "' (line " + std::to_string(first_line_ + 1) + "): " + why);
  }

 private:
  static bool separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == ',' || c == '/'; }

  double number(const std::string& t) const {
    std::string e = t;
    for (char& c : e)
      if (c == 'd' || c == 'D') c = 'E';
    char* stop = nullptr;
    const double v = std::strtod(e.c_str(), &stop);
    if (e.empty() || *stop != '\0') fail("'" + t + "' is not a number");
    return v;
  }

  std::string scaled_text(const std::string& t, double v, dims d) const {
    const double f = factor_of(d, u_);
    if (f == 1.0) return t;
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v * f);
    return b;
  }

  char peek() const { return col_ < lines_[line_].size() ? lines_[line_][col_] : '\n'; }

  // The text of the next value of the record: a parenthesised complex value
  // (which may run over lines), a quoted text, or a plain value; r*c gives
  // r values c.
  std::string item() {
    any_ = true;
    if (!pending_.empty()) {
      std::string t = pending_.front();
      pending_.pop_front();
      return t;
    }
    for (;;) {
      if (line_ >= lines_.size()) fail("the deck ends inside the record");
      const char c = peek();
      if (c == '\n') {
        ++line_;
        col_ = 0;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++col_;
      } else if (c == ',') {
        if (comma_) fail("a null value (nothing between two commas)");
        comma_ = true;
        ++col_;
      } else if (c == '/') {
        fail("a slash ends the record early");
      } else {
        break;
      }
    }
    std::string t = constant();
    const std::size_t star = t.find('*');
    if (star != std::string::npos && t.front() != '(' && t.front() != '\'' && t.front() != '"') {
      const std::string count = t.substr(0, star);
      std::string value = t.substr(star + 1);
      if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos || std::atoi(count.c_str()) < 1)
        fail("'" + t + "' is not a repeat count");
      if (value.empty()) {
        // r*( ... ): the repeated constant is a complex value read on.
        if (peek() != '(') fail("'" + t + "' repeats a null value");
        value = constant();
      }
      for (int k = 1; k < std::atoi(count.c_str()); ++k) pending_.push_back(value);
      t = value;
    }
    // The separator after the value: blanks and at most one comma.
    comma_ = false;
    while (line_ < lines_.size() && (peek() == ' ' || peek() == '\t' || peek() == '\r')) ++col_;
    if (line_ < lines_.size() && peek() == ',') {
      comma_ = true;
      ++col_;
    }
    return t;
  }

  std::string constant() {
    std::string t;
    const char c = peek();
    if (c == '(') {
      for (;;) {
        if (line_ >= lines_.size()) fail("the deck ends inside a complex value");
        const char k = peek();
        if (k == '\n') {
          t += ' ';
          ++line_;
          col_ = 0;
          continue;
        }
        t += k;
        ++col_;
        if (k == ')') return t;
      }
    }
    if (c == '\'' || c == '"') {
      t += c;
      ++col_;
      while (peek() != c) {
        if (peek() == '\n') fail("a text without its closing quote");
        t += peek();
        ++col_;
      }
      ++col_;
      return t + c;
    }
    while (peek() != '\n' && !separator(peek()) && peek() != '(') {
      t += peek();
      ++col_;
    }
    return t;
  }

  deck_units u_;
  std::vector<std::string> lines_;
  std::size_t line_ = 0, col_ = 0, first_line_ = 0;
  std::string what_;
  std::vector<std::string> items_;
  std::deque<std::string> pending_;
  bool any_ = false, comma_ = true;
  std::string out_;
};

// The sections of a deck, in the order the program reads them.
class deck_scaler {
 public:
  deck_scaler(const std::string& text, deck_units u, std::optional<std::vector<double>> frequencies)
      : w_(text, u), frequencies_(std::move(frequencies)) {}

  std::string run() {
    general_and_media();
    if (mesh_) ground_mesh();
    load_lines();
    closing_records();
    return w_.finish();
  }

 private:
  using W = deck_walker;

  void general_and_media() {
    w_.begin("general record");
    ndom_ = w_.integer();
    nfr_ = w_.integer();
    if (frequencies_) w_.replace_last(std::to_string(frequencies_->size()));
    w_.real(unit::frequency);
    w_.end();
    if (ndom_ < 0 || nfr_ < 0) w_.fail("negative count");
    w_.begin("frequencies");
    if (frequencies_) {
      for (int i = 0; i < nfr_; ++i) w_.skip_real();
      for (double a0 : *frequencies_) {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", a0);
        w_.write(b);
      }
    } else {
      for (int i = 0; i < nfr_; ++i) w_.real(unit::none);
    }
    w_.end();
    if (ndom_ == 0) {
      // Piles without a ground mesh: one domain that holds the load line.
      mesh_ = false;
      ndom_ = 1;
      w_.begin("node count");
      w_.integer();
      w_.end();
      return;
    }
    for (int i = 1; i <= ndom_; ++i) {
      w_.begin("medium type");
      const int d = w_.integer();
      ktdom_[d] = w_.integer();
      w_.end();
    }
    for (int i = 1; i <= ndom_; ++i) {
      if (!ktdom_.count(i)) w_.fail("no medium type for domain " + std::to_string(i));
      switch (ktdom_[i]) {
        case 1:
        case 4:
        case 5:
          w_.begin("poroelastic medium");
          w_.integer();
          poro_constants();
          w_.end();
          break;
        case 2: viscoelastic(); break;
        case 3: water(); break;
        default: w_.fail("medium type " + std::to_string(ktdom_[i]) + " of domain " + std::to_string(i));
      }
    }
  }

  // rge rxnu dam ros rof roa beta cb cq cr: the shear modulus, Poisson's
  // ratio, the damping ratio, the densities of the grains, of the fluid and
  // the added density, the porosity, the dissipation coefficient b and the
  // Biot moduli Q and R.
  void poro_constants() {
    w_.real(unit::stress);
    w_.real(unit::none);
    w_.real(unit::none);
    w_.real(unit::density);
    w_.real(unit::density);
    w_.real(unit::density);
    w_.real(unit::none);
    w_.real(unit::biot_b);
    w_.real(unit::stress);
    w_.real(unit::stress);
  }

  void viscoelastic() {
    w_.begin("solid type");
    w_.integer();
    const int type = w_.integer();
    w_.end();
    if (type != 0) {
      w_.begin("equivalent solid");
      w_.integer();
      poro_constants();
      w_.end();
      return;
    }
    w_.begin("viscoelastic medium");
    w_.integer();
    w_.real(unit::stress);
    w_.real(unit::none);
    w_.real(unit::none);
    w_.real(unit::density);
    const int konda = w_.integer();
    w_.end();
    if (konda != 1) return;
    w_.begin("incident wave");
    const int nhip = w_.integer();
    w_.text();
    w_.real(unit::length);  // top of the domain's stratum
    const int incivert = w_.integer();
    w_.end();
    wave_ = true;
    if (incivert != 0) return;
    for (int k = 1; k <= nhip; ++k) {
      w_.begin("wave angles");
      w_.integer();
      w_.real(unit::none);
      w_.real(unit::none);
      w_.end();
    }
  }

  void water() {
    w_.begin("water type");
    w_.integer();
    const int type = w_.integer();
    w_.end();
    if (type == 0) {
      w_.begin("water");
      w_.integer();
      w_.real(unit::density);
      w_.real(unit::none);  // the complex wave speed
      w_.real(unit::none);
      w_.real(unit::length);  // free-surface level
      w_.end();
      return;
    }
    w_.begin("equivalent fluid");
    w_.integer();
    poro_constants();
    w_.real(unit::length);
    w_.end();
  }

  void ground_mesh() {
    w_.begin("node count");
    const int n = w_.integer();
    w_.integer();
    w_.end();
    for (int i = 1; i <= n; ++i) {
      w_.begin("node");
      w_.integer();
      for (int k = 0; k < 3; ++k) w_.real(unit::length);
      w_.end();
    }
    w_.begin("element count");
    const int ne = w_.integer();
    w_.integer();
    w_.end();
    for (int i = 1; i <= ne; ++i) {
      w_.begin("element");
      w_.integer();
      const int nc = w_.integer();
      for (int k = 0; k < nc; ++k) w_.integer();
      w_.end();
    }
    w_.begin("contour count");
    const int ncont = w_.integer();
    w_.integer();
    w_.integer();
    w_.end();
    for (int i = 1; i <= ncont; ++i) integers("contour", 4);
    for (int i = 1; i <= ndom_; ++i) {
      w_.begin("contours of a domain");
      w_.integer();
      const int ncon = w_.integer();
      for (int k = 0; k < ncon; ++k) w_.integer();
      w_.end();
    }
    std::map<int, int> icon;
    for (int i = 1; i <= ncont; ++i) {
      w_.begin("contour type");
      const int c = w_.integer();
      icon[c] = w_.integer();
      w_.end();
    }
    for (int i = 1; i <= ncont; ++i) boundary_values(icon.count(i) ? icon[i] : 0);
    for (int row = 1; row <= 2; ++row) {
      w_.begin("symmetry signs");
      for (int k = 0; k < 4; ++k) w_.real(unit::none);
      w_.end();
    }
    w_.begin("moved collocation count");
    const int nnci = w_.integer();
    w_.end();
    for (int k = 1; k <= nnci; ++k) integers("moved collocation point", 2);
    if (wave_) {
      w_.begin("strata count");
      const int nstrata = w_.integer();
      w_.end();
      w_.begin("strata");
      for (int k = 0; k < nstrata; ++k) w_.integer();
      w_.end();
    }
    w_.begin("problem type");
    const int type = w_.integer();
    w_.end();
    if (type <= 0) return;
    w_.begin("reference point");
    for (int k = 0; k < 3; ++k) w_.real(unit::length);
    w_.end();
    w_.begin("foundation contour count");
    const int ncint = w_.integer();
    w_.end();
    w_.begin("foundation contours");
    for (int k = 0; k < ncint; ++k) w_.integer();
    w_.end();
    // The static stiffness that divides the impedance: a force over a
    // displacement for the translations (1 uz, 2 uy, 5 ux), a moment over a
    // rotation for the rotations (3 rx, 4 rz, 6 ry).
    w_.begin("static stiffness");
    if (type == 1 || type == 2 || type == 5) w_.real(unit::stiffness);
    else if (type == 3 || type == 4 || type == 6) w_.real(unit::rotational_stiffness);
    else w_.fail("problem type " + std::to_string(type) + " has no static stiffness of known units");
    w_.end();
  }

  // The value records of a contour of type icon: code and complex value per
  // component.  Components 1 to 3 are displacements (code 0) or tractions;
  // the fourth is the pore or water pressure (code 0), else the poroelastic
  // normal flux (a fluid displacement) or the water pressure's normal
  // derivative, which the program takes from the first three values instead.
  void boundary_values(int icon) {
    int count = 0;
    if (icon == 11 || icon == 13 || icon == 14 || icon == 15) count = 4;
    else if (icon == 12) count = 3;
    else if (icon == 10) w_.fail("contour type 10 (closure)");
    for (int k = 1; k <= count; ++k) {
      w_.begin("boundary value of component " + std::to_string(k));
      w_.integer();
      const int code = w_.integer();
      dims d = unit::none;
      if (icon == 11 || icon == 12) {
        if (k <= 3) d = code == 0 ? unit::length : unit::stress;
        else d = code == 0 ? unit::stress : unit::length;
      } else if (icon == 13) {
        // The first three give the normal displacement (with code 1 on the
        // first); the fourth the pressure (code 0).
        if (k <= 3) d = unit::length;
        else d = code == 0 ? unit::stress : unit::pressure_gradient;
      } else {
        // The scalar fields take a normal displacement from the first three
        // values and read no fourth one.
        if (k <= 3) d = unit::length;
        else w_.fail("the fourth value of a scalar-field boundary has no meaning");
      }
      w_.complex(d);
      w_.end();
    }
  }

  void integers(const std::string& what, int n) {
    w_.begin(what);
    for (int k = 0; k < n; ++k) w_.integer();
    w_.end();
  }

  void load_lines() {
    w_.begin("load-line mode");
    haylc_ = w_.integer();
    w_.end();
    if (!mesh_ && haylc_ != 1) w_.fail("without a ground mesh only piles (mode 1) are read");
    if (haylc_ != 1 && haylc_ != 2 && haylc_ != 4) return;
    std::map<int, int> nlcd;
    for (int i = 1; i <= ndom_; ++i) {
      w_.begin("load-line count");
      const int d = w_.integer();
      nlcd[d] = w_.integer();
      w_.end();
    }
    for (int d = 1; d <= ndom_; ++d) {
      if (nlcd[d] == 0) continue;
      w_.begin("load-line range");
      const int first = w_.integer();
      const int last = w_.integer();
      w_.end();
      for (int lc = first; lc <= last; ++lc) {
        w_.begin("load-line nodes");
        const int ni = w_.integer();
        const int nf = w_.integer();
        w_.end();
        nodes_[lc] = {ni, nf};
        integers("load-line end flags", 4);
        for (int k = 1; k <= 3; ++k) {
          w_.begin("load-line end coordinates");
          w_.real(unit::length);
          w_.real(unit::length);
          w_.end();
        }
      }
      if (haylc_ != 1) continue;
      // Young's modulus, mass per unit length, area, second moment of area
      // and radius of each pile.
      for (int lc = first; lc <= last; ++lc) {
        w_.begin("pile section");
        w_.real(unit::stress);
        w_.real(unit::mass_per_length);
        w_.real(unit::area);
        w_.real(unit::second_moment);
        w_.real(unit::length);
        w_.end();
      }
      for (int lc = first; lc <= last; ++lc) {
        w_.begin("pile end conditions");
        const int tip = w_.integer();
        const int head = w_.integer();
        w_.end();
        if (tip == 1) end_values("pile tip value");
        if (head == 1) end_values("pile head value");
      }
    }
    if (haylc_ == 1) {
      w_.begin("coupling count");
      const int n = w_.integer();
      w_.end();
      for (int k = 1; k <= n; ++k) integers("coupled nodes", 2);
      caps();
      buildings();
    }
    if (haylc_ == 4) {
      w_.begin("internal collocation point count");
      const int n = w_.integer();
      w_.end();
      for (int k = 1; k <= n; ++k) {
        w_.begin("internal collocation point");
        w_.integer();
        for (int i = 0; i < 3; ++i) w_.real(unit::length);
        w_.end();
      }
    }
  }

  // Five records of a pile end: code and value of the three displacements,
  // then of the two rotations.
  void end_values(const std::string& what) {
    for (int k = 1; k <= 5; ++k) {
      w_.begin(what);
      w_.integer();
      w_.complex(k <= 3 ? unit::length : unit::none);
      w_.end();
    }
  }

  // Three forces, then three moments, one record.
  void forces_and_moments_record(const std::string& what) {
    w_.begin(what);
    for (int k = 0; k < 3; ++k) w_.complex(unit::force);
    for (int k = 0; k < 3; ++k) w_.complex(unit::moment);
    w_.end();
  }

  void caps() {
    w_.begin("cap count");
    ncaps_ = w_.integer();
    w_.end();
    if (ncaps_ <= 0) return;
    integers("piles per cap", 1);
    for (int e = 1; e <= ncaps_; ++e) {
      w_.begin("piles of a cap");
      const int n = w_.integer();
      for (int k = 0; k < n; ++k) w_.integer();
      w_.end();
      forces_and_moments_record("cap load");
      // Mass and the mass moments of inertia about x, y and the vertical.
      w_.begin("cap mass");
      w_.real(unit::mass);
      for (int k = 0; k < 3; ++k) w_.real(unit::mass_inertia);
      w_.end();
      w_.begin("cap centre");
      for (int k = 0; k < 3; ++k) w_.real(unit::length);
      w_.end();
    }
  }

  void buildings() {
    w_.begin("building count");
    const int nedif = w_.integer();
    w_.end();
    if (nedif <= 0) return;
    integers("building extents", 2);
    for (int b = 1; b <= nedif; ++b) {
      w_.begin("floor count");
      const int nfloor = w_.integer();
      w_.end();
      for (int f = 1; f <= nfloor; ++f) {
        w_.begin("floor position");
        for (int k = 0; k < 3; ++k) w_.real(unit::length);
        w_.end();
      }
      // Mass, mass moments of inertia about the vertical, y and x, and the
      // slab's thickness.
      for (int f = 1; f <= nfloor; ++f) {
        w_.begin("floor properties");
        w_.real(unit::mass);
        for (int k = 0; k < 3; ++k) w_.real(unit::mass_inertia);
        w_.real(unit::length);
        w_.end();
      }
      int first_floor_piers = 0;
      for (int f = 1; f <= nfloor; ++f) {
        w_.begin("pier count");
        const int np = w_.integer();
        w_.end();
        if (f == 1) first_floor_piers = np;
        // Plan position, Young's modulus, area, second moments of area about
        // y and x, damping ratio.
        for (int j = 1; j <= np; ++j) {
          w_.begin("pier");
          w_.integer();
          w_.real(unit::length);
          w_.real(unit::length);
          w_.real(unit::stress);
          w_.real(unit::area);
          w_.real(unit::second_moment);
          w_.real(unit::second_moment);
          w_.real(unit::none);
          w_.end();
        }
      }
      for (int j = 1; j <= first_floor_piers; ++j) integers("pier support", 2);
      for (int e = 1; e <= ncaps_; ++e) {
        w_.begin("piers on a cap");
        const int n = w_.integer();
        w_.end();
        if (n > 0) {
          w_.begin("pier list");
          for (int k = 0; k < n; ++k) w_.integer();
          w_.end();
        }
      }
    }
    w_.begin("floor load count");
    const int n = w_.integer();
    w_.end();
    for (int k = 1; k <= n; ++k) {
      integers("floor load place", 2);
      for (int i = 1; i <= 6; ++i) {
        w_.begin("floor load");
        w_.complex(i <= 3 ? unit::force : unit::moment);
        w_.end();
      }
    }
  }

  void closing_records() {
    w_.begin("output node count");
    const int nnprint = w_.integer();
    w_.end();
    for (int i = 1; i <= nnprint; ++i) integers("output node", 1);
    if (!mesh_ || haylc_ == 2 || haylc_ == 4) {
      // Distributed loads (force per unit length) at the nodes of load line 1.
      if (!nodes_.count(1)) w_.fail("known loads without load line 1");
      for (int n = nodes_[1].first; n <= nodes_[1].second; ++n) {
        w_.begin("known line load");
        for (int k = 0; k < 3; ++k) w_.complex(unit::force_per_length);
        w_.end();
      }
    }
    if (haylc_ == 3) {
      w_.begin("point source position");
      for (int k = 0; k < 3; ++k) w_.real(unit::length);
      w_.end();
      for (int k = 1; k <= 3; ++k) {
        w_.begin("point source force");
        w_.complex(unit::force);
        w_.end();
      }
    }
    w_.begin("internal point count");
    const int npi = w_.integer();
    w_.end();
    for (int p = 1; p <= npi; ++p) {
      w_.begin("internal point");
      w_.integer();
      for (int k = 0; k < 3; ++k) w_.real(unit::length);
      w_.end();
    }
  }

  W w_;
  std::optional<std::vector<double>> frequencies_;
  int ndom_ = 0, nfr_ = 0, haylc_ = 0, ncaps_ = 0;
  bool mesh_ = true, wave_ = false;
  std::map<int, int> ktdom_;
  std::map<int, std::pair<int, int>> nodes_;
};

// The deck `text` in the units `u`; with `frequencies`, run at those
// dimensionless frequencies instead of its own.
inline std::string scale_deck(const std::string& text, deck_units u,
                              std::optional<std::vector<double>> frequencies = std::nullopt) {
  return deck_scaler(text, u, std::move(frequencies)).run();
}

}  // namespace zk::test
