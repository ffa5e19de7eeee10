// Plain file access for the sort package: an owned descriptor, whole-buffer reads
// and writes that carry on after short transfers and interruptions, a file
// mapped for reading, and anonymous work files that vanish when they are
// closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kr::sortpkg {

// An open file descriptor, closed when the object goes.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int fd() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  int release();
  // Closes the descriptor; false when the close reported an error.
  bool close();

 private:
  int fd_ = -1;
};

// The first bytes of a file mapped for reading, unmapped when the object goes.
class FileMapping {
 public:
  FileMapping() = default;
  FileMapping(FileMapping&& other) noexcept;
  FileMapping& operator=(FileMapping&& other) noexcept;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  ~FileMapping();

  // Maps the first size bytes of fd (more than 0); not mapped
  // when the system will not.
  static FileMapping map(int fd, std::size_t size);

  const unsigned char* data() const { return data_; }
  bool isMapped() const { return data_ != nullptr; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// Reads until the buffer is full or the file ends; returns the number of bytes
// read, or -1 on a read error.
std::int64_t readUpTo(int fd, unsigned char* buffer, std::size_t size);
std::int64_t preadUpTo(int fd, unsigned char* buffer, std::size_t size, std::uint64_t offset);

// Writes the whole buffer; false on any error (a full disk included).
bool writeAll(int fd, const unsigned char* data, std::size_t size);
bool pwriteAll(int fd, const unsigned char* data, std::size_t size, std::uint64_t offset);

// A read-write file in the directory that has no name: nothing is left behind
// when it is closed or the process ends. Not open when the directory cannot
// take it.
FileHandle openAnonymousWorkFile(const std::string& directory);

}  // namespace kr::sortpkg
