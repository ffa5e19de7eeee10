// The session loop: start a program, read its run request, carry it out.
#include "platform/tools/kr/session.h"

#include <cstdio>

#include "platform/tools/kr/notice_screen.h"
#include "platform/tools/kr/run_request.h"
#include "platform/tools/kr/station_area.h"

namespace kr::session {
namespace {

// Programs steer the session through the communication area. run() has runModuleProgram refill it
// and preset a default request, waits for the child, then reads what request is there.
// runModuleProgram and runCommand return true to go on; on false they have already put the
// session's exit status in `status`, which run() hands back. A request left by a program that
// runCommand started is not read: the next module program's start overwrites it.
std::string requestCodeText(int code) {
  // Codes 33 to 126 are shown as quoted characters, so '2' prints as "2" in quotes while 7 prints
  // as the bare number.
  if (code > 32 && code < 127) return std::string("\"") + static_cast<char>(code) + "\"";
  return std::to_string(code);
}

// Follows the shell's convention: a program killed by signal 9 gives 137. The order matters, as
// exitStatus is used just for a program that started and was not killed.
int statusOf(const ProgramEnd& end) {
  if (!end.started) return 1;
  if (end.signalled) return 128 + end.signal;
  return end.exitStatus;
}

}  // namespace

Session::Session(const rt::InstallationSettings& settings, rt::CommunicationArea& area, std::string date)
    : settings_(settings), area_(area), date_(std::move(date)) {
  programs_.setProgramDirectory(settings.programDirectory());
}

// Callers ask this before judging the child's own end, so a signal to the session decides the exit
// status even when the program finished normally. `status` is left alone when there was no signal.
bool Session::toldToEnd(const ProgramEnd& end, int& status) const {
  if (end.terminatedBy == 0) return false;
  status = fail("the session was told to end by signal " + std::to_string(end.terminatedBy) + " while " +
                    end.program + " ran",
                128 + end.terminatedBy);
  return true;
}

int Session::fail(const std::string& message, int status) const {
  std::fprintf(stderr, "kr: %s; the session ends\n", message.c_str());
  return status;
}

bool Session::runModuleProgram(const std::string& program, int& status) {
  const std::string path = programs_.programPath(program);
  if (path.empty()) {
    showNotAvailable(program, settings_.areaDefaults());
    status = fail(program + " is not installed in " + settings_.programDirectory(), 1);
    return false;
  }
  fillFromSettings(area_, settings_, date_);
  // Has to come before the start. It replaces the request already carried out, so a program that
  // leaves none is read as asking for SXMENU, and run() returns 0.
  writeDefaultRequest(area_);
  const ProgramEnd end = runChild(path, {program});
  if (toldToEnd(end, status)) return false;
  if (!end.started || end.signalled || end.exitStatus != 0) {
    status = fail(describeEnd(end), statusOf(end));
    return false;
  }
  return true;
}

bool Session::runCommand(const std::string& command, int& status) {
  const CommandLine line = splitCommand(command);
  const std::string name = programName(line.program);
  // A word that is no program name, such as "/bin/sh", gives an empty name and is not looked up at
  // all.
  const std::string path = name.empty() ? std::string() : programs_.programPath(name);
  if (path.empty()) {
    showNotAvailable(name.empty() ? line.program : name, settings_.areaDefaults());
    // A missing command does not end the session, unlike a missing module program: after the
    // notice the caller goes on.
    return true;
  }
  std::vector<std::string> arguments{name};
  arguments.insert(arguments.end(), line.arguments.begin(), line.arguments.end());
  const ProgramEnd end = runChild(path, arguments);
  if (toldToEnd(end, status)) return false;
  // A command's own exit status is its business; one that could not start or
  // was killed ends the session.
  if (!end.started || end.signalled) {
    status = fail(describeEnd(end), statusOf(end));
    return false;
  }
  return true;
}

int Session::run() {
  std::string program = kMenuProgram;
  int status = 0;
  for (;;) {
    if (!runModuleProgram(program, status)) return status;
    const RunRequest request = readRunRequest(area_);
    switch (request.kind) {
      case RunRequest::Kind::Exec: {
        // A command naming the master menu ends the session before the return program is
        // considered.
        if (isMasterMenu(splitCommand(request.command).program)) return 0;
        if (!request.command.empty() && !runCommand(request.command, status)) return status;
        const std::string next = splitCommand(request.returnProgram).program;
        if (next.empty() || isMasterMenu(next)) return 0;
        program = programName(next).empty() ? next : programName(next);
        break;
      }
      case RunRequest::Kind::Exit: {
        const std::string named = splitCommand(request.command).program;
        // programName folds the spelling first, so "krmenu.exe" also counts as the module's menu
        // and is not run on exit.
        const bool runsFirst = !named.empty() && programName(named) != kMenuProgram && !isMasterMenu(named);
        if (runsFirst && !runCommand(request.command, status)) return status;
        return 0;
      }
      case RunRequest::Kind::Unknown:
        return fail("the run request with code " + requestCodeText(request.code) +
                        " left in the communication area is not one this session carries out",
                    1);
    }
  }
}

}  // namespace kr::session
