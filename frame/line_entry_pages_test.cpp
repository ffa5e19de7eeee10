// Line-entry page routines: paging with saving and loading through the work
// file, new blank pages, amounts in fields, clearing a field and the bottom
// lines.
#include "frame/line_entry_pages.h"

#include "frame/program_test_fixture.h"
#include "platform/runtime/screen/screen.h"

#include <map>

namespace kr::frame {
namespace {

// Runs LineEntryPages against a map instead of a real work file and notes what it does. puts keeps
// the record numbers in the order written, shown the field and line pairs painted, and
// screensDrawn the full repaints. makePages must come first in each test, as it starts the screen
// and creates the program that the pages refer to. The records are longer than the lines, 20
// against 18, so padding and cutting are both exercised.
class LineEntryTest : public testing::ProgramTest {
protected:
    std::unique_ptr<Program> prog;
    std::map<long, std::string> records;
    std::vector<long> puts;
    int screensDrawn = 0;
    std::vector<std::pair<int, int>> shown;  // (field, line)

    std::unique_ptr<LineEntryPages> makePages(int linesPerPage = 3) {
        startScreen("");
        prog = makeProgram();
        prog->block().RecordLength[7] = 20;
        // The lengths 6, 11 and 1 fill the 18-character line without gaps: the fields start at 1,
        // 7 and 18. Each data column is the label column plus the label's length, such as 12 + 7 =
        // 19.
        std::vector<LineEntryField> fields = {
            {"DOC ", 5, 1, 5, 6, 1, 3},
            {"AMOUNT ", 5, 12, 19, 11, 7, 4},
            {"F", 5, 31, 32, 1, 18, 3},
        };
        auto pages = std::make_unique<LineEntryPages>(
            *prog, linesPerPage, fields, 18, 7,
            LineEntryPages::Painters{[this] { ++screensDrawn; },
                                     [this](int f, int n, int, int) { shown.emplace_back(f, n); }});
        // A record not yet written reads as 20 blanks.
        pages->SetWorkFile({[this](long n) { return records.count(n) ? records[n] : std::string(20, ' '); },
                            [this](long n, const std::string& r) {
                                puts.push_back(n);
                                records[n] = r;
                            }});
        pages->HelpTexts = {"<F1> = Record"};
        return pages;
    }
};

TEST_F(LineEntryTest, PagingSavesTheLinesAndLoadsThemBack) {
    auto pages = makePages();
    pages->setFieldText(1, 2, "000123");
    pages->TargetPage = 2;
    pages->ChangePage();
    // Page 1 is saved in full, blank lines included, before page 2 opens.
    EXPECT_EQ(puts, (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(records[2], "000123" + std::string(14, ' ')) << "left-aligned, padded to the record length";
    EXPECT_EQ(pages->CurrentPage, 2);
    EXPECT_EQ(pages->LastPage, 2);
    EXPECT_EQ(pages->line(2), std::string(18, ' ')) << "a new page is blank";
    EXPECT_TRUE(shown.empty()) << "blank lines are not drawn";

    pages->setFieldText(3, 1, "X");
    pages->TargetPage = 1;
    pages->ChangePage();
    // Field 3 starts at position 18, which is index 17 of the record.
    EXPECT_EQ(records[4].substr(17, 1), "X") << "line 1 of page 2 is record 4";
    EXPECT_EQ(pages->fieldText(1, 2), "000123");
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(screensDrawn, 2);
    EXPECT_NE(rt::RowText(25).find("<F1> = Record"), std::string::npos);
}

TEST_F(LineEntryTest, PageBelowOneSavesNothingAndANewPageStaysBlankUntilTyped) {
    auto pages = makePages();
    // The target is corrected to 1 without a save or a repaint.
    pages->TargetPage = 0;
    pages->ChangePage();
    EXPECT_EQ(pages->TargetPage, 1);
    EXPECT_EQ(pages->CurrentPage, 1);
    EXPECT_TRUE(puts.empty());
    EXPECT_EQ(screensDrawn, 0);

    pages->TargetPage = 2;
    pages->ChangePage();
    pages->TargetPage = 1;
    pages->ChangePage();
    // On this second visit page 2 is no longer past LastPage, so its lines come from records 4 to
    // 6, saved as blanks when it was left.
    pages->TargetPage = 2;
    pages->ChangePage();
    EXPECT_EQ(pages->LastPage, 2);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(pages->line(n), std::string(18, ' '));
}

TEST_F(LineEntryTest, AmountFieldTexts) {
    auto pages = makePages();
    pages->CurrentField = 2;
    struct Case {
        double amount;
        double precision;
        std::string text;
    };
    // Each text is 11 characters, the length of field 2. 1.005 has no exact binary form and is
    // stored slightly below its value, yet must round up to 1.01; the 12-digit amount is cut at
    // the field's end.
    for (const Case& c : {Case{0.0004, 100, "           "}, Case{-12.5, 100, "-12.5      "},
                          Case{1234.5, 100, "1234.5     "}, Case{1.005, 100, "1.01       "},
                          Case{-0.004, 100, "           "}, Case{123456789012.5, 100, "12345678901"}})
        EXPECT_EQ(pages->FormatAmountField(c.amount, c.precision), c.text) << c.amount;
}

TEST_F(LineEntryTest, ClearFieldTextKeepsTheFirstCharacterAndNeverClearsAOneCharacterField) {
    auto pages = makePages();
    pages->setFieldText(1, 2, "123456");
    pages->setFieldText(3, 2, "Y");
    rt::PrintAt(6, 5, "123456");
    pages->CurrentLine = 2;
    pages->CurrentField = 1;
    pages->ClearFieldText();
    EXPECT_EQ(pages->fieldText(1, 2), "1     ");
    EXPECT_EQ(rt::RowText(6).substr(4, 6), "1     ");
    pages->CurrentField = 3;
    pages->ClearFieldText();
    EXPECT_EQ(pages->fieldText(3, 2), "Y");
}

TEST_F(LineEntryTest, CursorAndBottomLines) {
    auto pages = makePages();
    pages->CurrentField = 2;
    pages->CurrentLine = 3;
    pages->CursorOffset = 4;
    pages->PlaceFieldCursor();
    // Row 5 + 3 - 1 = 7 and column 19 + 4 - 1 = 22.
    EXPECT_EQ(rt::CursorRow(), 7);
    EXPECT_EQ(rt::CursorColumn(), 22);
    EXPECT_TRUE(rt::CursorVisible());
    pages->DrawBottomLines();
    EXPECT_EQ(rt::RowText(24).substr(0, 79), std::string(79, static_cast<char>(196)));
    // The help text has 13 characters, so (80 - 13) / 2 leaves 33 blanks before it.
    const std::string row25 = rt::RowText(25);
    EXPECT_EQ(row25.find("<F1> = Record"), static_cast<std::size_t>((80 - 13) / 2));
}

}  // namespace
}  // namespace kr::frame
