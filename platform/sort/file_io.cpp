// Descriptor ownership, complete reads and writes, read-only mappings, and
// nameless work files.
#include "platform/sort/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kr::sortpkg {

// The old descriptor is closed before the new one is taken, and release() empties the source, so
// one handle owns each descriptor. Without the self test, assigning a handle to itself would close
// its own file.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

FileHandle::~FileHandle() { close(); }

int FileHandle::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

// True for a handle that holds nothing, so a second call does no harm. The descriptor is forgotten
// even when ::close reports an error: the number may already belong to another file, which the
// destructor would then close.
bool FileHandle::close() {
  if (fd_ < 0) return true;
  int result = ::close(fd_);
  fd_ = -1;
  return result == 0;
}

FileMapping::FileMapping(FileMapping&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
  if (this != &other) {
    // Takes over the old mapping and unmaps it at the end of this block, leaving this object empty
    // until the new values are in.
    FileMapping gone(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

FileMapping::~FileMapping() {
  if (data_ != nullptr) ::munmap(const_cast<unsigned char*>(data_), size_);
}

FileMapping FileMapping::map(int fd, std::size_t size) {
  FileMapping mapping;
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // A size of 0 ends here too, since mmap refuses it: the caller gets the same empty mapping as on
  // an error.
  if (data == MAP_FAILED) return mapping;
  mapping.data_ = static_cast<const unsigned char*>(data);
  mapping.size_ = size;
  return mapping;
}

// A result below size means the file ended early; -1 means an error, even if some bytes had
// already arrived.
std::int64_t readUpTo(int fd, unsigned char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::read(fd, buffer + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t preadUpTo(int fd, unsigned char* buffer, std::size_t size, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    // pread leaves the descriptor's file position alone, so the place is worked out anew each
    // round: with offset 1000 and 300 bytes done, the next read starts at 1300.
    ssize_t got = ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the data: of 100 bytes it may accept 60, and the next round
    // offers the other 40.
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// On false, the first part of the data may already be in the file.
bool pwriteAll(int fd, const unsigned char* data, std::size_t size, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t put = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

FileHandle openAnonymousWorkFile(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return FileHandle(fd);
  // File systems without nameless files: a named one, unlinked at once.
  std::string pattern = directory + "/sortwork.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkostemp needs a terminated string it can change, as it puts the name it chose in place of the
  // X's.
  name.push_back('\0');
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return FileHandle();
  ::unlink(name.data());
  return FileHandle(fd);
}

}  // namespace kr::sortpkg
