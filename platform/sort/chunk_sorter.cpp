// Block sort: each thread sorts a slice of the entries by merge sort, then the
// slices are merged pairwise, every merge cut into pieces of equal size, as
// many as its share of the threads, so that all threads keep working, until
// two are left, which the readers of the result merge stretch by stretch.
// Merge sort rather than quicksort: work files come partly in order (grouped
// by account, say), which makes merges cheap and quicksort's pivots poor.
#include "platform/sort/chunk_sorter.h"

#include <algorithm>

#include "platform/sort/parallel.h"

namespace kr::sortpkg {

namespace {

// Key order, then block order: a total order, so any sorting method gives the
// stable result. Without a tail the prefixes, record numbers included, decide.
template <bool kUseTail>
struct EntryLess {
  const unsigned char* records;
  std::size_t recordLength;
  const RecordOrder* order;

  bool operator()(const SortEntry& a, const SortEntry& b) const {
    if constexpr (kUseTail) {
      if (sameKeyBytes(a.key, b.key)) {
        int result = order->compareAfterPrefix(records + std::size_t{a.index()} * recordLength,
                                               records + std::size_t{b.index()} * recordLength);
        if (result != 0) return result < 0;
      }
    }
    return a.key < b.key;
  }
};

// How many of the first `taken` entries of the merge of a and b come from a.
template <typename Less>
std::size_t splitPoint(const SortEntry* a, std::size_t countA, const SortEntry* b,
                       std::size_t countB, std::size_t taken, const Less& less) {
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

// Sorts short stretches in place; on input partly in order few entries move.
template <typename Less>
void insertionSort(SortEntry* first, SortEntry* last, const Less& less) {
  for (SortEntry* i = first + 1; i < last; ++i) {
    SortEntry value = *i;
    SortEntry* j = i;
    for (; j > first && less(value, j[-1]); --j) *j = j[-1];
    *j = value;
  }
}

// Sorts count entries bottom-up: stretches by insertion, then merged in rounds
// between the entries and the buffer (of as many entries).
template <typename Less>
void mergeSort(SortEntry* entries, SortEntry* buffer, std::size_t count, const Less& less) {
  constexpr std::size_t kStretch = 32;
  for (std::size_t i = 0; i < count; i += kStretch) {
    insertionSort(entries + i, entries + std::min(count, i + kStretch), less);
  }
  SortEntry* from = entries;
  SortEntry* to = buffer;
  for (std::size_t width = kStretch; width < count; width *= 2) {
    for (std::size_t i = 0; i < count; i += 2 * width) {
      std::size_t middle = std::min(count, i + width);
      std::size_t end = std::min(count, i + 2 * width);
      std::merge(from + i, from + middle, from + middle, from + end, to + i, less);
    }
    std::swap(from, to);
  }
  if (from != entries) std::copy(from, from + count, entries);
}

// One piece of one merge of a round.
struct MergeTask {
  std::size_t first;   // start of the left slice
  std::size_t middle;  // start of the right slice
  std::size_t last;    // end of the right slice
  std::size_t piece;
  std::size_t pieces;
};

template <typename Less>
SortedBlock sortEntries(const unsigned char* records, std::size_t count, std::size_t recordLength,
                        std::unique_ptr<RecordOrder> orderHeld, const Less& less,
                        std::vector<std::size_t> bounds, ThreadTeam& team) {
  const RecordOrder& order = *orderHeld;
  WorkArray<SortEntry> entries(count);
  WorkArray<SortEntry> spare(count);
  const auto threads = static_cast<unsigned>(bounds.size() - 1);
  team.run(threads, [&](unsigned t) {
    for (std::size_t i = bounds[t]; i < bounds[t + 1]; ++i) {
      entries[i].key = order.prefix(records + i * recordLength);
      entries[i].key.third |= i;
    }
    mergeSort(entries.get() + bounds[t], spare.get() + bounds[t], bounds[t + 1] - bounds[t],
              less);
  });
  // Rounds of merges until two slices are left: the readers merge those.
  while (bounds.size() > 3) {
    std::size_t slices = bounds.size() - 1;
    std::vector<MergeTask> tasks;
    std::vector<std::size_t> merged;
    for (std::size_t s = 0; s < slices; s += 2) {
      std::size_t first = bounds[s];
      std::size_t middle = bounds[s + 1];
      std::size_t last = s + 2 < bounds.size() ? bounds[s + 2] : middle;
      // Threads in proportion to the merge's share of the block, so that a
      // slice left over to be copied does not keep one thread as busy as a
      // merge of two keeps another.
      std::size_t pieces = std::max<std::size_t>(1, threads * (last - first) / count);
      for (std::size_t p = 0; p < pieces; ++p) {
        tasks.push_back(MergeTask{first, middle, last, p, pieces});
      }
      merged.push_back(first);
    }
    merged.push_back(count);
    const SortEntry* from = entries.get();
    SortEntry* to = spare.get();
    team.run(static_cast<unsigned>(tasks.size()), [&](unsigned t) {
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
  const SortEntry* a = entries.get();
  SortedBlock::Copy copy;
  if (bounds.size() == 2) {
    copy = [a](std::size_t first, std::size_t last, SortEntry* into) {
      std::copy(a + first, a + last, into);
    };
  } else {
    const std::size_t countA = bounds[1];
    const SortEntry* b = a + countA;
    const std::size_t countB = count - countA;
    copy = [a, countA, b, countB, less](std::size_t first, std::size_t last, SortEntry* into) {
      std::size_t firstA = splitPoint(a, countA, b, countB, first, less);
      std::size_t lastA = splitPoint(a, countA, b, countB, last, less);
      std::merge(a + firstA, a + lastA, b + (first - firstA), b + (last - lastA), into, less);
    };
  }
  return SortedBlock(std::move(orderHeld), std::move(entries), std::move(spare), std::move(copy));
}

}  // namespace

SortedBlock sortBlock(const unsigned char* records, std::size_t count, std::size_t recordLength,
                      const RecordOrder& keyOrder, ThreadTeam& team) {
  if (count == 0) return SortedBlock();
  const unsigned threads = threadsFor(count);
  std::vector<std::size_t> bounds(threads + 1);
  for (unsigned t = 0; t <= threads; ++t) bounds[t] = count * t / threads;
  // The lead every key of the block shares with the first one, each thread
  // looking at its slice.
  std::vector<std::size_t> leads(threads);
  team.run(threads, [&](unsigned t) {
    leads[t] = keyOrder.sharedLead(records, records + bounds[t] * recordLength,
                                   bounds[t + 1] - bounds[t]);
  });
  auto order = std::make_unique<RecordOrder>(
      keyOrder.withoutLead(*std::min_element(leads.begin(), leads.end())));
  const RecordOrder* held = order.get();
  if (held->prefixDecides()) {
    return sortEntries(records, count, recordLength, std::move(order),
                       EntryLess<false>{records, recordLength, held}, std::move(bounds), team);
  }
  return sortEntries(records, count, recordLength, std::move(order),
                     EntryLess<true>{records, recordLength, held}, std::move(bounds), team);
}

}  // namespace kr::sortpkg
