// One session on one station: the module's menu started, waited for, and
// after every program run the run request it left carried out, until a
// request ends the session.
//
// What a request does:
//   ExecRequest  the command runs (a program of the program directory, started
//                from an argument vector; any other program gets the
//                not-available notice), then the return program starts; a
//                command or return program "SXMENU" (the suite's master menu)
//                or an empty return program ends the session.
//   ExitRequest  ends the session; a program it names other than the module's
//                menu runs first (or gets the notice, as "SXDATE" does).
//   other kinds  end the session with a message.
// A program killed by a signal or ending with a non-zero status ends the
// session: it is named on standard error and the session's exit status is
// 128 + the signal number or that status. A termination or hang-up signal to
// the session goes on to the running program; the session ends after it.
#pragma once

#include <string>

#include "platform/runtime/dos/comm_area.h"
#include "platform/runtime/dos/dos_file_system.h"
#include "platform/runtime/dos/installation_settings.h"
#include "platform/tools/kr/child_program.h"

namespace kr::session {

inline constexpr const char* kMenuProgram = "KRMENU";

class Session {
 public:
  // `area` is the station's attached area; `date` the processing date
  // "MM/DD/YY".
  Session(const rt::InstallationSettings& settings, rt::CommunicationArea& area, std::string date);

  // Runs the session from the menu's first start; the exit status of kr.
  int run();

 private:
  enum class Step { Continue, End };

  // Starts `program` of the program directory after filling the area;
  // false with the session's exit status in `status` when it did not end
  // normally.
  bool runModuleProgram(const std::string& program, int& status);
  // Runs a requested command; false with the exit status when the session
  // must end.
  bool runCommand(const std::string& command, int& status);
  int fail(const std::string& message, int status) const;
  // A termination signal reached the session while `end`'s program ran.
  bool toldToEnd(const ProgramEnd& end, int& status) const;

  const rt::InstallationSettings& settings_;
  rt::CommunicationArea& area_;
  std::string date_;
  rt::DosFileSystem programs_;
};

}  // namespace kr::session
