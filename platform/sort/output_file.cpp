// The output file written under a passing name and renamed into place.
#include "platform/sort/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace kr::sortpkg {

namespace {
std::atomic<unsigned> partCounter{0};
}

OutputFile::~OutputFile() {
  if (!partPath_.empty()) {
    handle_.close();
    ::unlink(partPath_.c_str());
  }
}

bool OutputFile::create(const std::string& path) {
  path_ = path;
  std::size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = directory + "." + name + "." + std::to_string(::getpid()) + "." +
                            std::to_string(partCounter.fetch_add(1)) + ".part";
    // 0666 so that the file gets the same rights as any other new file under
    // the process's umask.
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      handle_ = FileHandle(fd);
      partPath_ = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool OutputFile::commit() {
  if (partPath_.empty()) return false;
  if (!handle_.close()) return false;
  if (::rename(partPath_.c_str(), path_.c_str()) != 0) return false;
  partPath_.clear();
  return true;
}

}  // namespace kr::sortpkg
