// Every value outside its range stops the reader with one line naming the
// record, the field and the value, and exit status 1.
#include <gtest/gtest.h>

#include <vector>

#include "input/input_helpers.hpp"

namespace zk::test {
namespace {

struct stop_case {
  int line;              // line of visco_triangle.dat replaced
  std::string text;      // replacement (may hold several lines)
  std::string message;   // the line printed, without its leading blank
};

std::string base_file() { return file_text(data_path("visco_triangle.dat")); }

void expect_stop(const std::string& text, const std::string& message, int status = 1) {
  const std::string path = temp_input(text);
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        read_uncaptured(path);
      },
      testing::ExitedWithCode(status), lit(message));
  std::remove(path.c_str());
}

const std::string kErr = "ERROR EN FICHERO DE ENTRADA, ";

TEST(InputStops, GroundRecordsOutsideTheirRanges) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<stop_case> cases = {
      {1, "-1 2 1.0", kErr + "REGISTRO GENERAL: NDOM =          -1"},
      {1, "1 -2 1.0", kErr + "REGISTRO GENERAL: NFR =          -2"},
      {3, "2 2", kErr + "TIPO DE MEDIO: DOMINIO =           2"},
      {3, "1 6", kErr + "TIPO DE MEDIO: KTDOM =           6"},
      {4, "1 4", kErr + "TIPO DE SOLIDO: ITIPOSOLIDO =           4"},
      {5, "1 1.0E8 0.25 0.05 2000.0 2", kErr + "MEDIO VISCOELASTICO: KONDA =           2"},
      {5, "1 1.0E8 0.25 0.05 2000.0 1\n0 P 0.0 1", kErr + "REGISTRO DE ONDA: NHIP =           0"},
      {5, "1 1.0E8 0.25 0.05 2000.0 1\n1 P 0.0 2", kErr + "REGISTRO DE ONDA: INCIVERT =           2"},
      {5, "1 1.0E8 0.25 0.05 2000.0 1\n1 SV 0.0 1", kErr + "REGISTRO DE ONDA: TIPOONDA = 'SV'"},
      {5, "1 1.0E8 0.25 0.05 2000.0 1\n1 Q 0.0 0", kErr + "REGISTRO DE ONDA: TIPOONDA = 'Q '"},
      {5, "1 1.0E8 0.25 0.05 2000.0 1\n1 P 0.0 0\n2 90.0 0.0", kErr + "REGISTRO DE ANGULOS: K =           2"},
      {6, "6 -6", kErr + "NUMERO DE NODOS: NNMAX =          -6"},
      {7, "7 0.0 0.0 0.0", kErr + "REGISTRO DE NODO: NODO =           7"},
      {13, "1 -1", kErr + "NUMERO DE ELEMENTOS: NEMAX =          -1"},
      {14, "2 6 1 2 3 4 5 6", kErr + "REGISTRO DE ELEMENTO: ELEMENTO =           2"},
      {14, "1 7 1 2 3 4 5 6 7", kErr + "REGISTRO DE ELEMENTO: NUMERO DE NODOS (6 O 9) =           7"},
      {14, "1 6 1 2 3 4 5 0", kErr + "REGISTRO DE ELEMENTO: NODO =           0"},
      {15, "2 1 1", kErr + "NUMERO DE CONTORNOS: NCONT MAYOR QUE NCMAX =           2"},
      {16, "2 1 1 1", kErr + "REGISTRO DE CONTORNO: CONTORNO =           2"},
      {16, "1 2 1 1", kErr + "REGISTRO DE CONTORNO: NELT DISTINTO DE NEF-NEI+1 =           2"},
      {16, "1 1 2 2", kErr + "REGISTRO DE CONTORNO: NEI =           2"},
      {17, "1 2 1 1", kErr + "REGISTRO DE DOMINIO: NCON =           2"},
      {17, "1 1 -2", kErr + "REGISTRO DE DOMINIO: CONTORNO =           2"},
      {18, "1 99", kErr + "TIPO DE CONTORNO: ICON =          99"},
      {18, "1 10", kErr + "TIPO DE CONTORNO: ICON = 10 (CIERRE) NO SOPORTADO, CONTORNO           1"},
      {18, "1 12\n1 0 (0.0,0.0)\n1 2 (0.0,0.0)\n1 0 (0.0,0.0)", kErr + "VALOR DE CONTORNO: KODE =           2"},
      {21, "-1", kErr + "COLOCACION NO NODAL: NNCI =          -1"},
      {21, "1\n7 1", kErr + "COLOCACION NO NODAL: NODO =           7"},
      {21, "1\n6 2", kErr + "COLOCACION NO NODAL: ELEMENTO =           2"},
      {22, "7", kErr + "TIPO DE PROBLEMA: IPROBLEMTYPE =           7"},
      {22, "-1", kErr + "TIPO DE PROBLEMA: IPROBLEMTYPE =          -1"},
      {22, "1\n0.0 0.0 0.0\n1\n0", kErr + "CONTORNOS DE LA CIMENTACION: CONTORNO =           0"},
      {24, "-2", kErr + "NODOS DE SALIDA: NNPRINT =          -2"},
      {24, "1\n7", kErr + "NODOS DE SALIDA: NODO =           7"},
      {25, "1\n2 0.0 0.0 -1.0", kErr + "PUNTOS INTERNOS: DOMINIO =           2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    expect_stop(replace_line(base_file(), c.line, c.text), c.message);
  }
}

TEST(InputStops, ContourWithoutRecordsCannotBoundADomain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Two contours declared, one described: domain 1 lists the other.
  std::string t = replace_line(base_file(), 17, "1 1 2");
  t = replace_line(t, 15, "1 2 1");
  expect_stop(t, kErr + "REGISTRO DE DOMINIO: CONTORNO SIN DEFINIR =           2");
}

TEST(InputStops, MovedCollocationPointOutsideItsElement) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string t = replace_line(base_file(), 21, "1\n6 1");
  t = replace_line(t, 14, "1 6 1 2 3 4 5 5");
  expect_stop(t, " ERROR EN NODO SINGULAR           6\n NO PERTENECE AL ELEMENTO           1\n");
}

TEST(InputStops, MovedCollocationPointInItsElementPasses) {
  read_text(replace_line(base_file(), 21, "1\n6 1"));
  EXPECT_EQ(cm.nnci, 1);
  EXPECT_EQ(cm.nsci(1), 6);
  EXPECT_EQ(cm.nelsci(1), 1);
}

TEST(InputStops, SecondObliqueWaveEndsAsASecondAllocation) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Lines replaced from the last one up, so that the numbers stay valid.
  std::string t = replace_line(base_file(), 5,
                               "1 1.0E8 0.25 0.05 2000.0 1\n1 P 0.0 0\n1 90.0 0.0\n"
                               "2 0\n2 1.0E8 0.25 0.05 2000.0 1\n1 P 0.0 0\n1 90.0 0.0");
  t = replace_line(t, 3, "1 2\n2 2");
  t = replace_line(t, 1, "2 2 1.0");
  expect_stop(t, "Attempting to allocate already allocated variable 'angtheta'", 2);
}

TEST(InputStops, MissingFileIsReportedThenTheReaderFails) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        read_uncaptured("/nonexistent/model.dat");
      },
      testing::ExitedWithCode(2),
      lit(" Cannot open file '/nonexistent/model.dat': No such file or directory\n") + ".*" +
          lit("/nonexistent/model.dat"));
}

}  // namespace
}  // namespace zk::test
