// Input of the model and numbering of the system.
//
//  input_s      reads the whole input file (or standard input) into the
//               shared model zk::cm, checks every count, code and entity
//               number before it is used, and builds the derived tables.
//  vector_datos writes the unit rigid-body motion of an impedance run as the
//               prescribed values of the foundation contours.
//  computetransformationmatrix  builds the rotation matrices of the piles.
//  mapeonew_s   numbers the unknowns (columns) and equations (rows) of the
//               system and sets its order ngdl.
#pragma once

namespace zk {

void input_s();
void vector_datos();
void computetransformationmatrix();
void mapeonew_s();

}  // namespace zk
