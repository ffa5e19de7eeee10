// Block reads of the sort input, stopping at the end marker.
#include "platform/sort/input_records.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace kr::sortpkg {

namespace {
constexpr unsigned char kEndMarker = 26;
// Upper bound for one read in readBlock. The end marker is looked for after each piece, so a
// marker early in a long input stops the reading within one piece, not after the whole block.
constexpr std::size_t kReadBytes = 8 << 20;
}  // namespace

// recordLength must be above 0, because the other methods divide by it.
InputRecords::Result InputRecords::open(const std::string& path, std::size_t recordLength) {
  recordLength_ = recordLength;
  handle_ = FileHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!handle_.isOpen()) return Result::kCannotRead;
  struct stat info;
  if (::fstat(handle_.fd(), &info) != 0) return Result::kCannotRead;
  // Opening a directory with O_RDONLY succeeds, so it has to be turned away here.
  if (S_ISDIR(info.st_mode)) return Result::kCannotRead;
  if (S_ISREG(info.st_mode)) {
    sizeKnown_ = true;
    size_ = static_cast<std::uint64_t>(info.st_size);
    // An empty file has ended before any read: mapWhole then never asks for a mapping of 0 bytes,
    // and readBlock returns kOk with count 0.
    ended_ = size_ == 0;
  }
  return Result::kOk;
}

std::size_t InputRecords::blockCapacity(std::size_t wanted) const {
  std::size_t capacity = wanted;
  if (sizeKnown_) {
    // min keeps the subtraction from wrapping below zero when the file grew after open and more
    // than size_ bytes were read. The division drops a part record: 250 bytes of 100-byte records
    // give 2. The next call finds 50 bytes left, which is 0 records, and the minimum of 1 lets
    // readBlock reach those bytes and report kNotWholeRecords.
    std::uint64_t rest = (size_ - std::min(size_, consumed_)) / recordLength_;
    if (rest < capacity) capacity = static_cast<std::size_t>(rest);
  }
  return std::max<std::size_t>(capacity, 1);
}

bool InputRecords::isEndMarker(const unsigned char* record) const {
  if (record[0] != kEndMarker) return false;
  // A record that starts with 26 but holds anything other than blanks after it is data. With
  // one-byte records the character alone is the marker.
  for (std::size_t i = 1; i < recordLength_; ++i) {
    if (record[i] != ' ') return false;
  }
  return true;
}

std::size_t InputRecords::beforeEndMarker(const unsigned char* block, std::size_t whole) const {
  for (std::size_t i = 0; i < whole; ++i) {
    if (isEndMarker(block + i * recordLength_)) return i;
  }
  return whole;
}

InputRecords::Result InputRecords::mapWhole(std::size_t mostRecords, ThreadTeam& team,
                                            const unsigned char*& records, std::size_t& count) {
  records = nullptr;
  count = 0;
  if (!sizeKnown_ || ended_ || consumed_ != 0 || size_ / recordLength_ > mostRecords) {
    return Result::kOk;
  }
  mapping_ = FileMapping::map(handle_.fd(), static_cast<std::size_t>(size_));
  if (!mapping_.isMapped()) return Result::kOk;
  const std::size_t whole = static_cast<std::size_t>(size_) / recordLength_;
  const unsigned parts = threadsFor(whole);
  std::vector<std::size_t> found(parts);
  team.run(parts, [&](unsigned part) {
    std::size_t first = whole * part / parts;
    std::size_t last = whole * (part + 1) / parts;
    // Each part writes its own element, so no lock is needed. The value is counted from the start
    // of the file, and equals the part's end when it holds no marker.
    found[part] = first + beforeEndMarker(mapping_.data() + first * recordLength_, last - first);
  });
  count = whole;
  // The parts are in file order, so the first one that stopped short of its end holds the earliest
  // marker. With 10 records in 3 parts the ends are 3, 6 and 10; found values 3, 4, 10 give count
  // 4.
  for (std::size_t part = 0; part < parts && count == whole; ++part) {
    if (found[part] < whole * (part + 1) / parts) count = found[part];
  }
  // Bytes left over after the last whole record are an error only without a marker; behind a
  // marker they are ignored.
  if (count == whole && size_ % recordLength_ != 0) return Result::kNotWholeRecords;
  ended_ = true;
  consumed_ = size_;
  records = mapping_.data();
  return Result::kOk;
}

InputRecords::Result InputRecords::readBlock(unsigned char* buffer, std::size_t capacity,
                                             std::size_t& count) {
  count = 0;
  // 100-byte records give pieces of 83886 records; a record longer than kReadBytes is still read
  // whole, one at a time.
  const std::size_t piece = std::max<std::size_t>(1, kReadBytes / recordLength_);
  while (!ended_ && count < capacity) {
    std::size_t want = std::min(piece, capacity - count);
    unsigned char* at = buffer + count * recordLength_;
    std::int64_t got = readUpTo(handle_.fd(), at, want * recordLength_);
    if (got < 0) return Result::kCannotRead;
    consumed_ += static_cast<std::uint64_t>(got);
    std::size_t whole = static_cast<std::size_t>(got) / recordLength_;
    std::size_t before = beforeEndMarker(at, whole);
    count += before;
    if (before < whole) {
      ended_ = true;
      return Result::kOk;
    }
    if (whole < want) {
      // The file ended inside this piece.
      ended_ = true;
      if (static_cast<std::size_t>(got) % recordLength_ != 0) return Result::kNotWholeRecords;
    }
  }
  // With a known size the end shows as soon as the last byte is read. Otherwise, an input that
  // exactly fills the block shows its end in the next call, with count 0.
  if (sizeKnown_ && consumed_ >= size_) ended_ = true;
  return Result::kOk;
}

}  // namespace kr::sortpkg
