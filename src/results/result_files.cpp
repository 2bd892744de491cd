// Result files of every frequency: one record per line, no header, the
// records of each frequency appended to those of the earlier ones.
#include <cerrno>

#include "model/fio.hpp"
#include "model/stop.hpp"
#include "results/results.hpp"

namespace zk {

namespace {

constexpr std::size_t kNameLength = 4096;

std::string trim_right(std::string s) {
  const std::size_t e = s.find_last_not_of(' ');
  s.erase(e == std::string::npos ? 0 : e + 1);
  return s;
}

// Dimensionless frequency of the current circular frequency.
double current_a0() { return cm.fr / cm.frre; }

}  // namespace

std::string result_file_name(std::string_view suffix, std::string_view fixed_name) {
  std::string name = trim_right(cm.inputfile);
  if (name.empty()) return std::string(fixed_name);
  name += suffix;
  if (name.size() > kNameLength) name.resize(kNameLength);
  return trim_right(name);
}

FILE* open_result_file(const std::string& name, int ifr) {
  errno = 0;
  FILE* f = std::fopen(name.c_str(), ifr == 1 ? "w" : "a");
  if (!f) stop_file_error("open", name, errno);
  return f;
}

// Per output node: frequency, node, coordinates and the eight complex values.
void write_node_results(int ifr, const nodal_results& r) {
  const std::string name = result_file_name(".sn.txt", "solucion_nodos.txt");
  FILE* f = open_result_file(name, ifr);
  for (int j = 1; j <= cm.nnprint; ++j) {
    const int n = cm.nprint(j);  // a node of the mesh (checked by the input)
    write_record(f, name, "(I6,2EN27.16E3,1X,I6,19(1X,EN27.16E3))", ifr, cm.ao(ifr), cm.frre, n, cm.x(n),
                cm.y(n), cm.z(n), r.u1(n), r.u2(n), r.u3(n), r.t1(n), r.t2(n), r.t3(n), r.un(n),
                r.tau(n));
  }
  close_written(f, name);
}

// Per load line: tip and head coordinates and the head reaction (three
// forces, two moments, global axes).
void write_pile_head_results(int ifr, const pile_end_forces& p) {
  const std::string name = result_file_name(".imp.txt", "impedancias.txt");
  FILE* f = open_result_file(name, ifr);
  for (int il = 1; il <= cm.nlcdmax; ++il) {
    write_record(f, name, "(I5,2EN27.16E3,I5,16EN27.16E3)", ifr, current_a0(), cm.frre, il,
                cm.coornini(il, 1), cm.coornini(il, 2), cm.coornini(il, 3), cm.coornfin(il, 1),
                cm.coornfin(il, 2), cm.coornfin(il, 3), p.reacab(il, 9), p.reacab(il, 10),
                p.reacab(il, 11), p.reacab(il, 12), p.reacab(il, 13));
  }
  close_written(f, name);
}

// Per load line: the forces at the tip, then at the upper node of every
// element, in the pile's local axes, and an empty line.  The tip values are
// the forces on the first element with their signs reversed (the action of
// the element on the ground below it).
void write_pile_internal_forces(int ifr, const pile_end_forces& p) {
  const std::string name = result_file_name(".sei.txt", "esfuerzos_internos.txt");
  FILE* f = open_result_file(name, ifr);
  const double a0 = current_a0();
  auto line_start = [&](int idom, int il, int node) {
    write_record(f, name, "(1X,F8.3,1X,2I5,$)", a0, idom, il);
    write_record(f, name, "(1X,3(1X,F9.4),$)", cm.x(node), cm.y(node), cm.z(node));
  };
  for (int idom = 1; idom <= cm.ndom; ++idom) {
    if (cm.nlcd(idom) == 0) continue;
    for (int il = cm.nlcid(idom); il <= cm.nlcfd(idom); ++il) {
      const int nt = cm.nnlci(il), nh = cm.nnlcf(il);
      line_start(idom, il, nt);
      write_record(f, name, "(10(2X,E15.8))", -p.esfel(il, 1, 1), -p.esfel(il, 1, 2), -p.esfel(il, 1, 3),
                  -p.esfel(il, 1, 4), -p.esfel(il, 1, 5));
      for (int e = 1; e <= (nh - nt) / 2; ++e) {
        line_start(idom, il, nt + 2 * e);
        write_record(f, name, "(10(2X,E15.8))", p.esfel(il, e, 9), p.esfel(il, e, 10), p.esfel(il, e, 11),
                    p.esfel(il, e, 12), p.esfel(il, e, 13));
      }
      write_record(f, name, "(1X)");
    }
  }
  close_written(f, name);
}

}  // namespace zk
