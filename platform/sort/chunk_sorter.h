// Sorting a block of records held in memory, spread over several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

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

// The entries of a sorted block in key order, read a stretch at a time. The
// sort leaves its last merge, of two sorted halves, to the readers, who do it
// for their stretches at the same time, each into a buffer of its own.
class SortedBlock {
 public:
  using Copy = std::function<void(std::size_t first, std::size_t last, SortEntry* into)>;

  SortedBlock() = default;  // no entries
  SortedBlock(std::unique_ptr<RecordOrder> order, WorkArray<SortEntry> entries,
              WorkArray<SortEntry> spare, Copy copy)
      : order_(std::move(order)),
        entries_(std::move(entries)),
        spare_(std::move(spare)),
        copy_(std::move(copy)) {}

  // Copies the entries first .. last - 1 of the key order into `into`.
  void copyEntries(std::size_t first, std::size_t last, SortEntry* into) const {
    if (first < last) copy_(first, last, into);
  }

 private:
  std::unique_ptr<RecordOrder> order_;  // the order the copy compares in, kept in place
  WorkArray<SortEntry> entries_;
  WorkArray<SortEntry> spare_;
  Copy copy_;
};

// The records of the block (count records of recordLength bytes, at most
// kMaxBlockRecords) in key order; records with equal keys keep their order in
// the block. The work is spread over the team. The records stay where they are
// while the result is read.
SortedBlock sortBlock(const unsigned char* records, std::size_t count, std::size_t recordLength,
                      const RecordOrder& order, ThreadTeam& team);

}  // namespace kr::sortpkg
