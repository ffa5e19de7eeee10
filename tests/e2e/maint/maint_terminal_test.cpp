// The cash-account screen on a real terminal: kr under tmux (its own server,
// killed afterwards), the screen chosen on the menu and a record inquired;
// the 25 rows are checked cell by cell against the screen's layout, and the
// colours of its parts (capture-pane -e, read back into the DOS colours)
// against the colours the screen paints them in; Alt+Z opens the account's
// zoom window and Esc gives the screen back. With KR_SCREENSHOT_DIR set, the
// screen and the open window with their colours are left there as
// cash_account.ansi and cash_account_zoom.ansi.
#include "tests/e2e/maint/maint_session_fixture.h"
#include "tests/support/tmux_terminal.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace kr::mainttest {
namespace {

// One cell as the terminal shows it: its glyph and its colours as DOS colour
// numbers (0-15).
struct Cell {
    std::string glyph = " ";
    int foreground = 7;
    int background = 0;
};
using Screen = std::vector<std::vector<Cell>>;  // 25 rows of 80 cells

// capture-pane -e -N output read back into cells. The colours run on from
// one row to the next as the capture writes them.
Screen cellsOf(const std::string& capture) {
    // Terminal colour order (black, red, green, yellow, blue, magenta, cyan,
    // white) to the DOS order.
    static const int dos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    Screen screen;
    int fg = 7, bg = 0;
    bool bold = false;
    std::istringstream in(capture);
    for (std::string line; std::getline(in, line) && screen.size() < 25;) {
        std::vector<Cell> row;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                const std::size_t end = line.find('m', i);
                std::istringstream params(line.substr(i + 2, end - i - 2));
                for (std::string p; std::getline(params, p, ';');) {
                    const int v = p.empty() ? 0 : std::stoi(p);
                    if (v == 0) fg = 7, bg = 0, bold = false;
                    else if (v == 1) bold = true;
                    else if (v == 22) bold = false;
                    else if (v >= 30 && v <= 37) fg = dos[v - 30];
                    else if (v == 39) fg = 7;
                    else if (v >= 40 && v <= 47) bg = dos[v - 40];
                    else if (v == 49) bg = 0;
                    else if (v >= 90 && v <= 97) fg = dos[v - 90] + 8;
                    else if (v >= 100 && v <= 107) bg = dos[v - 100] + 8;
                }
                i = end + 1;
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(line[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            row.push_back({line.substr(i, n), bold && fg < 8 ? fg + 8 : fg, bg});
            i += n;
        }
        row.resize(80, Cell{" ", fg, bg});
        screen.push_back(std::move(row));
    }
    screen.resize(25, std::vector<Cell>(80));
    return screen;
}

std::string textOf(const std::vector<Cell>& row) {
    std::string text;
    for (const Cell& c : row) text += c.glyph;
    return text;
}

// A row built from texts at columns (1-80); the rest blank.
struct Piece {
    int column;
    std::string text;  // UTF-8
};
std::string row(const std::vector<Piece>& pieces) {
    std::vector<std::string> out(80, " ");
    for (const Piece& p : pieces) {
        std::size_t col = static_cast<std::size_t>(p.column - 1);
        for (std::size_t i = 0; i < p.text.size() && col < 80; ++col) {
            const unsigned char c = static_cast<unsigned char>(p.text[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            out[col] = p.text.substr(i, n);
            i += n;
        }
    }
    std::string text;
    for (const std::string& g : out) text += g;
    return text;
}
std::string repeat(const std::string& glyph, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += glyph;
    return s;
}

const std::string H = "\u2550", V = "\u2551";

class MaintTerminal : public MaintSession {
protected:
    void SetUp() override {
        if (std::string(KR_TMUX).empty()) GTEST_SKIP() << "tmux is not installed";
        MaintSession::SetUp();
        terminal_.emplace(KR_TMUX, "krmaint" + std::to_string(getpid()), "maint");
    }
    void TearDown() override {
        terminal_.reset();
        MaintSession::TearDown();
    }
    // kr on the terminal, the cash-account screen chosen on the menu and the
    // first account inquired (F1 with the fields blank).
    void inquireFirstCashAccount() {
        const std::string kr = std::string(KR_BIN_DIR) + "/kr";
        ASSERT_EQ(terminal_->Run({"new-session", "-d", "-s", "maint", "-x", "80", "-y", "25", "-e", "LC_ALL=C.UTF-8",
                               "-e", "KR_PAUSE_US=0", kr, "--home", home.string(), "--station", "S1", "--date",
                               "03/15/24", ";", "set-option", "-g", "remain-on-exit", "on"}),
                  "");
        std::string seen;
        ASSERT_TRUE(terminal_->WaitFor("FILE MAINTENANCE", seen)) << seen;
        terminal_->SendKeys({"Enter"});
        ASSERT_TRUE(terminal_->WaitFor("CASH ACCOUNTS", seen)) << seen;
        terminal_->SendKeys({"Down", "Enter"});
        ASSERT_TRUE(terminal_->WaitFor("CASH ACCOUNT FILE MAINTENANCE", seen)) << seen;
        terminal_->SendKeys({"F1"});
        ASSERT_TRUE(terminal_->WaitFor("OPERATING CASH", seen)) << seen;
    }
    Screen cellsNow() const { return cellsOf(terminal_->ColouredScreen()); }
    std::optional<kr::testsupport::TmuxTerminal> terminal_;
};

TEST_F(MaintTerminal, CashAccountScreenHasItsRowsAndColours) {
    insert("KRACCNT", {"10000000" + pad("OPERATING CASH", 30) + "022924" + kr::rt::encodeMbfDouble(1234.5) + "   "});
    ASSERT_NO_FATAL_FAILURE(inquireFirstCashAccount());
    std::string seen;
    EXPECT_EQ(terminal_->CursorAt("row 10 column 44 shown"), "row 10 column 44 shown") << "on the account after the read";

    std::vector<std::string> expected(25, row({}));
    expected[0] = row({{1, "\u2554" + repeat(H, 77) + "\u2557"}});
    expected[1] = row({{1, V}, {26, "CASH ACCOUNT FILE MAINTENANCE"}, {79, V}});
    expected[2] = row({{1, V}, {13, "Add"}, {18, "Change"}, {26, "Delete"}, {34, "Inquire"}, {43, "First"},
                       {50, "Last"}, {56, "Next"}, {62, "Prior"}, {79, V}});
    expected[3] = row({{1, "\u255a" + repeat(H, 77) + "\u255d"}});
    expected[8] = row({{18, "\u2554" + repeat(H, 23) + "\u2557"}});
    expected[9] = row({{18, V + "\u25ba" + "CASH ACCOUNT         " + "\u25c4" + V}, {44, "1000"}, {48, " - "},
                       {51, "0000"}});
    expected[11] = row({{18, V}, {20, "DESCRIPTION"}, {42, V}, {44, "OPERATING CASH"}});
    expected[13] = row({{18, V}, {20, "LAST RECONCILE DATE"}, {42, V}, {44, "02/29/24"}});
    expected[15] = row({{18, V}, {20, "LAST RECONCILE AMOUNT"}, {42, V}, {44, "1234.5"}});
    for (const int r : {10, 12, 14}) expected[static_cast<std::size_t>(r)] = row({{18, V}, {42, V}});
    expected[16] = row({{18, "\u255a" + repeat(H, 23) + "\u255d"}});
    expected[23] = row({{1, repeat("\u2500", 79)}});
    expected[24] = row({{11, "<F1> = Process, <F2> = Clear Screen, <Esc> = Return to Menu"}});

    const Screen cells = cellsNow();
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(textOf(cells[static_cast<std::size_t>(r - 1)]), expected[static_cast<std::size_t>(r - 1)])
            << "row " << r;

    // Normal 7 on 1, reverse 1 on 7, highlight 15 on 1, the key pointers in
    // the attention colour 4 on the normal foreground 7.
    struct Colour {
        int row, column, foreground, background;
        const char* what;
    };
    const std::vector<Colour> colours = {
        {1, 1, 1, 7, "the frame of rows 1-4 in reverse"},
        {2, 26, 1, 7, "the title in reverse"},
        {3, 13, 1, 7, "an action word in reverse"},
        {3, 34, 15, 1, "the current action, Inquire, highlighted"},
        {6, 40, 7, 1, "the screen cleared in normal colours"},
        {9, 18, 1, 7, "the group frame in reverse"},
        {10, 19, 4, 7, "the key pointer before the label"},
        {10, 41, 4, 7, "the key pointer after the label"},
        {10, 20, 15, 1, "the current field's label highlighted (no G/L chart: no look-up)"},
        {10, 44, 1, 7, "the current field's text in reverse"},
        {10, 49, 15, 1, "the account separator highlighted"},
        {10, 51, 7, 1, "the sub part in normal colours"},
        {12, 20, 1, 7, "a label in reverse"},
        {12, 44, 7, 1, "a value in normal colours"},
        {14, 46, 15, 1, "the date's slash highlighted"},
        {24, 1, 15, 1, "the rule highlighted"},
        {25, 1, 1, 7, "the legend row in reverse"},
        {25, 11, 1, 7, "the legend in reverse"},
    };
    for (const Colour& c : colours) {
        const Cell& cell = cells[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(c.column - 1)];
        EXPECT_EQ(std::make_pair(cell.foreground, cell.background), std::make_pair(c.foreground, c.background))
            << c.what << " (row " << c.row << ", column " << c.column << ")";
    }

    if (const char* dir = std::getenv("KR_SCREENSHOT_DIR"))
        std::ofstream(std::string(dir) + "/cash_account.ansi")
            << terminal_->ColouredScreen();

    // Alt+Z from the terminal opens the account's zoom window over the
    // screen, positioned by the account in the field (shown as the search
    // line); Esc closes it and the screen is as before.
    terminal_->SendKeys({"M-z"});
    ASSERT_TRUE(terminal_->WaitFor("\u2554 Accounts", seen)) << seen;
    const Screen zoom = cellsNow();
    EXPECT_EQ(textOf(zoom[4]).find("\u2554 Accounts \u2550"), textOf(zoom[4]).find("\u2554")) << textOf(zoom[4]);
    EXPECT_NE(textOf(zoom[7]).find(V + "\u25ba1000 - 0000 \u2502 OPERATING CASH"), std::string::npos) << textOf(zoom[7]);
    EXPECT_NE(textOf(zoom[9]).find(V + "  1000 - 0000 "), std::string::npos) << "the search line\n" << textOf(zoom[9]);
    if (const char* dir = std::getenv("KR_SCREENSHOT_DIR"))
        std::ofstream(std::string(dir) + "/cash_account_zoom.ansi")
            << terminal_->ColouredScreen();
    terminal_->SendKeys({"Escape"});
    ASSERT_TRUE(terminal_->WaitWithout("\u2554 Accounts", seen)) << seen;
    const Screen back = cellsNow();
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(textOf(back[static_cast<std::size_t>(r - 1)]), expected[static_cast<std::size_t>(r - 1)])
            << "row " << r << " after the window";

    terminal_->SendKeys({"Escape"});
    ASSERT_TRUE(terminal_->WaitFor("CASH ACCOUNTS", seen)) << seen;
}

TEST_F(MaintTerminal, WithTheChartTheAccountHasItsLookUpColourAndName) {
    useFixtureChart();
    insert("KRACCNT", {"10000000" + pad("OPERATING CASH", 30) + "022924" + kr::rt::encodeMbfDouble(1234.5) + "   "});
    ASSERT_NO_FATAL_FAILURE(inquireFirstCashAccount());
    std::string seen;
    ASSERT_TRUE(terminal_->WaitFor("CASH IN BANK - OPERATIN", seen)) << seen;
    const Screen cells = cellsNow();
    EXPECT_EQ(textOf(cells[9]), row({{18, V + "\u25ba" + "CASH ACCOUNT         " + "\u25c4" + V}, {44, "1000"},
                                     {48, " - "}, {51, "0000"}, {57, "CASH IN BANK - OPERATIN"}}))
        << "the chart's name, 23 characters, at the input column + 13";
    const Cell& label = cells[9][19];
    EXPECT_EQ(std::make_pair(label.foreground, label.background), std::make_pair(11, 1))
        << "the current field's label in the current-line colour: the account has its look-up";
    const Cell& name = cells[9][56];
    EXPECT_EQ(std::make_pair(name.foreground, name.background), std::make_pair(15, 1)) << "the name highlighted";
    terminal_->SendKeys({"Escape"});
    ASSERT_TRUE(terminal_->WaitFor("CASH ACCOUNTS", seen)) << seen;
}

}  // namespace
}  // namespace kr::mainttest
