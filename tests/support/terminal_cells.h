// A terminal's screen read back cell by cell from tmux's capture-pane -e -N
// output: each cell's glyph and its colours as DOS colour numbers, for the
// terminal sessions that check where the screen paints what in which colour.
#pragma once

#include <string>
#include <vector>

namespace kr::testsupport {

// One cell as the terminal shows it: its glyph (UTF-8) and its colours as DOS
// colour numbers (0-15).
struct Cell {
    std::string glyph = " ";
    int foreground = 7;
    int background = 0;
};
using Cells = std::vector<std::vector<Cell>>;  // 25 rows of 80 cells

// capture-pane -e -N output read back into cells. The colours run on from
// one row to the next as the capture writes them.
Cells CellsOf(const std::string& capture);

// The glyphs of a row.
std::string TextOf(const std::vector<Cell>& row);

}  // namespace kr::testsupport
