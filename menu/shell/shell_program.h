// The body of KRSHELL: runs the one command its ProgramParameter asks for
// (the viewer on a report file of the work directory, or the command shell),
// clears row 25 and chains the menu. The screen, the CommonBlock and every
// open file pass through unchanged.
#pragma once

#include "frame/program.h"

namespace kr::menu {

[[noreturn]] void RunShellProgram(frame::Program& program);

}  // namespace kr::menu
