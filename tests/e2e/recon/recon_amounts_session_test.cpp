// Reconciliation sessions of amounts as the user keys them: bank amounts
// with a comma or a letter refused key by key, Enter taking a book amount
// wider than its field with every stored byte, and those items cleared by
// the reconciliation report's posting afterwards.
#include "tests/e2e/recon/recon_installation.h"

#include <gtest/gtest.h>

namespace {

using namespace kr::recontest;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

const std::string Account = "10000001";
const std::string ToReconcileBalances = "<Down> <Down> <Down> <Down> <Down> <Down> <Enter> <Enter> ";
const std::string ToPrintAndPost = "<Down> <Down> <Down> <Down> <Down> <Down> <Enter> <Down> <Enter> ";
const std::string ToDisk = "<Down> <Down> <Enter> \"RECON\" <Enter> ";
const std::string LeaveModule = " <Esc> <Esc> <Esc>";

std::vector<std::string> Items() {
    return {
        Item("000101", '1', "030124", Account, "LARGE PAYMENT", -10000000.01, 0),
        Item("000102", '3', "030224", Account, "LARGE DEPOSIT", 10000000.01, 0),
        Item("000103", '3', "030324", Account, "DEPOSIT", 1300, 0),
        Item("000104", '3', "030424", Account, "SMALL DEPOSIT", 200, 0),
    };
}

class ReconAmountsSession : public ::testing::Test {
protected:
    ReconInstallation inst{testName()};
    void SetUp() override {
        inst.Load("KRRECON", Items());
        inst.Load("KRACCNT", {CashAccount(Account, "  FIRST NATIONAL CHECKING", "022924", 0)});
        ASSERT_EQ(inst.error(), "");
    }
};

TEST_F(ReconAmountsSession, KeyedAmountsAreStoredAsMeantAndLargeItemsClear) {
    inst.HandOver(8, "key 1\nfield 4 1000\nfield 5 0001\nfield 6 03\nfield 7 31\nfield 8 24\nfield 9 N\n");
    std::string log;
    // Enter twice copies the large amounts; the comma of "1,300.00" and the
    // letter O of "2O0" are refused as they are typed.
    ASSERT_EQ(inst.Session(ToReconcileBalances + "<Enter> <Enter> \"1,300.00\" <Enter> \"2O0\" <Enter> <F1>" +
                               LeaveModule,
                           log),
              0)
        << log;
    EXPECT_NE(log.find("NOT A NUMBER"), std::string::npos) << log;
    const std::string copied = ScreenWith(Screens(log), "│ 1300.00");
    EXPECT_EQ(RowOf(copied, 5), "000101 │ A/P │ 03/01/24 │ LARGE PAYMENT              │ -10000000.0│ -10000000.0")
        << "the field shows what fits";
    EXPECT_EQ(inst.Dump("KRRECON"),
              DumpLines({Item("000101", '1', "030124", Account, "LARGE PAYMENT", -10000000.01, -10000000.01),
                         Item("000102", '3', "030224", Account, "LARGE DEPOSIT", 10000000.01, 10000000.01),
                         Item("000103", '3', "030324", Account, "DEPOSIT", 1300, 1300),
                         Item("000104", '3', "030424", Account, "SMALL DEPOSIT", 200, 20)}))
        << log;

    // In balance at 1320.00 (books 1500.00, the small deposit 180.00
    // outstanding): the three items whose bank amount is their book amount
    // are cleared and gone.
    inst.HandOver(6, "field 4 1000\nfield 5 0001\nfield 6 03\nfield 7 31\nfield 8 24\nfield 9 1320\nnumber 9 1320\n"
                     "field 10 03\nfield 11 29\nfield 12 24\nfield 13 Y\n");
    ASSERT_EQ(inst.Session(ToPrintAndPost + ToDisk + LeaveModule, log), 0) << log;
    EXPECT_EQ(inst.Dump("KRRECON"), DumpLines({Item("000104", '3', "030424", Account, "SMALL DEPOSIT", 200, 20, 'Y')}))
        << log;
    EXPECT_EQ(inst.Dump("KRACCNT"), DumpLines({CashAccount(Account, "  FIRST NATIONAL CHECKING", "033124", 1500)}));
}

TEST_F(ReconAmountsSession, TypingInACopiedFieldStoresWhatIsTyped) {
    inst.HandOver(8, "key 1\nfield 4 1000\nfield 5 0001\nfield 6 03\nfield 7 31\nfield 8 24\nfield 9 N\n");
    std::string log;
    // Enter copies the large payment; back on its line the user types over
    // the copy: the field holds the user's amount, not the book's.
    ASSERT_EQ(inst.Session(ToReconcileBalances + "<Enter> <Up> \"-5\" <F1>" + LeaveModule, log), 0) << log;
    std::vector<std::string> expected = Items();
    expected[0] = Item("000101", '1', "030124", Account, "LARGE PAYMENT", -10000000.01, -5);
    EXPECT_EQ(inst.Dump("KRRECON"), DumpLines(expected)) << log;
}

}  // namespace
