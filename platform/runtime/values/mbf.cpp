// The MBF codec. An MBF double is a 64-bit word: exponent byte (bias 129, 0
// meaning zero), sign bit, 55 mantissa bits after an implied leading 1. The
// single is the top 32 bits of that word (23 mantissa bits).
#include "platform/runtime/values/mbf.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/runtime/values/value_errors.h"

namespace kr::rt {
namespace {

// Converts between MBF and IEEE doubles by moving bit fields inside one 64-bit word. Encoding runs
// through mbfWord() and wordToBytes(), decoding through requireSize(), bytesToWord() and
// wordToDouble(). The single takes the same path with a shift of 32, which picks the upper half of
// the word. Encoding a double only appends three zero mantissa bits, while decoding has to round
// three bits away.
constexpr int kMbfBias = 129;        // value = 1.m * 2^(E - 129)
constexpr int kIeeeBias = 1023;
constexpr int kMantissaBits = 55;    // MBF double mantissa bits below the implied 1
constexpr int kIeeeMantissaBits = 52;
constexpr int kExtraBits = kMantissaBits - kIeeeMantissaBits;
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << kMantissaBits) - 1;
constexpr std::uint64_t kIeeeMantissaMask = (std::uint64_t{1} << kIeeeMantissaBits) - 1;

std::string wordToBytes(std::uint64_t word, std::size_t size, int shift) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // Bits below the shift are never read, which is how a single loses its lower mantissa bits
        // without rounding.
        bytes[i] = static_cast<char>((word >> (shift + 8 * i)) & 0xFF);
    }
    return bytes;
}

std::uint64_t bytesToWord(std::string_view bytes, int shift) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The byte is made unsigned and widened first, so it neither spreads its sign nor is
        // shifted out of a narrower type.
        word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (shift + 8 * i);
    }
    return word;
}

// The 64-bit MBF double word of a value, or 0 for values below the smallest.
std::uint64_t mbfWord(double value, double largest, const char* form) {
    // NaN needs its own test because it compares false with the limit. The limit, just under
    // 2^127, also keeps the exponent byte at 255 or less.
    if (std::isnan(value) || std::fabs(value) > largest) {
        throw NumberOverflow(std::string("Overflow: value too large for an MBF ") + form);
    }
    const std::uint64_t ieee = std::bit_cast<std::uint64_t>(value);
    const int exponent = static_cast<int>((ieee >> kIeeeMantissaBits) & 0x7FF);
    if (exponent == 0) return 0;  // zero or a subnormal, far below MBF's smallest
    // 1.0 has the IEEE exponent 1023 and gets 129; 2^-128 gets 1, the lowest usable value, since 0
    // means zero.
    const int mbfExponent = exponent - kIeeeBias + kMbfBias;
    if (mbfExponent < 1) return 0;
    const std::uint64_t sign = ieee >> 63;
    const std::uint64_t mantissa = (ieee & kIeeeMantissaMask) << kExtraBits;
    return (std::uint64_t(mbfExponent) << 56) | (sign << kMantissaBits) | mantissa;
}

void requireSize(std::string_view bytes, std::size_t size, const char* form) {
    if (bytes.size() != size) {
        throw std::invalid_argument(std::string("an MBF ") + form + " takes " +
                                    std::to_string(size) + " bytes");
    }
}

double wordToDouble(std::uint64_t word) {
    const int mbfExponent = static_cast<int>(word >> 56);
    if (mbfExponent == 0) return 0.0;
    const std::uint64_t sign = (word >> kMantissaBits) & 1;
    const std::uint64_t mantissa = word & kMantissaMask;
    std::uint64_t ieeeMantissa = mantissa >> kExtraBits;
    // Exponent bytes 1 to 255 become 895 to 1149, well inside the normal IEEE range, so the result
    // is neither subnormal nor infinite.
    int exponent = mbfExponent - kMbfBias + kIeeeBias;
    const std::uint64_t rest = mantissa & ((1u << kExtraBits) - 1);
    const std::uint64_t half = 1u << (kExtraBits - 1);
    // The three dropped bits run from 0 to 7 with half at 4: 5 rounds up, 3 rounds down, and 4
    // rounds up only when the kept mantissa is odd.
    if (rest > half || (rest == half && (ieeeMantissa & 1))) {
        ++ieeeMantissa;
        // A mantissa of all ones overflows its 52 bits when rounded up, so it becomes 0 and the
        // exponent grows by one.
        if (ieeeMantissa > kIeeeMantissaMask) {
            if (mbfExponent == 0xFF) {
                ieeeMantissa = kIeeeMantissaMask;  // rounding up would leave MBF's range
            } else {
                ieeeMantissa = 0;
                ++exponent;
            }
        }
    }
    const std::uint64_t ieee =
        (sign << 63) | (std::uint64_t(exponent) << kIeeeMantissaBits) | ieeeMantissa;
    return std::bit_cast<double>(ieee);
}

}  // namespace

double mbfSmallest() { return std::ldexp(1.0, -128); }
double mbfDoubleLargest() { return std::ldexp(2.0 - std::ldexp(1.0, -52), 126); }
double mbfSingleLargest() { return std::ldexp(2.0 - std::ldexp(1.0, -23), 126); }

std::string encodeMbfDouble(double value) {
    return wordToBytes(mbfWord(value, mbfDoubleLargest(), "double"), kMbfDoubleSize, 0);
}

double decodeMbfDouble(std::string_view bytes) {
    requireSize(bytes, kMbfDoubleSize, "double");
    return wordToDouble(bytesToWord(bytes, 0));
}

std::string encodeMbfSingle(double value) {
    return wordToBytes(mbfWord(value, mbfSingleLargest(), "single"), kMbfSingleSize, 32);
}

double decodeMbfSingle(std::string_view bytes) {
    requireSize(bytes, kMbfSingleSize, "single");
    return wordToDouble(bytesToWord(bytes, 32));  // 23 mantissa bits: always exact
}

double decodeMbfSingleAsPrinted(std::string_view bytes) {
    char text[32];
    // One digit before the point and six after make seven. A stored single of about 0.10000000149
    // prints as 1.000000e-01 and reads back as 0.1.
    std::snprintf(text, sizeof text, "%.6e", decodeMbfSingle(bytes));
    return std::strtod(text, nullptr);
}

}  // namespace kr::rt
