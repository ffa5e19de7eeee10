// kr-db, the data tool for record-manager files: create, stat, dump, load,
// list and backup. Errors are one line on the error stream and exit status 2.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kr::tools {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 2;

// Runs one command (args without the program name); returns the exit status.
int runKrDb(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kr::tools
