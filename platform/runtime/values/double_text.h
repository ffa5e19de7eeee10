// The run time's conversion of a double to text, as the language's
// number-to-text function gives it: a leading blank for a value of 0 or more
// and "-" for a negative one, at most 16 significant digits (rounded), no
// trailing zeros, an integer part of 0 written as nothing (" .5"). Magnitudes
// from 0.01 up to 10^16 are written plainly; smaller and larger ones in
// exponent form with "D" (" 1.5D-03", "-2D+16").
#pragma once

#include <string>

namespace kr::rt {

std::string doubleToText(double value);

}  // namespace kr::rt
