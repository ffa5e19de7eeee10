// The order of records under a list of key fields: a full comparison, and the
// first eight key bytes as one number, so that most comparisons are a single
// integer comparison.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sort/sort_command.h"

namespace kr::sortpkg {

class RecordOrder {
 public:
  explicit RecordOrder(std::vector<KeyField> keys);

  // The first eight bytes of the key in comparison order (descending fields
  // complemented), big-endian, zero-filled when the key is shorter. Records
  // whose prefixes differ compare as their prefixes do.
  std::uint64_t prefix(const unsigned char* record) const;

  // The comparison of two records whose prefixes are equal: <0, 0 or >0.
  int compareAfterPrefix(const unsigned char* a, const unsigned char* b) const;

  // The full comparison of two records: <0, 0 or >0.
  int compare(const unsigned char* a, const unsigned char* b) const;

  // True when equal prefixes mean equal keys (the key has at most eight bytes).
  bool prefixDecides() const { return tail_.empty(); }

  // The same order for a block of records whose keys all begin with the same
  // bytes: those bytes are left out, so that the prefix holds bytes in which
  // the records differ (twenty accounts "10000001" to "10000020" share six).
  RecordOrder withoutSharedLead(const unsigned char* records, std::size_t count,
                                std::size_t recordLength) const;

 private:
  static int compareFields(const std::vector<KeyField>& fields, const unsigned char* a,
                           const unsigned char* b);

  std::vector<KeyField> keys_;
  std::vector<KeyField> tail_;  // the key bytes after the first eight
  bool simplePrefix_ = false;   // one ascending field of eight bytes or more
  std::size_t simpleOffset_ = 0;
};

}  // namespace kr::sortpkg
