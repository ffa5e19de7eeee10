// Reading a cell's colours back from the screen.
#include "lib/cell_colour.h"

#include "platform/runtime/screen/screen.h"

namespace kr::lib {

CellColour GetCellColour(int row, int column) {
    const int attribute = rt::AttributeAt(row, column);
    return CellColour{attribute & 15, (attribute & 240) / 16};
}

}  // namespace kr::lib
