// The colours of one screen cell, read back from the screen.
#pragma once

namespace kr::lib {

struct CellColour {
    int foreground = 0;  // attribute AND 15
    int background = 0;  // (attribute AND 240) / 16
    bool operator==(const CellColour&) const = default;
};

// GetCellColour: the colours of the cell at row 1-25, column 1-80 (a value
// outside the screen is taken as the nearest row or column).
CellColour GetCellColour(int row, int column);

}  // namespace kr::lib
