// Text and position arithmetic of the library's windows: a text centred in a
// width, a position halved with halves going to the even neighbour, and the
// part of a text that still fits on a screen row.
#pragma once

#include <string>
#include <string_view>

namespace kr::lib {

// The text centred in `width` columns: the integer part of half the spare
// columns as leading blanks, the text, blanks up to the width. A text longer
// than the width is cut to it.
std::string CentreText(std::string_view text, int width);

// value / 2 rounded to the nearest integer, a half going to the even
// neighbour (5 / 2 gives 2, 7 / 2 gives 4, -3 / 2 gives -2).
int HalfToEven(int value);

// The part of `text` that lies on the screen row when it is written from
// `column` (a column below 1 counts as 1, as the cursor takes it): nothing
// runs over column 80 into the next row.
std::string_view FitToRow(int column, std::string_view text);

}  // namespace kr::lib
