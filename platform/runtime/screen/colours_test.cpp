// DOS attribute bytes and their terminal colours.
#include "platform/runtime/screen/colours.h"

#include <gtest/gtest.h>

namespace kr::rt::colour {
namespace {

TEST(Colours, AttributeBytes) {
    EXPECT_EQ(makeAttribute(7, 1), 0x17);
    EXPECT_EQ(makeAttribute(15, 4), 0x4F);
    EXPECT_EQ(makeAttribute(14, 0), 0x0E);
    EXPECT_EQ(makeAttribute(20, 1), 0x94);  // blinking red on blue
    EXPECT_EQ(makeAttribute(7, 9), 0x97);   // bright blue background
    EXPECT_EQ(foregroundOf(0x4F), 15);
    EXPECT_EQ(backgroundOf(0x4F), 4);
    EXPECT_EQ(reversed(0x17), 0x71);
}

TEST(Colours, DosColoursAsTerminalColours) {
    struct Case {
        std::uint8_t attribute;
        int colours;
        TerminalColour shown;
    };
    // curses: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white
    const Case cases[] = {
        {0x17, 8, {7, 4, false, false}},   // light grey on blue
        {0x1F, 8, {7, 4, true, false}},    // white on blue: bold
        {0x4E, 8, {3, 1, true, false}},    // yellow on red
        {0x36, 8, {3, 6, false, false}},   // brown on cyan
        {0x25, 8, {5, 2, false, false}},   // magenta on green
        {0x97, 8, {7, 4, false, true}},    // bit 7 blinks
        {0x1F, 16, {15, 4, false, false}}, // bright white as colour 15
        {0x9C, 16, {9, 12, false, false}}, // light red on light blue
        {0x08, 16, {8, 0, false, false}},  // dark grey shadow
    };
    for (const Case& c : cases) EXPECT_EQ(terminalColour(c.attribute, c.colours), c.shown) << int(c.attribute);
}

}  // namespace
}  // namespace kr::rt::colour
