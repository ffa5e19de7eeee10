// File definitions: checks, the Stat result layout and key value forms.
#include "platform/recman/file_definition.h"

namespace kr::recman {
namespace {

// Checks file definitions, packs them into little-endian Stat bytes and back, and turns key values
// into strings whose plain byte order is the key order. decodeStat passes what it has read through
// checkDefinition, while encodeStat writes its input unchecked, so a definition has to be checked
// before it is encoded. Both ordered-key functions build their result with appendSegment, so a key
// cut from a record and the same value from a key buffer come out identical.
void putU16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

unsigned getU16(std::string_view b, std::size_t at) {
  // The casts matter where char is signed: a byte of 0xF0 would otherwise widen to a negative
  // number. The caller makes sure that at + 1 lies inside the data.
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// Signed little-endian 16-bit value to two bytes that order like the values.
void appendOrderedInt16(std::string& out, unsigned char lo, unsigned char hi) {
  // High byte first, with the sign bit flipped: -1 (FF FF) becomes 7F FF, 0 becomes 80 00 and 1
  // (01 00) becomes 80 01, so a bytewise comparison puts them in numeric order.
  out.push_back(static_cast<char>(hi ^ 0x80));
  out.push_back(static_cast<char>(lo));
}

void appendSegment(std::string& out, const Segment& seg, std::string_view bytes) {
  if (seg.type == SegmentType::kInt16) {
    // Reads two bytes without looking at the size; checkDefinition's rule that an int16 segment
    // has length 2 makes this hold.
    appendOrderedInt16(out, static_cast<unsigned char>(bytes[0]),
                       static_cast<unsigned char>(bytes[1]));
  } else {
    out.append(bytes);
  }
}

// Record length and key count take two bytes each, the record count four.
constexpr std::size_t kStatHeader = 8;

}  // namespace

int KeyDefinition::length() const {
  int n = 0;
  for (const Segment& s : segments) n += s.length;
  return n;
}

std::string checkDefinition(const FileDefinition& def) {
  if (def.recordLength < 1 || def.recordLength > kMaxRecordLength)
    return "record length must be 1 to " + std::to_string(kMaxRecordLength);
  if (def.keys.empty() || def.keys.size() > static_cast<std::size_t>(kMaxKeys))
    return "a file needs 1 to " + std::to_string(kMaxKeys) + " keys";
  std::size_t statBytes = kStatHeader;
  for (std::size_t k = 0; k < def.keys.size(); ++k) {
    const KeyDefinition& key = def.keys[k];
    const std::string which = "key " + std::to_string(k) + ": ";
    if (key.segments.empty() ||
        key.segments.size() > static_cast<std::size_t>(kMaxSegmentsPerKey))
      return which + "needs 1 to " + std::to_string(kMaxSegmentsPerKey) + " segments";
    for (const Segment& s : key.segments) {
      if (s.type != SegmentType::kText && s.type != SegmentType::kInt16)
        return which + "unknown segment type";
      if (s.length < 1) return which + "segment length must be at least 1";
      if (s.type == SegmentType::kInt16 && s.length != 2)
        return which + "an int16 segment is 2 bytes long";
      // Positions count from 1, so in a 100-byte record a 2-byte segment may start at 99 (99 + 2 -
      // 1 = 100) but not at 100.
      if (s.position < 1 || s.position + s.length - 1 > def.recordLength)
        return which + "segment lies outside the record";
    }
    if (key.length() > kMaxKeyLength)
      return which + "longer than " + std::to_string(kMaxKeyLength) + " bytes";
    // Two bytes for segment count and flags, five for each segment. The single limits do not
    // ensure a fit: 24 keys of 3 segments need 8 + 24 * 17 = 416 bytes, over 400, while 2 segments
    // each need 296.
    statBytes += 2 + 5 * key.segments.size();
  }
  if (statBytes > kStatSize) return "definition does not fit the Stat buffer";
  return {};
}

// The result is only as long as the definition needs and is not filled up to kStatSize.
std::string encodeStat(const FileDefinition& def, std::uint64_t recordCount) {
  std::string out;
  putU16(out, static_cast<unsigned>(def.recordLength));
  putU16(out, static_cast<unsigned>(def.keys.size()));
  putU32(out, recordCount > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(recordCount));
  for (const KeyDefinition& key : def.keys) {
    out.push_back(static_cast<char>(key.segments.size()));
    // Bit 0 is duplicates and bit 1 modifiable, so a key with both has 3; decodeStat refuses
    // higher bits.
    out.push_back(static_cast<char>((key.duplicates ? 1 : 0) | (key.modifiable ? 2 : 0)));
    for (const Segment& s : key.segments) {
      putU16(out, static_cast<unsigned>(s.position));
      putU16(out, static_cast<unsigned>(s.length));
      out.push_back(static_cast<char>(s.type));
    }
  }
  return out;
}

// Builds a local definition and moves it to def only at the end, so def is untouched on failure.
// Bytes after the last key are ignored, which lets a full, partly used Stat buffer be read.
bool decodeStat(std::string_view b, FileDefinition& def, std::string& error) {
  FileDefinition d;
  if (b.size() < kStatHeader) {
    error = "Stat data shorter than its header";
    return false;
  }
  d.recordLength = static_cast<int>(getU16(b, 0));
  const unsigned nkeys = getU16(b, 2);
  if (nkeys < 1 || nkeys > static_cast<unsigned>(kMaxKeys)) {
    error = "bad key count " + std::to_string(nkeys);
    return false;
  }
  std::size_t at = kStatHeader;
  for (unsigned k = 0; k < nkeys; ++k) {
    if (at + 2 > b.size()) {
      error = "Stat data ends inside key " + std::to_string(k);
      return false;
    }
    KeyDefinition key;
    const unsigned nseg = static_cast<unsigned char>(b[at]);
    const unsigned flags = static_cast<unsigned char>(b[at + 1]);
    if (flags & ~3u) {
      error = "bad flags for key " + std::to_string(k);
      return false;
    }
    key.duplicates = flags & 1;
    key.modifiable = flags & 2;
    at += 2;
    // This one check covers all the key's segments, so the loop below reads without further tests:
    // with at = 10 and two segments, the data must have at least 20 bytes.
    if (nseg < 1 || nseg > static_cast<unsigned>(kMaxSegmentsPerKey) ||
        at + 5 * nseg > b.size()) {
      error = "bad segments for key " + std::to_string(k);
      return false;
    }
    for (unsigned s = 0; s < nseg; ++s, at += 5) {
      Segment seg;
      seg.position = static_cast<int>(getU16(b, at));
      seg.length = static_cast<int>(getU16(b, at + 2));
      const char type = b[at + 4];
      if (type != static_cast<char>(SegmentType::kText) &&
          type != static_cast<char>(SegmentType::kInt16)) {
        error = "bad segment type for key " + std::to_string(k);
        return false;
      }
      seg.type = static_cast<SegmentType>(type);
      key.segments.push_back(seg);
    }
    d.keys.push_back(std::move(key));
  }
  // Individual fields can be well formed and still not fit together, such as a segment beyond the
  // record end. On success this also leaves error empty.
  error = checkDefinition(d);
  if (!error.empty()) return false;
  def = std::move(d);
  return true;
}

// The record must reach to the end of the key's last-lying segment; substr throws when a start
// lies past the end, and a shorter piece would give a wrong key.
std::string orderedKeyFromRecord(const KeyDefinition& key, std::string_view record) {
  std::string out;
  out.reserve(static_cast<std::size_t>(key.length()));
  for (const Segment& s : key.segments)
    appendSegment(out, s,
                  record.substr(static_cast<std::size_t>(s.position - 1),
                                static_cast<std::size_t>(s.length)));
  return out;
}

std::string orderedKeyFromBuffer(const KeyDefinition& key, std::string_view keyBuffer) {
  // Brings the buffer to exactly the key length: for a 4-byte key, "AB" gets two blanks and a
  // longer buffer is cut. The fill does not look at segment types.
  std::string padded(keyBuffer.substr(0, static_cast<std::size_t>(key.length())));
  padded.resize(static_cast<std::size_t>(key.length()), ' ');
  std::string out;
  out.reserve(padded.size());
  std::size_t at = 0;
  // In a key buffer the segments follow one another in key order, so the offset is a running sum;
  // the record positions play no part here.
  for (const Segment& s : key.segments) {
    appendSegment(out, s, std::string_view(padded).substr(at, static_cast<std::size_t>(s.length)));
    at += static_cast<std::size_t>(s.length);
  }
  return out;
}

}  // namespace kr::recman
