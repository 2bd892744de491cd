// Stages of the assembly of one frequency that add the load lines, piles,
// pile-tip loads, point sources, known line loads, caps and buildings.
#pragma once

#include "model/stcomun_s.hpp"

namespace zk {

// Incident field in the load-line equations of domain idom.
void assemble_ui(int idom, const farray<cplx, 2>& ui, farray<cplx, 2>& bmat);
// Load-line parallel loop of domain idom.
void integra_lineas(int idom, farray<cplx, 2>& amat, const farray<int, 1>& npcci, const farray<int, 1>& necci);
// Pile-tip load terms of the load lines of domain idom; npcci, necci flag
// the nodes whose collocation point is moved and the elements that hold
// such points.
void tip_load_terms(int idom, farray<cplx, 2>& amat, const farray<int, 1>& npcci,
                    const farray<int, 1>& necci);
// Point source, known line loads (with the internal collocation points)
// and the unit free term of the internal collocation points.
void point_source(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, const farray<int, 1>& npcci,
                  const farray<int, 1>& necci);
void known_line_loads(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, const farray<int, 1>& npcci,
                      const farray<int, 1>& necci);
void internal_point_diagonal(farray<cplx, 2>& amat);
// Pile elements of one load line and their coupling to the soil.
void pile_elements(int l, farray<cplx, 2>& amat, farray<cplx, 2>& bmat, farray<int, 1>& nnflag);
// Rigid caps and buildings.
void identidadf(farray<cplx, 2>& amat);
void equilibrio_encepado(farray<cplx, 2>& amat, farray<cplx, 2>& bmat);
void buildings(farray<cplx, 2>& amat, farray<cplx, 2>& bmat);

}  // namespace zk
