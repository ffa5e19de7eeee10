// Record and open-file locks: open-file-description byte-range locks on the
// directory's sidecar lock file, seen by every process and dropped by the kernel
// when the process holding them dies. Byte (file id << 32) marks the file open
// (shared locks); byte (file id << 32) + position locks one record.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace kr::recman {

inline constexpr const char* kLockFileName = "records.locks";

// Opens (creating when needed) the lock file of a directory, close-on-exec.
// -1 on failure.
int openLockFile(const std::string& directory);

off_t lockByte(std::int64_t fileId, std::int64_t position);

// Takes a lock on one byte without waiting; false when another open file
// description holds a conflicting lock.
bool tryLockByte(int fd, off_t at, bool exclusive);
void unlockByte(int fd, off_t at);
void unlockAll(int fd);

// True when a lock of another open file description would stop an exclusive
// lock of this byte.
bool lockedElsewhere(int fd, off_t at);

// True when fd is open and refers to the lock file of the directory.
bool isLockFileOf(int fd, const std::string& directory);

void setCloseOnExec(int fd, bool on);

}  // namespace kr::recman
