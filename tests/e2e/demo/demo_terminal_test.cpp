// The demo installation on a real terminal: kr under tmux (its own server,
// killed afterwards) on a company made by kr-setup --demo. The interface
// posting pick-list's bar fills its frame; the report-selection title area
// has the reverse colours up to the frame's right side; the reconciliation
// listing (132 columns) sent to the screen reads a line a row in the viewer,
// Right scrolls to its right-hand columns, the prompt says how to go back and
// shows no host path, and q comes back to the menu item.
#include "tests/support/kr_installation.h"
#include "tests/support/terminal_cells.h"
#include "tests/support/tmux_terminal.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

using kr::testsupport::Cell;
using kr::testsupport::Cells;
using kr::testsupport::CellsOf;
using kr::testsupport::KrInstallation;
using kr::testsupport::TextOf;

// Colours of the demo's station (the installation's defaults).
const std::pair<int, int> Highlight{15, 1}, Reverse{1, 7}, Normal{7, 1};

std::pair<int, int> ColoursAt(const Cells& cells, int row, int column) {
    const Cell& c = cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    return {c.foreground, c.background};
}
std::string GlyphAt(const Cells& cells, int row, int column) {
    return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)].glyph;
}
std::string Row(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string line;
    for (int i = 1; i <= row && std::getline(in, line); ++i) {
    }
    return line;
}

class DemoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(KR_TMUX).empty()) GTEST_SKIP() << "tmux is not installed";
        inst_.emplace("demo", "terminal", KrInstallation::Company::Demo);
        ASSERT_EQ(inst_->error(), "");
        terminal_.emplace(KR_TMUX, "krdemo" + std::to_string(::getpid()), "demo");
        const std::string kr = std::string(KR_BIN_DIR) + "/kr";
        ASSERT_EQ(terminal_->Run({"new-session", "-d", "-s", "demo", "-x", "80", "-y", "25", "-e", "LC_ALL=C.UTF-8",
                                  "-e", "KR_PAUSE_US=0", kr, "--home", inst_->home(), "--station", "S1", "--date",
                                  "12/30/26", "--time", "10:11:12", ";", "set-option", "-g", "remain-on-exit", "on"}),
                  "");
        std::string seen;
        ASSERT_TRUE(terminal_->WaitFor("PROCESSING COMPANY: DEMO - DEMO COMPANY", seen)) << seen;
    }
    void TearDown() override { terminal_.reset(); }
    std::optional<KrInstallation> inst_;
    std::optional<kr::testsupport::TmuxTerminal> terminal_;
};

TEST_F(DemoTerminal, InterfacePostingBarFillsItsFrame) {
    terminal_->SendKeys({"Down", "Down", "Down", "Down", "Enter"});
    std::string seen;
    ASSERT_TRUE(terminal_->WaitFor("\u25BA      ACCOUNTS RECEIVABLE       \u25C4", seen)) << seen;
    const Cells cells = CellsOf(terminal_->ColouredScreen());
    EXPECT_EQ(GlyphAt(cells, 13, 23), "\u2551");
    EXPECT_EQ(GlyphAt(cells, 13, 24), "\u25BA");
    EXPECT_EQ(GlyphAt(cells, 13, 57), "\u25C4");
    EXPECT_EQ(GlyphAt(cells, 13, 58), "\u2551");
    for (int column = 25; column <= 56; ++column)
        EXPECT_EQ(ColoursAt(cells, 13, column), Highlight) << "column " << column << "\n" << TextOf(cells[12]);
    terminal_->SendKeys({"Escape"});
    ASSERT_TRUE(terminal_->WaitFor("\u25BA      INTERFACE POSTING      \u25C4", seen)) << seen;
}

TEST_F(DemoTerminal, WideReportReadsUnwrappedInTheViewerAndQReturnsToTheItem) {
    terminal_->SendKeys({"Down", "Down", "Down", "Down", "Down", "Enter"});
    std::string seen;
    ASSERT_TRUE(terminal_->WaitFor("REPORTS AND LISTINGS", seen)) << seen;
    terminal_->SendKeys({"Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(terminal_->WaitFor("SEQUENCE BY:", seen)) << seen;
    terminal_->SendKeys({"Enter"});
    ASSERT_TRUE(terminal_->WaitFor("<F1>=Process, <F2>=Clear Screen", seen)) << seen;

    // The title area: reverse colours from column 1 to the frame's right
    // side on each of rows 1-3; column 80 outside the frame stays normal.
    const Cells title = CellsOf(terminal_->ColouredScreen());
    for (int row = 1; row <= 3; ++row) {
        for (int column : {1, 2, 77, 78, 79})
            EXPECT_EQ(ColoursAt(title, row, column), Reverse) << "row " << row << " column " << column;
        EXPECT_EQ(ColoursAt(title, row, 80), Normal) << "row " << row;
    }

    terminal_->SendKeys({"F1"});
    ASSERT_TRUE(terminal_->WaitFor("SCREEN", seen)) << seen;
    terminal_->SendKeys({"Down", "Enter"});
    ASSERT_TRUE(terminal_->WaitFor("<q>=Return to Menu", seen)) << seen;
    ASSERT_TRUE(terminal_->WaitFor("000002     4 - K/R", seen)) << seen;
    // A report line a row: each item's line begins its own row.
    EXPECT_EQ(Row(seen, 1).rfind("12/30/26          ", 0), 0u) << seen;
    EXPECT_EQ(Row(seen, 2).rfind("10:11:12          ", 0), 0u) << seen;
    EXPECT_EQ(Row(seen, 7).rfind("000001     4 - K/R    12/01/26     1000-0000     DEPOSIT OF CASH RECEIPTS", 0), 0u)
        << seen;
    EXPECT_EQ(Row(seen, 8).rfind("000002     4 - K/R    12/02/26     1000-0000     BANK SERVICE CHARGE", 0), 0u) << seen;
    EXPECT_EQ(seen.find(inst_->home()), std::string::npos) << "no host path: " << seen;
    EXPECT_EQ(seen.find("SCRN.TMP"), std::string::npos) << seen;

    // Sideways to the columns past 80.
    terminal_->SendKeys({"Right", "Right"});
    ASSERT_TRUE(terminal_->WaitFor("RECONCILED", seen)) << seen;
    EXPECT_NE(Row(seen, 7).find("3,250.00            3,250.00        N"), std::string::npos) << seen;

    terminal_->SendKeys({"q"});
    ASSERT_TRUE(terminal_->WaitFor("\u25BA   RECONCILIATION LISTING    \u25C4", seen)) << seen;
    EXPECT_NE(seen.find("PROCESSING COMPANY: DEMO - DEMO COMPANY"), std::string::npos) << seen;
}

}  // namespace
