// Code page 437 to Unicode: box characters, markers, arrows, and typed characters back.
#include "platform/runtime/screen/cp437.h"

#include <gtest/gtest.h>

namespace kr::rt::cp437 {
namespace {

TEST(Cp437, GlyphsOfBoxesMarkersAndArrows) {
    struct Case {
        std::uint8_t byte;
        const char* utf8;
    };
    const Case cases[] = {
        {201, "╔"}, {205, "═"}, {187, "╗"}, {186, "║"}, {200, "╚"}, {188, "╝"}, {204, "╠"}, {185, "╣"},
        {181, "╡"}, {198, "╞"}, {179, "│"}, {192, "└"}, {217, "┘"}, {196, "─"}, {218, "┌"}, {191, "┐"},
        {16, "►"},  {17, "◄"},  {24, "↑"},  {25, "↓"},  {26, "→"},  {27, "←"},  {29, "↔"},  {18, "↕"},
        {178, "▓"}, {176, "░"}, {219, "█"}, {0, " "},   {32, " "},  {65, "A"},  {127, "⌂"}, {130, "é"},
        {156, "£"}, {225, "ß"}, {227, "π"}, {248, "°"}, {254, "■"}, {255, "\u00a0"},
    };
    for (const Case& c : cases) EXPECT_EQ(toUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
}

TEST(Cp437, TypedCharactersComeBackAsTheirBytes) {
    for (int b = 32; b < 256; ++b) {
        if (b == 127) continue;
        const auto back = fromUnicode(toUnicode(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
    // The graphic characters of the control codes are not typed as codes.
    EXPECT_FALSE(fromUnicode(U'☺').has_value());
    EXPECT_FALSE(fromUnicode(U'►').has_value());
    EXPECT_FALSE(fromUnicode(U'€').has_value());
}

TEST(Cp437, Utf8Decoding) {
    char32_t c = 0;
    EXPECT_EQ(decodeUtf8("\xe2\x95\x94x", c), 3);
    EXPECT_EQ(c, U'╔');
    EXPECT_EQ(decodeUtf8("\xe2\x95", c), 0);   // unfinished
    EXPECT_EQ(decodeUtf8("\x95", c), -1);      // a continuation byte alone
    EXPECT_EQ(decodeUtf8("\xc3(", c), -1);     // broken off
    EXPECT_EQ(decodeUtf8("\xf0\x9f\x98\x80", c), 4);
}

}  // namespace
}  // namespace kr::rt::cp437
