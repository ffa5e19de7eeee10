// Key legends: the short notation of a legend turned into screen characters,
// and the legend written into the footer line of a box or centred on row 25.
#pragma once

#include <string>
#include <string_view>

namespace kr::lib {

// ExpandLegend: "|" becomes " │ "; "~" and one of U D L R H V becomes the
// arrow up, down, left, right, left-right or up-down; "~" and any other
// character stays as it is; a "~" at the end is dropped; the rest is copied.
std::string ExpandLegend(std::string_view legend);

// DrawLegend: the colours of the cell at (row, column), without bright or
// blink, become the current colours and the legend is expanded.
// Row 25, column 1: the legend centred in 80 columns on row 25.
// Otherwise (row, column) is a box's top-left corner: the box's bottom
// corners are looked for below it and to the right; the line above the bottom
// edge is blanked from column + 2 over (right corner - column - 4) columns and
// the legend, a blank on each side, is written there centred in the reversed
// colours; one too long is cut and framed as ">…<". No box found, or no room
// in it: nothing is drawn. An empty legend only blanks the line.
void DrawLegend(int row, int column, std::string_view legend);

}  // namespace kr::lib
