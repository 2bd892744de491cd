// Coincident nodes whose equations coincide.
//
// Two nodes at one point (double nodes: a rim where a foundation meets the
// free surface, a corner where two contours meet) that one domain collocates
// at that point write the same boundary integral equation there: the same
// kernels integrated over the same elements.  The two equations differ only
// in the free term, which each node puts on its own displacement-like
// values (the displacements, the pore pressure, the water pressure).  Where
// a value is given at both nodes its free term goes to the right-hand side,
// and the rows of the component it carries are the same in the matrix: the
// system is singular (one null vector per such point, made of the jump
// between the two nodes' tractions or fluxes), and LU returns in its place
// whatever the rounding makes of it.  A drained foundation on a drained
// free surface (the pore pressure given on both) and a wall and a base whose
// displacements are both given are such models.  Collocating one of the two
// nodes inside one of its elements gives it an equation of its own.
//
// Across domains the same holds for the differences of the equations: in
// each domain, the equations of two nodes at one point differ only by free
// terms on the unknowns of those nodes.  Where the differences of all the
// domains that meet at the point put more equations on those few unknowns
// than they have (the node of an interface between two strata at a wall
// whose displacements are given, the wall doubled on each side: each
// stratum says only that the interface moves with its wall), the system is
// singular just the same.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bem/free_terms.hpp"
#include "bem/geometry.hpp"
#include "bem/simetria.hpp"
#include "input/input.hpp"
#include "input/input_detail.hpp"
#include "model/fio.hpp"
#include "model/stcomun_s.hpp"
#include "model/stop.hpp"
#include "model/tolerances.hpp"

namespace zk {

namespace input_detail {

std::vector<std::pair<int, int>> coincident_pairs() {
  std::vector<int> by_x;
  for (int n = 1; n <= cm.nmaxnmec; ++n)
    if (std::isfinite(cm.x(n))) by_x.push_back(n);  // a node that is not a finite point is at none
  std::sort(by_x.begin(), by_x.end(), [](int a, int b) { return cm.x(a) < cm.x(b) || (cm.x(a) == cm.x(b) && a < b); });
  std::vector<std::pair<int, int>> pairs;
  for (std::size_t i = 0; i < by_x.size(); ++i)
    for (std::size_t j = i + 1; j < by_x.size() && cm.x(by_x[j]) - cm.x(by_x[i]) < position_tol(); ++j)
      if (same_position(by_x[i], by_x[j]))
        pairs.emplace_back(std::min(by_x[i], by_x[j]), std::max(by_x[i], by_x[j]));
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace input_detail

namespace {

// Whether displacement-like component k (1-3 the displacements, 4 the pore
// or water pressure) of node n is known when the node's free term is added
// through an element of contour c seen from a domain of medium ktdom: the
// value is given there (by a code, or zero on a free surface, a fixed
// boundary, a permeable poroelastic-solid interface) and the term goes to
// the right-hand side; or another equation sets it (the pore pressure of a
// poroelastic-water interface on the water line, where the water's
// pressure-free row holds it at zero).
bool given_through(int c, int ktdom, int k, int n) {
  const int code = cm.kode(4 * (c - 1) + k);
  switch (cm.icon(c)) {
    case contorno_p: return code == desplazamiento;
    case contorno_e: return k <= 3 && code == desplazamiento;
    case contorno_a: return k == 4 && cm.kode(4 * (c - 1) + 1) != traccion;
    case libre_p: return k == 4;
    case fijo_p: return k <= 3;
    case fijo_e: case campo_libre_e: return k <= 3;
    case interfaz_pe_per: return k == 4 && ktdom == poroelastico;
    case interfaz_pa: return k == 4 && ktdom == poroelastico && on_water_surface(n);
    default: return false;  // free surfaces of solids, scalar fields, interfaces: unknowns
  }
}

// How one domain collocates one node at its own position: the contour
// through whose first element holding the node the free term is added, the
// side of that contour the domain lies on, and which of the node's
// displacement-like values are given there.
struct nodal_collocation {
  int contour = 0;  // 0: the domain does not collocate the node at its own position
  int side = 1;
  bool given[5] = {};
};

std::vector<nodal_collocation> collocations_of_domain(int d, const std::vector<char>& moved) {
  std::vector<nodal_collocation> at(static_cast<std::size_t>(cm.nnmax) + 1);
  std::vector<char> seen(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for_each_domain_node(d, [&](int c, int, int, int n) {
    if (seen[n]) return;
    seen[n] = 1;
    if (moved[n]) return;
    if (cm.ktdom(d) == agua && on_water_surface(n)) return;  // pressure-free row
    nodal_collocation& q = at[n];
    q.contour = c;
    q.side = cm.jdom(c, 2) == d ? 2 : 1;
    for (int k = 1; k <= 4; ++k) q.given[k] = given_through(c, cm.ktdom(d), k, n);
  });
  return at;
}

// The free term of node n as domain d adds it through the node's contour:
// the static elastic matrix in the solid rows (off its diagonal it couples
// the displacement components where the faces around the node do not lie
// in one plane), and the scalar term on the pore pressure (up to the
// factor -jota, common to the fluid rows) or on the water pressure (over
// -beta on a poroelastic-water interface, whose unknown is the pore
// pressure).
fmat<cplx, 4, 4> free_term_of(int d, int n, const nodal_collocation& q) {
  elem_block hel;
  hel.zero();
  tlibredp(cm.xnu(d), cplx(1.0, 0.0), cm.x, cm.y, cm.z, cm.nconec, cm.kconec, cm.ktdom(d), n, 1,
           cm.nesim(n, q.side), cm.ke, q.side, model_planes(), hel);
  fmat<cplx, 4, 4> f;
  for (int i = 1; i <= 4; ++i)
    for (int k = 1; k <= 4; ++k) f(i, k) = hel(i, k);
  if (cm.ktdom(d) == agua && cm.icon(q.contour) == interfaz_pa)
    f(4, 4) /= -cm.beta(cm.jdom(q.contour, q.side == 1 ? 2 : 1));
  return f;
}

// Whether solid row i of the node's equation keeps its free term out of the
// matrix: component i is given, and so is every other component that the
// free term couples into row i.
bool solid_row_without_free_term(int d, int n, const nodal_collocation& q, int i) {
  if (!q.given[i]) return false;
  if (q.given[1] && q.given[2] && q.given[3]) return true;
  const fmat<cplx, 4, 4> c = free_term_of(d, n, q);
  for (int k = 1; k <= 3; ++k)
    if (k != i && !q.given[k] && std::abs(c(i, k)) > 1e-9 * std::abs(c(i, i))) return false;
  return true;
}

// The first equation that the two nodes write alike in domain d: 1-3 a
// solid row, 4 the pore-fluid row, 5 the water row; 0 when none.
int common_equation(int d, int a, const nodal_collocation& qa, int b, const nodal_collocation& qb) {
  switch (cm.ktdom(d)) {
    case poroelastico:
      if (qa.given[4] && qb.given[4]) return 4;
      [[fallthrough]];
    case viscoelastico:
      for (int i = 1; i <= 3; ++i)
        if (solid_row_without_free_term(d, a, qa, i) && solid_row_without_free_term(d, b, qb, i)) return i;
      return 0;
    case agua:
      return qa.given[4] && qb.given[4] ? 5 : 0;
    default:
      return 0;  // the scalar fields are unknowns on every contour
  }
}

// ------------------------------------------------------ across domains

// A row over the unknown displacement-like values of the nodes at a point:
// (node, component) and its coefficient.
using value_key = std::pair<int, int>;
using sparse_row = std::vector<std::pair<value_key, cplx>>;

// The rows of a domain's equations that carry a free term.
std::vector<int> free_term_rows(int ktdom) {
  switch (ktdom) {
    case poroelastico: return {1, 2, 3, 4};
    case viscoelastico: return {1, 2, 3};
    case agua: return {4};
    default: return {};
  }
}

// Contours whose nodes carry the scalar fields, always unknowns.
bool scalar_field_contour(int icon) {
  switch (icon) {
    case contorno_b: case contorno_bp: case interfaz_ba: case interfaz_be: case interfaz_bpa: case interfaz_bpe:
      return true;
    default:
      return false;
  }
}

// The difference of the equations of nodes a and b in domain d: the free
// term of each on its own unknowns, that of b with its sign reversed.
std::vector<sparse_row> difference_rows(int d, int a, const nodal_collocation& qa, int b,
                                        const nodal_collocation& qb) {
  const fmat<cplx, 4, 4> fa = free_term_of(d, a, qa), fb = free_term_of(d, b, qb);
  std::vector<sparse_row> rows;
  for (int i : free_term_rows(cm.ktdom(d))) {
    sparse_row r;
    for (int k = 1; k <= 4; ++k) {
      if (!qa.given[k] && fa(i, k) != 0.0) r.push_back({{a, k}, fa(i, k)});
      if (!qb.given[k] && fb(i, k) != 0.0) r.push_back({{b, k}, -fb(i, k)});
    }
    rows.push_back(r);
  }
  return rows;
}

// Rank of a few rows, by Gaussian elimination with complete pivoting;
// what is left below 1e-9 of the largest entry counts as zero.
int rank_of(const std::vector<sparse_row>& rows) {
  std::map<value_key, std::size_t> column;
  for (const sparse_row& r : rows)
    for (const auto& [k, v] : r) column.emplace(k, column.size());
  const std::size_t m = rows.size(), n = column.size();
  std::vector<std::vector<cplx>> a(m, std::vector<cplx>(n));
  double largest = 0.0;
  for (std::size_t i = 0; i < m; ++i)
    for (const auto& [k, v] : rows[i]) {
      a[i][column.at(k)] += v;
      largest = std::max(largest, std::abs(a[i][column.at(k)]));
    }
  int rank = 0;
  for (std::size_t step = 0; step < std::min(m, n); ++step) {
    std::size_t pi = step, pj = step;
    for (std::size_t i = step; i < m; ++i)
      for (std::size_t j = step; j < n; ++j)
        if (std::abs(a[i][j]) > std::abs(a[pi][pj])) pi = i, pj = j;
    if (std::abs(a[pi][pj]) <= 1e-9 * largest) break;
    std::swap(a[step], a[pi]);
    for (auto& row : a) std::swap(row[step], row[pj]);
    for (std::size_t i = step + 1; i < m; ++i) {
      const cplx f = a[i][step] / a[step][step];
      for (std::size_t j = step; j < n; ++j) a[i][j] -= f * a[step][j];
    }
    ++rank;
  }
  return rank;
}

// Groups of two or more mesh nodes at one point, each in increasing order,
// the groups by their first node.
std::vector<std::vector<int>> coincident_groups(const std::vector<std::pair<int, int>>& pairs) {
  std::map<int, int> root;
  auto find = [&](int n) {
    while (root.count(n) && root[n] != n) n = root[n];
    return n;
  };
  for (const auto& [a, b] : pairs) {
    const int ra = find(a), rb = find(b);
    root.emplace(ra, ra);
    root.emplace(rb, rb);
    root[std::max(ra, rb)] = std::min(ra, rb);
  }
  std::map<int, std::vector<int>> by_root;
  for (const auto& [n, r] : root) by_root[find(n)].push_back(n);
  std::vector<std::vector<int>> groups;
  for (auto& [r, g] : by_root) groups.push_back(g);
  return groups;
}

// Rows of the domains at the point, by domain.
using domain_rows = std::vector<std::pair<int, std::vector<sparse_row>>>;

bool independent(const std::vector<sparse_row>& rows) { return rank_of(rows) == static_cast<int>(rows.size()); }

// The domain whose rows at the point, with those of the domain being added
// (rows_d), are no longer independent: 0 when rows_d alone are not, else
// the first such domain before it, or the first of all when it takes
// several together.
int partner_domain(const domain_rows& before, const std::vector<sparse_row>& rows_d) {
  if (!independent(rows_d)) return 0;
  for (const auto& [e, rows_e] : before) {
    std::vector<sparse_row> both = rows_e;
    both.insert(both.end(), rows_d.begin(), rows_d.end());
    if (!independent(both)) return e;
  }
  return before.front().first;
}

// A pair of nodes at one point whose equations leave the system singular:
// in domain d their equations coincide (row: the component given at both,
// 1-3 a displacement, 4 or 5 a pressure), or, with those of domain d0 at the
// point (0: of d alone), depend on one another (row 0).
struct refused_pair {
  int d = 0, a = 0, ca = 0, b = 0, cb = 0, row = 0, d0 = 0;
};

// The differences of the equations at one point, domain after domain, must
// stay independent: each domain with two or more nodes collocated there
// adds those of its first node with each other one.  Returns the first
// pair whose difference does not, or none.
std::optional<refused_pair> dependent_pair_at_point(const std::vector<int>& group,
                                                    const std::vector<std::vector<nodal_collocation>>& at) {
  domain_rows before;
  std::vector<sparse_row> all;
  for (int d = 1; d <= cm.ndom; ++d) {
    std::vector<int> here;
    for (int n : group) {
      const nodal_collocation& q = at[static_cast<std::size_t>(d)][static_cast<std::size_t>(n)];
      if (q.contour != 0 && !scalar_field_contour(cm.icon(q.contour))) here.push_back(n);
    }
    if (here.size() < 2 || free_term_rows(cm.ktdom(d)).empty()) continue;
    const auto& in_d = at[static_cast<std::size_t>(d)];
    const int a = here[0];
    std::vector<sparse_row> rows_d;
    for (std::size_t k = 1; k < here.size(); ++k) {
      const int b = here[k];
      const std::vector<sparse_row> added = difference_rows(d, a, in_d[a], b, in_d[b]);
      rows_d.insert(rows_d.end(), added.begin(), added.end());
      all.insert(all.end(), added.begin(), added.end());
      if (!independent(all))
        return refused_pair{d, a, in_d[a].contour, b, in_d[b].contour, 0, partner_domain(before, rows_d)};
    }
    before.emplace_back(d, rows_d);
  }
  return std::nullopt;
}

// How every domain collocates every node, the nodes of `moved` inside
// their elements.
std::vector<std::vector<nodal_collocation>> collocations(const std::vector<char>& moved) {
  std::vector<std::vector<nodal_collocation>> at(static_cast<std::size_t>(cm.ndom) + 1);
  for (int d = 1; d <= cm.ndom; ++d) at[static_cast<std::size_t>(d)] = collocations_of_domain(d, moved);
  return at;
}

// Every pair that leaves the system singular, the domains collocating the
// nodes as `at` says: the pairs whose equations coincide in a domain, then,
// at each point with none, the first pair whose equations depend on those
// of the others.
std::vector<refused_pair> singular_pairs(const std::vector<std::pair<int, int>>& pairs,
                                         const std::vector<std::vector<int>>& groups,
                                         const std::vector<std::vector<nodal_collocation>>& at) {
  std::vector<refused_pair> out;
  std::vector<char> refused(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for (int d = 1; d <= cm.ndom; ++d) {
    const auto& in_d = at[static_cast<std::size_t>(d)];
    for (const auto& [a, b] : pairs) {
      const nodal_collocation &qa = in_d[a], &qb = in_d[b];
      if (qa.contour == 0 || qb.contour == 0) continue;
      if (const int row = common_equation(d, a, qa, b, qb); row != 0) {
        out.push_back({d, a, qa.contour, b, qb.contour, row, 0});
        refused[a] = refused[b] = 1;
      }
    }
  }
  for (const std::vector<int>& group : groups) {
    if (std::any_of(group.begin(), group.end(), [&](int n) { return refused[n] != 0; })) continue;
    if (const auto p = dependent_pair_at_point(group, at)) out.push_back(*p);
  }
  return out;
}

// The first element of contour c that holds node n (0: none).
int first_element_holding(int c, int n) {
  for (int e = cm.nei(c); e <= cm.nef(c); ++e)
    for (int k = 1; k <= cm.nconec(e); ++k)
      if (cm.kconec(k, e) == n) return e;
  return 0;
}

// Vertical component of the unit normal of element e at its node n.
double vertical_normal(int e, int n) {
  double xe[9], ye[9], ze[9], vnod[27];
  element_coordinates(e, xe, ye, ze);
  etanodo(cm.nconec(e), xe, ye, ze, vnod);
  for (int k = 1; k <= cm.nconec(e); ++k)
    if (cm.kconec(k, e) == n) return vnod[18 + k - 1];
  return 0.0;
}

// Whether node a of a refused pair, rather than node b, is the one to
// collocate inside one of its elements.  The node whose displacements are
// given (a rigid foundation, a wall) carries at a rim or a corner the edge
// traction of a rigid face, singular like the inverse square root of the
// distance, and only its equation at the point itself fixes that traction;
// the other node carries a displacement, smooth through the point, which
// its equation a little inside its element samples just as well.  So the
// node with fewer displacements given moves (a free surface's, an
// interface's); between nodes with none, the free surface's rather than
// the interface's (measured alike within 0.006% at the rim of a water
// basin); between nodes with all given, at the corner of a wall and a
// base, the wall's, whose normal is the nearer to horizontal (a point
// moved into the base's graded rim elements lies too close to the corner
// to give an equation of its own: condition numbers 15 to 25 times higher
// and the impedance up to 3% off); otherwise the later node.
bool move_first(const nodal_collocation& qa, int a, const nodal_collocation& qb, int b) {
  auto displacements_given = [](const nodal_collocation& q) { return int(q.given[1]) + int(q.given[2]) + int(q.given[3]); };
  const int ga = displacements_given(qa), gb = displacements_given(qb);
  if (ga != gb) return ga < gb;
  auto free_surface = [](int c) { return cm.icon(c) == libre_p || cm.icon(c) == libre_e; };
  if (ga == 0 && free_surface(qa.contour) != free_surface(qb.contour)) return free_surface(qa.contour);
  if (ga == 3) {
    const double na = std::fabs(vertical_normal(first_element_holding(qa.contour, a), a));
    const double nb = std::fabs(vertical_normal(first_element_holding(qb.contour, b), b));
    if (std::fabs(na - nb) > 1e-6) return na < nb;
  }
  return a > b;
}

// The node of the pair to move and the first element of its contour that
// holds it.
std::pair<int, int> move_for(const refused_pair& p, const std::vector<std::vector<nodal_collocation>>& at) {
  const auto& in_d = at[static_cast<std::size_t>(p.d)];
  const bool first = move_first(in_d[p.a], p.a, in_d[p.b], p.b);
  const int node = first ? p.a : p.b, c = first ? p.ca : p.cb;
  return {node, first_element_holding(c, node)};
}

// One line naming the two nodes, their contours, the domain, why their
// equations leave the system singular and the moved collocation point
// that mends it.
void print_refused(const refused_pair& p, int node, int element) {
  fio::line l;
  l << "ERROR EN FICHERO DE ENTRADA, NODOS COINCIDENTES: NODO =" << p.a << "CONTORNO =" << p.ca << "ICON ="
    << cm.icon(p.ca) << "Y NODO =" << p.b << "CONTORNO =" << p.cb << "ICON =" << cm.icon(p.cb) << "DOMINIO =" << p.d;
  if (p.row == 0 && p.d0 != 0) l << "Y DOMINIO =" << p.d0;
  if (p.row == 0)
    l << "ECUACIONES DEPENDIENTES";
  else
    l << (p.row <= 3 ? "MISMA ECUACION, DESPLAZAMIENTO DADO EN LOS DOS" : "MISMA ECUACION, PRESION DADA EN LOS DOS");
  l << ": COLOQUE EL NODO" << node << "DENTRO DE SU ELEMENTO" << element;
  fio::put_line(stdout, l.str());
}

}  // namespace

void check_coincident_nodes() {
  if (cm.hayt != con_terreno) return;
  const std::vector<std::pair<int, int>> pairs = input_detail::coincident_pairs();
  if (pairs.empty()) return;
  const std::vector<std::vector<int>> groups = coincident_groups(pairs);
  std::vector<char> moved(static_cast<std::size_t>(cm.nnmax) + 1, 0);
  for (int k = 1; k <= cm.nnci; ++k) moved[cm.nsci(k)] = 1;
  // Each refused pair gets a node moved inside one of its elements, and the
  // check runs again with it moved, until none is left: the records named
  // mend the model in one edit.
  int added = 0;
  for (int round = 0; round <= cm.nnmax; ++round) {
    const auto at = collocations(moved);
    const std::vector<refused_pair> refused = singular_pairs(pairs, groups, at);
    if (refused.empty()) break;
    int moved_now = 0;
    for (const refused_pair& p : refused) {
      if (moved[p.a] || moved[p.b]) continue;  // mended by a move of this round
      const auto [node, element] = move_for(p, at);
      print_refused(p, node, element);
      moved[node] = 1;
      ++moved_now;
    }
    if (moved_now == 0) break;
    added += moved_now;
  }
  if (added == 0) return;
  fio::line l;
  l << "ERROR EN FICHERO DE ENTRADA, NODOS COINCIDENTES: INCLUYA LOS PUNTOS DE COLOCACION NO NODAL (NODO, ELEMENTO)"
       " NOMBRADOS, NUEVOS =" << added << "NUMERO DE NODOS CON COLOCACION NO NODAL =" << cm.nnci + added;
  fio::put_line(stdout, l.str());
  stop_run();
}

}  // namespace zk
