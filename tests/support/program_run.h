// Programs of the build run from an argument vector (never through a shell),
// their exit status and output collected once they have ended.
#pragma once

#include <string>
#include <vector>

namespace kr::testsupport {

struct ProgramRun {
    int status = -1;     // exit status, 128 + signal when killed, -1 when it could not run
    std::string output;  // what the program wrote
};

enum class Collect { StandardOutput, OutputAndErrors };

// Runs argv[0] with its arguments; `environment` entries (NAME=VALUE) are set
// in the child. The output goes to an unnamed file read after the program
// ended, so a server the program leaves running (tmux) holds nothing open.
ProgramRun RunProgram(const std::vector<std::string>& argv, Collect collect = Collect::StandardOutput,
                      const std::vector<std::string>& environment = {});

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

}  // namespace kr::testsupport
