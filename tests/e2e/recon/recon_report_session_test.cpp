// Reconciliation report sessions from the menu: the report of one cash
// account on disk against its golden file, posted when book and bank agree
// (cleared items deleted, the others marked, the cash account's date and
// balance stored) and not posted when they differ by a cent; an account
// without a cash-account record gets one.
#include "tests/e2e/recon/recon_installation.h"

#include <gtest/gtest.h>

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
    std::string report() const { return ReadBytes(inst.work() + "/RECON.OUT"); }
};

TEST_F(ReconReportSession, InBalanceTheReportPrintsAndPosts) {
    inst.HandOver(6, HandOver6("1027.50", "Y"));
    std::string log;
    ASSERT_EQ(inst.Session(ToPrintAndPost + ToDisk + LeaveModule, log), 0) << log;
    const std::string golden = ReadBytes(std::string(KR_SOURCE_DIR) + "/tests/e2e/recon/reconciliation_report.golden");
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

}  // namespace
