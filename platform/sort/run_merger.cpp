// K-way merge of sorted runs with a binary heap of run cursors.
#include "platform/sort/run_merger.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/sort/file_io.h"

namespace kr::sortpkg {

namespace {

// Reads one run through its buffer and keeps the prefix of its current record.
class RunCursor {
 public:
  RunCursor(int fd, const Run& run, std::size_t recordLength, std::size_t bufferRecords)
      : fd_(fd),
        recordLength_(recordLength),
        bufferRecords_(bufferRecords),
        nextRecord_(run.first),
        left_(run.count),
        buffer_(std::make_unique_for_overwrite<unsigned char[]>(bufferRecords * recordLength)) {}

  // Moves to the first or next record; false at the end of the run or on a read
  // error (failed() tells which).
  bool advance() {
    if (++position_ < filled_) return true;
    if (left_ == 0) return false;
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left_, bufferRecords_));
    std::int64_t got =
        preadUpTo(fd_, buffer_.get(), want * recordLength_, nextRecord_ * recordLength_);
    if (got != static_cast<std::int64_t>(want * recordLength_)) {
      failed_ = true;
      return false;
    }
    nextRecord_ += want;
    left_ -= want;
    filled_ = want;
    position_ = 0;
    return true;
  }

  const unsigned char* record() const { return buffer_.get() + position_ * recordLength_; }
  bool failed() const { return failed_; }

  KeyPrefix prefix;

 private:
  int fd_;
  std::size_t recordLength_;
  std::size_t bufferRecords_;
  std::uint64_t nextRecord_;
  std::uint64_t left_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t filled_ = 0;
  std::size_t position_ = static_cast<std::size_t>(-1);
  bool failed_ = false;
};

}  // namespace

bool mergeRuns(int fromFd, const std::vector<Run>& runs, int toFd, std::uint64_t toFirst,
               std::size_t recordLength, const RecordOrder& order, std::size_t bufferBytes) {
  const std::size_t bufferRecords = std::max<std::size_t>(1, bufferBytes / recordLength);
  std::vector<std::unique_ptr<RunCursor>> cursors;
  std::vector<std::size_t> heap;  // cursor numbers; the smallest record on top
  for (const Run& run : runs) {
    auto cursor = std::make_unique<RunCursor>(fromFd, run, recordLength, bufferRecords);
    if (cursor->advance()) {
      cursor->prefix = order.prefix(cursor->record());
      heap.push_back(cursors.size());
    } else if (cursor->failed()) {
      return false;
    }
    cursors.push_back(std::move(cursor));
  }
  // "Comes after": the heap keeps the smallest record on top; equal keys go by
  // run number, so earlier runs win.
  const bool useTail = !order.prefixDecides();
  auto after = [&](std::size_t a, std::size_t b) {
    const RunCursor& x = *cursors[a];
    const RunCursor& y = *cursors[b];
    if (!sameKeyBytes(x.prefix, y.prefix)) return y.prefix < x.prefix;
    if (useTail) {
      int result = order.compareAfterPrefix(x.record(), y.record());
      if (result != 0) return result > 0;
    }
    return a > b;
  };
  std::make_heap(heap.begin(), heap.end(), after);

  std::unique_ptr<unsigned char[]> out =
      std::make_unique_for_overwrite<unsigned char[]>(bufferRecords * recordLength);
  std::size_t outCount = 0;
  std::uint64_t written = toFirst;
  auto flush = [&]() {
    if (outCount == 0) return true;
    if (!pwriteAll(toFd, out.get(), outCount * recordLength, written * recordLength)) {
      return false;
    }
    written += outCount;
    outCount = 0;
    return true;
  };

  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), after);
    RunCursor& cursor = *cursors[heap.back()];
    std::memcpy(out.get() + outCount * recordLength, cursor.record(), recordLength);
    if (++outCount == bufferRecords && !flush()) return false;
    if (cursor.advance()) {
      cursor.prefix = order.prefix(cursor.record());
      std::push_heap(heap.begin(), heap.end(), after);
    } else {
      if (cursor.failed()) return false;
      heap.pop_back();
    }
  }
  return flush();
}

}  // namespace kr::sortpkg
