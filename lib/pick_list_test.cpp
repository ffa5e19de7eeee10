// The pick-list on the headless screen: the keys table (moves, scrolling,
// first-character jump, typed-prefix search, exit keys), the window's
// geometry and colours, the state it hands back, and its redraw.
#include "lib/pick_list.h"

#include "lib/exit_keys.h"
#include "lib/window_test_support.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kr::lib {
namespace {

using testing::columns;
using testing::HeadlessRun;
using testing::LoggedScreen;

// Runs the pick-list from scripted keys on a headless screen and checks its result, the state
// handed back and what is drawn. Most tests go through runList, which starts the headless run,
// calls PickList and gathers the result, the state and the screens logged at the key waits. Screen
// contents can still be read after runList returns, and the tests that use a negative style rely
// on that. Expected rows and columns follow from the box geometry: a list with width 10 is 16
// columns wide and, when centred, starts in column 33.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> items;
    for (int i = 1; i <= n; ++i) items.push_back(std::string("Item ") + (i < 10 ? "0" : "") + std::to_string(i));
    return items;
}

// What one run leaves behind. The state is the caller's string after the call, whether or not the
// list wrote to it; waits has one screen for each key the list waited for, in order.
struct Outcome {
    int result = 0;
    std::string state;
    std::vector<LoggedScreen> waits;
};

// The state is taken by value, so PickList writes into a local copy and the caller reads the
// outcome from the result. The headless run must exist before PickList is called, since it
// supplies the keys, and its screens are collected afterwards.
Outcome runList(std::string_view script, const PickListOptions& options, const std::vector<std::string>& items,
                std::string state = "") {
    HeadlessRun run(script);
    Outcome out;
    out.result = PickList(options, items, state);
    out.state = state;
    out.waits = run.waits();
    return out;
}

// Builds a state for the list to open with. Many cases leave the last four values at 0, because
// PickList takes only the current item and the scroll position from it.
std::string stateText(int current, int scrolled, int width, int count, int rows, int more) {
    return PickListState{current, scrolled, width, count, rows, more}.text();
}

// Yields the attribute a colour selection stands for, so that tests compare screen cells with it
// instead of fixed numbers. The selection stays in force afterwards.
std::uint8_t attributeOf(void (*select)()) {
    select();
    return rt::CurrentAttribute();
}

TEST(PickListState, SixLittleEndianSixteenBitIntegers) {
    const std::string text = stateText(3, 2, 10, 300, 10, -1);
    // The length 12 is given because the text contains zero bytes, at which a plain literal would
    // end. 300 is 0x012C and is stored as 2C 01; -1 is stored as FF FF.
    EXPECT_EQ(text, std::string("\x03\x00\x02\x00\x0A\x00\x2C\x01\x0A\x00\xFF\xFF", 12));
    EXPECT_EQ(PickListState::fromText(text), (PickListState{3, 2, 10, 300, 10, -1}));
    // One byte short of six values is refused rather than read in part.
    EXPECT_FALSE(PickListState::fromText(text.substr(0, 11)).has_value());
}

TEST(PickList, KeysTable) {
    // The leading blanks of the second item show that a jump compares the first character that is
    // not a blank.
    const std::vector<std::string> fruit = {"Apple", "  banana", "Cherry"};
    // Two items begin with A, so a first jump from item 1 reaches item 3 and a second one wraps
    // round to item 1.
    const std::vector<std::string> aWords = {"Alpha", "Beta", "Avocado"};
    // Two items share the C, so a longer prefix can be told from a new jump. After Alt+C and a
    // refused key, "h" jumps to HOME, item 3; had the search gone on, CH would have found CHECKS,
    // item 2.
    const std::vector<std::string> accounts = {"CASH", "CHECKS", "HOME"};
    // Used with 5 lines. "x" goes down to item 12 and scrolls 12 - 5 = 7; "y" then wraps to item
    // 2, which lies above the window, and scrolls 2 - 1 = 1.
    std::vector<std::string> letters = numbered(20);
    letters[11] = "X-RAY";  // item 12
    letters[1] = "YANKEE";  // item 2
    // With 10 lines, a prefix search that finds item 15 scrolls 15 - 10 = 5, which puts it on the
    // last line.
    std::vector<std::string> zebra = numbered(20);
    zebra[14] = "Zebra";  // item 15

    // Each case ends with Enter, so the result and the current item of the state are the same
    // number, and the scroll position shows how the window followed the bar.
    const struct {
        const char* name;
        std::vector<std::string> items;
        int lines;
        std::string stateIn;
        const char* initial;
        const char* script;
        int result;
        int current, scrolled;  // of the state handed back
    } cases[] = {
        {"Enter chooses the current item", numbered(12), 10, "", "", "<Enter>", 1, 1, 0},
        {"Down moves the bar", numbered(12), 10, "", "", "<Down> <Down> <Enter>", 3, 3, 0},
        {"Down past the window scrolls by one", numbered(12), 10, "", "",
         "<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Enter>", 11, 11, 1},
        {"Down on the last item is refused", numbered(10), 10, "", "",
         "<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Enter>", 10, 10, 0},
        {"Up on item 1 is refused", numbered(12), 10, "", "", "<Up> <Enter>", 1, 1, 0},
        {"Up above the window scrolls by one", numbered(20), 10, stateText(11, 10, 0, 0, 0, 0), "",
         "<Up> <Enter>", 10, 10, 9},
        {"PgDn with 12 items and 10 lines scrolls by 2", numbered(12), 10, "", "", "<PgDn> <Enter>", 3, 3, 2},
        {"a second PgDn does not move", numbered(12), 10, "", "", "<PgDn> <PgDn> <Enter>", 3, 3, 2},
        {"PgUp goes back by 2", numbered(12), 10, "", "", "<PgDn> <PgUp> <Enter>", 1, 1, 0},
        {"PgDn by a whole window", numbered(25), 10, "", "", "<PgDn> <Enter>", 11, 11, 10},
        {"PgUp by the rows scrolled when fewer than a window", numbered(25), 10, stateText(9, 4, 0, 0, 0, 0),
         "", "<PgUp> <Enter>", 5, 5, 0},
        {"PgDn in a list shorter than the window is refused", numbered(5), 10, "", "", "<PgDn> <Enter>", 1, 1,
         0},
        {"End goes to the last window line", numbered(20), 10, "", "", "<End> <Enter>", 10, 10, 0},
        {"End on the last window line goes to the last item", numbered(20), 10, "", "", "<End> <End> <Enter>",
         20, 20, 10},
        {"Home goes to the first window line", numbered(20), 10, stateText(15, 10, 0, 0, 0, 0), "",
         "<Home> <Enter>", 11, 11, 10},
        {"Home on the first window line goes to item 1", numbered(20), 10, stateText(15, 10, 0, 0, 0, 0), "",
         "<Home> <Home> <Enter>", 1, 1, 0},
        {"a letter jumps to the next item beginning with it, blanks passed over", fruit, 10, "", "",
         "\"b\" <Enter>", 2, 2, 0},
        {"an upper-case letter jumps the same", fruit, 10, "", "", "\"B\" <Enter>", 2, 2, 0},
        {"only the current item begins with the letter: refused", fruit, 10, "", "", "\"a\" <Enter>", 1, 1, 0},
        {"the jump goes on after the current item", aWords, 10, "", "", "\"a\" <Enter>", 3, 3, 0},
        {"the jump wraps to item 1", aWords, 10, "", "", "\"a\" \"a\" <Enter>", 1, 1, 0},
        {"a jump below the window puts the item on its last line", letters, 5, "", "", "\"x\" <Enter>", 12, 12,
         7},
        {"a jump above the window puts the item on its first line", letters, 5, "", "",
         "\"x\" \"y\" <Enter>", 2, 2, 1},
        {"Alt+letter searches from item 1", accounts, 10, stateText(3, 0, 0, 0, 0, 0), "",
         "<Alt+C> <Enter>", 1, 1, 0},
        {"a second Alt+letter searches the longer prefix from the current item", accounts, 10, "", "",
         "<Alt+C> <Alt+H> <Enter>", 2, 2, 0},
        {"while a search goes on a typed letter extends it", accounts, 10, "", "", "<Alt+C> \"h\" <Enter>", 2,
         2, 0},
        {"an arrow key ends the search", accounts, 10, "", "", "<Alt+C> <Alt+H> <Up> \"c\" <Enter>", 2, 2, 0},
        {"a refused key ends the search", accounts, 10, "", "", "<Alt+C> <F1> \"h\" <Enter>", 3, 3, 0},
        {"a search that finds nothing is refused and ends", accounts, 10, "", "",
         "<Alt+C> <Alt+X> \"c\" <Enter>", 2, 2, 0},
        {"a found item goes to the window's last line", zebra, 10, "", "", "<Alt+Z> <Enter>", 15, 15, 5},
        {"INITIAL starts on its item on the last window line", numbered(20), 10, "", "Item 15", "<Enter>", 15,
         15, 5},
        {"INITIAL wins over the state", numbered(20), 10, stateText(3, 0, 0, 0, 0, 0), "Item 15", "<Enter>",
         15, 15, 5},
        {"a state reopens the list where it was", numbered(20), 10, stateText(7, 3, 0, 0, 0, 0), "", "<Enter>",
         7, 7, 3},
        {"a state that does not fit the list is brought into it", numbered(5), 10,
         stateText(50, 40, 0, 0, 0, 0), "", "<Enter>", 5, 5, 0},
        {"an empty item before the last one can be chosen", {"A", "", "C"}, 10, "", "", "<Down> <Enter>", 2,
         2, 0},
        {"empty items after the last one cannot", {"A", "B", "", ""}, 10, "", "",
         "<Down> <Down> <Down> <Enter>", 2, 2, 0},
        {"an empty list chooses 1", {"", ""}, 10, "", "", "<Down> <End> <Enter>", 1, 1, 0},
    };
    for (const auto& c : cases) {
        PickListOptions options;
        options.lines = c.lines;
        options.initial = c.initial;
        const Outcome out = runList(c.script, options, c.items, c.stateIn);
        EXPECT_EQ(out.result, c.result) << c.name;
        const auto state = PickListState::fromText(out.state);
        // Stops the test before an absent state is read; the expectations around it only record a
        // failure and go on to the next check.
        ASSERT_TRUE(state.has_value()) << c.name;
        EXPECT_EQ(state->current, c.current) << c.name;
        EXPECT_EQ(state->scrolled, c.scrolled) << c.name;
    }
}

TEST(PickList, EscGivesZeroAndLeavesTheState) {
    // The four characters are too short to be read as a state, so the list opens on item 1, and
    // finding them unchanged shows that Esc writes nothing even after the bar has moved.
    const Outcome out = runList("<Down> <Esc>", {}, numbered(5), "kept");
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.state, "kept");
}

TEST(PickList, NoStateWhenAskedForNone) {
    // The marker only stops the state from being written; the bar moves and the chosen item is
    // returned as usual.
    const Outcome out = runList("<Down> <Enter>", {}, numbered(5), "!");
    EXPECT_EQ(out.result, 2);
    EXPECT_EQ(out.state, "!");
}

TEST(PickList, StateHandsBackTheWindowValues) {
    PickListOptions options;
    options.title = "A TITLE LONGER THAN ITEMS";
    Outcome out = runList("<PgDn> <Enter>", options, numbered(12));
    // The width is the title's 25 characters, more than the 7 of an item. PgDn scrolls by 12 - 10
    // = 2, which takes the bar to item 3, and -1 says that not every item fits.
    EXPECT_EQ(PickListState::fromText(out.state), (PickListState{3, 2, 25, 12, 10, -1}));
    out = runList("<Enter>", {}, {"A", "B", "", "D", "", ""});
    // The empty third item counts because D follows it; the two empty ones at the end do not.
    // Items of one character still give the least width of 10.
    EXPECT_EQ(PickListState::fromText(out.state), (PickListState{1, 0, 10, 4, 4, 0}));
}

TEST(PickList, ExitKeysEndTheListWithTheirOwnCode) {
    // These keys are two characters, a zero byte and a scan code, so the zero is added by length
    // and not through a literal.
    const std::string f10 = std::string(1, '\0') + '\x44';
    const std::string f2 = std::string(1, '\0') + '\x3C';
    AddExitKey("");
    AddExitKey(f10);
    AddExitKey(f2);
    Outcome out = runList("<Down> <F2>", {}, numbered(5));
    // Exit keys are numbered from 1 in the order they were added: F10 gives -101 and F2, added
    // second, gives -102.
    EXPECT_EQ(out.result, -102);
    // An exit key hands back the state as Enter does, so the Down before it shows.
    EXPECT_EQ(PickListState::fromText(out.state)->current, 2);
    EXPECT_EQ(runList("<F10>", {}, numbered(5)).result, -101);
    AddExitKey("");
    EXPECT_EQ(runList("<F10> <Enter>", {}, numbered(5)).result, 1) << "no longer an exit key: refused";
}

TEST(PickList, HelpContextIsSetForTheList) {
    int helpContext = 5;
    PickListOptions options;
    options.help = 42;
    options.helpContext = &helpContext;
    // Esc as the only key is enough, because the value is written before the first key wait, and
    // it is still there after the list has closed.
    runList("<Esc>", options, numbered(3));
    EXPECT_EQ(helpContext, 42);
}

// Twelve items, ten lines and a title, centred: WIDTH 10, box 16 wide at row
// 6, column 33; item lines on rows 9-18, bottom border on row 19.
TEST(PickList, CentredWindowWithTitleMoreLabelScrollMarkAndArrow) {
    PickListOptions options;
    options.title = "TITLE";
    const Outcome out = runList("<PgDn> <Up> <Enter>", options, numbered(12));
    // The screens below are picked by index, so a wrong number of waits must end the test here.
    ASSERT_EQ(out.waits.size(), 3u);
    const LoggedScreen& first = out.waits[0];
    // The row above the box is still blank, which fixes the top border at row 6.
    EXPECT_EQ(columns(first[5], 33, 16), std::string(16, ' '));
    EXPECT_EQ(columns(first[6], 33, 16), "╔══════════════╗");
    EXPECT_EQ(columns(first[7], 33, 16), "║    TITLE     ║");
    EXPECT_EQ(columns(first[8], 33, 16), "╠══════════════╣");
    EXPECT_EQ(columns(first[9], 33, 16), "║►   Item 01  ◄▓") << "bar and scroll mark on item 1";
    EXPECT_EQ(columns(first[10], 33, 16), "║    Item 02   ║");
    EXPECT_EQ(columns(first[18], 33, 16), "║    Item 10   ║");
    EXPECT_EQ(columns(first[19], 33, 16), "╚════╡More ↓╞══╝");

    // PgDn: items 3-12, the bar on item 3, the mark one line down, the arrow up.
    const LoggedScreen& second = out.waits[1];
    EXPECT_EQ(columns(second[9], 33, 16), "║►   Item 03  ◄║");
    EXPECT_EQ(columns(second[10], 33, 16), "║    Item 04   ▓");
    EXPECT_EQ(columns(second[18], 33, 16), "║    Item 12   ║");
    EXPECT_EQ(columns(second[19], 33, 16), "╚════╡More ↑╞══╝");

    // Up out of the window: items 2-11, the arrow both ways.
    const LoggedScreen& third = out.waits[2];
    // Up from the first window line scrolls back to one item, which is neither end of the list.
    // Item 2 gives 1 * 10 / 12 + 1 = 1, so the mark is beside the bar again.
    EXPECT_EQ(columns(third[9], 33, 16), "║►   Item 02  ◄▓");
    EXPECT_EQ(columns(third[19], 33, 16), "╚════╡More ↕╞══╝");
}

TEST(PickList, NoMoreLabelWhenEveryItemIsShown) {
    // Ten items in the default ten lines are the limit case: one more item would bring the label,
    // the arrow and the mark.
    const Outcome out = runList("<End> <Enter>", {}, numbered(10));
    ASSERT_EQ(out.waits.size(), 2u);
    // No title: box 16 wide at row 13 - 6 = 7, column 33; bottom on row 18.
    for (const LoggedScreen& screen : out.waits) {
        EXPECT_EQ(columns(screen[7], 33, 16), "╔══════════════╗");
        EXPECT_EQ(columns(screen[18], 33, 16), "╚══════════════╝");
        // Column 48 is the right border, 33 + 15, where a scroll mark would replace the line
        // character.
        for (int r = 8; r <= 17; ++r) EXPECT_EQ(columns(screen[r], 48, 1), "║") << "row " << r;
    }
    EXPECT_EQ(columns(out.waits[1][17], 33, 16), "║►   Item 10  ◄║");
}

TEST(PickList, ItemsAreCentredWithHalvesToTheEvenSide) {
    // WIDTH 12 (the longest item), lines of 18: an item of 12 starts at
    // position 4, one of 11 at 4.5 -> 4, one of 9 at 5.5 -> 6.
    const Outcome out = runList("<Enter>", {.top = 3, .left = 5}, {"ABCDEFGHIJKL", "ABCDEFGHIJK", "ABCDEFGHI"});
    ASSERT_EQ(out.waits.size(), 1u);
    const LoggedScreen& screen = out.waits[0];
    // Without a title the items start right below the top border on row 3. Row 4 holds item 1 with
    // the bar and its markers, so the plain lines compared are those of items 2 and 3.
    EXPECT_EQ(columns(screen[3], 5, 18), "╔════════════════╗");
    EXPECT_EQ(columns(screen[5], 5, 18), "║  ABCDEFGHIJK   ║");
    EXPECT_EQ(columns(screen[6], 5, 18), "║    ABCDEFGHI   ║");
}

TEST(PickList, ColoursOfTheWindowTheBarAndItsMarkers) {
    const std::uint8_t window = attributeOf(rt::SelectWindowColours);
    const std::uint8_t popup = attributeOf(rt::SelectPopupColours);
    const std::uint8_t bar = attributeOf(rt::SelectBarColours);
    const std::uint8_t marker = attributeOf(rt::SelectBarMarkerColours);
    // If both colour sets were equal, the pop-up checks at the end would prove nothing.
    ASSERT_NE(window, popup);

    // Style -99 leaves the list on the screen: after Enter with the bar on
    // item 2 (row 9 of a box at row 7, column 33).
    Outcome out = runList("<Down> <Enter>", {.style = -99}, numbered(10));
    // The markers stand in the outermost interior columns, 33 + 1 = 34 and 33 + 10 + 4 = 47; the
    // bar's own colour shows in the twelve columns between them.
    EXPECT_EQ(rt::AttributeAt(9, 34), marker);
    EXPECT_EQ(rt::CharacterAt(9, 34), 0x10);
    for (int c = 35; c <= 46; ++c) EXPECT_EQ(rt::AttributeAt(9, c), bar) << "column " << c;
    EXPECT_EQ(rt::AttributeAt(9, 47), marker);
    EXPECT_EQ(rt::CharacterAt(9, 47), 0x11);
    EXPECT_EQ(rt::AttributeAt(8, 40), window) << "item 1 in the window colours";
    EXPECT_EQ(rt::AttributeAt(7, 33), window) << "border";

    // Style 98: pop-up colours.
    out = runList("<Enter>", {.style = -98}, numbered(10));
    EXPECT_EQ(rt::AttributeAt(9, 40), popup);
    EXPECT_EQ(rt::AttributeAt(7, 33), popup);
}

TEST(PickList, AfterEscANegativeStyleLeavesTheWindowWithoutTheBar) {
    // The bar was on item 2 when Esc was pressed. Its markers and colour are taken off after the
    // key wait and, unlike after Enter, not drawn again.
    const Outcome out = runList("<Down> <Esc>", {.style = -99}, numbered(10));
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(columns(testing::row(7), 33, 16), "╔══════════════╗");
    EXPECT_EQ(columns(testing::row(9), 33, 16), "║    Item 02   ║");
    EXPECT_EQ(rt::AttributeAt(9, 40), attributeOf(rt::SelectWindowColours));
}

TEST(PickList, AStyleNotNegativePutsTheScreenBack) {
    // Enter and Esc put the screen back in separate branches, so both are run.
    for (const char* script : {"<Down> <Enter>", "<Esc>"}) {
        // The run is set up here and not through runList, because the screen has to be filled
        // before the list opens.
        HeadlessRun run(script);
        rt::SetColours(2, 0);
        // A full screen of dots in colours set for this test makes anything the list leaves behind
        // differ from the saved copy.
        for (int r = 1; r <= 24; ++r) rt::PrintAt(r, 1, std::string(80, '.'));
        const std::string before = rt::SaveScreen();
        std::string state;
        PickList({.style = 99}, numbered(5), state);
        EXPECT_EQ(rt::SaveScreen(), before) << script;
    }
}

// The state of twelve items after PgDn: current 3, two scrolled, WIDTH 10.
TEST(RedrawPickList, DrawsTheListAtTheGivenPlaceWithTheBarButNoMarks) {
    const std::vector<std::string> items = numbered(12);
    const std::string state = runList("<PgDn> <Enter>", {.title = "TITLE"}, items).state;
    rt::SetColours(7, 0);
    // Clears away what the first list showed, so that the checks below see only what the redraw
    // put there.
    rt::ClearScreen();
    RedrawPickList(8, 10, "TITLE", items, state);
    EXPECT_EQ(columns(testing::row(8), 10, 16), "╔══════════════╗");
    EXPECT_EQ(columns(testing::row(9), 10, 16), "║    TITLE     ║");
    EXPECT_EQ(columns(testing::row(11), 10, 16), "║    Item 03   ║");
    EXPECT_EQ(columns(testing::row(20), 10, 16), "║    Item 12   ║");
    // The arrow follows the current item: neither the first nor the last.
    EXPECT_EQ(columns(testing::row(21), 10, 16), "╚════╡More ↕╞══╝");
    const std::uint8_t bar = attributeOf(rt::SelectBarColours);
    // All fourteen interior columns have the bar's colour, including the two at the ends where a
    // live list shows its markers.
    for (int c = 11; c <= 24; ++c) EXPECT_EQ(rt::AttributeAt(11, c), bar) << "column " << c;
    EXPECT_EQ(rt::AttributeAt(12, 15), attributeOf(rt::SelectWindowColours));
    EXPECT_EQ(rt::AttributeAt(8, 10), attributeOf(rt::SelectWindowColours));

    rt::ClearScreen();
    // The next two states keep the count and rows and put the current item first and then last,
    // which gives each of the single arrows.
    RedrawPickList(8, 10, "TITLE", items, stateText(1, 0, 10, 12, 10, -1));
    EXPECT_EQ(columns(testing::row(21), 10, 16), "╚════╡More ↓╞══╝");
    rt::ClearScreen();
    RedrawPickList(8, 10, "TITLE", items, stateText(12, 2, 10, 12, 10, -1));
    EXPECT_EQ(columns(testing::row(21), 10, 16), "╚════╡More ↑╞══╝");
}

TEST(RedrawPickList, AShortStateDrawsNothing) {
    HeadlessRun run;
    const std::string before = rt::SaveScreen();
    // Eleven characters is the longest text that is still too short. The whole screen is compared,
    // so even a stray border would be noticed.
    RedrawPickList(8, 10, "TITLE", numbered(3), std::string(11, '\0'));
    RedrawPickList(8, 10, "TITLE", numbered(3), "");
    EXPECT_EQ(rt::SaveScreen(), before);
}

}  // namespace
}  // namespace kr::lib
