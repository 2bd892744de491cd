// Every value outside its range stops the reader with one line naming the
// record, the field and the value, and exit status 1.
#include <gtest/gtest.h>

#include <vector>

#include "input/input_helpers.hpp"

namespace zk::input_test {
namespace {

struct stop_case {
  int line;              // line of visco_triangle.dat replaced
  std::string text;      // replacement (may hold several lines)
  std::string message;   // the line printed, without its leading blank
};

std::string base_file() { return file_text(data_path("visco_triangle.dat")); }

std::string data(const char* name) { return file_text(data_path(name)); }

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

// A row of symmetry signs is all zero (no plane of symmetry) or gives a
// sign to every unknown the media carry; a row that cancels some of them
// in the mirror image, or scales them by anything but 1 or -1, describes
// no symmetry and is refused.
TEST(InputStops, SymmetrySignsThatDescribeNoSymmetry) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string row1 = kErr + "SIGNOS DE SIMETRIA: FILA =           1";
  const std::string row2 = kErr + "SIGNOS DE SIMETRIA: FILA =           2";
  const std::string solid = base_file(), water = data("water_triangle.dat");
  // Two coupled scalar fields, bounded by their own boundary type.
  const std::string fields = replace_line(replace_line(data("poro_quad.dat"), 20, "1 14"), 3, "1 4");
  struct row_case {
    const std::string* deck;
    int line;  // of row 1 (mirror in y = 0) or row 2 (mirror in x = 0)
    std::string row;
    const std::string* message;  // nullptr: accepted
  };
  const std::vector<row_case> cases = {
      {&solid, 19, "1.0 0.0 1.0 1.0", &row1},    // displacement signs mixed
      {&solid, 20, "0.0 0.0 -1.0 0.0", &row2},   // only z mirrored
      {&solid, 19, "0.0 0.0 0.0 1.0", &row1},    // a solid without displacement signs
      {&solid, 19, "0.0 0.0 0.0 0.0", nullptr},  // meshed whole across y = 0
      {&solid, 20, "-1.0 1.0 1.0 0.0", nullptr}, // no pressure in a solid
      {&water, 24, "1.0 1.0 1.0 0.0", &row2},    // water without its pressure sign
      {&water, 24, "0.0 0.0 0.0 1.0", nullptr},  // water needs only the pressure sign
      {&fields, 25, "1.0 -1.0 1.0 0.0", &row1},  // the fields' sign cancelled
      {&solid, 19, "0.5 -1.0 1.0 1.0", &row1},
      {&solid, 20, "-1.0 2.0 1.0 1.0", &row2},
      {&solid, 19, "1.0 -1.0 1e-300 1.0", &row1},
      {&solid, 20, "-1.0 1.0 1.0 nan", &row2},   // the pressure sign of a model of solids
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string text = replace_line(*c.deck, c.line, c.row);
    if (c.message) {
      expect_stop(text, *c.message);
    } else {
      EXPECT_NE(read_input_text(text).find("NUMERO DE NODOS CON COLOCACION NO NODAL:"), std::string::npos);
    }
  }
}

TEST(InputStops, ContourWithoutRecordsCannotBoundADomain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Two contours declared, one described: domain 1 lists the other.
  std::string t = replace_line(base_file(), 17, "1 1 2");
  t = replace_line(t, 15, "1 2 1");
  expect_stop(t, kErr + "REGISTRO DE DOMINIO: CONTORNO SIN DEFINIR =           2");
}

TEST(InputStops, ElementWithoutRecordCannotBelongToAContour) {
  // Element 2 is declared (nemax 2) and listed by the contour, never given.
  std::string t = replace_line(base_file(), 16, "1 2 1 2");
  t = replace_line(t, 13, "1 2");
  expect_stop(t, kErr + "REGISTRO DE CONTORNO: ELEMENTO SIN DEFINIR =           2");
}

TEST(InputStops, MovedCollocationPointOutsideItsElement) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string t = replace_line(base_file(), 21, "1\n6 1");
  t = replace_line(t, 14, "1 6 1 2 3 4 5 5");
  expect_stop(t, " ERROR EN NODO SINGULAR           6\n NO PERTENECE AL ELEMENTO           1\n");
}

TEST(InputStops, MovedCollocationPointInItsElementPasses) {
  read_input_text(replace_line(base_file(), 21, "1\n6 1"));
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
  expect_stop(t, "Attempting to allocate already allocated variable 'angtheta'", 1);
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

TEST(InputStops, WaveDomainOutsideTheStrataIsRefused) {
  std::string t = replace_line(base_file(), 21, "0\n0\n");  // no stratum listed
  t = replace_line(t, 5, "1 1.0E8 0.25 0.05 2000.0 1\n1 P 0.0 1");
  expect_stop(t, " ERROR: EL DOMINIO           1 CON ONDA INCIDENTE NO ESTA EN LA LISTA DE ESTRATOS");
}

// A tip that follows the free field where no vertically incident wave is.
const std::string kCampo =
    kErr + "CONDICIONES DE EXTREMO: PUNTA EN CAMPO LIBRE SIN ONDA VERTICAL EN SU DOMINIO, LINEA DE CARGA =           1";

// The pile in a mesh with a tip following the free field, in a domain hit
// by a vertically incident SH wave or an oblique P wave.
std::string field_tip_deck(bool vertical_wave, const std::string& end_record = "5 0") {
  std::string t = replace_line(data("pile_in_mesh.dat"), 32, end_record);
  t = replace_line(t, 21, "0\n1\n1");  // one stratum: domain 1
  t = replace_line(t, 5, vertical_wave ? "1 1.0E8 0.25 0.05 2000.0 1\n1 SH 0.0 1"
                                       : "1 1.0E8 0.25 0.05 2000.0 1\n1 P 0.0 0\n1 30.0 0.0");
  return t;
}

// Under a vertical wave the tips following the free field are read as the
// pinned and clamped tips: same codes, unknowns and order of the system.
TEST(InputStops, TipFollowingTheFreeFieldNeedsAVerticalWaveInItsDomain) {
  struct pair_case {
    const char* field, *fixed;
    int continni;
    int codes[5];
  };
  for (const auto& c : {pair_case{"5 0", "3 0", 2, {0, 0, 0, 1, 1}}, pair_case{"6 0", "2 0", 0, {0, 0, 0, 0, 0}}}) {
    SCOPED_TRACE(c.field);
    int ngdl[2] = {};
    for (int i = 0; i < 2; ++i) {
      read_input_text(field_tip_deck(true, i == 0 ? c.field : c.fixed));
      cm.flag_cargaenpunta = 1;
      number_system();
      ngdl[i] = cm.ngdl;
      EXPECT_EQ(cm.continni(1), c.continni);
      for (int k = 1; k <= 5; ++k) EXPECT_EQ(cm.kodepni(1, k), c.codes[k - 1]);
    }
    EXPECT_EQ(ngdl[0], ngdl[1]);
  }
  expect_stop(field_tip_deck(false), kCampo);
}

struct file_stop_case {
  const char* file;
  int line;
  std::string text;
  std::string message;
};

TEST(InputStops, LoadLineCapAndBuildingRecordsOutsideTheirRanges) {
  const std::vector<file_stop_case> cases = {
      {"pile_alone.dat", 4, "2", " ERROR EN FICHERO DE ENTRADA: SIN TERRENO SOLO SE ADMITEN PILOTES, HAYLC=           2"},
      {"pile_alone.dat", 5, "1 0", kErr + "NUMERO DE LINEAS DE CARGA: NLCDMAX =           0"},
      {"pile_alone.dat", 5, "2 1", kErr + "NUMERO DE LINEAS DE CARGA: DOMINIO =           2"},
      {"pile_alone.dat", 5, "1 -1", kErr + "NUMERO DE LINEAS DE CARGA: NLCD =          -1"},
      {"pile_alone.dat", 6, "1 2", kErr + "RANGO DE LINEAS DE CARGA: NLCFD-NLCID+1 DISTINTO DE NLCD, NLCFD =           2"},
      {"pile_alone.dat", 7, "1 6", kErr + "NODOS DE LINEA DE CARGA: NNLCF =           6"},
      {"pile_alone.dat", 7, "1 2", " ERROR EN DEFINICION LINEA DE CARGA           1"},
      {"pile_alone.dat", 7, "1 4", " ERROR EN DEFINICION LINEA DE CARGA: NUMERO DE NODOS PAR           1"},
      {"pile_alone.dat", 11, "0.0 -10.0", " ERROR #2 EN DEFINICION LINEA DE CARGA           1"},
      {"pile_alone.dat", 11, "-10.0 -10.0", " ERROR #2 EN DEFINICION LINEA DE CARGA           1"},
      {"pile_alone.dat", 8, "0 2 0 0", kErr + "EXTREMOS DE LINEA DE CARGA: NENCS =           2"},
      {"pile_alone.dat", 8, "0 0 0 -1", kErr + "EXTREMOS DE LINEA DE CARGA: NENCSI =          -1"},
      {"pile_alone.dat", 13, "4 0", kErr + "CONDICIONES DE EXTREMO: NCCLCNI =           4"},
      {"pile_alone.dat", 13, "5 0", kCampo},
      {"pile_in_mesh.dat", 32, "6 0", kCampo},
      {"pile_alone.dat", 13, "0 2", kErr + "CONDICIONES DE EXTREMO: NCCLCNF =           2"},
      {"pile_alone.dat", 13, "1 0\n2 (0,0)", kErr + "VALORES EN LA PUNTA: CODIGO =           2"},
      {"pile_alone.dat", 13, "0 4", kErr + "CONDICIONES DE EXTREMO: CABEZA 4 SIN ENCEPADO, LINEA DE CARGA =           1"},
      {"pile_alone.dat", 14, "-1", kErr + "ACOPLAMIENTOS: NACOPLAM =          -1"},
      {"pile_alone.dat", 14, "1\n2 5", kErr + "ACOPLAMIENTOS: NODO =           2"},
      {"pile_alone.dat", 15, "-1", kErr + "ENCEPADOS RIGIDOS: NENCRIG =          -1"},
      {"pile_alone.dat", 16, "-1", kErr + "EDIFICIOS: NEDIF =          -1"},
      {"pile_alone.dat", 23, "1\n2 0.0 0.0 0.0", kErr + "PUNTOS INTERNOS: DOMINIO =           2"},
      {"pile_in_mesh.dat", 26, "6 8", kErr + "NODOS DE LINEA DE CARGA: NNLCI =           6"},
      {"loads_collocation.dat", 37, "6 0.5 0.5 -2.0", kErr + "PUNTOS DE COLOCACION INTERNOS: NODO =           6"},
      {"loads_collocation.dat", 38, "201 0.5 0.5 -3.0", kErr + "PUNTOS DE COLOCACION INTERNOS: NODO REPETIDO =         201"},
      // A point source or internal collocation points carry no domain: one
      // domain only, and a point source needs a solid.
      {"interface_two_domains.dat", 33, "3", kErr + "FUENTE PUNTUAL: NDOM =           2"},
      {"interface_two_domains.dat", 33, "4", kErr + "PUNTOS DE COLOCACION INTERNOS: NDOM =           2"},
      {"water_triangle.dat", 27, "3", kErr + "FUENTE PUNTUAL: KTDOM =           3"},
      // Coordinates and forces that are not finite numbers.
      {"loads_collocation.dat", 37, "201 0.5 nan -2.0", kErr + "PUNTOS DE COLOCACION INTERNOS: XPACI = " + std::string(22, ' ') + "NaN"},
      {"loads_collocation.dat", 45, "1 0.3 0.3 -inf", kErr + "PUNTOS INTERNOS: XPI = " + std::string(16, ' ') + "-Infinity"},
      {"visco_triangle.dat", 23, "3\n-1\n0.0 inf -1.0\n(0,0)\n(0,0)\n(1,0)", kErr + "FUENTE PUNTUAL: COORCIP = " + std::string(17, ' ') + "Infinity"},
      {"visco_triangle.dat", 23, "3\n-1\n0.0 0.0 -1.0\n(0,0)\n(0,0)\n(1,nan)", kErr + "FUENTE PUNTUAL: VCIP = " + std::string(22, ' ') + "NaN"},
      {"pile_cap_building.dat", 51, "0 0", kErr + "PILOTES DEL ENCEPADO: PILOTE SIN CONDICION DE CABEZA 4 =           2"},
      {"pile_cap_building.dat", 33, "0.0 0.0", kErr + "PILOTES DEL ENCEPADO: CABEZAS DE LOS PILOTES DE REFERENCIA EN EL MISMO PUNTO EN PLANTA, ENCEPADO =           1"},
      {"pile_cap_building.dat", 56, "1", kErr + "ENCEPADOS RIGIDOS: NMAXPENCRIG =           1"},
      {"pile_cap_building.dat", 57, "1 1", kErr + "PILOTES DEL ENCEPADO: NPENCRIG =           1"},
      {"pile_cap_building.dat", 57, "4 1 2 3 5", kErr + "PILOTES DEL ENCEPADO: LINEA DE CARGA =           5"},
      {"pile_cap_building.dat", 57, "4 1 2 3 3", kErr + "PILOTES DEL ENCEPADO: PILOTE EN DOS ENCEPADOS =           3"},
      {"pile_cap_building.dat", 62, "2 0", kErr + "EDIFICIOS: NMAXPE =           0"},
      {"pile_cap_building.dat", 63, "3", kErr + "PLANTAS DEL EDIFICIO: NFLOOR =           3"},
      {"pile_cap_building.dat", 68, "3", kErr + "PILARES DE LA PLANTA: NPFLOOR =           3"},
      {"pile_cap_building.dat", 69, "3 0.0 0.0 3.0E10 0.25 0.005 0.005 0.05", kErr + "REGISTRO DE PILAR: PILAR =           3"},
      {"pile_cap_building.dat", 70, "1 2.0 2.0 3.0E10 0.25 0.005 0.005 0.05", kErr + "REGISTRO DE PILAR: PILAR REPETIDO =           1"},
      {"pile_cap_building.dat", 74, "1 2", kErr + "APOYO DE PILAR: ENCEPADO =           2"},
      {"pile_cap_building.dat", 75, "1 1", kErr + "APOYO DE PILAR: PILAR REPETIDO =           1"},
      {"pile_cap_building.dat", 76, "3", kErr + "PILARES SOBRE ENCEPADO: NPIERSE =           3"},
      {"pile_cap_building.dat", 77, "1 3", kErr + "PILARES SOBRE ENCEPADO: PILAR =           3"},
      {"pile_cap_building.dat", 78, "-1", kErr + "CARGAS EN PLANTAS: NCARGEDIF =          -1"},
      {"pile_cap_building.dat", 79, "2 1", kErr + "CARGA EN PLANTA: EDIFICIO =           2"},
      {"pile_cap_building.dat", 79, "1 3", kErr + "CARGA EN PLANTA: PLANTA =           3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    expect_stop(replace_line(data(c.file), c.line, c.text), c.message);
  }
}

TEST(InputStops, PiersOfAFloorAreNumberedFromOneToTheirCount) {
  // Room for three piers, two under floor 1 numbered 1 and 3: the assembly,
  // which visits piers 1 and 2, would lose pier 3.
  std::string t = replace_line(data("pile_cap_building.dat"), 70, "3 2.0 2.0 3.0E10 0.25 0.005 0.005 0.05");
  t = replace_line(t, 62, "2 3");
  expect_stop(t, kErr + "REGISTRO DE PILAR: PILAR =           3");
  // The supports name piers of floor 1 only.
  t = replace_line(data("pile_cap_building.dat"), 75, "3 1");
  t = replace_line(t, 62, "2 3");
  expect_stop(t, kErr + "APOYO DE PILAR: PILAR =           3");
}

TEST(InputStops, PiersNeedRoomBetweenTheirSlabs) {
  // Floor 1 (slab 0.3 thick) at z = 0.15 leaves its piers no height above
  // z = 0; floor 2 below floor 1 would give its piers a negative one.
  const std::string floors = kErr + "PLANTAS DEL EDIFICIO: ALTURA LIBRE DE LOS PILARES DE LA PLANTA ";
  expect_stop(replace_line(data("pile_cap_building.dat"), 64, "1.0 1.0 0.15"),
              floors + "1 = " + F("0.0000000000000000"));
  expect_stop(replace_line(data("pile_cap_building.dat"), 65, "1.0 1.0 0.0"),
              floors + "2 = " + F("-3.2999999999999998"));
}

TEST(InputStops, PierOnACapWithoutDeclaredPiers) {
  // The building declares no pier on cap 1, on which its piers stand: the
  // cap would have no base reactions to receive them.
  std::string t = replace_line(data("pile_cap_building.dat"), 77, "");
  t = replace_line(t, 76, "0");
  expect_stop(t, kErr + "PILARES SOBRE ENCEPADO: ENCEPADO SIN PILARES =           1");
}

TEST(InputStops, PileSectionsAndCouplingsThatCannotBeBuilt) {
  // A pile needs a positive modulus, area, inertia and radius and a mass
  // that is not negative; a coupling joins a free head to the free tip of
  // another line, each node in one pair.
  const std::string props = kErr + "PROPIEDADES DE LA LINEA DE CARGA 1: ";
  const std::vector<file_stop_case> cases = {
      {"pile_alone.dat", 12, "0.0 1000.0 0.5 0.02 0.4", props + "FMODULOK = " + F("0.0000000000000000")},
      {"pile_alone.dat", 12, "2.0E10 -1.0 0.5 0.02 0.4", props + "FMASADIS = " + F("-1.0000000000000000")},
      {"pile_alone.dat", 12, "2.0E10 1000.0 0.0 0.02 0.4", props + "FAREA = " + F("0.0000000000000000")},
      {"pile_alone.dat", 12, "2.0E10 1000.0 0.5 -0.5 0.4", props + "FINERCIA = " + F("-0.50000000000000000")},
      {"pile_alone.dat", 12, "2.0E10 1000.0 0.5 0.02 0.0", props + "EP = " + F("0.0000000000000000")},
      {"pile_alone.dat", 14, "1\n5 1", kErr + "ACOPLAMIENTOS: NODOS QUE NO SON CABEZA Y PUNTA DE DOS LINEAS, NODO =           5"},
      {"pile_coupled.dat", 41, "101 104", kErr + "ACOPLAMIENTOS: NODOS QUE NO SON CABEZA Y PUNTA DE DOS LINEAS, NODO =         101"},
      {"pile_coupled.dat", 41, "103 106", kErr + "ACOPLAMIENTOS: NODOS QUE NO SON CABEZA Y PUNTA DE DOS LINEAS, NODO =         103"},
      {"pile_coupled.dat", 39, "3 0", kErr + "ACOPLAMIENTOS: PUNTA ACOPLADA NO LIBRE, LINEA DE CARGA =           2"},
      {"pile_coupled.dat", 38, "0 1\n1 (0,0)\n1 (0,0)\n1 (0,0)\n1 (0,0)\n1 (0,0)",
       kErr + "ACOPLAMIENTOS: CABEZA ACOPLADA NO LIBRE, LINEA DE CARGA =           1"},
      {"pile_coupled.dat", 40, "2\n103 104\n104 103", kErr + "ACOPLAMIENTOS: NODO ACOPLADO DOS VECES =         104"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::string t = data(c.file);
    if (c.line == 40) t = replace_line(t, 41, "");  // the pairs follow the new count
    expect_stop(replace_line(t, c.line, c.text), c.message);
  }
}

TEST(InputStops, LoadLineEndsAndRadiusThatAreNotFiniteNumbers) {
  // An end at NaN or infinity once went through to the assembly and came
  // back as a singular system; an infinite radius passed as positive.
  const std::string coords = kErr + "COORDENADAS DE LA LINEA DE CARGA ";
  const std::vector<file_stop_case> cases = {
      {"pile_alone.dat", 9, "nan 0.0", coords + "1: COORNINI = " + std::string(22, ' ') + "NaN"},
      {"pile_alone.dat", 11, "-10.0 inf", coords + "1: COORNFIN = " + std::string(17, ' ') + "Infinity"},
      {"pile_in_mesh.dat", 29, "0.2 -inf", coords + "1: COORNFIN = " + std::string(16, ' ') + "-Infinity"},
      {"pile_coupled.dat", 35, "nan -0.5", coords + "2: COORNINI = " + std::string(22, ' ') + "NaN"},
      {"pile_alone.dat", 12, "2.0E10 1000.0 0.5 0.02 inf",
       kErr + "PROPIEDADES DE LA LINEA DE CARGA 1: EP = " + std::string(17, ' ') + "Infinity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    expect_stop(replace_line(data(c.file), c.line, c.text), c.message);
  }
}

TEST(InputStops, PileListedInTwoCaps) {
  // Two caps: piles 1 and 2, then 3, 4 and again 2.
  std::string t = replace_line(data("pile_cap_building.dat"), 60,
                               "1.0 1.0 -1.0\n3 3 4 2\n(0,0) (0,0) (0,0) (0,0) (0,0) (0,0)\n"
                               "1000.0 10.0 10.0 20.0\n1.0 1.0 -1.0");
  t = replace_line(t, 57, "2 1 2");
  t = replace_line(t, 55, "2");
  expect_stop(t, kErr + "PILOTES DEL ENCEPADO: PILOTE EN DOS ENCEPADOS =           2");
}

TEST(InputStops, SecondLoadLineWithoutGroundEndsAsASecondAllocation) {
  std::string t = data("pile_alone.dat");
  t = replace_line(t, 13, "0 0\n0 0");
  t = replace_line(t, 12, "2.0E10 1000.0 0.5 0.02 0.4\n2.0E10 1000.0 0.5 0.02 0.4");
  t = replace_line(t, 11, "-10.0 0.0\n3 5\n0 0 0 0\n0.0 0.0\n0.0 0.0\n-1.0 0.0");
  t = replace_line(t, 7, "1 3");
  t = replace_line(t, 6, "1 2");
  t = replace_line(t, 5, "1 2");
  expect_stop(t, "Attempting to allocate already allocated variable 'x'", 1);
}

}  // namespace
}  // namespace zk::input_test
