// InputField: prompts with default answers and ending keys, the display-only
// uses of the frame, the program screen and the placement rules.
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kr::rt {
namespace {

// The KeyCode table of the shared block: 1-10 F1-F10, 11 Up, 12 Down,
// 13 Right, 14 Left, 15 Backspace, 16-18 codes 17, 29, 28.
std::array<std::string, 20> keyCodeTable() {
    std::array<std::string, 20> table;
    for (int i = 1; i <= 10; ++i) table[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>(127 + i));
    const int rest[] = {141, 149, 146, 144, 8, 17, 29, 28};
    for (int i = 0; i < 8; ++i) table[static_cast<std::size_t>(11 + i)] = std::string(1, static_cast<char>(rest[i]));
    return table;
}

const std::string Enter = "\r";
const std::string Escape = "\x1b";

std::string row(int r) {
    std::string text = RowUtf8(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

InputResult ask(std::string_view script, int row, int column, std::string_view prompt, int length,
                std::string_view defaultAnswer, InputOptions options = {}) {
    std::string error;
    EXPECT_TRUE(screen::startHeadless("TEST", script, {}, &error)) << error;
    const auto table = keyCodeTable();
    return InputField(row, column, prompt, length, options, defaultAnswer, "PROGRAM TITLE", 0, table, Enter,
                      Escape);
}

TEST(InputField, AnswersAndEndingKeys) {
    struct Case {
        const char* script;
        int length;
        const char* defaultAnswer;
        std::string answer;
        std::string key;
    };
    const Case cases[] = {
        {"<Enter>", 1, "N", "N", Enter},                       // the default answer
        {"\"Y\" <Enter>", 1, "N", "Y", Enter},                 // the first key replaces the default
        {"\"REP1\" <Enter>", 8, "", "REP1", Enter},
        {"\"02\" <Enter>", 8, "01/15/24", "02", Enter},        // the whole default goes
        {"<Right> <Right> \"9\" <Enter>", 8, "01/15/24", "01915/24", Enter},  // moving first keeps it
        {"<Enter>", 8, "", Enter, Enter},                      // nothing given: the Enter key as answer
        {"\"AB\" <Esc>", 8, "", Escape, Escape},               // Esc as answer and key
        {"\"AB\" <F1>", 8, "", "AB", std::string(1, static_cast<char>(128))},
        {"<Down>", 8, "X", "X", std::string(1, static_cast<char>(149))},
        {"<Ctrl+Q>", 8, "", "", "\x11"},
        {"\"ABC\" <Backspace> <Enter>", 8, "", "AB", Enter},
        {"\"ABC\" <Left> <Left> <Del> <Enter>", 8, "", "AC", Enter},
        {"\"AC\" <Left> <Ins> \"B\" <Enter>", 8, "", "ABC", Enter},
        {"\"ABC\" <Home> \"X\" <Enter>", 8, "", "XBC", Enter},
        {"\"ABCDEFGHIJ\" <Enter>", 4, "", "ABCD", Enter},      // no more than the input length
        {"<PgDn> <Alt+X> \"Q\" <Enter>", 2, "", "Q", Enter},   // other keys are refused
        {"\" A\" <Enter>", 3, "", " A", Enter},                // leading blanks stay
    };
    for (const Case& c : cases) {
        const InputResult r = ask(c.script, 25, 1, "Answer: ", c.length, c.defaultAnswer);
        EXPECT_EQ(r.answer, c.answer) << c.script;
        EXPECT_EQ(r.key, c.key) << c.script;
    }
}

TEST(InputField, PromptAndInputAreaOnTheScreen) {
    std::string error;
    ASSERT_TRUE(screen::startHeadless("TEST", "\"Y\" <Enter>", {}, &error)) << error;
    SetColours(7, 1);
    PrintAt(25, 1, std::string(80, '#'));
    const auto table = keyCodeTable();
    const InputResult r = InputField(25, 1, "Abort without processing entries (Y/N)? ", 1, {}, "N", "T", 0, table,
                                     Enter, Escape);
    EXPECT_EQ(r.answer, "Y");
    EXPECT_EQ(row(25), "Abort without processing entries (Y/N)? Y");
    EXPECT_EQ(AttributeAt(25, 1), 0x17);
    EXPECT_EQ(AttributeAt(25, 41), 0x71);  // the input area in the reverse colours
    EXPECT_EQ(CurrentAttribute(), 0x17);
}

TEST(InputField, DisplayOnlyUsesReadNoKey) {
    struct Case {
        InputOptions options;
        const char* prompt;
        int length;
    };
    const Case cases[] = {
        {{0, 0, 1, 0}, "RETURNING TO MENU", 0},       // the exit message
        {{0, 1, 0, 1}, "Server no longer active", 8},  // an informing message
        {{1, 0, 0, 0}, "", 8},                         // an empty prompt only clears
        {{0, 0, 0, 0}, "PROCESSING", 0},               // nothing to type
    };
    for (const Case& c : cases) {
        // An empty script: a key wait here would stop the test.
        std::string error;
        ASSERT_TRUE(screen::startHeadless("TEST", "", {}, &error)) << error;
        PrintAt(1, 1, "kept");
        PrintAt(25, 1, std::string(80, '#'));
        const auto table = keyCodeTable();
        const InputResult r =
            InputField(25, 1, c.prompt, c.length, c.options, "", "T", 0, table, Enter, Escape);
        EXPECT_EQ(r.answer, "") << c.prompt;
        EXPECT_EQ(r.key, "") << c.prompt;
        EXPECT_EQ(row(25), c.prompt);
        EXPECT_EQ(row(1), "kept");
    }
}

TEST(InputField, FourthOptionAloneShowsTheProgramScreen) {
    std::string error;
    ASSERT_TRUE(screen::startHeadless("TEST", "", {}, &error)) << error;
    PrintAt(10, 10, "old screen");
    const auto table = keyCodeTable();
    InputField(0, 0, "", 0, {0, 0, 0, 1}, "", "TRANSACTION POSTING", 0, table, Enter, Escape);
    EXPECT_EQ(row(1), std::string(30, ' ') + "TRANSACTION POSTING");
    EXPECT_EQ(row(10), "");

    // With the second option too, the screen stays and only the message row changes.
    PrintAt(10, 10, "old screen");
    InputField(0, 0, "NO RECORDS TO REPORT!", 8, {0, 1, 0, 1}, "", "OTHER", 0, table, Enter, Escape);
    EXPECT_EQ(row(10), std::string(9, ' ') + "old screen");
    EXPECT_EQ(row(1), std::string(30, ' ') + "TRANSACTION POSTING");
    EXPECT_EQ(row(25), std::string(29, ' ') + "NO RECORDS TO REPORT!");  // row 0: row 25; column 0: centred
}

TEST(InputField, ColumnZeroCentresPromptAndArea) {
    const InputResult r = ask("<Enter>", 19, 0, "Enter 'AS OF' date (MM/DD/YY): ", 8, "01/15/24");
    EXPECT_EQ(r.answer, "01/15/24");
    // 31 + 8 = 39 columns, centred from column 21.
    EXPECT_EQ(row(19), std::string(20, ' ') + "Enter 'AS OF' date (MM/DD/YY): 01/15/24");
}

TEST(InputField, TheCursorIsShownForInputAndPutBackAfter) {
    std::string error;
    ASSERT_TRUE(screen::startHeadless("TEST", "<Enter>", {}, &error)) << error;
    HideCursor();
    const auto table = keyCodeTable();
    InputField(25, 1, "Name: ", 8, {}, "", "T", 0, table, Enter, Escape);
    EXPECT_FALSE(CursorVisible());
}

}  // namespace
}  // namespace kr::rt
