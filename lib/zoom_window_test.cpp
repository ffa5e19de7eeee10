// The zoom window on the headless screen over small record-manager files: a
// zoom definition file and a data file in a scratch directory. Browsing,
// paging, searching, choosing, Esc, restrictions, the messages that end the
// window, the record deleted while the list was shown and the definition
// notice.
#include "lib/zoom_window.h"

#include "lib/window_test_support.h"
#include "lib/zoom_definition.h"
#include "lib/zoom_field.h"
#include "lib/zoom_file_name.h"
#include "lib/zoom_help_context.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kr::lib {
namespace {

using testing::columns;
using testing::HeadlessRun;
using testing::LoggedScreen;

// It differs from the window's number 45 and from the 60 that insert uses, so deleting through it
// leaves the window's own open file and its place in that file alone.
constexpr int OtherStation = 61;  // a second handle on the data file

// Positions count from 1 within the data record: text(3, 30, ...) covers positions 3 to 32. The
// separator follows the field, so the last field of a display list passes None.
ZoomFieldEntry text(int position, int length, std::string picture, int separator = zoomseparator::Single) {
    return ZoomFieldEntry{zoomtype::Text, position, length, false, separator, std::move(picture)};
}

// The fixture's window: row 3, column 10, 50 wide; list lines from row 6,
// their text from column 12 over 46 columns, the markers in columns 11 and 58.
constexpr int Inner = 46;

// Works in bytes, cutting what is too long and filling what is too short with blanks, so the
// fields of a record stay at their fixed offsets. Text with box-drawing characters needs padGlyphs
// instead.
std::string pad(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

// UTF-8 text padded to `n` screen columns.
std::string padGlyphs(std::string_view s, int n) {
    // A box character counts as one column although it takes several bytes: "01 │ TYPE 01" has 12
    // glyphs in 14 bytes, so 34 blanks bring it to 46 columns. The text must not be wider than
    // `n`; a negative difference would turn into a huge blank count.
    return std::string(s) + std::string(static_cast<std::size_t>(n - static_cast<int>(testing::glyphs(s).size())), ' ');
}

// A type record: code, description, default account.
std::string typeRecord(std::string_view code, std::string_view description, std::string_view account = "10000000") {
    // The widths add up to 2 + 30 + 8 = 40 bytes, the record length that start gives KRTYPE. The
    // code is the unique key, so two records with one code cannot both be inserted.
    return pad(code, 2) + pad(description, 30) + pad(account, 8);
}

// The TYPES look-up of the fixture: 5 lines.
ZoomDefinition typesDefinition() {
    ZoomDefinition d;
    d.name = "TYPES";
    d.title = "Distribution Types";
    // Row, column, width and number of list lines. The fixture's reference carries {3, 10, 50, 5}
    // instead, so a test can tell from the place on the screen which of the two was used.
    d.geometry = {8, 20, 40, 6};  // used when the window is opened directly
    d.dataFile = "KRTYPE";
    d.upperCaseSearch = true;
    // The bar is the single code-page byte B3, which the logged screens show as "│". It stands in
    // the fourth column, right over the separator that follows the two-character code and a blank.
    d.heading = "Ty \xB3 Description";
    d.display = {text(1, 2, "##"), text(3, 30, std::string(30, '#'), zoomseparator::None)};
    // What the window hands back for a chosen record: its two-character code, "03" for the third
    // record of someTypes.
    d.returned = {text(1, 2, "##", zoomseparator::None)};
    d.restriction = {text(3, 30, std::string(30, '#'))};
    return d;
}

// Fixture for whole runs of the window. A test calls start with the keys to be typed, may then add
// records or change the services, and calls zoom, which runs until the window ends; the screens
// logged at each key wait are examined afterwards. Tests that run several windows call TearDown
// and start again between them.
class ZoomWindowTest : public ::testing::Test {
protected:
    // The headless run on `script`, the area and the two files: the zoom
    // definition file KRZOOM.ZDF with a reference "KRMAINT 003000002" to
    // TYPES, and KRTYPE with `types`.
    void start(std::string_view script, const std::vector<std::string>& types) {
        // Starts from fresh services, because a test may call start several times and an earlier
        // round may have cleared mayDefineZoom or wrapped recordManager. Changes to the services
        // therefore have to come after start.
        services_ = ZoomServices{};
        run_ = std::make_unique<HeadlessRun>(script);
        dir_ = run_->directory().string();
        std::string error;
        // A fatal assertion in here leaves start but not the test that called it.
        ASSERT_TRUE(area_.attach(dir_ + "/area", error)) << error;
        SetZoomFileName(area_, "KRZOOM");
        // 7 is just a value other than the window's 2, as 12 below is other than ZoomHelpContext;
        // that way a test can tell a restored value from one left behind.
        area_.writeByte(rt::area::kPopupState, 7);
        KeepHelpContextIn(&helpContext_);
        helpContext_ = 12;
        rt::SetColours(7, 0);
        // The dots make it visible when the window draws outside its box, and they give the
        // comparisons of the saved screen something to lose if the window does not put it back.
        for (int r = 1; r <= 24; ++r) rt::PrintAt(r, 1, std::string(80, '.'));
        // The 21-byte key is a digit and the name: "0" for a reference, "1" for a definition. Both
        // kinds share this file, and a reference and a definition may have the same name without
        // clashing on the unique key.
        ASSERT_EQ(recman::createFromTemplate(dir_, "KRZOOM.ZDF", "record 1008\nkey 0 1/21/text unique fixed\n"), 0);
        ASSERT_EQ(recman::createFromTemplate(dir_, "KRTYPE", "record 40\nkey 0 1/2/text unique fixed\n"), 0);
        putReference({"KRMAINT 003000002", "TYPES", {3, 10, 50, 5}, ""});
        // Stays empty here; the tests that list items insert them, and the case without records
        // relies on finding none.
        ASSERT_EQ(recman::createFromTemplate(dir_, "KRITEMS", "record 40\nkey 0 1/6/text unique fixed\n"), 0);
        putDefinition(typesDefinition());
        for (const std::string& t : types) insert("KRTYPE", t);

        services_.area = &area_;
        // The asked name is ignored: whatever file the window wants, it is looked for in the
        // scratch directory.
        services_.locate = [this](std::string_view) { return FileLocation{dir_, std::string(1, '\0')}; };
        services_.recordManager = [this](int op, std::string& key, int keyNumber, std::string& data, int file) {
            // Must come before the call below, which passes the key on as a host path. Operation 0
            // is Open, where the key holds the file's path.
            if (op == 0) key = hostPath(key);
            // Operation 23 reads a record by its position. Waiting for it lets the deletion fall
            // between the drawing of the list and the re-reading of the chosen record; the count
            // of waits keeps earlier reads by position from setting it off.
            if (op == 23 && deleteAtWait_ > 0 && static_cast<int>(run_->waits().size()) >= deleteAtWait_) {
                // Cleared first so that the deletion happens once; a second attempt on the same
                // position would fail the assertions in deleteByPosition.
                deleteAtWait_ = 0;
                // The first four bytes of the data hold the position on entry. They are copied out
                // before the window's own call, which may overwrite the buffer.
                deleteByPosition(data.substr(0, 4));
            }
            // Taken at each call and overwritten by the next, so after the run it shows the
            // context at the window's last record-manager call, before the program's own context
            // is put back.
            helpWhileOpen_ = helpContext_;
            return recman::call(op, key, keyNumber, data, file);
        };
    }
    // Also called by hand between two runs in one test, and then once more by the test framework,
    // so its steps must bear being repeated. The help context is unhooked because it points into
    // this fixture, which is about to go away.
    void TearDown() override {
        KeepHelpContextIn(nullptr);
        area_.detach();
        recman::closeAll();
    }

    // The window's "DIR\NAME" as the host path "DIR/NAME".
    static std::string hostPath(std::string key) {
        // Replaces the last backslash only, the one the window puts between directory and name.
        // The directory is already a host path, and the NUL that ends the key stays in place.
        const std::size_t slash = key.rfind('\\');
        if (slash != std::string::npos) key[slash] = '/';
        return key;
    }

    // Goes straight to the record manager, past the wrapper in services_, so preparing files
    // neither triggers the deletion nor counts as a call of the window. The file is opened and
    // closed for each record, which frees number 60 for the next file.
    void insert(std::string_view file, const std::string& record) {
        std::string key = dir_ + "/" + std::string(file) + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(recman::call(0, key, 0, data, 60), 0);
        std::string k(255, ' ');
        // A copy, since the call takes its data buffer by non-const reference and the caller's
        // record must stay as it is.
        std::string d = record;
        // A record whose key is already on file fails here, because the templates declare their
        // keys unique.
        ASSERT_EQ(recman::call(2, k, 0, d, 60), 0) << record;
        ASSERT_EQ(recman::call(1, k, 0, d, 60), 0);
    }
    void putReference(const ZoomReference& r) {
        std::string record;
        // The writer returns an error text, empty on success, so a failure shows its reason in the
        // test output.
        ASSERT_EQ(WriteZoomReference(r, record), "");
        insert("KRZOOM.ZDF", record);
    }
    // Takes the bytes as they are, without the writer's checks; this is how a damaged definition
    // gets into the file.
    void putRecord(const std::string& record) { insert("KRZOOM.ZDF", record); }
    void putDefinition(const ZoomDefinition& d) {
        std::string record;
        ASSERT_EQ(WriteZoomDefinition(d, record), "");
        insert("KRZOOM.ZDF", record);
    }
    // Another station deletes the record at a position.
    void deleteByPosition(const std::string& position) {
        // The file name is fixed, so only a deletion from KRTYPE can be played.
        std::string key = dir_ + "/KRTYPE" + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(recman::call(0, key, 0, data, OtherStation), 0);
        std::string k(255, ' ');
        // Set after the Open, which used the same buffer for its own data.
        data = position;
        // Reading by position makes the record the current one on this file number, and operation
        // 4 then deletes the current record; the order cannot be changed.
        ASSERT_EQ(recman::call(23, k, 0, data, OtherStation), 0);
        ASSERT_EQ(recman::call(4, k, 0, data, OtherStation), 0);
        ASSERT_EQ(recman::call(1, k, 0, data, OtherStation), 0);
    }

    std::string zoom(std::string_view name = "KRMAINT 003000002", std::string_view initial = "",
                     std::string_view options = "") {
        return ZoomWindow(services_, name, initial, options);
    }

    // The list lines of a window of the fixture's geometry on a logged
    // screen: the text of each record line between the borders.
    static std::vector<std::string> listed(const LoggedScreen& s, int count) {
        // Logged screens are indexed by screen row from 1, so line i of the list is row 6 + i.
        // `count` should be the number of records shown; beyond that the box's lower rule and
        // legend would be read as list lines.
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) lines.push_back(columns(s[static_cast<std::size_t>(6 + i)], 12, Inner));
        return lines;
    }
    static std::string line(std::string_view code, std::string_view description) {
        // Builds by hand what the display list of TYPES should give: the code, the single
        // separator with a blank on each side, then the description, filled to the inner width.
        return padGlyphs(std::string(code) + " │ " + std::string(description), Inner);
    }
    // The marked current line's row on a logged screen.
    static int currentRow(const LoggedScreen& s) {
        // Both markers must stand on the same row. Rows 6 to 10 are the five list lines at the
        // fixture's place, so this does not fit a window opened elsewhere; 0, which is no screen
        // row, means no marked line was found.
        for (int r = 6; r <= 10; ++r)
            if (columns(s[static_cast<std::size_t>(r)], 11, 1) == "►" && columns(s[static_cast<std::size_t>(r)], 58, 1) == "◄")
                return r;
        return 0;
    }

    std::unique_ptr<HeadlessRun> run_;
    std::string dir_;
    // Mapped to a file in the scratch directory, so what another process writes to it can be seen
    // here as well.
    rt::CommunicationArea area_;
    ZoomServices services_;
    // The program's help context; KeepHelpContextIn is given its address for as long as a run
    // lasts.
    int helpContext_ = 0;
    // 0 means no deletion. Otherwise the number of key waits that must have been logged before a
    // read by position deletes its record. start does not reset it.
    int deleteAtWait_ = 0;
    int helpWhileOpen_ = 0;  // the help context when the window last read a file
};

// Every row of a logged screen, one text.
std::string screenText(const LoggedScreen& s) {
    std::string text;
    // Rows start at 1. The line break after each row keeps a search from matching text that runs
    // from the end of one row into the next.
    for (std::size_t r = 1; r < s.size(); ++r) text += s[r] + "\n";
    return text;
}

// The items of the restriction tests: a 6-character key, a description.
const std::vector<std::string> Items = {
    pad("100001APPLE", 40), pad("100002BANANA", 40),  pad("100101CHERRY", 40),
    pad("100102BLUEBERRY", 40), pad("100103AVOCADO", 40), pad("100201BEAN", 40),
};

// The two variants differ in the restricted field. The item number is the key, so the matching
// records lie side by side in key order; the description has no bearing on that order, so matches
// are scattered and have to be found by scanning.
ZoomDefinition itemsDefinition(bool scanning) {
    ZoomDefinition d;
    d.name = scanning ? "ITEMSCAN" : "ITEMS";
    d.geometry = {3, 10, 50, 5};
    d.dataFile = "KRITEMS";
    d.restrictByScanning = scanning;
    // "Item" and three blanks make seven columns, as do a six-character number and its blank, so
    // the bar stands over the separator.
    d.heading = "Item   \xB3 Description";
    d.display = {text(1, 6, "######"), text(7, 20, std::string(20, '#'), zoomseparator::None)};
    d.returned = {text(1, 6, "######", zoomseparator::None)};
    d.restriction = {scanning ? text(7, 20, std::string(20, '#')) : text(1, 6, "######")};
    return d;
}

std::vector<std::string> someTypes(int n) {
    std::vector<std::string> types;
    for (int i = 1; i <= n; ++i) {
        // The leading zero makes the text order of the keys the numeric order. `n` must stay below
        // 100: typeRecord would cut "100" to "10", a code that is already there.
        const std::string code = (i < 10 ? "0" : "") + std::to_string(i);
        types.push_back(typeRecord(code, "TYPE " + code));
    }
    return types;
}

TEST_F(ZoomWindowTest, ShowsTheListAndReturnsTheChosenRecordsValue) {
    start("<Down> <Down> <Enter>", someTypes(3));
    const std::string before = rt::SaveScreen();
    EXPECT_EQ(zoom(), "03");
    EXPECT_EQ(rt::SaveScreen(), before) << "the screen is put back";
    EXPECT_EQ(area_.readByte(rt::area::kPopupState), 7);
    EXPECT_EQ(helpWhileOpen_, ZoomHelpContext);
    EXPECT_EQ(helpContext_, 12) << "the program's help context is given back";

    // One screen is logged for each key wait, taken before the key is read: waits[0] is the first
    // display and waits[2] the one on which Enter was typed.
    const auto waits = run_->waits();
    ASSERT_EQ(waits.size(), 3u);
    const LoggedScreen& s = waits[0];
    // The title in the top border covers the place of the heading's junction.
    EXPECT_EQ(columns(s[3], 10, 22), "╔ Distribution Types ═");
    // The 50 columns are a border and a blank on each side around the 46 of the text.
    EXPECT_EQ(columns(s[4], 10, 50), "║ " + padGlyphs("Ty │ Description", Inner) + " ║");
    EXPECT_EQ(columns(s[5], 10, 7), "║────┼─") << "separator above and below the rule";
    EXPECT_EQ(listed(s, 3), (std::vector<std::string>{line("01", "TYPE 01"), line("02", "TYPE 02"), line("03", "TYPE 03")}));
    // Row 9 follows the three records on rows 6 to 8. With five list lines filled, this rule would
    // be on row 11 and the legend on row 12.
    EXPECT_EQ(columns(s[9], 10, 7), "╠════╧═");
    EXPECT_EQ(columns(s[10], 10, 50), "║    Enter=Select │ Esc=Cancel │ ↑↓ │ Search     ║");
    std::string bottom = "╚";
    for (int i = 0; i < 48; ++i) bottom += "═";
    EXPECT_EQ(columns(s[11], 10, 50), bottom + "╝");
    EXPECT_EQ(columns(s[12], 9, 3), "...") << "a box of three records ends on row 11";
    EXPECT_EQ(currentRow(waits[0]), 6);
    EXPECT_EQ(currentRow(waits[1]), 7);
    EXPECT_EQ(currentRow(waits[2]), 8);
}

TEST_F(ZoomWindowTest, AreaByteIsTwoWhileTheWindowWaits) {
    // With no key to read, the run ends the process at the window's first wait, before byte 502 is
    // put back. EXPECT_EXIT does this in a child process, so the test itself goes on.
    start("", someTypes(2));
    EXPECT_EXIT(
        {
            zoom();
        },
        ::testing::ExitedWithCode(rt::ScriptEndedExitCode), "");
    // The area is a mapped file: the run's last write is seen here.
    EXPECT_EQ(area_.readByte(rt::area::kPopupState), 2);
}

TEST_F(ZoomWindowTest, EscReturnsNothing) {
    start("<Down> <Esc>", someTypes(3));
    EXPECT_EQ(zoom(), "");
    EXPECT_EQ(run_->waits().size(), 2u);
}

TEST_F(ZoomWindowTest, BrowsingScrollsPagesAndRefusesPastTheEnds) {
    // 8 records in a list of 5 lines.
    start("<Up> <End> <Down> <Down> <Down> <Down> <PgUp> <Home> <Home> <PgDn> <End> <End> <PgDn> <Enter>",
          someTypes(8));
    // The last page of 8 records in 5 lines begins with record 8 - 5 + 1 = 4, so "04" on the first
    // line and the marker on row 10 mean that record 08 is chosen.
    EXPECT_EQ(zoom(), "08");
    const auto w = run_->waits();
    ASSERT_EQ(w.size(), 14u);
    // The code on the first list line; with the marked row it tells which record is current, for
    // example "04" and row 8 for record 06.
    const auto first = [&](int i) { return columns(w[static_cast<std::size_t>(i)][6], 12, 2); };
    const struct {
        int wait;
        const char* firstCode;
        int row;
        const char* what;
    } expected[] = {
        {0, "01", 6, "start"},
        {1, "01", 6, "Up on the first record is refused"},
        {2, "01", 10, "End: last line of the list"},
        {3, "02", 10, "Down at the bottom reads the next record and scrolls"},
        {5, "04", 10, "scrolled to the last record"},
        {6, "04", 10, "Down on the last record is refused"},
        {7, "01", 10, "PgUp: the page before; three records before 04, so the first page"},
        {8, "01", 6, "Home: first line"},
        {9, "01", 6, "Home again: the first page"},
        {10, "04", 6, "PgDn: three records after 05, so the last page"},
        {11, "04", 10, "End: last line"},
        {12, "04", 10, "End again: the last page"},
        {13, "04", 10, "PgDn after the last record is refused"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(first(e.wait), e.firstCode) << e.what;
        EXPECT_EQ(currentRow(w[static_cast<std::size_t>(e.wait)]), e.row) << e.what;
    }
}

TEST_F(ZoomWindowTest, TypedSearchMovesToTheRecordAndClearsWhenNothingReachesIt) {
    start("\"0\" \"6\" <Backspace> <Down> \"z\" <Enter>", someTypes(8));
    // "06" makes 06 current on row 8, Down moves to 07 on row 9, and the refused "z" leaves it
    // there for Enter.
    EXPECT_EQ(zoom(), "07");
    const auto w = run_->waits();
    ASSERT_EQ(w.size(), 6u);
    // The legend line of a full list is row 12; the search image stands
    // from column 13 in it.
    // "0": the current line begins with it: nothing read, the image shown.
    EXPECT_EQ(currentRow(w[1]), 6);
    EXPECT_EQ(columns(w[1][12], 11, 6), "  0   ");
    // "06": the list from 06 on, filled up with the records before it.
    EXPECT_EQ(columns(w[2][6], 12, 2), "04");
    EXPECT_EQ(currentRow(w[2]), 8);
    EXPECT_EQ(columns(w[2][12], 11, 6), "  06  ");
    // Backspace: "0" again; the current line still begins with it.
    EXPECT_EQ(currentRow(w[3]), 8);
    EXPECT_EQ(columns(w[3][12], 11, 6), "  0   ");
    // Down clears the search and the legend is back.
    EXPECT_NE(w[4][12].find("Enter=Select"), std::string::npos);
    EXPECT_EQ(currentRow(w[4]), 9);
    // "Z" (upper-cased by the definition) reaches no record: refused, the
    // list stays and the legend is back.
    EXPECT_NE(w[5][12].find("Enter=Select"), std::string::npos);
    EXPECT_EQ(currentRow(w[5]), 9);
}

TEST_F(ZoomWindowTest, InitialValuePositionsTheList) {
    start("<Enter>", someTypes(8));
    // From 05 on there are four records for five lines, so 04 is put before them and 05 becomes
    // the second line, marked on row 7.
    EXPECT_EQ(zoom("KRMAINT 003000002", "05    "), "05");
    EXPECT_EQ(columns(run_->waits()[0][6], 12, 2), "04");
    EXPECT_EQ(currentRow(run_->waits()[0]), 7);
}

TEST_F(ZoomWindowTest, ARecordDeletedWhileListedIsReportedAndNothingIsReturned) {
    // Another station deletes the chosen record after the list was drawn.
    start("<Down> <Enter> <Esc>", someTypes(3));
    // Enter is read at the second wait, so two screens are logged when the window reads the chosen
    // record again, and the deletion happens just before that read. The third wait is the
    // message's, ended by Esc.
    deleteAtWait_ = 2;
    EXPECT_EQ(zoom(), "");
    const auto w = run_->waits();
    ASSERT_EQ(w.size(), 3u);
    std::string box;
    for (int r = 1; r <= 25; ++r) box += w[2][static_cast<std::size_t>(r)] + "\n";
    EXPECT_NE(box.find("The chosen record is no longer on file."), std::string::npos) << box;
    EXPECT_NE(box.find("It may have been deleted at another station."), std::string::npos) << box;
}

TEST_F(ZoomWindowTest, HorizontalOffsetStopsPastFiveHundred) {
    std::string script;
    // Brings the offset to exactly 500, the last one from which a move to the right is accepted;
    // Ctrl+Right from there goes on by 5 to 505.
    for (int i = 0; i < 500; ++i) script += "<Right> ";
    script += "<Ctrl+Right> <Ctrl+Right> <Right> <Left> <Ctrl+Left> <Home> ";
    // From offset 499, 99 steps of 5 leave 4 and the hundredth must stop at 0 instead of going
    // below it; the other ten are typed at 0.
    for (int i = 0; i < 110; ++i) script += "<Ctrl+Left> ";
    script += "<Left> <Esc>";
    start(script, someTypes(2));
    ZoomDefinition d = typesDefinition();
    d.name = "WIDE";
    d.heading.clear();
    // The alphabet repeats, so the first visible letter gives the offset modulo 26: G at 500, L at
    // 505, K at 504. 700 letters reach past the last column needed, 505 + 46 = 551.
    for (int i = 0; i < 700; ++i) d.heading += static_cast<char>('A' + i % 26);
    d.display = {text(1, 2, "##", zoomseparator::None)};
    putDefinition(d);
    putReference({"WIDE", "WIDE", {3, 10, 50, 5}, ""});
    EXPECT_EQ(zoom("WIDE"), "");
    const auto w = run_->waits();
    const auto headingAt = [&](std::size_t wait) { return columns(w[wait][4], 12, 1); };
    const auto letter = [](int offset) { return std::string(1, static_cast<char>('A' + offset % 26)); };
    EXPECT_EQ(headingAt(1), letter(1));
    EXPECT_EQ(headingAt(500), letter(500));
    EXPECT_EQ(headingAt(501), letter(505)) << "Ctrl+Right from 500";
    EXPECT_EQ(headingAt(502), letter(505)) << "refused above 500";
    EXPECT_EQ(headingAt(503), letter(505)) << "Right refused too";
    EXPECT_EQ(headingAt(504), letter(504));
    EXPECT_EQ(headingAt(505), letter(499));
    EXPECT_EQ(headingAt(506), letter(499)) << "Home does not scroll sideways";
    EXPECT_EQ(headingAt(606), letter(0)) << "Ctrl+Left stops at 0";
    EXPECT_EQ(headingAt(w.size() - 1), letter(0)) << "Left at 0 refused";
}

TEST_F(ZoomWindowTest, MessagesThatEndTheWindow) {
    // `setUp` runs after start and may be null. `shown` are texts the message must contain,
    // `notShown` texts it must not.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string zoomName;
        std::string options;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    };
    ZoomDefinition pastTheRecord = typesDefinition();
    pastTheRecord.name = "PASTEND";
    // Positions 39 to 42 in a 40-byte record. The definition itself can be written, as it does not
    // know the data file's record length; the window can object only once it has opened KRTYPE.
    pastTheRecord.display.push_back(text(39, 4, "####"));
    ZoomDefinition noFile = typesDefinition();
    noFile.name = "NOFILE";
    noFile.dataFile = "KRNONE";
    std::string broken;
    ASSERT_EQ(WriteZoomDefinition(typesDefinition(), broken), "");
    // The 21 bytes of the key are replaced by another name, so the record does not clash with the
    // good TYPES definition already on file.
    broken.replace(0, 21, ZoomRecordKey('1', "BROKEN"));
    // Low byte first, 0x0400 is 1024. The length 2 has to be given because the first byte is NUL.
    // The 1008-byte record holds 1008 - 111 = 897 bytes after position 111, the number in the
    // message.
    broken.replace(103, 2, std::string("\x00\x04", 2));  // a display list of 1024 bytes

    const std::vector<Case> cases = {
        {"no definition file", [this] { SetZoomFileName(area_, "NOSUCH"); }, "KRMAINT 003000002", "",
         {"Unable to open Btrieve file:", "\\NOSUCH.ZDF", "Btrieve error number 12"}, {}},
        {"no zoom-file name: the system manager's", [this] { SetZoomFileName(area_, ""); },
         "KRMAINT 003000002", "", {"\\SXZOOM.ZDF", "Btrieve error number 12"}, {}},
        {"\"F\" names the definition file", nullptr, "KRMAINT 003000002", std::string("F\x09OTHER.ZDF", 11),
         {"\\OTHER.ZDF"}, {}},
        {"no reference record, definitions allowed", nullptr, "KRMAINT 009000009", "",
         {"Zoom not defined for \"KRMAINT 009000009\".", "The zoom definition utility VQZOOM",
          "is not installed on this system."},
         {}},
        {"no reference record, definitions not allowed",
         [this] { services_.mayDefineZoom = false; }, "KRMAINT 009000009", "",
         {"Zoom not defined for \"KRMAINT 009000009\"."}, {"VQZOOM"}},
        {"a reference without its definition",
         [this] { putReference({"LOST", "NOSUCHDEF", {3, 10, 50, 5}, ""}); }, "LOST", "",
         {"Zoom not defined for \"LOST\".", "VQZOOM"}, {}},
        {"a damaged definition record",
         [this, &broken] {
             putRecord(broken);
             putReference({"BROKEN", "BROKEN", {3, 10, 50, 5}, ""});
         },
         "BROKEN", "", {"holds a damaged record \"1BROKEN\":", "take 1090 bytes, the record", "holds 897 after position 111"}, {}},
        {"a window that does not fit",
         [this] { putReference({"TALL", "TYPES", {3, 10, 50, 21}, ""}); }, "TALL", "",
         {"holds a damaged record \"0TALL\":", "window has 1 to 20 lines"}, {}},
        {"a field past the end of the data record",
         [this, &pastTheRecord] {
             putDefinition(pastTheRecord);
             putReference({"PASTEND", "PASTEND", {3, 10, 50, 5}, ""});
         },
         "PASTEND", "", {"display list of KRTYPE: field 3 (positions 39-42) lies past", "the end of the 40-byte record"}, {}},
        {"no data file",
         [this, &noFile] {
             putDefinition(noFile);
             putReference({"NOFILE", "NOFILE", {3, 10, 50, 5}, ""});
         },
         "NOFILE", "", {"Unable to open Btrieve file:", "\\KRNONE", "Btrieve error number 12"}, {}},
        {"no records", nullptr, "KRMAINT 003000002", std::string("f\x07KRITEMS", 9) + std::string("R\x019", 3),
         {"Zoom Window: No matching records on file."}, {}},
    };
    for (const Case& c : cases) {
        start("<Esc>", someTypes(3));
        if (c.setUp) c.setUp();
        // Taken after setUp, right before the window opens, so any difference afterwards is the
        // window's doing.
        const std::string before = rt::SaveScreen();
        EXPECT_EQ(zoom(c.zoomName, "", c.options), "") << c.name;
        EXPECT_EQ(rt::SaveScreen(), before) << c.name;
        EXPECT_EQ(area_.readByte(rt::area::kPopupState), 7) << c.name;
        const auto waits = run_->waits();
        // One wait means that the message alone was shown and no list came before or after it.
        ASSERT_EQ(waits.size(), 1u) << c.name << ": the message's wait only";
        const std::string shown = screenText(waits[0]);
        for (const std::string& text : c.shown) EXPECT_NE(shown.find(text), std::string::npos) << c.name << ": " << text << "\n" << shown;
        for (const std::string& text : c.notShown) EXPECT_EQ(shown.find(text), std::string::npos) << c.name << ": " << text;
        // Closes the files and detaches the area so that start can build the next case from new
        // files.
        TearDown();
    }
}

TEST_F(ZoomWindowTest, AnIllegalOptionIsReportedAndTheOptionsAfterItAreNotRead) {
    start("<Esc> <Enter>", someTypes(3));
    // The first T is read before the unknown "Q" and keeps its effect; the second T is not
    // reached. Esc ends the message, the list then opens, and Enter chooses its first record, so
    // this message does not end the window.
    EXPECT_EQ(zoom("KRMAINT 003000002", "", std::string("T\x04PickQT\x05Other", 14)), "01");
    const auto w = run_->waits();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NE(screenText(w[0]).find("Illegal option passed to Zoom."), std::string::npos);
    EXPECT_EQ(columns(w[1][3], 10, 8), "╔ Pick ═");
}

TEST_F(ZoomWindowTest, TitleFromTheDefinitionsTheOptionOrTheDefault) {
    const struct {
        const char* name;
        ZoomReference reference;
        std::string options;
        std::string top;  // the top border from column 10
    } cases[] = {
        {"the reference's title", {"T1", "TYPES", {3, 10, 50, 5}, "Codes"}, "", "╔ Codes ═"},
        {"the definition's when the reference has none", {"T2", "TYPES", {3, 10, 50, 5}, ""}, "", "╔ Distribution Types ═"},
        {"cut to the width less 4", {"T3", "TYPES", {3, 10, 9, 5}, "Codes and more"}, "", "╔ Codes ╗"},
        {"the T option", {"T4", "TYPES", {3, 10, 50, 5}, "Codes"}, std::string("T\x05Other", 7), "╔ Other ═"},
        {"an empty T option changes nothing", {"T5", "TYPES", {3, 10, 50, 5}, "Codes"}, std::string("T\x00", 2),
         "╔ Codes ═"},
        {"no title at all", {"T6", "NOTITLE", {3, 10, 50, 5}, ""}, "", "╔ Veltrane Window ═"},
    };
    for (const auto& c : cases) {
        start("<Esc>", {typeRecord("01", "TYPE ONE")});
        ZoomDefinition untitled = typesDefinition();
        untitled.name = "NOTITLE";
        untitled.title.clear();
        putDefinition(untitled);
        // Each case has its own reference name. The T3 window is 9 wide, which leaves 9 - 4 = 5
        // characters of the title: "Codes".
        putReference(c.reference);
        EXPECT_EQ(zoom(c.reference.name, "", c.options), "") << c.name;
        const auto w = run_->waits();
        ASSERT_EQ(w.size(), 1u) << c.name;
        // Compares just as many columns as the expected text has glyphs; the rest of the border is
        // not looked at.
        EXPECT_EQ(columns(w[0][3], 10, static_cast<int>(testing::glyphs(c.top).size())), c.top) << c.name;
        TearDown();
    }
}

TEST_F(ZoomWindowTest, DirectModeTakesTheDefinitionsPlaceAndTitle) {
    start("<Enter>", someTypes(3));
    // With "D" the name is that of the definition, and no reference is read. The definition's {8,
    // 20, 40, 6} applies: the top border is on row 8 and the first list line three rows below it,
    // on row 11.
    EXPECT_EQ(zoom("TYPES", "", "D"), "01");
    const auto w = run_->waits();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(columns(w[0][8], 20, 22), "╔ Distribution Types ═");
    EXPECT_EQ(columns(w[0][11], 21, 3), "►01");
}

TEST_F(ZoomWindowTest, TheDataFileOptionReplacesTheDefinitionsFile) {
    start("<Down> <Enter>", someTypes(3));
    for (const std::string& item : Items) insert("KRITEMS", item);
    // The items are cut up by the field positions of TYPES: "100001APPLE" shows as "10" and
    // "0001APPLE", and the returned value is the first two characters.
    EXPECT_EQ(zoom("KRMAINT 003000002", "", std::string("f\x07KRITEMS", 9)), "10");
    EXPECT_EQ(columns(run_->waits()[0][6], 12, 20), "10 │ 0001APPLE      ");
}

TEST_F(ZoomWindowTest, KeyRangeRestrictionListsExactlyTheRecordsItBegins) {
    start("<Up> <End> <Down> <Enter>", someTypes(1));
    for (const std::string& item : Items) insert("KRITEMS", item);
    putDefinition(itemsDefinition(false));
    putReference({"ITEMS", "ITEMS", {3, 10, 50, 5}, "Items of @restrict"});
    // "1001" begins the keys 100101 to 100103, with 100002 before and 100201 after them. The
    // literal is in two parts because the digits would otherwise be read as part of the
    // hexadecimal escape.
    EXPECT_EQ(zoom("ITEMS", "", std::string("R\x04" "1001", 6)), "100103");
    const auto w = run_->waits();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(columns(w[0][3], 10, 17), "╔ Items of 1001 ═") << "@RESTRICT in any case";
    const std::vector<std::string> expected = {padGlyphs("100101 │ CHERRY", Inner), padGlyphs("100102 │ BLUEBERRY", Inner),
                                               padGlyphs("100103 │ AVOCADO", Inner)};
    // The list must be the same at each wait: the refused moves at either end may not bring in a
    // neighbour from outside the range.
    for (const auto& s : w) EXPECT_EQ(listed(s, 3), expected);
    EXPECT_EQ(columns(w[0][9], 10, 2), "╠═") << "three lines";
    EXPECT_EQ(currentRow(w[0]), 6);
    EXPECT_EQ(currentRow(w[1]), 6) << "Up before the range is refused";
    EXPECT_EQ(currentRow(w[3]), 8) << "Down after the range is refused";
}

TEST_F(ZoomWindowTest, ScanningRestrictionSkipsTheOtherRecordsAndRefusesSearch) {
    start("\"1\" <Down> <PgDn> <Down> <Enter>", someTypes(1));
    for (const std::string& item : Items) insert("KRITEMS", item);
    putDefinition(itemsDefinition(true));
    putReference({"SCAN", "ITEMSCAN", {3, 10, 50, 5}, ""});
    // The matches come in key order, not by description. Down goes to row 7, PgDn is refused, Down
    // goes to row 8, and Enter returns BEAN's 100201. The literal is split since "B" is a
    // hexadecimal digit.
    EXPECT_EQ(zoom("SCAN", "100101", std::string("R\x01" "B", 3)), "100201");
    const auto w = run_->waits();
    ASSERT_EQ(w.size(), 5u);
    const std::vector<std::string> expected = {padGlyphs("100002 │ BANANA", Inner), padGlyphs("100102 │ BLUEBERRY", Inner),
                                               padGlyphs("100201 │ BEAN", Inner)};
    EXPECT_EQ(listed(w[0], 3), expected) << "the initial value is not searched for";
    EXPECT_EQ(columns(w[0][10], 10, 50), "║        Enter=Select │ Esc=Cancel │ ↑↓          ║");
    EXPECT_EQ(w[1], w[0]) << "typing is refused";
    EXPECT_EQ(currentRow(w[2]), 7);
    EXPECT_EQ(currentRow(w[3]), 7) << "PgDn on a list that is not full is refused";
    EXPECT_EQ(currentRow(w[4]), 8);
}

TEST_F(ZoomWindowTest, AltZShowsTheDefinitionNoticeOrIsRefused) {
    start("<Alt+Z> <Esc> <Enter>", someTypes(3));
    EXPECT_EQ(zoom(), "01");
    auto w = run_->waits();
    ASSERT_EQ(w.size(), 3u);
    const std::string notice = screenText(w[1]);
    EXPECT_NE(notice.find("The zoom definition utility VQZOOM"), std::string::npos) << notice;
    EXPECT_NE(notice.find("is not installed on this system."), std::string::npos) << notice;
    // Esc closed the notice only; the list comes back exactly as it was, and Enter then chooses
    // from it.
    EXPECT_EQ(w[2], w[0]) << "the window goes on";
    TearDown();

    start("<Alt+Z> <Esc>", someTypes(3));
    // After start, which sets the services back to their defaults.
    services_.mayDefineZoom = false;
    EXPECT_EQ(zoom(), "");
    w = run_->waits();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1], w[0]) << "refused";
}

TEST(FieldZoomName, PrefixScreenOrModeAndField) {
    EXPECT_EQ(ZoomPrefix("KRMAINT"), "KRMAINT ");
    EXPECT_EQ(ZoomPrefix("KRTRNENT"), "KRTRNENT");
    // The prefix fills 8 characters, then come three digits for the first number and six for the
    // second, 17 in total. An 8-character prefix leaves no blank between name and digits.
    EXPECT_EQ(FieldZoomName(ZoomPrefix("KRMAINT"), 2, 2), "KRMAINT 002000002");
    EXPECT_EQ(FieldZoomName(ZoomPrefix("KRTRNENT"), 1, 7), "KRTRNENT001000007");
    EXPECT_EQ(FieldZoomName(ZoomPrefix("KRMAINT"), 5, 10), "KRMAINT 005000010");
}

TEST_F(ZoomWindowTest, FieldZoomOnAnAccountReadsTheChartItIsGiven) {
    const auto recordOpens = [this](std::vector<std::string>& opened) {
        // `plain` copies the service before it is replaced, so the scratch directory's path
        // handling stays in use. `opened` is held by reference and must outlive the run.
        services_.recordManager = [&opened, plain = services_.recordManager](int op, std::string& key, int keyNumber,
                                                                            std::string& data, int file) {
            // Takes the name between the last backslash and the NUL. This must happen before the
            // call below, which turns that backslash into a slash in the same key.
            if (op == 0) opened.push_back(key.substr(key.rfind('\\') + 1, key.find('\0') - key.rfind('\\') - 1));
            return plain(op, key, keyNumber, data, file);
        };
    };
    std::vector<std::string> opened;
    start("<Enter>", someTypes(2));
    for (const std::string& item : Items) insert("KRITEMS", item);
    recordOpens(opened);
    // "10" is both the initial value and the start of the item numbers, and KRITEMS stands in for
    // the definition's KRTYPE, as the opened files show.
    EXPECT_EQ(ZoomField(services_, ZoomPrefix("KRMAINT"), 3, 2, "10", "KRITEMS"), "10");
    EXPECT_EQ(opened, (std::vector<std::string>{"KRZOOM.ZDF", "KRITEMS"}));
    TearDown();

    opened.clear();
    start("<Enter>", someTypes(2));
    // Needed again, since start has replaced the wrapped service.
    recordOpens(opened);
    EXPECT_EQ(ZoomField(services_, ZoomPrefix("KRMAINT"), 3, 2, ""), "01") << "no chart: the definition's file";
    EXPECT_EQ(opened, (std::vector<std::string>{"KRZOOM.ZDF", "KRTYPE"}));
}

}  // namespace
}  // namespace kr::lib
