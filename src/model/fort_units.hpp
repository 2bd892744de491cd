// Numbered output units: unit n writes the file "fort.<n>" in the working
// directory.  A unit is created (an existing file replaced) at its first use
// and stays open to the end of the run, so that every routine writing to the
// same number appends to the one file in the order of its writes.
#pragma once

#include <cstdio>

namespace zk {

// The open stream of unit `number`.  A file that cannot be created ends the
// run with a message naming it on the error stream (status 1).
FILE* fort_unit(int number);

}  // namespace zk
