// Whole sessions of transaction posting started from the menu through kr: a
// batch entered in transaction entry and posted with the log on disk and on
// the screen (each shown by the viewer through the shell, then the menu at
// the same item), the log on a printer routed to a spool file and to a print
// command, nothing to post, a refused insert that posts nothing, and a batch
// recorded at another station while the pass runs.
#include "tests/e2e/posting/posting_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace kr::postingtest;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// A line of transaction entry typed with Enter through the number, date,
// description and account fields.
std::string debitLine(const std::string& type, const std::string& amount) {
    return "<Enter> <Enter> \"" + type + "\" <Enter> <Enter> <Enter> \"" + amount + "\" <Enter> <Enter>\n";
}
std::string creditLine(const std::string& type, const std::string& amount) {
    return "<Enter> <Enter> \"" + type + "\" <Enter> <Enter> <Enter> <Enter> \"" + amount + "\" <Enter>\n";
}

int filesUnder(const std::string& dir) {
    int n = 0;
    if (fs::exists(dir))
        for (const auto& e : fs::recursive_directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

const std::string PostingItem = "►     TRANSACTION POSTING     ◄";
const std::string ViewedDisk = "--- SXVIEW C:\\SUITE\\WORK001\\POSTLOG.OUT ---";
const std::string ViewedScreen = "--- SXVIEW C:\\SUITE\\WORK001\\SCRN.TMP ---";

// The log lines of the fixture batch (install/fixtures/posting/KRTRAN.txt).
const std::vector<std::string>& fixtureLogLines() {
    static const std::vector<std::string> lines = {
        "001001 03/15/24 DP DEPOSIT OF CASH SALES MA 1000-0001     2,500.00",
        "001001 03/15/24 SL DEPOSIT OF CASH SALES MA 4000-0001                  2,500.00",
        "001002 03/15/24 CK CHEQUE TO PETTY CASH     1000-0001                    150.00",
        "001002 03/15/24 PC CHEQUE TO PETTY CASH     1050-0001       150.00",
        "001003 03/16/24 AJ BANK CHARGE ADJUSTMENT   1000-0001         0.00",
        "                                                      ------------ ------------",
        "                              << TOTALS >>                2,650.00     2,650.00",
        "                                                      ============ ============",
    };
    return lines;
}

// The report's lines, each ended by CR LF, in this order in `text`.
void expectLinesInOrder(const std::string& text, const std::vector<std::string>& lines, const std::string& end) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = text.find("\n" + line + end, at);
        ASSERT_NE(found, std::string::npos) << "missing [" << line << "] in\n" << text;
        at = found + 1;
    }
}

TEST(TransactionPostingSession, BatchEnteredThenPostedWithTheLogOnDiskThenOnTheScreen) {
    PostingInstallation inst(testName());
    ASSERT_EQ(inst.error(), "");
    std::string keys = "<Down> <Enter>\n" + debitLine("01", "100") + creditLine("02", "5.5") + "<F1> <Esc>\n";
    keys += "<Down> <Down> <Enter> <Down> <Down> <Enter> \"POSTLOG\" <Enter>\n";  // disk
    keys += "<Up> <Up> <Enter>\n" + debitLine("01", "20.25") + "<F1> <Esc>\n";
    keys += "<Down> <Down> <Enter> <Down> <Enter>\n";  // screen
    keys += "<Esc>";
    std::string log;
    ASSERT_EQ(inst.Session(keys, log), 0) << log;
    const std::vector<std::string> screens = Screens(log);

    // The disk log: shown by the viewer, then the menu on the same item.
    const std::size_t disk = IndexOfScreenWith(screens, ViewedDisk);
    ASSERT_NE(disk, std::string::npos) << log;
    const std::vector<std::string> first = {
        "000001 03/15/24 01 BANK DEPOSIT             1000-0001       100.00",
        "000002 03/15/24 02 SERVICE CHARGE           2000-0002                      5.50",
        "                                                      ------------ ------------",
        "                              << TOTALS >>                  100.00         5.50",
        "                                                      ============ ============"};
    expectLinesInOrder(screens[disk], first, "\n");
    ASSERT_LT(disk + 1, screens.size());
    EXPECT_NE(screens[disk + 1].find("--- KRMENU"), std::string::npos) << screens[disk + 1];
    EXPECT_NE(screens[disk + 1].find(PostingItem), std::string::npos) << screens[disk + 1];
    const std::string file = ReadFile(inst.work() + "/POSTLOG.OUT");
    EXPECT_EQ(file.find("03/15/24               MANUAL TRANSACTION POSTING LOG                  PAGE   1\r\n"
                        "10:11:12                        DEMO COMPANY\r\n"),
              0u)
        << file;
    EXPECT_NE(file.find("\nDOC NO.  DATE  TYP       DESCRIPTION          ACCOUNT     DEBIT       CREDIT   \r\n"),
              std::string::npos);
    expectLinesInOrder(file, first, "\r\n");

    // The second batch on the screen.
    const std::size_t screen = IndexOfScreenWith(screens, ViewedScreen, disk);
    ASSERT_NE(screen, std::string::npos) << log;
    expectLinesInOrder(screens[screen],
                       {"000003 03/15/24 01 BANK DEPOSIT             1000-0001        20.25",
                        "                              << TOTALS >>                   20.25         0.00"},
                       "\n");
    ASSERT_LT(screen + 1, screens.size());
    EXPECT_NE(screens[screen + 1].find(PostingItem), std::string::npos) << screens[screen + 1];
    EXPECT_EQ(screens[screen].find("POSTING DOCUMENT"), std::string::npos);

    const std::vector<std::string> batch = {Transaction("000001", "031524", "01", "BANK DEPOSIT", "10000001", 100),
                                            Transaction("000002", "031524", "02", "SERVICE CHARGE", "20000002", -5.5),
                                            Transaction("000003", "031524", "01", "BANK DEPOSIT", "10000001", 20.25)};
    std::vector<std::string> dist, recon;
    for (const std::string& t : batch) {
        dist.push_back(DistributionOf(t));
        recon.push_back(BankBookItemOf(t));
    }
    EXPECT_EQ(inst.Dump("KRDIST"), DumpOf(dist));
    EXPECT_EQ(inst.Dump("KRRECON"), DumpOf(recon));
    EXPECT_EQ(inst.Dump("KRTRAN"), "");
    EXPECT_FALSE(fs::exists(inst.work() + "/SCRN.TMP")) << "leaving the module removes the work files";
}

// Printer output: the report reaches the route of LPT1 once file 15 is
// closed; a print command gets the whole report on its standard input.
TEST(TransactionPostingSession, PrinterOutputReachesTheSpoolFileOrThePrintCommand) {
    struct Case {
        const char* name;
        std::string route;  // with @HOME@ for the installation
        std::string output;
    };
    const Case cases[] = {
        {"SpoolFile", "device = LPT1\nfile = spool/office.prn\n", "spool/office.prn"},
        {"PrintCommand", "device = LPT1\ncommand = dd of=@HOME@/printed.txt status=none\n", "printed.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostingInstallation inst(testName() + c.name);
        std::string route = c.route;
        if (const std::size_t at = route.find("@HOME@"); at != std::string::npos) route.replace(at, 6, inst.home());
        std::ofstream(inst.home() + "/kr.conf", std::ios::app) << "\n[print_route OFFICE]\n" << route;
        inst.LoadFixture("KRTRAN");
        ASSERT_EQ(inst.error(), "");
        std::string log;
        ASSERT_EQ(inst.Session("<Down> <Down> <Down> <Enter> <Enter> <Esc>", log), 0) << log;
        EXPECT_EQ(log.find("--- SXVIEW"), std::string::npos) << "printer output goes back to the menu";
        const std::string printed = ReadFile(inst.home() + "/" + c.output);
        EXPECT_NE(printed.find("MANUAL TRANSACTION POSTING LOG"), std::string::npos) << printed;
        expectLinesInOrder(printed, fixtureLogLines(), "\r\n");
        EXPECT_EQ(inst.Dump("KRTRAN"), "");
        const std::string dist = inst.Dump("KRDIST");
        EXPECT_EQ(std::count(dist.begin(), dist.end(), '\n'), 5) << dist;
        EXPECT_EQ(filesUnder(inst.home() + "/print"), 0) << "no print job left behind";
    }
}

TEST(TransactionPostingSession, EscAtTheOutputChoiceAndNothingToPostReturnToTheMenu) {
    PostingInstallation inst(testName());
    ASSERT_EQ(inst.error(), "");
    std::string log;
    // Esc at the output choice; then screen output with nothing to post,
    // where only Enter leaves.
    ASSERT_EQ(inst.Session("<Down> <Down> <Down> <Enter> <Esc> <Enter> <Down> <Enter> <Esc> \"x\" <Enter> <Esc>", log), 0)
        << log;
    const std::vector<std::string> screens = Screens(log);
    const std::size_t nothing = IndexOfScreenWith(screens, "No Transactions to post!");
    ASSERT_NE(nothing, std::string::npos) << log;
    EXPECT_NE(screens[nothing].find("Press <ENTER> to return to menu"), std::string::npos) << screens[nothing];
    EXPECT_EQ(IndexOfScreenWith(screens, "No Transactions to post!", nothing + 3), std::string::npos)
        << "shown at three key waits: Esc and x do not leave";
    EXPECT_NE(screens[nothing + 3].find(PostingItem), std::string::npos) << screens[nothing + 3];
    EXPECT_EQ(log.find("--- SXVIEW"), std::string::npos) << "nothing printed, no viewer";
    EXPECT_EQ(inst.Dump("KRDIST"), "");
    EXPECT_EQ(inst.Dump("KRRECON"), "");
}

// A KRRECON whose document numbers are unique refuses the second item of
// 001001: the pass is rolled back, the log says so and is still shown.
TEST(TransactionPostingSession, RefusedInsertPostsNothingAndTheShownLogSaysSo) {
    PostingInstallation inst(testName());
    inst.Recreate("KRRECON", "record 75\nkey 0 1/6/text unique fixed\n");
    inst.LoadFixture("KRTRAN");
    ASSERT_EQ(inst.error(), "");
    const std::string fixture = inst.Dump("KRTRAN");
    std::string log;
    ASSERT_EQ(inst.Session("<Down> <Down> <Down> <Enter> <Down> <Down> <Enter> \"REFUSED\" <Enter> <Enter> <Esc>", log),
              0)
        << log;
    const std::vector<std::string> screens = Screens(log);
    const std::size_t refused = IndexOfScreenWith(screens, "WRITE TO KRRECON REFUSED, STATUS 5");
    ASSERT_NE(refused, std::string::npos) << log;
    EXPECT_NE(screens[refused].find("*** POSTING NOT COMPLETED - NOTHING WAS POSTED, ALL TRANSACTIONS REMAIN ***"),
              std::string::npos)
        << screens[refused];
    const std::size_t viewed = IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\REFUSED.OUT ---", refused);
    ASSERT_NE(viewed, std::string::npos) << log;
    EXPECT_NE(screens[viewed].find("\n*** POSTING NOT COMPLETED - NOTHING WAS POSTED, ALL TRANSACTIONS REMAIN ***\n"),
              std::string::npos)
        << screens[viewed];
    EXPECT_EQ(screens[viewed].find("<< TOTALS >>"), std::string::npos);
    EXPECT_NE(screens[viewed + 1].find(PostingItem), std::string::npos);
    EXPECT_EQ(inst.Dump("KRTRAN"), fixture);
    EXPECT_EQ(inst.Dump("KRDIST"), "");
    EXPECT_EQ(inst.Dump("KRRECON"), "");
}

// Station S2 records a batch while S1 posts 3,000 transactions: its
// recording waits for the pass (retrying the locked files without asking)
// or comes before it, and every transaction ends up either posted once or
// still in KRTRAN for the next posting, never lost, never twice.
TEST(TransactionPostingSession, BatchRecordedAtAnotherStationDuringThePassIsNeitherLostNorPostedTwice) {
    PostingInstallation inst(testName(), "", 255);
    inst.AddStation("S2");
    std::vector<std::string> batch;
    for (int i = 0; i < 3000; ++i)
        batch.push_back(Transaction(std::to_string(200000 + i), "031524", "01", "BANK DEPOSIT", "10000001", 1));
    inst.Load("KRTRAN", batch);
    ASSERT_EQ(inst.error(), "");
    // S2's next document number is 1: its line is 000001.
    const int s2 = inst.Start("S2", "<Down> <Enter>\n" + debitLine("01", "7") + "<Signal S2_READY> <WaitFor POSTING> <F1> <Esc> <Esc>");
    const int s1 = inst.Start("S1", "<Down> <Down> <Down> <Enter> <WaitFor S2_READY> <Signal POSTING> <Enter> <Esc>");
    std::string log1, log2;
    EXPECT_EQ(inst.Finish(s1, "S1", log1), 0) << log1;
    EXPECT_EQ(inst.Finish(s2, "S2", log2), 0) << log2;
    EXPECT_EQ(log2.find("LOCK ACTIVE"), std::string::npos) << log2;

    const std::string entered = Transaction("000001", "031524", "01", "BANK DEPOSIT", "10000001", 7);
    const std::string tran = inst.Dump("KRTRAN");
    std::vector<std::string> posted;
    if (tran == DumpOf({entered})) {
        posted = batch;  // recorded while the pass ran: waits for the next posting
    } else {
        EXPECT_EQ(tran, "") << "recorded before the pass: posted with it";
        posted = batch;
        posted.insert(posted.begin(), entered);
    }
    std::vector<std::string> dist, recon;
    for (const std::string& t : posted) {
        dist.push_back(DistributionOf(t));
        recon.push_back(BankBookItemOf(t));
    }
    EXPECT_EQ(inst.Dump("KRDIST"), DumpOf(dist));
    EXPECT_EQ(inst.Dump("KRRECON"), DumpOf(recon));
}

}  // namespace
