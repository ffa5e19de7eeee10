// Block sort: each thread sorts a slice of the entries, then the slices are
// merged pairwise, every merge cut into pieces of equal size so that all
// threads keep working until the last merge.
#include "platform/sort/chunk_sorter.h"

#include <algorithm>

#include "platform/sort/parallel.h"

namespace kr::sortpkg {

namespace {

// Key order, then block order: a total order, so any sorting method gives the
// stable result.
struct EntryLess {
  const unsigned char* records;
  std::size_t recordLength;
  const RecordOrder* order;
  bool useTail;

  bool operator()(const SortEntry& a, const SortEntry& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (useTail) {
      int result = order->compareAfterPrefix(records + a.index * recordLength,
                                             records + b.index * recordLength);
      if (result != 0) return result < 0;
    }
    return a.index < b.index;
  }
};

// How many of the first `taken` entries of the merge of a and b come from a.
std::size_t splitPoint(const SortEntry* a, std::size_t countA, const SortEntry* b,
                       std::size_t countB, std::size_t taken, const EntryLess& less) {
  std::size_t low = taken > countB ? taken - countB : 0;
  std::size_t high = std::min(taken, countA);
  while (low < high) {
    std::size_t fromA = low + (high - low) / 2;
    std::size_t fromB = taken - fromA;
    if (fromB > 0 && less(a[fromA], b[fromB - 1])) {
      low = fromA + 1;
    } else {
      high = fromA;
    }
  }
  return low;
}

// One piece of one merge of a round.
struct MergeTask {
  std::size_t first;   // start of the left slice
  std::size_t middle;  // start of the right slice
  std::size_t last;    // end of the right slice
  std::size_t piece;
  std::size_t pieces;
};

}  // namespace

std::unique_ptr<SortEntry[]> sortBlock(const unsigned char* records, std::size_t count,
                                       std::size_t recordLength, const RecordOrder& keyOrder) {
  std::unique_ptr<SortEntry[]> entries = std::make_unique_for_overwrite<SortEntry[]>(count);
  if (count == 0) return entries;
  const RecordOrder order = keyOrder.withoutSharedLead(records, count, recordLength);
  const EntryLess less{records, recordLength, &order, !order.prefixDecides()};
  const unsigned threads = threadsFor(count);

  std::vector<std::size_t> bounds(threads + 1);
  for (unsigned t = 0; t <= threads; ++t) bounds[t] = count * t / threads;
  runInParallel(threads, [&](unsigned t) {
    for (std::size_t i = bounds[t]; i < bounds[t + 1]; ++i) {
      entries[i] = SortEntry{order.prefix(records + i * recordLength),
                             static_cast<std::uint32_t>(i)};
    }
    std::sort(entries.get() + bounds[t], entries.get() + bounds[t + 1], less);
  });
  if (threads == 1) return entries;

  std::unique_ptr<SortEntry[]> spare = std::make_unique_for_overwrite<SortEntry[]>(count);
  while (bounds.size() > 2) {
    std::size_t slices = bounds.size() - 1;
    std::size_t merges = (slices + 1) / 2;
    std::size_t piecesPerMerge = std::max<std::size_t>(1, threads / merges);
    std::vector<MergeTask> tasks;
    std::vector<std::size_t> merged;
    for (std::size_t s = 0; s < slices; s += 2) {
      std::size_t first = bounds[s];
      std::size_t middle = bounds[s + 1];
      std::size_t last = s + 2 < bounds.size() ? bounds[s + 2] : middle;
      for (std::size_t p = 0; p < piecesPerMerge; ++p) {
        tasks.push_back(MergeTask{first, middle, last, p, piecesPerMerge});
      }
      merged.push_back(first);
    }
    merged.push_back(count);
    const SortEntry* from = entries.get();
    SortEntry* to = spare.get();
    runInParallel(static_cast<unsigned>(tasks.size()), [&](unsigned t) {
      const MergeTask& task = tasks[t];
      const SortEntry* a = from + task.first;
      const SortEntry* b = from + task.middle;
      std::size_t countA = task.middle - task.first;
      std::size_t countB = task.last - task.middle;
      std::size_t total = countA + countB;
      std::size_t begin = total * task.piece / task.pieces;
      std::size_t end = total * (task.piece + 1) / task.pieces;
      std::size_t beginA = splitPoint(a, countA, b, countB, begin, less);
      std::size_t endA = splitPoint(a, countA, b, countB, end, less);
      std::merge(a + beginA, a + endA, b + (begin - beginA), b + (end - endA),
                 to + task.first + begin, less);
    });
    entries.swap(spare);
    bounds.swap(merged);
  }
  return entries;
}

}  // namespace kr::sortpkg
