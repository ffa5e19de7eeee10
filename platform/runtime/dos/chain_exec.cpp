// Handing over to the next program by execve.
#include "platform/runtime/dos/chain_exec.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/dos_names.h"

// Replaces the running program with another by execve, handing over state through a memory file
// whose number goes into the new environment. Refusals come first, before anything is created.
// Then the layer's state is exported and written, descriptors are made inheritable and buffers
// flushed, and a failed start undoes the descriptor changes.
extern char** environ;

namespace kr::rt {
namespace {

void setCloseOnExec(const std::vector<int>& fds, bool on) {
  for (int fd : fds) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0) ::fcntl(fd, F_SETFD, on ? (flags | FD_CLOEXEC) : (flags & ~FD_CLOEXEC));
  }
}

}  // namespace

std::string chainTo(ChainImage image, std::string_view program) {
  const std::string name = canonicalDosName(program);
  if (name.empty() || name.find('.') != std::string::npos)
    return "\"" + std::string(program) + "\" is not a program name";
  DosLayer& layer = dos();
  const std::string path = layer.fs.programPath(name);
  if (path.empty()) return "program " + name + " is not in the program directory " + layer.fs.programDirectory();

  // What the program wrote is in its files before the next program runs.
  int failedNumber = 0;
  if (const int rc = layer.files.flushAll(&failedNumber); rc != 0)
    return "file " + std::to_string(failedNumber) + " cannot be written (error " + std::to_string(rc) + ")";
  layer.exportState(image);
  std::string error;
  const int fd = writeChainImage(image, error);
  if (fd < 0) return error;

  const std::string variable = std::string(kChainFdVariable) + "=" + std::to_string(fd);
  const std::string prefix = std::string(kChainFdVariable) + "=";
  std::vector<char*> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.push_back(*e);
  env.push_back(const_cast<char*>(variable.c_str()));
  env.push_back(nullptr);
  std::string argv0 = name;
  char* argv[] = {argv0.data(), nullptr};

  std::vector<int> keep = layer.files.descriptors();
  keep.push_back(fd);
  setCloseOnExec(keep, false);
  std::fflush(nullptr);  // buffered output would be lost with this program's memory
  ::execve(path.c_str(), argv, env.data());
  const int err = errno;
  setCloseOnExec(keep, true);
  ::close(fd);
  return "cannot start " + path + ": " + std::strerror(err);
}

}  // namespace kr::rt
