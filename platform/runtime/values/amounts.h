// Amount comparison and the 16-bit little-endian integers of records and the
// communication area.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kr::rt {

// Two amounts are equal when they differ by less than 0.005 (half a cent).
bool amountsEqual(double a, double b);

// An amount counts as zero when it is equal to 0 by the rule above.
bool amountIsZero(double amount);

inline constexpr std::size_t kInt16Size = 2;

// The two stored bytes of a 16-bit integer, low byte first.
std::string encodeInt16(std::int16_t value);

// The 16-bit integer of two stored bytes. Throws std::invalid_argument when
// bytes is not 2 long.
std::int16_t decodeInt16(std::string_view bytes);

// A value rounded to the nearest integer (halves away from zero) as a 16-bit
// integer, the way the run time stores a number in an integer field. Throws
// NumberOverflow outside -32768..32767 and for NaN.
std::int16_t roundToInt16(double value);

}  // namespace kr::rt
