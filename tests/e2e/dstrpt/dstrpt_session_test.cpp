// Distribution to G/L sessions from the menu on an installation made by
// kr-setup: report selection's parameter screen for the report, the disk
// output chosen in its output selection, KRDSTRPT, the report shown through
// the shell program's viewer and the menu again. A report-only run leaves
// the distributions where they are; a generating run in intermediate mode
// purges them into the history with the transactions in the interface file
// only; a generating run in direct mode with the G/L interface on posts them
// into GLTRAN, names the accounts from the chart and flags "R9"; one ended
// part way by a fatal status leaves every file as it was. Esc pressed during
// the print (a <Poll Esc> of the key script, which the check between lines
// finds) asks "Abort Print? (Y/N) ": "N" goes on with the same report, "Y"
// part way through a generating direct run leaves every file as it was. A
// report-only run leaves KRGLTRAN as the last generating run wrote it;
// records past the AS OF date ahead of the first one reported open no group
// (KRGLTRAN against its golden text); a run of more transactions than the
// header counts is refused with nothing purged. The files are checked
// through kr-db dumps.
#include "platform/recman/operations.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "tests/support/kr_installation.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace rm = kr::recman;

using kr::testsupport::Padded;
using kr::testsupport::ReadFile;

std::string bin(const char* name) { return std::string(KR_BIN_DIR) + "/" + name; }

// Runs a program from its argument vector; its standard output is returned.
std::string runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       int* status = nullptr) {
    const kr::testsupport::ProgramRun run =
        kr::testsupport::RunProgram(argv, kr::testsupport::Collect::StandardOutput, environment);
    if (status != nullptr) *status = run.status;
    return run.output;
}

std::string distribution(const std::string& doc, const std::string& type, const std::string& description,
                         const std::string& account, const std::string& mmddyy, double amount) {
    return Padded(doc, 6) + Padded(type, 2) + Padded(description, 30) + Padded(account, 8) + Padded(mmddyy, 6) +
           kr::rt::encodeMbfDouble(amount) + std::string(5, ' ');
}

// Four records on or before the AS OF date of 03/31/24, one after it.
const std::vector<std::string>& distributions() {
    static const std::vector<std::string> d = {
        distribution("000101", "CK", "CHEQUE TO SUPPLIER", "50001000", "031524", 125.50),
        distribution("000102", "CK", "CHEQUE REFUND", "50001000", "031024", -30.00),
        distribution("000103", "CK", "BANK CHARGES", "60002000", "123189", 12.00),
        distribution("000104", "DP", "DEPOSIT OF SALES", "40001000", "033124", -2500.00),
        distribution("000105", "DP", "DEPOSIT AFTER AS OF", "40001000", "040124", -99.00),
    };
    return d;
}

// From the top menu: REPORTS AND LISTINGS, then DISTRIBUTION TO G/L; the
// AS OF DATE as today ("@"), the two answers, F1, and the disk output DIST.
std::string reportRun(const std::string& recapOnly, const std::string& generate) {
    return "<Down> <Down> <Down> <Down> <Down> <Enter> <Down> <Down> <Down> <Down> <Down> <Down> <Enter> "
           "<Down> <Down> \"@\" <Enter> <Enter> <Enter> \"" +
           recapOnly + "\" \"" + generate + "\" <F1> <Down> <Down> <Enter> \"DIST\" <Enter> ";
}

class DistributionSession : public ::testing::Test {
protected:
    fs::path home, company, programs;

    void SetUp() override {
        home = fs::temp_directory_path() / ("kr_e2e_dstrpt_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        int status = 0;
        runProgram({bin("kr-setup"), "--home", home.string(), "--company", "DEMO", "--name", "DEMO COMPANY"}, {},
                   &status);
        ASSERT_EQ(status, 0);
        company = home / "drive_c" / "SUITE" / "DEMO";
        programs = home / "programs";
        fs::create_directories(programs);
        for (const char* p : {"KRMENU", "KRRPTMNT", "KRDSTRPT", "KRSHELL"}) fs::create_symlink(bin(p), programs / p);
        insert("KRDIST", distributions());
        insert("KRTYPE", {Padded("CKCHEQUES", 40), Padded("DPDEPOSITS", 40)});
    }
    void TearDown() override {
        rm::closeAll();
        fs::remove_all(home);
    }

    void insert(const std::string& name, const std::vector<std::string>& records) {
        std::string path = (company / name).string() + std::string(1, '\0'), data;
        ASSERT_EQ(rm::call(rm::kOpOpen, path, 0, data, 90), 0);
        std::string key(30, ' ');
        ASSERT_EQ(rm::call(rm::kOpBeginTransaction, key, 0, data, 90), 0);
        for (const std::string& r : records) {
            key = std::string(30, ' ');
            data = r;
            ASSERT_EQ(rm::call(rm::kOpInsert, key, 0, data, 90), 0) << r;
        }
        ASSERT_EQ(rm::call(rm::kOpEndTransaction, key, 0, data, 90), 0);
        rm::call(rm::kOpClose, key, 0, data, 90);
    }
    // The company's "R0" with the G/L interface switched on.
    void switchInterfaceOn() {
        std::string path = (company / "KRONE").string() + std::string(1, '\0'), data;
        ASSERT_EQ(rm::call(rm::kOpOpen, path, 0, data, 90), 0);
        std::string key = "R0";
        data = std::string(255, ' ');
        ASSERT_EQ(rm::call(rm::kOpGetEqual, key, 0, data, 90), 0);
        data[136] = 'Y';
        ASSERT_EQ(rm::call(rm::kOpUpdate, key, 0, data, 90), 0);
        rm::call(rm::kOpClose, key, 0, data, 90);
    }

    std::string dump(const std::string& name) {
        return runProgram({bin("kr-db"), "dump", company.string(), name}, {});
    }

    std::string session(const std::string& keys) {
        const fs::path keysPath = home / "keys.txt", logPath = home / "screen.log";
        std::ofstream(keysPath) << keys << "\n";
        int status = 0;
        runProgram({bin("kr"), "--home", home.string(), "--station", "S1", "--date", "03/31/24", "--time",
                    "10:20:30", "--headless", "--keys", keysPath.string(), "--screen-log", logPath.string()},
                   {"KR_PAUSE_US=0", "KR_PROGRAM_DIR=" + programs.string()}, &status);
        EXPECT_EQ(status, 0);
        return ReadFile(logPath);
    }

    // The disk output the report went to.
    std::string diskReport() {
        for (const auto& e : fs::recursive_directory_iterator(home / "drive_c"))
            if (e.path().filename() == "DIST.OUT") return ReadFile(e.path());
        return "";
    }

    // KRGLTRAN's records of 75 bytes; the first is the header.
    std::vector<std::string> interfaceRecords() {
        const std::string bytes = ReadFile(company / "KRGLTRAN");
        std::vector<std::string> out;
        for (std::size_t at = 0; at + 75 <= bytes.size(); at += 75) out.push_back(bytes.substr(at, 75));
        return out;
    }
    static int header(const std::string& record) {
        return static_cast<unsigned char>(record[0]) | (static_cast<unsigned char>(record[1]) << 8);
    }
};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(DistributionSession, ReportToDiskIsShownThroughTheViewerAndTheMenuComesBack) {
    const std::string before = dump("KRDIST");
    const std::string log = session(reportRun("n", "n") + "<Esc> <Esc> <Esc> <Esc>");

    const std::string report = diskReport();
    EXPECT_NE(report.find("K/R DISTRIBUTION TO G/L REPORT"), std::string::npos) << log;
    EXPECT_NE(report.find("5000-1000  000101   03/15/24  CHEQUE TO SUPPLIER"), std::string::npos) << report;
    EXPECT_NE(report.find("<<<< TOTAL DISTRIBUTION >>>>"), std::string::npos) << report;
    EXPECT_NE(report.find("K/R DISTRIBUTION TO G/L REPORT -RECAP"), std::string::npos) << report;
    EXPECT_EQ(report.find("000105"), std::string::npos) << "dated after AS OF";

    // The shell program's viewer on the report, then the menu.
    const std::size_t shown = log.find("--- SXVIEW C:\\SUITE\\WORK001\\DIST.OUT ---");
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_NE(log.find("CHEQUE TO SUPPLIER", shown), std::string::npos) << log;
    EXPECT_NE(log.find("--- KRMENU", shown), std::string::npos) << log;

    // Nothing purged, and no interface file: the distributions are offered
    // to the general ledger by the run that purges them.
    EXPECT_EQ(dump("KRDIST"), before);
    EXPECT_EQ(dump("KRDISTH"), "");
    EXPECT_FALSE(fs::exists(company / "KRGLTRAN"));
}

// A report-only run after a generating one: the transactions the general
// ledger has not taken yet stay in KRGLTRAN as the generating run wrote them.
TEST_F(DistributionSession, ReportOnlyRunLeavesTheTransactionsOfAGeneratingRun) {
    insert("KRONE", {Padded("GLKRDI", 255)});
    session(reportRun("y", "y") + "<Esc> <Esc> <Esc> <Esc>");
    const std::string generated = ReadFile(company / "KRGLTRAN");
    ASSERT_EQ(generated.size(), 5u * 75);
    insert("KRDIST", {distribution("000106", "CK", "CHEQUE OF THE NEXT PERIOD", "50001000", "032024", 10.00)});
    session(reportRun("n", "n") + "<Esc> <Esc> <Esc> <Esc>");
    EXPECT_NE(diskReport().find("000106"), std::string::npos);
    EXPECT_EQ(ReadFile(company / "KRGLTRAN"), generated);
    EXPECT_NE(dump("KRDIST").find("000106"), std::string::npos);
}

TEST_F(DistributionSession, GeneratingRunInIntermediateModePurgesIntoTheHistory) {
    insert("KRONE", {Padded("GLKRDI", 255)});
    const std::string log = session(reportRun("y", "y") + "<Esc> <Esc> <Esc> <Esc>");

    const std::string left = dump("KRDIST");
    EXPECT_NE(left.find("000105"), std::string::npos) << left;
    EXPECT_EQ(left.find("000101"), std::string::npos) << left;
    EXPECT_EQ(count(left, "\n"), 1u) << left;
    const std::string history = dump("KRDISTH");
    EXPECT_EQ(count(history, "\n"), 4u) << history;
    for (const char* doc : {"000101", "000102", "000103", "000104"}) EXPECT_NE(history.find(doc), std::string::npos);
    EXPECT_EQ(dump("GLTRAN"), "") << "intermediate mode posts nothing directly";

    const auto gl = interfaceRecords();
    ASSERT_EQ(gl.size(), 5u);
    EXPECT_EQ(header(gl[0]), 5);

    // Recap only: no page before the recap.
    const std::string report = diskReport();
    EXPECT_EQ(report.find("CHEQUE TO SUPPLIER"), std::string::npos) << report;
    EXPECT_NE(report.find("5000-1000"), std::string::npos) << report;
    EXPECT_EQ(count(report, "PAGE   "), 1u) << report;
    EXPECT_NE(log.find("--- SXVIEW"), std::string::npos) << log;
}

TEST_F(DistributionSession, GeneratingDirectRunPostsIntoGltranAndFlagsTheLedger) {
    // Detail, direct; the chart code 001 names GLCHART.001, which the menu
    // keeps open while the G/L interface is on.
    insert("KRONE", {Padded(Padded("GLKRDD", 37) + "001", 255)});
    switchInterfaceOn();
    insert("GLONE", {Padded("R9" + std::string(18, 'X'), 255)});
    insert("GLCHART.001", {Padded("50001000OFFICE SUPPLIES AND STATIONERY", 65), Padded("40001000SALES", 65)});
    const std::string log = session(reportRun("n", "y") + "<Esc> <Esc> <Esc> <Esc>");

    EXPECT_EQ(count(dump("KRDIST"), "\n"), 1u);
    EXPECT_EQ(count(dump("KRDISTH"), "\n"), 4u);
    const std::string posted = dump("GLTRAN");
    EXPECT_EQ(count(posted, "\n"), 4u) << posted;
    EXPECT_NE(posted.find("50001000KRCHEQUE TO SUPPLIER"), std::string::npos) << posted;
    EXPECT_NE(dump("GLONE").find("R9XXXYXXXXXXXXXNXXXX  "), std::string::npos) << dump("GLONE");
    const auto gl = interfaceRecords();
    ASSERT_FALSE(gl.empty());
    EXPECT_EQ(header(gl[0]), 0) << "the transactions are already in GLTRAN";

    // The chart names the accounts: cut to 25 in the account total, whole in
    // the recap; an account not in the chart says so.
    const std::string report = diskReport();
    EXPECT_NE(report.find("<< TOTAL 5000-1000 OFFICE SUPPLIES AND STATI >>"), std::string::npos) << report;
    EXPECT_NE(report.find("5000-1000   OFFICE SUPPLIES AND STATIONERY"), std::string::npos) << report;
    EXPECT_NE(report.find("<< TOTAL 6000-2000 ACCOUNT NOT ON FILE >>"), std::string::npos) << report;
    EXPECT_NE(log.find("--- KRMENU", log.find("--- SXVIEW")), std::string::npos) << log;

}

TEST_F(DistributionSession, FatalStatusPartWayThroughAGeneratingDirectRunLeavesEveryFileAsItWas) {
    // The G/L interface is on but the chart code names no chart, so the menu
    // keeps none open and the first account-name look-up ends the run
    // through the record manager's fatal window.
    insert("KRONE", {Padded(Padded("GLKRDD", 37) + "XYZ", 255)});
    switchInterfaceOn();
    insert("GLONE", {Padded("R9" + std::string(18, 'X'), 255)});
    const std::string distributionsBefore = dump("KRDIST"), ledgerBefore = dump("GLONE");
    const std::string log = session(reportRun("n", "y") + "<Esc> <Esc> <Esc> <Esc> <Esc>");

    EXPECT_NE(log.find("RECORD MANAGER ERROR"), std::string::npos) << log;
    EXPECT_EQ(dump("KRDIST"), distributionsBefore);
    EXPECT_EQ(dump("KRDISTH"), "");
    EXPECT_EQ(dump("GLTRAN"), "");
    EXPECT_EQ(dump("GLONE"), ledgerBefore);
    EXPECT_TRUE(interfaceRecords().empty()) << "no transaction and no header written";
    // The page printed before the window is shown, then the menu.
    EXPECT_NE(log.find("--- KRMENU", log.find("--- SXVIEW")), std::string::npos) << log;
}

// KRGLTRAN as text: each record's characters up to the system id, then its
// two amounts in hexadecimal; the header as its count.
std::string interfaceText(const std::vector<std::string>& records) {
    std::string text;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& r = records[i];
        if (i == 0) {
            text += "header " + std::to_string(static_cast<unsigned char>(r[0]) | (static_cast<unsigned char>(r[1]) << 8)) + "\n";
            continue;
        }
        text += r.substr(0, 59);
        for (std::size_t at = 59; at < 75; ++at) {
            static const char* digits = "0123456789ABCDEF";
            if (at == 59 || at == 67) text += ' ';
            text += digits[static_cast<unsigned char>(r[at]) >> 4];
            text += digits[static_cast<unsigned char>(r[at]) & 15];
        }
        text += "\n";
    }
    return text;
}

// The first record in key order lies past the AS OF date, under the first
// reported type and an account that is never reported. A summary generating
// run gives that account no group total, recap line or G/L transaction.
TEST_F(DistributionSession, FirstRecordPastAsOfOpensNoGroupForItsAccount) {
    insert("KRONE", {Padded("GLKRSI", 255)});
    insert("KRDIST", {distribution("000099", "CK", "CHEQUE AFTER AS OF", "10000000", "040124", 50.00)});
    session(reportRun("n", "y") + "<Esc> <Esc> <Esc> <Esc>");

    const std::string report = diskReport();
    EXPECT_NE(report.find("<< TOTAL 5000-1000"), std::string::npos) << report;
    EXPECT_EQ(report.find("1000-0000"), std::string::npos) << report;
    EXPECT_NE(dump("KRDIST").find("000099"), std::string::npos);
    const std::string actual = interfaceText(interfaceRecords());
    const fs::path golden = fs::path(KR_SOURCE_DIR) / "tests/e2e/dstrpt/first_past_as_of.krgltran.golden";
    if (std::getenv("KR_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << actual;
    EXPECT_EQ(actual, ReadFile(golden));
}

// With a record of an earlier type first in key order and past the AS OF
// date, the first reported type has one heading.
TEST_F(DistributionSession, RecordOfAnotherTypePastAsOfFirstLeavesOneTypeHeading) {
    insert("KRDIST", {distribution("000098", "AA", "ADVANCE AFTER AS OF", "10000000", "040524", 20.00)});
    session(reportRun("n", "n") + "<Esc> <Esc> <Esc> <Esc>");
    const std::string report = diskReport();
    EXPECT_EQ(count(report, "\r\nCHEQUES\r\n"), 1u) << report;
    EXPECT_EQ(count(report, "\r\nDEPOSITS\r\n"), 1u) << report;
    EXPECT_EQ(report.find("INVALID TYPE"), std::string::npos) << report;
}

// KRGLTRAN's header counts in 16 bits: a run that would write more than
// 32,766 transactions is refused before anything is purged or written; one
// of 32,766 runs, with a header of 32,767.
class OversizeRun : public DistributionSession {
protected:
    // KRDIST with `selected` records on or before the AS OF date; `gl` the
    // posting switches of "GL".
    void Fill(std::size_t selected, const std::string& gl = "GLKRDI") {
        insert("KRONE", {Padded(gl, 255)});
        std::vector<std::string> many;
        for (int n = 1; many.size() + 4 < selected; ++n)
            many.push_back(distribution(std::to_string(200000 + n), "CK", "CHEQUE", "50001000", "030124", 1.00));
        insert("KRDIST", many);
    }
};

TEST_F(OversizeRun, MoreTransactionsThanTheHeaderCountsAreRefusedWithNothingPurged) {
    Fill(32767);
    const std::string before = dump("KRDIST");
    const std::string log = session(reportRun("n", "y") + "<Esc> <Esc> <Esc> <Esc> <Esc>");

    const std::size_t refused =
        log.find("MORE THAN 32,766 G/L TRANSACTIONS FOR ONE RUN: CHOOSE AN EARLIER AS OF DATE");
    ASSERT_NE(refused, std::string::npos) << log.substr(log.size() > 20000 ? log.size() - 20000 : 0);
    EXPECT_NE(log.find("--- KRMENU", refused), std::string::npos);
    EXPECT_TRUE(dump("KRDIST") == before) << "nothing purged";
    EXPECT_EQ(dump("KRDISTH"), "");
    EXPECT_FALSE(fs::exists(company / "KRGLTRAN"));
    EXPECT_EQ(diskReport(), "");
}

TEST_F(OversizeRun, AsManyTransactionsAsTheHeaderCountsAreWritten) {
    Fill(32766);
    session(reportRun("y", "y") + "<Esc> <Esc> <Esc> <Esc>");
    const auto gl = interfaceRecords();
    ASSERT_EQ(gl.size(), 32767u);
    EXPECT_EQ(header(gl[0]), 32767);
    EXPECT_EQ(count(dump("KRDIST"), "\n"), 1u) << "all but the record after AS OF purged";
}

// In summary mode the header counts account groups, not distributions.
TEST_F(OversizeRun, SummaryRunOfManyDistributionsInFewGroupsIsWritten) {
    Fill(32767, "GLKRSI");
    session(reportRun("y", "y") + "<Esc> <Esc> <Esc> <Esc>");
    const auto gl = interfaceRecords();
    ASSERT_EQ(gl.size(), 4u);
    EXPECT_EQ(header(gl[0]), 4);
    EXPECT_EQ(count(dump("KRDIST"), "\n"), 1u);
}

// Esc during the print, answered "N": the question on row 25, and the
// report on disk the same as a run without the Esc.
TEST_F(DistributionSession, EscDuringThePrintAnsweredNoGoesOnWithTheSameReport) {
    session(reportRun("n", "n") + "<Esc> <Esc> <Esc> <Esc>");
    const std::string uninterrupted = diskReport();
    ASSERT_NE(uninterrupted.find("K/R DISTRIBUTION TO G/L REPORT -RECAP"), std::string::npos);
    const std::string distributionsBefore = dump("KRDIST");

    const std::string log = session(reportRun("n", "n") + "<Poll Esc> \"N\" <Enter> <Esc> <Esc> <Esc> <Esc>");
    const std::size_t asked = log.find("\nAbort Print? (Y/N) Y\n");
    ASSERT_NE(asked, std::string::npos) << log;
    EXPECT_EQ(log.rfind("--- KRDSTRPT wait", asked), log.rfind("--- ", asked)) << "asked by the report program";
    EXPECT_EQ(count(log, "\nAbort Print? (Y/N) Y\n"), 1u) << "one Esc, one question";
    EXPECT_EQ(diskReport(), uninterrupted);
    EXPECT_EQ(dump("KRDIST"), distributionsBefore);
    EXPECT_NE(log.find("--- KRMENU", log.find("--- SXVIEW")), std::string::npos) << log;
}

// A generating direct run: Esc at the first record answered "N", so that
// record is reported, purged and posted; Esc again at the second answered
// "Y". KRDIST, KRDISTH, GLTRAN, GLONE and the interface file KRGLTRAN of an
// earlier run stay as they were; the page printed so far is shown.
TEST_F(DistributionSession, EscDuringTheSecondRecordAnsweredYesLeavesAGeneratingDirectRunsFilesAsTheyWere) {
    insert("KRONE", {Padded(Padded("GLKRDD", 37) + "001", 255)});
    switchInterfaceOn();
    insert("GLONE", {Padded("R9" + std::string(18, 'X'), 255)});
    insert("GLCHART.001", {Padded("50001000OFFICE SUPPLIES AND STATIONERY", 65), Padded("40001000SALES", 65)});
    const std::string earlier = Padded(std::string("\x02\x00", 2), 75) + std::string(75, 'A');
    std::ofstream(company / "KRGLTRAN", std::ios::binary) << earlier;
    const std::string distributionsBefore = dump("KRDIST"), ledgerBefore = dump("GLONE");

    const std::string log = session(reportRun("n", "y") +
                                    "<Poll Esc> \"N\" <Enter> <Poll Esc> \"Y\" <Enter> <Esc> <Esc> <Esc> <Esc>");
    // Asked again after the "N" (each key wait logs the row with its answer).
    const std::size_t no = log.find("\nAbort Print? (Y/N) N\n");
    ASSERT_NE(no, std::string::npos) << log;
    EXPECT_NE(log.find("\nAbort Print? (Y/N) Y\n", no), std::string::npos) << log;
    EXPECT_EQ(dump("KRDIST"), distributionsBefore);
    EXPECT_EQ(dump("KRDISTH"), "");
    EXPECT_EQ(dump("GLTRAN"), "");
    EXPECT_EQ(dump("GLONE"), ledgerBefore);
    EXPECT_EQ(ReadFile(company / "KRGLTRAN"), earlier);

    // The report stops before the second record, without totals or recap.
    const std::string report = diskReport();
    EXPECT_NE(report.find("5000-1000  000101   03/15/24  CHEQUE TO SUPPLIER"), std::string::npos) << report;
    EXPECT_EQ(report.find("000102"), std::string::npos) << report;
    EXPECT_EQ(report.find("RECAP"), std::string::npos) << report;
    EXPECT_EQ(report.find("<<<< TOTAL DISTRIBUTION >>>>"), std::string::npos) << report;
    EXPECT_NE(log.find("--- KRMENU", log.find("--- SXVIEW")), std::string::npos) << log;
}

}  // namespace
