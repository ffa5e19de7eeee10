// Host errno values as the run time's error numbers.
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

}  // namespace kr::rt::dos_error
