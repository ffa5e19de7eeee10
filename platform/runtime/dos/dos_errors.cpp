// Host errno values as the run time's error numbers, and the numbers' texts.
#include "platform/runtime/dos/dos_errors.h"

#include <cerrno>

namespace kr::rt::dos_error {

int fromErrno(int err) {
  switch (err) {
    case 0: return kNone;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EEXIST: return kFileAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS: return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EIO: return kDeviceIoError;
    case EXDEV: return kRenameAcrossDisks;
    case EBADF: return kBadFileNumber;
    case ENAMETOOLONG: return kBadFileName;
    default: return kPathFileAccess;
  }
}

std::string text(int number) {
  switch (number) {
    case kBadFileNumber: return "Bad file name or number";
    case kFileNotFound: return "File not found";
    case kBadFileMode: return "Bad file mode";
    case kFileAlreadyOpen: return "File already open";
    case kDeviceIoError: return "Device I/O error";
    case kFileAlreadyExists: return "File already exists";
    case kDiskFull: return "Disk full";
    case kInputPastEnd: return "Input past end of file";
    case kBadRecordNumber: return "Bad record number";
    case kBadFileName: return "Bad file name";
    case kDeviceUnavailable: return "Device unavailable";
    case kPermissionDenied: return "Permission denied";
    case kRenameAcrossDisks: return "Rename across disks";
    case kPathFileAccess: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    default: return "Run-time error";
  }
}

}  // namespace kr::rt::dos_error
