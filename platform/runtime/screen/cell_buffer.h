// The 80x25 text screen as cells of (CP437 character, attribute), laid out as
// the video memory of the original: row by row, a character byte and an
// attribute byte per cell. Writing runs on from row to row and stops at the
// last cell; nothing scrolls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kr::rt {

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

class CellBuffer {
public:
    static constexpr int Rows = 25;
    static constexpr int Columns = 80;
    static constexpr int Size = Rows * Columns;

    // Cells by index 0-1999 (row - 1) * 80 + (column - 1).
    const Cell& at(int index) const { return cells_[static_cast<std::size_t>(index)]; }
    const Cell& at(int row, int column) const { return at(indexOf(row, column)); }
    static int indexOf(int row, int column) { return (row - 1) * Columns + (column - 1); }

    void fill(Cell cell);
    // Writes the text from `index` in `attribute`; returns the index after the
    // last character written (Size when the text reached the last cell).
    int write(int index, std::string_view text, std::uint8_t attribute);
    // Sets the attribute of `count` cells from `index`, characters kept.
    void paint(int index, int count, std::uint8_t attribute);

    // 4000 bytes: character, attribute per cell.
    std::string save() const;
    // Restores the cells that the text covers completely.
    void restore(std::string_view saved);

    std::string rowText(int row) const;
    std::string rowUtf8(int row) const;

    // Grows with every change of the cells, so that a back end can tell
    // that the buffer is still the one it drew last.
    std::uint64_t changes() const { return changes_; }

private:
    std::array<Cell, Size> cells_{};
    std::uint64_t changes_ = 0;
};

}  // namespace kr::rt
