// Replaces a company's data file by an empty copy of its template from the
// "\DATA" directory under the data directory: the old file is kept under a
// check name until the copy has succeeded and is put back when it fails.
// Inside the conversion's transaction, every step is undone with it.
#pragma once

#include "frame/program.h"

#include <string>

namespace kr::convert {

// The names the re-initialisation works with, as DOS paths.
struct ReinitialiseNames {
    std::string source;       // the template
    std::string destination;  // the company's file
    std::string checkName;    // where the old file waits for the copy
};

ReinitialiseNames ReinitialiseNamesOf(const frame::CommonBlock& block, int slot);

// Re-initialises the file of `slot`; on success the slot holds the new,
// empty file (opened again as a record-manager file when `reopen` is set).
// On a failure the message is shown, Esc is waited for, the file is opened
// again as it was, and the program leaves through its exit.
void ReinitialiseDataFile(frame::Program& program, int slot, bool reopen, int state);

}  // namespace kr::convert
