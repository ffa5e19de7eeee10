// The distribution to G/L report on real company files: the printed report
// and recap (golden file) with the interface file it writes; a generating run
// in direct mode that purges into the history, posts into GLTRAN and flags
// "R9"; summary transactions that net each account group; a generating run
// ended by a sort failure or by an abort of the print that leaves every file
// as it was; Esc answered "N" that goes on with the same report.
#include "reports/dstrpt/distribution_report.h"
#include "frame/file_status.h"
#include "reports/dstrpt/slot_files.h"

#include "frame/program_test_fixture.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/values/mbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kr::reports {
namespace {

namespace fs = std::filesystem;
using frame::testing::Chained;

std::string fit(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
std::string templateText(const std::string& name) { return readBytes(fs::path(KR_SOURCE_DIR) / "install/templates" / (name + ".tpl")); }

// Builds the 65-byte record the report takes apart: document 0-5, type 6-7, description 8-37,
// account 38-45, date 46-51, amount 52-59 and 5 blanks. Longer texts are cut, so the first
// description below ends after "OFFICE ".
std::string distribution(const std::string& doc, const std::string& type, const std::string& description,
                         const std::string& account, const std::string& mmddyy, double amount) {
    return fit(doc, 6) + fit(type, 2) + fit(description, 30) + fit(account, 8) + fit(mmddyy, 6) +
           rt::encodeMbfDouble(amount) + std::string(5, ' ');
}

// With an AS OF date of 03/31/24 five of the six are selected: 000104 falls on the date itself,
// 000105 one day after it, and 000103 and 000106 lie in the century before. Type ZZ is not in the
// type file, and account 50001000 appears under two types. Selected debits come to 137.50, credits
// to 2530.00.
const std::vector<std::string>& distributions() {
    static const std::vector<std::string> d = {
        distribution("000101", "CK", "CHEQUE TO SUPPLIER FOR OFFICE SUPPLIES", "50001000", "031524", 125.50),
        distribution("000102", "CK", "CHEQUE REFUND", "50001000", "031024", -30.00),
        distribution("000103", "CK", "BANK CHARGES", "60002000", "123189", 12.00),
        distribution("000104", "DP", "DEPOSIT OF SALES", "40001000", "033124", -2500.00),
        distribution("000105", "DP", "DEPOSIT AFTER AS OF", "40001000", "040124", -99.00),
        distribution("000106", "ZZ", "UNKNOWN TYPE", "50001000", "010190", 0),
    };
    return d;
}

// Runs the report against record files created for each test in the folder DEMO, which the program
// sees as C:\DEMO. A test makes the files, calls program() to set up what report selection would
// hand over, then run(), and reads the files back.
class DistributionRun : public frame::testing::ProgramTest {
protected:
    fs::path company, work;
    std::unique_ptr<frame::Program> p;
    std::unique_ptr<ReportProgramExit> exit;

    void SetUp() override {
        ProgramTest::SetUp();
        company = dir / "DEMO";
        work = company / "WRK";
        fs::create_directories(work);
        // Files are closed before drive C is pointed at this test's own folder, so none stays open
        // from an earlier test.
        rt::dos().files.closeAll();
        rt::dos().fs.setDrive('C', dir.string());
        ASSERT_EQ(rt::dos().fs.setCurrentDrive('C'), 0);
    }
    void TearDown() override {
        // The exit goes before the program, because its destructor still sets leave steps on the
        // program it refers to.
        exit.reset();
        p.reset();
        rt::dos().files.closeAll();
        recman::closeAll();
        ProgramTest::TearDown();
    }
    // Creates a record file from its install template and inserts the records on slot 120, which
    // the report does not use. Operation 0 opens and 1 closes; the path is passed with a closing
    // NUL. The file is closed again so that open() or the program can take it.
    void make(const std::string& name, const std::vector<std::string>& records, const std::string& tpl = "") {
        ASSERT_EQ(recman::createFromTemplate(company.string(), name, templateText(tpl.empty() ? name : tpl)), 0);
        std::string path = (company / name).string() + std::string(1, '\0');
        std::string data, key(30, ' ');
        ASSERT_EQ(recman::call(0, path, 0, data, 120), 0);
        for (const std::string& r : records) {
            data = r;
            key = std::string(30, ' ');
            ASSERT_EQ(recman::call(OpInsert, key, 0, data, 120), 0) << r;
        }
        recman::call(1, key, 0, data, 120);
    }
    // Reads a whole file in the order of key 0. A file that cannot be opened gives an empty list,
    // just like one without records.
    std::vector<std::string> records(const std::string& name) {
        std::vector<std::string> out;
        std::string path = (company / name).string() + std::string(1, '\0');
        std::string data, key;
        if (recman::call(0, path, 0, data, 121) != 0) return out;
        key = std::string(30, ' ');
        data = std::string(400, ' ');
        for (int s = recman::call(OpGetFirst, key, 0, data, 121); s == 0; s = recman::call(OpGetNext, key, 0, data, 121))
            out.push_back(data);
        recman::call(1, key, 0, data, 121);
        return out;
    }
    // Opens a file and fills in the slot's entries in the common block by hand, so that the report
    // finds it as a file already open.
    void open(int slot, const std::string& name) {
        frame::CommonBlock& b = p->block();
        const auto f = static_cast<std::size_t>(slot);
        std::string path = (company / name).string() + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(recman::call(0, path, 0, data, slot), 0);
        std::string key(64, ' ');
        data = std::string(400, ' ');
        ASSERT_EQ(recman::call(frame::OpStat, key, 0, data, slot), 0);
        b.FileName[f] = name;
        b.FileDirectory[f] = "C:\\DEMO";
        b.FileState[f] = frame::RecordFileOpen;
        // The file status starts with the record length, low byte first: bytes 65 and 0 give 65.
        // The casts keep a byte above 127 from turning negative.
        b.RecordLength[f] = static_cast<unsigned char>(data[0]) | (static_cast<unsigned char>(data[1]) << 8);
        b.BufferLength[f] = b.RecordLength[f];
        b.RecordBuffer[f] = std::string(static_cast<std::size_t>(b.RecordLength[f]), ' ');
    }
    // KRONE with "R0" (G/L interface switch) and, when given, "GL".
    void company_files(char interfaceToGL, const std::string& gl) {
        // `gl` is what follows the "GL" key: the tests use "KRDI" for a transaction per
        // distribution in the interface file, "KRDD" for posting into GLTRAN and "KRSI" for
        // summary transactions. The chart has no 60002000, so with the interface on that account
        // is reported as not on file.
        make("KRDIST", distributions());
        make("KRTYPE", {fit("CKCHEQUES", 40), fit("DPDEPOSITS", 40)});
        std::string r0 = fit("R0DEMO COMPANY", 255);
        r0[136] = interfaceToGL;
        std::vector<std::string> one{r0};
        if (!gl.empty()) one.push_back(fit("GL" + gl, 255));
        make("KRONE", one);
        make("GLCHART.001", {fit("50001000OFFICE SUPPLIES AND STATIONERY", 65), fit("40001000SALES", 65)});
    }
    // The program as report selection chains it: the hand-over, the shared
    // files on their slots and the report output open as file 15.
    void program(const std::string& recapOnly, const std::string& generate, std::string_view keys = "") {
        startScreen(keys);
        p = makeProgram(frame::BlockForm::Long);
        // Sends the program's record operations to its own CallRecordManager, so the tests work on
        // real files.
        p->hooks().recordManager = [this](int op, std::string& key, int keyNumber, std::string& data, int file) {
            return p->CallRecordManager(op, key, keyNumber, data, file);
        };
        frame::CommonBlock& b = p->block();
        b.ProcessingDate = "03/31/24";
        b.CompanyName = "DEMO COMPANY";
        b.ModuleCodeList = "KR GL AP ";
        b.DataDirectory = "\\DEMO";
        b.SubDirectory = {"", "\\WRK", "\\WRK"};
        b.DriveTableOffset = 200;
        std::string error;
        ASSERT_TRUE(p->area().attach((dir / "AREA").string(), error)) << error;
        // Fills the twelve entries of the drive table with C, the one drive set up for the test.
        for (int i = 0; i < 12; ++i) p->area().writeByte(200 + i, 'C');
        b.HandOver.FieldValue[4] = "03";
        b.HandOver.FieldValue[5] = "31";
        b.HandOver.FieldValue[6] = "24";
        b.HandOver.FieldValue[7] = recapOnly;
        b.HandOver.FieldValue[8] = generate;
        // Not device 1, so the exit treats the output as screen or disk and cancels no printer.
        // Once a page is printed it chains the viewer.
        b.HandOver.OutputDevice = 3;
        b.HandOver.PageLength = 66;
        b.HandOver.LinesPerPage = 60;
        b.HandOver.WidthMode = 1;
        open(1, "KRDIST");  // only its name matters to the exit
        // The exit builds the next program from the first two letters of this name: "KR" and
        // "SHELL" give the KRSHELL the tests expect. Set after open(), which writes its own name
        // there.
        b.FileName[1] = "KRRECON";
        open(3, "KRTYPE");
        open(4, "KRDIST");
        open(13, "KRONE");
        open(30, "GLCHART.001");
        ASSERT_EQ(rt::dos().files.openSequential(frame::ReportOutputFile, "C:\\REPORT.OUT", rt::PlainFileMode::Output), 0);
        // The slots the exit closes when they are open, in this order; among them are the history
        // (21) and the two recap files (17 and 16). Installed before the run, so that leaving
        // through an error window takes the same steps.
        exit = std::make_unique<ReportProgramExit>(*p, std::vector<int>{20, 21, 14, 17, 16, 19});
        exit->Install();
    }
    // `escAtPoll`: the key poll between lines finds Esc at that poll (from 1);
    // 0: never. The answer to the abort question comes from the key script.
    std::string run(int escAtPoll = 0) {
        DistributionReport report(*p, *exit);
        // A fixed time keeps the page headings the same from run to run, as the golden file needs.
        report.writer().TimeOfDay = [] { return std::string("10:20:30"); };
        if (escAtPoll > 0) {
            report.writer().PollKey = [this, escAtPoll, polls = 0]() mutable {
                // The counter lives inside the lambda. Esc is given at one poll only, so a report
                // that goes on after "N" is not interrupted again.
                return ++polls == escAtPoll ? p->block().KeyEscape : std::string();
            };
        }
        try {
            report.Run();
        } catch (const Chained& c) {
            return c.program;
        }
        return "";
    }
    // The interface file is a plain run of 75-byte records, the header first. A shorter rest at
    // the end is left out.
    std::vector<std::string> interfaceRecords() {
        const std::string bytes = readBytes(company / "KRGLTRAN");
        std::vector<std::string> out;
        for (std::size_t at = 0; at + 75 <= bytes.size(); at += 75) out.push_back(bytes.substr(at, 75));
        return out;
    }
    // The count in the header is two bytes, low byte first.
    static int header(const std::string& record) {
        return static_cast<unsigned char>(record[0]) | (static_cast<unsigned char>(record[1]) << 8);
    }
};

TEST_F(DistributionRun, ReportAndRecapByTypeAndAccountLeaveTheInterfaceFileAsItWas) {
    company_files('N', "");
    // An earlier generating run's transactions, not yet taken by the ledger.
    const std::string earlier = fit(std::string("\x02\x00", 2), 75) + std::string(75, 'A');
    std::ofstream(company / "KRGLTRAN", std::ios::binary) << earlier;
    program("N", "N");
    EXPECT_EQ(run(), "KRSHELL");
    const std::string report = readBytes(dir / "REPORT.OUT");
    const fs::path golden = fs::path(KR_SOURCE_DIR) / "reports/dstrpt/distribution_report.golden";
    // With KR_UPDATE_GOLDEN set, the golden file is rewritten first and the comparison then holds
    // by itself; read the changed file before keeping it.
    if (std::getenv("KR_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << report;
    EXPECT_EQ(report, readBytes(golden));
    EXPECT_EQ(readBytes(company / "KRGLTRAN"), earlier);
    // The run does not generate, so the five reported records stay as well.
    EXPECT_EQ(records("KRDIST").size(), distributions().size());
}

TEST_F(DistributionRun, GeneratingInterfaceFileRunWritesATransactionPerDistribution) {
    company_files('N', "KRDI" + std::string(30, ' '));
    make("KRDISTH", {});
    program("Y", "Y");
    EXPECT_EQ(run(), "KRSHELL");
    // Five records on or before 03/31/24 (12/31/89 and 01/01/90 included),
    // one transaction each after the header.
    const auto gl = interfaceRecords();
    ASSERT_EQ(gl.size(), 6u);
    // Five transactions and the header itself make 6.
    EXPECT_EQ(header(gl[0]), 6);
    // Account, "KR" and 30 characters of description fill 40 bytes; the date twice, the document
    // and "4" bring it to 59, where the debit starts. The credit follows at 67.
    EXPECT_EQ(gl[1].substr(0, 59), fit("50001000KRCHEQUE TO SUPPLIER FOR OFFICE SUP", 40) + "031524031524000101" + "4");
    EXPECT_EQ(rt::decodeMbfDouble(gl[1].substr(59, 8)), 125.50);
    // The refund of -30.00 is written as a positive amount in the credit field.
    EXPECT_EQ(rt::decodeMbfDouble(gl[2].substr(67, 8)), 30.00);
    EXPECT_EQ(records("KRDISTH").size(), 5u);
}

TEST_F(DistributionRun, GeneratingDirectRunPurgesIntoHistoryPostsAndFlags) {
    company_files('Y', "KRDD" + std::string(30, ' '));
    make("KRDISTH", {});
    make("GLTRAN", {});
    make("GLONE", {fit("R9ABCDEFGHIJKLMNOPQR", 255)});
    program("Y", "Y");
    EXPECT_EQ(run(), "KRSHELL");  // the recap is printed
    const auto left = records("KRDIST");
    ASSERT_EQ(left.size(), 1u);
    // The record dated one day after the AS OF date is the one that stays.
    EXPECT_EQ(left[0].substr(0, 6), "000105");
    EXPECT_EQ(records("KRDISTH").size(), 5u);
    EXPECT_EQ(records("GLTRAN").size(), 5u);
    const auto gl = interfaceRecords();
    // The postings went into GLTRAN, so the interface file is left with a count of 0.
    EXPECT_EQ(header(gl[0]), 0);
    const std::string r9 = records("GLONE").at(0);
    // Byte 5 held "D" before the run. The first five bytes are compared as well, to see that the
    // bytes before the flag were kept.
    EXPECT_EQ(r9[5], 'Y');
    EXPECT_EQ(r9[15], 'N');
    EXPECT_EQ(r9.substr(0, 5), "R9ABC");
}

TEST_F(DistributionRun, SummaryTransactionsNetEachAccountGroup) {
    company_files('N', "KRSI" + std::string(30, ' '));
    program("Y", "Y");
    run();
    const auto gl = interfaceRecords();
    // Groups: CK 50001000 (+125.50 -30.00), CK 60002000, DP 40001000, ZZ 50001000.
    ASSERT_EQ(header(gl[0]), 5);
    EXPECT_EQ(gl[1].substr(0, 10), "50001000KR");
    EXPECT_EQ(gl[1].substr(10, 30), fit("CHEQUES", 30));
    // A summary transaction carries the AS OF date in both date fields and "SUMMRY" in place of a
    // document number.
    EXPECT_EQ(gl[1].substr(40, 19), "033124033124SUMMRY4");
    // 125.50 less 30.00. The group of 40001000 below has a net credit, so its amount stands in the
    // second field.
    EXPECT_DOUBLE_EQ(rt::decodeMbfDouble(gl[1].substr(59, 8)), 95.50);
    EXPECT_DOUBLE_EQ(rt::decodeMbfDouble(gl[3].substr(67, 8)), 2500.00);
    EXPECT_EQ(gl[4].substr(10, 30), fit("*** INVALID TYPE ***", 30));
    EXPECT_EQ(rt::decodeMbfDouble(gl[4].substr(59, 8)), 0.0);  // nets to 0: credit 0
    EXPECT_EQ(rt::decodeMbfDouble(gl[4].substr(67, 8)), 0.0);
}

TEST_F(DistributionRun, GeneratingRunEndedBySortFailureLeavesEveryFileAsItWas) {
    company_files('N', "");
    make("KRDISTH", {});
    make("GLTRAN", {});
    // A folder under the name of the sort's output file makes the sort fail late, after the
    // records were deleted and copied but before the transactions end.
    fs::create_directories(work / "APDSTSRT.TMP");  // the sort cannot write its output
    // Esc answers the error window, and the report leaves through the installed exit steps.
    program("N", "Y", "<Esc>");
    EXPECT_EQ(run(), "KRSHELL");  // the report's pages went to disk
    EXPECT_NE(screenLog().find("Sort Error"), std::string::npos);
    EXPECT_EQ(records("KRDIST").size(), distributions().size());
    EXPECT_TRUE(records("KRDISTH").empty());
    EXPECT_TRUE(records("GLTRAN").empty());
}

TEST_F(DistributionRun, EscAnsweredNoGoesOnWithTheSameReport) {
    company_files('N', "");
    program("N", "N", "\"N\" <Enter>");
    // The same data and choices as the golden run, with Esc at the third record. The pages must
    // match byte for byte, so the question may not lose or repeat a line.
    EXPECT_EQ(run(3), "KRSHELL");
    EXPECT_NE(screenLog().find("Abort Print? (Y/N) "), std::string::npos);
    EXPECT_EQ(readBytes(dir / "REPORT.OUT"),
              readBytes(fs::path(KR_SOURCE_DIR) / "reports/dstrpt/distribution_report.golden"));
}

TEST_F(DistributionRun, AbortPartWayThroughAGeneratingDirectRunLeavesEveryFileAsItWas) {
    company_files('Y', "KRDD" + std::string(30, ' '));
    make("KRDISTH", {});
    make("GLTRAN", {});
    make("GLONE", {fit("R9ABCDEFGHIJKLMNOPQR", 255)});
    // KRGLTRAN as an earlier interface-file run left it: a header of 3 and
    // two transactions.
    const std::string earlier = fit(std::string("\x03\x00", 2), 75) + std::string(75, 'A') + std::string(75, 'B');
    std::ofstream(company / "KRGLTRAN", std::ios::binary) << earlier;

    // Esc at the third record, after two were reported, deleted, copied and
    // posted; the question answered "Y".
    program("N", "Y", "\"Y\" <Enter>");
    EXPECT_EQ(run(3), "KRSHELL");  // the first page went to disk

    EXPECT_EQ(records("KRDIST").size(), distributions().size());
    // Two records had been copied into the history by then, so empty files here and below show
    // that the open transactions were undone.
    EXPECT_TRUE(records("KRDISTH").empty());
    EXPECT_TRUE(records("GLTRAN").empty());
    EXPECT_EQ(records("GLONE").at(0), fit("R9ABCDEFGHIJKLMNOPQR", 255));
    EXPECT_EQ(readBytes(company / "KRGLTRAN"), earlier);

    // The report stops before the third record, its page filled to the page
    // length, with no recap.
    const std::string report = readBytes(dir / "REPORT.OUT");
    EXPECT_NE(report.find("000101"), std::string::npos);
    EXPECT_NE(report.find("000102"), std::string::npos);
    // The abort is asked for before a record is printed, so the third is missing from the page
    // too.
    EXPECT_EQ(report.find("000103"), std::string::npos);
    EXPECT_EQ(report.find("RECAP"), std::string::npos);
    // 66 is the page length set in program(), not the 60 lines that may be printed on it.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 66);
}

TEST_F(DistributionRun, EmptyDistributionFileWaitsForEscAndPrintsNothing) {
    company_files('N', "");
    // KRDIST is made again without records. The record manager closes its files first, so that
    // none is held when the old one is removed.
    recman::closeAll();
    fs::remove_all(company / "KRDIST");
    make("KRDIST", {});
    // Enter must not end the wait; Esc does.
    program("N", "N", "<Enter><Esc>");
    // No page heading was printed, so the exit does not choose the viewer and the user goes back
    // to the menu.
    EXPECT_EQ(run(), "KRMENU");
    EXPECT_TRUE(readBytes(dir / "REPORT.OUT").empty());
}

}  // namespace
}  // namespace kr::reports
