// Tests of the range conversion and the field checks on the parameter
// screen: bounds into their hand-over form, the order check, dates, answers,
// cash accounts and the checks before saving or processing.
#include "frame/program_test_fixture.h"
#include "rptsel/hand_over.h"
#include "rptsel/report_selection.h"

namespace kr::rptsel {
namespace {

// Runs the parameter screen's checks on a freshly prepared report and compares the outcome with
// the expected hand-over values, cursor field and screen rows. Prepare has to come first, because
// it builds the program and the selection that everything else works on. Type then fills fields on
// the screen image, and Validate sets the action letter and runs ValidateAllFields. Tests may type
// again and validate once more without a new Prepare, since each validation starts with the
// refusal cleared.
class ChecksTest : public frame::testing::ProgramTest {
protected:
    std::unique_ptr<frame::Program> program;
    // Built on *program and declared after it, so it is destroyed first.
    std::unique_ptr<ReportSelection> rs;

    void Prepare(int report, int sequence) {
        startScreen("");
        program = makeProgram(frame::BlockForm::Long);
        // A fixed date makes the results of "@" predictable: 240315 as a range bound, and 03, 15
        // and 24 as field values.
        program->block().ProcessingDate = "03/15/24";
        rs = std::make_unique<ReportSelection>(*program);
        rs->reportNumber = report;
        rs->report = FindReport(report);
        rs->InitMaintenanceScreen();
        rs->t = ReadFieldDefinitions(report, rs->report->subtitle);
        ApplySequenceToRanges(report, sequence, rs->h, &rs->t);
        DropSecondRange(report, sequence, rs->t);
    }
    // Field f's text on the screen image.
    void Type(int f, const std::string& value) { rs->setText(f, value); }
    // ValidateAllFields with the action letter; true when accepted.
    bool Validate(char action) {
        // The action letter is the first character of the screen image and decides whether the
        // fields are checked for saving or for processing.
        rs->screenImage[0] = action;
        rs->ValidateAllFields();
        return !rs->refusal;
    }
};

// The two values are the bounds in hand-over form, which are expected even when the pair is
// refused.
struct TextBounds {
    std::string from, to;
    bool accepted;
    std::string value1, value2;
};

TEST_F(ChecksTest, TextBoundsAndTheirOrder) {
    // "B " to "AZ" is refused because B is above A, but "20" to "1?" passes although 2 is above 1,
    // as a wildcard suspends the order check. "5 " is filled to "05" and so comes before "12", and
    // an empty ending bound becomes "zz".
    const std::vector<TextBounds> cases = {
        {"B ", "AZ", false, "B ", "AZ"}, {"A ", "AB", true, "A ", "AB"}, {"AB", "A ", false, "AB", "A "},
        {"20", "1?", true, "20", "1?"},  {"5 ", "12", true, "05", "12"},  {"  ", "  ", true, "  ", "zz"},
        {"*A", "  ", true, "*A", "zz"},
    };
    for (const TextBounds& c : cases) {
        SCOPED_TRACE(c.from + " to " + c.to);
        Prepare(2, 1);
        Type(2, "K1");
        Type(4, c.from);
        Type(5, c.to);
        EXPECT_EQ(Validate('O'), c.accepted);
        EXPECT_EQ(rs->h.RangeValue[1], c.value1);
        EXPECT_EQ(rs->h.RangeValue[2], c.value2);
        if (!c.accepted) {
            EXPECT_EQ(rs->cf, 4) << "the cursor goes back to the beginning";
        }
    }
}

TEST_F(ChecksTest, EmptyBoundsTakeTheFirstAndLastValues) {
    Prepare(3, 3);  // account range 1, document-number range 2
    EXPECT_TRUE(Validate('O'));
    EXPECT_EQ(rs->h.RangeValue[1], std::string(8, ' '));
    EXPECT_EQ(rs->h.RangeValue[2], std::string(8, 'z'));
    EXPECT_EQ(rs->h.RangeValue[3], std::string(6, ' '));
    EXPECT_EQ(rs->h.RangeValue[4], std::string(6, 'z'));
    // Besides the filler values, each bound is flagged as a default, and it is this flag that
    // makes RangeBoundText print <FIRST> or <LAST> in the listings.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(rs->h.RangeDefault[static_cast<std::size_t>(k)], 1) << k;
    const std::string screen = rt::RowText(12);
    EXPECT_NE(screen.find("<< FIRST >>"), std::string::npos) << screen;
    EXPECT_NE(rt::RowText(13).find("<< LAST >>"), std::string::npos);
}

TEST_F(ChecksTest, AccountBoundsAreNormalisedAndOrdered) {
    Prepare(1, 1);
    // Each account is typed in two parts of four characters: fields 4 and 5 for the beginning, 6
    // and 7 for the end.
    Type(4, "1000");
    Type(5, "0000");
    // Compared as typed, "999 " would sort above "1000"; filled to "0999" it is below, so the pair
    // must be refused.
    Type(6, "999 ");
    Type(7, "9999");
    EXPECT_FALSE(Validate('O'));
    EXPECT_EQ(rs->h.RangeValue[1], "10000000");
    EXPECT_EQ(rs->h.RangeValue[2], "09999999") << "the part is normalised before it is compared";
    EXPECT_EQ(rs->cf, 6) << "the cursor goes to the first part of the ending account";

    Type(6, "1000");
    Type(7, "1");
    EXPECT_TRUE(Validate('O'));
    EXPECT_EQ(rs->h.RangeValue[2], "10000001");
    EXPECT_EQ(rs->text(7), "0001");
}

// The values are in YYMMDD order. The cursor is 8 when the from date itself is invalid and 11 when
// the two dates are in the wrong order.
struct DateBounds {
    std::string from, to;  // MMDDYY as typed
    bool accepted;
    std::string value1, value2;
    int cursor;  // on a refusal
};

TEST_F(ChecksTest, DateBoundsCompareInCalendarOrder) {
    // 123199 to 010100 passes because the years compare as 1999 and 2000. February 30 is refused
    // at its own field, while 022992 is a real leap day. The wildcard in "1?0191" lets a 1991 date
    // stand before one in 1990.
    const std::vector<DateBounds> cases = {
        {"123191", "010192", true, "911231", "920101", 0},
        {"010192", "123191", false, "920101", "911231", 11},
        {"123199", "010100", true, "991231", "000101", 0},
        {"010100", "123199", false, "000101", "991231", 11},
        {"023091", "      ", false, "", "", 8},
        {"022992", "@     ", true, "920229", "240315", 0},
        {"2 9 92", "      ", true, "920209", "zzzzzz", 0},
        {"1?0191", "010190", true, "911?01", "900101", 0},
    };
    for (const DateBounds& c : cases) {
        SCOPED_TRACE(c.from + " to " + c.to);
        Prepare(3, 2);
        for (int i = 0; i < 3; ++i) {
            // Each date fills three fields of two characters, from field 8 for the beginning and
            // field 11 for the end.
            Type(8 + i, c.from.substr(static_cast<std::size_t>(2 * i), 2));
            Type(11 + i, c.to.substr(static_cast<std::size_t>(2 * i), 2));
        }
        EXPECT_EQ(Validate('O'), c.accepted);
        // The bounds are compared only if both dates were valid; when the from date itself is
        // refused, the case gives no expected values.
        if (c.accepted || c.cursor == 11) {
            EXPECT_EQ(rs->h.RangeValue[3], c.value1);
            EXPECT_EQ(rs->h.RangeValue[4], c.value2);
        }
        if (!c.accepted) {
            EXPECT_EQ(rs->cf, c.cursor);
        }
    }
}

TEST_F(ChecksTest, TodayTypedAsAtIsKeptWhenSavedAndResolvedWhenProcessed) {
    Prepare(4, 1);  // AS OF DATE is fields 8 to 10, not a range
    Type(8, "@");
    Type(11, "s");
    // Action A saves and does not process, so "@" must stay on the screen and not turn into a
    // fixed date.
    EXPECT_TRUE(Validate('A'));
    EXPECT_EQ(rs->text(8), "@ ");
    rs->CollectHandOverValues();
    // Works on the hand-over values, so it has to follow their collection from the screen, where
    // the month still reads "@ ".
    FillTodayIntoDates(rs->t, rs->today, rs->h);
    EXPECT_EQ(rs->h.FieldValue[8], "03");
    EXPECT_EQ(rs->h.FieldValue[9], "15");
    EXPECT_EQ(rs->h.FieldValue[10], "24");
    EXPECT_EQ(rs->h.FieldValue[11], "S") << "answers are handed over in upper case";
}

TEST_F(ChecksTest, NonRangeDatesAndAnswersAtF1) {
    struct Case {
        std::string date, answer;
        bool accepted;
        int cursor;
    };
    // An empty date is refused here, unlike an empty range bound, because its parts become 00. The
    // answer is accepted in lower case, and "!" is refused because O processes the report.
    const std::vector<Case> cases = {
        {"      ", "S", false, 8}, {"023091", "S", false, 8}, {"022992", "d", true, 0},
        {"1 5 24", "S", true, 0},  {"031524", " ", false, 11}, {"031524", "X", false, 11},
        {"!     ", "S", false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date + "/" + c.answer);
        Prepare(4, 1);
        for (int i = 0; i < 3; ++i) Type(8 + i, c.date.substr(static_cast<std::size_t>(2 * i), 2));
        Type(11, c.answer);
        EXPECT_EQ(Validate('O'), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(rs->cf, c.cursor);
        }
    }
    Prepare(4, 1);
    for (int i = 0; i < 3; ++i) Type(8 + i, std::string("1 5 24").substr(static_cast<std::size_t>(2 * i), 2));
    Type(11, "S");
    ASSERT_TRUE(Validate('O'));
    EXPECT_EQ(rs->text(8) + rs->text(9) + rs->text(10), "010524") << "one-digit parts get their leading zero";
}

TEST_F(ChecksTest, CashAccountsAgainstTheAccountTable) {
    Prepare(8, 1);
    // Set after Prepare, which makes a new program with its own common block. Entries count from
    // 1.
    program->block().CashAccount[1] = {"10000001", "FIRST NATIONAL"};
    program->block().CashAccountCount = 1;
    // The answer and the date are filled with valid values so that only the cash account can cause
    // a refusal.
    Type(9, "Y");
    for (int i = 0; i < 3; ++i) Type(6 + i, std::string("031524").substr(static_cast<std::size_t>(2 * i), 2));

    Type(4, "1000");
    Type(5, "0002");
    EXPECT_FALSE(Validate('M'));
    EXPECT_EQ(rs->cf, 4);
    EXPECT_NE(rt::RowText(12).find("ACCOUNT NOT FOUND"), std::string::npos) << rt::RowText(12);

    Type(5, "0001");
    EXPECT_TRUE(Validate('M'));
    EXPECT_NE(rt::RowText(12).find("FIRST NATIONAL"), std::string::npos) << rt::RowText(12);

    Type(4, "    ");
    Type(5, "    ");
    EXPECT_FALSE(Validate('M')) << "a blank account is not in the table";

    Type(4, "!   ");
    EXPECT_TRUE(Validate('A')) << "a run-time field is saved as it stands";
    // Field 5 is still blank here, but the "!" in the first part exempts the whole account from
    // the table lookup.
    EXPECT_TRUE(Validate('C'));
    EXPECT_FALSE(Validate('M')) << "but never processed";
    EXPECT_EQ(rs->cf, 4);
}

TEST_F(ChecksTest, HandOverOfReportSixBalance) {
    Prepare(6, 1);
    Type(9, "1234.56");
    Type(13, "y");
    // Set directly, without Validate, so the padding to 11 characters, the number and the
    // upper-case answer all come from CollectHandOverValues alone.
    rs->screenImage[0] = 'O';
    rs->CollectHandOverValues();
    EXPECT_EQ(rs->h.FieldValue[1], "O");
    EXPECT_EQ(rs->h.FieldValue[9], "1234.56    ");
    EXPECT_DOUBLE_EQ(rs->h.FieldNumber[9], 1234.56);
    EXPECT_EQ(rs->h.FieldValue[13], "Y");
}

}  // namespace
}  // namespace kr::rptsel
