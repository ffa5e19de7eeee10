// F1 of transaction entry, and of reconciliation entry, at one station while
// another station's pass (transaction posting; the distribution purge, which
// may run beside reconciling) holds the company's write lock: LOCK ACTIVE,
// Esc, and "N" to the program's abort question keep the lines on the screen;
// F1 once the pass is over records them whole.
#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "platform/tools/kr-db/dump_format.h"
#include "tests/e2e/posting/posting_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kr::postingtest;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

std::string DebitLine(const std::string& amount) {
    return "<Enter> <Enter> \"01\" <Enter> <Enter> <Enter> \"" + amount + "\" <Enter> <Enter>\n";
}

bool AwaitSignal(const std::string& home, const std::string& name) {
    for (int i = 0; i < 3000; ++i) {
        if (fs::exists(home + "/" + name + ".signal")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Watches the company's files until a pass of another station holds their
// write lock (a transaction of its own is refused with 85); false when none
// came within ten seconds. Its own transactions hold nothing: each is
// aborted at once.
bool AwaitPassRunning(const std::string& company) {
    constexpr int File = 90;
    std::string path = company + "/KRONE" + std::string(1, '\0');
    std::string data;
    if (kr::recman::call(kr::recman::kOpOpen, path, 0, data, File) != 0) return false;
    bool running = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!running && std::chrono::steady_clock::now() < until) {
        std::string key(30, ' ');
        const int status = kr::recman::call(kr::recman::kOpBeginTransaction, key, 0, data, File);
        running = status == 85;
        if (status == 0) kr::recman::call(kr::recman::kOpAbortTransaction, key, 0, data, File);
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::string key(30, ' ');
    kr::recman::call(kr::recman::kOpClose, key, 0, data, File);
    return running;
}

// S2 at its F1 and S1 at its pass side by side: S1 gives PASS_STARTS just
// before the key that starts its pass; once the pass holds the write lock
// the test gives PASS_RUNNING, on which S2 presses F1. The screen S2 shows
// after its answer to the abort question that follows LOCK ACTIVE; empty,
// with the failure reported, when it went otherwise.
std::string ScreenAfterTheQuestion(PostingInstallation& inst, const std::string& s2Keys, const std::string& s1Keys) {
    const int s2 = inst.Start("S2", s2Keys);
    const int s1 = inst.Start("S1", s1Keys);
    const bool starts = AwaitSignal(inst.home(), "PASS_STARTS");
    const bool running = starts && AwaitPassRunning(inst.company());
    std::ofstream(inst.home() + "/PASS_RUNNING.signal") << "\n";
    std::string log1, log2;
    EXPECT_EQ(inst.Finish(s1, "S1", log1), 0) << log1;
    EXPECT_EQ(inst.Finish(s2, "S2", log2), 0) << log2;
    EXPECT_TRUE(running) << "the pass was over before it was seen";
    const std::vector<std::string> screens = Screens(log2);
    const std::size_t asked = IndexOfScreenWith(screens, "LOCK ACTIVE");
    const std::size_t question = IndexOfScreenWith(screens, "Abort without processing entries (Y/N)?",
                                                   asked == std::string::npos ? 0 : asked);
    EXPECT_NE(asked, std::string::npos) << log2;
    EXPECT_NE(question, std::string::npos) << log2;
    if (!running || asked == std::string::npos || question == std::string::npos || question + 1 >= screens.size())
        return "";
    return screens[question + 1];
}

TEST(LockQuestionSession, EntryF1DuringAnotherStationsPostingEscNKeepsTheBatchForF1Afterwards) {
    PostingInstallation inst(testName());
    inst.AddStation("S2");
    std::vector<std::string> batch;
    for (int i = 0; i < 30000; ++i)
        batch.push_back(Transaction(std::to_string(200000 + i), "031524", "01", "BANK DEPOSIT", "10000001", 1));
    inst.Load("KRTRAN", batch);
    ASSERT_EQ(inst.error(), "");

    // S2 has its two lines on the screen before S1 starts the pass, so that
    // its F1 comes while the pass still runs however slowly S2 started.
    const std::string back = ScreenAfterTheQuestion(
        inst,
        "<Down> <Enter>\n" + DebitLine("7") + DebitLine("8") +
            "<Signal ENTERED> <WaitFor PASS_RUNNING> <F1> <Esc> \"N\" <Enter> <WaitFor POSTED> <F1> <Esc> <Esc>",
        "<Down> <Down> <Down> <Enter> <Down> <Down> <Enter> \"POSTLOG\" <WaitFor ENTERED> <Signal PASS_STARTS> <Enter> "
        "<Signal POSTED> <Esc> <Esc> <Esc>");
    // Back on the screen after "N", the two lines still there.
    EXPECT_NE(back.find("000001"), std::string::npos) << back;
    EXPECT_NE(back.find("000002"), std::string::npos) << back;
    EXPECT_NE(back.find("TOTAL DEBITS:       15.00"), std::string::npos) << back;

    // The pass posted what it found; the batch was recorded after it, whole.
    EXPECT_EQ(inst.Dump("KRTRAN"), DumpOf({Transaction("000001", "031524", "01", "BANK DEPOSIT", "10000001", 7),
                                           Transaction("000002", "031524", "01", "BANK DEPOSIT", "10000001", 8)}));
    const std::string recon = inst.Dump("KRRECON");
    EXPECT_EQ(static_cast<std::size_t>(std::count(recon.begin(), recon.end(), '\n')), batch.size());
}

// A bank-book item of account 10000001, verified flag N.
std::string ReconItem(const std::string& doc, const std::string& mmddyy, double book) {
    return Padded(doc, 6) + "4" + mmddyy + "10000001" + Padded("DEPOSIT", 30) + kr::rt::encodeMbfDouble(book) +
           kr::rt::encodeMbfDouble(0) + "N" + std::string(7, ' ');
}

std::string Downs(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "<Down> ";
    return keys;
}

TEST(LockQuestionSession, ReconciliationF1DuringAnotherStationsPurgeEscNKeepsTheLinesForF1Afterwards) {
    PostingInstallation inst(testName());
    inst.AddStation("S2");
    inst.Load("KRONE", {Padded("GLKRDI", 255)});
    inst.Load("KRACCNT", {"10000001" + Padded("OPERATING CASH", 30) + "022924" + kr::rt::encodeMbfDouble(1000) + "   "});
    inst.Load("KRRECON", {ReconItem("000101", "030124", 100), ReconItem("000102", "030524", -20)});
    std::vector<std::string> distributions;
    for (int i = 0; i < 30000; ++i)
        distributions.push_back(
            DistributionOf(Transaction(std::to_string(200000 + i), "031024", "01", "BANK DEPOSIT", "10000001", 1)));
    inst.Load("KRDIST", distributions);
    ASSERT_EQ(inst.error(), "");

    // S2 reconciles account 10000001 up to 03/15/24 and copies the first
    // book amount; S1 runs the distribution to G/L with its purge.
    const std::string back = ScreenAfterTheQuestion(
        inst,
        Downs(6) + "<Enter> <Enter> <Enter> <Down> <Down> \"10000001\" \"031524\" \"N\" <F1> <Enter> "
                   "<Signal LOADED> <WaitFor PASS_RUNNING> <F1> <Esc> \"N\" <Enter> <WaitFor PURGED> <F1> "
                   "<Esc> <Esc> <Esc>",
        "<WaitFor LOADED> " + Downs(5) + "<Enter> " + Downs(6) +
            "<Enter> <Down> <Down> \"@\" <Enter> <Enter> <Enter> \"y\" \"y\" <F1> <Down> <Down> <Enter> \"DIST\" "
            "<Signal PASS_STARTS> <Enter> <Signal PURGED> <Esc> <Esc> <Esc> <Esc>");
    EXPECT_NE(back.find("--- KRRECENT"), std::string::npos) << back;
    EXPECT_NE(back.find("000101"), std::string::npos) << back;
    EXPECT_NE(back.find("000102"), std::string::npos) << back;

    // The purge went through; the copied bank amount was recorded after it.
    const std::string left = inst.Dump("KRDIST");
    EXPECT_EQ(left, "");
    std::vector<std::string> items;
    std::istringstream in(inst.Dump("KRRECON"));
    for (std::string line, record, why; std::getline(in, line);)
        if (kr::tools::unescapeRecord(line, record, why)) items.push_back(record);
    ASSERT_EQ(items.size(), 2u);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(kr::rt::decodeMbfDouble(items[0].substr(59, 8)), 100) << "the copied bank amount of 000101";
    EXPECT_EQ(kr::rt::decodeMbfDouble(items[1].substr(59, 8)), 0);
}

}  // namespace
