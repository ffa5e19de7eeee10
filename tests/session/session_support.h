// Running kr and kr-setup from the session tests: a scratch directory, the
// programs started with a chosen environment (and a stray descriptor that
// they must not hand on), their exit status and output.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace kr::sessiontest {

struct Finished {
  int status = -1;  // exit status, or 128 + the signal
  std::string out;
  std::string err;
};

// A program started in the background.
struct Started {
  pid_t pid = -1;
  std::string outPath;
  std::string errPath;
};

// `environment` is added to the test's own environment without its KR_
// variables; a value "" removes the variable.
Started start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
              const std::string& scratch);
Finished finish(const Started& started);
Finished run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
             const std::string& scratch);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
std::vector<std::string> lines(const std::string& text);

// A fresh directory under /tmp, removed by the destructor.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Every file under `root` with its size, mode and a hash of its bytes, one per
// line, for comparing a tree before and after.
std::string snapshot(const std::string& root);

std::string krSetup();  // build/bin/kr-setup
std::string kr();       // build/bin/kr

}  // namespace kr::sessiontest
