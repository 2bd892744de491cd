// Codes stored in the shared model.  The values are part of the input file
// format and of the command line: they never change.
#pragma once

#include <string_view>

namespace zk {

// Medium type of a domain (ktdom); unknowns per node in brackets.
inline constexpr int poroelastico = 1;   // 3 displacements + pore pressure (4)
inline constexpr int viscoelastico = 2;  // 3 displacements (3)
inline constexpr int agua = 3;           // pressure (1)
inline constexpr int biescalar = 4;      // two coupled scalar fields (2)
inline constexpr int bipotencial = 5;    // two uncoupled scalar potentials (2)

// Kind of a viscoelastic domain (itiposolido).
inline constexpr int solido = 0;
inline constexpr int equiv_rapida = 1;
inline constexpr int equiv_lenta = 2;
inline constexpr int equiv_media = 3;

// Kind of a water domain (itipoagua).
inline constexpr int agua_pura = 0;
inline constexpr int agua_equiv_rapida = 1;
inline constexpr int agua_equiv_nodrenada = 2;

// Incident wave in a domain (konda).
inline constexpr int sin_onda = 0;
inline constexpr int con_onda = 1;

// Contour type (icon).
inline constexpr int interfaz_pe_imp = 4;
inline constexpr int interfaz_pe_per = 5;
inline constexpr int interfaz_pp = 6;
inline constexpr int interfaz_ee = 7;
inline constexpr int interfaz_ea = 8;
inline constexpr int interfaz_pa = 9;
inline constexpr int cierre = 10;
inline constexpr int contorno_p = 11;
inline constexpr int contorno_e = 12;
inline constexpr int contorno_a = 13;
inline constexpr int contorno_b = 14;
inline constexpr int contorno_bp = 15;
inline constexpr int interfaz_aa = 20;
inline constexpr int libre_p = 21;
inline constexpr int libre_e = 22;
inline constexpr int fijo_p = 31;
inline constexpr int fijo_e = 32;
inline constexpr int campo_libre_e = 33;
inline constexpr int interfaz_ba = 40;
inline constexpr int interfaz_be = 50;
inline constexpr int interfaz_bpa = 70;
inline constexpr int interfaz_bpe = 80;

// True for a contour type defined by the input format.
constexpr bool icon_defined(int t) {
  switch (t) {
    case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 13: case 14: case 15: case 20: case 21: case 22: case 31: case 32:
    case 33: case 40: case 50: case 70: case 80:
      return true;
    default:
      return false;
  }
}

// The media a contour type joins: the medium of the one domain a boundary
// bounds (second 0), or the two media of an interface, either of which may
// lie on side 1; {0, 0} for the closure type and undefined types.
struct contour_media {
  int first = 0, second = 0;
};
constexpr contour_media media_of_contour_type(int t) {
  switch (t) {
    case contorno_p: case libre_p: case fijo_p: return {poroelastico, 0};
    case contorno_e: case libre_e: case fijo_e: case campo_libre_e: return {viscoelastico, 0};
    case contorno_a: return {agua, 0};
    case contorno_b: return {biescalar, 0};
    case contorno_bp: return {bipotencial, 0};
    case interfaz_pe_imp: case interfaz_pe_per: return {poroelastico, viscoelastico};
    case interfaz_pp: return {poroelastico, poroelastico};
    case interfaz_ee: return {viscoelastico, viscoelastico};
    case interfaz_ea: return {viscoelastico, agua};
    case interfaz_pa: return {poroelastico, agua};
    case interfaz_aa: return {agua, agua};
    case interfaz_ba: return {biescalar, agua};
    case interfaz_be: return {biescalar, viscoelastico};
    case interfaz_bpa: return {bipotencial, agua};
    case interfaz_bpe: return {bipotencial, viscoelastico};
    default: return {};
  }
}

// Boundary-condition code of a contour component (kode).
inline constexpr int desplazamiento = 0;
inline constexpr int traccion = 1;
// Code of a pile-end degree of freedom (kodepni, kodepnf): 0 desplazamiento.
inline constexpr int incognita = 1;

// Ground mesh (hayt).
inline constexpr int sin_terreno = 0;
inline constexpr int con_terreno = 1;

// Load-line mode (haylc); any other value: no load lines.
inline constexpr int pilotes = 1;
inline constexpr int cargas_lineales = 2;
inline constexpr int fuente_puntual = 3;
inline constexpr int cargas_lineales_pci = 4;

// Problem type (iproblemtype).
inline constexpr int ordinario = 0;
inline constexpr int imp_uz = 1;
inline constexpr int imp_uy = 2;
inline constexpr int imp_rx = 3;
inline constexpr int imp_rz = 4;
inline constexpr int imp_ux = 5;
inline constexpr int imp_ry = 6;

// Pile tip condition (ncclcni).
inline constexpr int libre = 0;
inline constexpr int por_gdl = 1;
inline constexpr int empotrada = 2;
inline constexpr int articulada = 3;
inline constexpr int articulada_campo = 5;
inline constexpr int empotrada_campo = 6;
// Pile head condition (ncclcnf): libre 0, por_gdl 1, encepado 4.
inline constexpr int encepado = 4;

// Tip conditions whose translations are those of the incident free field.
constexpr bool tip_follows_free_field(int ncclcni) {
  return ncclcni == articulada_campo || ncclcni == empotrada_campo;
}

// Tip conditions that prescribe the tip's three translations.
constexpr bool tip_translations_held(int ncclcni) {
  return ncclcni == empotrada || ncclcni == articulada || tip_follows_free_field(ncclcni);
}

// Role of a pile in its rigid cap (condensar).
inline constexpr int referencia = 0;
inline constexpr int condensado = 1;
inline constexpr int segundo_x = 2;
inline constexpr int segundo_y = 3;

// Incidence (incivert).
inline constexpr int oblicua = 0;
inline constexpr int vertical = 1;

// Wave type (tipoonda), two characters.
inline constexpr std::string_view onda_p = "P ";
inline constexpr std::string_view onda_sv = "SV";
inline constexpr std::string_view onda_sh = "SH";
inline constexpr std::string_view onda_rayleigh = "R ";

// Damping model (kmodamort).
inline constexpr int histeretico = 1;
inline constexpr int makris = 2;
inline constexpr int biot = 3;

// Pile tip load (flag_cargaenpunta).
inline constexpr int activada = 1;
inline constexpr int desactivada = 2;

// Symmetry image (isim).
inline constexpr int directa = 1;
inline constexpr int espejo_x = 2;
inline constexpr int espejo_xy = 3;
inline constexpr int espejo_y = 4;

// Zero entries with a fixed meaning.
inline constexpr int sin_acoplar = 0;  // acoplam
inline constexpr int fuera = 0;        // nncs, nncsi, nencs, nencsi

}  // namespace zk
