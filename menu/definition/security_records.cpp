// Layouts and keys of SXSEC. and LOCKFILE records.
#include "menu/definition/security_records.h"
#include "platform/runtime/values/blank_text.h"
#include "platform/runtime/values/amounts.h"

#include <cstdint>

namespace kr::menu {
namespace {

// Converts security and lock records between fixed-width bytes and structs. Both directions use
// the same offsets, and a record starts with the bytes of its key, so the key functions also build
// the front of the written record. Reading tolerates short records: missing text becomes blanks of
// the full field width, and a number that is not wholly present becomes 0.
std::string field(std::string_view record, std::size_t at, std::size_t length) {
    if (at >= record.size()) return std::string(length, ' ');
    std::string text(record.substr(at, length));
    text.resize(length, ' ');
    return text;
}

}  // namespace

// Values outside 16 bits wrap in the cast, 40000 becoming -25536, so callers must check the range
// first.
std::string Int16Bytes(int value) {
    return rt::encodeInt16(static_cast<std::int16_t>(value));
}

int Int16At(std::string_view bytes, std::size_t offset) {
    if (offset + 2 > bytes.size()) return 0;
    const auto lo = static_cast<unsigned char>(bytes[offset]);
    const auto hi = static_cast<unsigned char>(bytes[offset + 1]);
    // The low byte comes first, and the last cast restores the sign: FD FF gives 0xFFFD, which is
    // -3.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

std::string SecurityKey(std::string_view program, int option) { return rt::blankPadded(program, 8) + Int16Bytes(option); }

SecurityRecord ParseSecurityRecord(std::string_view record) {
    SecurityRecord r;
    // Kept at its full eight characters with the blanks, unlike the user and program of a lock
    // record, which are trimmed.
    r.program = field(record, 0, 8);
    r.option = Int16At(record, 8);
    // Taking [0] is allowed even for a short record, because field returns one blank then.
    r.accessFlag = field(record, 10, 1)[0];
    r.accessLevel = field(record, 11, 1)[0];
    return r;
}

std::string SecurityRecordBytes(const SecurityRecord& record) {
    std::string bytes = SecurityKey(record.program, record.option);
    bytes += record.accessFlag;
    bytes += record.accessLevel;
    bytes.resize(SecurityRecordLength, ' ');
    return bytes;
}

std::string LockKey(int lockNumber) { return Int16Bytes(lockNumber); }

LockHolderRecord ParseLockHolderRecord(std::string_view record) {
    LockHolderRecord r;
    r.lockNumber = Int16At(record, 0);
    r.user = rt::trimBlanks(field(record, 2, 8));
    const std::string station = field(record, 10, 2);
    // Two blanks mean no station. They must be tested as text before decoding, since as a number
    // they would read as 8224. A record that ends before this field has no station either.
    r.hasStation = station != "  ";
    r.station = r.hasStation ? Int16At(station, 0) : 0;
    r.program = rt::trimBlanks(field(record, 12, 30));
    return r;
}

std::string LockHolderRecordBytes(const LockHolderRecord& record) {
    std::string bytes = LockKey(record.lockNumber) + rt::blankPadded(record.user, 8);
    // Writes the blanks back when there is no station, so the mark survives a round trip and the
    // program stays at offset 12.
    bytes += record.hasStation ? Int16Bytes(record.station) : std::string(2, ' ');
    bytes += rt::blankPadded(record.program, 30);
    bytes.resize(LockRecordLength, ' ');
    return bytes;
}

}  // namespace kr::menu
