// How the frame sorts a record-manager status after a call: returned to the
// caller, dealt with on the spot (locks, conflicts, lost server), or fatal.
#pragma once

#include "platform/recman/operations.h"

namespace kr::frame {

// Statuses the programs tell apart.
inline constexpr int StatusOk = 0;
inline constexpr int StatusFileNotOpen = 3;
inline constexpr int StatusKeyNotFound = 4;
inline constexpr int StatusDuplicateKey = 5;
inline constexpr int StatusInvalidPositioning = 8;
inline constexpr int StatusEndOfFile = 9;
inline constexpr int StatusKeyNotModifiable = 10;
inline constexpr int StatusFileNotFound = 12;
inline constexpr int StatusUpdateConflict = 80;
inline constexpr int StatusRecordInUse = 84;
inline constexpr int StatusFileInUse = 85;
inline constexpr int StatusServerLost = 91;

// Operations the frame itself names.
inline constexpr int OpOpen = recman::kOpOpen;
inline constexpr int OpClose = recman::kOpClose;
inline constexpr int OpStat = recman::kOpStat;
inline constexpr int OpSetDirectory = recman::kOpSetDirectory;
inline constexpr int OpBeginTransaction = recman::kOpBeginTransaction;
inline constexpr int OpEndTransaction = recman::kOpEndTransaction;
inline constexpr int OpAbortTransaction = recman::kOpAbortTransaction;
inline constexpr int OpGetDirectory = recman::kOpGetDirectory;
inline constexpr int OpUnlock = recman::kOpUnlock;

enum class StatusKind {
    ReturnToCaller,  // 0, 4, 5, 8, 9, 10 (and 3 after Close or Unlock)
    LockWait,        // 84, 85: another station holds the record or file
    UpdateConflict,  // 80
    ServerLost,      // 91
    Fatal,           // everything else
};

StatusKind ClassifyFileStatus(int op, int status);

}  // namespace kr::frame
