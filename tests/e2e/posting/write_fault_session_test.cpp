// Whole sessions of the three batch passes with the disk failing under them:
// the k-th write or sync of the posting program (its log, its database) and
// every one after it fail, for k = 1, 2, ... until the pass gets through all
// of its work. Every run ends through the program's exit without a crash,
// says on the screen that nothing was posted, and leaves the files as they
// were; the first run whose pass gets through posts everything once.
#include "tests/e2e/posting/posting_installation.h"

#include <gtest/gtest.h>

namespace {

using namespace kr::postingtest;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

struct Pass {
    std::string program;
    std::string keys;        // from the menu to the end of the session, whatever way the pass ends
    std::string notDone;     // the screen's message when nothing was done
    std::vector<std::string> files;  // what the pass changes
};

// Runs the pass with the k-th write failing for k = 1, 2, ...; the dumps of
// `pass.files` after the first run that got through come back.
std::vector<std::string> RunUntilThrough(PostingInstallation& inst, const Pass& pass, int error, long& runs) {
    std::vector<std::string> before;
    for (const std::string& f : pass.files) before.push_back(inst.Dump(f));
    const char* errorName = error == ENOSPC ? "ENOSPC" : "EIO";
    for (long k = 1; k <= 200; ++k) {
        std::string log;
        const std::string fault = "KR_WRITE_FAULT=" + std::to_string(k) + ":" + errorName + ":" + pass.program;
        const int status = inst.Finish(inst.KrInstallation::Start("S1", pass.keys, {fault}), "S1", log);
        runs = k;
        EXPECT_EQ(status, 0) << fault << "\n" << log;
        EXPECT_EQ(log.find("Segmentation"), std::string::npos) << fault;
        std::vector<std::string> after;
        for (const std::string& f : pass.files) after.push_back(inst.Dump(f));
        if (after == before) {
            // Rolled back: the screen says so, and the menu came back.
            EXPECT_NE(log.find(pass.notDone), std::string::npos) << fault << "\n" << log;
            EXPECT_NE(log.rfind("--- KRMENU"), std::string::npos) << fault;
            if (::testing::Test::HasFailure()) return after;
            continue;
        }
        // Got through: the faults came after the end of the pass's work.
        EXPECT_EQ(log.find(pass.notDone), std::string::npos) << fault << "\n" << log;
        return after;
    }
    ADD_FAILURE() << "the pass never got through";
    return {};
}

TEST(WriteFaultSession, TransactionPostingWithItsLogOnDisk) {
    for (const int error : {ENOSPC, EIO}) {
        PostingInstallation inst(testName() + (error == ENOSPC ? "_full" : "_io"));
        inst.LoadFixture("KRTRAN");
        ASSERT_EQ(inst.error(), "");
        // Disk output; then Esc in the error window, Enter at the notice (or
        // at the menu, which starts the posting again: Esc at its output
        // choice), Esc to leave.
        const Pass pass{"KRTPOST",
                        "<Down> <Down> <Down> <Enter> <Down> <Down> <Enter> \"FAULT\" <Enter> <Esc> <Enter> <Esc> <Esc>",
                        "*** POSTING NOT COMPLETED - NOTHING WAS POSTED, ALL TRANSACTIONS REMAIN ***",
                        {"KRTRAN", "KRDIST", "KRRECON"}};
        long runs = 0;
        const std::vector<std::string> after = RunUntilThrough(inst, pass, error, runs);
        ASSERT_EQ(after.size(), 3u);
        EXPECT_GT(runs, 10) << "the log's writes and the database's come before the end of the pass";
        EXPECT_EQ(after[0], "");
        std::vector<std::string> dist, recon;
        for (const std::string& t : FixtureRecords("KRTRAN")) {
            dist.push_back(DistributionOf(t));
            recon.push_back(BankBookItemOf(t));
        }
        EXPECT_EQ(after[1], DumpOf(dist));
        EXPECT_EQ(after[2], DumpOf(recon));
    }
}

TEST(WriteFaultSession, InterfacePosting) {
    PostingInstallation inst(testName());
    inst.Recreate("KRONE");
    inst.LoadFixture("KRONE");
    for (const char* f : {"ARKR", "APKR", "PRKR"}) inst.LoadFixture(f);
    ASSERT_EQ(inst.error(), "");
    const Pass pass{"KRPOST", "<Down> <Down> <Down> <Down> <Enter> <End> <Enter> \"12/31/99\" <Enter> <Enter> <Esc>",
                    "NOTHING WAS POSTED", {"KRRECON", "ARKR", "APKR", "KRONE"}};
    long runs = 0;
    const std::vector<std::string> after = RunUntilThrough(inst, pass, ENOSPC, runs);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_GT(runs, 1);
    EXPECT_NE(after[0], "");
}

TEST(WriteFaultSession, PeriodEnd) {
    PostingInstallation inst(testName());
    std::vector<std::string> dist;
    for (const std::string& t : FixtureRecords("KRTRAN")) dist.push_back(DistributionOf(t));
    inst.Load("KRDIST", dist);
    ASSERT_EQ(inst.error(), "");
    const Pass pass{"KRPEND", "<End> <Enter> <Enter> \"12/31/24\" <Enter> <Enter> <Esc> <Esc>", "NOTHING WAS PURGED",
                    {"KRDIST", "KRONE"}};
    long runs = 0;
    const std::vector<std::string> after = RunUntilThrough(inst, pass, EIO, runs);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_GT(runs, 1);
    EXPECT_EQ(after[0], "");
}

}  // namespace
