// Pieces of the input reader shared by its source files.  Everything here
// works on the shared model zk::cm; the reader state carries what lives only
// while the file is being read.
#pragma once

#include <cmath>
#include <string_view>
#include <array>
#include <utility>
#include <vector>

#include "model/farray.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"

namespace zk::input_detail {

struct reader_state {
  explicit reader_state(fio::reader& rd) : r(rd) {}
  fio::reader& r;
  // Densities of the solid grains, of the pore fluid and the added mass as
  // read, one per domain.
  farray<double, 1> ros, rof, roa;
  // An incident-wave record was read: the strata records follow the mesh.
  bool wave_read = false;
  // Contours that received a contour record and a contour-type record.
  std::vector<char> contour_given, contour_typed;
};

// An input value outside its range: one line naming the record, the field
// and the value, then the run stops (status 1).
[[noreturn]] void bad_value(std::string_view record, std::string_view field, long long value);
inline void require(bool ok, std::string_view record, std::string_view field, long long value) {
  if (!ok) bad_value(record, field, value);
}
// The same for a real value.
[[noreturn]] void bad_real_value(std::string_view record, std::string_view field, double value);
inline void require_real(bool ok, std::string_view record, std::string_view field, double value) {
  if (!ok) bad_real_value(record, field, value);
}
// A real value that must be a finite number.
inline void require_finite(double value, std::string_view record, std::string_view field) {
  require_real(std::isfinite(value), record, field, value);
}
inline void require_in(long long v, long long lo, long long hi, std::string_view record,
                       std::string_view field) {
  require(v >= lo && v <= hi, record, field, v);
}

// The load-line modes that read load lines.
inline bool has_load_lines() {
  return cm.haylc == pilotes || cm.haylc == cargas_lineales || cm.haylc == cargas_lineales_pci;
}

// Sections of the file, in file order.
void read_general_and_media(reader_state& s);
void read_ground_mesh(reader_state& s);
void read_load_lines(reader_state& s);
void read_caps(reader_state& s);
void read_buildings(reader_state& s);

// Plan angles and distances of the piles of cap e seen from the head of its
// first pile, and the role of its second pile.
void cap_plan_geometry(int e);
void read_closing_records(reader_state& s);

// Constants derived from a medium record of domain d.
void derive_moduli(int d);
void derive_biot_densities(int d, double ros, double rof, double roa);

// The domains on the two sides of every contour, built as soon as the
// contours of the domains are read; then every contour type is checked
// against the media of its sides.
void build_jdom();
void check_contour_media();
// The contours the domains list, each once, in the order the numbering
// visits them: a node takes the block of the first of them that holds it.
std::vector<int> numbering_contour_order();
// The table of mixed nodes (cm.mixto and its companions), from the
// contours that hold every node and the contour that numbered it; called
// by the numbering once the ground nodes have their columns.
void mark_mixed_nodes(const std::vector<int>& order);
// Whether contour type icon fits the media (ktdom) of its side-1 and
// side-2 domains; side2 is 0 for a contour listed by one domain only.
bool contour_media_fit(int icon, int side1, int side2);
// The name of medium type ktdom in messages.
const char* medium_name(int ktdom);

// Stops the run when a frequency is zero and a water domain's boundary
// gives or ties its pressure nowhere.
void check_static_water();

// Derived ground tables, built after the last record when a mesh exists.
void build_nesim_ke();
// Pairs (a, b), a < b, of mesh nodes at one point (same_position), ordered
// by a then b.
std::vector<std::pair<int, int>> coincident_pairs();
// The largest span of the box that holds the points' finite coordinates;
// 1 when they span no length.
double largest_span(const std::vector<std::array<double, 3>>& points);
// The model's size from the nodes of the ground mesh's elements.
void set_mesh_size();
void build_closure_lists();

// Load-line checks, node layout and rotation matrices (modes with lines).
void lay_out_load_lines();
// Every load-line node inside (or on the boundary of) the domain whose
// load lines list it, judged against the ground mesh; a run stops at the
// first node that is not.
void check_load_lines_in_domains();
// Every domain that holds load lines viscoelastic, and the flags of pile
// ends on boundary-mesh nodes possible in the model; a run stops at the
// first line that fails.
void check_load_line_media_and_flags();

}  // namespace zk::input_detail
