// Amount comparison and 16-bit integers.
#include "platform/runtime/values/amounts.h"

#include <cmath>
#include <stdexcept>

#include "platform/runtime/values/value_errors.h"

namespace kr::rt {

// Treats amounts as equal within a fixed tolerance and turns 16-bit integers into two stored bytes
// and back. The byte conversions go through unsigned types, so negative values survive the round
// trip: -2 is stored as FE FF.
bool amountsEqual(double a, double b) { return std::fabs(a - b) < 0.005; }

bool amountIsZero(double amount) { return amountsEqual(amount, 0.0); }

std::string encodeInt16(std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::int16_t decodeInt16(std::string_view bytes) {
    if (bytes.size() != kInt16Size) {
        throw std::invalid_argument("a 16-bit integer takes 2 bytes");
    }
    // A plain char of 0x80 or more may be negative and would fill the high byte with ones.
    const auto low = static_cast<unsigned char>(bytes[0]);
    const auto high = static_cast<unsigned char>(bytes[1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

std::int16_t roundToInt16(double value) {
    const double rounded = std::round(value);  // halves away from zero
    // Written as a negated test so that NaN, which fails both comparisons, throws too; casting it
    // would be undefined.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        throw NumberOverflow("Overflow: value outside the 16-bit integer range");
    }
    return static_cast<std::int16_t>(rounded);
}

}  // namespace kr::rt
