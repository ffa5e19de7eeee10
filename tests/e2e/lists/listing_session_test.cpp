// Listing sessions from the menu on an installation made by kr-setup: the
// listing item leads to a test program in place of report selection, which
// writes the hand-over and opens the disk output, then KRMLTLST prints the
// listing and the shell program shows it through the viewer before the
// menu comes back; and the same through the real report selection.
#include "platform/recman/operations.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"
#include "tests/support/kr_installation.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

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

// Hands back the exit status alone; the output collected is dropped.
int runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {}) {
    return kr::testsupport::RunProgram(argv, kr::testsupport::Collect::StandardOutput, environment).status;
}

std::string bin(const char* name) { return std::string(KR_BIN_DIR) + "/" + name; }

// Each test gets its own installation: SetUp makes it, insert() fills its data files from this
// process, and session() then runs kr once over a key script and returns the screen log the test
// searches. Records have to be inserted before session(), since the listing is printed during that
// run.
class ListingSession : public ::testing::Test {
protected:
    fs::path home, company;

    // Whether report selection is the test program (else the real KRRPTMNT).
    virtual bool StandIn() const { return true; }

    // StandIn() is asked here and not in a constructor, where the override of a derived fixture
    // would not be reached.
    void SetUp() override {
        home = fs::temp_directory_path() / ("kr_e2e_lists_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left; create_symlink
        // would throw on a link that already exists.
        fs::remove_all(home);
        ASSERT_EQ(runProgram({bin("kr-setup"), "--home", home.string()}), 0);
        company = home / "drive_c" / "SUITE" / "DEMO";
        const fs::path programs = home / "programs";
        fs::create_directories(programs);
        // The programs are found by name in this directory, so the link called KRRPTMNT decides
        // which report selection the menu starts, with the other programs unchanged.
        for (const char* p : {"KRMENU", "KRSHELL", "KRMLTLST"}) fs::create_symlink(bin(p), programs / p);
        if (StandIn()) fs::create_symlink(KR_LAUNCHER, programs / "KRRPTMNT");
        else fs::create_symlink(bin("KRRPTMNT"), programs / "KRRPTMNT");
        std::string settings = ReadFile(home / "kr.conf");
        const std::size_t at = settings.find("program_directory = ");
        ASSERT_NE(at, std::string::npos);
        // Replaces the setting up to its line end and keeps the newline and the other settings. If
        // it is the last line without a newline, the count runs past the end and replace() stops
        // at the end of the text.
        settings.replace(at, settings.find('\n', at) - at, "program_directory = " + programs.string());
        std::ofstream(home / "kr.conf", std::ios::trunc) << settings;
    }
    void TearDown() override {
        // A failed assertion in insert() returns before its close call, so files may still be open
        // in this process when the directory is removed.
        rm::closeAll();
        fs::remove_all(home);
    }

    // The file is opened, not created, so it must be one that kr-setup has made. The path goes in
    // the key argument and ends with a zero byte. A failed assertion leaves this function but not
    // the test that called it.
    void insert(const std::string& name, const std::vector<std::string>& records) {
        std::string path = (company / name).string() + std::string(1, '\0'), data;
        ASSERT_EQ(rm::call(rm::kOpOpen, path, 0, data, 90), 0);
        for (const std::string& r : records) {
            std::string key(30, ' ');
            data = r;
            ASSERT_EQ(rm::call(rm::kOpInsert, key, 0, data, 90), 0);
        }
        std::string key(30, ' ');
        rm::call(rm::kOpClose, key, 0, data, 90);
    }

    std::string session(const std::string& handOver, const std::string& keys) {
        // This temporary stream and the one for the keys close at the end of their statements, so
        // both files are complete before kr starts. The tests with the real report selection pass
        // an empty hand-over.
        std::ofstream(home / "handover.txt") << handOver;
        const fs::path keysPath = home / "keys.txt", logPath = home / "screen.log";
        std::ofstream(keysPath) << keys << "\n";
        // The exit status is not looked at; tests judge a session by its log. Fixed date and time
        // keep the log the same from run to run.
        runProgram({bin("kr"), "--home", home.string(), "--date", "03/15/24", "--time", "14:05:09", "--headless", "--keys",
                    keysPath.string(), "--screen-log", logPath.string()},
                   {"KR_PAUSE_US=0"});
        return ReadFile(logPath);
    }
};

// From the top menu: REPORTS AND LISTINGS, then its first item.
const std::string kListingItem = "<Down> <Down> <Down> <Down> <Down> <Enter> <Enter>";

TEST_F(ListingSession, CashAccountListingIsShownThroughTheViewerAndTheMenuComesBack) {
    // A record is the account (8), description (30), date (6), balance as an 8-byte MBF double and
    // three blanks. The second one has a blank date and a zero balance and must still be counted
    // in the "LISTED" line.
    insert("KRACCNT", {Padded("10000001FIRST NATIONAL CHECKING", 38) + "022924" + kr::rt::encodeMbfDouble(15234.56) + "   ",
                       Padded("10000002PAYROLL ACCOUNT", 38) + "      " + kr::rt::encodeMbfDouble(0) + "   "});
    // "range1 6,1,8" is type, position and length: the 8 characters of the account number from
    // position 1. No bound lines are given, so the launcher's default range stays in force.
    const std::string log = session("listing 1\nsequence 1\nkey 0\ntitle CASH ACCOUNT LISTING\nrange1 6,1,8\n",
                                    kListingItem + " <Esc> <Esc> <Esc> <Esc>");
    EXPECT_NE(log.find("CASH ACCOUNT LISTING"), std::string::npos) << log;
    EXPECT_NE(log.find("1000-0001      FIRST NATIONAL CHECKING             02/29/24           15,234.56"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("LISTED:                     2"), std::string::npos);
    EXPECT_NE(log.find("REPORTS AND LISTINGS"), std::string::npos);
}

TEST_F(ListingSession, EmptyFileSaysNoRecordsAndGoesBackToTheMenu) {
    // Nothing was inserted, so there is nothing to list. The keys have one Esc less than in the
    // test above because no viewer comes up to be left.
    const std::string log = session("listing 2\nsequence 1\nkey 0\ntitle DISTRIBUTION TYPE LISTING\nrange1 3,1,2\n",
                                    kListingItem + " <Esc> <Esc> <Esc>");
    EXPECT_EQ(log.find("TOTAL LISTED"), std::string::npos);
    EXPECT_EQ(log.find("SXVIEW"), std::string::npos);
    EXPECT_NE(log.find("REPORTS AND LISTINGS"), std::string::npos);
}

// The listings through the real chain: the menu, KRRPTMNT's sequence list,
// parameter screen and output selection, KRMLTLST, the viewer, the menu. The
// listing on disk is the one the listing's own tests keep as golden files,
// from its third line on (the first two carry the title and the company; the
// address lines of this installation's company are left out).
class ListingChain : public ListingSession {
protected:
    bool StandIn() const override { return false; }

    // The listing from the viewer's copy in the screen log, without the
    // heading's first two lines; `file` is the DOS name the viewer got.
    static std::string viewed(const std::string& log, const std::string& file) {
        const std::string header = "--- SXVIEW C:\\SUITE\\WORK001\\" + file + " ---\n";
        const std::size_t at = log.find(header);
        if (at == std::string::npos) return "(not viewed)";
        // The inner find ends the first line after the header, the outer one the second, so the
        // copy starts with the third line.
        std::size_t from = log.find('\n', log.find('\n', at + header.size()) + 1) + 1;
        // The company's address lines (blank in this installation) follow.
        for (int n = 0; n < 2 && log[from] == ' '; ++n) from = log.find('\n', from) + 1;
        // The copy runs to the next "--- " heading. With no further heading, npos + 1 is 0 and the
        // unsigned subtraction wraps to a huge count, which substr cuts at the end of the log.
        return trimmed(log.substr(from, log.find("\n--- ", from) + 1 - from));
    }
    static std::string golden(const std::string& name) {
        std::string text;
        // Carriage returns, form feeds and the 1A end mark are left out, so that the golden file
        // compares with the log's plain lines.
        for (const char c : ReadFile(fs::path(KR_SOURCE_DIR) / "reports" / "lists" / "golden" / name))
            if (c != '\r' && c != '\f' && c != '\x1a') text += c;
        return trimmed(text.substr(text.find('\n', text.find('\n') + 1) + 1));
    }
    // Without the empty lines that fill the last page.
    static std::string trimmed(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }
};

// Cuts as well as pads: the records have fixed positions, and a field of another length would
// shift all that follow it.
std::string text(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

const std::string kReports = "<Down> <Down> <Down> <Down> <Down> <Enter> ";
// Two steps down select the disk output. The name is typed without an extension, and the viewer
// gets LISTING.OUT.
const std::string kDisk = " <Down> <Down> <Enter> \"LISTING\" <Enter> ";

TEST_F(ListingChain, CashAccountsToAnEndingWithAStar) {
    const auto account = [](const std::string& number, const std::string& description, const std::string& date,
                            double amount) {
        return number + text(description, 30) + text(date, 6) + kr::rt::encodeMbfDouble(amount) + "   ";
    };
    // 2000-0001 lies above any account starting with 1999, so the fourth record must not be
    // listed. The others bring a positive, a zero and a negative balance.
    insert("KRACCNT", {account("10000001", "FIRST NATIONAL CHECKING", "022924", 15234.56),
                       account("10000002", "PAYROLL ACCOUNT", "      ", 0),
                       account("10000003", "SAVINGS", "123199", -1234567.895),
                       account("20000001", "PAST THE ENDING BOUND", "010124", 1)});
    // The beginning left blank (Enter skips its second part), the ending
    // "1999" and "*".
    const std::string log =
        session("", kReports + "<Enter> <Down> <Down> <Enter> \"1999*\" <F1>" + kDisk + "<Esc> <Esc> <Esc> <Esc>");
    // The title is checked in the log because viewed() and golden() both drop the heading lines.
    EXPECT_NE(log.find("CASH ACCOUNT FILE LISTING"), std::string::npos) << log;
    EXPECT_EQ(viewed(log, "LISTING.OUT"), golden("cash_accounts.golden")) << log;
    // The search starts at the viewer's heading, as the menu's own heading from the start of the
    // session would match otherwise. Without a viewer heading it starts at npos and finds nothing.
    EXPECT_NE(log.find("--- KRMENU", log.find("--- SXVIEW")), std::string::npos) << log;
}

TEST_F(ListingChain, ManualTransactionsByCashAccountAndDate) {
    const auto transaction = [](const std::string& doc, const std::string& date, const std::string& type,
                                const std::string& description, const std::string& account, double amount) {
        // The account starts at position 45, after 6 + 6 + 2 + 30 characters, and the date at
        // position 7; these are the two fields this sequence selects on.
        return doc + date + type + text(description, 30) + account + kr::rt::encodeMbfDouble(amount);
    };
    insert("KRACCNT", {text("10000001FIRST NATIONAL CHECKING", 38) + "022924" + kr::rt::encodeMbfDouble(0) + "   ",
                       text("10000002PAYROLL ACCOUNT", 38) + "022924" + kr::rt::encodeMbfDouble(0) + "   "});
    // 000103 is dated 03/17/24, one day past the ending date. 30000001 has no record in KRACCNT,
    // so 000105 brings in a transaction whose account can't be looked up.
    insert("KRTRAN", {transaction("000101", "031524", "DP", "DEPOSIT", "10000001", 100.10),
                      transaction("000102", "031624", "CK", "CHECK 1", "10000001", -25.05),
                      transaction("000103", "031724", "DP", "OUTSIDE THE DATES", "10000001", 999),
                      transaction("000104", "031524", "DP", "SECOND ACCOUNT", "10000002", 7),
                      transaction("000105", "031524", "DP", "UNKNOWN ACCOUNT", "30000001", 1.5)});
    // Sequence 2; both accounts left blank, the dates 03/01/24 to 03/16/24.
    const std::string log = session(
        "", kReports + "<Down> <Down> <Enter> <Down> <Enter> <Down> <Down> <Enter> <Enter> \"030124\" \"031624\" <F1>" +
                kDisk + "<Esc> <Esc> <Esc> <Esc>");
    EXPECT_NE(log.find("MANUAL TRANS FILE LISTING BY: CASH ACCOUNT/DATE"), std::string::npos) << log;
    EXPECT_EQ(viewed(log, "LISTING.OUT"), golden("transactions_by_account.golden")) << log;
}

TEST_F(ListingChain, BankBookByDocumentToTheScreen) {
    const auto item = [](const std::string& doc, const std::string& system, const std::string& date,
                         const std::string& account, const std::string& description, double book, double bank,
                         const std::string& reconciled) {
        // The book amount comes before the bank amount, both as 8-byte doubles, then the Y or N
        // and seven blanks.
        return doc + system + date + account + text(description, 30) + kr::rt::encodeMbfDouble(book) +
               kr::rt::encodeMbfDouble(bank) + reconciled + std::string(7, ' ');
    };
    // 000102 differs by 10.00 between book and bank; 000103 and 000104 have no bank amount yet.
    insert("KRRECON", {item("000101", "3", "031524", "10000001", "CUSTOMER RECEIPTS", 1000, 1000, "Y"),
                       item("000102", "1", "031524", "10000001", "VENDOR PAYMENT", -250.5, -240.5, "N"),
                       item("000103", "2", "031624", "10000001", "PAYROLL", -400, 0, "N"),
                       item("000104", "4", "031624", "10000002", "MANUAL ADJUSTMENT", 12.34, 0, "N"),
                       item("000105", "7", "031724", "10000002", "FROM ANOTHER SYSTEM", 5, 5, "Y")});
    // One step down in the output selection takes the screen instead of the disk, and no file name
    // is asked for; the viewer then gets SCRN.TMP.
    const std::string log = session(
        "", kReports + "<Down> <Down> <Down> <Enter> <Enter> <F1> <Down> <Enter> <Esc> <Esc> <Esc> <Esc>");
    EXPECT_NE(log.find("RECONCILIATION FILE LISTING BY: DOCUMENT NO."), std::string::npos) << log;
    // viewed() returns "(not viewed)" if that file never came up, so this fails for a missing
    // viewer as well as for a missing document.
    EXPECT_NE(viewed(log, "SCRN.TMP").find("000103"), std::string::npos) << log;
}

TEST_F(ListingChain, BankBookByDocumentToDisk) {
    const auto item = [](const std::string& doc, const std::string& system, const std::string& date,
                         const std::string& account, const std::string& description, double book, double bank,
                         const std::string& reconciled) {
        return doc + system + date + account + text(description, 30) + kr::rt::encodeMbfDouble(book) +
               kr::rt::encodeMbfDouble(bank) + reconciled + std::string(7, ' ');
    };
    // The same five records as in the screen test, here compared as a whole listing with the
    // golden file.
    insert("KRRECON", {item("000101", "3", "031524", "10000001", "CUSTOMER RECEIPTS", 1000, 1000, "Y"),
                       item("000102", "1", "031524", "10000001", "VENDOR PAYMENT", -250.5, -240.5, "N"),
                       item("000103", "2", "031624", "10000001", "PAYROLL", -400, 0, "N"),
                       item("000104", "4", "031624", "10000002", "MANUAL ADJUSTMENT", 12.34, 0, "N"),
                       item("000105", "7", "031724", "10000002", "FROM ANOTHER SYSTEM", 5, 5, "Y")});
    // The keys match the screen test up to <F1>; from there kDisk selects the disk and names the
    // file.
    const std::string log =
        session("", kReports + "<Down> <Down> <Down> <Enter> <Enter> <F1>" + kDisk + "<Esc> <Esc> <Esc> <Esc>");
    EXPECT_EQ(viewed(log, "LISTING.OUT"), golden("bank_book_by_document.golden")) << log;
}

}  // namespace
