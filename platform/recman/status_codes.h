// Statuses answered by the record manager: the codes the programs tell apart and
// the fatal codes of our own for everything the programs never expect.
#pragma once

#include <string_view>

namespace kr::recman {

// Statuses the programs distinguish.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusFileNotOpen = 3;
inline constexpr int kStatusKeyNotFound = 4;
inline constexpr int kStatusDuplicateKey = 5;
inline constexpr int kStatusInvalidPositioning = 8;
inline constexpr int kStatusEndOfFile = 9;
inline constexpr int kStatusKeyNotModifiable = 10;
inline constexpr int kStatusFileNotFound = 12;
inline constexpr int kStatusUpdateConflict = 80;
inline constexpr int kStatusRecordLocked = 84;
inline constexpr int kStatusFileLocked = 85;
inline constexpr int kStatusServerLost = 91;  // database vanished or unreadable

// Fatal statuses of our own (the program frame ends the program on them).
inline constexpr int kStatusBadOperation = 101;
inline constexpr int kStatusBadKeyNumber = 102;
inline constexpr int kStatusBadFileNumber = 103;
inline constexpr int kStatusFileNumberInUse = 104;
inline constexpr int kStatusBadDataLength = 105;
inline constexpr int kStatusReadOnlyOpen = 106;
inline constexpr int kStatusBadCreateData = 107;
inline constexpr int kStatusBadPath = 108;
inline constexpr int kStatusDamaged = 109;
inline constexpr int kStatusFileInUse = 110;  // open elsewhere: no rename, delete, redefinition
inline constexpr int kStatusFileExists = 111;
inline constexpr int kStatusNoRecordAtPosition = 112;
inline constexpr int kStatusTransactionState = 113;
inline constexpr int kStatusDiskFull = 114;
inline constexpr int kStatusAccessDenied = 115;
inline constexpr int kStatusBadOpenMode = 116;
inline constexpr int kStatusWriteFailed = 117;  // the disk refused a write or sync

// A short English text for a status, for tools and logs.
std::string_view describeStatus(int status);

}  // namespace kr::recman
