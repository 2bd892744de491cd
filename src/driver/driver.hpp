// Start-up routines and the dense solution of the main program.
#pragma once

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
// accepted and not used.  A zero pivot or an invalid argument stops the run.
void resol_dp(farray<cplx, 2>& amat, farray<cplx, 2>& bmat, int n, int lda, int nrhs, int ldb);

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
