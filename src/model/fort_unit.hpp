// Numbered auxiliary files "fort.<n>" in the working directory.  Each is
// created (an existing file is overwritten) by the first line written to
// it in the run and stays open to the end of the run, so that every
// routine writing to the same number continues the same file in the order
// of the writes.
#pragma once

#include <cstdio>

namespace zk {

// The open file of number `number`, created at the first call.  A file
// that cannot be created ends the run with a message naming it on the
// error stream and exit status 1.
FILE* fort_unit(int number);

// Hands what was written to file `number` to the system.  A write that
// failed (a full device, say) ends the run with a message naming the file
// on the error stream and exit status 1, like every other result file.
void flush_unit(int number);

}  // namespace zk
