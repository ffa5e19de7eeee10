// Row printing of the library's windows.
#include "lib/print_row.h"

#include "platform/runtime/screen/screen.h"

namespace kr::lib {

void PrintRow(int& row, int column, std::string_view text) {
    rt::MoveCursor(row, column);
    rt::PrintAtCursor(text, 1);
    ++row;
}

}  // namespace kr::lib
