// A full entry page on a real terminal: kr under tmux (its own server, killed
// afterwards), transaction entry chosen on the menu and 17 lines typed; the
// 25 rows are checked cell by cell against the page's layout, and the cursor
// is visible where the typing goes. With KR_SCREENSHOT_DIR set, the page with
// its colours (capture-pane -e) is left there as entry_page.ansi.
#include "tests/e2e/entry/entry_session_fixture.h"
#include "tests/support/tmux_terminal.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using namespace kr::entrytest;

// The screen cells of a UTF-8 row, one glyph each, blank-padded to 80.
std::vector<std::string> cells(const std::string& row) {
    // The blank-padded result lets callers compare or join rows without looking at their length;
    // an empty row gives 80 blanks.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < row.size();) {
        const unsigned char c = static_cast<unsigned char>(row[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(row.substr(i, n));
        i += n;
    }
    out.resize(80, " ");
    return out;
}

// A row built from texts at columns (1-80); the rest blank.
struct Piece {
    int column;
    std::string text;  // UTF-8
};
// Later pieces overwrite earlier ones, so a line can be laid down first and its junctions put on
// top.
std::vector<std::string> row(const std::vector<Piece>& pieces) {
    std::vector<std::string> out(80, " ");
    for (const Piece& p : pieces) {
        std::vector<std::string> glyphs = cells(p.text);
        // cells() has padded the text to 80, and those blanks would wipe out pieces further right.
        // In rule({27, 53}, {7, ...}) the junction at 7 comes after those at 27 and 53 and would
        // erase them. An empty text loses all its cells and writes nothing.
        glyphs.erase(std::find_if(glyphs.rbegin(), glyphs.rend(), [](const std::string& g) { return g != " "; }).base(),
                     glyphs.end());
        for (std::size_t g = 0; g < glyphs.size() && static_cast<std::size_t>(p.column - 1) + g < 80; ++g)
            out[static_cast<std::size_t>(p.column - 1) + g] = glyphs[g];
    }
    return out;
}
// The glyph is a string because a box character takes several bytes, which the fill constructor of
// std::string can't repeat.
std::string repeat(const std::string& glyph, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += glyph;
    return s;
}

const std::string_view ColumnHeadingText =
    "DOC NO.  DATE   TYP        DESCRIPTION          ACCOUNT      DEBIT    CREDIT   ";
const std::string_view HelpText =
    "<F1>=Process, <F2>=Clear, <F3>=Repeat, <Home> <End> <PgUp> <PgDn>, <Esc>=Exit";

const std::string Rule = "\u2500", Bar = "\u2502", TeeDown = "\u252C", TeeUp = "\u2534";

// Rows 2, 4, 22 and 24: the rule with its junctions.
std::vector<std::string> rule(const std::vector<int>& down, const std::vector<int>& up) {
    // The rule ends in column 79, so column 80 stays blank. It has to be the first piece, or it
    // would cover the junctions.
    std::vector<Piece> pieces{{1, repeat(Rule, 79)}};
    for (int c : down) pieces.push_back({c, TeeDown});
    for (int c : up) pieces.push_back({c, TeeUp});
    return row(pieces);
}

class EntryTerminal : public EntrySession {
protected:
    void SetUp() override {
        // GoogleTest runs TearDown after a skip too; terminal_ is then still empty and its reset
        // does nothing.
        if (std::string(KR_TMUX).empty()) GTEST_SKIP() << "tmux is not installed";
        EntrySession::SetUp();
        // The process id in the name keeps test processes running side by side apart.
        terminal_.emplace(KR_TMUX, "krentry" + std::to_string(getpid()), "entry");
    }
    void TearDown() override {
        terminal_.reset();
        EntrySession::TearDown();
    }
    std::optional<kr::testsupport::TmuxTerminal> terminal_;
};

TEST_F(EntryTerminal, FullPageHasTheLayoutAndTheCursorShowsWhereTypingGoes) {
    const std::string kr = std::string(KR_BIN_DIR) + "/kr";
    // The ";" puts a second tmux command into the same call: with remain-on-exit the pane outlives
    // kr, so its last screen can still be read. The fixed date is the 03/15/24 expected in the
    // lines below.
    ASSERT_EQ(terminal_->Run({"new-session", "-d", "-s", "entry", "-x", "80", "-y", "25", "-e", "LC_ALL=C.UTF-8", kr,
                           "--home", home.string(), "--station", "S1", "--date", "03/15/24", ";", "set-option", "-g",
                           "remain-on-exit", "on"}),
              "");
    std::string seen;
    ASSERT_TRUE(terminal_->WaitFor("K/R MAIN MENU", seen)) << seen;
    terminal_->SendKeys({"Enter"});
    ASSERT_TRUE(terminal_->WaitFor("TRANSACTION ENTRY", seen)) << seen;
    EXPECT_EQ(terminal_->CursorAt("row 5 column 1 shown"), "row 5 column 1 shown") << "on the document number of line 1";

    // Odd lines a deposit of 10 (type 01), even lines a charge of 2.50 (type 02).
    for (int n = 1; n <= 17; ++n) {
        // Both key lists end with Enter on the credit; a deposit passes it empty, a charge passes
        // the debit empty.
        if (n % 2 == 1)
            terminal_->SendKeys({"Enter", "Enter", "01", "Enter", "Enter", "Enter", "10", "Enter", "Enter"});
        else
            terminal_->SendKeys({"Enter", "Enter", "02", "Enter", "Enter", "Enter", "Enter", "2.5", "Enter"});
    }
    ASSERT_TRUE(terminal_->WaitFor("TOTAL DEBITS:       90.00", seen)) << seen;
    ASSERT_TRUE(terminal_->WaitFor("TOTAL CREDITS:       20.00", seen)) << seen;

    std::vector<std::vector<std::string>> expected;
    expected.push_back(row({{32, "TRANSACTION ENTRY"}, {70, "PAGE  1"}}));
    expected.push_back(rule({}, {}));
    expected.push_back(row({{1, std::string(ColumnHeadingText)}}));
    expected.push_back(rule({7, 16, 19, 47, 57, 69}, {}));
    for (int n = 1; n <= 17; ++n) {
        const bool deposit = n % 2 == 1;
        // Line n has document number 99 + n, from 000100 to 000116, and stands in row 4 + n.
        // Amounts are expected as typed, "2.5" and not "2.50".
        expected.push_back(row({{1, "000" + std::to_string(99 + n)}, {7, Bar}, {8, "03/15/24"}, {16, Bar},
                                {17, deposit ? "01" : "02"}, {19, Bar}, {20, deposit ? "BANK DEPOSIT" : "SERVICE CHARGE"},
                                {47, Bar}, {48, deposit ? "1000-0001" : "2000-0002"}, {57, Bar},
                                {58, deposit ? "10" : ""}, {69, Bar}, {70, deposit ? "" : "2.5"}}));
    }
    // The upward junctions end the six column bars above, the downward ones start the two bars of
    // the totals row.
    expected.push_back(rule({27, 53}, {7, 16, 19, 47, 57, 69}));
    expected.push_back(row({{1, "BANK DEPOSIT"}, {27, Bar}, {28, "TOTAL DEBITS:       90.00"}, {53, Bar},
                            {54, "TOTAL CREDITS:       20.00"}}));
    expected.push_back(rule({}, {}));
    expected.push_back(row({{2, std::string(HelpText)}}));

    std::istringstream in(terminal_->Screen());
    std::string line;
    for (int r = 1; r <= 25; ++r) {
        std::getline(in, line);
        std::vector<std::string> got = cells(line);
        std::string want;
        // The cells are joined again so that a mismatch prints the whole row.
        for (const std::string& g : expected[static_cast<std::size_t>(r - 1)]) want += g;
        std::string have;
        for (const std::string& g : got) have += g;
        EXPECT_EQ(have, want) << "row " << r;
    }
    // Enter on the credit of line 17 stays there.
    EXPECT_EQ(terminal_->CursorAt("row 21 column 70 shown"), "row 21 column 70 shown");
    // Up keeps the credit column and goes from row 21 to 20; Left then moves from column 70 to 58.
    terminal_->SendKeys({"Up", "Left"});
    EXPECT_EQ(terminal_->CursorAt("row 20 column 58 shown"), "row 20 column 58 shown") << "on the debit of line 16";

    if (const char* dir = std::getenv("KR_SCREENSHOT_DIR"))
        std::ofstream(std::string(dir) + "/entry_page.ansi") << terminal_->ColouredScreen();

    terminal_->SendKeys({"Escape"});
    ASSERT_TRUE(terminal_->WaitFor("Abort without processing entries (Y/N)?", seen)) << seen;
    EXPECT_EQ(terminal_->CursorAt("row 25 column 41 shown"), "row 25 column 41 shown") << "on the answer after the question";
    terminal_->SendKeys({"Y", "Enter"});
    ASSERT_TRUE(terminal_->WaitFor("K/R MAIN MENU", seen)) << seen;
    // Answering Y drops the page: none of the 17 lines typed may have reached KRTRAN.
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), "");
}

}  // namespace
