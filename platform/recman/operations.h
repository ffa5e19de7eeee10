// Operation numbers of the record manager call, with the no-wait lock bias.
#pragma once

namespace kr::recman {

enum Operation : int {
  kOpOpen = 0,
  kOpClose = 1,
  kOpInsert = 2,
  kOpUpdate = 3,
  kOpDelete = 4,
  kOpGetEqual = 5,
  kOpGetNext = 6,
  kOpGetPrevious = 7,
  kOpGetGreaterOrEqual = 9,
  kOpGetLessOrEqual = 11,
  kOpGetFirst = 12,
  kOpGetLast = 13,
  kOpCreate = 14,
  kOpStat = 15,
  kOpSetDirectory = 17,  // handled by the program frame
  kOpGetDirectory = 18,  // handled by the program frame
  kOpBeginTransaction = 19,
  kOpEndTransaction = 20,
  kOpAbortTransaction = 21,
  kOpGetPosition = 22,
  kOpGetDirect = 23,
  kOpUnlock = 27,
};

// Added to a get operation: lock the record reached, without waiting.
inline constexpr int kLockBias = 200;

// Open modes (the key number of an Open).
inline constexpr int kOpenNormal = 0;
inline constexpr int kOpenReadOnly = -2;

// Files per process are numbered 0 .. kMaxFileNumber.
inline constexpr int kMaxFileNumber = 127;

}  // namespace kr::recman
