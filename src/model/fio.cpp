/*
 * Formats and reads text in the manner of Fortran: list-directed output through the ld_ functions
 * and line, output under a format string through format_items, and list-directed input through
 * reader. format_items parses the format into a tree of nodes, then walks the tree and hands the
 * items in order to the edit_ functions. On input, each >> of a record asks next_value for a token
 * and converts it, and ending the record drops the rest of its line. The line, position, repeat
 * count and slash flag live in the reader, so its records must be used one at a time. Numbers too
 * wide for their field become asterisks, while a bad format or bad input ends the run.
 */
#include "model/fio.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/stop.hpp"

namespace zk::fio {

namespace {

// Pads on the left and never shortens, so a caller with a fixed field must check the length first,
// as finish_field does.
std::string right(std::string s, std::size_t w) {
  if (s.size() < w) s.insert(0, w - s.size(), ' ');
  return s;
}

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

// Decimal digits of |v| rounded to `sig` significant digits and the decimal
// exponent of the first digit (v = 0.d1d2... x 10^(exp+1)).
struct digits_t {
  std::string d;  // exactly `sig` digits
  int exp = 0;    // exponent of the leading digit
};
// Lets snprintf do the rounding and collects the digits around the point: 12345.678 with sig 3
// prints as 1.23e+04 and gives d "123", exp 4. The sign is lost here, so callers take it from v.
// sig must be at least 1, and the buffer holds up to 57 digits beside a three-digit exponent.
digits_t sig_digits(double v, int sig) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(v));
  digits_t r;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) r.d.push_back(*p);
  r.exp = (*p == 'e') ? std::atoi(p + 1) : 0;
  if (v == 0) r.exp = 0;
  return r;
}

// Text of a non-finite value in a field of width w.
std::string non_finite(double v, int w) {
  if (std::isnan(v)) return w >= 3 ? right("NaN", w) : stars(w);
  const bool neg = v < 0;
  // The long name needs 8 columns, or 9 with its minus sign; a narrower field falls back to the
  // short one, so minus infinity in width 5 gives " -Inf".
  if (w >= (neg ? 9 : 8)) return right(neg ? "-Infinity" : "Infinity", w);
  if (w >= (neg ? 4 : 3)) return right(neg ? "-Inf" : "Inf", w);
  return stars(w);
}

// Exponent part "E+dd" / "+ddd" (no e given) or "E+" with e digits.
bool exponent_text(int x, int e, std::string& out) {
  const char sign = x < 0 ? '-' : '+';
  const int ax = std::abs(x);
  char buf[32];
  // Without a given width the exponent part keeps four characters by giving up its letter at three
  // digits: 5 becomes "E+05" and -120 becomes "-120".
  if (e < 0) {
    if (ax <= 99) {
      std::snprintf(buf, sizeof buf, "E%c%02d", sign, ax);
    } else if (ax <= 999) {
      std::snprintf(buf, sizeof buf, "%c%03d", sign, ax);
    } else {
      return false;
    }
  } else {
    if (e > 9) e = 9;
    std::snprintf(buf, sizeof buf, "E%c%0*d", sign, e, ax % 1000000000);
    // The printf width is a minimum, so an exponent with too many digits shows as extra length:
    // 120 with e = 2 gives "E+120", five characters against four, and the caller then fills the
    // field with asterisks.
    if (static_cast<int>(std::strlen(buf)) > e + 2) return false;
  }
  out = buf;
  return true;
}

// The width test comes before the padding: "123" becomes "  123" in width 5 and "**" in width 2.
std::string finish_field(std::string s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return right(std::move(s), static_cast<std::size_t>(w));
}

}  // namespace

// ---------------------------------------------------------- free format

std::string ld_int(long long v) {
  char buf[32];
  // Eleven columns hold any 32-bit value with its sign; a longer value widens the text instead of
  // turning into asterisks.
  std::snprintf(buf, sizeof buf, "%11lld", v);
  return buf;
}

// A finite value takes 25 columns in either notation: fixed text is set in 20 and followed by 5
// blanks, exponent text is set in all 25. The longest fixed text, a sign, "0." and 17 digits, just
// fills the 20.
std::string ld_real(double v) {
  if (!std::isfinite(v)) return non_finite(v, 25);
  const bool neg = std::signbit(v);
  if (v == 0) return right(neg ? "-0.0000000000000000" : "0.0000000000000000", 20) + "     ";
  digits_t g = sig_digits(v, 17);
  std::string s = neg ? "-" : "";
  // At the lower end 0.1 has exponent -1 and its digits follow "0." directly, with no zeros to
  // insert; 0.05 has exponent -2 and goes to exponent notation. At the upper end all 17 digits
  // stand before the point.
  if (g.exp >= -1 && g.exp <= 16) {
    // Fixed notation with 17 significant digits.
    if (g.exp < 0) {
      s += "0." + g.d;
    } else {
      // The leading digit has exponent 0, so exp + 1 digits go before the point: 12.5 has exp 1
      // and splits into "12" and fifteen decimals.
      s += g.d.substr(0, static_cast<std::size_t>(g.exp + 1)) + "." +
           g.d.substr(static_cast<std::size_t>(g.exp + 1));
    }
    return right(s, 20) + "     ";
  }
  std::string ex;
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%03d", g.exp < 0 ? '-' : '+', std::abs(g.exp));
  ex = buf;
  s += g.d.substr(0, 1) + "." + g.d.substr(1) + ex;
  return right(s, 25);
}

std::string ld_cplx(cplx v) { return "(" + ld_real(v.real()) + "," + ld_real(v.imag()) + ")"; }

// Puts one blank between neighbouring items, except between two texts, which join directly.
// Nothing is added before the first item.
void line::sep(bool is_text) {
  if (any_ && !(is_text && last_text_)) buf_ += ' ';
  any_ = true;
  last_text_ = is_text;
}
line& line::operator<<(std::string_view text) {
  sep(true);
  buf_.append(text);
  return *this;
}
line& line::operator<<(int v) { return *this << static_cast<long long>(v); }
line& line::operator<<(long v) { return *this << static_cast<long long>(v); }
line& line::operator<<(long long v) {
  sep(false);
  buf_ += ld_int(v);
  return *this;
}
line& line::operator<<(double v) {
  sep(false);
  buf_ += ld_real(v);
  return *this;
}
line& line::operator<<(cplx v) {
  sep(false);
  buf_ += ld_cplx(v);
  return *this;
}

void put_line(FILE* f, const std::string& text) {
  std::string s = text;
  s += '\n';
  // The newline is joined to the text first so that both go out in one call. Flushing stdout after
  // each line shows progress at once even when the output is a pipe or a file.
  std::fwrite(s.data(), 1, s.size(), f);
  if (f == stdout) std::fflush(f);
}

int put_text(FILE* f, std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), f) == text.size()) return 0;
  const int err = errno;
  // A short write with errno still 0 is reported as EIO, so that a failure can't be taken for the
  // 0 of success.
  return err != 0 ? err : EIO;
}

// ----------------------------------------------------- edit descriptors

std::string edit_I(long long v, int w, int m) {
  // The sign is removed in unsigned arithmetic because negating the most negative long long would
  // overflow.
  std::string s = std::to_string(v < 0 ? -static_cast<unsigned long long>(v)
                                       : static_cast<unsigned long long>(v));
  // m is the least number of digits, negative when not given. The zeros go in before the sign, so
  // -7 with m = 3 becomes "-007".
  if (m >= 0 && static_cast<int>(s.size()) < m) s.insert(0, static_cast<std::size_t>(m) - s.size(), '0');
  // A zero with m = 0 has no digits at all and leaves a blank field.
  if (m == 0 && v == 0) s.clear();
  if (v < 0) s.insert(0, 1, '-');
  return finish_field(s, w);
}

std::string edit_F(double v, int w, int d) {
  if (!std::isfinite(v)) return non_finite(v, w);
  char buf[512];
  // The # flag keeps the point when d is 0, so 3 is written "3.". The largest double has 309
  // digits before the point, which leaves room for 200 decimals in the buffer.
  std::snprintf(buf, sizeof buf, "%#.*f", d, v);
  std::string s = buf;
  // A value that rounds to zero keeps its minus sign; drop the optional
  // leading zero when the field is too narrow for it.
  if (static_cast<int>(s.size()) > w) {
    // In width 3, 0.25 becomes ".25"; a negative value loses the zero after its sign, so -0.25
    // fits in width 4 as "-.25".
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  }
  return finish_field(s, w);
}

std::string edit_E(double v, int w, int d, int e) {
  if (!std::isfinite(v)) return non_finite(v, w);
  // With d = 0 one digit is still requested, because the exponent is needed although the mantissa
  // shows no digits.
  digits_t g = sig_digits(v, d > 0 ? d : 1);
  // This form puts the first digit after the point, so the exponent is one more than that of
  // sig_digits: 1234.5 with d = 3 gives "0.123E+04". Zero keeps exponent 0.
  int x = (v == 0) ? 0 : g.exp + 1;
  std::string ex;
  if (!exponent_text(x, e, ex)) return stars(w);
  std::string mant = "." + (d > 0 ? g.d : std::string());
  std::string s = std::string(std::signbit(v) ? "-" : "") + "0" + mant + ex;
  if (static_cast<int>(s.size()) > w) s = std::string(std::signbit(v) ? "-" : "") + mant + ex;
  return finish_field(s, w);
}

std::string edit_ES(double v, int w, int d, int e) {
  if (!std::isfinite(v)) return non_finite(v, w);
  // One digit stands before the point and d after it: 1234.5 with d = 2 gives "1.23E+03".
  digits_t g = sig_digits(v, d + 1);
  std::string ex;
  if (!exponent_text(g.exp, e, ex)) return stars(w);
  std::string s = std::string(std::signbit(v) ? "-" : "") + g.d.substr(0, 1) + "." + g.d.substr(1) + ex;
  return finish_field(s, w);
}

std::string edit_EN(double v, int w, int d, int e) {
  if (!std::isfinite(v)) return non_finite(v, w);
  int x = 0, k = 0;
  std::string dig;
  if (v == 0) {
    dig = std::string(static_cast<std::size_t>(d + 1), '0');
  } else {
    // The exponent group (a multiple of three) is that of the exact value,
    // so the mantissa holds 1 to 3 digits before the point.  Rounding to
    // the digits shown may carry into one more leading digit; a carry to
    // 1000 moves the value to the next group.
    const int e_true = sig_digits(v, 40).exp;
    // The remainder of a negative number is negative in C++, hence the second step: exponent -4
    // gives k = 2 and x = -6, so 0.000123 is shown as 123 times 10 to the -6.
    k = ((e_true % 3) + 3) % 3;
    x = e_true - k;
    digits_t g = sig_digits(v, k + 1 + d);
    if (g.exp == e_true) {
      dig = g.d;
    } else if (k < 2) {
      ++k;  // 9.99 -> 10.0, 99.9 -> 100.
      dig = "1" + std::string(static_cast<std::size_t>(k + d), '0');
    } else {
      // 999.9 with d = 0 rounds to 1000, which needs a fourth digit; it restarts as a single "1"
      // in the next group and prints as "1.E+03".
      k = 0;
      x += 3;
      dig = "1" + std::string(static_cast<std::size_t>(d), '0');
    }
  }
  std::string ex;
  if (!exponent_text(x, e, ex)) return stars(w);
  std::string s = std::string(std::signbit(v) ? "-" : "") + dig.substr(0, static_cast<std::size_t>(k + 1)) + "." +
                  dig.substr(static_cast<std::size_t>(k + 1)) + ex;
  return finish_field(s, w);
}

// ------------------------------------------------------ format interpreter

namespace {

struct fmt_node {
  enum kind_t { lit, blank, slash, dollar, data, group } kind;
  std::string text;   // literal
  int n = 1;          // repeat (data, group) or count (X)
  char code = 0;      // I F E N(EN) S(ES) A
  // -1 marks a number absent from the format. For I, d holds the least number of digits, so the
  // runner passes a missing one on as -1; for the real codes a missing d counts as 0.
  int w = -1, d = -1, e = -1;
  std::vector<fmt_node> kids;
};

// Recursive descent over the format text: list() reads items up to a closing parenthesis, and
// item() calls list() again for a group. Text after the outermost closing parenthesis is not
// looked at.
class fmt_parser {
 public:
  explicit fmt_parser(std::string_view f) : f_(f) {}
  std::vector<fmt_node> parse() {
    skip();
    if (peek() != '(') bad();
    ++p_;
    auto v = list();
    return v;
  }

 private:
  [[noreturn]] void bad() {
    std::fprintf(stderr, "Invalid output format '%.*s'\n", static_cast<int>(f_.size()), f_.data());
    stop_run();
  }
  // The null character stands for the end of the text, so number() and item() can look ahead
  // without a bounds test.
  char peek() { return p_ < f_.size() ? f_[p_] : '\0'; }
  void skip() {
    while (p_ < f_.size() && (f_[p_] == ' ' || f_[p_] == ',')) ++p_;
  }
  // Returns -1 when there are no digits, which keeps a missing count, taken as 1, apart from a
  // written 0.
  int number() {
    int v = 0;
    bool any = false;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      v = v * 10 + (f_[p_++] - '0');
      any = true;
    }
    return any ? v : -1;
  }
  // Expects the position just after an opening parenthesis and leaves it just after the matching
  // one. A format that ends before that stops the run.
  std::vector<fmt_node> list() {
    std::vector<fmt_node> out;
    for (;;) {
      skip();
      char c = peek();
      if (c == '\0') bad();
      if (c == ')') {
        ++p_;
        return out;
      }
      out.push_back(item());
    }
  }
  fmt_node item() {
    fmt_node nd{};
    char c = peek();
    if (c == '\'' || c == '"') {
      ++p_;
      nd.kind = fmt_node::lit;
      for (;;) {
        if (p_ >= f_.size()) bad();
        if (f_[p_] == c) {
          if (p_ + 1 < f_.size() && f_[p_ + 1] == c) {
            nd.text += c;
            p_ += 2;
            continue;
          }
          ++p_;
          break;
        }
        nd.text += f_[p_++];
      }
      return nd;
    }
    if (c == '/') {
      ++p_;
      nd.kind = fmt_node::slash;
      return nd;
    }
    if (c == '$') {
      ++p_;
      nd.kind = fmt_node::dollar;
      return nd;
    }
    // The count comes before its code, as in 3F8.2, 2X or 2(I5), so it is read before the kind of
    // item is known.
    int r = number();
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(peek())));
    if (c == '(') {
      ++p_;
      nd.kind = fmt_node::group;
      nd.n = r < 0 ? 1 : r;
      nd.kids = list();
      return nd;
    }
    if (c == 'X') {
      ++p_;
      nd.kind = fmt_node::blank;
      nd.n = r < 0 ? 1 : r;
      return nd;
    }
    nd.kind = fmt_node::data;
    nd.n = r < 0 ? 1 : r;
    ++p_;
    if (c == 'E') {
      char c2 = static_cast<char>(std::toupper(static_cast<unsigned char>(peek())));
      if (c2 == 'N' || c2 == 'S') {
        // EN and ES are reduced to their second letter so that the runner can switch on a single
        // character.
        c = c2;
        ++p_;
      }
    } else if (c != 'I' && c != 'F' && c != 'A') {
      bad();
    }
    nd.code = c;
    nd.w = number();
    if (peek() == '.') {
      ++p_;
      nd.d = number();
    }
    // E12.4E3 reads as w 12, d 4, e 3. After I, F or A an E isn't an exponent width but the start
    // of the next item.
    if (std::toupper(static_cast<unsigned char>(peek())) == 'E' && c != 'A' && c != 'I' && c != 'F') {
      ++p_;
      nd.e = number();
    }
    if (nd.code != 'A' && nd.w < 0) bad();
    return nd;
  }
  std::string_view f_;
  std::size_t p_ = 0;
};

class fmt_runner {
 public:
  fmt_runner(const item_list& items, overflow rule) : items_(items.v), rule_(rule) {}
  std::string run(const std::vector<fmt_node>& top) {
    // Reversion restarts at the last top-level group, or at the start.
    int rev = -1;
    for (std::size_t i = 0; i < top.size(); ++i)
      if (top[i].kind == fmt_node::group) rev = static_cast<int>(i);
    bool has_data = contains_data(top);
    std::size_t start = 0;
    for (;;) {
      bool stopped = !walk(top, start);
      // While items remain, the format is used again on a new line from the reversion point.
      // "(A,2(I3))" with a text x and 1, 2, 3 writes "x  1  2", then returns to the group and
      // writes "  3". A format without data descriptors consumes nothing, so it is walked once.
      if (stopped || next_ >= items_.size() || !has_data) break;
      end_line();
      start = rev < 0 ? 0 : static_cast<std::size_t>(rev);
    }
    // A dollar suppresses just the final line end; those from slashes and from reversion are
    // written as usual.
    if (dollar_) {
      put_blanks();  // the next write continues the line after them
    } else {
      end_line();
    }
    return out_;
  }

 private:
  static bool contains_data(const std::vector<fmt_node>& v) {
    for (const auto& n : v)
      if (n.kind == fmt_node::data || (n.kind == fmt_node::group && contains_data(n.kids))) return true;
    return false;
  }
  // X only moves the position: its blanks are written when something follows
  // them on the line, so blanks that would end a line are never written.
  void put_blanks() {
    out_.append(pending_blanks_, ' ');
    pending_blanks_ = 0;
  }
  void end_line() {
    pending_blanks_ = 0;
    out_ += '\n';
  }
  // Returns false when the items ran out at a data descriptor.
  bool walk(const std::vector<fmt_node>& v, std::size_t from) {
    for (std::size_t i = from; i < v.size(); ++i) {
      const fmt_node& n = v[i];
      switch (n.kind) {
        case fmt_node::lit:
          put_blanks();
          out_ += n.text;
          break;
        case fmt_node::blank: pending_blanks_ += static_cast<std::size_t>(n.n); break;
        case fmt_node::slash: end_line(); break;
        case fmt_node::dollar: dollar_ = true; break;
        case fmt_node::group:
          for (int r = 0; r < n.n; ++r)
            if (!walk(n.kids, 0)) return false;
          break;
        case fmt_node::data:
          for (int r = 0; r < n.n; ++r) {
            // Running out of items ends the output here and not at the last item, so what stands
            // between is still written: "(I3,' m',I3)" with the single item 1 gives "  1 m".
            if (next_ >= items_.size()) return false;
            put_blanks();
            const item& it = items_[next_++];
            if (rule_ == overflow::readable) {
              put_readable(readable_edit(n, it));
            } else {
              out_ += edit(n, it);
            }
          }
          break;
      }
    }
    return true;
  }
  static double as_real(const item& it) { return it.kind == item::k_int ? static_cast<double>(it.i) : it.d; }
  std::string edit(const fmt_node& n, const item& it) {
    switch (n.code) {
      case 'I': return edit_I(it.kind == item::k_int ? it.i : static_cast<long long>(it.d), n.w, n.d);
      case 'F': return edit_F(as_real(it), n.w, n.d < 0 ? 0 : n.d);
      case 'E': return edit_E(as_real(it), n.w, n.d < 0 ? 0 : n.d, n.e);
      case 'N': return edit_EN(as_real(it), n.w, n.d < 0 ? 0 : n.d, n.e);
      case 'S': return edit_ES(as_real(it), n.w, n.d < 0 ? 0 : n.d, n.e);
      case 'A': {
        std::string s(it.s);
        if (n.w < 0) return s;
        // Text longer than the field keeps its first characters, and shorter text is set to the
        // right: "abc" gives "ab" under A2 and "  abc" under A5.
        if (static_cast<int>(s.size()) >= n.w) return s.substr(0, static_cast<std::size_t>(n.w));
        return right(s, static_cast<std::size_t>(n.w));
      }
    }
    return {};
  }
  // The field of a result record: as edit() writes it when a reader that
  // splits at blanks gets the value back from it; else an exponent of three
  // digits with its letter, and a value too wide for the field written whole
  // after one blank.
  std::string readable_edit(const fmt_node& n, const item& it) {
    if (n.code == 'A' || (it.kind == item::k_real && !std::isfinite(it.d))) return edit(n, it);
    // Only a three-digit exponent leaves an exponent field without its letter.
    const bool exponent_form = n.code == 'E' || n.code == 'N' || n.code == 'S';
    fmt_node m = n;
    // Captures m by reference, so an exponent width set here, or the wider field set below,
    // applies to later calls as well. Asterisks are excluded from the test because they mean lack
    // of room, not a missing letter.
    auto field = [&] {
      std::string t = edit(m, it);
      if (exponent_form && m.e < 0 && t.find_first_of("E*") == std::string::npos) {
        m.e = 3;
        t = edit(m, it);
      }
      return t;
    };
    const std::string s = field();
    if (s.find('*') == std::string::npos) return s;
    // The value is edited again in a field where it fits, then stripped of its padding: 123456
    // under I5 comes out as " 123456".
    m.w = kWholeWidth;
    const std::string whole = field();
    return " " + whole.substr(whole.find_first_not_of(' '));
  }
  static constexpr int kWholeWidth = 400;  // wider than any finite value's text
  // A field that fills its width right after a non-blank character would
  // run into the value before it: one blank keeps the two apart.
  void put_readable(const std::string& field) {
    if (!field.empty() && field.front() != ' ' && !out_.empty() && out_.back() != ' ' && out_.back() != '\n')
      out_ += ' ';
    out_ += field;
  }

  const std::vector<item>& items_;
  overflow rule_;
  // Counts across all walks of the format, so a repeated group or a reversion goes on with the
  // next item.
  std::size_t next_ = 0;
  std::string out_;
  std::size_t pending_blanks_ = 0;
  bool dollar_ = false;
};

}  // namespace

std::string format_items(std::string_view fmt, const item_list& items, overflow rule) {
  fmt_parser p(fmt);
  auto top = p.parse();
  fmt_runner r(items, rule);
  return r.run(top);
}

// ------------------------------------------------------------------ input

reader::reader(FILE* f, std::string name) : f_(f), name_(std::move(name)) {}

reader::reader(std::string content, std::string name)
    : f_(nullptr), name_(std::move(name)), mem_(std::move(content)) {}

// Returns false only when nothing is left to read: an empty line counts as a line, and so does a
// last line without a newline. A null f_ selects the text held in memory.
bool reader::fill_line() {
  cur_.clear();
  pos_ = 0;
  if (f_) {
    int c;
    bool any = false;
    while ((c = std::fgetc(f_)) != EOF) {
      any = true;
      if (c == '\n') break;
      cur_.push_back(static_cast<char>(c));
    }
    if (!any) return false;
  } else {
    if (mem_pos_ >= mem_.size()) return false;
    std::size_t e = mem_.find('\n', mem_pos_);
    if (e == std::string::npos) e = mem_.size();
    cur_ = mem_.substr(mem_pos_, e - mem_pos_);
    mem_pos_ = e + 1;
  }
  // Lines ending in carriage return and newline read the same as lines ending in newline alone.
  if (!cur_.empty() && cur_.back() == '\r') cur_.pop_back();
  ++line_no_;
  have_line_ = true;
  return true;
}

void reader::fail(int item_no, const std::string& what) {
  // Flushes normal output first so that it appears ahead of the error message. Callers carry on as
  // if this function never returns.
  std::fflush(stdout);
  std::fprintf(stderr, "Error reading %s, line %ld, item %d: %s\n", name_.c_str(), line_no_, item_no,
               what.c_str());
  stop_with(kExitUsage);
}

// have_line_ isn't touched here: end_record has already cleared it, and that is what makes a
// record start on a fresh line.
void reader::begin_record() {
  slashed_ = false;
  pending_repeat_ = 0;
  after_value_ = false;
  item_ = 0;
  touched_ = false;
}

void reader::end_record() {
  // A record always occupies at least one line; the rest of its last line
  // is skipped.
  if (!touched_ && !have_line_ && !fill_line()) fail(item_ + 1, "end of file");
  // Forgetting the line drops what was not read: after two items from "1 2 3" the next record
  // starts on the following line.
  have_line_ = false;
  pending_repeat_ = 0;
}

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

// Gives a value, a null, which leaves one variable unchanged, or a slash, which leaves this and
// all later variables of the record unchanged. Repeats still owed are served before any new text
// is scanned.
reader::token reader::next_value(int item_no) {
  if (slashed_) return {tok_kind::slash, {}};
  if (pending_repeat_ > 0) {
    --pending_repeat_;
    return {pending_null_ ? tok_kind::null : tok_kind::value, pending_text_};
  }
  for (;;) {
    if (!have_line_) {
      if (!fill_line()) fail(item_no, "end of file");
    }
    touched_ = true;
    while (pos_ < cur_.size() && is_blank(cur_[pos_])) ++pos_;
    if (pos_ >= cur_.size()) {
      have_line_ = false;  // a line end separates like a blank
      continue;
    }
    char c = cur_[pos_];
    if (c == ',') {
      ++pos_;
      // The first comma after a value merely closes it; a comma with no value before it is a null.
      // "1,,3" thus gives 1, a null and 3.
      if (after_value_) {
        after_value_ = false;
        continue;
      }
      return {tok_kind::null, {}};
    }
    if (c == '/') {
      ++pos_;
      slashed_ = true;
      return {tok_kind::slash, {}};
    }
    std::string t = scan_token(item_no);
    after_value_ = true;
    // Repeat count r*value or r* (r null values).
    std::size_t star = t.find('*');
    // An asterisk inside a quoted text or a complex pair is part of the value and not a repeat
    // count.
    if (star != std::string::npos && t[0] != '\'' && t[0] != '"' && t[0] != '(') {
      std::string rs = t.substr(0, star);
      bool digits = !rs.empty();
      for (char ch : rs) digits = digits && std::isdigit(static_cast<unsigned char>(ch));
      if (!digits) fail(item_no, "bad repeat count '" + t + "'");
      // A count is an integer: beyond its range it is as unreadable as a
      // count of letters (it must never wrap round to a small count).
      errno = 0;
      const long long r = std::strtoll(rs.c_str(), nullptr, 10);
      if (errno == ERANGE || r < 1 || r > INT_MAX) fail(item_no, "bad repeat count '" + t + "'");
      std::string rest = t.substr(star + 1);
      // scan_token stops between the asterisk and a parenthesis, so that a pair containing blanks
      // or a comma, as in 2*(1, 2), is scanned as one value.
      if (rest.empty() && pos_ < cur_.size() && cur_[pos_] == '(') rest = scan_token(item_no);
      pending_null_ = rest.empty();
      pending_text_ = rest;
      // This call delivers the first copy: 3*0.5 returns 0.5 now and leaves two for later calls,
      // while 3* gives three nulls.
      pending_repeat_ = static_cast<int>(r) - 1;
      return {pending_null_ ? tok_kind::null : tok_kind::value, rest};
    }
    return {tok_kind::value, t};
  }
}

// Scans one value starting at pos_: a quoted text, a parenthesised
// complex pair (which may run over several lines) or a plain word.
std::string reader::scan_token(int item_no) {
  char c = cur_[pos_];
  std::string t;
  if (c == '\'' || c == '"') {
    t += c;
    ++pos_;
    for (;;) {
      // A quoted text must close on the line where it opens, unlike a complex pair.
      if (pos_ >= cur_.size()) fail(item_no, "unterminated text");
      if (cur_[pos_] == c) {
        if (pos_ + 1 < cur_.size() && cur_[pos_ + 1] == c) {
          t += c;
          pos_ += 2;
          continue;
        }
        ++pos_;
        t += c;
        return t;
      }
      t += cur_[pos_++];
    }
  }
  if (c == '(') {
    for (;;) {
      if (pos_ >= cur_.size()) {
        // The blank stands for the line end and keeps numbers on two lines from running together.
        t += ' ';
        if (!fill_line()) fail(item_no, "missing ')' in a complex value");
        continue;
      }
      char ch = cur_[pos_++];
      t += ch;
      if (ch == ')') return t;
    }
  }
  // The separator is left in place because next_value must see it: a comma may mark a null and a
  // slash ends the record. Unquoted text therefore can't contain either.
  while (pos_ < cur_.size() && !is_blank(cur_[pos_]) && cur_[pos_] != ',' && cur_[pos_] != '/') {
    t += cur_[pos_++];
    if (t.back() == '*' && pos_ < cur_.size() && cur_[pos_] == '(') break;
  }
  return t;
}

namespace {

// Takes the whole token or nothing, so "3.0" and "12a" are refused. v is written only on success.
bool parse_int(const std::string& t, int& v) {
  if (t.empty()) return false;
  std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i >= t.size()) return false;
  for (std::size_t j = i; j < t.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(t[j]))) return false;
  errno = 0;
  long long r = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE || r < INT_MIN || r > INT_MAX) return false;
  v = static_cast<int>(r);
  return true;
}

// A real constant: optional sign, digits with an optional point, and an
// optional exponent written with E, D or Q (either case) or as a bare
// signed number after the mantissa.
bool parse_real(std::string t, double& v) {
  while (!t.empty() && is_blank(t.back())) t.pop_back();
  while (!t.empty() && is_blank(t.front())) t.erase(0, 1);
  if (t.empty()) return false;
  std::size_t i = 0;
  std::string norm;
  // norm collects the number in a spelling that strtod accepts, with any exponent letter turned
  // into e.
  if (t[i] == '+' || t[i] == '-') norm += t[i++];
  std::string up;
  for (char ch : t.substr(i)) up += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (up == "INF" || up == "INFINITY") {
    v = norm == "-" ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (up == "NAN") {
    v = std::nan("");
    return true;
  }
  bool digits = false;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
    norm += t[i++];
    digits = true;
  }
  if (i < t.size() && t[i] == '.') {
    norm += t[i++];
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
      norm += t[i++];
      digits = true;
    }
  }
  // Digits on one side of the point are enough: "5." and ".5" pass, a lone point doesn't.
  if (!digits) return false;
  if (i < t.size()) {
    char ec = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
    if (ec == 'E' || ec == 'D' || ec == 'Q') ++i;
    else if (t[i] != '+' && t[i] != '-') return false;
    // A bare sign serves as the exponent mark too, so "1.5D3" becomes "1.5e3" and "1.5-3" becomes
    // "1.5e-3".
    norm += 'e';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) norm += t[i++];
    bool ed = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
      norm += t[i++];
      ed = true;
    }
    if (!ed || i != t.size()) return false;
  }
  v = std::strtod(norm.c_str(), nullptr);
  return true;
}

}  // namespace

reader::record::record(reader& r) : r_(r) { r_.begin_record(); }
// Leaving scope ends the record, so a chain of >> on a temporary record reads exactly one.
reader::record::~record() {
  if (!ended_) end();
}
void reader::record::end() {
  // Ending twice must do nothing: for a record that read no items, a second end_record would skip
  // another line.
  if (ended_) return;
  ended_ = true;
  r_.end_record();
}

reader::record& reader::record::operator>>(int& v) {
  int no = ++r_.item_;
  token t = r_.next_value(no);
  // A null or a slash keeps the value v already had, so callers can set defaults beforehand. The
  // item is counted all the same.
  if (t.kind != tok_kind::value) return *this;
  if (!parse_int(t.text, v)) r_.fail(no, "bad integer '" + t.text + "'");
  return *this;
}

reader::record& reader::record::operator>>(double& v) {
  int no = ++r_.item_;
  token t = r_.next_value(no);
  if (t.kind != tok_kind::value) return *this;
  if (!parse_real(t.text, v)) r_.fail(no, "bad real number '" + t.text + "'");
  return *this;
}

reader::record& reader::record::operator>>(cplx& v) {
  int no = ++r_.item_;
  token t = r_.next_value(no);
  if (t.kind != tok_kind::value) return *this;
  const std::string& s = t.text;
  if (s.empty() || s.front() != '(') r_.fail(no, "bad complex value '" + s + "'");
  if (s.back() != ')') r_.fail(no, "missing ')' in a complex value");
  std::string in = s.substr(1, s.size() - 2);
  std::size_t comma = in.find(',');
  if (comma == std::string::npos) {
    // Parts separated by blanks only.
    std::size_t a = in.find_first_not_of(" \t");
    // Leading blanks are passed over first, so that in "( 1 2)" the split falls after the 1 and
    // not before it.
    std::size_t b = (a == std::string::npos) ? a : in.find_first_of(" \t", a);
    comma = b;
  }
  double re = 0, im = 0;
  if (comma == std::string::npos || !parse_real(in.substr(0, comma), re) ||
      !parse_real(in.substr(comma + 1), im))
    r_.fail(no, "bad complex value '" + s + "'");
  v = cplx(re, im);
  return *this;
}

reader::record& reader::record::operator>>(text_item ti) {
  int no = ++r_.item_;
  token t = r_.next_value(no);
  if (t.kind != tok_kind::value) return *this;
  std::string s = t.text;
  if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front()) {
    const char q = s.front();
    std::string u;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
      u += s[i];
      if (s[i] == q) ++i;  // a doubled quote stands for one
    }
    s = u;
  }
  // Fits the text to exactly len characters, cutting or padding with blanks: P read with len 2 is
  // stored as "P ", the form that onda_p has.
  s.resize(static_cast<std::size_t>(ti.len), ' ');
  *ti.s = s;
  return *this;
}

}  // namespace zk::fio
