// NumberText: the plain display text of a double, as the entry and
// maintenance screens and the posting log show numbers: no exponent, at most
// five decimals (cut, not rounded), no trailing zeros, a leading blank for a
// value of 0 or more and "-" for a negative one.
#pragma once

#include <string>

namespace kr::lib {

// 1234.5 gives " 1234.5", -12.25 "-12.25", 0.5 " .5", 2.674999999 " 2.675",
// 1.1234567 " 1.12345", 0.0000001 " 0". Magnitudes of 10^16 and more are
// written as whole numbers.
std::string NumberText(double value);

}  // namespace kr::lib
