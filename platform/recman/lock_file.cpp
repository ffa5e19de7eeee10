// Open-file-description locks on the sidecar lock file.
#include "platform/recman/lock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kr::recman {
namespace {

// Describes a range counted from the start of the file. A length of 0 reaches to the end, however
// far that is, and l_pid has to be 0 for open-file-description locks.
struct flock byteRange(short type, off_t at, off_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = len;
  fl.l_pid = 0;
  return fl;
}

}  // namespace

int openLockFile(const std::string& directory) {
  const std::string path = directory + "/" + kLockFileName;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

off_t lockByte(std::int64_t fileId, std::int64_t position) {
  // File 2, position 5 gives byte 8589934597. Positions must stay below 2^32, or they would run
  // into the next file's range.
  return static_cast<off_t>((fileId << 32) + position);
}

bool tryLockByte(int fd, off_t at, bool exclusive) {
  struct flock fl = byteRange(exclusive ? F_WRLCK : F_RDLCK, at, 1);
  int rc;
  do {
    rc = ::fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc < 0 && errno == EINTR);
  return rc == 0;
}

void unlockByte(int fd, off_t at) {
  struct flock fl = byteRange(F_UNLCK, at, 1);
  ::fcntl(fd, F_OFD_SETLK, &fl);
}

void unlockAll(int fd) {
  struct flock fl = byteRange(F_UNLCK, 0, 0);
  ::fcntl(fd, F_OFD_SETLK, &fl);
}

bool lockedElsewhere(int fd, off_t at) {
  // Asking for a write lock finds shared and exclusive holders alike; locks of this same
  // description never conflict.
  struct flock fl = byteRange(F_WRLCK, at, 1);
  if (::fcntl(fd, F_OFD_GETLK, &fl) < 0) return false;
  return fl.l_type != F_UNLCK;
}

bool isLockFileOf(int fd, const std::string& directory) {
  struct stat a {}, b {};
  if (fd < 0 || ::fstat(fd, &a) != 0) return false;
  const std::string path = directory + "/" + kLockFileName;
  if (::stat(path.c_str(), &b) != 0) return false;
  // Device and inode tell whether the path still leads to the file opened, even if it was replaced
  // under the same name.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void setCloseOnExec(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags < 0) return;
  ::fcntl(fd, F_SETFD, on ? (flags | FD_CLOEXEC) : (flags & ~FD_CLOEXEC));
}

}  // namespace kr::recman
