// Double-line boxes with an optional title and footer line and a one-column
// shadow, drawn in the current colours; and the code-page-437 characters the
// library's windows are drawn with.
#pragma once

#include <cstdint>
#include <string_view>

namespace kr::lib {

namespace boxchar {
inline constexpr char TopLeft = '\xC9';         // ╔
inline constexpr char TopRight = '\xBB';        // ╗
inline constexpr char BottomLeft = '\xC8';      // ╚
inline constexpr char BottomRight = '\xBC';     // ╝
inline constexpr char Horizontal = '\xCD';      // ═
inline constexpr char Vertical = '\xBA';        // ║
inline constexpr char DividerLeft = '\xCC';     // ╠
inline constexpr char DividerRight = '\xB9';    // ╣
inline constexpr char SingleBottomLeft = '\xC0';   // └
inline constexpr char SingleBottomRight = '\xD9';  // ┘
inline constexpr char SingleVertical = '\xB3';     // │
inline constexpr char LabelLeft = '\xB5';       // ╡
inline constexpr char LabelRight = '\xC6';      // ╞
inline constexpr char ScrollMark = '\xB2';      // ▓
inline constexpr char MarkerRight = '\x10';     // ► in front of the current line
inline constexpr char MarkerLeft = '\x11';      // ◄ behind it
inline constexpr char ArrowUp = '\x18';
inline constexpr char ArrowDown = '\x19';
inline constexpr char ArrowRight = '\x1A';
inline constexpr char ArrowLeft = '\x1B';
inline constexpr char ArrowLeftRight = '\x1D';
inline constexpr char ArrowUpDown = '\x12';
}  // namespace boxchar

// DrawBox: the box's top-left corner is at row |row|, column |column|; `width`
// counts both borders. The signs ask for the extra lines:
//   column > 0, title given: the title, a blank on each side, in the top line
//     from its second character (cut so the corners stay);
//   column < 0, title given: a title bar (the title centred between two "║")
//     and a divider "╠═…═╣" under the top line;
//   column > 0 and (title given or row < 0): after the body lines a divider
//     and one more body line, the footer line that DrawLegend fills.
// Then `lines` body lines "║ … ║" and the bottom line. Every line is written
// with PrintRow in the current colours. Shadow: unless the box starts in
// column 1, the cell left of the box on every row below the top line and,
// when the bottom line is above row 25, the row under the box from one column
// left of it over `width` cells get the shadow attribute (characters kept).
// Lines and shadow that would fall off the screen are not drawn.
void DrawBox(int row, int column, int lines, int width, std::string_view title);

}  // namespace kr::lib
