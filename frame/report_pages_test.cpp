// The report writer: a two-page report to disk against its golden file
// (headings, page numbers, page fill, totals line, closing strings), the page
// fill, the screen's heading without address lines, and the abort question.
#include "frame/report_pages.h"

#include "frame/numeric_helpers.h"
#include "frame/program_test_fixture.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/values/print_picture.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

namespace kr::frame {
namespace {

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReportPages : public testing::ProgramTest {
protected:
    std::unique_ptr<Program> program;
    std::deque<std::string> polled;  // keys the abort check finds waiting

    void SetUp() override {
        ProgramTest::SetUp();
        rt::dos().files.closeAll();
        rt::dos().fs.setDrive('C', dir.string());
        ASSERT_EQ(rt::dos().fs.setCurrentDrive('C'), 0);
        program = makeProgram(BlockForm::Long);
        CommonBlock& b = program->block();
        b.ProcessingDate = "12/31/99";
        b.CompanyName = "DEMO COMPANY";
        b.CompanyAddress = "100 MAIN STREET";
        b.CompanyCityLine = "SPRINGFIELD, IL 62704";
        b.PrintCompanyAddress = 1;
        b.PrinterCodes[1][4][1] = "\x1b@";   // reset at the end
        b.PrinterCodes[2][1][1] = "\x12";    // narrow off
        b.PrinterCodes[2][2][1] = "\x1bW0";  // wide off
    }
    void TearDown() override {
        rt::dos().files.closeAll();
        ProgramTest::TearDown();
    }

    std::filesystem::path openReport(const std::string& name) {
        EXPECT_EQ(rt::dos().files.openSequential(ReportOutputFile, "C:\\" + name, rt::PlainFileMode::Output), 0);
        return dir / name;
    }

    ReportWriter writer(ReportPageValues values) {
        ReportWriter w(*program, values);
        w.TimeOfDay = [] { return std::string("14:05:09"); };
        w.PollKey = [this] {
            if (polled.empty()) return std::string();
            std::string k = polled.front();
            polled.pop_front();
            return k;
        };
        return w;
    }
};

TEST_F(ReportPages, TwoPageReportToDiskMatchesItsGoldenFile) {
    startScreen("");
    const auto path = openReport("REP1.OUT");
    // Disk output after a printer run: the printer number still names printer 1.
    ReportPageValues v{3, 20, 1, 1, ReportOutputFile};
    const int linesPerPage = v.PageLength - 5;
    ReportWriter w = writer(v);
    w.Title = "CASH BALANCE REPORT BY: ACCOUNT";
    w.LeftText = "ACCOUNT: 1000-0001";
    w.CentredText = "ALL ITEMS";
    w.RightText = "AS OF 12/31/99";
    w.HeadingLine[0] = "DATE      DOCUMENT  DESCRIPTION                                   AMOUNT";
    w.HeadingLine[1] = "--------  --------  ------------------------------  ----------------";

    double total = 0;
    w.PrintPageHeading();
    for (int i = 1; i <= 12; ++i) {
        if (w.LineNumber > linesPerPage) w.PrintPageHeading();
        const double amount = i * 1234.5 - (i % 3 == 0 ? 5000 : 0);
        total += amount;
        w.PrintLine(rt::printUsing("\\      \\  \\      \\  \\                            \\  #,###,###.##",
                                   {"12/" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "/99",
                                    "D" + std::to_string(1000 + i), "DEPOSIT NUMBER " + std::to_string(i), amount}));
        w.LineNumber += 1;
        ASSERT_FALSE(w.CheckAbortPrint());
    }
    w.PrintLine(rt::printUsing("\\                                            \\  ##,###,###.##", {"TOTAL", total}));
    w.LineNumber += 1;
    w.FinishReport();
    rt::dos().files.close(ReportOutputFile);

    EXPECT_EQ(w.PageNumber, 3);  // two pages printed, the page count moved past the last
    const std::string golden = readBytes(std::filesystem::path(KR_SOURCE_DIR) / "frame/report_pages_two_pages.golden");
    const std::string actual = readBytes(path);
    if (std::getenv("KR_WRITE_GOLDEN") != nullptr) std::ofstream(std::string(KR_SOURCE_DIR) + "/frame/report_pages_two_pages.golden", std::ios::binary) << actual;
    EXPECT_EQ(actual, golden);
    // Row 25 carried the abort notice while the report printed.
    EXPECT_EQ(rt::RowText(25).substr(0, AbortPrintNotice.size()), AbortPrintNotice);
}

TEST_F(ReportPages, PageFillAndHeadingLayout) {
    startScreen("");
    const auto path = openReport("FILL.OUT");
    ReportWriter w = writer({1, 66, 2, 0, ReportOutputFile});
    w.Width = 132;
    w.Title = "DISTRIBUTION TO G/L";
    w.PrintPageHeading();
    w.LineNumber = 40;
    w.FinishReport();  // printer 0: no closing strings
    rt::dos().files.close(ReportOutputFile);
    const std::string out = readBytes(path);
    std::vector<std::string> lines;
    std::stringstream s(out);
    for (std::string l; std::getline(s, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u + 27u);  // heading of five lines, then 27 empty lines for lines 40 to 66
    EXPECT_EQ(lines[0].size(), 133u);   // 132 columns and the CR
    EXPECT_EQ(lines[0].find("DISTRIBUTION TO G/L"), static_cast<std::size_t>(CentreColumn(132, "DISTRIBUTION TO G/L") - 1));
    EXPECT_EQ(lines[0].substr(124), "PAGE   1\r");
    EXPECT_EQ(lines[1], "14:05:09" + std::string(51, ' ') + "DEMO COMPANY\r");
    EXPECT_EQ(lines[2].find("100 MAIN STREET"), static_cast<std::size_t>(CentreColumn(132, "100 MAIN STREET") - 1));
    EXPECT_EQ(lines[4], std::string(132, '=') + "\r");
    EXPECT_EQ(lines[31], "\r");
    EXPECT_EQ(out.substr(out.size() - 4), "\r\n\r\n");
}

TEST_F(ReportPages, ScreenHeadingHasNoAddressLines) {
    startScreen("");
    const auto path = openReport("SCRN.TMP");
    ReportWriter w = writer({2, 23, 1, 0, ReportOutputFile});
    w.Title = "POSTING LOG";
    w.PrintPageHeading();
    EXPECT_EQ(w.LineNumber, 4);  // date line, company line, rule
    rt::dos().files.close(ReportOutputFile);
    EXPECT_EQ(readBytes(path).find("MAIN STREET"), std::string::npos);
}

TEST_F(ReportPages, EscThenNoGoesOnAndEscThenYesEndsThePrint) {
    // The question repeats on a letter other than Y or N.
    startScreen("\"N\" <Enter> \"x\" <Enter> <Enter>");
    const auto path = openReport("ABORT.OUT");
    ReportWriter w = writer({3, 20, 2, 1, ReportOutputFile});
    w.Title = "LISTING";
    w.PrintPageHeading();
    w.PrintLine("LINE 1");
    w.LineNumber += 1;
    polled = {"\x1b"};
    EXPECT_FALSE(w.CheckAbortPrint());  // N: printing goes on
    EXPECT_EQ(w.AbortFlag, 0);
    EXPECT_EQ(rt::RowText(25).substr(0, AbortPrintNotice.size()), AbortPrintNotice);
    EXPECT_EQ(w.LineNumber, 7);  // date, company, two address lines, rule, one line
    EXPECT_EQ(w.PageNumber, 1);
    polled = {"\x1b"};
    EXPECT_TRUE(w.CheckAbortPrint());  // "x" asked again, then Enter takes the default Y
    EXPECT_EQ(w.AbortFlag, 1);
    rt::dos().files.close(ReportOutputFile);
    const std::string out = readBytes(path);
    // Reset and wide-off strings, then the page filled to its length (disk).
    const std::size_t codes = out.find("\x1b@\x1bW0");
    ASSERT_NE(codes, std::string::npos);
    std::string fill;
    for (int line = 7; line <= 20; ++line) fill += "\r\n";
    EXPECT_EQ(out.substr(codes + 5), fill);
    EXPECT_GE(count(screenLog(), std::string(AbortPrintQuestion)), 2);
}

TEST_F(ReportPages, AbortToTheScreenDoesNotFillThePage) {
    startScreen("\"y\" <Enter>");
    const auto path = openReport("SCRN.TMP");
    ReportWriter w = writer({2, 23, 1, 0, ReportOutputFile});
    w.Title = "LISTING";
    w.PrintPageHeading();
    polled = {"\x1b"};
    EXPECT_TRUE(w.CheckAbortPrint());
    rt::dos().files.close(ReportOutputFile);
    const std::string out = readBytes(path);
    EXPECT_EQ(out.substr(out.size() - 2 - 79), std::string(79, '=') + "\r\n");
}

TEST_F(ReportPages, PageValuesComeFromTheHandOver) {
    ReportHandOver h;
    h.OutputDevice = 3;
    h.PageLength = 66;
    h.WidthMode = 2;
    h.PrinterNumber = 4;
    const ReportPageValues v = PageValuesOf(h);
    EXPECT_EQ(v.OutputDevice, 3);
    EXPECT_EQ(v.PageLength, 66);
    EXPECT_EQ(v.WidthMode, 2);
    EXPECT_EQ(v.PrinterNumber, 4);
    EXPECT_EQ(v.FileNumber, ReportOutputFile);
}

}  // namespace
}  // namespace kr::frame
