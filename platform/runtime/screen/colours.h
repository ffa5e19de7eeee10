// DOS colours and attribute bytes, and how a cell's attribute is shown on a
// terminal of 8 or 16 colours.
#pragma once

#include <cstdint>

namespace kr::rt::colour {

// The attribute byte of a DOS colour pair: background * 16 + foreground, with
// bit 7 set for a blinking foreground (16-31) or a bright background (8-15).
std::uint8_t makeAttribute(int foreground, int background);
inline int foregroundOf(std::uint8_t attribute) { return attribute & 0x0F; }
inline int backgroundOf(std::uint8_t attribute) { return (attribute >> 4) & 0x0F; }
// The same colours with foreground and background exchanged.
std::uint8_t reversed(std::uint8_t attribute);

// The terminal colour number (curses order: black, red, green, yellow, blue,
// magenta, cyan, white) of a DOS colour 0-7 (black, blue, green, cyan, red,
// magenta, brown, light grey).
int terminalColourOf(int dosColour);

// How an attribute is shown: with 16 colours the bright halves of both
// foreground and background are colours 8-15; with 8, a bright foreground is
// bold and attribute bit 7 blinks.
struct TerminalColour {
    int foreground = 7;
    int background = 0;
    bool bold = false;
    bool blink = false;
    bool operator==(const TerminalColour&) const = default;
};
TerminalColour terminalColour(std::uint8_t attribute, int terminalColours);

}  // namespace kr::rt::colour
