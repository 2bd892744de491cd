// Reading and judging graded meshes: the processor seconds and the peak
// memory of reading an input file and running every check made before the
// numbering (the mesh by its elements, the shared nodes, the free terms'
// faces, the coincident nodes), for meshes whose element sizes spread over
// three to four decades, as a mesh graded from a pile or a rim outwards
// does.  Each model is read and checked in a process of its own, so that
// its peak resident memory is its own.
//
//   mesh_check_bench            every model
//   mesh_check_bench NAME ...   the models named (pile, disk912, disk1152,
//                               disk1536, disk3072, disk5600)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "driver/stages.hpp"
#include "model/stcomun_s.hpp"
#include "system/mesh_builder.hpp"
#include "system/pile_decks.hpp"

namespace {

using namespace zk::test;

// A rigid disk of radius 1 on a viscoelastic half-space, quarter model:
// an n x n inner square and a band of 2n x n elements graded towards the
// rim, and m rings of free surface growing geometrically out to r_out
// (double rim nodes); its vertical impedance run, without frequencies.
std::string graded_disk(int n, int m, double r_out) {
  model_desc d;
  d.a0 = {};
  d.media = solid_media(1.0, 0.25, 0.05, 1.0);
  d.contour_types = {12, 22};
  d.contour_values = {{{0, 0.0}, {0, 0.0}, {0, 0.0}}};
  d.alfa = impedance_signs(1);
  d.problem = "1\n0 0 0\n1\n1\n1.0\n";
  return model_input(disk_on_halfspace(1.0, r_out, n, m), d);
}

// A pile of diameter 1 and length 15 with its head at grade in a hole of
// its radius in the ground surface: a quarter surface of 4 elements along
// the quarter circle and 17 rings whose widths grow geometrically from
// 0.003 at the hole to 9.5 at the edge (68 elements, from 0.003 by 0.4 to
// 9.5 by 24).
std::string pile_at_grade() {
  const double a = 0.5, first = 0.003, last = 9.5;
  const int rings = 17, arcs = 4;
  const double q = std::pow(last / first, 1.0 / (rings - 1));
  std::vector<double> r = {a};
  for (int k = 0; k < rings; ++k) {
    const double w = first * std::pow(q, k);
    r.push_back(r.back() + 0.5 * w);
    r.push_back(r.back() + 0.5 * w);
  }
  mesh_t mesh;
  std::vector<int> id;
  for (int s = 0; s <= 2 * arcs; ++s) {
    const double th = 0.5 * M_PI * s / (2 * arcs);
    const double c = s == 2 * arcs ? 0.0 : std::cos(th), sn = s == 0 ? 0.0 : std::sin(th);
    for (double rad : r) id.push_back(mesh.add_node(rad * c, rad * sn, 0.0));
  }
  const int nr = static_cast<int>(r.size());
  mesh.add_grid(rings, arcs, [&](int j, int s) { return id[s * nr + j]; });
  const int tip = static_cast<int>(mesh.nodes.size()) + 1;
  pile_deck deck;
  pile_desc p = pile_between(tip, tip + 20, {0, 0, -15.0}, {0, 0, 0});
  p.e = 1000.0, p.area = 0.7853981633974483, p.inertia = 0.04908738521234052, p.radius = a;
  p.end_flags = {0, 1, 0, 0};
  p.head_end = loaded_end({0.0, 0.0, 1.0, 0.0, 0.0});
  deck.piles.push_back(p);
  model_desc d;
  d.a0 = {};
  d.media = solid_media(1.0, 0.25, 0.05, 1.0);
  d.contour_types = {22};
  d.alfa = impedance_signs(1);
  d.nnmax = tip + 20;
  d.load_lines = load_line_records(deck);
  return model_input(mesh, d);
}

struct model {
  const char* name;
  std::string (*deck)();
};

const model kModels[] = {
    {"pile", pile_at_grade},
    {"disk912", [] { return graded_disk(12, 20, 30.0); }},
    {"disk1152", [] { return graded_disk(12, 30, 30.0); }},
    {"disk1536", [] { return graded_disk(16, 24, 30.0); }},
    {"disk3072", [] { return graded_disk(24, 28, 30.0); }},
    {"disk5600", [] { return graded_disk(28, 58, 30.0); }},
};

// Reads and checks the deck in a child process; the child's processor
// seconds and peak resident memory.
void measure(const model& m) {
  const std::string path = "/tmp/zk_mesh_check_bench_" + std::to_string(getpid()) + ".dat";
  std::ofstream(path) << m.deck();
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(3);
    zk::cm.inputfile = path + std::string(4096 - path.size(), ' ');
    zk::input_s();
    zk::check_mesh();
    zk::check_shared_nodes();
    zk::check_free_term_faces();
    zk::check_coincident_nodes();
    std::printf("%d elements\n", zk::cm.ne);  // to /dev/null: the work is done
    _exit(0);
  }
  int status = 0;
  rusage ru{};
  wait4(child, &status, 0, &ru);
  std::remove(path.c_str());
  const double seconds = ru.ru_utime.tv_sec + 1e-6 * ru.ru_utime.tv_usec + ru.ru_stime.tv_sec + 1e-6 * ru.ru_stime.tv_usec;
  std::printf("%-9s %s  %8.3f s  %8.1f MB\n", m.name, WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "checked" : "STOPPED",
              seconds, ru.ru_maxrss / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) std::printf("load average %.2f\n", load[0]);
  std::printf("model     result     cpu time   peak memory\n");
  for (const model& m : kModels) {
    bool wanted = argc < 2;
    for (int a = 1; a < argc; ++a) wanted = wanted || std::string(argv[a]) == m.name;
    if (wanted) measure(m);
  }
}
