// Sorting a block of records held in memory, spread over several threads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sort/parallel.h"
#include "platform/sort/record_order.h"
#include "platform/sort/work_memory.h"

namespace kr::sortpkg {

// One record of the block: its key prefix with its number in the block in the
// prefix's free half, so that comparing prefixes orders equal keys by number.
struct SortEntry {
  KeyPrefix key;

  std::uint32_t index() const { return static_cast<std::uint32_t>(key.third); }
};

// The most records one block may hold (record numbers are 32-bit).
inline constexpr std::size_t kMaxBlockRecords = 0xFFFFFFFFu;

// Bytes of working memory sortBlock needs per record besides the record.
inline constexpr std::size_t kSortBytesPerRecord = 2 * sizeof(SortEntry);

// The records of the block (count records of recordLength bytes, at most
// kMaxBlockRecords) in key order; records with equal keys keep their order in
// the block. The work is spread over the team.
WorkArray<SortEntry> sortBlock(const unsigned char* records, std::size_t count,
                               std::size_t recordLength, const RecordOrder& order,
                               ThreadTeam& team);

}  // namespace kr::sortpkg
