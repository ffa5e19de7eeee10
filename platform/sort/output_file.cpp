// The output file written without a name (or, where the file system cannot
// do that, under a passing name) and then moved to the output's name.
#include "platform/sort/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace kr::sortpkg {

namespace {
std::atomic<unsigned> passingCounter{0};
}

OutputFile::~OutputFile() {
  handle_.close();
  if (!partPath_.empty()) ::unlink(partPath_.c_str());
}

std::string OutputFile::passingName() const {
  return directory_ + "." + name_ + "." + std::to_string(::getpid()) + "." +
         std::to_string(passingCounter.fetch_add(1)) + ".part";
}

bool OutputFile::create(const std::string& path) {
  path_ = path;
  std::size_t slash = path.rfind('/');
  directory_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name_.empty()) return false;
  // 0666 so that the file gets the same rights as any other new file under the
  // process's umask.
  std::string directory = directory_.empty() ? std::string(".") : directory_;
  int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    handle_ = FileHandle(fd);
    nameless_ = true;
    return true;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = passingName();
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
  if (!handle_.isOpen()) return false;
  if (nameless_) {
    // A nameless file gets a name through its descriptor; the passing name
    // is needed because a link cannot replace an existing output.
    std::string self = "/proc/self/fd/" + std::to_string(handle_.fd());
    for (int attempt = 0; attempt < 100 && partPath_.empty(); ++attempt) {
      std::string candidate = passingName();
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        partPath_ = candidate;
      } else if (errno != EEXIST) {
        return false;
      }
    }
    if (partPath_.empty()) return false;
  }
  if (!handle_.close()) return false;
  // An earlier output changes names with the new file and goes under the
  // passing name. Readers see one whole file or the other as with a rename
  // over it, but the file system does not first write the new file to disk,
  // as some do when a rename replaces a file (milliseconds for a work file
  // that the next run builds again).
  struct stat earlier;
  if (::lstat(path_.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode) &&
      ::renameat2(AT_FDCWD, partPath_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(partPath_.c_str());
    partPath_.clear();
    return true;
  }
  if (::rename(partPath_.c_str(), path_.c_str()) != 0) return false;
  partPath_.clear();
  return true;
}

}  // namespace kr::sortpkg
