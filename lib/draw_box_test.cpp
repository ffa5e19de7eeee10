// Boxes on the headless screen: the lines each sign of row and column asks
// for, titles, the shadow rules, boxes at the screen's edges; with row
// printing and cell colours, which the boxes are built from.
#include "lib/draw_box.h"

#include "lib/cell_colour.h"
#include "lib/print_row.h"
#include "lib/window_test_support.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kr::lib {
namespace {

using testing::columns;
using testing::row;

// Draws boxes on a headless screen filled with dots and reads characters and attributes back from
// it. The dots show whether a line was written where none belongs, and the light grey attribute
// tells untouched cells from those in the box or shadow colours. The screen is started afresh
// before a box is drawn, so one case leaves nothing behind for the next.
constexpr std::uint8_t BoxAttribute = 0x1E;  // yellow on blue
constexpr std::uint8_t Background = 0x07;

// A screen full of "." in light grey on black, then the box colours current.
void startOnDottedScreen() {
    std::string error;
    ASSERT_TRUE(rt::screen::startHeadless("TEST", "", {}, &error)) << error;
    rt::SetCurrentAttribute(Background);
    // Row 25 gets 79 dots, so its last cell keeps what the start-up left there.
    for (int r = 1; r <= rt::ScreenRows; ++r) rt::PrintAt(r, 1, std::string(r == 25 ? 79 : 80, '.'));
    rt::SetCurrentAttribute(BoxAttribute);
}

// Finds the shadow attribute by selecting the shadow colours and reading back the current
// attribute, so the tests hold no fixed value for it. The attribute in force before is put back,
// because a later check expects the box colours to be still current.
std::uint8_t shadowAttribute() {
    const std::uint8_t kept = rt::CurrentAttribute();
    rt::SelectShadowColours();
    const std::uint8_t shadow = rt::CurrentAttribute();
    rt::SetCurrentAttribute(kept);
    return shadow;
}

// The box's rows from its top, as UTF-8 columns.
std::vector<std::string> boxRows(int top, int left, int width, int count) {
    std::vector<std::string> out;
    for (int r = top; r < top + count; ++r) out.push_back(columns(row(r), left, width));
    return out;
}

TEST(PrintRow, WritesInTheCurrentColoursAndStepsTheRow) {
    startOnDottedScreen();
    int r = 4;
    // The row is passed by reference and comes back one further down.
    PrintRow(r, 7, "abc");
    EXPECT_EQ(r, 5);
    EXPECT_EQ(columns(row(4), 6, 5), ".abc.");
    EXPECT_EQ(rt::AttributeAt(4, 7), BoxAttribute);
    EXPECT_EQ(rt::AttributeAt(4, 10), Background);
}

TEST(GetCellColour, SplitsTheAttributeIntoForegroundAndBackground) {
    startOnDottedScreen();
    // The low four bits are the foreground and the high four the background: 0x1E splits into 14
    // and 1. The top bit stays in the background, so 0x8F gives 8 there.
    const struct {
        std::uint8_t attribute;
        CellColour expected;
    } cases[] = {{0x1E, {14, 1}}, {0x70, {0, 7}}, {0x8F, {15, 8}}, {0xF4, {4, 15}}};
    for (const auto& c : cases) {
        rt::SetCurrentAttribute(c.attribute);
        rt::PrintAt(2, 2, "x");
        EXPECT_EQ(GetCellColour(2, 2), c.expected) << int(c.attribute);
    }
}

TEST(DrawBox, TheSignsOfRowAndColumnChooseTitleBarAndFooter) {
    const struct {
        const char* name;
        int row, column;
        const char* title;
        std::vector<std::string> expected;  // from the top line down, 12 columns
    } cases[] = {
        {"plain", 3, 20, "", {"╔══════════╗", "║          ║", "╚══════════╝"}},
        {"negative column, no title: plain", 3, -20, "", {"╔══════════╗", "║          ║", "╚══════════╝"}},
        {"negative row asks for the footer", -3, 20, "",
         {"╔══════════╗", "║          ║", "╠══════════╣", "║          ║", "╚══════════╝"}},
        {"title in the top line, with the footer", 3, 20, "TITLE",
         {"╔ TITLE ═══╗", "║          ║", "╠══════════╣", "║          ║", "╚══════════╝"}},
        {"title bar, no footer", 3, -20, "TITLE",
         {"╔══════════╗", "║  TITLE   ║", "╠══════════╣", "║          ║", "╚══════════╝"}},
        {"negative row and column: no footer", -3, -20, "", {"╔══════════╗", "║          ║", "╚══════════╝"}},
        {"a long title is cut inside the corners", 3, 20, "ABCDEFGHIJKL",
         {"╔ ABCDEFGHI╗", "║          ║", "╠══════════╣", "║          ║", "╚══════════╝"}},
        {"a long title bar is cut inside the borders", 3, -20, "ABCDEFGHIJKL",
         {"╔══════════╗", "║ABCDEFGHIJ║", "╠══════════╣", "║          ║", "╚══════════╝"}},
    };
    for (const auto& c : cases) {
        startOnDottedScreen();
        // One body line and width 12 in each case; the signs and the title decide which lines are
        // added.
        DrawBox(c.row, c.column, 1, 12, c.title);
        const int count = static_cast<int>(c.expected.size());
        EXPECT_EQ(boxRows(3, 20, 12, count), c.expected) << c.name;
        // The shadow falls on this row but leaves the characters, so dots here prove that no
        // further line was drawn.
        EXPECT_EQ(columns(row(3 + count), 20, 12), "............") << c.name << ": row under the box";
        for (int r = 3; r < 3 + count; ++r)
            EXPECT_EQ(rt::AttributeAt(r, 25), BoxAttribute) << c.name << " row " << r;
    }
}

TEST(DrawBox, TitleBarCentresWithTheHalfToTheLeft) {
    startOnDottedScreen();
    DrawBox(3, -20, 0, 11, "AB");  // 9 inside, 7 spare: 3 blanks in front
    EXPECT_EQ(columns(row(4), 20, 11), "║   AB    ║");
}

TEST(DrawBox, ShadowLeftOfTheBoxAndUnderIt) {
    startOnDottedScreen();
    // Top line on row 5, bodies on 6 and 7, bottom line on 8; the borders stand in columns 10 and
    // 17.
    DrawBox(5, 10, 2, 8, "");
    const std::uint8_t shadow = shadowAttribute();
    EXPECT_EQ(rt::AttributeAt(5, 9), Background) << "not beside the top line";
    for (int r = 6; r <= 8; ++r) EXPECT_EQ(rt::AttributeAt(r, 9), shadow) << "row " << r;
    for (int c = 9; c <= 16; ++c) EXPECT_EQ(rt::AttributeAt(9, c), shadow) << "column " << c;
    // The strip under the box is 8 cells from column 9, so it ends one short of the right border.
    EXPECT_EQ(rt::AttributeAt(9, 17), Background);
    EXPECT_EQ(rt::AttributeAt(10, 9), Background);
    // Only colours change under the shadow, and the current colours stay.
    EXPECT_EQ(columns(row(9), 9, 8), "........");
    EXPECT_EQ(rt::CharacterAt(7, 9), '.');
    EXPECT_EQ(rt::CurrentAttribute(), BoxAttribute);
}

TEST(DrawBox, NoShadowInColumnOne) {
    startOnDottedScreen();
    DrawBox(5, 1, 2, 8, "");
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(rt::AttributeAt(9, c), Background) << "column " << c;
    // Column 9 lies just right of the box, where no shadow belongs either.
    EXPECT_EQ(rt::AttributeAt(6, 9), Background);
}

TEST(DrawBox, BottomOnRowTwentyFiveHasNoShadowRow) {
    startOnDottedScreen();
    // Top line on row 22, bodies on 23 and 24, bottom line on 25.
    DrawBox(22, 10, 2, 8, "");
    const std::uint8_t shadow = shadowAttribute();
    EXPECT_EQ(columns(row(25), 10, 8), "╚══════╝");
    for (int c = 10; c <= 17; ++c) EXPECT_EQ(rt::AttributeAt(25, c), BoxAttribute) << "column " << c;
    // The side shadow still reaches the bottom line's row; the strip below it is left out.
    EXPECT_EQ(rt::AttributeAt(25, 9), shadow);
    EXPECT_EQ(rt::AttributeAt(1, 9), Background);
}

TEST(DrawBox, WhatFallsOffTheScreenIsNotDrawn) {
    startOnDottedScreen();
    DrawBox(21, 10, 10, 8, "");  // bottom line would be row 32
    // Bodies run from row 22 to 31, so row 25 shows a body line and no bottom edge is pulled up to
    // it.
    EXPECT_EQ(columns(row(25), 10, 8), "║      ║");
    startOnDottedScreen();
    DrawBox(2, 76, 1, 8, "");  // right border would be column 83
    EXPECT_EQ(columns(row(2), 75, 6), ".╔════");
    EXPECT_EQ(columns(row(3), 1, 3), "...") << "nothing runs on into the next row";
    EXPECT_EQ(columns(row(4), 1, 3), "...");
}

}  // namespace
}  // namespace kr::lib
