// Numbered auxiliary files "fort.<n>" in the working directory.  Each is
// created (an existing file is overwritten) by the first line written to
// it in the run and stays open to the end of the run, so that every
// routine writing to the same number continues the same file in the order
// of the writes.
#pragma once

#include <cstdio>
#include <string_view>

namespace zk {

// The open file of number `number`, created at the first call.  A file
// that cannot be created ends the run with a message naming it on the
// error stream and exit status 1.
FILE* fort_unit(int number);

// Writes `text` to file `number` and hands it to the system at once.  A
// write that fails (a full device, say) ends the run with a message naming
// the file and the reason on the error stream and exit status 1, like
// every other result file.
void write_unit(int number, std::string_view text);

}  // namespace zk
