// Microsoft Binary Format numbers as the records store them: the 8-byte double
// (amounts) and the 4-byte single (the document counter), to and from the
// host's IEEE double. The stored forms are byte strings, least significant byte
// first, the exponent byte last.
#pragma once

#include <string>
#include <string_view>

namespace kr::rt {

inline constexpr std::size_t kMbfDoubleSize = 8;
inline constexpr std::size_t kMbfSingleSize = 4;

// Smallest and largest magnitudes the two forms hold (2^-128 for both; the
// largest double is the largest IEEE double below 2^127).
double mbfSmallest();
double mbfDoubleLargest();
double mbfSingleLargest();

// The 8 stored bytes of a value. Exact for every value from mbfSmallest() up
// (the MBF double has more mantissa bits than the IEEE double); magnitudes
// below mbfSmallest(), and 0, give eight zero bytes. A value above
// mbfDoubleLargest(), an infinity or NaN throws NumberOverflow.
std::string encodeMbfDouble(double value);

// The value of 8 stored bytes: rounded to the nearest IEEE double (ties to
// even), except that a value which would round up past MBF's largest is cut
// instead. An exponent byte of 0 is zero whatever the other bytes hold.
// Throws std::invalid_argument when bytes is not 8 long.
double decodeMbfDouble(std::string_view bytes);

// The 4 stored bytes of a single: the last four bytes of the value's MBF
// double, that is the mantissa cut (not rounded) after 24 bits. Exact for whole
// numbers up to 16,777,215. Magnitudes below mbfSmallest() give zero bytes; a
// value above mbfSingleLargest(), an infinity or NaN throws NumberOverflow.
std::string encodeMbfSingle(double value);

// The exact value of 4 stored bytes. Throws std::invalid_argument when bytes
// is not 4 long.
double decodeMbfSingle(std::string_view bytes);

// The value of 4 stored bytes as the programs read a single: written as text
// with a single's seven significant digits and that text read back, so a
// stored 0.1 gives the double 0.1 and a stored 1234 gives exactly 1234.
double decodeMbfSingleAsPrinted(std::string_view bytes);

}  // namespace kr::rt
