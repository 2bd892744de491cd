// Fortran-style free-format and formatted I/O of the solver.
//
// Every printed line and every record of the input goes through this one
// module, so that the layouts that engineers compare against (free-format
// echo lines, the fixed edit descriptors of the result files) are produced
// by one set of rules:
//
//  * Free format ("list-directed"): a record begins with a blank; items are
//    separated by one blank, except that two texts in a row are joined; an
//    integer is right-aligned in 11 characters; a double takes 25
//    characters with 17 significant digits, fixed notation (right-aligned
//    in 20, then 5 blanks) for zero and magnitudes in [0.1, 1e17), else
//    exponent notation d.dddddddddddddddE+ddd right-aligned in 25; a complex
//    value is "(" re "," im ")".
//  * Formatted output: a Fortran format such as "(1X,'INFO=',I5)" with the
//    edit descriptors I, F, E, EN, ES, A, X, '...', /, $ and repeat groups;
//    a field too narrow for its value is filled with asterisks, and an E,
//    EN or ES field without an exponent width writes an exponent of three
//    digits without its letter (0.10000-299).
//  * Records of the result files: the same layouts, except that every
//    finite value stays readable by a reader that splits the line at
//    blanks: a three-digit exponent keeps its letter (0.10000E-299, the
//    optional leading zero dropped when the field is then too narrow), and
//    a value too wide for its field is written whole after one blank
//    instead of as asterisks.  Values that fit are written as above.
//  * Free-format input: blanks, commas and line ends separate values; a
//    record may run over several lines and the rest of its last line is
//    skipped; r*value repeats, empty items between commas and r* leave the
//    target unchanged, "/" ends the record; complex values (re, im) may
//    span lines; texts with or without quotes; D or E exponents.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zk::fio {

using cplx = std::complex<double>;

// ---------------------------------------------------------------- output

// The free-format text of one item (without the separating blank).
std::string ld_int(long long v);   // right-aligned in 11 (wider if needed)
std::string ld_real(double v);     // 25 characters
std::string ld_cplx(cplx v);

// One free-format record being built.
class line {
 public:
  line() = default;
  line& operator<<(std::string_view text);
  line& operator<<(const char* text) { return *this << std::string_view(text); }
  line& operator<<(const std::string& text) { return *this << std::string_view(text); }
  line& operator<<(int v);
  line& operator<<(long v);
  line& operator<<(long long v);
  line& operator<<(double v);
  line& operator<<(cplx v);
  // The record, starting with its blank, without the line end.
  std::string str() const { return " " + buf_; }

 private:
  void sep(bool is_text);
  std::string buf_;
  bool any_ = false;
  bool last_text_ = false;
};

// Writes one free-format record (and its line end) to a stream in a single
// call, so that lines printed by several threads never interleave.
void put_line(FILE* f, const std::string& text);

// Writes `text` to `f` whole.  Returns 0, or the error number the system
// gave for the write that failed, taken at once: the next record, the
// arithmetic between two records or the closing of the file may change
// errno before the failure is reported.
int put_text(FILE* f, std::string_view text);

template <class... T>
std::string record(const T&... items) {
  line l;
  (l << ... << items);
  return l.str();
}
// Free-format record on standard output.
template <class... T>
void print(const T&... items) {
  put_line(stdout, record(items...));
}
// Free-format record on a file.
template <class... T>
void write(FILE* f, const T&... items) {
  put_line(f, record(items...));
}

// An item of formatted output: an integer, a real, a text.  A complex value
// is two reals; an array is passed with `seq`.
struct item {
  enum kind_t { k_int, k_real, k_text } kind;
  long long i = 0;
  double d = 0;
  std::string_view s;
};
struct item_list {
  std::vector<item> v;
  void add(int a) { v.push_back({item::k_int, a, 0, {}}); }
  void add(long a) { v.push_back({item::k_int, a, 0, {}}); }
  void add(long long a) { v.push_back({item::k_int, a, 0, {}}); }
  void add(double a) { v.push_back({item::k_real, 0, a, {}}); }
  void add(cplx a) {
    add(a.real());
    add(a.imag());
  }
  void add(std::string_view a) { v.push_back({item::k_text, 0, 0, a}); }
  void add(const char* a) { add(std::string_view(a)); }
  void add(const std::string& a) { add(std::string_view(a)); }
  template <class T>
  void add(const std::vector<T>& a) {
    for (const auto& e : a) add(e);
  }
};

// How a formatted statement writes values its fields cannot show plainly:
// as Fortran does (asterisks, an exponent without its letter), or readable
// at blanks (result files).
enum class overflow { fortran, readable };

// Formats the items with a Fortran format.  The result holds every record
// of the statement, each ended by '\n' (none after a trailing '$').
std::string format_items(std::string_view fmt, const item_list& items, overflow rule = overflow::fortran);

template <class... T>
std::string format(std::string_view fmt, const T&... items) {
  item_list l;
  (l.add(items), ...);
  return format_items(fmt, l);
}
// Returns as put_text.
template <class... T>
int writef(FILE* f, std::string_view fmt, const T&... items) {
  return put_text(f, format(fmt, items...));
}
template <class... T>
void printf(std::string_view fmt, const T&... items) {
  writef(stdout, fmt, items...);
}
// A record of a result file: the format's layout, every finite value
// readable at blanks (see above).
template <class... T>
std::string format_result(std::string_view fmt, const T&... items) {
  item_list l;
  (l.add(items), ...);
  return format_items(fmt, l, overflow::readable);
}
// Returns as put_text.
template <class... T>
int write_result(FILE* f, std::string_view fmt, const T&... items) {
  return put_text(f, format_result(fmt, items...));
}

// Single edit descriptors, for code and tests that need one field.
std::string edit_I(long long v, int w, int m = -1);
std::string edit_F(double v, int w, int d);
std::string edit_E(double v, int w, int d, int e = -1);   // Ew.d[Ee]
std::string edit_EN(double v, int w, int d, int e = -1);  // ENw.d[Ee]
std::string edit_ES(double v, int w, int d, int e = -1);  // ESw.d[Ee]

// ----------------------------------------------------------------- input

// A text item of fixed length: blank-padded or cut to `len` characters.
struct text_item {
  std::string* s;
  int len;
};
inline text_item text(std::string& s, int len) { return {&s, len}; }

// Free-format reader of one input stream.  A value that cannot be read,
// or an end of file inside a record, prints the reader's message naming
// the file, the line and the item on the error stream and ends the run
// with status 2.
class reader {
 public:
  // `f` is read, not closed; `name` is used in messages.
  reader(FILE* f, std::string name);
  // Reads from a text held in memory (a command-line value, a test).
  reader(std::string content, std::string name);

  // One record: values in order, then the rest of the last line skipped.
  class record {
   public:
    explicit record(reader& r);
    ~record();
    record(const record&) = delete;
    record& operator=(const record&) = delete;
    record& operator>>(int& v);
    record& operator>>(double& v);
    record& operator>>(cplx& v);
    record& operator>>(text_item t);
    // Ends the record now (the destructor does it otherwise).
    void end();

   private:
    reader& r_;
    bool ended_ = false;
  };

  // Reads one record into the given items.
  template <class... T>
  void read(T&&... items) {
    record rec(*this);
    if constexpr (sizeof...(T) > 0) (rec >> ... >> items);
    rec.end();
  }

  const std::string& name() const { return name_; }
  long line_number() const { return line_no_; }

  // Low level, used by record.
  enum class tok_kind { value, null, slash };
  struct token {
    tok_kind kind;
    std::string text;  // the value's text (for value)
  };
  token next_value(int item_no);
  void end_record();
  [[noreturn]] void fail(int item_no, const std::string& what);
  void begin_record();

 private:
  bool fill_line();        // reads the next line; false at end of file
  std::string scan_token(int item_no);
  FILE* f_;
  std::string name_;
  std::string mem_;        // in-memory source when f_ is null
  std::size_t mem_pos_ = 0;
  bool touched_ = false;   // the record has taken a line
  std::string cur_;        // current line
  std::size_t pos_ = 0;
  bool have_line_ = false;
  long line_no_ = 0;
  bool slashed_ = false;   // "/" seen in this record
  int pending_repeat_ = 0; // remaining repeats of a r*value
  bool pending_null_ = false;
  std::string pending_text_;
  bool after_value_ = false;  // a value was taken and no separator yet
  int item_ = 0;              // item number inside the record
  friend class record;
};

}  // namespace zk::fio
