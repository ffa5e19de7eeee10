// The zoom window on the headless screen over small record-manager files: a
// zoom definition file and a data file in a scratch directory. Browsing,
// paging, searching, choosing, Esc, restrictions, the messages that end the
// window, the record deleted while the list was shown and the definition
// notice.
#include "lib/zoom_window.h"

#include "lib/window_test_support.h"
#include "lib/zoom_definition.h"
#include "lib/zoom_file_name.h"
#include "lib/zoom_help_context.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kr::lib {
namespace {

using testing::columns;
using testing::HeadlessRun;
using testing::LoggedScreen;

constexpr int OtherStation = 61;  // a second handle on the data file

ZoomFieldEntry text(int position, int length, std::string picture, int separator = zoomseparator::Single) {
    return ZoomFieldEntry{zoomtype::Text, position, length, false, separator, std::move(picture)};
}

// The fixture's window: row 3, column 10, 50 wide; list lines from row 6,
// their text from column 12 over 46 columns, the markers in columns 11 and 58.
constexpr int Inner = 46;

std::string pad(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

// UTF-8 text padded to `n` screen columns.
std::string padGlyphs(std::string_view s, int n) {
    return std::string(s) + std::string(static_cast<std::size_t>(n - static_cast<int>(testing::glyphs(s).size())), ' ');
}

// A type record: code, description, default account.
std::string typeRecord(std::string_view code, std::string_view description, std::string_view account = "10000000") {
    return pad(code, 2) + pad(description, 30) + pad(account, 8);
}

// The TYPES look-up of the fixture: 5 lines.
ZoomDefinition typesDefinition() {
    ZoomDefinition d;
    d.name = "TYPES";
    d.title = "Distribution Types";
    d.geometry = {3, 10, 50, 5};
    d.dataFile = "KRTYPE";
    d.upperCaseSearch = true;
    d.heading = "Ty \xB3 Description";
    d.display = {text(1, 2, "##"), text(3, 30, std::string(30, '#'), zoomseparator::None)};
    d.returned = {text(1, 2, "##", zoomseparator::None)};
    d.restriction = {text(3, 30, std::string(30, '#'))};
    return d;
}

class ZoomWindowTest : public ::testing::Test {
protected:
    // The headless run on `script`, the area and the two files: the zoom
    // definition file KRZOOM.ZDF with a reference "KRMAINT 003000002" to
    // TYPES, and KRTYPE with `types`.
    void start(std::string_view script, const std::vector<std::string>& types) {
        run_ = std::make_unique<HeadlessRun>(script);
        dir_ = run_->directory().string();
        std::string error;
        ASSERT_TRUE(area_.attach(dir_ + "/area", error)) << error;
        SetZoomFileName(area_, "KRZOOM");
        area_.writeByte(rt::area::kPopupState, 7);
        KeepHelpContextIn(&helpContext_);
        helpContext_ = 12;
        rt::SetColours(7, 0);
        for (int r = 1; r <= 24; ++r) rt::PrintAt(r, 1, std::string(80, '.'));
        ASSERT_EQ(recman::createFromTemplate(dir_, "KRZOOM.ZDF", "record 1008\nkey 0 1/21/text unique fixed\n"), 0);
        ASSERT_EQ(recman::createFromTemplate(dir_, "KRTYPE", "record 40\nkey 0 1/2/text unique fixed\n"), 0);
        putReference({"KRMAINT 003000002", "TYPES", {3, 10, 50, 5}, ""});
        putDefinition(typesDefinition());
        for (const std::string& t : types) insert("KRTYPE", t);

        services_.area = &area_;
        services_.locate = [this](std::string_view) { return FileLocation{dir_, std::string(1, '\0')}; };
        services_.recordManager = [this](int op, std::string& key, int keyNumber, std::string& data, int file) {
            if (op == 0) key = hostPath(key);
            if (op == 23 && deleteAtWait_ > 0 && static_cast<int>(run_->waits().size()) >= deleteAtWait_) {
                deleteAtWait_ = 0;
                deleteByPosition(data.substr(0, 4));
            }
            helpWhileOpen_ = helpContext_;
            return recman::call(op, key, keyNumber, data, file);
        };
    }
    void TearDown() override {
        KeepHelpContextIn(nullptr);
        area_.detach();
        recman::closeAll();
    }

    // The window's "DIR\NAME" as the host path "DIR/NAME".
    static std::string hostPath(std::string key) {
        const std::size_t slash = key.rfind('\\');
        if (slash != std::string::npos) key[slash] = '/';
        return key;
    }

    void insert(std::string_view file, const std::string& record) {
        std::string key = dir_ + "/" + std::string(file) + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(recman::call(0, key, 0, data, 60), 0);
        std::string k(255, ' ');
        std::string d = record;
        ASSERT_EQ(recman::call(2, k, 0, d, 60), 0) << record;
        ASSERT_EQ(recman::call(1, k, 0, d, 60), 0);
    }
    void putReference(const ZoomReference& r) {
        std::string record;
        ASSERT_EQ(WriteZoomReference(r, record), "");
        insert("KRZOOM.ZDF", record);
    }
    void putDefinition(const ZoomDefinition& d) {
        std::string record;
        ASSERT_EQ(WriteZoomDefinition(d, record), "");
        insert("KRZOOM.ZDF", record);
    }
    // Another station deletes the record at a position.
    void deleteByPosition(const std::string& position) {
        std::string key = dir_ + "/KRTYPE" + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(recman::call(0, key, 0, data, OtherStation), 0);
        std::string k(255, ' ');
        data = position;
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
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) lines.push_back(columns(s[static_cast<std::size_t>(6 + i)], 12, Inner));
        return lines;
    }
    static std::string line(std::string_view code, std::string_view description) {
        return padGlyphs(std::string(code) + " │ " + std::string(description), Inner);
    }
    // The marked current line's row on a logged screen.
    static int currentRow(const LoggedScreen& s) {
        for (int r = 6; r <= 10; ++r)
            if (columns(s[static_cast<std::size_t>(r)], 11, 1) == "►" && columns(s[static_cast<std::size_t>(r)], 58, 1) == "◄")
                return r;
        return 0;
    }

    std::unique_ptr<HeadlessRun> run_;
    std::string dir_;
    rt::CommunicationArea area_;
    ZoomServices services_;
    int helpContext_ = 0;
    int deleteAtWait_ = 0;
    int helpWhileOpen_ = 0;  // the help context when the window last read a file
};

std::vector<std::string> someTypes(int n) {
    std::vector<std::string> types;
    for (int i = 1; i <= n; ++i) {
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

    const auto waits = run_->waits();
    ASSERT_EQ(waits.size(), 3u);
    const LoggedScreen& s = waits[0];
    // The title in the top border covers the place of the heading's junction.
    EXPECT_EQ(columns(s[3], 10, 22), "╔ Distribution Types ═");
    EXPECT_EQ(columns(s[4], 10, 50), "║ " + padGlyphs("Ty │ Description", Inner) + " ║");
    EXPECT_EQ(columns(s[5], 10, 7), "║────┼─") << "separator above and below the rule";
    EXPECT_EQ(listed(s, 3), (std::vector<std::string>{line("01", "TYPE 01"), line("02", "TYPE 02"), line("03", "TYPE 03")}));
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
    EXPECT_EQ(zoom(), "08");
    const auto w = run_->waits();
    ASSERT_EQ(w.size(), 14u);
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
    EXPECT_EQ(zoom("KRMAINT 003000002", "05    "), "05");
    EXPECT_EQ(columns(run_->waits()[0][6], 12, 2), "04");
    EXPECT_EQ(currentRow(run_->waits()[0]), 7);
}

TEST_F(ZoomWindowTest, ARecordDeletedWhileListedIsReportedAndNothingIsReturned) {
    // Another station deletes the chosen record after the list was drawn.
    start("<Down> <Enter> <Esc>", someTypes(3));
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
    for (int i = 0; i < 500; ++i) script += "<Right> ";
    script += "<Ctrl+Right> <Ctrl+Right> <Right> <Left> <Ctrl+Left> <Home> ";
    for (int i = 0; i < 110; ++i) script += "<Ctrl+Left> ";
    script += "<Left> <Esc>";
    start(script, someTypes(2));
    ZoomDefinition d = typesDefinition();
    d.name = "WIDE";
    d.heading.clear();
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

}  // namespace
}  // namespace kr::lib
