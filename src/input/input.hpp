// Input of the model and numbering of the system.
//
//  input_s      reads the whole input file (or standard input) into the
//               shared model zk::cm, checks every count, code and entity
//               number before it is used, and builds the derived tables.
//  vector_datos writes the unit rigid-body motion of an impedance run as the
//               prescribed values of the foundation contours.
//  computetransformationmatrix  builds the rotation matrices of the piles.
//  check_mesh   stops the run (status 1) at a ground mesh whose elements
//               the integration would take wrongly: degenerate or folded
//               elements, a point on an element that does not hold it,
//               two surfaces at one place or closer than the integration
//               resolves, the two edges of a slit, an element side along
//               a plane of symmetry but off it, water nodes just below the
//               water surface, each named in one line; the main program
//               calls it right after input_s.
//  check_shared_nodes  stops the run (status 1) at nodes shared by contours
//               whose elements would write them other unknowns than they
//               have, or whose domains would write their equations in rows
//               that are not their own, with one line for each such node;
//               the main program calls it after check_mesh, before
//               the numbering.
//  check_free_term_faces  stops the run (status 1) at every collocation
//               node whose faces the free term cannot order around it (a
//               face that no other follows within 5.7 degrees of its
//               plane), naming the node, its faces and the angle; the main
//               program calls it after check_shared_nodes.
//  check_coincident_nodes  stops the run (status 1) at nodes at one point
//               whose equations would leave the system singular: two that
//               one domain collocates there with the same displacement-
//               like value given at both (their equations coincide), or
//               whose equations, with those of the other domains at the
//               point, depend on one another; the main program calls it
//               after check_shared_nodes.
//  mapeonew_s   numbers the unknowns (columns) and equations (rows) of the
//               system and sets its order ngdl.
#pragma once

namespace zk {

void input_s();
void vector_datos();
void computetransformationmatrix();
void check_mesh();
void check_shared_nodes();
void check_free_term_faces();
void check_coincident_nodes();
void mapeonew_s();

}  // namespace zk
