// KRTPOST, transaction posting: the program screen, the choice of output for
// the posting log, the posting pass, and the exit that chains KRSHELL when
// the log went to the screen or to disk.
#pragma once

#include "frame/program.h"

namespace kr::posting {

inline constexpr std::string_view TransactionPostingTitle = "POST TRANSACTIONS";

// The program's body, run inside the frame's trap after the start-up.
void StartTransactionPosting(frame::Program& program);

}  // namespace kr::posting
