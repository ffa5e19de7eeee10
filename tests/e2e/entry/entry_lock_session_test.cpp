// Recording while another station holds the numbering record "R1" with a
// no-wait lock (here the test itself holds it): the automatic retries ride out
// a short lock; a lock that stays brings up LOCK ACTIVE, where Enter retries
// and Esc with "Y" to the abort question leaves with nothing in KRTRAN and
// the batch kept in the work file.
#include "tests/e2e/entry/entry_session_fixture.h"

namespace {

using namespace kr::entrytest;

constexpr int HolderFile = 91;

// Another station's handle on KRONE holding "R1" locked until release().
class NumberingHeld {
public:
    explicit NumberingHeld(const fs::path& company) {
        std::string path = (company / "KRONE").string() + std::string(1, '\0');
        std::string data;
        EXPECT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, HolderFile), 0);
        std::string key = padded("R1", 30);
        EXPECT_EQ(kr::recman::call(kr::recman::kOpGetEqual + kr::recman::kLockBias, key, 0, data, HolderFile), 0);
        kr::recman::dropKeptReads();
        held_ = true;
    }
    ~NumberingHeld() { release(); }
    void release() {
        if (!held_) return;
        std::string key(30, ' ');
        std::string data;
        kr::recman::call(kr::recman::kOpClose, key, 0, data, HolderFile);
        held_ = false;
    }

private:
    bool held_ = false;
};

constexpr std::string_view LockActiveRow =
    "LOCK ACTIVE                                 <Enter>=Retry,   <Esc>=Abort/Exit";

const std::string Deposit = workLine("000100", "031524", "01", "BANK DEPOSIT", "10000001", "10", "");
const std::string Check = workLine("000101", "031524", "03", "CHECK", "30000003", "", "4");

TEST_F(EntrySession, LockActiveEnterRetriesEscLeavesWithTheBatchInTheWorkFile) {
    NumberingHeld other(company);
    std::string keys = "<Enter>\n" + typedLine("01", "10", "") + typedLine("03", "", "4");
    keys += "<F1> <Enter> <Esc> \"Y\" <Enter>\n";         // asked, retried, asked again, dropped
    keys += "<Signal BACK> <WaitFor CHECKED> <Enter>\n";  // on the menu, then entry again
    keys += "<Signal AGAIN> <WaitFor CHECKED_AGAIN> <Esc> <Esc>";
    const std::string logPath = (home / "screen.log").string();
    const pid_t pid = start("S1", keys, logPath);

    ASSERT_TRUE(awaitSignal("BACK")) << readText(logPath);
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), "") << "no line recorded";
    EXPECT_EQ(numberingDump(), dumpOf({numbering(100)}));
    std::vector<std::string> expected(17, std::string(82, ' '));
    expected[0] = Deposit;
    expected[1] = Check;
    EXPECT_EQ(workRecords(), expected) << "page 1 of the batch kept in KRTRAN.TMP";
    giveSignal("CHECKED");

    // Entry started again begins a new batch on a blank page 1; the work
    // file is not read back, and still holds the dropped batch.
    ASSERT_TRUE(awaitSignal("AGAIN")) << readText(logPath);
    EXPECT_EQ(workRecords(), expected);
    giveSignal("CHECKED_AGAIN");
    ASSERT_EQ(finish(pid), 0);
    const std::string log = readText(logPath);

    EXPECT_EQ(screensWith(log, LockActiveRow), 2) << "asked after the automatic retries, and again after Enter" << log;
    EXPECT_NE(log.find("--- KRMENU", log.rfind(LockActiveRow)), std::string::npos) << "Esc left for the menu" << log;
    std::string again;
    for (const std::string& s : screens(log))
        if (s.rfind("--- KRTRNENT", 0) == 0) again = s;
    EXPECT_NE(again.find("TOTAL DEBITS:        0.00"), std::string::npos) << again;
    EXPECT_EQ(again.find("000100"), std::string::npos) << again;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}), "");
}

TEST_F(EntrySession, AutomaticRetriesRideOutAShortLock) {
    NumberingHeld other(company);
    const std::string keys = "<Enter>\n" + typedLine("01", "10", "") + "<Signal AT_F1> <F1> <Esc> <Esc>";
    const std::string logPath = (home / "screen.log").string();
    // 255 retries of 100 passes of 100 microseconds: about 2.5 seconds.
    const pid_t pid = start("S1", keys, logPath, 100);
    ASSERT_TRUE(awaitSignal("AT_F1")) << readText(logPath);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.release();
    ASSERT_EQ(finish(pid), 0) << readText(logPath);
    EXPECT_EQ(readText(logPath).find("LOCK ACTIVE"), std::string::npos);
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 10)}));
    EXPECT_EQ(numberingDump(), dumpOf({numbering(101)}));
}

TEST_F(EntrySession, EnterAtLockActiveRecordsOnceTheLockIsGone) {
    NumberingHeld other(company);
    std::string keys = "<Enter>\n" + typedLine("01", "10", "") + typedLine("03", "", "4");
    keys += "<F1> <Signal ASKED> <WaitFor RELEASED> <Enter> <Esc> <Esc>";
    const std::string logPath = (home / "screen.log").string();
    const pid_t pid = start("S1", keys, logPath);
    ASSERT_TRUE(awaitSignal("ASKED")) << readText(logPath);
    other.release();
    giveSignal("RELEASED");
    ASSERT_EQ(finish(pid), 0);
    const std::string log = readText(logPath);
    EXPECT_EQ(screensWith(log, LockActiveRow), 1) << log;
    EXPECT_EQ(krdb({"dump", company.string(), "KRTRAN"}),
              dumpOf({transaction("000100", "031524", "01", "BANK DEPOSIT", "10000001", 10),
                      transaction("000101", "031524", "03", "CHECK", "30000003", -4)}));
    EXPECT_EQ(numberingDump(), dumpOf({numbering(102)}));
}

}  // namespace
