// Run-time error numbers that the DOS layer answers with (0 = no error), and
// their texts. The
// program frame turns a non-zero number into a run-time error of its trap.
#pragma once

#include <string>

namespace kr::rt::dos_error {

inline constexpr int kNone = 0;
inline constexpr int kBadFileNumber = 52;     // file number out of range or not open
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;       // operation not allowed in the file's mode
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;    // the disk failed a read, write or sync
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;       // not a DOS 8.3 name
inline constexpr int kDeviceUnavailable = 68; // a device with no host file configured
inline constexpr int kPermissionDenied = 70;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccess = 75;    // also: a path that would leave its drive
inline constexpr int kPathNotFound = 76;

// The number for a failed host call's errno.
int fromErrno(int err);

// The run time's own text for a number ("Disk full" for 61); "Run-time
// error" for one it has no text of its own for.
std::string text(int number);

}  // namespace kr::rt::dos_error
