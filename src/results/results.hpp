// Results of one frequency: the solution of the system turned into nodal
// values, the foundation impedances, and the result files.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"

namespace zk {

// Nodal results of one frequency, indexed by node number; a value that is
// not gathered stays 0.
struct nodal_results {
  arr1<cplx> u1, u2, u3;  // displacements x, y, z
  arr1<cplx> t1, t2, t3;  // tractions x, y, z
  arr1<cplx> tau;         // pore or fluid pressure
  arr1<cplx> un;          // normal flux
  arr1<cplx> q1, q2, q3;  // soil-pile tractions at load-line nodes
  arr1<cplx> rot1, rot2;  // slopes of ux and uy along the pile at element end nodes
  arr1<int> nvisit;       // 1 once the node has been gathered
  void allocate(int nnmax);
};

// End forces of the pile elements: esfel(il, e, 1..13) of element e of load
// line il in the pile's local axes, reacab(il, 1..13) of the head element of
// line il in global axes.
struct pile_end_forces {
  arr3<cplx> esfel;
  arr2<cplx> reacab;
  void allocate(int nlcdmax, int nelmax);
};

// Largest number of elements of one load line (at least 1).
int largest_line_elements();

// Solution entry k of the last hypothesis; 0 outside the system.
cplx solution_entry(const farray<cplx, 2>& bmat, long k);

// Displacements and tractions of the boundary nodes from the solution, by
// contour type.  ui_dom(3(n-1)+q, d) is the incident displacement q of node n
// in the field of domain d (last hypothesis; 0 where none was computed).
void gather_boundary_nodes(const farray<cplx, 2>& bmat, const farray<cplx, 2>& ui_dom,
                           nodal_results& r);
// Displacements of the internal collocation points of known-load runs.
void gather_internal_collocation(const farray<cplx, 2>& bmat, nodal_results& r);

// The solid's side of its interfaces with the two-scalar-field media
// (contour types 50 and 80), which the nodal results pass over: at every
// node of such a contour, the solid's displacement u(1..3, n) and the
// normal traction tn(n) that the two fields exert on the solid (traction
// tn n, n the solid's outward normal); zero at every other node.
struct scalar_interface_nodes {
  arr2<cplx> u;
  arr1<cplx> tn;
};
void gather_scalar_interface_nodes(const farray<cplx, 2>& bmat, scalar_interface_nodes& s);

// Impedance of the foundation contours (lcint) from the interface tractions,
// written to units 7 and 8.
void rigidez(const arr1<cplx>& u1, const arr1<cplx>& u2, const arr1<cplx>& u3, const arr1<cplx>& tau,
             const arr1<cplx>& t1, const arr1<cplx>& t2, const arr1<cplx>& t3, const arr1<cplx>& un);

// ---- result files

// File name: the input file name without trailing blanks followed by the
// suffix (at most 4096 characters), or the fixed name without an input file.
std::string result_file_name(std::string_view suffix, std::string_view fixed_name);
// Opens a result file: created (replacing an old one) at the first frequency,
// appended to at later ones.  Failure ends the run naming the file.  It is
// closed with close_written.
FILE* open_result_file(const std::string& name, int ifr);
// One record of the result file `name`: a write that fails ends the run
// naming the file and the reason the system gave for that write.
template <class... T>
void write_record(FILE* f, const std::string& name, std::string_view fmt, const T&... items) {
  require_written(fio::write_result(f, fmt, items...), name);
}

void write_node_results(int ifr, const nodal_results& r);        // ".sn.txt"
void write_pile_head_results(int ifr, const pile_end_forces& p);  // ".imp.txt"
void write_pile_internal_forces(int ifr, const pile_end_forces& p);  // ".sei.txt"

// ---- piles

// Pile displacements, slopes and soil-pile tractions of the load-line nodes.
void gather_pile_nodes(const farray<cplx, 2>& bmat, nodal_results& r);
// Displacements and slopes of the head of load line il, joined to a rigid
// cap, from the cap's reference unknowns.
void capped_head_results(const farray<cplx, 2>& bmat, int il, nodal_results& r);
// v := ldt(:,:,il) v and v := lqt(:,:,il) v: an element's displacements and
// tractions from global to local components.
void ldt_times_vector(fmat<cplx, 13>& v, int il);
void lqt_times_vector(fmat<cplx, 9>& v, int il);
// End forces of the element with first node ni of load line il (local axes).
void esfuerzos(int idom, int il, int ni, const arr1<cplx>& u1, const arr1<cplx>& u2,
               const arr1<cplx>& u3, const arr1<cplx>& q1, const arr1<cplx>& q2,
               const arr1<cplx>& q3, const arr1<cplx>& rot1, const arr1<cplx>& rot2,
               fmat<cplx, 13>& fe);
// End forces of the head element of load line il (global axes).
void reaccionencabeza(int idom, int il, const arr1<cplx>& u1, const arr1<cplx>& u2,
                      const arr1<cplx>& u3, const arr1<cplx>& q1, const arr1<cplx>& q2,
                      const arr1<cplx>& q3, const arr1<cplx>& rot1, const arr1<cplx>& rot2,
                      fmat<cplx, 13>& fe);
// ---- internal points

// Displacements at the internal points, computed from the boundary
// solution and written to their file (".spi.txt").  tau, the pressure at
// the nodes, gives the load of water or pore fluid on a solid's interface;
// scalar_side the solid's values on its interfaces with two-scalar-field
// media; tip_force(il, 1..3) the force of the tip of load line il on the
// soil (pile-tip load), zero for lines without one.
void obtenerpi(const arr1<cplx>& u1, const arr1<cplx>& u2, const arr1<cplx>& u3,
               const arr1<cplx>& t1, const arr1<cplx>& t2, const arr1<cplx>& t3,
               const arr1<cplx>& tau, const scalar_interface_nodes& scalar_side, const arr1<cplx>& q1,
               const arr1<cplx>& q2, const arr1<cplx>& q3, const arr2<cplx>& tip_force, int ifr);

// The forces of the pile tips on the soil (the tip-load unknowns of the
// solution, last hypothesis): tip_force(il, 1..3), zero for lines without
// tip-load unknowns.
void gather_tip_forces(const farray<cplx, 2>& bmat, arr2<cplx>& tip_force);

}  // namespace zk
