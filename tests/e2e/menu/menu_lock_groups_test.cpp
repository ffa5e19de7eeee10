// Lock groups between two real stations: station S1 goes through its menu
// into an item of a lock group and stays there; station S2, through its own
// menu, chooses every item of the lock groups in turn. A conflicting item is
// refused with the holder's name and does not start; the others start. Once
// S1 has left the program, and once S1's session was killed inside it, the
// refused items start too, and a stale holder record names nobody; a station
// whose choice was refused holds no token while its notice waits.
#include "tests/e2e/menu/menu_installation.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

using kr::menutest::MenuInstallation;

namespace {

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// An item of a lock group: its text, its group's own token and conflicting
// tokens, its program, the keys that choose it from anywhere in the main
// group and the keys that go back there from its group.
struct LockedItem {
    std::string text;
    int token;
    std::vector<int> conflicts;
    std::string program;
    std::string choose;
    std::string back;
};

const std::string Down5 = "<Down> <Down> <Down> <Down> <Down> ";

const std::vector<LockedItem>& Items() {
    static const std::vector<LockedItem> items = {
        {"CORRECT TRANSACTIONS", 132, {134, 136}, "KRRPTMNT", "<Home> <Down> <Down> <Enter> ", ""},
        {"TRANSACTION POSTING", 132, {134, 136}, "KRTPOST", "<Home> <Down> <Down> <Down> <Enter> ", ""},
        {"INTERFACE POSTING", 132, {134, 136}, "KRPOST", "<Home> <Down> <Down> <Down> <Down> <Enter> ", ""},
        {"PERIOD END", 136, {130, 132, 134}, "KRPEND", "<End> <Enter> ", ""},
        {"DISTRIBUTION TO G/L", 130, {}, "KRRPTMNT", "<Home> " + Down5 + "<Enter> <End> <Enter> ", "<Esc> "},
        {"RECONCILE BALANCES", 134, {132, 136}, "KRRPTMNT", "<Home> " + Down5 + "<Down> <Enter> <Home> <Enter> ", "<Esc> "},
        {"PRINT & POST RECONCIL.", 134, {132, 136}, "KRRPTMNT", "<Home> " + Down5 + "<Down> <Enter> <End> <Enter> ", "<Esc> "},
    };
    return items;
}

// Whether `chosen` must be refused while another station runs `held`.
bool Conflicts(const LockedItem& held, const LockedItem& chosen) {
    return chosen.token == held.token ||
           std::find(chosen.conflicts.begin(), chosen.conflicts.end(), held.token) != chosen.conflicts.end();
}

std::string Denied(const LockedItem& held, const std::string& holder) {
    return "ACCESS DENIED - " + held.text + " is currently in use by user " + holder;
}

class LockGroupStations : public ::testing::TestWithParam<std::size_t> {
protected:
    LockGroupStations() : inst("locks" + std::to_string(GetParam())) {
        inst.AddStation("S2");
        for (const char* program : {"KRRPTMNT", "KRTPOST", "KRPOST", "KRPEND"})
            inst.Install(std::string(KR_BIN_DIR) + "/" + program, program);
    }

    // One session of S2, after the signal `after`: it chooses `chosen`,
    // leaves the program at once when it starts (each of them leaves with Esc
    // at its first screen) or takes the refusal with Enter, gives the signal
    // `done` and leaves the module. Whether the item was refused, with the
    // notice seen.
    void ExpectS2(const std::string& after, const LockedItem& chosen, bool refused, const std::string& notice,
                  const std::string& done) {
        const std::string keys = "<WaitFor " + after + "> " + chosen.choose + (refused ? "<Enter> " : "<Esc> ") +
                                 chosen.back + "<Signal " + done + "> <Esc>";
        std::string log;
        ASSERT_EQ(inst.Finish(inst.StartStation("S2", keys), "S2", log), 0) << log;
        const bool started = log.find("--- " + chosen.program + " wait") != std::string::npos;
        EXPECT_EQ(started, !refused) << chosen.text << "\n" << log;
        EXPECT_EQ(log.find(notice) != std::string::npos, refused) << chosen.text << "\n" << log;
    }

    MenuInstallation inst;
};

TEST_P(LockGroupStations, ConflictingItemsRefusedWhileInsideAllowedAfterLeavingAndAfterAKill) {
    ASSERT_EQ(inst.error(), "");
    const LockedItem& held = Items()[GetParam()];
    const std::string notice = Denied(held, "USER1.001");
    const std::size_t last = Items().size() - 1;

    // S1 inside the held item while S2 tries each item; then S1 leaves it.
    const int s1 = inst.StartStation("S1", held.choose + "<Signal IN> <WaitFor TRIED" + std::to_string(last) +
                                               "> <Esc> <Signal OUT> <WaitFor AFTER" + std::to_string(last) + "> " +
                                               held.back + "<Esc>");
    for (std::size_t i = 0; i < Items().size(); ++i)
        ExpectS2("IN", Items()[i], Conflicts(held, Items()[i]), notice, "TRIED" + std::to_string(i));
    for (std::size_t i = 0; i < Items().size(); ++i)
        ExpectS2("OUT", Items()[i], false, notice, "AFTER" + std::to_string(i));
    std::string log1;
    ASSERT_EQ(inst.Finish(s1, "S1", log1), 0) << log1;
    EXPECT_NE(log1.find("--- " + held.program + " wait"), std::string::npos) << log1;

    // S1 inside again, and its session killed there: nothing is refused.
    const int again = inst.StartStation("S1", held.choose + "<Signal INSIDE> <WaitFor NEVER>");
    ASSERT_TRUE(inst.AwaitSignal("INSIDE"));
    ::kill(again, SIGKILL);
    std::string killed;
    EXPECT_EQ(inst.Finish(again, "S1", killed), 128 + SIGKILL);
    for (std::size_t i = 0; i < Items().size(); ++i)
        if (Conflicts(held, Items()[i])) ExpectS2("INSIDE", Items()[i], false, notice, "KILLED" + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(EveryItem, LockGroupStations, ::testing::Range<std::size_t>(0, 7));

// After S1's session was killed inside transaction posting, S2 takes the
// token; S1, started again, is refused with S2's name, not its own stale one.
TEST(LockGroupHolder, StaleHolderRecordOfAKilledSessionNamesNobody) {
    MenuInstallation inst(testName());
    inst.AddStation("S2");
    inst.Install(std::string(KR_BIN_DIR) + "/KRTPOST", "KRTPOST");
    ASSERT_EQ(inst.error(), "");
    const LockedItem& posting = Items()[1];
    const int dead = inst.StartStation("S1", posting.choose + "<Signal DEAD> <WaitFor NEVER>");
    ASSERT_TRUE(inst.AwaitSignal("DEAD"));
    ::kill(dead, SIGKILL);
    std::string log;
    inst.Finish(dead, "S1", log);

    const int s2 = inst.StartStation("S2", posting.choose + "<Signal S2IN> <WaitFor S1TRIED> <Esc> <Esc>");
    const int s1 = inst.StartStation("S1", "<WaitFor S2IN> " + posting.choose + "<Enter> <Signal S1TRIED> <Esc>");
    std::string log1, log2;
    ASSERT_EQ(inst.Finish(s1, "S1", log1), 0) << log1;
    ASSERT_EQ(inst.Finish(s2, "S2", log2), 0) << log2;
    EXPECT_NE(log1.find(Denied(posting, "USER2.002")), std::string::npos) << log1;
    EXPECT_EQ(log1.find("USER1.001"), std::string::npos) << log1;
    EXPECT_EQ(log1.find("--- KRTPOST wait"), std::string::npos) << log1;
    EXPECT_NE(log2.find("--- KRTPOST wait"), std::string::npos) << log2;
}

// While S2's refusal of period end is on its screen, the token of group 1
// that S2 took on the way is free again: S3 starts the distribution to G/L.
TEST(LockGroupHolder, ARefusedStationHoldsNoTokenWhileItsNoticeWaits) {
    MenuInstallation inst(testName());
    inst.AddStation("S2");
    inst.AddStation("S3");
    for (const char* program : {"KRRPTMNT", "KRTPOST"}) inst.Install(std::string(KR_BIN_DIR) + "/" + program, program);
    ASSERT_EQ(inst.error(), "");
    const LockedItem& posting = Items()[1];
    const LockedItem& periodEnd = Items()[3];
    const LockedItem& distribution = Items()[4];
    const int s1 = inst.StartStation("S1", posting.choose + "<Signal S1IN> <WaitFor S2DONE> <Esc> <Esc>");
    const int s2 = inst.StartStation("S2", "<WaitFor S1IN> " + periodEnd.choose +
                                               "<Signal NOTICE> <WaitFor S3DONE> <Enter> <Signal S2DONE> <Esc>");
    const int s3 = inst.StartStation("S3", "<WaitFor NOTICE> " + distribution.choose + "<Esc> " + distribution.back +
                                               "<Signal S3DONE> <Esc>");
    std::string log1, log2, log3;
    ASSERT_EQ(inst.Finish(s3, "S3", log3), 0) << log3;
    ASSERT_EQ(inst.Finish(s2, "S2", log2), 0) << log2;
    ASSERT_EQ(inst.Finish(s1, "S1", log1), 0) << log1;
    EXPECT_NE(log2.find(Denied(posting, "USER1.001")), std::string::npos) << log2;
    EXPECT_EQ(log3.find("ACCESS DENIED"), std::string::npos) << log3;
    EXPECT_NE(log3.find("--- KRRPTMNT wait"), std::string::npos) << log3;
}

}  // namespace
