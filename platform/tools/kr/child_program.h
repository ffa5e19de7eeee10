// Running one program of the session as a child process and waiting for it:
// fork and exec from an argument vector (never through a shell), with no
// descriptor but standard input, output and error handed down. The child may
// chain other programs in its place; when it ends, the program that was
// running last is named from the process it left.
#pragma once

#include <string>
#include <vector>

namespace kr::session {

struct ProgramEnd {
  bool started = false;    // false: fork or exec failed (error says why)
  bool signalled = false;  // ended by a signal
  int exitStatus = 0;      // when not signalled
  int signal = 0;          // when signalled
  std::string program;     // the program that was running when the process ended
  int terminatedBy = 0;    // a termination or hang-up signal the session got meanwhile
  std::string error;
};

// Runs `hostPath` with `arguments` (arguments[0] is the program's name) in
// the current environment. Interrupt and quit from the terminal are ignored
// by the session while it waits; the child gets their default handling. A
// termination or hang-up signal sent to the session meanwhile is passed on to
// the program, and the session waits for it to end (terminatedBy tells).
ProgramEnd runChild(const std::string& hostPath, const std::vector<std::string>& arguments);

// "KRTRNENT was ended by signal 9 (Killed)", "KRMENU ended with exit status 3".
std::string describeEnd(const ProgramEnd& end);

}  // namespace kr::session
