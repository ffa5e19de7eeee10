// Classification of record-manager statuses.
#include "frame/file_status.h"

namespace kr::frame {

// Maps a status to the reaction PerformFileOperation takes. Status 3 is tested ahead of the
// switch, which would otherwise make it Fatal; after Close or Unlock it only means there was
// nothing to release.
StatusKind ClassifyFileStatus(int op, int status) {
    const int baseOp = op % 100;  // the +200 lock bias does not change the operation
    if (status == StatusFileNotOpen && (baseOp == OpClose || baseOp == OpUnlock))
        return StatusKind::ReturnToCaller;
    switch (status) {
    case StatusOk:
    case StatusKeyNotFound:
    case StatusDuplicateKey:
    case StatusInvalidPositioning:
    case StatusEndOfFile:
    case StatusKeyNotModifiable:
        return StatusKind::ReturnToCaller;
    case StatusRecordInUse:
    case StatusFileInUse:
        return StatusKind::LockWait;
    case StatusUpdateConflict:
        return StatusKind::UpdateConflict;
    case StatusServerLost:
        return StatusKind::ServerLost;
    // A status without a case of its own ends the program, unless the quiet flag returned it
    // earlier.
    default:
        return StatusKind::Fatal;
    }
}

}  // namespace kr::frame
