// Whole sessions of the cash balance report from the menu through kr: the
// stand-in for report selection hands report 4 over with the output chosen
// on the screen, KRCSHBLD builds and sorts the work file and chains
// KRCSHBAL, whose report on disk is checked against its golden file and
// shown by the viewer; a summary run, a range that finds nothing, and the
// interface switches. The same reports through the real chain: KRRPTMNT's
// parameter screen and output selection to disk and to the screen, the
// builder, the report, the viewer and the menu again.
#include "tests/e2e/posting/posting_installation.h"

#include "platform/runtime/values/mbf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace kr::postingtest;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

std::string Amount(double value) { return kr::rt::encodeMbfDouble(value); }

std::string CashAccount(const std::string& account, const std::string& description, const std::string& mmddyy,
                        double reconciled) {
    return account + Padded(description, 30) + mmddyy + Amount(reconciled) + "   ";
}

std::string BankBookItem(const std::string& doc, char system, const std::string& mmddyy, const std::string& account,
                         const std::string& description, double amount, char reconciled = 'N') {
    return Padded(doc, 6) + std::string(1, system) + mmddyy + account + Padded(description, 30) + Amount(amount) +
           std::string(8, '\0') + std::string(1, reconciled) + std::string(7, ' ');
}

// Receivables: 5-character document; payables and payroll: 6.
std::string InterfaceItem(const std::string& doc, const std::string& mmddyy, const std::string& account,
                          const std::string& description, double amount) {
    return doc + mmddyy + account + Padded(description, 30) + Amount(amount) + std::string(doc.size() == 5 ? 3 : 2, ' ');
}

const std::string MenuToCashBalance =
    "<Down> <Down> <Down> <Down> <Down> <Enter> <Down> <Down> <Down> <Down> <Down> <Enter>\n";
const std::string DiskOutput = "<Down> <Down> <Enter> \"CASHBAL\" <Enter>\n";
const std::string LeaveModule = "<Esc> <Esc>";

class CashBalanceSession : public ::testing::Test {
protected:
    std::unique_ptr<PostingInstallation> inst;

    // Whether report selection is the stand-in (else the real KRRPTMNT
    // from the installation's program directory).
    virtual bool StandIn() const { return true; }

    void SetUp() override {
        inst = std::make_unique<PostingInstallation>(testName());
        ASSERT_EQ(inst->error(), "");
        Switches("YYY");
        if (!StandIn()) return;
        // The installation runs its programs from a directory of its own,
        // with the stand-in for report selection.
        const fs::path programs = fs::path(inst->home()) / "programs";
        fs::create_directories(programs);
        for (const char* name : {"KRMENU", "KRSHELL", "KRCSHBLD", "KRCSHBAL"})
            fs::create_symlink(fs::path(KR_BIN_DIR) / name, programs / name);
        fs::create_symlink(KR_REQUEST_PROGRAM, programs / "KRRPTMNT");
        std::string settings = ReadFile(inst->home() + "/kr.conf");
        const std::size_t at = settings.find("program_directory = ");
        ASSERT_NE(at, std::string::npos) << settings;
        settings.replace(at, settings.find('\n', at) - at, "program_directory = " + programs.string());
        std::ofstream(inst->home() + "/kr.conf", std::ios::trunc) << settings;
    }

    // The options record with the A/R, A/P and P/R interface switches.
    void Switches(const std::string& arApPr) {
        std::string r0 = FixtureRecords("KRONE")[0];
        r0.replace(133, 3, arApPr);
        inst->Recreate("KRONE");
        inst->Load("KRONE", {r0, FixtureRecords("KRONE")[1]});
        ASSERT_EQ(inst->error(), "");
    }

    void Request(const std::string& from, const std::string& to, const std::string& asOf, const std::string& kind) {
        std::ofstream(inst->home() + "/cashbal-request.txt")
            << "from=" << from << "\nto=" << to << "\nasof=" << asOf << "\nkind=" << kind << "\n";
    }

    // Three accounts in the range, one below it, and items of every source.
    void LoadCompany() {
        inst->Load("KRACCNT", {CashAccount("10000001", "FIRST NATIONAL CHECKING", "022924", 1000),
                               CashAccount("10000002", "PAYROLL ACCOUNT", "022924", 500),
                               CashAccount("10000003", "SAVINGS ACCOUNT", "013124", 12345.67),
                               CashAccount("20000001", "OUTSIDE THE RANGE", "022924", 99)});
        inst->Load("KRRECON",
                   {BankBookItem("000101", '3', "030124", "10000001", "DEPOSIT FROM RECEIVABLES", 250),
                    BankBookItem("000102", '1', "030124", "10000001", "CHEQUE TO SUPPLIER", -100),
                    BankBookItem("000103", '2', "030224", "10000001", "PAY CHEQUE IN THE BANK BOOK", -75),
                    BankBookItem("000104", '4', "030524", "10000001", "BANK CHARGE", -5.25),
                    BankBookItem("000105", '4', "031524", "10000001", "ZERO ADJUSTMENT ON AS OF", 0),
                    BankBookItem("000106", '4', "031624", "10000001", "AFTER THE AS OF DATE", -1),
                    BankBookItem("000107", '3', "022024", "10000001", "ALREADY RECONCILED", 42, 'Y'),
                    BankBookItem("000108", '4', "123123", "10000002", "LAST YEAR", 10, ' '),
                    BankBookItem("000109", '4', "030124", "10000009", "NO SUCH ACCOUNT", 7),
                    BankBookItem("000110", '4', "030124", "20000001", "BEYOND THE RANGE", 1)});
        inst->Load("ARKR", {InterfaceItem("12345", "030324", "10000001", "CUSTOMER DEPOSIT", 300),
                            InterfaceItem("12346", "031624", "10000001", "CUSTOMER DEPOSIT LATER", 1)});
        inst->Load("APKR", {InterfaceItem("000777", "030324", "10000001", "SUPPLIER CHEQUE", -40)});
        inst->Load("PRKR", {InterfaceItem("000888", "030424", "10000002", "PAY CHEQUE", -60)});
        ASSERT_EQ(inst->error(), "");
    }

    std::string Report() const { return ReadFile(inst->work() + "/CASHBAL.OUT"); }

    void ExpectGolden(const std::string& actual, const std::string& name) {
        const std::string path = std::string(KR_SOURCE_DIR) + "/tests/e2e/cashbal/" + name;
        if (std::getenv("KR_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << actual;
        EXPECT_EQ(actual, ReadFile(path)) << actual;
    }
};

TEST_F(CashBalanceSession, DetailRunToDiskMatchesItsGoldenFileAndIsViewed) {
    LoadCompany();
    Request("10000001", "10000009", "031524", "D");
    std::string log;
    ASSERT_EQ(inst->Session(MenuToCashBalance + DiskOutput + LeaveModule, log), 0) << log;
    const std::vector<std::string> screens = Screens(log);
    EXPECT_NE(IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\CASHBAL.OUT ---"), std::string::npos) << log;
    ExpectGolden(Report(), "detail_run.golden");
}

TEST_F(CashBalanceSession, SummaryRunPrintsOneSummaryPagePerAccount) {
    LoadCompany();
    Request("10000001", "10000009", "031524", "S");
    std::string log;
    ASSERT_EQ(inst->Session(MenuToCashBalance + DiskOutput + LeaveModule, log), 0) << log;
    const std::string report = Report();
    ExpectGolden(report, "summary_run.golden");
    EXPECT_EQ(report.find("  DATE            DESCRIPTION"), std::string::npos);
}

TEST_F(CashBalanceSession, PayrollSwitchedOffLeavesThePayrollFileOut) {
    LoadCompany();
    Switches("YYN");
    // Without its switch the payroll file is not read: it need not even be there.
    Request("10000002", "10000002", "031524", "S");
    std::string log;
    ASSERT_EQ(inst->Session(MenuToCashBalance + DiskOutput + LeaveModule, log), 0) << log;
    const std::string report = Report();
    EXPECT_NE(report.find("PAYROLL ACCOUNT - SUMMARY"), std::string::npos) << report;
    // Only the bank-book item of 12/31/23 (10.00) moves the balance.
    for (const char* line : {"                        Cash disbursements - P/R                       0.00\r\n",
                             "                        Miscellaneous Adjustments                     10.00\r\n",
                             "              CASH BALANCE at 03/15/24                                     $               510.00\r\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << report;
}

TEST_F(CashBalanceSession, NothingInTheRangeShowsTheNoticeAndReturnsToTheMenuAfterEsc) {
    LoadCompany();
    Request("30000000", "39999999", "031524", "D");
    std::string log;
    ASSERT_EQ(inst->Session(MenuToCashBalance + DiskOutput + "<Enter> <Esc>\n" + LeaveModule, log), 0) << log;
    const std::vector<std::string> screens = Screens(log);
    const std::size_t notice = IndexOfScreenWith(screens, "NO RECORDS TO REPORT!");
    ASSERT_NE(notice, std::string::npos) << log;
    EXPECT_NE(screens[notice].find("Press <Esc> to return to menu"), std::string::npos) << screens[notice];
    // Enter repeats the notice; Esc goes back to the menu, not to the report.
    EXPECT_NE(IndexOfScreenWith(screens, "NO RECORDS TO REPORT!", notice + 1), std::string::npos) << log;
    EXPECT_EQ(IndexOfScreenWith(screens, "--- KRCSHBAL"), std::string::npos) << log;
    EXPECT_EQ(IndexOfScreenWith(screens, "SXVIEW"), std::string::npos) << log;
    EXPECT_NE(IndexOfScreenWith(screens, "--- KRMENU", notice + 1), std::string::npos) << log;
}

// The same report through the real chain: KRRPTMNT's parameter screen and
// output selection, KRCSHBLD, KRCSHBAL, KRSHELL with the viewer, the menu.
class CashBalanceChain : public CashBalanceSession {
protected:
    bool StandIn() const override { return false; }
};

// Report 4's screen: key and description left blank, the beginning and
// ending cash account, the AS OF date and the kind, then F1.
std::string Parameters(const std::string& from, const std::string& to, const std::string& asOf, const std::string& kind) {
    return "<Down> <Down> \"" + from + "\" \"" + to + "\" \"" + asOf + "\" \"" + kind + "\" <F1>\n";
}

TEST_F(CashBalanceChain, DetailRunThroughReportSelectionMatchesTheGoldenFile) {
    LoadCompany();
    std::string log;
    ASSERT_EQ(inst->Session(MenuToCashBalance + Parameters("10000001", "10000009", "031524", "D") + DiskOutput +
                                LeaveModule,
                            log),
              0)
        << log;
    const std::vector<std::string> screens = Screens(log);
    const std::size_t viewer = IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\CASHBAL.OUT ---");
    ASSERT_NE(viewer, std::string::npos) << log;
    EXPECT_NE(IndexOfScreenWith(screens, "--- KRMENU", viewer), std::string::npos) << log;
    EXPECT_NE(IndexOfScreenWith(screens, "BEGINNING ACCOUNT NO. ║ 1000-0001"), std::string::npos) << log;
    ExpectGolden(Report(), "detail_run.golden");
}

// A bank-book item whose system id is none of the four is in the running
// balance and, with the adjustments, in the summary: the account has one
// cash balance.
TEST_F(CashBalanceChain, ItemOfAnotherSystemIdCountsWithTheAdjustmentsInTheSummary) {
    LoadCompany();
    inst->Load("KRRECON", {BankBookItem("000111", '9', "030124", "10000003", "OTHER SYSTEM ID", -3),
                           BankBookItem("000112", '4', "030224", "10000003", "INTEREST", 10)});
    ASSERT_EQ(inst->error(), "");
    std::string log;
    ASSERT_EQ(inst->Session(MenuToCashBalance + Parameters("10000003", "10000003", "031524", "D") + DiskOutput +
                                LeaveModule,
                            log),
              0)
        << log;
    const std::string report = Report();
    const auto lineWith = [&report](const std::string& text) {
        const std::size_t at = report.find(text);
        if (at == std::string::npos) return std::string();
        const std::size_t begin = report.rfind('\n', at) + 1;
        return report.substr(begin, report.find('\r', at) - begin);
    };
    EXPECT_NE(lineWith("TOTALS AS OF ---->>  03/15/24").find("12,352.67"), std::string::npos) << report;
    EXPECT_NE(lineWith("CASH BALANCE at 03/15/24").find("12,352.67"), std::string::npos) << report;
    EXPECT_NE(lineWith("Miscellaneous Adjustments").find(" 7.00"), std::string::npos) << report;
}

TEST_F(CashBalanceChain, SummaryRunToDiskMatchesTheGoldenFile) {
    LoadCompany();
    std::string log;
    ASSERT_EQ(inst->Session(MenuToCashBalance + Parameters("10000001", "10000009", "031524", "S") + DiskOutput +
                                LeaveModule,
                            log),
              0)
        << log;
    ExpectGolden(Report(), "summary_run.golden");
}

TEST_F(CashBalanceChain, SummaryRunToTheScreenIsShownByTheViewer) {
    LoadCompany();
    std::string log;
    ASSERT_EQ(inst->Session(MenuToCashBalance + Parameters("10000001", "10000009", "031524", "s") + "<Down> <Enter>\n" +
                                LeaveModule,
                            log),
              0)
        << log;
    const std::vector<std::string> screens = Screens(log);
    const std::size_t viewer = IndexOfScreenWith(screens, "--- SXVIEW C:\\SUITE\\WORK001\\SCRN.TMP ---");
    ASSERT_NE(viewer, std::string::npos) << log;
    EXPECT_NE(IndexOfScreenWith(screens, "--- KRMENU", viewer), std::string::npos) << log;
    // The answer typed "s" is handed over as "S": the summary pages only. The
    // viewer's file (gone with the module's work files) is in the screen log.
    const std::string header = "--- SXVIEW C:\\SUITE\\WORK001\\SCRN.TMP ---\n";
    const std::size_t from = log.find(header) + header.size();
    const std::string viewed = log.substr(from, log.find("\n--- ", from) + 1 - from);
    // On the screen the headings carry no address lines and the pages are
    // the screen's: the same lines as the disk report's, empty lines aside.
    const auto printedLines = [](const std::string& text) {
        std::string lines, line;
        for (const char c : text) {
            if (c != '\n') {
                if (c != '\r' && c != '\f' && c != '\x1a') line += c;
                continue;
            }
            const bool address = line.find("100 MAIN STREET") != std::string::npos ||
                                 line.find("SPRINGFIELD, IL") != std::string::npos;
            if (!line.empty() && !address) lines += line + "\n";
            line.clear();
        }
        return lines;
    };
    EXPECT_EQ(printedLines(viewed),
              printedLines(ReadFile(std::string(KR_SOURCE_DIR) + "/tests/e2e/cashbal/summary_run.golden")));
}

}  // namespace
