// The 80x25 cell buffer of the screen.
#include "platform/runtime/screen/cell_buffer.h"

#include "platform/runtime/screen/cp437.h"

#include <algorithm>

namespace kr::rt {

// Changes to the cells go through fill, write, paint and restore, and each raises the change
// counter once per call, even if no cell ends up different. Reading for the screen goes by row,
// while save and restore use the flat byte layout.
void CellBuffer::fill(Cell cell) {
    cells_.fill(cell);
    ++changes_;
}

int CellBuffer::write(int index, std::string_view text, std::uint8_t attribute) {
    ++changes_;
    for (char c : text) {
        // Writing "abc" at 1998 stores two cells and returns 2000; a negative index stores nothing
        // and comes back unchanged.
        if (index < 0 || index >= Size) break;
        cells_[static_cast<std::size_t>(index)] = Cell{static_cast<std::uint8_t>(c), attribute};
        ++index;
    }
    return index;
}

void CellBuffer::paint(int index, int count, std::uint8_t attribute) {
    ++changes_;
    // Clips at both ends: index -2 with count 5 paints cells 0 to 2.
    const int end = std::min(Size, index + std::max(0, count));
    for (int i = std::max(0, index); i < end; ++i) cells_[static_cast<std::size_t>(i)].attribute = attribute;
}

std::string CellBuffer::save() const {
    std::string out;
    out.reserve(Size * 2);
    for (const Cell& cell : cells_) {
        out += static_cast<char>(cell.character);
        out += static_cast<char>(cell.attribute);
    }
    return out;
}

void CellBuffer::restore(std::string_view saved) {
    ++changes_;
    // An odd last byte is ignored, and cells beyond the text keep their contents.
    const std::size_t cells = std::min<std::size_t>(Size, saved.size() / 2);
    for (std::size_t i = 0; i < cells; ++i) {
        cells_[i] = Cell{static_cast<std::uint8_t>(saved[2 * i]), static_cast<std::uint8_t>(saved[2 * i + 1])};
    }
}

// The row must be 1 to 25, as at() checks no bounds.
std::string CellBuffer::rowText(int row) const {
    std::string out;
    out.reserve(Columns);
    for (int column = 1; column <= Columns; ++column) out += static_cast<char>(at(row, column).character);
    return out;
}

std::string CellBuffer::rowUtf8(int row) const { return cp437::toUtf8(rowText(row)); }

}  // namespace kr::rt
