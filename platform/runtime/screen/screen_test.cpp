// The screen services on the headless screen: cells read back, save and
// restore, attribute painting, status line, selectors, key waits and the
// chain state.
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace kr::rt {
namespace {

// ASSERT_TRUE returns from the function it stands in, which must be void for that; the test itself
// goes on after a failed start. startHeadless ends a running screen, so a test may call this again
// to play the next program of a chain.
void startWith(std::string_view script = "") {
    std::string error;
    ASSERT_TRUE(screen::startHeadless("TEST", script, {}, &error)) << error;
}

// Blanks at the end are cut, so an empty row compares equal to "". Blanks at the start stay, and
// the expected texts count them to check the column.
std::string row(int r) {
    std::string text = RowUtf8(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(Screen, TextIsWrittenAtTheCursorInTheCurrentColours) {
    startWith();
    SetColours(14, 1);
    PrintAt(3, 10, "Hello");
    EXPECT_EQ(row(3), std::string(9, ' ') + "Hello");
    EXPECT_EQ(CharacterAt(3, 10), 'H');
    // The background is the high half of the attribute and the foreground the low half: 1 and 14
    // give 0x1E.
    EXPECT_EQ(AttributeAt(3, 10), 0x1E);
    EXPECT_EQ(AttributeAt(3, 15), 0x07);
    EXPECT_EQ(CursorRow(), 3);
    // "Hello" fills columns 10 to 14, so the cursor waits in column 15, whose cell still has the
    // attribute 0x07.
    EXPECT_EQ(CursorColumn(), 15);
    PrintAtCursor("!");
    EXPECT_EQ(CharacterAt(3, 15), '!');
}

// The cursor stays on column 80 after the last cell is written. Had the screen scrolled, "top"
// would no longer be in row 1.
TEST(Screen, WritingTheLastCellDoesNotScroll) {
    startWith();
    PrintAt(1, 1, "top");
    PrintAt(25, 79, "XYZ");  // Z has no cell left
    EXPECT_EQ(CharacterAt(25, 79), 'X');
    EXPECT_EQ(CharacterAt(25, 80), 'Y');
    EXPECT_EQ(row(1), "top");
    EXPECT_EQ(CursorRow(), 25);
    EXPECT_EQ(CursorColumn(), 80);
    // A text running past column 80 goes on at column 1 of the next row.
    PrintAt(4, 78, "abcde");
    // Index 77 is column 78. Counting bytes as columns works here because the row holds ASCII
    // characters, one byte each in UTF-8.
    EXPECT_EQ(row(4).substr(77), "abc");
    EXPECT_EQ(row(5), "de");
    EXPECT_EQ(CursorRow(), 5);
    EXPECT_EQ(CursorColumn(), 3);
}

TEST(Screen, BoxCharactersReadBackAsUtf8) {
    startWith();
    PrintAt(1, 1, "\xC9\xCD\xCD\xBB");
    // 0x10 and 0x11 are control codes in ASCII but arrows in code page 437, and must be stored as
    // characters.
    PrintAt(2, 1, "\xBA\x10\x11\xBA");
    PrintAt(3, 1, "\xC8\xCD\xCD\xBC");
    EXPECT_EQ(row(1), "╔══╗");
    EXPECT_EQ(row(2), "║►◄║");
    EXPECT_EQ(row(3), "╚══╝");
    // RowText gives the stored bytes, one per column, where RowUtf8 gives several bytes for a box
    // character.
    EXPECT_EQ(RowText(2).substr(0, 4), "\xBA\x10\x11\xBA");
}

TEST(Screen, SaveAndRestoreTheWholeScreen) {
    startWith();
    SetColours(15, 4);
    PrintAt(12, 30, "kept");
    const std::string saved = SaveScreen();
    ASSERT_EQ(saved.size(), 4000u);
    // Two bytes per cell, character then attribute, row by row from zero: row 12, column 30 is
    // cell 11 * 80 + 29 = 909, at byte 1818.
    const std::size_t cell = (11 * 80 + 29) * 2;
    EXPECT_EQ(saved[cell], 'k');
    EXPECT_EQ(static_cast<std::uint8_t>(saved[cell + 1]), 0x4F);

    SetColours(7, 0);
    ClearScreen();
    PrintAt(12, 30, "gone");
    // Moved away from where "gone" left it, so the check below can tell a cursor left alone from
    // one put back.
    MoveCursor(5, 5);
    RestoreScreen(saved);
    EXPECT_EQ(row(12), std::string(29, ' ') + "kept");
    EXPECT_EQ(AttributeAt(12, 30), 0x4F);
    EXPECT_EQ(CursorRow(), 5);  // the cursor is not part of the saved text
    EXPECT_EQ(SaveScreen(), saved);

    // A shorter text puts back only the cells it covers.
    ClearScreen();
    // 2 * 911 bytes cover cells 0 to 910. The last two are columns 30 and 31 of row 12, which hold
    // "k" and "e"; the rest of the row stays cleared.
    RestoreScreen(saved.substr(0, 2 * (80 * 11 + 31)));  // up to row 12, column 31
    EXPECT_EQ(row(12), std::string(29, ' ') + "ke");
}

TEST(Screen, PaintAttributesKeepsTheCharacters) {
    startWith();
    PrintAt(2, 75, "abcdefghij");  // runs on to row 3
    MoveCursor(2, 78);
    SetColours(0, 7);
    // Four cells from column 78 are columns 78 to 80 of row 2 and column 1 of row 3, so painting
    // runs on to the next row as text does. The cells on either side must keep 0x07.
    PaintAttributes(4);
    EXPECT_EQ(AttributeAt(2, 77), 0x07);
    for (int c = 78; c <= 80; ++c) EXPECT_EQ(AttributeAt(2, c), 0x70) << c;
    EXPECT_EQ(AttributeAt(3, 1), 0x70);
    EXPECT_EQ(AttributeAt(3, 2), 0x07);
    EXPECT_EQ(row(2).substr(74), "abcdef");
    EXPECT_EQ(CursorColumn(), 78);
    // At the end of the screen painting stops.
    MoveCursor(25, 79);
    // Two cells are left for the ten asked for. The other eight are dropped and do not go on at
    // the top of the screen.
    PaintAttributes(10);
    EXPECT_EQ(AttributeAt(25, 80), 0x70);
    EXPECT_EQ(AttributeAt(1, 1), 0x07);
}

TEST(Screen, ClearScreenUsesTheCurrentColoursAndHomesTheCursor) {
    startWith();
    MoveCursor(10, 10);
    SetColours(7, 1);
    ClearScreen();
    // The blanks take the current colours as far as the last cell: background 1 and foreground 7
    // give 0x17.
    EXPECT_EQ(AttributeAt(25, 80), 0x17);
    EXPECT_EQ(CharacterAt(13, 40), ' ');
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(CursorColumn(), 1);
}

TEST(Screen, StatusLineModes) {
    startWith();
    // The palette's order is normal foreground and background, then the highlight, marker,
    // attention and current line foregrounds.
    SetPalette(Palette{7, 1, 15, 14, 4, 11});
    SetColours(2, 0);
    MoveCursor(7, 7);
    // A full row of x shows whether a shorter status line clears what stood there. Printing it
    // moves the cursor, hence the second move to row 7.
    PrintAt(25, 1, std::string(80, 'x'));
    MoveCursor(7, 7);

    WriteStatusLine(1, "<Esc>=Return to Menu");
    EXPECT_EQ(row(25), "<Esc>=Return to Menu");
    EXPECT_EQ(AttributeAt(25, 1), 0x71);   // reverse: normal background on normal foreground
    // The text has 20 characters, so column 21 is the first cell behind it.
    EXPECT_EQ(AttributeAt(25, 21), 0x17);  // the rest of the row in the normal colours
    EXPECT_EQ(CurrentAttribute(), 0x02);   // the caller's colours stay current
    EXPECT_EQ(CursorRow(), 7);

    WriteStatusLine(0, "mode zero");
    EXPECT_EQ(row(25), "mode zero");

    WriteStatusLine(3, "<F1>=Proceed");
    // Mode 3 centres the text: 12 characters leave 68 columns, half of them, 34, in front.
    EXPECT_EQ(row(25), std::string(34, ' ') + "<F1>=Proceed");
    WriteStatusLine(2, "PRINTING");
    EXPECT_EQ(AttributeAt(25, 1), 0x1F);   // progress in the highlight colours

    // An empty text leaves no reversed cell, so the row is blank in the normal colours.
    WriteStatusLine(1, "");
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(AttributeAt(25, 1), 0x17);

    // A text that is too long is cut at column 80; ten more characters have no row to run on to.
    WriteStatusLine(1, std::string(90, 'L'));
    EXPECT_EQ(row(25), std::string(80, 'L'));
}

TEST(Screen, SelectorsMakeTheConfiguredAttributesCurrent) {
    startWith();
    SetPalette(Palette{7, 1, 15, 14, 4, 11});
    struct Case {
        void (*select)();
        std::uint8_t attribute;
        const char* name;
    };
    // Popups and bars reverse the normal colours, so 1 on 7 gives 0x71, and their accents keep
    // background 7: attention 4 gives 0x74, marker 14 gives 0x7E. Windows keep background 1, and
    // highlight 15 gives 0x1F there.
    const Case cases[] = {
        {SelectPopupColours, 0x71, "popup"},         {SelectPopupHighlight, 0x74, "popup highlight"},
        {SelectWindowColours, 0x17, "window"},       {SelectWindowHighlight, 0x1F, "window highlight"},
        {SelectBarColours, 0x71, "bar"},             {SelectBarMarkerColours, 0x7E, "bar marker"},
        {SelectShadowColours, 0x08, "shadow"},
    };
    for (const Case& c : cases) {
        // Attribute 0x00 is not among the expected values, so a selector that changes nothing
        // fails.
        SetColours(0, 0);
        c.select();
        EXPECT_EQ(CurrentAttribute(), c.attribute) << c.name;
    }
    // Foreground 3 on background 5 is 0x53. BeginShadow keeps it and EndShadow brings it back
    // after the shadow colours were current.
    SetColours(3, 5);
    BeginShadow();
    SelectShadowColours();
    EndShadow();
    EXPECT_EQ(CurrentAttribute(), 0x53);
}

TEST(Screen, ScreenTitleAndFitText) {
    startWith();
    SetColours(4, 4);
    DrawScreenTitle("  CASH BALANCE REPORT ");
    // The blanks around the title are trimmed before it is centred: 19 characters leave 61
    // columns, 30 of them in front. Untrimmed, the 22 characters would put the C after 31 blanks.
    EXPECT_EQ(row(1), std::string(30, ' ') + "CASH BALANCE REPORT");
    EXPECT_EQ(AttributeAt(1, 1), 0x71);
    EXPECT_EQ(CurrentAttribute(), 0x44);

    EXPECT_EQ(FitText("abc", 5), "abc  ");
    EXPECT_EQ(FitText("abcdef", 3), "abc");
    EXPECT_EQ(FitText("abc", 0), "");
    // A negative width counts as zero.
    EXPECT_EQ(FitText("abc", -2), "");
}

TEST(Screen, EachKeyWaitTakesOneScriptKey) {
    startWith("<F1> \"a\" <Alt+Q> <Down> <Alt+->");
    EXPECT_EQ(CheckKey(), "");  // the script is read by key waits only
    ClearTypeAhead();           // and clearing type-ahead does not swallow it
    // ReadKey turns an extended key into a single byte above 127, here 128 for F1, while GetRawKey
    // gives a zero byte and the key's code.
    EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>(128)));
    EXPECT_EQ(GetRawKey(), "a");
    // The length is given because the text starts with a zero byte, which would end it otherwise.
    EXPECT_EQ(GetRawKey(), std::string("\0\x10", 2));
    EXPECT_EQ(ReadKey(0, 0, 0, 7), std::string(1, static_cast<char>(149)));
    EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>(201)));
}

// A poll key becomes due when the waits have taken the keys before it: Esc at once, F1 after "N".
TEST(Screen, APollKeyGoesToTheNextKeyCheckOnce) {
    startWith("<Poll Esc> \"N\" <Poll F1> <Enter>");
    EXPECT_EQ(CheckKey(), "\x1b");
    EXPECT_EQ(CheckKey(), "");  // once only, and "N" is for the wait
    EXPECT_EQ(ReadKey(), "N");
    ClearTypeAhead();  // clearing type-ahead leaves the script's poll key
    EXPECT_EQ(CheckKey(), std::string(1, static_cast<char>(128)));
    EXPECT_EQ(ReadKey(), "\r");
}

TEST(Screen, AKeyWaitPassesOverPollKeysAndLeavesThemForTheChecks) {
    startWith("\"a\" <Poll Esc> <Poll Down> \"b\" <Poll Up> \"c\"");
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(ReadKey(), "b");  // the wait does not take Esc or Down
    EXPECT_EQ(CheckKey(), "\x1b");
    // Down was passed over by the wait for "b" and Up by this one, so both are now due, in the
    // order of the script.
    EXPECT_EQ(ReadKey(), "c");  // passes over Up as well
    EXPECT_EQ(CheckKey(), std::string(1, static_cast<char>(key::Down)));
    EXPECT_EQ(CheckKey(), std::string(1, static_cast<char>(key::Up)));
    EXPECT_EQ(CheckKey(), "");
}

TEST(Screen, ScriptEndingDuringAKeyWaitStopsTheRun) {
    // The statement runs in a child process, so its exit does not end the test program. The last
    // argument is a regular expression matched against standard error, hence the escaped brackets.
    // The first wait takes Enter and the second finds nothing, which makes it wait 2.
    EXPECT_EXIT(
        {
            startWith("<Enter>");
            ReadKey();
            ReadKey();
        },
        ::testing::ExitedWithCode(ScriptEndedExitCode),
        "TEST: the key script \\(given\\) ended while the program waits for a key \\(wait 2\\)");
}

TEST(Screen, PauseLengthIsASetting) {
    startWith();
    EXPECT_EQ(PauseMicrosPerPass(), 0);
    Pause(9000);  // no time at all with 0
    SetPauseMicrosPerPass(2);
    EXPECT_EQ(PauseMicrosPerPass(), 2);
    // A negative length is stored as 0.
    SetPauseMicrosPerPass(-5);
    EXPECT_EQ(PauseMicrosPerPass(), 0);
}

TEST(Screen, MoveCursorKeepsToTheScreen) {
    startWith();
    MoveCursor(0, 0);
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(CursorColumn(), 1);
    // Values past the edge go to the nearest cell, 25 and 80, as 0 goes to 1 above.
    MoveCursor(30, 99);
    EXPECT_EQ(CursorRow(), 25);
    EXPECT_EQ(CursorColumn(), 80);
    EXPECT_TRUE(CursorVisible());
    HideCursor();
    EXPECT_FALSE(CursorVisible());
    ShowCursor(6, 7);
    EXPECT_TRUE(CursorVisible());
}

// Colours and cursor visibility are changed from what a start gives, so a value that was not
// carried over shows up. The second start plays the next program with the same script.
TEST(ScreenState, CellsCursorColoursAndScriptPositionCrossAChain) {
    startWith("<F2> <F3> <F4>");
    SetPalette(Palette{2, 3, 4, 5, 6, 9});
    SetColours(15, 1);
    PrintAt(10, 20, "\xC9\xCD state \xCD\xBB");
    MoveCursor(11, 21);
    HideCursor();
    EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>(129)));
    const std::string saved = SaveScreen();
    const std::string state = screen::exportState();

    startWith("<F2> <F3> <F4>");
    std::string error;
    ASSERT_TRUE(screen::importState(state, &error)) << error;
    EXPECT_EQ(SaveScreen(), saved);
    EXPECT_EQ(CursorRow(), 11);
    EXPECT_EQ(CursorColumn(), 21);
    EXPECT_FALSE(CursorVisible());
    EXPECT_EQ(CurrentAttribute(), 0x1F);
    EXPECT_EQ(CurrentPalette().currentLineForeground, 9);
    EXPECT_EQ(CurrentPalette().normalBackground, 3);
    // The next program goes on with the next key of the script.
    EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>(130)));
    // The script position has gone from 1 to 2, but it takes the same room in the state.
    EXPECT_EQ(screen::exportState().size(), state.size());
}

TEST(ScreenState, DamagedStatesAreRefused) {
    startWith("<Enter>");
    const std::string state = screen::exportState();
    std::string error;
    EXPECT_FALSE(screen::importState("nonsense", &error));
    EXPECT_EQ(error, "the screen state of the previous program is not a screen state");
    // The missing byte belongs to the back end's part, so the exact length check at the end
    // catches it, not the earlier check for the keys.
    EXPECT_FALSE(screen::importState(state.substr(0, state.size() - 1), &error));
    EXPECT_EQ(error, "the screen state of the previous program has a wrong length");
    std::string otherVersion = state;
    // Index 8 is the version byte, right behind the eight characters of the marker.
    otherVersion[8] = 9;
    EXPECT_FALSE(screen::importState(otherVersion, &error));
    EXPECT_EQ(error, "the screen state of the previous program has version 9");
    // A script position past the end of this script.
    startWith("<Enter> <Enter> <Enter>");
    ReadKey();
    ReadKey();
    const std::string further = screen::exportState();
    startWith("<Enter>");
    // The state itself is well formed. The headless back end refuses it, as position 2 does not
    // exist in a script of one key, and importState passes its message on unchanged.
    EXPECT_FALSE(screen::importState(further, &error));
    EXPECT_EQ(error, "the key script position 2 lies past the end of (given)");
}

}  // namespace
}  // namespace kr::rt

namespace kr::rt {
namespace {

// The state of a program that had `keys` typed ahead (extended flag, code).
std::string withTypeAhead(std::string state, std::string keys) {
    // The key count stands behind marker, version, cells, cursor and attribute, and palette: 8 + 1
    // + 4000 + 4 + 6 = 4019.
    const std::size_t countAt = 8 + 1 + 4000 + 4 + 6;
    // Sets just the low byte of the count, so the state must come without keys and the new ones
    // must number less than 256. The pairs go in behind the four count bytes.
    state[countAt] = static_cast<char>(keys.size() / 2);
    state.insert(countAt + 4, keys);
    return state;
}

TEST(ScreenState, TypeAheadOfThePreviousProgramIsReadFirst) {
    startWith("<Enter>");
    // Two keys of two bytes: the extended code 0x3b, which is F1, and a plain q. The length 4 is
    // given because of the zero byte among them.
    const std::string state = withTypeAhead(screen::exportState(), std::string("\x01\x3b\x00q", 4));
    startWith("<Enter>");
    std::string error;
    ASSERT_TRUE(screen::importState(state, &error)) << error;
    EXPECT_EQ(CheckKey(), std::string(1, static_cast<char>(128)));  // F1, without a wait
    EXPECT_EQ(ReadKey(), "q");
    EXPECT_EQ(ReadKey(), "\r");

    startWith("<Esc>");
    ASSERT_TRUE(screen::importState(state, &error)) << error;
    // Drops both carried keys, but the script's Esc is still there for the next wait.
    ClearTypeAhead();
    EXPECT_EQ(CheckKey(), "");
    EXPECT_EQ(ReadKey(), "\x1b");
}

TEST(ScreenState, ARefusedKeyDropsTheKeysTypedAheadAfterIt) {
    // "1x23" typed ahead into a money field: the "x" is refused, and "23",
    // meant to follow it, goes with it; the script's next key is read.
    startWith("\"9\"");
    const std::string typed{'\0', '1', '\0', 'x', '\0', '2', '\0', '3'};
    const std::string state = withTypeAhead(screen::exportState(), typed);
    startWith("\"9\"");
    std::string error;
    ASSERT_TRUE(screen::importState(state, &error)) << error;
    const int money = static_cast<int>(KeyMode::Money);
    EXPECT_EQ(ReadKey(money), "1");
    EXPECT_EQ(ReadKey(money), "9");
}

TEST(ScreenState, TypeAheadComesBeforeAPollKeyAndPassedPollKeysCrossAChain) {
    startWith("<Enter>");
    const std::string typed = withTypeAhead(screen::exportState(), std::string("\x00q", 2));
    startWith("<Poll Esc> <Enter>");
    std::string error;
    ASSERT_TRUE(screen::importState(typed, &error)) << error;
    // The carried q comes before the poll key, although that was due from the start.
    EXPECT_EQ(CheckKey(), "q");
    EXPECT_EQ(CheckKey(), "\x1b");

    // A wait of one program passes over the poll key; the next program's
    // check gets it.
    startWith("\"a\" <Poll Esc> \"b\" \"c\"");
    EXPECT_EQ(ReadKey(), "a");
    EXPECT_EQ(ReadKey(), "b");
    // At this point the script stands behind "b" and Esc is noted as passed over; both travel in
    // the back end's part.
    const std::string state = screen::exportState();
    startWith("\"a\" <Poll Esc> \"b\" \"c\"");
    ASSERT_TRUE(screen::importState(state, &error)) << error;
    EXPECT_EQ(CheckKey(), "\x1b");
    EXPECT_EQ(CheckKey(), "");
    EXPECT_EQ(ReadKey(), "c");

    // Passed-over keys that are not <Poll> keys of this script.
    startWith("\"a\" \"b\" \"c\" \"d\"");
    // The second step of this script is "b", a key for a wait, where the state says a poll key was
    // passed over.
    EXPECT_FALSE(screen::importState(state, &error));
    EXPECT_EQ(error, "the passed-over keys of the previous program are not <Poll> keys of (given)");
}

}  // namespace
}  // namespace kr::rt
