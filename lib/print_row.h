// Writing a text at a row and column and stepping to the next row, the way
// the library's windows build themselves line by line.
#pragma once

#include <string_view>

namespace kr::lib {

// PrintRow: MoveCursor(row, column), the text at the cursor in the current
// colours, then row + 1 (callers rely on the stepped row).
void PrintRow(int& row, int column, std::string_view text);

}  // namespace kr::lib
