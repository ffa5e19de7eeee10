// Key legends in a box's footer line or on row 25.
#include "lib/draw_legend.h"

#include "lib/cell_colour.h"
#include "lib/draw_box.h"
#include "lib/window_text.h"
#include "platform/runtime/screen/screen.h"

#include <algorithm>

namespace kr::lib {

namespace {

// Turns the short legend notation into screen characters and writes the result into the footer
// line of a box or on row 25. DrawLegend is given just the box's top-left corner: it takes the
// colours from that cell and finds the box's size by reading characters back from the screen, so
// the box must be drawn first.
char arrowFor(char letter) {
    switch (letter) {
    case 'U': return boxchar::ArrowUp;
    case 'D': return boxchar::ArrowDown;
    case 'L': return boxchar::ArrowLeft;
    case 'R': return boxchar::ArrowRight;
    case 'H': return boxchar::ArrowLeftRight;
    case 'V': return boxchar::ArrowUpDown;
    default: return '\0';
    }
}

bool isBottomLeft(std::uint8_t c) {
    // The corner constants are plain char and may be negative, so they are cast before being
    // compared with the screen's byte.
    return c == static_cast<std::uint8_t>(boxchar::BottomLeft) ||
           c == static_cast<std::uint8_t>(boxchar::SingleBottomLeft);
}

bool isBottomRight(std::uint8_t c) {
    return c == static_cast<std::uint8_t>(boxchar::BottomRight) ||
           c == static_cast<std::uint8_t>(boxchar::SingleBottomRight);
}

}  // namespace

std::string ExpandLegend(std::string_view legend) {
    std::string out;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const char c = legend[i];
        if (c == '|') {
            out += ' ';
            out += boxchar::SingleVertical;
            out += ' ';
        } else if (c == '~') {
            if (i + 1 == legend.size()) break;
            // Takes the second character whatever it is: in "~~U" the second "~" is used up as
            // plain text, so the U stays a letter.
            const char next = legend[++i];
            if (const char arrow = arrowFor(next)) {
                out += arrow;
            } else {
                out += '~';
                out += next;
            }
        } else {
            out += c;
        }
    }
    return out;
}

void DrawLegend(int row, int column, std::string_view legend) {
    if (row < 1 || row > rt::ScreenRows || column < 1 || column > rt::ScreenColumns) return;
    const CellColour colour = GetCellColour(row, column);
    const int foreground = colour.foreground & 7;
    const int background = colour.background & 7;
    // Set before the box is looked for, so these colours stay current even when nothing is drawn.
    rt::SetColours(foreground, background);
    const std::string expanded = ExpandLegend(legend);

    if (row == rt::ScreenRows && column == 1) {
        rt::PrintAt(rt::ScreenRows, 1, CentreText(expanded, rt::ScreenColumns));
        return;
    }

    // The box's bottom edge: down the left border to its corner, then along
    // the edge to the right corner.
    int bottom = row + 1;
    while (bottom <= rt::ScreenRows && !isBottomLeft(rt::CharacterAt(bottom, column))) ++bottom;
    if (bottom > rt::ScreenRows) return;
    int right = column + 1;
    while (right <= rt::ScreenColumns && !isBottomRight(rt::CharacterAt(bottom, right))) ++right;
    if (right > rt::ScreenColumns) return;
    // A right corner in column 56 for a box at column 24 gives 28 cells, columns 26 to 53.
    const int space = right - column - 4;
    if (space < 1 || bottom - 1 < 1) return;

    const int line = bottom - 1;
    const int start = column + 2;
    rt::PrintAt(line, start, std::string(static_cast<std::size_t>(space), ' '));
    if (expanded.empty()) return;

    std::string shown = " " + expanded + " ";
    int at = start;
    if (static_cast<int>(shown.size()) > space) {
        shown = ">" + shown.substr(0, static_cast<std::size_t>(std::max(space - 2, 0))) + "<";
        // With a space of 1 the two frame characters alone would be too long, so the text is
        // fitted once more.
        shown = rt::FitText(shown, space);
    } else {
        // Rounded down, so an odd spare cell falls behind the legend.
        at += (space - static_cast<int>(shown.size())) / 2;
    }
    rt::SetColours(background, foreground);
    rt::PrintAt(line, at, shown);
}

}  // namespace kr::lib
