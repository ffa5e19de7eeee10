// The run request a program leaves in the communication area when it ends
// (bytes 256-419), read back by the session, and the command line it names
// split into a program and its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dos/comm_area.h"

namespace kr::session {

struct RunRequest {
  enum class Kind {
    Exec,     // request code 0: run the command, then start the return program
    Exit,     // request code "1": end the session (after the program it names)
    Unknown,  // any other code, "2" included
  };
  Kind kind = Kind::Unknown;
  int code = 0;               // the request code byte as it was found
  std::string command;        // RequestCommand up to its carriage return, blanks trimmed
  std::string returnProgram;  // RequestReturnProgram, the same way
};

RunRequest readRunRequest(const rt::CommunicationArea& area);

// Text of an 80-byte request field: everything before the carriage return
// (before the first zero byte when there is none), without blanks around.
std::string requestFieldText(std::string_view field);

// A command line: the program is the first word, the arguments the words
// after it, split at blanks as DOS splits a command tail.
struct CommandLine {
  std::string program;
  std::vector<std::string> arguments;
};

CommandLine splitCommand(std::string_view command);

// Whether `program` names the suite's master menu, which stands for the end of
// the session ("SXMENU", in any case, with or without ".EXE").
bool isMasterMenu(std::string_view program);

// The DOS name of a program as a command gives it, upper case and without
// ".EXE" or ".COM"; empty when it is not a plain DOS file name (a path, a
// name with other characters).
std::string programName(std::string_view word);

}  // namespace kr::session
