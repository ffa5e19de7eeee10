// Texts of the record manager's statuses, for tools and logs.
#include "platform/recman/status_codes.h"

namespace kr::recman {

// Maps each status constant to a fixed English text through one switch; the views refer to string
// literals, so they stay valid for the life of the program and callers need not copy them.
std::string_view describeStatus(int status) {
  switch (status) {
    case kStatusOk: return "success";
    case kStatusFileNotOpen: return "file not open";
    case kStatusKeyNotFound: return "key value not found";
    case kStatusDuplicateKey: return "duplicate key value";
    case kStatusInvalidPositioning: return "no current record";
    case kStatusEndOfFile: return "end of file";
    case kStatusKeyNotModifiable: return "key field not modifiable";
    case kStatusFileNotFound: return "file not found";
    case kStatusUpdateConflict: return "record changed since it was read";
    case kStatusRecordLocked: return "record locked by another station";
    // Unlike 84, which concerns one record, this can come from a write to a different file: an
    // insert into one file gets 85 while another station's transaction has written to a second
    // file in the same directory.
    case kStatusFileLocked: return "file locked for a write by another station";
    case kStatusServerLost: return "database vanished or unreadable";
    case kStatusBadOperation: return "bad operation";
    case kStatusBadKeyNumber: return "bad key number";
    case kStatusBadFileNumber: return "bad file number";
    case kStatusFileNumberInUse: return "file number already open";
    case kStatusBadDataLength: return "data length differs from the record length";
    case kStatusReadOnlyOpen: return "write on a read-only open";
    case kStatusBadCreateData: return "bad file definition";
    case kStatusBadPath: return "bad path";
    // statusFromSqlite also gives this for result codes it does not list, so it can stand for an
    // SQL error as well as a corrupt database.
    case kStatusDamaged: return "damaged database";
    case kStatusFileInUse: return "file in use";
    case kStatusFileExists: return "file exists";
    case kStatusNoRecordAtPosition: return "no record at that position";
    case kStatusTransactionState: return "no transaction, or one already running";
    case kStatusDiskFull: return "disk full";
    case kStatusWriteFailed: return "disk write failed";
    case kStatusAccessDenied: return "access denied";
    case kStatusBadOpenMode: return "bad open mode";
    // Numbers without a case, such as 13, end here, and so would a new constant until it gets its
    // own line.
    default: return "unknown status";
  }
}

}  // namespace kr::recman
