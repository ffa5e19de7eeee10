// What KRSHELL does with the ProgramParameter it was chained with: the
// viewer command "SXVIEW " + a file of the station's work directory shows that
// file, an empty parameter opens the user's command shell (when the
// installation allows it), and any other text is refused. Commands are
// argument vectors; nothing is run through a command interpreter.
#pragma once

#include "platform/runtime/dos/dos_file_system.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kr::menu {

inline constexpr std::string_view ViewerCommandPrefix = "SXVIEW ";

struct ShellSettings {
    std::string workDirectory;               // DOS: start drive + data root + work directory
    std::vector<std::string> viewerCommand;  // host program and arguments; empty: no viewer
    bool shellAllowed = true;
    std::string shellProgram;  // host path; empty: $SHELL
    std::string userShell;     // the value of $SHELL
};

struct ShellPlan {
    enum class Kind { View, Shell, Refuse };
    Kind kind = Kind::Refuse;
    std::vector<std::string> argv;  // the child's program and arguments (View, Shell)
    std::string dosFile;            // View: the report file, canonical DOS path
    std::string hostFile;           // View: its host path
    std::string message;            // Refuse: what the user is told
};

using DosResolver = std::function<rt::HostPath(std::string_view dosPath)>;

ShellPlan PlanShellRequest(std::string_view parameter, const ShellSettings& settings, const DosResolver& resolve);

// Runs a child from its argument vector (the program looked for on PATH when
// it has no "/") with standard input, output and error and no other
// descriptor, and waits for it. Interrupt and quit signals reach the child
// only. Returns the exit status (128 + signal number for a child ended by a
// signal); -1 with `error` set when it could not be started.
int RunChildProgram(const std::vector<std::string>& argv, std::string& error);

// The headless stand-in for the viewer: appends "--- SXVIEW <dos path> ---"
// and the file's text (CP437 shown as UTF-8) to the screen log. False with a
// message when the file cannot be read or the log written.
bool RecordViewedFile(const std::string& logPath, const std::string& dosFile, const std::string& hostFile,
                      std::string& error);

}  // namespace kr::menu
