// Key comparison of fixed-length records and their eight-byte key prefixes.
#include "platform/sort/record_order.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kr::sortpkg {

RecordOrder::RecordOrder(std::vector<KeyField> keys) : keys_(std::move(keys)) {
  std::size_t covered = 0;
  for (const KeyField& key : keys_) {
    if (covered >= 8) {
      tail_.push_back(key);
      continue;
    }
    std::size_t inPrefix = key.length < 8 - covered ? key.length : 8 - covered;
    covered += inPrefix;
    if (inPrefix < key.length) {
      tail_.push_back(KeyField{key.offset + inPrefix, key.length - inPrefix, key.descending});
    }
  }
  if (!keys_.empty() && !keys_[0].descending && keys_[0].length >= 8) {
    simplePrefix_ = true;
    simpleOffset_ = keys_[0].offset;
  }
}

std::uint64_t RecordOrder::prefix(const unsigned char* record) const {
  if (simplePrefix_) {
    std::uint64_t value;
    std::memcpy(&value, record + simpleOffset_, 8);
    return __builtin_bswap64(value);
  }
  std::uint64_t value = 0;
  int taken = 0;
  for (const KeyField& key : keys_) {
    for (std::size_t i = 0; i < key.length && taken < 8; ++i, ++taken) {
      unsigned char byte = record[key.offset + i];
      if (key.descending) byte = static_cast<unsigned char>(~byte);
      value = (value << 8) | byte;
    }
    if (taken == 8) return value;
  }
  return value << (8 * (8 - taken));
}

namespace {

// memcmp's order; a short field (the usual key field) is compared here, which
// costs less than the library call when most comparisons reach it.
int compareBytes(const unsigned char* a, const unsigned char* b, std::size_t length) {
  if (length > 16) return std::memcmp(a, b, length);
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace

int RecordOrder::compareFields(const std::vector<KeyField>& fields, const unsigned char* a,
                               const unsigned char* b) {
  for (const KeyField& key : fields) {
    int result = compareBytes(a + key.offset, b + key.offset, key.length);
    if (result != 0) return (result < 0) != key.descending ? -1 : 1;
  }
  return 0;
}

int RecordOrder::compareAfterPrefix(const unsigned char* a, const unsigned char* b) const {
  return compareFields(tail_, a, b);
}

int RecordOrder::compare(const unsigned char* a, const unsigned char* b) const {
  return compareFields(keys_, a, b);
}

RecordOrder RecordOrder::withoutSharedLead(const unsigned char* records, std::size_t count,
                                           std::size_t recordLength) const {
  // The key bytes in key order that every record has as the first one has.
  std::size_t keyBytes = 0;
  for (const KeyField& key : keys_) keyBytes += key.length;
  std::size_t shared = keyBytes;
  for (std::size_t r = 1; r < count && shared > 0; ++r) {
    const unsigned char* a = records;
    const unsigned char* b = records + r * recordLength;
    std::size_t same = 0;
    for (const KeyField& key : keys_) {
      std::size_t i = 0;
      while (i < key.length && same + i < shared && a[key.offset + i] == b[key.offset + i]) ++i;
      same += i;
      if (i < key.length || same >= shared) break;
    }
    shared = std::min(shared, same);
  }
  if (shared == 0 || shared == keyBytes) return *this;
  std::vector<KeyField> rest;
  std::size_t skip = shared;
  for (const KeyField& key : keys_) {
    if (skip >= key.length) {
      skip -= key.length;
      continue;
    }
    rest.push_back(KeyField{key.offset + skip, key.length - skip, key.descending});
    skip = 0;
  }
  return RecordOrder(std::move(rest));
}

}  // namespace kr::sortpkg
