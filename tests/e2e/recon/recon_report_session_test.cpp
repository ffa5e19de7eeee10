// Reconciliation report sessions from the menu: the report of one cash
// account on disk against its golden file, posted when book and bank agree
// (cleared items deleted, the others marked, the cash account's date and
// balance stored) and not posted when they differ by a cent; an account
// without a cash-account record gets one.
#include "tests/e2e/recon/recon_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using namespace kr::recontest;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

const std::string Account = "10000001";
const std::string ToPrintAndPost = "<Down> <Down> <Down> <Down> <Down> <Down> <Enter> <Down> <Enter> ";
// Disk output named RECON, then the viewer's screen is left by the shell.
const std::string ToDisk = "<Down> <Down> <Enter> \"RECON\" <Enter> ";
const std::string LeaveModule = " <Esc> <Esc> <Esc>";

std::vector<std::string> Items() {
    return {
        Item("000101", '1', "030124", Account, "ACME SUPPLY", -200, 0),
        Item("000102", '1', "030224", Account, "BETA PARTS", -150, -150),
        Item("000201", '2', "030824", Account, "J SMITH PAYROLL", -500, -500),
        Item("000301", '3', "030524", Account, "DEPOSIT OF MARCH 5", 300, 290),
        Item("000302", '3', "030624", Account, "DEPOSIT OF MARCH 6", 400, 400),
        Item("000401", '4', "031024", Account, "SERVICE CHARGE", -12.5, -12.5),
        Item("000103", '1', "040224", Account, "AFTER THE RECONCILIATION", -75, 0),
        Item("000900", '3', "010124", "20000002", "OTHER ACCOUNT", 99, 0),
    };
}

std::string HandOver6(const std::string& balance, const std::string& post) {
    return "field 4 1000\nfield 5 0001\nfield 6 03\nfield 7 31\nfield 8 24\nfield 9 " + balance + "\nnumber 9 " +
           balance + "\nfield 10 03\nfield 11 29\nfield 12 24\nfield 13 " + post + "\n";
}

class ReconReportSession : public ::testing::Test {
protected:
    ReconInstallation inst{testName()};
    void SetUp() override {
        inst.Load("KRRECON", Items());
        inst.Load("KRACCNT", {CashAccount(Account, "  FIRST NATIONAL CHECKING", "022924", 1000)});
        ASSERT_EQ(inst.error(), "");
    }
    std::string report() const { return ReadFile(inst.work() + "/RECON.OUT"); }
};

TEST_F(ReconReportSession, InBalanceTheReportPrintsAndPosts) {
    inst.HandOver(6, HandOver6("1027.50", "Y"));
    std::string log;
    ASSERT_EQ(inst.Session(ToPrintAndPost + ToDisk + LeaveModule, log), 0) << log;
    const std::string golden = ReadFile(std::string(KR_SOURCE_DIR) + "/tests/e2e/recon/reconciliation_report.golden");
    EXPECT_EQ(report(), golden) << log;
    EXPECT_NE(log.find("--- SXVIEW C:\\SUITE\\WORK001\\RECON.OUT ---"), std::string::npos) << log;

    // Cleared items are gone, the outstanding ones carried; the later item
    // and the other account's are as they were.
    const std::vector<std::string> items = Items();
    EXPECT_EQ(inst.Dump("KRRECON"),
              DumpLines({Item("000101", '1', "030124", Account, "ACME SUPPLY", -200, 0, 'Y'),
                         Item("000301", '3', "030524", Account, "DEPOSIT OF MARCH 5", 300, 290, 'Y'), items[6],
                         items[7]}));
    EXPECT_EQ(inst.Dump("KRACCNT"), DumpLines({CashAccount(Account, "  FIRST NATIONAL CHECKING", "033124", 837.5)}));
}

TEST_F(ReconReportSession, ACentApartNothingIsPosted) {
    inst.HandOver(6, HandOver6("1027.51", "Y"));
    std::string log;
    ASSERT_EQ(inst.Session(ToPrintAndPost + ToDisk + LeaveModule, log), 0) << log;
    EXPECT_NE(report().find("Reconciled Balance at 03/31/24" + std::string(37, ' ') + "     837.51\r\n"),
              std::string::npos)
        << report();
    EXPECT_EQ(log.find("POSTING RECONCILIATION RECORDS"), std::string::npos);
    EXPECT_EQ(inst.Dump("KRRECON"), DumpLines(Items()));
    EXPECT_EQ(inst.Dump("KRACCNT"), DumpLines({CashAccount(Account, "  FIRST NATIONAL CHECKING", "022924", 1000)}));
}

TEST_F(ReconReportSession, AnAccountWithoutItemsOrRecordGetsOneAndPostsItsBalance) {
    // Account 3000-0003 has neither: the report is the two balances.
    inst.HandOver(6, "field 4 3000\nfield 5 0003\nfield 6 03\nfield 7 31\nfield 8 24\nfield 9 0\nfield 10 03\n"
                     "field 11 29\nfield 12 24\nfield 13 Y\n");
    std::string log;
    ASSERT_EQ(inst.Session(ToPrintAndPost + ToDisk + LeaveModule, log), 0) << log;
    EXPECT_NE(report().find("3000-0003  "), std::string::npos) << report();
    EXPECT_EQ(inst.Dump("KRACCNT"),
              DumpLines({CashAccount(Account, "  FIRST NATIONAL CHECKING", "022924", 1000),
                         CashAccount("30000003", "", "033124", 0)}));
}

TEST_F(ReconReportSession, LongGroupsGoOnOnNewPagesWithTheirHeadingAndEveryPageEndsAtItsLength) {
    std::vector<std::string> items;
    for (int i = 0; i < 14; ++i)
        items.push_back(Item("0002" + std::to_string(10 + i), '1', "030124", Account, "CHECK", -10, 0));
    items.push_back(Item("000390", '3', "030524", Account, "DEPOSIT", 50, 40));
    inst.Load("KRRECON", items);
    inst.HandOver(6, HandOver6("1000", "N") + "pagelength 20\n");
    std::string log;
    ASSERT_EQ(inst.Session(ToPrintAndPost + ToDisk + LeaveModule, log), 0) << log;
    std::vector<std::string> lines;
    const std::string text = report();
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size() % 20, 0u) << text;
    // Every page is 20 lines long and ends with the footnote line and an
    // empty one; the footnote stands from the page of the first marked item.
    std::size_t firstMarkedPage = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i].back() == '*' && firstMarkedPage == lines.size()) firstMarkedPage = i / 20;
    ASSERT_LT(firstMarkedPage, lines.size() / 20) << text;
    for (std::size_t page = 0; page * 20 < lines.size(); ++page) {
        const std::string number = std::to_string(page + 1);
        EXPECT_NE(lines[page * 20].find("PAGE " + std::string(3 - number.size(), ' ') + number), std::string::npos)
            << text;
        EXPECT_EQ(lines[page * 20 + 18], page < firstMarkedPage ? "" : "* = Bank vs. Book Transactions do not Agree")
            << text;
        EXPECT_EQ(lines[page * 20 + 19], "") << text;
    }
    // The A/P group goes on over several pages, its heading on each.
    const auto vendorHeadings =
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("VENDOR") != std::string::npos; });
    EXPECT_GE(vendorHeadings, 3) << text;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  LESS: Outstanding Checks"), 1) << text;
    EXPECT_EQ(inst.Dump("KRACCNT"), DumpLines({CashAccount(Account, "  FIRST NATIONAL CHECKING", "022924", 1000)}));
}

}  // namespace
