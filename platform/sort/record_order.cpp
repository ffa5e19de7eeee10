// Key comparison of fixed-length records and their twenty-byte key prefixes.
#include "platform/sort/record_order.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace kr::sortpkg {

namespace {

// Three whole words are loaded although the prefix has 20 bytes; keep_ clears the last four.
constexpr std::size_t kPrefixLoadBytes = 3 * sizeof(std::uint64_t);

// With the first byte as the most significant one, comparing the numbers as unsigned integers
// gives the same order as memcmp on the bytes.
std::uint64_t loadBigEndian(const unsigned char* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  return value;
}

// How many of the first length bytes of a and b are the same, eight at a time;
// readable bytes (at least length) may be read from each.
std::size_t commonBytes(const unsigned char* a, const unsigned char* b, std::size_t length,
                        std::size_t readable) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i < length && i + 8 <= readable; i += 8) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) {
        // On a little-endian machine the lowest set bit of x ^ y lies in the first differing byte:
        // bit 17 means byte 2. The word may reach past length, so the result is capped.
        return std::min(length, i + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8);
      }
    }
    if (i >= length) return length;
  }
  while (i < length && a[i] == b[i]) ++i;
  return i;
}

// The bits of byte i of the prefix in its word.
std::uint64_t byteBits(std::size_t i) { return std::uint64_t{0xFF} << (8 * (7 - i % 8)); }

}  // namespace

// Hands out the key bytes field by field until the prefix is full; what is left goes to tail_. An
// ascending field of 8 bytes at 0 and a descending one of 16 at 30 fill the prefix with 8 + 12
// bytes, and tail_ gets offset 42, length 4, descending.
RecordOrder::RecordOrder(std::vector<KeyField> keys, std::size_t recordLength)
    : keys_(std::move(keys)), recordLength_(recordLength) {
  for (const KeyField& key : keys_) {
    std::size_t i = 0;
    for (; i < key.length && prefixLength_ < kPrefixBytes; ++i, ++prefixLength_) {
      source_[prefixLength_] = static_cast<std::uint16_t>(key.offset + i);
      keep_[prefixLength_ / 8] |= byteBits(prefixLength_);
      if (key.descending) flip_[prefixLength_ / 8] |= byteBits(prefixLength_);
    }
    if (i < key.length) tail_.push_back(KeyField{key.offset + i, key.length - i, key.descending});
  }
  // The 24-byte load must stay inside the record: in an 80-byte record a key at 56 can be loaded
  // directly, one at 60 cannot. Adjacent fields qualify too, even with different directions, since
  // flip_ works byte by byte.
  direct_ = prefixLength_ > 0 && source_[0] + kPrefixLoadBytes <= recordLength_;
  for (std::size_t i = 1; i < prefixLength_; ++i) {
    if (source_[i] != source_[0] + i) direct_ = false;
  }
}

KeyPrefix RecordOrder::prefix(const unsigned char* record) const {
  unsigned char bytes[kPrefixLoadBytes] = {};
  if (direct_) {
    std::memcpy(bytes, record + source_[0], kPrefixLoadBytes);
  } else {
    for (std::size_t i = 0; i < prefixLength_; ++i) bytes[i] = record[source_[i]];
  }
  // Masking comes first, so bytes beyond the key are zero whatever the load picked up. The flip
  // then complements descending bytes: 0x41 becomes 0xBE and 0x42 becomes 0xBD, so the larger byte
  // sorts first.
  return KeyPrefix{(loadBigEndian(bytes) & keep_[0]) ^ flip_[0],
                   (loadBigEndian(bytes + 8) & keep_[1]) ^ flip_[1],
                   (loadBigEndian(bytes + 16) & keep_[2]) ^ flip_[2]};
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
    // A descending field turns the sign round: a smaller a gives -1 when ascending and 1 when
    // descending.
    if (result != 0) return (result < 0) != key.descending ? -1 : 1;
  }
  return 0;
}

// Meaningful only after the prefixes were found equal, since it looks at nothing but tail_; with
// an empty tail_ the result is 0.
int RecordOrder::compareAfterPrefix(const unsigned char* a, const unsigned char* b) const {
  return compareFields(tail_, a, b);
}

int RecordOrder::compare(const unsigned char* a, const unsigned char* b) const {
  return compareFields(keys_, a, b);
}

std::size_t RecordOrder::keyLength() const {
  std::size_t length = 0;
  for (const KeyField& key : keys_) length += key.length;
  return length;
}

std::size_t RecordOrder::sharedLead(const unsigned char* reference, const unsigned char* records,
                                    std::size_t count) const {
  std::size_t shared = keyLength();
  // shared can only shrink, so later records are compared no further than the shortest lead so
  // far, and the loop stops at 0. With count 0 the whole key length comes back.
  for (std::size_t r = 0; r < count && shared > 0; ++r) {
    const unsigned char* record = records + r * recordLength_;
    std::size_t same = 0;
    for (const KeyField& key : keys_) {
      // With fields of 4 and 6 bytes and shared at 7, the second field is compared for at most 3
      // bytes.
      std::size_t length = std::min(key.length, shared - same);
      std::size_t i = commonBytes(reference + key.offset, record + key.offset, length,
                                  recordLength_ - key.offset);
      same += i;
      // A field that did not match in full ends the lead, even if later fields agree.
      if (i < key.length || same >= shared) break;
    }
    shared = same;
  }
  return shared;
}

RecordOrder RecordOrder::withoutLead(std::size_t lead) const {
  // When the lead covers the whole key nothing would be left to compare, so the order stays as it
  // is.
  if (lead == 0 || lead >= keyLength()) return *this;
  std::vector<KeyField> rest;
  std::size_t skip = lead;
  for (const KeyField& key : keys_) {
    if (skip >= key.length) {
      skip -= key.length;
      continue;
    }
    // Lead 7 over fields of 4 and 6 bytes drops the first field and starts the second 3 bytes
    // later, with length 3. The new order has its own prefixes, which must not be compared with
    // those of the old one.
    rest.push_back(KeyField{key.offset + skip, key.length - skip, key.descending});
    skip = 0;
  }
  return RecordOrder(std::move(rest), recordLength_);
}

}  // namespace kr::sortpkg
