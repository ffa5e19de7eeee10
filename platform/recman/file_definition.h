// A record-manager file's definition (record length and keys), its Stat form,
// and the key values taken from records and key buffers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kr::recman {

enum class SegmentType : char {
  kText = 'T',   // compared bytewise
  kInt16 = 'I',  // 16-bit signed little-endian integer, compared by value
};

struct Segment {
  int position = 1;  // 1-based byte position in the record
  int length = 1;
  SegmentType type = SegmentType::kText;
  bool operator==(const Segment&) const = default;
};

struct KeyDefinition {
  std::vector<Segment> segments;
  bool duplicates = false;
  bool modifiable = false;
  int length() const;  // bytes of the key value
  bool operator==(const KeyDefinition&) const = default;
};

struct FileDefinition {
  int recordLength = 0;
  std::vector<KeyDefinition> keys;
  bool operator==(const FileDefinition&) const = default;
};

inline constexpr int kMaxRecordLength = 4096;
inline constexpr int kMaxKeys = 24;
inline constexpr int kMaxSegmentsPerKey = 16;
inline constexpr int kMaxKeyLength = 255;
inline constexpr std::size_t kStatSize = 400;  // the callers' Stat buffer

// Empty when the definition is usable, else what is wrong with it.
std::string checkDefinition(const FileDefinition& def);

// The Stat result (layout in FORMAT.md); record counts above 2^32-1 are cut.
std::string encodeStat(const FileDefinition& def, std::uint64_t recordCount);

// Reads a Stat result back (the record count is ignored). False with a reason
// when the bytes do not describe a usable file.
bool decodeStat(std::string_view bytes, FileDefinition& def, std::string& error);

// The key value in its ordered form (what the indexes compare bytewise), from a
// record or from a caller's key buffer (padded with blanks when short).
std::string orderedKeyFromRecord(const KeyDefinition& key, std::string_view record);
std::string orderedKeyFromBuffer(const KeyDefinition& key, std::string_view keyBuffer);

}  // namespace kr::recman
