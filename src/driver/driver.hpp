// Start-up routines and the dense solution of the main program.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "model/stcomun_s.hpp"

namespace zk {

// Start-up banner on standard output.
void copyright();
// Help text on standard output.
void help();
// Reads the command line into the run-control settings of the model.
// `args` are the arguments without the program name.
void cl_input(const std::vector<std::string>& args);

// LU factorisation with partial pivoting of amat (lda x n) and solution for
// nrhs right-hand sides held in bmat with leading dimension lda; ldb is
// accepted and not used.  A zero pivot, a pivot of rounding (the system is
// singular to working precision, see weakest_pivot) or an invalid argument
// stops the run.
void resol_dp(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int n, int lda, int nrhs, int ldb);

// A pivot below this share of the terms that formed it (relative_pivot) is
// rounding: the system is singular to working precision.
inline constexpr double kRoundingPivot = 1e-9;

// The LU factors of zgetrf (lu, leading dimension lda, n x n): L below the
// diagonal, U on and above it.  relative_pivot is |u_kk| / (sum_{m<k}
// |l_km| |u_mk| + |u_kk|) for the 0-based pivot k, |z| = |re| + |im|: the
// size of the pivot against the terms of a_kk - sum_{m<k} l_km u_mk that
// formed it.
double relative_pivot(const cplx* lu, int lda, int k);
// |u_kk| / sum_{m<=k} |u_mk| for every k.
std::vector<double> pivot_shares(const cplx* lu, int n, int lda);
// The pivot (1-based) of the smallest relative_pivot among the few pivots
// whose share of their column of U is small enough for it to be below
// `below`; pivot 0 and ratio +infinity when none can.
struct weak_pivot {
  int column = 0;
  double ratio = INFINITY;
};
weak_pivot weakest_pivot(const cplx* lu, int n, int lda, double below);

// Stops the run when the solution of frequency ifr (columns 1 to nhip of
// bmat) holds a value that is not a finite number, naming the frequency
// and the first cause found in the model.
void check_solution(const farray<cplx, 2>& bmat, int ifr);
// Stops the run in frequency ifr, before anything of it is written, because
// `what` (the text "SOLUTION", "INCIDENT FIELD") holds a value that is not
// a finite number, naming the first cause found in the model.
[[noreturn]] void stop_non_finite(const char* what, int ifr);
// Processor time of the whole process (all threads, user + system) in
// seconds, or -1 when it cannot be read.
double cpu_seconds();

// Name of the time log for an input file name (blank: standard input).
std::string time_log_name(const std::string& inputfile);

}  // namespace zk

int zelkora_main(int argc, char** argv);
