// Reading tmux's coloured captures back into cells.
#include "tests/support/terminal_cells.h"

#include <sstream>

namespace kr::testsupport {

Cells CellsOf(const std::string& capture) {
    // Terminal colour order (black, red, green, yellow, blue, magenta, cyan,
    // white) to the DOS order.
    static const int dos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    Cells screen;
    // Colours and boldness are declared outside the row loop because a capture does not repeat
    // them at the start of each row.
    int fg = 7, bg = 0;
    bool bold = false;
    std::istringstream in(capture);
    for (std::string line; std::getline(in, line) && screen.size() < 25;) {
        std::vector<Cell> row;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                // For "\x1b[1;33;44m" the parameters set bold, foreground dos[3] = 6 and
                // background dos[4] = 1; cells after it get foreground 14 on 1.
                const std::size_t end = line.find('m', i);
                std::istringstream params(line.substr(i + 2, end - i - 2));
                for (std::string p; std::getline(params, p, ';');) {
                    const int v = p.empty() ? 0 : std::stoi(p);
                    if (v == 0) fg = 7, bg = 0, bold = false;
                    else if (v == 1) bold = true;
                    else if (v == 22) bold = false;
                    else if (v >= 30 && v <= 37) fg = dos[v - 30];
                    else if (v == 39) fg = 7;
                    else if (v >= 40 && v <= 47) bg = dos[v - 40];
                    else if (v == 49) bg = 0;
                    else if (v >= 90 && v <= 97) fg = dos[v - 90] + 8;
                    else if (v >= 100 && v <= 107) bg = dos[v - 100] + 8;
                }
                i = end + 1;
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(line[i]);
            // The lead byte tells the length of the UTF-8 sequence: 0xE2, which starts the
            // line-drawing characters, means 3 bytes in one cell.
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // Bold brightens only the colours 0-7; one already bright, such as 14 from code 93,
            // stays.
            row.push_back({line.substr(i, n), bold && fg < 8 ? fg + 8 : fg, bg});
            i += n;
        }
        // A short row is filled with blanks in the colours in force at its end, a long one cut to
        // 80 cells.
        row.resize(80, Cell{" ", fg, bg});
        screen.push_back(std::move(row));
    }
    // Missing rows become default cells, so callers can index 25 by 80 whatever was captured.
    screen.resize(25, std::vector<Cell>(80));
    return screen;
}

// Glyphs may be several bytes long, so an offset in this text need not be a column.
std::string TextOf(const std::vector<Cell>& row) {
    std::string text;
    for (const Cell& c : row) text += c.glyph;
    return text;
}

}  // namespace kr::testsupport
