// Process and file helpers of the session tests.
#include "tests/session/session_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

// Starts a program as a child process with its output going to files, waits for it, and hands back
// its exit status and text; it also makes a scratch directory and a text picture of a directory
// tree. start() forks and returns at once, finish() waits for that child and reads both files, and
// run() does one after the other. Each Started goes to finish() once, while the scratch directory
// it was given still exists.
extern char** environ;

namespace kr::sessiontest {

namespace fs = std::filesystem;

std::string krSetup() { return std::string(KR_BIN_DIR) + "/kr-setup"; }
std::string kr() { return std::string(KR_BIN_DIR) + "/kr"; }

std::string readFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, so a log nobody wrote looks like an
  // empty one.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

Started start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
              const std::string& scratch) {
  // Numbers the output files (run1.out, run2.out), so children running at the same time in one
  // scratch directory do not overwrite each other's output.
  static int counter = 0;
  Started s;
  const std::string base = scratch + "/run" + std::to_string(++counter);
  s.outPath = base + ".out";
  s.errPath = base + ".err";

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "KR_", 3) != 0) env.emplace_back(*e);
  }
  for (const auto& [name, value] : environment) {
    if (!value.empty()) env.push_back(name + "=" + value);
  }
  std::vector<char*> envp;
  // The pointers lead into the strings of env, so env must be complete before this loop; a later
  // push_back could move them.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  s.pid = ::fork();
  if (s.pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(s.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(s.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // A descriptor the program is given and must not hand on to its children.
    ::dup2(in, 7);
    ::execve(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  return s;
}

Finished finish(const Started& started) {
  Finished f;
  int status = 0;
  ::waitpid(started.pid, &status, 0);
  // A child killed by signal 9 gives 128 + 9 = 137; one whose execve failed gives 127.
  f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  f.out = readFile(started.outPath);
  f.err = readFile(started.errPath);
  return f;
}

Finished run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
             const std::string& scratch) {
  return finish(start(argv, environment, scratch));
}

ScratchDirectory::ScratchDirectory() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/kr-session-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  path_ = made != nullptr ? made : "/tmp/kr-session-failed";
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string snapshot(const std::string& root) {
  std::ostringstream out;
  std::vector<std::string> entries;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    std::ostringstream line;
    line << e.path().string() << " mode=" << std::oct << st.st_mode << std::dec;
    if (e.is_regular_file()) {
      // std::hash need only agree within one run of a program, so compare snapshots taken by the
      // same test process.
      line << " size=" << st.st_size << " hash=" << std::hash<std::string>{}(readFile(e.path().string()))
           << " mtime=" << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
    }
    entries.push_back(line.str());
  }
  // The directory iterator promises no order; sorting makes two snapshots of an unchanged tree
  // equal.
  std::sort(entries.begin(), entries.end());
  for (const std::string& e : entries) out << e << "\n";
  return out.str();
}

}  // namespace kr::sessiontest
