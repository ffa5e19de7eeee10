// The library's double-line box with its title, footer line and shadow.
#include "lib/draw_box.h"

#include "lib/print_row.h"
#include "lib/window_text.h"
#include "platform/runtime/screen/screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kr::lib {

namespace {

// Draws a double-line box by building each line as a string and printing it row by row, then gives
// the cells left of and under the box the shadow attribute. DrawBox carries one running row
// through the printing helper, which advances it even for rows off the screen, so later lines and
// the shadow stay placed by the box's true size.
std::string edgeLine(char left, char right, int width) {
    std::string line(1, left);
    line.append(static_cast<std::size_t>(std::max(width - 2, 0)), boxchar::Horizontal);
    line += right;
    return line;
}

std::string bodyLine(int width) {
    std::string line(1, boxchar::Vertical);
    // Clamped at zero because a negative count would turn into a huge unsigned length.
    line.append(static_cast<std::size_t>(std::max(width - 2, 0)), ' ');
    line += boxchar::Vertical;
    return line;
}

// PrintRow for a line that may reach past the screen: rows off the screen are
// only counted, columns past 80 cut.
void printBoxRow(int& row, int column, std::string_view line) {
    if (row < 1 || row > rt::ScreenRows) {
        ++row;
        return;
    }
    PrintRow(row, column, FitToRow(column, line));
}

void paintShadow(int top, int bottom, int column, int width) {
    rt::BeginShadow();
    rt::SelectShadowColours();
    const int shadowColumn = column - 1;
    // A box in column 1 has no cell to its left, and it goes without the row under it as well.
    if (column != 1 && shadowColumn >= 1 && shadowColumn <= rt::ScreenColumns) {
        for (int row = std::max(top + 1, 1); row <= std::min(bottom, rt::ScreenRows); ++row) {
            rt::MoveCursor(row, shadowColumn);
            rt::PaintAttributes(1);
        }
        const int under = bottom + 1;
        if (bottom < rt::ScreenRows && under >= 1) {
            rt::MoveCursor(under, shadowColumn);
            // Cut at column 80: a box at column 76, 8 wide, shades 6 cells from column 75.
            rt::PaintAttributes(std::min(width, rt::ScreenColumns - shadowColumn + 1));
        }
    }
    rt::EndShadow();
}

}  // namespace

void DrawBox(int row, int column, int lines, int width, std::string_view title) {
    const int top = std::abs(row);
    const int left = std::abs(column);
    int current = top;

    std::string topLine = edgeLine(boxchar::TopLeft, boxchar::TopRight, width);
    if (column > 0 && !title.empty() && width > 2) {
        const std::string framed = " " + std::string(title) + " ";
        // As many characters are replaced as are put in, so the line keeps its width: at width 12,
        // "TITLE" with its blanks takes 7 of the 10 inner characters.
        topLine.replace(1, std::min(framed.size(), topLine.size() - 2), framed, 0, topLine.size() - 2);
    }
    printBoxRow(current, left, topLine);

    if (column < 0 && !title.empty()) {
        std::string bar(1, boxchar::Vertical);
        bar += CentreText(title, width - 2);
        bar += boxchar::Vertical;
        printBoxRow(current, left, bar);
        printBoxRow(current, left, edgeLine(boxchar::DividerLeft, boxchar::DividerRight, width));
    }

    const std::string body = bodyLine(width);
    for (int i = 0; i < lines; ++i) printBoxRow(current, left, body);

    if (column > 0 && (!title.empty() || row < 0)) {
        printBoxRow(current, left, edgeLine(boxchar::DividerLeft, boxchar::DividerRight, width));
        printBoxRow(current, left, body);
    }

    // Taken before the last line is printed, since printing moves the row on: top 5 with 2 body
    // lines gives bottom 8.
    const int bottom = current;
    printBoxRow(current, left, edgeLine(boxchar::BottomLeft, boxchar::BottomRight, width));

    paintShadow(top, bottom, left, width);
}

}  // namespace kr::lib
