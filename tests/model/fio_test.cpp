#include "model/fio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace zk::fio {
namespace {

TEST(FreeFormatWriter, ExamplesOfTheLayout) {
  EXPECT_EQ(ld_real(1.0), "  1.0000000000000000     ");
  EXPECT_EQ(ld_real(0.012345), "  1.2345000000000000E-002");
  EXPECT_EQ(ld_real(0.0), "  0.0000000000000000     ");
  EXPECT_EQ(ld_real(-2.5), " -2.5000000000000000     ");
  EXPECT_EQ(ld_real(0.1), " 0.10000000000000001     ");
  EXPECT_EQ(ld_real(1e20), "  1.0000000000000000E+020");
  EXPECT_EQ(ld_real(-1e-300), " -1.0000000000000000E-300");
  EXPECT_EQ(ld_int(5), "          5");
  EXPECT_EQ(ld_int(-123456789012LL), "-123456789012");
  EXPECT_EQ(ld_cplx({1.0, -0.5}), "(  1.0000000000000000     ,-0.50000000000000000     )");
}

TEST(FreeFormatWriter, SwitchBetweenFixedAndExponentForm) {
  // Fixed form holds from 0.1 (after rounding to 17 digits) up to below 1e17.
  const double below_tenth = std::nextafter(0.1, 0.0);
  EXPECT_EQ(ld_real(below_tenth), "  9.9999999999999992E-002");
  const double below_1e17 = std::nextafter(1e17, 0.0);
  EXPECT_EQ(ld_real(below_1e17), "  99999999999999984.     ");
  EXPECT_EQ(ld_real(1e17), "  1.0000000000000000E+017");
  EXPECT_EQ(ld_real(1e16), "  10000000000000000.     ");
}

TEST(FreeFormatWriter, NonFiniteValues) {
  EXPECT_EQ(ld_real(std::nan("")), std::string(22, ' ') + "NaN");
  EXPECT_EQ(ld_real(HUGE_VAL), std::string(17, ' ') + "Infinity");
  EXPECT_EQ(ld_real(-HUGE_VAL), std::string(16, ' ') + "-Infinity");
}

TEST(FreeFormatWriter, ItemSeparationAndJoinedTexts) {
  EXPECT_EQ(record("A0=", 1.0), " A0=   1.0000000000000000     ");
  EXPECT_EQ(record("NGDL=", 12), " NGDL=          12");
  EXPECT_EQ(record("Error: unknown argument '", "-x", "'."), " Error: unknown argument '-x'.");
  EXPECT_EQ(record("W=", 2.0, "[RAD/S]"), " W=   2.0000000000000000      [RAD/S]");
  EXPECT_EQ(record(1, 2), "           1           2");
  EXPECT_EQ(record(""), " ");
}

TEST(EditDescriptors, FieldsAndOverflow) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {edit_I(1, 5), "    1"},
      {edit_I(123456, 5), "*****"},
      {edit_I(-42, 3), "-42"},
      {edit_I(-420, 3), "***"},
      {edit_F(3.14159, 8, 3), "   3.142"},
      {edit_F(0.5, 4, 3), ".500"},
      {edit_F(-0.0004, 6, 3), "-0.000"},
      {edit_F(12345.6, 6, 2), "******"},
      {edit_F(3.0, 5, 0), "   3."},
      {edit_E(1.5, 12, 5), " 0.15000E+01"},
      {edit_E(-1.5, 12, 5), "-0.15000E+01"},
      {edit_E(0.0, 12, 5), " 0.00000E+00"},
      {edit_E(1.5e-120, 12, 5), " 0.15000-119"},
      {edit_E(123.456, 18, 5), "       0.12346E+03"},
      {edit_E(1.5, 15, 8), " 0.15000000E+01"},
      {edit_E(1.0, 15, 7), "  0.1000000E+01"},
      {edit_EN(1.5, 27, 16, 3), "    1.5000000000000000E+000"},
      {edit_EN(-12345.0, 27, 16, 3), "  -12.3450000000000000E+003"},
      {edit_EN(0.001, 27, 16, 3), "    1.0000000000000000E-003"},
      {edit_EN(0.0, 27, 16, 3), "    0.0000000000000000E+000"},
      {edit_EN(std::nextafter(1000.0, 0.0), 27, 16, 3), "  999.9999999999998863E+000"},
      {edit_EN(999.9999999999999999e3, 10, 2), "  1.00E+06"},
      {edit_EN(1.0, 6, 2), "******"},
      // Values just below a power of ten whose rounding carries: the group
      // of the exact value is kept and the carry adds a leading digit.
      {edit_EN(1e-14, 27, 16, 3), "   10.0000000000000000E-015"},
      {edit_EN(-1e-176, 27, 16, 3), "  -10.0000000000000000E-177"},
      {edit_EN(1e220, 27, 16, 3), "   10.0000000000000000E+219"},
      {edit_EN(99.9996, 12, 3), " 100.000E+00"},
      {edit_EN(99.9996, 10, 3), "**********"},
      {edit_EN(999.9996, 10, 3), " 1.000E+03"},
      {edit_ES(1234.5, 12, 3), "   1.234E+03"},
      {edit_E(std::nan(""), 12, 5), "         NaN"},
      {edit_E(-HUGE_VAL, 12, 5), "   -Infinity"},
      {edit_F(HUGE_VAL, 3, 1), "Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatInterpreter, RecordsLiteralsAndGroups) {
  EXPECT_EQ(format("(1X,'SINGULARIDAD EN ZGETRF, INFO=',I5)", 1), " SINGULARIDAD EN ZGETRF, INFO=    1\n");
  EXPECT_EQ(format("(1X,'NUM.GRADOS DE LIBERTAD=',I5)", 123456), " NUM.GRADOS DE LIBERTAD=*****\n");
  // A trailing slash writes an empty record; a leading one an empty line.
  EXPECT_EQ(format("(2X,'CP =',E12.5,',',E12.5,            /)", 1.0, 2.0),
            "  CP = 0.10000E+01, 0.20000E+01\n\n");
  EXPECT_EQ(format("(/,2X,'TIPO DE SOLIDO EQUIVALENTE =',I2)", 3), "\n  TIPO DE SOLIDO EQUIVALENTE = 3\n");
  // Complex values take two descriptors; groups repeat.
  EXPECT_EQ(format("(1X,3(1X,F9.4),$)", cplx(1.0, 2.0), 3.0), "     1.0000    2.0000    3.0000");
  EXPECT_EQ(format("(A5,I3,A4)", "HILO ", 2, " DE "), "HILO   2 DE \n");
  EXPECT_EQ(format("(A3)", "ABCDEF"), "ABC\n");
  // Reversion: more items than descriptors start a new record at the last group.
  EXPECT_EQ(format("(1X,2(I3))", 1, 2, 3, 4, 5), "   1  2\n  3  4\n  5\n");
  // Items running out stop before the next data descriptor.
  EXPECT_EQ(format("(I3,' A',I3,' B')", 7), "  7 A\n");
  // X only positions: blanks that would end a line are not written.
  EXPECT_EQ(format("(1X)"), "\n");
  EXPECT_EQ(format("(I2,3X)", 7), " 7\n");
  EXPECT_EQ(format("(I2,2X,/,1X,I2)", 7, 8), " 7\n  8\n");
  EXPECT_EQ(format("(I2,2X,$)", 7), " 7  ");
}

// ------------------------------------------------------------------ reader

// The numbers of a record split at blanks, each read whole by strtod (a
// text it reads only in part, like 0.1-299, or asterisks, fail).
std::vector<double> read_at_blanks(const std::string& record) {
  std::vector<double> v;
  std::istringstream in(record);
  std::string token;
  while (in >> token) {
    char* end = nullptr;
    const double x = std::strtod(token.c_str(), &end);
    EXPECT_EQ(*end, '\0') << "unreadable '" << token << "' in '" << record << "'";
    v.push_back(x);
  }
  return v;
}

TEST(ResultRecords, OrdinaryValuesKeepTheLayoutAndEveryFiniteValueReadsBack) {
  struct Case {
    std::string fortran, result;  // the same statement in both rules
    std::vector<double> read;     // what a reader gets back from the result
  } cases[] = {
      // In their ordinary range the two rules agree.
      {format("(10(2X,E15.8))", 1234.5, -0.5), format_result("(10(2X,E15.8))", 1234.5, -0.5), {1234.5, -0.5}},
      {format("(1X,F8.6,1X,E15.7)", 0.25, 16.0), format_result("(1X,F8.6,1X,E15.7)", 0.25, 16.0), {0.25, 16.0}},
      {format("(1X,F8.3,1X,2I5,$)", 0.5, 1, 2), format_result("(1X,F8.3,1X,2I5,$)", 0.5, 1, 2), {0.5, 1, 2}},
      // Three-digit exponents keep their letter, in the field's width.
      {format("(2X,E15.8)", 1.2345678e100), format_result("(2X,E15.8)", 1.2345678e100), {1.2345678e100}},
      {format("(2X,E15.8)", -1e-299), format_result("(2X,E15.8)", -1e-299), {-1e-299}},
      {format("(1X,E15.7)", -2.5e-150), format_result("(1X,E15.7)", -2.5e-150), {-2.5e-150}},
      {format("(7E18.5)", 3e200), format_result("(7E18.5)", 3e200), {3e200}},
      // Values wider than their fields: whole, after a blank.
      {format("(1X,3(1X,F9.4),$)", 12345.0, -0.5, -123456.78), format_result("(1X,3(1X,F9.4),$)", 12345.0, -0.5, -123456.78),
       {12345.0, -0.5, -123456.78}},
      {format("(1X,F8.6,1X,E15.7)", 12.5, 1.0), format_result("(1X,F8.6,1X,E15.7)", 12.5, 1.0), {12.5, 1.0}},
      {format("(I5,2EN27.16E3,I5)", 123456, 1.0, 2.0, 7), format_result("(I5,2EN27.16E3,I5)", 123456, 1.0, 2.0, 7),
       {123456, 1.0, 2.0, 7}},
      {format("(1X,F8.3,1X,2I5)", 12345.678, 1, 123456), format_result("(1X,F8.3,1X,2I5)", 12345.678, 1, 123456),
       {12345.678, 1, 123456}},
      // A value that just fills its field after a non-blank one: kept apart.
      {format("(1X,F8.3,1X,2I5,$)", 0.5, 1, 12345), format_result("(1X,F8.3,1X,2I5,$)", 0.5, 1, 12345),
       {0.5, 1, 12345}},
      {format("(I5,EN27.16E3,I5)", 1, -1.0, 12345), format_result("(I5,EN27.16E3,I5)", 1, -1.0, 12345),
       {1, -1.0, 12345}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    const std::vector<double> got = read_at_blanks(c.result);
    ASSERT_EQ(got.size(), c.read.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], c.read[k]) << k;
  }
  EXPECT_EQ(cases[0].result, cases[0].fortran);
  EXPECT_EQ(cases[1].result, cases[1].fortran);
  EXPECT_EQ(cases[2].result, cases[2].fortran);
  EXPECT_EQ(cases[3].fortran, "   0.12345678+101\n");
  EXPECT_EQ(cases[3].result, "  0.12345678E+101\n");  // 15 characters after the 2X
  EXPECT_EQ(cases[4].result, "  -.10000000E-298\n");    // the optional zero dropped
  EXPECT_EQ(cases[5].result, " -0.2500000E-149\n");
  EXPECT_EQ(cases[6].result, "      0.30000E+201\n");
  EXPECT_EQ(cases[7].fortran, "  *********   -0.5000 *********");
  EXPECT_EQ(cases[7].result, "   12345.0000   -0.5000  -123456.7800");
  EXPECT_EQ(cases[8].result, "  12.500000   0.1000000E+01\n");
  EXPECT_EQ(cases[11].fortran, "    0.500     112345");
  EXPECT_EQ(cases[11].result, "    0.500     1 12345");
  // Non-finite values are written as Fortran does (the program writes none).
  EXPECT_EQ(format_result("(1X,E15.7)", std::nan("")), format("(1X,E15.7)", std::nan("")));
}

TEST(FreeFormatReader, SeparatorsRecordsAndComments) {
  reader in(std::string("3 2, 1.5  comment words\n"
                        "7\n"
                        "  8,\n"
                        " 9 10 11 ignored\n"
                        "\n"
                        "12\n"),
            "test");
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  double f = 0;
  in.read(a, b, f);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(f, 1.5);
  in.read(a, b, c, d);  // a record over three lines
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(c, 9);
  EXPECT_EQ(d, 10);
  in.read();  // an empty record still takes its line
  in.read(e);
  EXPECT_EQ(e, 12);
}

TEST(FreeFormatReader, RepeatNullAndSlash) {
  reader in(std::string("3*0.5 2\n"
                        "1,,3\n"
                        "4 /  5 6\n"
                        "2* 9\n"
                        ",7\n"),
            "test");
  double x[4] = {-1, -1, -1, -1};
  in.read(x[0], x[1], x[2], x[3]);
  EXPECT_EQ(x[0], 0.5);
  EXPECT_EQ(x[2], 0.5);
  EXPECT_EQ(x[3], 2.0);
  int a = -1, b = -1, c = -1;
  in.read(a, b, c);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);  // null value leaves it unchanged
  EXPECT_EQ(c, 3);
  a = b = c = -1;
  in.read(a, b, c);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, -1);
  a = b = c = -1;
  in.read(a, b, c);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, 9);
  a = b = -1;
  in.read(a, b);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 7);
}

TEST(FreeFormatReader, ComplexTextsAndExponents) {
  reader in(std::string("1 0 (1.0,\n"
                        "  -2.5D-1) 'SV' tail\n"
                        "P 3.0d2 -1.E+3 .5\n"
                        "\"a b\" 2*(0,1)\n"),
            "test");
  int c = 0, k = 0;
  cplx v;
  std::string t;
  in.read(c, k, v, text(t, 2));
  EXPECT_EQ(v, cplx(1.0, -0.25));
  EXPECT_EQ(t, "SV");
  double d1 = 0, d2 = 0, d3 = 0;
  in.read(text(t, 2), d1, d2, d3);
  EXPECT_EQ(t, "P ");
  EXPECT_EQ(d1, 300.0);
  EXPECT_EQ(d2, -1000.0);
  EXPECT_EQ(d3, 0.5);
  cplx w1, w2;
  in.read(text(t, 4), w1, w2);
  EXPECT_EQ(t, "a b ");
  EXPECT_EQ(w1, cplx(0, 1));
  EXPECT_EQ(w2, cplx(0, 1));
}

TEST(FreeFormatReaderDeath, ErrorsNameFileLineAndItem) {
  auto real_for_int = [] {
    reader in(std::string("1 2.5\n"), "model.dat");
    int a, b;
    in.read(a, b);
  };
  EXPECT_EXIT(real_for_int(), testing::ExitedWithCode(2), "model.dat, line 1, item 2: bad integer '2.5'");
  auto missing_paren = [] {
    reader in(std::string("(1.0, 2.0\n3\n"), "model.dat");
    cplx v;
    in.read(v);
  };
  EXPECT_EXIT(missing_paren(), testing::ExitedWithCode(2), "missing '\\)'");
  auto eof_inside = [] {
    reader in(std::string("1 2\n"), "model.dat");
    int a, b, c;
    in.read(a, b, c);
  };
  EXPECT_EXIT(eof_inside(), testing::ExitedWithCode(2), "model.dat, line 1, item 3: end of file");
  auto letters = [] {
    reader in(std::string("abc\n"), "model.dat");
    double a;
    in.read(a);
  };
  EXPECT_EXIT(letters(), testing::ExitedWithCode(2), "bad real number 'abc'");
}

TEST(FreeFormatReaderDeath, RepeatCountBeyondTheIntegerRangeIsUnreadable) {
  // The largest count is read (its first values taken); one more, or a
  // count that would wrap round to a small one, is a reader error.
  reader ok(std::string("2147483647*1.5 tail\n"), "model.dat");
  double a = 0, b = 0;
  ok.read(a, b);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 1.5);
  // Each count with the text that matches it in the message (the star and
  // the point taken literally).
  const std::pair<const char*, const char*> counts[] = {{"2147483648*1", "2147483648\\*1"},
                                                        {"4294967297*2.5", "4294967297\\*2\\.5"},
                                                        {"99999999999999999999*1", "99999999999999999999\\*1"},
                                                        {"0*1", "0\\*1"}};
  for (const auto& [count, pattern] : counts) {
    auto read_two = [count] {
      reader in("7 " + std::string(count) + " 3\n", "model.dat");
      double x, y, z;
      in.read(x, y, z);
    };
    EXPECT_EXIT(read_two(), testing::ExitedWithCode(2),
                "^Error reading model.dat, line 1, item 2: bad repeat count '" + std::string(pattern) + "'\n$");
  }
}

}  // namespace
}  // namespace zk::fio
