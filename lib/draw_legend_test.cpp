// Key legends: the short notation expanded, and legends placed in a box's
// footer line (centred, cut, colours from the box) or on row 25.
#include "lib/draw_legend.h"

#include "lib/draw_box.h"
#include "lib/window_test_support.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace kr::lib {
namespace {

using testing::columns;
using testing::row;

TEST(ExpandLegend, NotationTable) {
    const struct {
        const char* legend;
        const char* expected;  // CP437 bytes
    } cases[] = {
        {"~U~D=Move|Enter=Select", "\x18\x19=Move \xB3 Enter=Select"},
        {"~L~R~H~V", "\x1B\x1A\x1D\x12"},
        {"Esc=Continue", "Esc=Continue"},
        {"~x and ~u", "~x and ~u"},  // only the upper-case letters are arrows
        {"end~", "end"},
        {"~~U", "~~U"},
        {"||", " \xB3  \xB3 "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandLegend(c.legend), c.expected) << c.legend;
}

void startBlank() {
    std::string error;
    ASSERT_TRUE(rt::screen::startHeadless("TEST", "", {}, &error)) << error;
}

// A box of `width` columns with a footer line at row 10, column 24, drawn in
// `foreground` on `background`: top 10, one body line, divider, footer 13,
// bottom 14.
void drawFooterBox(int width, int foreground = 1, int background = 7) {
    rt::SetColours(foreground, background);
    DrawBox(-10, 24, 1, width, "");
}

TEST(DrawLegend, CentredInTheFooterLineInTheReversedBoxColours) {
    startBlank();
    drawFooterBox(33);  // right corner in column 56: 28 columns of space from column 26
    DrawLegend(10, 24, "Esc=Continue");
    // " Esc=Continue " is 14 long: 7 columns in front of it, from column 33.
    EXPECT_EQ(columns(row(13), 24, 33), "║" + std::string(9, ' ') + "Esc=Continue" + std::string(10, ' ') + "║");
    EXPECT_EQ(rt::AttributeAt(13, 32), 0x71) << "blank in front of the legend, box colours";
    for (int c = 33; c <= 46; ++c) EXPECT_EQ(rt::AttributeAt(13, c), 0x17) << "legend column " << c;
    EXPECT_EQ(rt::AttributeAt(13, 47), 0x71);
}

TEST(DrawLegend, BrightAndBlinkingColoursAreDropped) {
    startBlank();
    drawFooterBox(33, 15, 9);  // white on bright blue
    DrawLegend(10, 24, "Esc=Continue");
    EXPECT_EQ(rt::AttributeAt(13, 27), 0x17) << "blanked in light grey on blue";
    EXPECT_EQ(rt::AttributeAt(13, 33), 0x71) << "legend in blue on light grey";
}

TEST(DrawLegend, ArrowsAndSeparatorReachTheScreen) {
    startBlank();
    drawFooterBox(40);
    DrawLegend(10, 24, "~U~D=Move|Enter=Select");
    const std::string line = columns(row(13), 24, 40);
    EXPECT_NE(line.find(" ↑↓=Move │ Enter=Select "), std::string::npos) << line;
}

TEST(DrawLegend, TooLongIsCutAndFramed) {
    startBlank();
    drawFooterBox(15);  // right corner in column 38: 10 columns of space from column 26
    DrawLegend(10, 24, "ABCDEFGHIJKLMN");
    EXPECT_EQ(columns(row(13), 24, 15), "║ > ABCDEFG<  ║");
    EXPECT_EQ(rt::AttributeAt(13, 26), 0x17);
    EXPECT_EQ(rt::AttributeAt(13, 35), 0x17);
    EXPECT_EQ(rt::AttributeAt(13, 36), 0x71);
    // Exactly the space: nothing to spare, not cut.
    startBlank();
    drawFooterBox(15);
    DrawLegend(10, 24, "ABCDEFGH");
    EXPECT_EQ(columns(row(13), 24, 15), "║  ABCDEFGH   ║");
}

TEST(DrawLegend, AnEmptyLegendOnlyBlanksTheLine) {
    startBlank();
    drawFooterBox(20);
    rt::PrintAt(13, 25, std::string(18, 'x'));
    DrawLegend(10, 24, "");
    // 15 columns of space from column 26; the columns beside it keep their "x".
    EXPECT_EQ(columns(row(13), 24, 20), "║x" + std::string(15, ' ') + "xx║");
    for (int c = 26; c <= 40; ++c) EXPECT_EQ(rt::AttributeAt(13, c), 0x71);
}

TEST(DrawLegend, SingleLineCornersEndTheBoxToo) {
    startBlank();
    rt::SetColours(1, 7);
    rt::PrintAt(10, 24, "\xDA" + std::string(18, '\xC4') + "\xBF");
    rt::PrintAt(11, 24, "\xB3" + std::string(18, ' ') + "\xB3");
    rt::PrintAt(12, 24, "\xC0" + std::string(18, '\xC4') + "\xD9");
    DrawLegend(10, 24, "Go");
    EXPECT_EQ(columns(row(11), 24, 20), "│" + std::string(7, ' ') + "Go" + std::string(9, ' ') + "│");
}

TEST(DrawLegend, NothingWithoutABoxOrWithoutRoom) {
    startBlank();
    const std::string before = rt::SaveScreen();
    DrawLegend(10, 24, "Esc=Continue");  // no corner below
    EXPECT_EQ(rt::SaveScreen(), before);
    rt::SetColours(1, 7);
    rt::PrintAt(12, 24, "\xC8\xCD\xCD");  // a bottom-left corner with no right one
    const std::string noRight = rt::SaveScreen();
    DrawLegend(10, 24, "Esc=Continue");
    EXPECT_EQ(rt::SaveScreen(), noRight);
    startBlank();
    drawFooterBox(4);  // space 0
    const std::string narrow = rt::SaveScreen();
    DrawLegend(10, 24, "Esc=Continue");
    EXPECT_EQ(rt::SaveScreen(), narrow);
}

TEST(DrawLegend, RowTwentyFiveColumnOneIsCentredOnTheRowWithoutABox) {
    startBlank();
    rt::SetColours(14, 3);
    rt::PrintAt(25, 1, std::string(79, '-'));
    DrawLegend(25, 1, "Enter=Select|Esc=Cancel");
    // 25 characters: 27 blanks in front, in the row's own colours (low bits).
    EXPECT_EQ(row(25), std::string(27, ' ') + "Enter=Select │ Esc=Cancel");
    EXPECT_EQ(rt::AttributeAt(25, 30), 0x36);
    EXPECT_EQ(rt::AttributeAt(25, 80), 0x36);
}

}  // namespace
}  // namespace kr::lib
