// The station lock file and its open-file-description lock.
#include "platform/tools/kr/station_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kr::session {

// Ties the station lock to the lifetime of one file descriptor: fd_ is -1 or a descriptor this
// object owns and that holds the lock. Moves hand it over and set the source to -1, so it is
// closed once.
StationLock::~StationLock() { release(); }

StationLock::StationLock(StationLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

StationLock& StationLock::operator=(StationLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

StationLock::Result StationLock::take(const std::string& path, std::string& error) {
  // A lock already held is dropped first, so after a failed take the object holds nothing.
  release();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open the station lock " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  // Zero-initialised because l_pid must be 0 for open-file-description locks.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole file
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    // Saved because close may change errno.
    const int cause = errno;
    ::close(fd);
    if (cause == EAGAIN || cause == EACCES) return Result::InUse;
    error = "cannot lock the station lock " + path + ": " + std::strerror(cause);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Taken;
}

void StationLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace kr::session
