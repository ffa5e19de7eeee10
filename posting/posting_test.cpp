// The posting passes on real company files: transaction posting with its log
// (golden file), a refused insert that rolls the pass back, interface posting
// across the AS OF boundary with its switches and stamp and without an
// options record, period end with its boundary table and a missing "R1", the
// AS OF date check, the pick-list's letter jump.
#include "posting/as_of_date.h"
#include "posting/interface_posting.h"
#include "posting/pass_transaction.h"
#include "posting/period_end.h"
#include "posting/popup_list.h"
#include "posting/posting_test_support.h"
#include "posting/transaction_posting.h"

#include "frame/file_status.h"
#include "frame/program_test_fixture.h"
#include "frame/report_pages.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace kr::posting {
namespace {

namespace fs = std::filesystem;
using namespace kr::posting::testing;

// Reads in binary mode so that the CR LF line ends of the log are compared byte for byte on any
// platform. A path that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Shared ground of the pass tests. A test makes its files first, then calls program(), then
// open(): open() fills the common block of `p`, so it needs the program to exist, and makeFile
// closes its own slot before the file is opened on the program's.
class Posting : public frame::testing::ProgramTest {
protected:
    fs::path company;
    std::unique_ptr<frame::Program> p;

    // Drive C is mapped to the scratch directory before it becomes the current drive, so "C:\DEMO"
    // and the host path `company` name the same place. Files left open by an earlier test are
    // closed first.
    void SetUp() override {
        ProgramTest::SetUp();
        company = dir / "DEMO";
        fs::create_directories(company);
        rt::dos().files.closeAll();
        rt::dos().fs.setDrive('C', dir.string());
        ASSERT_EQ(rt::dos().fs.setCurrentDrive('C'), 0);
    }
    // The program goes before the files are closed, and the record manager's slots are freed
    // before the base fixture takes its turn.
    void TearDown() override {
        p.reset();
        rt::dos().files.closeAll();
        recman::closeAll();
        ProgramTest::TearDown();
    }

    // A failed ASSERT returns from this helper only; the test's own body goes on after recording
    // the failure.
    void make(const std::string& name, const std::vector<std::string>& records) {
        ASSERT_TRUE(makeFile(KR_SOURCE_DIR, company, name, records)) << name;
    }
    void program(std::string_view keys) {
        startScreen(keys);
        p = makeProgram();
        // Installs a plain pass-through as the record-manager hook. It gives the tests a known
        // callable to wrap with a forced status, or to recognise by its type when a pass has to
        // put the hook back.
        p->hooks().recordManager = [this](int op, std::string& key, int keyNumber, std::string& data, int file) {
            return p->CallRecordManager(op, key, keyNumber, data, file);
        };
        frame::CommonBlock& b = p->block();
        b.ProcessingDate = "03/15/24";
        b.CompanyName = "DEMO COMPANY";
        b.KeyHome = std::string(1, static_cast<char>(140));
        b.KeyEnd = std::string(1, static_cast<char>(148));
    }
    void open(int slot, const std::string& name) { ASSERT_TRUE(openOnSlot(*p, company, slot, name)) << name; }
};

// Rows stand in ascending document order because readFile returns key-0 order and the tests
// compare row by row. 001001 occurs twice, so both rows must survive and keep their order. Text is
// cut to its field: the 35-character deposit description is stored as its first 30, "DEPOSIT OF
// CASH SALES MARCH 15". The other rows bring a seven-digit credit and a zero amount.
const std::vector<std::string>& batch() {
    static const std::vector<std::string> b = {
        transaction("001001", "031524", "DP", "DEPOSIT OF CASH SALES MARCH 15 2024", "10000001", 2500.00),
        transaction("001001", "031524", "SL", "DEPOSIT OF CASH SALES MARCH 15 2024", "40000001", -2500.00),
        transaction("001002", "031524", "CK", "CHEQUE TO PETTY CASH", "10000001", -1234567.89),
        transaction("001003", "031624", "AJ", "ZERO ADJUSTMENT", "10000001", 0)};
    return b;
}

class TransactionPass : public Posting {
protected:
    fs::path logFile;

    // Standard start of a pass: both target files empty, KRTRAN holding the batch, and the log
    // open as a disk file. Drive C is the scratch directory, so "C:\POSTLOG.OUT" is the host file
    // `logFile`.
    void prepare(std::string_view keys) {
        make("KRRECON", {});
        make("KRDIST", {});
        make("KRTRAN", batch());
        program(keys);
        open(ReconSlot, "KRRECON");
        open(DistSlot, "KRDIST");
        open(TranSlot, "KRTRAN");
        logFile = dir / "POSTLOG.OUT";
        ASSERT_EQ(rt::dos().files.openSequential(frame::ReportOutputFile, "C:\\POSTLOG.OUT", rt::PlainFileMode::Output), 0);
    }
    TransactionPosting::Outcome post(frame::ReportWriter& log) {
        // The limit of 16 is compared with the log's LineNumber: a detail line starts a new page
        // once LineNumber is above 16, and the totals do so from 14 on, since 14 + 3 = 17 would
        // pass it.
        TransactionPosting posting(*p, log, 21 - 5);
        return posting.PostManualTransactions();
    }
    frame::ReportWriter writer(int device) {
        frame::ReportWriter w(*p, {device, 21, 1, 0, frame::ReportOutputFile});
        // The clock is fixed because the log is compared with a golden file byte for byte; a real
        // time of day would change it on each run.
        w.TimeOfDay = [] { return std::string("14:05:09"); };
        w.PollKey = [] { return std::string(); };
        w.Width = PostingLogWidth;
        w.Title = std::string(PostingLogTitle);
        w.HeadingLine[0] = std::string(PostingLogColumns);
        return w;
    }
};

TEST_F(TransactionPass, PostsEveryTransactionOnceLogMatchesGoldenAndEmptiesKrtran) {
    prepare("");
    frame::ReportWriter log = writer(3);
    EXPECT_EQ(post(log), TransactionPosting::Outcome::Posted);
    // A posted pass leaves the report file open for its caller, so the test closes it before
    // reading the log back.
    rt::dos().files.close(frame::ReportOutputFile);

    const auto dist = readFile(company, "KRDIST");
    const auto recon = readFile(company, "KRRECON");
    ASSERT_EQ(dist.size(), 4u);
    ASSERT_EQ(recon.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& t = batch()[i];
        // Expected KRDIST row, with the source fields at offsets 0 document, 6 date, 12 type, 14
        // description, 44 account and 52 amount. The date moves behind the account, and the eight
        // amount bytes are copied unchanged. Five blanks fill the row: 6 + 2 + 30 + 8 + 6 + 8 + 5
        // = 65 bytes.
        EXPECT_EQ(dist[i], t.substr(0, 6) + t.substr(12, 2) + t.substr(14, 30) + t.substr(44, 8) + t.substr(6, 6) +
                               t.substr(52, 8) + std::string(5, ' '));
        // Expected KRRECON row: system digit "4" after the document, the book amount copied as
        // bytes, a bank amount of eight zero bytes, the flag "N" and seven blanks, 75 bytes in
        // all. The transaction type is not carried over.
        EXPECT_EQ(recon[i], t.substr(0, 6) + "4" + t.substr(6, 6) + t.substr(44, 8) + t.substr(14, 30) +
                                t.substr(52, 8) + std::string(8, '\0') + "N" + std::string(7, ' '));
    }
    EXPECT_TRUE(readFile(company, "KRTRAN").empty());
    const std::string golden = readBytes(fs::path(KR_SOURCE_DIR) / "posting" / "posting_log.golden");
    EXPECT_EQ(readBytes(logFile), golden);
}

TEST_F(TransactionPass, EmptyKrtranSaysSoAndWaitsForEnter) {
    make("KRRECON", {});
    make("KRDIST", {});
    make("KRTRAN", {});
    // Esc comes first to show that the wait accepts Enter alone: any other key only sounds the
    // alert again.
    program("<Esc> <Enter>");
    open(ReconSlot, "KRRECON");
    open(DistSlot, "KRDIST");
    open(TranSlot, "KRTRAN");
    frame::ReportWriter log(*p, {3, 21, 1, 0, frame::ReportOutputFile});
    TransactionPosting posting(*p, log, 16);
    EXPECT_EQ(posting.PostManualTransactions(), TransactionPosting::Outcome::NothingToPost);
    EXPECT_NE(screenLog().find("No Transactions to post!"), std::string::npos);
    // The page heading is printed with the first detail line, so a pass without transactions
    // starts no page.
    EXPECT_EQ(log.PageNumber, 0);
}

TEST_F(TransactionPass, RefusedInsertRollsBackEverythingAndTheLogSaysNothingWasPosted) {
    // A KRRECON whose document number is unique and already holds 001002.
    ASSERT_EQ(recman::createFromTemplate(company.string(), "KRRECON", "record 75\nkey 0 1/6/text unique fixed\n"), 0);
    std::string existing = text("001002", 75);
    {
        std::string path = (company / "KRRECON").string() + std::string(1, '\0'), data, key(30, ' ');
        ASSERT_EQ(recman::call(recman::kOpOpen, path, 0, data, 100), 0);
        data = existing;
        ASSERT_EQ(recman::call(recman::kOpInsert, key, 0, data, 100), 0);
        // Slot 100 is closed here so that the file can be opened again on the program's own slot.
        recman::call(recman::kOpClose, key, 0, data, 100);
    }
    make("KRDIST", {});
    make("KRTRAN", batch());
    program("<Enter>");
    open(ReconSlot, "KRRECON");
    open(DistSlot, "KRDIST");
    open(TranSlot, "KRTRAN");
    ASSERT_EQ(rt::dos().files.openSequential(frame::ReportOutputFile, "C:\\POSTLOG.OUT", rt::PlainFileMode::Output), 0);
    frame::ReportWriter log = writer(3);
    EXPECT_EQ(post(log), TransactionPosting::Outcome::NothingPosted);
    rt::dos().files.close(frame::ReportOutputFile);

    EXPECT_TRUE(readFile(company, "KRDIST").empty());
    EXPECT_EQ(readFile(company, "KRRECON"), std::vector<std::string>{existing});
    EXPECT_EQ(readFile(company, "KRTRAN"), batch());
    const std::string logText = readBytes(dir / "POSTLOG.OUT");
    EXPECT_NE(logText.find(std::string(NothingPostedLine) + "\r\n"), std::string::npos) << logText;
    // The refusal leaves the pass before the totals are printed, so a log that says nothing was
    // posted carries no totals block.
    EXPECT_EQ(logText.find("<< TOTALS >>"), std::string::npos);
    EXPECT_NE(screenLog().find("REFUSED"), std::string::npos);
    // Built from the first two letters of the KRRECON file name plus "SHELL", and set because the
    // output device is not 1, the printer.
    EXPECT_EQ(p->ReturnProgram, "KRSHELL");
}

// A fatal status on the third insert into KRRECON: the frame's exit rolls the
// pass back; the log is finished with the nothing-posted line and closed
// before the shell shows it.
TEST_F(TransactionPass, FatalStatusLeavesThroughTheFrameWithTheLogClosedAndSayingSo) {
    prepare("<Esc> <Esc>");
    // The original hook is copied before it is replaced, so the new one can pass on every other
    // call. This must happen before the pass begins, since the pass puts its own hook over the one
    // it finds.
    auto inner = p->hooks().recordManager;
    int reconInserts = 0;
    p->hooks().recordManager = [&](int op, std::string& key, int keyNumber, std::string& data, int file) {
        // The counter rises only for inserts into KRRECON, thanks to the order of the conditions.
        // The third one returns status 2 without reaching the file; at that moment KRDIST holds
        // three new rows and KRRECON two, all to be rolled back.
        if (op == 2 && file == ReconSlot && ++reconInserts == 3) return 2;
        return inner(op, key, keyNumber, data, file);
    };
    frame::ReportWriter log = writer(3);
    try {
        post(log);
        ADD_FAILURE() << "the pass went on after the fatal window";
    } catch (const frame::testing::Chained& c) {
        EXPECT_EQ(c.program, "KRSHELL") << screenLog();
    }
    // Nothing in the test closes the log: the notice given on the way out has to do it, or its
    // last lines might not be on disk when they are read below.
    EXPECT_FALSE(rt::dos().files.isOpen(frame::ReportOutputFile)) << screenLog();
    const std::string logText = readBytes(logFile);
    EXPECT_NE(logText.find("\r\n" + std::string(NothingPostedLine) + "\r\n"), std::string::npos) << logText;
    EXPECT_TRUE(readFile(company, "KRDIST").empty());
    EXPECT_TRUE(readFile(company, "KRRECON").empty());
    EXPECT_EQ(readFile(company, "KRTRAN"), batch());
}

// A pass left by an exception (a run-time error on its way to the trap) rolls
// its transaction back with the notice while it is still there, and puts the
// program's record-manager hook back, so the exit reaches no gone pass.
TEST_F(TransactionPass, APassEndingOpenRollsBackWithItsNoticeAndPutsTheHookBack) {
    prepare("");
    // Two std::function objects cannot be compared with each other, so the type of the callable
    // they hold serves as the mark of which hook is installed.
    const std::type_info& before = p->hooks().recordManager.target_type();
    std::vector<bool> notices;
    try {
        PassTransaction pass(*p, [&](bool leaving) { notices.push_back(leaving); });
        pass.Begin(TranSlot);
        std::string key(6, ' ');
        ASSERT_EQ(p->PerformFileOperation(TranSlot, recman::kOpGetFirst, key, 0), 0);
        // Delete acts on the record that GetFirst has just made current, giving the rollback a
        // change to undo.
        ASSERT_EQ(p->PerformFileOperation(TranSlot, recman::kOpDelete, key, 0), 0);
        EXPECT_NE(p->hooks().recordManager.target_type(), before);
        // Leaves the block with neither Commit nor Abort called, so only the destructor of `pass`
        // can roll back, give the notice and restore the hook.
        throw frame::RuntimeError(61, "PRINT #15", "Disk full");
    } catch (const frame::RuntimeError&) {
    }
    EXPECT_EQ(notices, std::vector<bool>{true});
    EXPECT_EQ(readFile(company, "KRTRAN"), batch());
    EXPECT_EQ(p->hooks().recordManager.target_type(), before);
    std::string key(30, ' ');
    // Begins and aborts a second transaction after the pass is gone. The count of notices staying
    // at 1 proves that the abort no longer reaches the old callback.
    ASSERT_EQ(p->PerformFileOperation(TranSlot, frame::OpBeginTransaction, key, 0), 0);
    p->SetQuietFlag();
    p->PerformFileOperation(TranSlot, frame::OpAbortTransaction, key, 0);
    EXPECT_EQ(notices.size(), 1u);
}

TEST(PostingLog, DetailLinesPutDebitsAndCreditsInTheirColumnsWithoutSign) {
    const records::ManualTransactionRecord credit(
        transaction("000042", "010500", "CK", "A DESCRIPTION LONGER THAN TWENTY-FOUR", "12345678", -1234.5));
    const std::string line = PostingDetailLine(credit);
    // The description is cut to 24 characters and ends in column 43, the account follows in 45-53,
    // the debit column stays blank, and the credit is set right-aligned in 68-79 without its minus
    // sign.
    EXPECT_EQ(line, "000042 01/05/00 CK A DESCRIPTION LONGER THA 1234-5678                  1,234.50");
    EXPECT_EQ(line.size(), 79u);
    const records::ManualTransactionRecord zero(transaction("000043", "010500", "CK", "X", "12345678", 0));
    // Zero counts as a debit, and a debit line ends with its column at 66, without trailing
    // blanks. Offset 54 is column 55, the first of the debit column.
    EXPECT_EQ(PostingDetailLine(zero).size(), 66u);
    EXPECT_EQ(PostingDetailLine(zero).substr(54), "        0.00");
}

TEST(AsOfDate, CalendarAndFormChecksWithTheCenturyWindow) {
    struct Case {
        const char* text;
        int check;
        bool form;
    };
    // The two checks differ: "02/30/98" has the right form but is no calendar day, while "2/3/97"
    // is a real day refused for its missing zeros. 1996 and 2000 are leap years, 1997 is not.
    for (const Case& c : {Case{"02/29/97", 1, true}, Case{"02/29/96", 0, true}, Case{"02/29/00", 0, true},
                          Case{"2/3/97", 1, false}, Case{"02/30/98", 1, true}, Case{"13/01/98", 1, true},
                          Case{"12/31/99", 0, true}, Case{"2/1/98", 1, false}}) {
        EXPECT_EQ(ValidateAsOfDate(c.text), c.check) << c.text;
        EXPECT_EQ(HasAsOfForm(c.text), c.form) << c.text;
    }
    EXPECT_EQ(AsOfYymmdd("12/31/99"), "991231");
    // The first argument is MMDDYY, the second YYMMDD. January 5, 2000 must come after December
    // 31, 1999, although "000105" sorts before "991231" as plain text. The day itself does not
    // count as after.
    EXPECT_TRUE(DatedAfter("010500", "991231"));
    EXPECT_FALSE(DatedAfter("123199", "991231"));
    EXPECT_TRUE(DatedAfter("010100", "991231"));
    EXPECT_FALSE(DatedAfter("123198", "000101"));
}

// Builds a 255-byte "R0" record. The three switches stand at offsets 133-135 in the order A/R,
// A/P, payroll, and the last interface date at 137-142, which is where the tests look for the
// stamp.
std::string optionsRecord(std::string switches) {
    std::string r = text("R0DEMO COMPANY", 133) + switches + "N010199N";
    r.resize(254, ' ');
    return r + "1";
}

class InterfacePass : public Posting {
protected:
    // The records lie on both sides of 12/31/99, some on the day itself. A/R document numbers have
    // five characters, the others six. The block gets the same switches as the options record;
    // with `withOptions` false it still holds them while KRONE is empty.
    void prepare(std::string_view keys, const std::string& switches, bool withOptions = true) {
        make("KRRECON", {});
        make("ARKR", {interfaceRecord(5, "12345", "123199", "10000001", "ON THE AS OF DATE", 100.25),
                      interfaceRecord(5, "12346", "010500", "10000001", "AFTER THE YEAR END", 7),
                      interfaceRecord(5, "12347", "123099", "10000002", "BEFORE", 1)});
        make("APKR", {interfaceRecord(6, "000501", "010100", "10000001", "DAY AFTER", -5),
                      interfaceRecord(6, "000502", "122099", "10000001", "RENT", -1500)});
        make("PRKR", {interfaceRecord(6, "007001", "123199", "10000001", "PAY", -800)});
        make("KRONE", withOptions ? std::vector<std::string>{optionsRecord(switches)} : std::vector<std::string>{});
        program(keys);
        p->block().ARInterface = switches.substr(0, 1);
        p->block().APInterface = switches.substr(1, 1);
        p->block().PRInterface = switches.substr(2, 1);
        open(ReconSlot, "KRRECON");
        open(13, "KRONE");
        open(16, "ARKR");
        open(17, "APKR");
        open(18, "PRKR");
    }
};

TEST_F(InterfacePass, AllSystemsPostsUpToTheAsOfDateSkipsASwitchedOffSystemAndStamps) {
    // From A/R, "a" twice: A/P, then ALL SYSTEMS.
    prepare("\"aa\" <Enter> \"12/31/99\" <Enter> <Enter>", "YYN");
    InterfacePosting posting(*p);
    EXPECT_EQ(posting.PostOtherSystems(), InterfacePosting::Outcome::Posted);
    // Order is A/R, A/P, payroll. A/R posts the records of 12/31/99 and 12/30/99, A/P the one of
    // 12/22/99. The payroll record is dated in time but its switch is "N".
    EXPECT_EQ(posting.posted(), (std::array<long, 3>{2, 1, 0}));

    const auto recon = readFile(company, "KRRECON");
    ASSERT_EQ(recon.size(), 3u);
    EXPECT_EQ(recon[0], "000502" "1" "122099" "10000001" + text("RENT", 30) + rt::encodeMbfDouble(-1500) +
                            std::string(8, '\0') + "N" + std::string(7, ' '));
    // A five-character A/R number gets a leading zero: "12345" becomes "012345", followed by
    // system digit 3 and the date. That also puts it behind 000502 in key order.
    EXPECT_EQ(recon[1].substr(0, 21), "0123453123199" "10000001");
    EXPECT_EQ(recon[2].substr(0, 21), "0123473123099" "10000002");
    EXPECT_EQ(readFile(company, "ARKR").size(), 1u);
    EXPECT_EQ(readFile(company, "ARKR")[0].substr(0, 11), "12346010500");
    EXPECT_EQ(readFile(company, "APKR").size(), 1u);
    EXPECT_EQ(readFile(company, "PRKR").size(), 1u);
    EXPECT_EQ(readFile(company, "KRONE")[0].substr(137, 6), "123199");
    const std::string log = screenLog();
    EXPECT_NE(log.find("FINAL BANKBOOK POSTING STATUS"), std::string::npos);
    EXPECT_NE(log.find("ACCOUNTS RECEIVABLE"), std::string::npos);
}

TEST_F(InterfacePass, BadDatesAreAskedAgainAndNothingToPostStillStamps) {
    // The first date is not in the calendar and the second lacks its zeros, so each is asked
    // again; 02/29/96 is accepted. The chosen system is switched off, so nothing moves, yet the
    // date is stamped.
    prepare("\"p\" <Enter> \"02/29/97\" <Enter> \"2/3/97\" <Enter> \"02/29/96\" <Enter> <Enter>", "YYN");
    InterfacePosting posting(*p);
    EXPECT_EQ(posting.PostOtherSystems(), InterfacePosting::Outcome::Posted);
    EXPECT_EQ(posting.posted(), (std::array<long, 3>{0, 0, 0}));
    EXPECT_EQ(readFile(company, "PRKR").size(), 1u);
    EXPECT_EQ(readFile(company, "KRONE")[0].substr(137, 6), "022996");
}

TEST_F(InterfacePass, WithoutOptionsRecordEverySwitchIsOffAndNothingIsStamped) {
    // The block still holds switches on, from before "R0" went.
    prepare("<End> <Enter> \"12/31/99\" <Enter> <Enter>", "YYY", false);
    p->block().LastInterfaceDate = "010199";
    InterfacePosting posting(*p);
    EXPECT_EQ(posting.PostOtherSystems(), InterfacePosting::Outcome::Posted);
    EXPECT_EQ(posting.posted(), (std::array<long, 3>{0, 0, 0}));
    EXPECT_TRUE(readFile(company, "KRRECON").empty());
    EXPECT_EQ(readFile(company, "ARKR").size(), 3u);
    EXPECT_EQ(readFile(company, "APKR").size(), 2u);
    EXPECT_EQ(readFile(company, "PRKR").size(), 1u);
    EXPECT_TRUE(readFile(company, "KRONE").empty());
    // With no options record to stamp, the date in the common block must keep its old value too.
    EXPECT_EQ(p->block().LastInterfaceDate, "010199");
    EXPECT_NE(screenLog().find("FINAL BANKBOOK POSTING STATUS"), std::string::npos);
}

std::string distribution(const std::string& doc, const std::string& mmddyy) {
    return text(doc, 6) + "AJ" + text("X", 30) + "10000001" + mmddyy + rt::encodeMbfDouble(1) + std::string(5, ' ');
}

class PeriodEndPass : public Posting {
protected:
    void prepare(std::string_view keys, bool withR1) {
        // Against 12/31/99 these are the day itself, two days of 2000 and one of 1998. Compared by
        // two-digit year, the two of 2000 would wrongly count as earlier.
        make("KRDIST", {distribution("000001", "123199"), distribution("000002", "011500"),
                        distribution("000003", "123098"), distribution("000004", "010100")});
        std::vector<std::string> control = {optionsRecord("NNN")};
        if (withR1) control.push_back(text("R1010199", 255));
        make("KRONE", control);
        program(keys);
        open(4, "KRDIST");
        open(13, "KRONE");
    }
    std::vector<std::string> documents() {
        std::vector<std::string> docs;
        for (const std::string& r : readFile(company, "KRDIST")) docs.push_back(r.substr(0, 6));
        return docs;
    }
};

TEST_F(PeriodEndPass, PurgesOnOrBeforeTheAsOfDateByFourDigitYearAndStamps) {
    prepare("<Enter> \"02/30/98\" <Enter> \"2/1/98\" <Enter> \"12/31/99\" <Enter>", true);
    PeriodEnd pe(*p);
    EXPECT_EQ(pe.RunPeriodEnd(), PeriodEnd::Outcome::Done);
    EXPECT_EQ(documents(), (std::vector<std::string>{"000002", "000004"}));
    // "R1" sorts behind "R0", so it is the second record of KRONE; its stamp follows directly at
    // offset 2.
    EXPECT_EQ(readFile(company, "KRONE")[1].substr(0, 8), "R1123199");
}

TEST_F(PeriodEndPass, MissingR1IsReportedAndNothingIsPurged) {
    // The last Enter answers the message about the missing record.
    prepare("<Enter> \"12/31/99\" <Enter> <Enter>", false);
    PeriodEnd pe(*p);
    EXPECT_EQ(pe.RunPeriodEnd(), PeriodEnd::Outcome::NothingDone);
    EXPECT_EQ(documents().size(), 4u);
    EXPECT_NE(screenLog().find("NUMBERING RECORD \"R1\" NOT FOUND"), std::string::npos);
}

TEST_F(PeriodEndPass, EscAtTheWarningOrAtTheDateChangesNothing) {
    for (const char* keys : {"<Esc>", "<Enter> <Esc>"}) {
        prepare(keys, true);
        {
            // The pass ends before its program, as in every program.
            PeriodEnd pe(*p);
            EXPECT_EQ(pe.RunPeriodEnd(), PeriodEnd::Outcome::Left) << keys;
        }
        EXPECT_EQ(documents().size(), 4u);
        EXPECT_EQ(readFile(company, "KRONE")[1].substr(0, 8), "R1010199");
        // The next round makes the same files anew and opens them on the same slots, so the
        // program and its open files must be gone first.
        p.reset();
        recman::closeAll();
    }
}

}  // namespace
}  // namespace kr::posting
