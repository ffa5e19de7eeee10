// Reconciliation entry sessions from the menu: the items of one cash account
// up to the AS OF date on the page, bank amounts keyed and copied with Enter,
// and F1 replacing exactly the loaded items; verified items left out with
// "N"; Esc with its question; an item changed at another station between the
// load and F1 stops the recording with nothing changed, an item added there
// is left alone.
#include "tests/e2e/recon/recon_installation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

namespace {

using namespace kr::recontest;
namespace fs = std::filesystem;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

const std::string Account = "10000001";
const std::string Other = "20000002";
const std::string ToReconcileBalances = "<Down> <Down> <Down> <Down> <Down> <Down> <Enter> <Enter> ";
const std::string LeaveModule = " <Esc> <Esc> <Esc>";

std::vector<std::string> Items() {
    return {
        Item("000101", '1', "030124", Account, "ACME SUPPLY", -250, 0),
        Item("000301", '3', "030524", Account, "DEPOSIT OF MARCH 5", 300, 0),
        Item("000401", '4', "031024", Account, "SERVICE CHARGE", -15, -15),
        Item("000501", '4', "031524", Account, "THIRTY CHARACTER DESCRIPTION!!", 12.5, 0),
        Item("000102", '1', "040124", Account, "DAY AFTER AS OF", -75, 0),
        Item("000900", '3', "010124", Other, "OTHER ACCOUNT", 99, 0),
    };
}

std::string HandOver8(const std::string& verified) {
    return "key 1\nfield 4 1000\nfield 5 0001\nfield 6 03\nfield 7 31\nfield 8 24\nfield 9 " + verified + "\n";
}

class ReconEntrySession : public ::testing::Test {
protected:
    ReconInstallation inst{testName()};
    void SetUp() override {
        inst.Load("KRRECON", Items());
        ASSERT_EQ(inst.error(), "");
    }
};

TEST_F(ReconEntrySession, LoadsTheAccountUpToTheAsOfDateAndReplacesTheItemsAtF1) {
    inst.HandOver(8, HandOver8("N"));
    std::string log;
    // Enter copies -250 into the first bank field; 290 typed for the deposit.
    ASSERT_EQ(inst.Session(ToReconcileBalances + "<Enter> \"290\" <Down> <F1>" + LeaveModule, log), 0) << log;
    const std::vector<std::string> screens = Screens(log);
    const std::string page = ScreenWith(screens, "--- KRRECENT");
    ASSERT_FALSE(page.empty()) << log;
    EXPECT_EQ(RowOf(page, 1), "                               RECONCILE BALANCES                    PAGE  1");
    EXPECT_EQ(RowOf(page, 3), "DOC NO.  SYS     DATE            DESCRIPTION            BOOK AMT    BANK AMT");
    // The next account, the item after the AS OF date and the verified
    // service charge are not on the page.
    EXPECT_EQ(RowOf(page, 5), "000101 │ A/P │ 03/01/24 │ ACME SUPPLY                │ -250       │");
    EXPECT_EQ(RowOf(page, 6), "000301 │ A/R │ 03/05/24 │ DEPOSIT OF MARCH 5         │ 300        │");
    EXPECT_EQ(RowOf(page, 7), "000501 │ K/R │ 03/15/24 │ THIRTY CHARACTER DESCRIPTIO│ 12.5       │");
    EXPECT_EQ(RowOf(page, 8), "       │     │          │                            │            │");
    EXPECT_EQ(RowOf(page, 25), "            <F1>=Process, <Home>, <End>, <PgUp>, <PgDn>, <Esc>=Abort");
    const std::string keyed = ScreenWith(screens, "│ 290");
    EXPECT_EQ(RowOf(keyed, 5), "000101 │ A/P │ 03/01/24 │ ACME SUPPLY                │ -250       │ -250") << log;
    std::vector<std::string> expected = Items();
    expected[0] = Item("000101", '1', "030124", Account, "ACME SUPPLY", -250, -250);
    expected[1] = Item("000301", '3', "030524", Account, "DEPOSIT OF MARCH 5", 300, 290);
    // The 30-character description comes back whole; a blank bank field is 0.
    EXPECT_EQ(inst.Dump("KRRECON"), DumpLines(expected));
    EXPECT_NE(log.find("--- KRMENU"), std::string::npos);
}

TEST_F(ReconEntrySession, WithPreviouslyVerifiedEveryItemUpToTheAsOfDateIsShown) {
    inst.HandOver(8, HandOver8("Y"));
    std::string log;
    // The third line is the verified service charge: its bank field is
    // overwritten, typing all 11 places moves to the next line.
    ASSERT_EQ(inst.Session(ToReconcileBalances + "<Down> <Down> \"-0000015.00\" \"7\" <F1>" + LeaveModule, log), 0) << log;
    const std::string page = ScreenWith(Screens(log), "--- KRRECENT");
    EXPECT_EQ(RowOf(page, 7), "000401 │ K/R │ 03/10/24 │ SERVICE CHARGE             │ -15        │ -15");
    std::vector<std::string> expected = Items();
    expected[3] = Item("000501", '4', "031524", Account, "THIRTY CHARACTER DESCRIPTION!!", 12.5, 7);
    EXPECT_EQ(inst.Dump("KRRECON"), DumpLines(expected)) << log;
}

TEST_F(ReconEntrySession, EscAfterTypingAsksAndYesLeavesTheItemsAsTheyWere) {
    inst.HandOver(8, HandOver8("N"));
    std::string log;
    ASSERT_EQ(inst.Session(ToReconcileBalances + "\"1\" <Esc> \"N\" <Enter> <Esc> \"Y\" <Enter>" + LeaveModule, log), 0) << log;
    EXPECT_NE(log.find("Abort without processing entries (Y/N)?"), std::string::npos) << log;
    EXPECT_EQ(inst.Dump("KRRECON"), DumpLines(Items()));
}

// The session waits at the entry page while the test changes KRRECON as
// another station would, then goes on with F1.
class ReconEntryConflict : public ReconEntrySession {
protected:
    void WhileLoaded(const std::function<void()>& change) {
        std::thread other([&] {
            const fs::path loaded = fs::path(inst.home()) / "LOADED.signal";
            for (int i = 0; i < 2000 && !fs::exists(loaded); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            change();
            std::ofstream(fs::path(inst.home()) / "CHANGED.signal") << "";
        });
        inst.HandOver(8, HandOver8("N"));
        ASSERT_EQ(inst.Session(ToReconcileBalances + "<Enter> <Signal LOADED> <WaitFor CHANGED> <F1> <Enter>" + LeaveModule,
                               log),
                  0)
            << log;
        other.join();
    }
    std::string log;
};

TEST_F(ReconEntryConflict, AnItemChangedAfterTheLoadStopsTheRecordingWithNothingChanged) {
    std::vector<std::string> changed = Items();
    changed[1] = Item("000301", '3', "030524", Account, "DEPOSIT OF MARCH 5", 310, 0);
    WhileLoaded([&] { EXPECT_EQ(inst.ReplaceItem("000301", changed[1]), 0); });
    EXPECT_NE(log.find("UPDATE CONFLICT - Pass Aborted, Nothing Changed"), std::string::npos) << log;
    EXPECT_EQ(inst.Dump("KRRECON"), DumpLines(changed));
}

TEST_F(ReconEntryConflict, AnItemAddedAfterTheLoadIsLeftAlone) {
    std::vector<std::string> more = Items();
    more.push_back(Item("000302", '3', "030624", Account, "LATE DEPOSIT", 40, 0));
    WhileLoaded([&] { inst.Load("KRRECON", {more.back()}); });
    EXPECT_EQ(log.find("UPDATE CONFLICT"), std::string::npos) << log;
    more[0] = Item("000101", '1', "030124", Account, "ACME SUPPLY", -250, -250);
    EXPECT_EQ(inst.Dump("KRRECON"), DumpLines(more));
}

}  // namespace
