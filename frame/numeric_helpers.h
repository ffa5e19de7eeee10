// The small number and text helpers every program carries: rounding money,
// centring, zero-padded numbers, blanks to the end of a screen line, and the
// numeric value of a typed text.
#pragma once

#include <string>
#include <string_view>

namespace kr::frame {

// X rounded half away from zero to a multiple of 1/P (P = 100, 1000 or 10000),
// judged on the decimal value X stands for: 1.005 at P = 100 gives 1.01.
double RoundToPrecision(double x, double p);

// Left margin that centres `text` in `width` columns; 0 when the text does
// not fit.
int CentreColumn(int width, std::string_view text);

// The number in `text` as `count` digits with leading zeros ("7", 2 -> "07";
// a blank text -> "00"): the last `count` characters of the decimal text of
// (value of text + 10000000000).
std::string ZeroPadNumber(std::string_view text, int count);

// Blanks from a cursor in `column` (1-based) up to column 79 of the line.
std::string BlankToLineEnd(int column);

// The value of the number at the start of a typed text, blanks ignored, 0 when
// the text does not start with a number ("12AB" -> 12, "AB" -> 0, "1.5" -> 1.5).
double NumericValue(std::string_view text);

}  // namespace kr::frame
