// The cash balance report on short pages: an account's items running over
// into a new page with its heading, a balance going below zero, the totals
// moved to a page of their own when they do not fit; and an abort of the
// print, after which no totals or summary page follow.
#include "reports/cashbal/cash_balance_report.h"

#include "frame/program_test_fixture.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/values/mbf.h"

#include <fstream>

namespace kr::reports {
namespace {

namespace fs = std::filesystem;

// A work record as the builder writes it: the year counted from 1980.
std::string Item(const std::string& yymmdd, const std::string& doc, double amount) {
    std::string r = "10000001" + CashSortYear(yymmdd.substr(0, 2)) + yymmdd.substr(2) + "3" + doc + "ITEM " + doc;
    r.resize(51, ' ');
    return r + rt::encodeMbfDouble(amount) + "N";
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

class CashBalanceReportTest : public frame::testing::ProgramTest {
protected:
    std::unique_ptr<frame::Program> p;

    void SetUp() override {
        ProgramTest::SetUp();
        rt::dos().files.closeAll();
        rt::dos().fs.setDrive('C', dir.string());
        ASSERT_EQ(rt::dos().fs.setCurrentDrive('C'), 0);
        fs::create_directories(dir / "VELT" / "WORK001");
    }
    void TearDown() override {
        p.reset();
        rt::dos().files.closeAll();
        ProgramTest::TearDown();
    }

    // The sorted work file, the program with its hand-over, file 15 open.
    void start(const std::vector<std::string>& work, std::string_view keys, int linesPerPage) {
        std::ofstream out(dir / "VELT" / "WORK001" / "KRCASHO.TMP", std::ios::binary);
        for (const std::string& r : work) out << r;
        out.close();
        startScreen(keys);
        p = makeProgram(frame::BlockForm::Long);
        frame::CommonBlock& b = p->block();
        std::string error;
        ASSERT_TRUE(p->area().attach((dir / "S1.area").string(), error)) << error;
        b.ModuleCodeList = "SX GL AR AP PR IC OE PO JC FA KR ";
        b.DriveTableOffset = rt::area::kDriveTable;
        b.SubDirectory = {"\\CO1", "\\WORK001", "\\USER1"};
        p->area().writeByte(rt::area::kDriveTable + 20, 'C');
        p->area().writeByte(rt::area::kDriveTable + 21, 'C');
        b.ProcessingDate = "03/15/24";
        frame::ReportHandOver& h = b.HandOver;
        h.OutputDevice = 3;
        h.PageLength = linesPerPage + 2;
        h.LinesPerPage = linesPerPage;
        h.FieldValue[8] = "03";
        h.FieldValue[9] = "15";
        h.FieldValue[10] = "24";
        h.FieldValue[11] = "D";
        h.FieldNumber[50] = static_cast<double>(work.size());
        answer = [](int op, int, std::string&) { return op == 5 ? 4 : 0; };  // the account is not on file
        ASSERT_EQ(rt::dos().files.openSequential(frame::ReportOutputFile, "C:\\REPORT.OUT", rt::PlainFileMode::Output),
                  0);
    }

    std::string report() {
        rt::dos().files.close(frame::ReportOutputFile);
        std::ifstream in(dir / "REPORT.OUT", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(CashBalanceReportTest, ItemsRunOverIntoNewPagesWithTheirHeading) {
    std::vector<std::string> work = {"10000001" + std::string(43, ' ') + std::string(8, '\0') + " "};
    for (int d = 1; d <= 8; ++d) work.push_back(Item("2403" + std::string(d < 10 ? "0" : "") + std::to_string(d),
                                                      "00010" + std::to_string(d), -100));
    start(work, "", 14);
    frame::ReportWriter writer(*p, frame::PageValuesOf(p->block().HandOver));
    writer.PollKey = [] { return std::string(); };
    writer.TimeOfDay = [] { return std::string("10:11:12"); };
    CashBalanceReport r(*p, writer);
    ASSERT_TRUE(r.Print());
    const std::string text = report();
    // 8 items on pages of 14 lines: four on the first page (heading, empty
    // line, reconciled line, three blanks), four on the second, the totals
    // on a third; the summary page follows.
    EXPECT_EQ(Count(text, "  DATE            DESCRIPTION"), 3) << text;
    EXPECT_EQ(Count(text, "*** CASH ACCOUNT NOT FOUND ***\r\n"), 3) << text;
    EXPECT_EQ(Count(text, "*** CASH ACCOUNT NOT FOUND *** - SUMMARY\r\n"), 1) << text;
    EXPECT_NE(text.find("PAGE   4"), std::string::npos) << text;
    EXPECT_EQ(text.find("PAGE   5"), std::string::npos) << text;
    EXPECT_NE(text.find("   03/04\r\n\r\n\r\n\r\n03/15/24"), std::string::npos) << text;
    // Credits in their column as positive amounts; the balance below zero.
    EXPECT_NE(text.find("03/08/24   ITEM 000108                      000108" + std::string(43, ' ') + "100.00" +
                        std::string(18, ' ') + "-800.00   03/08\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Cash disbursements - A/P                       0.00"), std::string::npos);
    EXPECT_NE(text.find("Miscellaneous Adjustments                   -800.00"), std::string::npos) << text;
}

TEST_F(CashBalanceReportTest, AbortedPrintStopsWithoutTotalsOrSummary) {
    std::vector<std::string> work = {"10000001" + std::string(43, ' ') + std::string(8, '\0') + " ",
                                     Item("240301", "000101", 5), Item("240302", "000102", 6)};
    start(work, "\"Y\" <Enter>", 60);
    frame::ReportWriter writer(*p, frame::PageValuesOf(p->block().HandOver));
    int polls = 0;
    writer.PollKey = [&polls] { return ++polls == 3 ? std::string("\x1b") : std::string(); };
    writer.TimeOfDay = [] { return std::string("10:11:12"); };
    CashBalanceReport r(*p, writer);
    EXPECT_FALSE(r.Print());
    const std::string text = report();
    EXPECT_NE(text.find("ITEM 000101"), std::string::npos) << text;
    EXPECT_EQ(text.find("ITEM 000102"), std::string::npos) << text;
    EXPECT_EQ(text.find("TOTALS AS OF"), std::string::npos) << text;
    EXPECT_EQ(text.find("SUMMARY"), std::string::npos) << text;
    EXPECT_EQ(Count(text, "CASH BALANCE REPORT"), 1) << text;
}

}  // namespace
}  // namespace kr::reports
