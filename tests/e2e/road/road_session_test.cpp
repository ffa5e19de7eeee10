// The bookkeeper's road, end to end: on an installation made by kr-setup, kr
// runs headless from the menu with a fixed date and time, one key script per
// step, each step starting where the ones before it left the files. After
// every step the company files are checked through kr-db dumps and the
// shown screens through the screen log.
#include "platform/runtime/values/mbf.h"
#include "platform/tools/kr-db/dump_format.h"
#include "platform/tools/kr-db/kr_db.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kr::testsupport::ReadFile;
using kr::testsupport::RunProgram;

std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string DumpOf(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& r : records) text += kr::tools::escapeRecord(r) + "\n";
    return text;
}

std::string Bin(const std::string& name) { return std::string(KR_BIN_DIR) + "/" + name; }

// A manual transaction as KRTRAN holds it; debits positive, credits negative.
std::string Transaction(const std::string& doc, const std::string& mmddyy, const std::string& type,
                        const std::string& description, const std::string& account, double amount) {
    return doc + mmddyy + type + Padded(description, 30) + account + kr::rt::encodeMbfDouble(amount);
}
// The distribution record and the bank-book item that posting makes of it.
std::string DistributionOf(const std::string& t) {
    return t.substr(0, 6) + t.substr(12, 2) + t.substr(14, 30) + t.substr(44, 8) + t.substr(6, 6) + t.substr(52, 8) +
           std::string(5, ' ');
}
std::string ItemOf(const std::string& t) {
    return t.substr(0, 6) + "4" + t.substr(6, 6) + t.substr(44, 8) + t.substr(14, 30) + t.substr(52, 8) +
           std::string(8, '\0') + "N" + std::string(7, ' ');
}
// The bank-book item of an interface record of system `id` ('3' A/R with
// five-character numbers, '1' A/P).
std::string InterfaceItemOf(const std::string& r, char id) {
    const std::size_t n = id == '3' ? 5 : 6;
    return (n == 5 ? "0" : "") + r.substr(0, n) + id + r.substr(n, 6) + r.substr(n + 6, 8) + r.substr(n + 14, 30) +
           r.substr(n + 44, 8) + std::string(8, '\0') + "N" + std::string(7, ' ');
}

std::vector<std::string> FixtureRecords(const std::string& file) {
    std::istringstream in(ReadFile(std::string(KR_SOURCE_DIR) + "/install/fixtures/posting/" + file + ".txt"));
    std::vector<std::string> records;
    std::string error;
    for (std::string line; std::getline(in, line);) {
        std::string record;
        if (!line.empty() && kr::tools::unescapeRecord(line, record, error)) records.push_back(record);
    }
    return records;
}

// The screens of a screen log, each from its "--- " header line.
std::vector<std::string> Screens(const std::string& log) {
    std::vector<std::string> out;
    std::size_t at = log.rfind("--- ", 0) == 0 ? 0 : log.find("\n--- ");
    while (at != std::string::npos) {
        if (log[at] == '\n') ++at;
        const std::size_t end = log.find("\n--- ", at);
        out.push_back(log.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        at = end;
    }
    return out;
}
std::size_t IndexOfScreenWith(const std::vector<std::string>& screens, const std::string& text, std::size_t from = 0) {
    for (std::size_t i = from; i < screens.size(); ++i)
        if (screens[i].find(text) != std::string::npos) return i;
    return std::string::npos;
}

// From the top menu of a fresh session.
const std::string Maintenance = "<Enter> ";
const std::string Down = "<Down> ";
std::string Downs(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += Down;
    return keys;
}

// The steps of the road, each a session of its own.
struct Step {
    const char* name;
    const char* date;
    std::string keys;
};

const std::vector<Step>& Road() {
    static const std::vector<Step> steps = {
        // A cash account, two distribution types, the A/R and A/P interfaces
        // switched on and the G/L interface in detail, intermediate mode.
        {"maintenance", "03/15/24",
         Maintenance + Down + "<Enter> <Alt+A> \"10000001\" \"OPERATING CASH\" <Enter> \"022924\" \"1000\" <F1> <Esc> " +
             Down + "<Enter> <Alt+A> \"DP\" \"BANK DEPOSIT\" <Enter> \"10000001\" <F1> " +
             "<Alt+A> \"SC\" \"SERVICE CHARGE\" <Enter> \"60000001\" <F1> <Esc> " + Downs(3) +
             "<Enter> <PgDn> \"YYNN\" \"031024\" <F1> <Esc> " + Down + "<Enter> \"KR\" \"DI\" <Enter> \"N\" <F1> <Esc> " +
             "<Esc> <Esc>"},
        // A deposit, a service charge against the cash account, and a deposit
        // dated later in the month.
        {"entry", "03/15/24",
         Down + "<Enter>\n"
                "<Enter> <Enter> \"DP\" <Enter> <Enter> <Enter> \"250\" <Enter> <Enter>\n"
                "<Enter> <Enter> \"SC\" <Enter> <Enter> <Enter> \"12.5\" <Enter> <Enter>\n"
                "<Enter> <Enter> \"DP\" <Enter> <Enter> <Enter> <Enter> \"12.5\" <Enter>\n"
                "<Enter> \"032824\" \"DP\" <Enter> <Enter> <Enter> \"40\" <Enter> <Enter>\n"
                "<F1> <Esc> <Esc>"},
        {"posting", "03/15/24", Downs(3) + "<Enter> <Down> <Down> <Enter> \"POSTLOG\" <Enter> <Esc>"},
        {"interface posting", "03/15/24", Downs(4) + "<Enter> <End> <Enter> \"03/15/24\" <Enter> <Enter> <Esc> <Esc>"},
        // Reconcile balances of the cash account up to 03/15/24 by date: each
        // item's bank amount copied from its book amount, then recorded.
        {"reconcile balances", "03/15/24",
         Downs(6) + "<Enter> <Enter> <Enter> <Down> <Down> \"10000001\" \"031524\" \"N\" <F1> "
                    "<Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <F1> <Esc> <Esc> <Esc>"},
        {"print and post", "03/15/24", Downs(6) + "<Enter> <Down> <Enter> <Down> <Down> \"10000001\" \"031524\" \"-582.21\" <Enter> \"031524\" \"Y\" <F1> <Down> <Down> <Enter> \"RECON\" <Enter> <Esc> <Esc> <Esc>"},
        // Detail, generating the G/L interface, AS OF today, on disk.
        {"distribution to G/L", "03/15/24",
         Downs(5) + "<Enter> " + Downs(6) + "<Enter> <Down> <Down> \"@\" <Enter> <Enter> <Enter> \"n\" \"y\" <F1> "
                    "<Down> <Down> <Enter> \"DIST\" <Enter> <Esc> <Esc> <Esc> <Esc>"},
        {"cash balance", "03/15/24", Downs(5) + "<Enter> " + Downs(5) + "<Enter> <Down> <Down> <Enter> <Enter> \"033124\" \"D\" <F1> <Down> <Enter> <Esc> <Esc> <Esc>"},
        {"listing", "03/15/24", Downs(5) + "<Enter> <Enter> <F1> <Down> <Enter> <Esc> <Esc> <Esc>"},
        // Period end on the last day of the month: the distribution of 03/28
        // purged up to the closing date.
        {"period end", "03/31/24", "<End> <Enter> <Enter> \"03/31/24\" <Enter> <Esc>"},
    };
    return steps;
}

class RoadSession : public ::testing::Test {
protected:
    std::string home;

    std::string company() const { return home + "/drive_c/SUITE/DEMO"; }
    std::string work() const { return home + "/drive_c/SUITE/WORK001"; }

    void SetUp() override {
        home = (fs::temp_directory_path() / ("kr_e2e_road_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        fs::remove_all(home);
        const auto setup =
            RunProgram({Bin("kr-setup"), "--home", home, "--company", "DEMO", "--name", "DEMO COMPANY"});
        ASSERT_EQ(setup.status, 0) << setup.output;
        for (const char* f : {"ARKR", "APKR", "PRKR"}) Load(f, FixtureRecords(f));
    }
    void TearDown() override { fs::remove_all(home); }

    void Load(const std::string& file, const std::vector<std::string>& records) {
        std::istringstream in(DumpOf(records));
        std::ostringstream out, err;
        ASSERT_EQ(kr::tools::runKrDb({"load", company(), file}, in, out, err), 0) << err.str();
    }
    std::string Dump(const std::string& file) const {
        return RunProgram({Bin("kr-db"), "dump", company(), file}).output;
    }

    // One session: kr's exit status, the screen log in `log`.
    int Session(const Step& step, std::string& log) {
        const std::string keys = home + "/keys.txt", screen = home + "/screen.log";
        std::ofstream(keys) << step.keys << "\n";
        fs::remove(screen);
        const auto run = RunProgram({Bin("kr"), "--home", home, "--station", "S1", "--date", step.date, "--time",
                                     "10:11:12", "--headless", "--keys", keys, "--screen-log", screen},
                                    kr::testsupport::Collect::OutputAndErrors, {"KR_PAUSE_US=0"});
        log = ReadFile(screen);
        return run.status;
    }

    // The road up to the step named `name`, which is run last; its log.
    std::string RoadTo(const std::string& name) {
        std::string log;
        for (const Step& step : Road()) {
            const int status = Session(step, log);
            EXPECT_EQ(status, 0) << step.name << "\n" << log;
            if (status != 0 || step.name == name) break;
        }
        return log;
    }
};

// The records the road's steps make.
const std::string CashAccount =
    "10000001" + Padded("OPERATING CASH", 30) + "022924" + kr::rt::encodeMbfDouble(1000) + "   ";
const std::vector<std::string>& Entered() {
    static const std::vector<std::string> t = {
        Transaction("000001", "031524", "DP", "BANK DEPOSIT", "10000001", 250),
        Transaction("000002", "031524", "SC", "SERVICE CHARGE", "60000001", 12.5),
        Transaction("000003", "031524", "DP", "BANK DEPOSIT", "10000001", -12.5),
        Transaction("000004", "032824", "DP", "BANK DEPOSIT", "10000001", 40),
    };
    return t;
}

TEST_F(RoadSession, MaintenanceSetsUpTheCashAccountTypesAndInterfaces) {
    RoadTo("maintenance");
    EXPECT_EQ(Dump("KRACCNT"), DumpOf({CashAccount}));
    EXPECT_EQ(Dump("KRTYPE"),
              DumpOf({Padded("DPBANK DEPOSIT", 32) + "10000001", Padded("SCSERVICE CHARGE", 32) + "60000001"}));
    std::string r0 = "R0" + Padded("DEMO COMPANY", 50) + std::string(81, ' ') + "YYNN" + "031024" + "N";
    r0 = Padded(r0, 254) + "1";
    const std::string r1 = Padded("R1      " + kr::rt::encodeMbfSingle(1), 255);
    EXPECT_EQ(Dump("KRONE"), DumpOf({Padded(Padded("GLKRDI", 36) + "N", 255), r0, r1}));
}

TEST_F(RoadSession, EnteredBatchWaitsInTheTransactionFile) {
    RoadTo("entry");
    EXPECT_EQ(Dump("KRTRAN"), DumpOf(Entered()));
}

TEST_F(RoadSession, PostingMovesTheBatchAndWritesTheLogToDisk) {
    const std::string log = RoadTo("posting");
    std::vector<std::string> dist, items;
    for (const std::string& t : Entered()) {
        dist.push_back(DistributionOf(t));
        items.push_back(ItemOf(t));
    }
    EXPECT_EQ(Dump("KRTRAN"), "");
    EXPECT_EQ(Dump("KRDIST"), DumpOf(dist));
    EXPECT_EQ(Dump("KRRECON"), DumpOf(items));
    const std::vector<std::string> screens = Screens(log);
    const std::size_t shown = IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\POSTLOG.OUT ---");
    ASSERT_NE(shown, std::string::npos) << log;
    for (const char* line : {"000001 03/15/24 DP BANK DEPOSIT             1000-0001       250.00",
                             "000003 03/15/24 DP BANK DEPOSIT             1000-0001                     12.50",
                             "                              << TOTALS >>                  302.50        12.50"})
        EXPECT_NE(screens[shown].find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << screens[shown];
}

TEST_F(RoadSession, InterfacePostingTakesTheSwitchedOnSystemsUpToTheAsOfDate) {
    const std::string log = RoadTo("interface posting");
    const auto ar = FixtureRecords("ARKR"), ap = FixtureRecords("APKR"), pr = FixtureRecords("PRKR");
    std::vector<std::string> items;
    for (const std::string& t : Entered()) items.push_back(ItemOf(t));
    for (const std::string& r : ap) items.push_back(InterfaceItemOf(r, '1'));
    for (const std::string& r : ar) items.push_back(InterfaceItemOf(r, '3'));
    std::sort(items.begin(), items.end());
    EXPECT_EQ(Dump("KRRECON"), DumpOf(items));
    EXPECT_EQ(Dump("ARKR"), "");
    EXPECT_EQ(Dump("APKR"), "");
    EXPECT_EQ(Dump("PRKR"), DumpOf(pr)) << "P/R is switched off";
    EXPECT_NE(Dump("KRONE").find("YYNN031524N"), std::string::npos) << "the stamp of the AS OF date";
    EXPECT_NE(log.find("FINAL BANKBOOK POSTING STATUS"), std::string::npos) << log;
}


// The bank-book items after interface posting, in key order.
std::vector<std::string> ItemsAfterInterfacePosting() {
    std::vector<std::string> items;
    for (const std::string& t : Entered()) items.push_back(ItemOf(t));
    for (const std::string& r : FixtureRecords("APKR")) items.push_back(InterfaceItemOf(r, '1'));
    for (const std::string& r : FixtureRecords("ARKR")) items.push_back(InterfaceItemOf(r, '3'));
    std::sort(items.begin(), items.end());
    return items;
}
// An item's date as YYYYMMDD with the century window.
std::string CalendarDate(const std::string& item) {
    const std::string yy = item.substr(11, 2);
    return (yy < "80" ? "20" : "19") + yy + item.substr(7, 4);
}

TEST_F(RoadSession, ReconcileBalancesRecordsTheBankAmountsOfTheAccountUpToTheAsOfDate) {
    const std::string log = RoadTo("reconcile balances");
    std::vector<std::string> items = ItemsAfterInterfacePosting();
    for (std::string& item : items)
        if (item.substr(13, 8) == "10000001" && CalendarDate(item) <= "20240315") item.replace(59, 8, item.substr(51, 8));
    EXPECT_EQ(Dump("KRRECON"), DumpOf(items));
    // The items in the order of the account-and-date key, which holds MMDDYY.
    const std::vector<std::string> screens = Screens(log);
    const std::size_t shown = IndexOfScreenWith(screens, "--- KRRECENT");
    ASSERT_NE(shown, std::string::npos) << log;
    const std::string& s = screens[shown];
    EXPECT_NE(s.find("RECONCILE BALANCES"), std::string::npos) << s;
    std::size_t at = 0;
    for (const char* doc : {"000503", "012347", "000001", "000003", "000501", "012345", "012346", "000502"}) {
        at = s.find(std::string("\n") + doc + " ", at);
        ASSERT_NE(at, std::string::npos) << doc << "\n" << s;
    }
    EXPECT_EQ(s.find("000004"), std::string::npos) << "dated after the AS OF date";
    EXPECT_EQ(s.find("012348"), std::string::npos) << "another account";
}

// The statement balance agrees with the books: the report on disk is shown
// by the viewer, the reconciled items leave KRRECON and the cash account
// keeps the reconciliation's date and balance.
TEST_F(RoadSession, PrintAndPostReconciliationPostsWhenBookAndBankAgree) {
    const std::string log = RoadTo("print and post");
    std::vector<std::string> left;
    for (const std::string& item : ItemsAfterInterfacePosting())
        if (item.substr(13, 8) != "10000001" || CalendarDate(item) > "20240315") left.push_back(item);
    EXPECT_EQ(Dump("KRRECON"), DumpOf(left));
    EXPECT_EQ(Dump("KRACCNT"),
              DumpOf({"10000001" + Padded("OPERATING CASH", 30) + "031524" + kr::rt::encodeMbfDouble(-582.21) + "   "}));
    const std::vector<std::string> screens = Screens(log);
    const std::size_t shown = IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\RECON.OUT ---");
    ASSERT_NE(shown, std::string::npos) << log;
    std::size_t at = 0;
    for (const char* line : {"Balance per Bank Statement at 03/15/24                                 -582.21",
                             "Balance per Books at 02/29/24                                          1000.00",
                             "            Add:  Cash Receipts - A/R      1660.54",
                             "            Less: Disbursements - A/P     -3480.25",
                             "     BANK DEPOSIT                   000001     03/15/24      250.00",
                             "     BANK DEPOSIT                   000003     03/15/24      -12.50",
                             "Reconciled Balance at 03/15/24                                         -582.21"}) {
        at = screens[shown].find(std::string("\n") + line + "\n", at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << screens[shown];
    }
    ASSERT_LT(shown + 1, screens.size());
    EXPECT_NE(screens[shown + 1].find("►   PRINT & POST RECONCIL.    ◄"), std::string::npos) << screens[shown + 1];
}

// In intermediate mode the generating run moves the distributions up to the
// AS OF date into KRDISTH and leaves their G/L transactions in KRGLTRAN.
TEST_F(RoadSession, DistributionToGlGeneratesTheInterfaceAndPurgesIntoTheHistory) {
    const std::string log = RoadTo("distribution to G/L");
    const auto& t = Entered();
    EXPECT_EQ(Dump("KRDIST"), DumpOf({DistributionOf(t[3])}));
    EXPECT_EQ(Dump("KRDISTH"), DumpOf({DistributionOf(t[0]), DistributionOf(t[1]), DistributionOf(t[2])}));
    EXPECT_EQ(Dump("GLTRAN"), "") << "intermediate mode posts nothing directly";
    const std::string gl = ReadFile(company() + "/KRGLTRAN");
    ASSERT_EQ(gl.size(), 4u * 75) << "a header and three transactions";
    EXPECT_EQ(gl.substr(0, 2), std::string("\x04\x00", 2));
    EXPECT_EQ(gl.substr(75, 59), Padded("10000001KRBANK DEPOSIT", 40) + "031524031524000001" + "4");
    const std::vector<std::string> screens = Screens(log);
    const std::size_t shown = IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\DIST.OUT ---");
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_NE(screens[shown].find("K/R DISTRIBUTION TO G/L REPORT"), std::string::npos) << screens[shown];
    EXPECT_NE(screens[shown].find("<<<< TOTAL DISTRIBUTION >>>>"), std::string::npos) << screens[shown];
    EXPECT_EQ(screens[shown].find("000004"), std::string::npos) << "dated after the AS OF date";
}

// Detail to the screen as of the month's end: each account from its
// reconciled balance, the items not yet reconciled after it.
TEST_F(RoadSession, CashBalanceReportStartsFromTheReconciledBalance) {
    const std::string log = RoadTo("cash balance");
    const std::vector<std::string> screens = Screens(log);
    const std::size_t shown = IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\SCRN.TMP ---");
    ASSERT_NE(shown, std::string::npos) << log;
    const std::string& report = screens[shown];
    std::size_t at = 0;
    for (const std::string& line : std::vector<std::string>{
             std::string(58, ' ') + "OPERATING CASH",
             "    <<< Reconciled CASH as of 03/15/24 >>>" + std::string(75, ' ') + "-582.21",
          "03/28/24   BANK DEPOSIT                     000004                 40.00" + std::string(45, ' ') +
              "-542.21   03/28",
          std::string(53, ' ') + "OPERATING CASH - SUMMARY",
          "              CASH BALANCE at 03/31/24                                     $              -542.21",
          std::string(50, ' ') + "*** CASH ACCOUNT NOT FOUND ***",
             "12/31/99   DEPOSIT SECOND ACCOUNT           012348                 42.00"}) {
        at = report.find("\n" + line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << report;
    }
    EXPECT_NE(screens[shown + 1].find("►     CASH BALANCE REPORT     ◄"), std::string::npos) << screens[shown + 1];
    EXPECT_EQ(Dump("KRACCNT"),
              DumpOf({"10000001" + Padded("OPERATING CASH", 30) + "031524" + kr::rt::encodeMbfDouble(-582.21) + "   "}))
        << "the report changes nothing";
}

// Every cash account from the first to the last, on the screen, with the
// reconciliation's date and balance.
TEST_F(RoadSession, CashAccountListingShowsTheReconciledAccount) {
    const std::string log = RoadTo("listing");
    const std::vector<std::string> screens = Screens(log);
    const std::size_t shown = IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\SCRN.TMP ---");
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_NE(screens[shown].find("\n03/15/24                  CASH ACCOUNT FILE LISTING                    PAGE   1\n"
                                  "10:11:12                        DEMO COMPANY\n"
                                  "BEGINNING RANGE: <FIRST>                                   ENDING RANGE: <LAST>\n"),
              std::string::npos)
        << screens[shown];
    EXPECT_NE(screens[shown].find("\n1000-0001      OPERATING CASH                      03/15/24             -582.21\n\n"
                                  "TOTALS:\n"
                                  "    AMOUNT:               -582.21\n"
                                  "    LISTED:                     1\n"),
              std::string::npos)
        << screens[shown];
}

// The period's closing date purges the distribution left after the
// distribution to G/L and is kept in "R1".
TEST_F(RoadSession, PeriodEndPurgesTheDistributionsUpToTheClosingDate) {
    const std::string log = RoadTo("period end");
    EXPECT_EQ(Dump("KRDIST"), "");
    const auto& t = Entered();
    EXPECT_EQ(Dump("KRDISTH"), DumpOf({DistributionOf(t[0]), DistributionOf(t[1]), DistributionOf(t[2])}))
        << "the history of the distribution to G/L stays";
    // The closing date, and the next document number after the four entered.
    EXPECT_NE(Dump("KRONE").find("\nR1033124" + kr::tools::escapeRecord(kr::rt::encodeMbfSingle(5))),
              std::string::npos)
        << Dump("KRONE");
    const std::vector<std::string> screens = Screens(log);
    const std::size_t asked = IndexOfScreenWith(screens, "Enter 'AS OF' date 03/31/24");
    ASSERT_NE(asked, std::string::npos) << log;
    EXPECT_NE(IndexOfScreenWith(screens, "►         PERIOD END          ◄", asked), std::string::npos) << log;
}

}  // namespace
