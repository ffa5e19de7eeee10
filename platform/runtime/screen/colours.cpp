// DOS attribute bytes and their terminal colours.
#include "platform/runtime/screen/colours.h"

namespace kr::rt::colour {

// Packs DOS colour pairs into attribute bytes and turns those into curses colours, with bold and
// blink standing in for the upper eight on terminals of fewer than 16 colours.
std::uint8_t makeAttribute(int foreground, int background) {
    int attribute = ((background & 0x0F) << 4) | (foreground & 0x0F);
    if (foreground & 0x10) attribute |= 0x80;
    return static_cast<std::uint8_t>(attribute);
}

// Bit 7 moves to bit 3 along with its half: 0x97 becomes 0x79.
std::uint8_t reversed(std::uint8_t attribute) {
    return static_cast<std::uint8_t>(((attribute & 0x0F) << 4) | ((attribute >> 4) & 0x0F));
}

int terminalColourOf(int dosColour) {
    // Exchanges bits 0 and 2, the blue and red bits: cyan, 3, becomes 6.
    static constexpr int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return map[dosColour & 7];
}

TerminalColour terminalColour(std::uint8_t attribute, int terminalColours) {
    const int fg = foregroundOf(attribute);
    const int bg = backgroundOf(attribute);
    TerminalColour shown;
    if (terminalColours >= 16) {
        shown.foreground = terminalColourOf(fg) + (fg & 8);
        shown.background = terminalColourOf(bg) + (bg & 8);
    } else {
        shown.foreground = terminalColourOf(fg);
        shown.background = terminalColourOf(bg);
        shown.bold = (fg & 8) != 0;
        shown.blink = (bg & 8) != 0;
    }
    return shown;
}

}  // namespace kr::rt::colour
