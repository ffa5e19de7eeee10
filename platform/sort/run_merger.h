// Merging sorted runs of records that lie one after another in a work file into
// one sorted sequence written to another file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sort/record_order.h"

namespace kr::sortpkg {

// A sorted run: its first record and number of records in the work file.
struct Run {
  std::uint64_t first = 0;
  std::uint64_t count = 0;
};

// Merges the runs of fromFd into toFd from record number toFirst on, reading each
// run through a buffer of bufferBytes (a multiple of recordLength) and writing
// through one of the same size. Records with equal keys come out in the order of
// their runs, and within a run in run order. False on a read or write error.
bool mergeRuns(int fromFd, const std::vector<Run>& runs, int toFd, std::uint64_t toFirst,
               std::size_t recordLength, const RecordOrder& order, std::size_t bufferBytes);

}  // namespace kr::sortpkg
