// The station lock: one session per station. A lock file per station
// (stations/NAME.lock in the installation) held with an open-file-description
// write lock for as long as the session runs; the kernel gives it up when the
// session ends in any way. The descriptor is close-on-exec, so the programs
// of the session do not hold it.
#pragma once

#include <string>

namespace kr::session {

class StationLock {
 public:
  enum class Result { Taken, InUse, Failed };

  StationLock() = default;
  ~StationLock();
  StationLock(StationLock&& other) noexcept;
  StationLock& operator=(StationLock&& other) noexcept;
  StationLock(const StationLock&) = delete;
  StationLock& operator=(const StationLock&) = delete;

  // Takes the lock on the file at `path` (created when missing). InUse when
  // another session holds it; Failed with a message when the file cannot be
  // opened or locked.
  Result take(const std::string& path, std::string& error);
  bool held() const { return fd_ >= 0; }
  void release();

 private:
  int fd_ = -1;
};

}  // namespace kr::session
