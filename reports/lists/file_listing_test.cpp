// The file listings on real company files: the range test's table of bounds,
// each listing against its golden file (groups, group totals, document
// amounts, totals by source system, descriptions not on file), records found
// but none in range, an empty file, and where an aborted listing goes.
#include "reports/lists/file_listing.h"
#include "reports/lists/listing_range.h"

#include "frame/program_test_fixture.h"
#include "frame/report_pages.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/mbf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kr::lists {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs that the tests look for. A file that cannot be opened gives an
// empty string.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes a fixed-width field: shorter text is filled with blanks, longer text is cut.
std::string text(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// Each case tests one field against one pair of bounds. "1?3" accepts "1x3", but "1x2" is below it
// in the third place and is skipped. "12*" as ending bound still takes "129999", while "130000" is
// past it. Date bounds are written year first and the fields month first: "063099" is June 30,
// 1999, between "990101" and "011231".
TEST(ListingRange, BoundsWithWildcardsStarsAndDates) {
    struct Case {
        int type;
        std::string from, to, field;
        int expected;
    } cases[] = {
        {3, "1?3", "zzzz", "1x3", InRange},
        {3, "1?3", "zzzz", "1x2", SkipRecord},
        {3, "      ", "12*", "129999", InRange},
        {3, "      ", "12*", "130000", PastRange},
        {3, "      ", "12", "123", InRange},     // only the bound's length is compared
        {3, "      ", "1999", "2000", PastRange},
        {3, "      ", "?199", "0200", SkipRecord},  // a "?" before the place the field went past
        {3, "      ", "?199", "1100", InRange},
        {3, "      ", "0199", "0200", PastRange},
        {3, "12*", "zzzz", "12", InRange},
        {3, "12", "zzzz", "1", SkipRecord},      // a shorter field ends below every code
        {6, "10000000", "19999999", "10000001", InRange},
        // Dates by four-digit year: 99 is 1999, 01 is 2001.
        {5, "990101", "011231", "063099", InRange},
        {5, "990101", "011231", "063001", InRange},
        {5, "000101", "011231", "063099", SkipRecord},
        {5, "990101", "991231", "010100", PastRange},
        {5, "      ", "zzzzzz", "123179", InRange},
    };
    for (const Case& c : cases) {
        // The leading "X" moves the field to position 2, which shows that positions count from 1.
        const std::string record = "X" + c.field;
        // Codes get a length of at least 6, so a field such as "12" ends before the tested length
        // does.
        const int length = c.type == 5 ? 6 : static_cast<int>(c.field.size() > 6 ? c.field.size() : 6);
        EXPECT_EQ(MatchListingRange({c.type, 2, length, c.from, c.to}, record), c.expected)
            << "type " << c.type << " from '" << c.from << "' to '" << c.to << "' field '" << c.field << "'";
    }
    // Numbers compare decoded from their stored bytes.
    const std::string ten = rt::encodeMbfDouble(10), five = rt::encodeMbfDouble(5), twenty = rt::encodeMbfDouble(20);
    EXPECT_EQ(MatchListingRange({4, 1, 8, five, twenty}, ten), InRange);
    // Below the from value means skip, since later records may still reach it; above the to value
    // means past, which ends a listing. Ten against 20 to 20 and against 5 to 5 shows the two
    // sides.
    EXPECT_EQ(MatchListingRange({4, 1, 8, twenty, twenty}, ten), SkipRecord);
    EXPECT_EQ(MatchListingRange({4, 1, 8, five, five}, ten), PastRange);
}

// Runs a listing against record files in a temporary company directory. A test calls make for its
// records, prepare for the program and hand-over, range and bound for the selection, and run for
// the listing, and then examines the output. make has to come before prepare, which opens the
// files that make creates.
class Listing : public frame::testing::ProgramTest {
protected:
    fs::path company, output;
    std::unique_ptr<frame::Program> p;
    std::unique_ptr<reports::ReportProgramExit> exit;
    std::unique_ptr<frame::ReportWriter> writer;
    std::string pollKeys;  // keys PollKey gives, one per call

    void SetUp() override {
        ProgramTest::SetUp();
        company = dir / "DEMO";
        fs::create_directories(company);
        fs::create_directories(dir / "VELT");
        rt::dos().files.closeAll();
        // Drive C is the test directory, so "C:\LISTING.OUT" in prepare and the path in `output`
        // name the same file.
        rt::dos().fs.setDrive('C', dir.string());
        ASSERT_EQ(rt::dos().fs.setCurrentDrive('C'), 0);
        // Creates all five files empty, because prepare opens all of them whichever listing runs.
        // A test then makes again just those that need records.
        for (const char* name : {"KRRECON", "KRACCNT", "KRTYPE", "KRDIST", "KRTRAN"}) make(name, {});
    }
    void TearDown() override {
        // The writer and the exit were built on the program, so they go before it; the files are
        // closed after all three.
        writer.reset();
        exit.reset();
        p.reset();
        rt::dos().files.closeAll();
        recman::closeAll();
        ProgramTest::TearDown();
    }

    // Creates the file from its installed template, then inserts the records one at a time. The
    // ASSERT macros need a function returning void, and a failure leaves this helper but does not
    // end the test that called it.
    void make(const std::string& name, const std::vector<std::string>& records) {
        std::ifstream in(std::string(KR_SOURCE_DIR) + "/install/templates/" + name + ".tpl");
        std::stringstream tpl;
        tpl << in.rdbuf();
        ASSERT_EQ(recman::createFromTemplate(company.string(), name, tpl.str()), 0) << name;
        // The path is handed over in the key argument and ends with a zero byte.
        std::string path = (company / name).string() + std::string(1, '\0');
        std::string data, key(30, ' ');
        // File number 120 keeps this temporary opening apart from slots 1 to 5, which the listing
        // uses.
        ASSERT_EQ(recman::call(recman::kOpOpen, path, 0, data, 120), 0);
        for (const std::string& r : records) {
            // The call takes data and key as changeable strings, so each insert starts from fresh
            // copies.
            data = r;
            key = std::string(30, ' ');
            ASSERT_EQ(recman::call(recman::kOpInsert, key, 0, data, 120), 0) << r;
        }
        recman::call(recman::kOpClose, key, 0, data, 120);
    }

    // Opens a file in the slot and fills the block's entries for it by hand, as the listing
    // expects to find them. The buffer gets the record length taken from the file itself.
    void open(int slot, const std::string& name) {
        frame::CommonBlock& b = p->block();
        const auto f = static_cast<std::size_t>(slot);
        std::string path = (company / name).string() + std::string(1, '\0');
        std::string data, key(64, ' ');
        ASSERT_EQ(recman::call(recman::kOpOpen, path, 0, data, slot), 0);
        data = std::string(400, ' ');
        ASSERT_EQ(recman::call(recman::kOpStat, key, 0, data, slot), 0);
        b.FileName[f] = name;
        b.FileDirectory[f] = "C:\\DEMO";
        b.FileState[f] = frame::RecordFileOpen;
        // The length is in the first two bytes, low byte first. Without the unsigned casts a low
        // byte of 200 could be read as -56.
        b.RecordLength[f] = static_cast<unsigned char>(data[0]) | (static_cast<unsigned char>(data[1]) << 8);
        b.BufferLength[f] = b.RecordLength[f];
        b.RecordBuffer[f] = std::string(static_cast<std::size_t>(b.RecordLength[f]), ' ');
    }

    // The program as report selection leaves it: the shared files open, the
    // hand-over written, the report output open on a disk file.
    frame::ReportHandOver& prepare(int listingType, int sequence, int keyNumber, std::string_view keys = "") {
        startScreen(keys);
        p = makeProgram(frame::BlockForm::Long);
        // Sends record operations to the program's own record manager call, so the listing reads
        // the files that make wrote.
        p->hooks().recordManager = [this](int op, std::string& key, int keyNumber, std::string& data, int file) {
            return p->CallRecordManager(op, key, keyNumber, data, file);
        };
        frame::CommonBlock& b = p->block();
        b.ProcessingDate = "03/15/24";
        b.CompanyName = "DEMO COMPANY";
        b.CashAccountCount = 2;
        // Two accounts are on file; a test that uses another one, such as "30000001", gets the
        // "not on file" description.
        b.CashAccount[1] = {"10000001", text("FIRST NATIONAL CHECKING", 30)};
        b.CashAccount[2] = {"10000002", text("PAYROLL ACCOUNT", 30)};
        b.SourceSystemCount = 4;
        const char* names[] = {"A/P", "P/R", "A/R", "K/R"};
        // Puts the id at index 1 and the name at index 2, where DescribeSystemId looks for them.
        // Id "3" is therefore "A/R", and "7" has no entry.
        for (int i = 1; i <= 4; ++i) b.SourceSystem[static_cast<std::size_t>(i)] = {"", std::to_string(i), names[i - 1]};
        // The numbers must agree with the slot constants in file_listing.h.
        open(1, "KRRECON");
        open(2, "KRACCNT");
        open(3, "KRTYPE");
        open(4, "KRDIST");
        open(5, "KRTRAN");
        output = dir / "LISTING.OUT";
        EXPECT_EQ(rt::dos().files.openSequential(frame::ReportOutputFile, "C:\\LISTING.OUT", rt::PlainFileMode::Output), 0);
        frame::ReportHandOver& h = b.HandOver;
        h.ListingType = listingType;
        h.SequenceNumber = sequence;
        h.SequenceKeyNumber[1] = keyNumber;
        h.OutputDevice = 3;
        h.PageLength = 66;
        h.LinesPerPage = 60;
        h.WidthMode = 1;
        h.RangeDefault = {0, 1, 1, 1, 1};
        // Index 0 is a filler. Entries 1 and 2 bound range 1, entries 3 and 4 bound range 2.
        // Blanks to "z" let through all the records unless a test calls bound.
        h.RangeValue = {"", std::string(8, ' '), std::string(8, 'z'), std::string(6, ' '), std::string(6, 'z')};
        return h;
    }
    // Describes range 1 or 2 of the record. The position counts from 1, so the bank book's cash
    // account, at offset 13 in the listing code, is position 14 here.
    void range(int r, int type, int position, int length) {
        frame::ReportHandOver& h = p->block().HandOver;
        const auto k = static_cast<std::size_t>(r);
        h.RangeType[k] = type;
        h.RangePosition[k] = position;
        h.RangeLength[k] = length;
    }
    // Sets one of the four bounds and clears its default mark, so that the value counts as
    // entered.
    void bound(int k, std::string value) {
        frame::ReportHandOver& h = p->block().HandOver;
        h.RangeValue[static_cast<std::size_t>(k)] = std::move(value);
        h.RangeDefault[static_cast<std::size_t>(k)] = 0;
    }

    // Runs the listing to its exit; the program chained comes back.
    std::string run() {
        // The exit, the writer and the listing are built in this order because each later one is
        // connected to those before it. The exit and writer are members, so they are still there
        // after the listing has been left.
        exit = std::make_unique<reports::ReportProgramExit>(*p, std::vector<int>{});
        exit->Install();
        writer = std::make_unique<frame::ReportWriter>(*p, frame::PageValuesOf(p->block().HandOver));
        // The page heading prints the time, so a fixed one is needed for the output to match the
        // golden files.
        writer->TimeOfDay = [] { return std::string("14:05:09"); };
        writer->PollKey = [this] {
            // An empty string means that no key was pressed, so a test that sets no pollKeys runs
            // to its end.
            if (pollKeys.empty()) return std::string();
            std::string k(1, pollKeys[0]);
            pollKeys.erase(0, 1);
            return k;
        };
        exit->UseReportWriter(writer.get());
        FileListing listing(*p, *writer, *exit);
        try {
            listing.RunFileListing();
        } catch (const frame::testing::Chained& c) {
            return c.program;
        }
        return "(no chain)";
    }

    static std::string screenText() {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += rt::RowText(row) + "\n";
        return all;
    }

    // With KR_UPDATE_GOLDEN set, the output replaces the golden file and nothing is compared, so
    // this check cannot fail in such a run. Otherwise the two must agree byte for byte.
    void expectGolden(const std::string& name) {
        const fs::path golden = fs::path(KR_SOURCE_DIR) / "reports" / "lists" / "golden" / name;
        const std::string printed = readBytes(output);
        if (std::getenv("KR_UPDATE_GOLDEN") != nullptr) {
            std::ofstream(golden, std::ios::binary) << printed;
            return;
        }
        EXPECT_EQ(printed, readBytes(golden)) << name;
    }
};

std::string cashAccount(const std::string& account, const std::string& description, const std::string& date,
                        double amount) {
    // The amount lands at offset 44 (8 + 30 + 6), where PrintCashAccountLine decodes it.
    return text(account, 8) + text(description, 30) + text(date, 6) + rt::encodeMbfDouble(amount) + std::string(3, ' ');
}
std::string distributionType(const std::string& type, const std::string& description, const std::string& account) {
    return text(text(type, 2) + text(description, 30) + text(account, 8), 40);
}
std::string transaction(const std::string& doc, const std::string& date, const std::string& type,
                        const std::string& description, const std::string& account, double amount) {
    // The date starts at position 7 and the account at position 45, the positions given to range
    // in the tests by account and date.
    return text(doc, 6) + text(date, 6) + text(type, 2) + text(description, 30) + text(account, 8) +
           rt::encodeMbfDouble(amount);
}
std::string distribution(const std::string& doc, const std::string& type, const std::string& description,
                         const std::string& account, const std::string& date, double amount) {
    // The type starts at position 7 and the account at position 39, which the tests of listing 4
    // pass to range.
    return text(doc, 6) + text(type, 2) + text(description, 30) + text(account, 8) + text(date, 6) +
           rt::encodeMbfDouble(amount) + std::string(5, ' ');
}
std::string item(const std::string& doc, const std::string& system, const std::string& date, const std::string& account,
                 const std::string& description, double book, double bank, const std::string& reconciled) {
    // The system id is at offset 6, the two amounts at 51 and 59 and the reconciled flag at 67, as
    // PrintReconciliationLine reads them. With the 7 blanks the record has 75 bytes.
    return text(doc, 6) + system + text(date, 6) + text(account, 8) + text(description, 30) + rt::encodeMbfDouble(book) +
           rt::encodeMbfDouble(bank) + reconciled + std::string(7, ' ');
}

// The ending bound "1999*" admits the three accounts that begin with 1000. "20000001" is past it,
// so it ends the reading and is neither printed nor added. The blank date and the negative amount
// show how such fields print.
TEST_F(Listing, CashAccountsToEndingBoundWithTotals) {
    make("KRACCNT", {cashAccount("10000001", "FIRST NATIONAL CHECKING", "022924", 15234.56),
                     cashAccount("10000002", "PAYROLL ACCOUNT", "      ", 0),
                     cashAccount("10000003", "SAVINGS", "123199", -1234567.895),
                     cashAccount("20000001", "PAST THE ENDING BOUND", "010124", 1)});
    prepare(1, 1, 0);
    range(1, 6, 1, 8);
    bound(2, "1999*");
    p->block().HandOver.ProgramTitle = "CASH ACCOUNT LISTING";
    EXPECT_EQ(run(), "KRSHELL");
    expectGolden("cash_accounts.golden");
}

// "AA" is below the range and "ZZ" past it, so the count stays zero. The heading is printed before
// the first range test, which is why it appears although nothing is listed.
TEST_F(Listing, DistributionTypesNoneInRangePrintsHeadingAndNoRecords) {
    make("KRTYPE", {distributionType("AA", "FIRST", "10000001"), distributionType("ZZ", "LAST", "10000002")});
    prepare(2, 1, 0);
    range(1, 3, 1, 2);
    bound(1, "BB");
    bound(2, "CC");
    p->block().HandOver.ProgramTitle = "DISTRIBUTION TYPE LISTING";
    EXPECT_EQ(run(), "KRSHELL");
    const std::string printed = readBytes(output);
    EXPECT_NE(printed.find("BEGINNING RANGE: BB"), std::string::npos);
    EXPECT_NE(printed.find("ENDING RANGE: CC\r\n"), std::string::npos);
    EXPECT_NE(printed.find("DEFAULT  ACCOUNT \r\n====="), std::string::npos);
    EXPECT_NE(printed.find("NO RECORDS\r\n"), std::string::npos);
    EXPECT_EQ(printed.find("TOTAL LISTED"), std::string::npos);
}

TEST_F(Listing, DistributionTypesListedWithCount) {
    make("KRTYPE", {distributionType("AA", "FIRST", "10000001"), distributionType("CK", "CHECKS", "10000002")});
    prepare(2, 1, 0);
    range(1, 3, 1, 2);
    p->block().HandOver.ProgramTitle = "DISTRIBUTION TYPE LISTING";
    EXPECT_EQ(run(), "KRSHELL");
    expectGolden("distribution_types.golden");
}

// The record of March 17 is outside the dates but inside the accounts, so reading must go on to
// the accounts after it. The first account keeps 100.10 - 25.05 = 75.05, and the four remaining
// records come to 83.55. Account "30000001" is not in the table.
TEST_F(Listing, TransactionsByCashAccountAndDateGroupedWithTotals) {
    make("KRTRAN", {transaction("000101", "031524", "DP", "DEPOSIT", "10000001", 100.10),
                    transaction("000102", "031624", "CK", "CHECK 1", "10000001", -25.05),
                    transaction("000103", "031724", "DP", "OUTSIDE THE DATES", "10000001", 999),
                    transaction("000104", "031524", "DP", "SECOND ACCOUNT", "10000002", 7),
                    transaction("000105", "031524", "DP", "UNKNOWN ACCOUNT", "30000001", 1.5)});
    prepare(3, 2, 1);
    range(1, 6, 45, 8);
    range(2, 5, 7, 6);
    bound(3, "240301");
    bound(4, "240316");
    p->block().HandOver.ProgramTitle = "MANUAL TRANSACTION LISTING BY: CASH ACCOUNT/DATE";
    EXPECT_EQ(run(), "KRSHELL");
    expectGolden("transactions_by_account.golden");
}

TEST_F(Listing, TransactionsByDocument) {
    make("KRTRAN", {transaction("000101", "031524", "DP", "DEPOSIT", "10000001", 100.10),
                    transaction("000102", "031624", "CK", "CHECK 1", "10000001", -25.05)});
    prepare(3, 1, 0);
    range(1, 3, 1, 6);
    p->block().HandOver.ProgramTitle = "MANUAL TRANSACTION LISTING BY: DOCUMENT NO.";
    EXPECT_EQ(run(), "KRSHELL");
    expectGolden("transactions_by_document.golden");
}

// The three lines of document 000101 add up to 100 - 60 - 40.25 = -0.25, and 000102 has a single
// line. Type "SL" is not in KRTYPE, so the missing description is covered as well.
TEST_F(Listing, DistributionsByDocumentShowTheDocumentAmountOnItsLastLine) {
    make("KRTYPE", {distributionType("DP", "DEPOSITS", "10000001")});
    make("KRDIST", {distribution("000101", "DP", "DEPOSIT LINE 1", "10000001", "031524", 100),
                    distribution("000101", "SL", "DEPOSIT LINE 2", "40000001", "031524", -60),
                    distribution("000101", "SL", "DEPOSIT LINE 3", "40000002", "031524", -40.25),
                    distribution("000102", "DP", "ONE LINE", "10000001", "031624", 1234567.5)});
    prepare(4, 1, 0);
    range(1, 3, 1, 6);
    range(2, 6, 39, 8);
    p->block().HandOver.ProgramTitle = "DISTRIBUTION TO G/L LISTING BY: DOCUMENT NO.";
    EXPECT_EQ(run(), "KRSHELL");
    expectGolden("distributions_by_document.golden");
}

// The two DP lines give 100 + 50 = 150. Account "90000001" is above the range-2 bound "89999999",
// which leaves -60 for SL and 90 for the report.
TEST_F(Listing, DistributionsByTypeAndAccountGroupedByType) {
    make("KRTYPE", {distributionType("DP", "DEPOSITS", "10000001")});
    make("KRDIST", {distribution("000101", "DP", "DEPOSIT LINE 1", "10000001", "031524", 100),
                    distribution("000101", "SL", "DEPOSIT LINE 2", "40000001", "031524", -60),
                    distribution("000103", "SL", "OUTSIDE THE ACCOUNTS", "90000001", "031524", -5),
                    distribution("000102", "DP", "ONE LINE", "10000001", "031624", 50)});
    prepare(4, 2, 1);
    range(1, 3, 7, 2);
    range(2, 6, 39, 8);
    bound(4, "89999999");
    p->block().HandOver.ProgramTitle = "DISTRIBUTION TO G/L LISTING BY: TYPE/CASH ACCOUNT";
    EXPECT_EQ(run(), "KRSHELL");
    expectGolden("distributions_by_type.golden");
}

// One item for each of the five groups; "7" is the miscellaneous one. Just 000102 gets the "*":
// its amounts differ by 10, while 000103 and 000104 have a bank amount of 0 and the other two
// agree.
const std::vector<std::string>& bankBook() {
    static const std::vector<std::string> items = {
        item("000101", "3", "031524", "10000001", "CUSTOMER RECEIPTS", 1000, 1000, "Y"),
        item("000102", "1", "031524", "10000001", "VENDOR PAYMENT", -250.5, -240.5, "N"),
        item("000103", "2", "031624", "10000001", "PAYROLL", -400, 0, "N"),
        item("000104", "4", "031624", "10000002", "MANUAL ADJUSTMENT", 12.34, 0, "N"),
        item("000105", "7", "031724", "10000002", "FROM ANOTHER SYSTEM", 5, 5, "Y")};
    return items;
}

// The book amounts add up to 1000 - 250.50 - 400 + 12.34 + 5 = 366.84 and the bank amounts to 1000
// - 240.50 + 5 = 764.50. Range 2 is described but not tested in sequence 1.
TEST_F(Listing, BankBookByDocumentWithTotalsBySourceSystem) {
    make("KRRECON", bankBook());
    prepare(5, 1, 0);
    range(1, 3, 1, 6);
    range(2, 3, 7, 1);
    p->block().HandOver.ProgramTitle = "RECONCILIATION LISTING BY: DOCUMENT NO.";
    EXPECT_EQ(run(), "KRSHELL");
    expectGolden("bank_book_by_document.golden");
}

// Account 10000001 has 349.50 in the books and 759.50 at the bank; 10000002 has 17.34 and 5.
// Together they give the same report totals as the listing by document.
TEST_F(Listing, BankBookByCashAccountAndDateWithAccountTotals) {
    make("KRRECON", bankBook());
    prepare(5, 2, 1);
    range(1, 6, 14, 8);
    range(2, 5, 8, 6);
    p->block().HandOver.ProgramTitle = "RECONCILIATION LISTING BY: CASH ACCOUNT/DATE";
    EXPECT_EQ(run(), "KRSHELL");
    expectGolden("bank_book_by_account.golden");
}

TEST_F(Listing, BankBookBySystemIdOneToOneListsOnlyPayables) {
    make("KRRECON", bankBook());
    prepare(5, 4, 3);
    range(1, 6, 14, 8);
    range(2, 3, 7, 1);
    bound(3, "1");
    bound(4, "1");
    p->block().HandOver.ProgramTitle = "RECONCILIATION LISTING BY: CASH ACCOUNT/SYSTEM ID.";
    EXPECT_EQ(run(), "KRSHELL");
    const std::string printed = readBytes(output);
    EXPECT_NE(printed.find("FROM SYSTEM ID.: 1  THRU: 1"), std::string::npos);
    EXPECT_NE(printed.find("VENDOR PAYMENT"), std::string::npos);
    // The two blanks after "PAYROLL" keep the search from matching "PAYROLL ACCOUNT". "MISC." must
    // be missing because that line prints for a nonzero amount and no miscellaneous item is
    // listed.
    for (const char* other : {"CUSTOMER RECEIPTS", "PAYROLL  ", "MANUAL ADJUSTMENT", "FROM ANOTHER SYSTEM", "MISC."})
        EXPECT_EQ(printed.find(other), std::string::npos) << other;
    // The count is right-aligned in 15 places after three blanks, so 17 blanks stand before the 1.
    EXPECT_NE(printed.find("LISTED       :                 1"), std::string::npos);
}

// No record is found at the start, so the listing leaves before the first page heading and the
// output file stays empty.
TEST_F(Listing, EmptyFileSaysNoRecordsOnTheScreenAndPrintsNothing) {
    prepare(1, 1, 0);
    range(1, 6, 1, 8);
    EXPECT_EQ(run(), "KRMENU");
    EXPECT_NE(screenText().find("NO RECORDS"), std::string::npos);
    EXPECT_EQ(readBytes(output), "");
}

TEST_F(Listing, AbortedPrinterListingReturnsToReportSelectionAndDiskListingGoesToTheViewer) {
    for (const int device : {1, 3}) {
        SCOPED_TRACE(device);
        make("KRTYPE", {distributionType("AA", "FIRST", "10000001"), distributionType("CK", "CHECKS", "10000002")});
        prepare(2, 1, 0, "<Enter>");
        range(1, 3, 1, 2);
        p->block().HandOver.OutputDevice = device;
        // One Escape is waiting. It is taken after the first record, so "FIRST" is printed and
        // "CHECKS" is not.
        pollKeys = "\x1b";
        // The listing asks for KRRPTMNT on either device; the listing on disk still goes on to
        // KRSHELL.
        EXPECT_EQ(run(), device == 1 ? "KRRPTMNT" : "KRSHELL");
        EXPECT_EQ(p->TransferFlag, "Y");
        EXPECT_EQ(rt::RowText(25).substr(0, 20), "TRANSFERRING CONTROL");
        const std::string printed = readBytes(output);
        EXPECT_NE(printed.find("FIRST"), std::string::npos);
        EXPECT_EQ(printed.find("CHECKS"), std::string::npos);
        // Both passes run inside one test, without SetUp or TearDown between them. The objects and
        // files are therefore released here, in the order TearDown uses, before make creates
        // KRTYPE again.
        writer.reset();
        exit.reset();
        p.reset();
        rt::dos().files.closeAll();
        recman::closeAll();
    }
}

}  // namespace
}  // namespace kr::lists
