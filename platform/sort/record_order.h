// The order of records under a list of key fields: a full comparison, and the
// first twenty key bytes as three numbers, so that most comparisons are a few
// integer comparisons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sort/sort_command.h"

namespace kr::sortpkg {

// The key bytes a prefix holds.
inline constexpr std::size_t kPrefixBytes = 20;

// The first kPrefixBytes key bytes in comparison order (descending fields
// complemented), big-endian and zero-filled when the key is shorter: bytes 0-7
// in first, 8-15 in second, 16-19 in the upper half of third. The lower half of
// third is zero and left to the caller, who may keep a number there that orders
// records with equal prefixes.
struct KeyPrefix {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::uint64_t third = 0;
};

inline bool operator<(const KeyPrefix& a, const KeyPrefix& b) {
  if (a.first != b.first) return a.first < b.first;
  if (a.second != b.second) return a.second < b.second;
  return a.third < b.third;
}

// True when the key bytes of the two prefixes are the same (the lower half of
// third left out).
inline bool sameKeyBytes(const KeyPrefix& a, const KeyPrefix& b) {
  return a.first == b.first && a.second == b.second && (a.third >> 32) == (b.third >> 32);
}

class RecordOrder {
 public:
  RecordOrder(std::vector<KeyField> keys, std::size_t recordLength);

  // The prefix of the record's key. Records whose key bytes in their prefixes
  // differ compare as those bytes do.
  KeyPrefix prefix(const unsigned char* record) const;

  // The comparison of two records whose prefixes hold the same key bytes: <0,
  // 0 or >0.
  int compareAfterPrefix(const unsigned char* a, const unsigned char* b) const;

  // The full comparison of two records: <0, 0 or >0.
  int compare(const unsigned char* a, const unsigned char* b) const;

  // True when equal prefixes mean equal keys (the key has at most
  // kPrefixBytes bytes).
  bool prefixDecides() const { return tail_.empty(); }

  // How many bytes at the start of its key each of the count records has as
  // the reference record has them.
  std::size_t sharedLead(const unsigned char* reference, const unsigned char* records,
                         std::size_t count) const;

  // The same order for records whose keys all begin with the same lead bytes:
  // those bytes are left out, so that the prefix holds bytes in which the
  // records differ (twenty accounts "10000001" to "10000020" share six).
  RecordOrder withoutLead(std::size_t lead) const;

 private:
  std::size_t keyLength() const;
  static int compareFields(const std::vector<KeyField>& fields, const unsigned char* a,
                           const unsigned char* b);

  std::vector<KeyField> keys_;
  std::size_t recordLength_;
  std::vector<KeyField> tail_;  // the key bytes after the prefix's
  // Where each byte of the prefix comes from in the record.
  std::array<std::uint16_t, kPrefixBytes> source_{};
  std::size_t prefixLength_ = 0;
  // Set when the prefix's bytes lie one after another in the record, with 24
  // bytes of record from the first one on: the three words are loaded at once.
  bool direct_ = false;
  // In the words' own bit order: the bits that hold key bytes, and those of
  // descending fields.
  std::array<std::uint64_t, 3> keep_{};
  std::array<std::uint64_t, 3> flip_{};
};

}  // namespace kr::sortpkg
