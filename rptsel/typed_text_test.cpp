// What the parameter fields let the user type: report 6's balance and dates
// (run-time "!" and today's "@" kept), report 3's range dates with "?".
#include "rptsel/typed_text.h"

#include <gtest/gtest.h>

namespace kr::rptsel {
namespace {

TEST(TypedText, ReportSixBalanceAndDates) {
    frame::ReportHandOver h;
    FieldTable t = ReadFieldDefinitions(6, " Output ");
    ApplySequenceToRanges(6, 0, h, &t);
    struct Case {
        int field;
        const char* text;
        bool fits;
    };
    const Case cases[] = {
        {9, "1234.56    ", true},   {9, "1,         ", false}, {9, "12a        ", false},
        {9, "1.234      ", false},  {9, "-5         ", true},  {9, "!          ", true},   // a run-time field
        {9, "!5         ", false},  {6, "12", true},            {6, "@ ", true},             {6, "! ", true},
        {6, "1x", false},           {7, "@ ", false},           {7, "3 ", true},             {8, "?4", false},
        {2, "A,", true},  // the key takes every character
    };
    for (const Case& c : cases) EXPECT_EQ(ParameterTextFits(t, c.field, c.text), c.fits) << c.field << " " << c.text;
    EXPECT_EQ(DateMonthOf(t, 7), 6);
    EXPECT_EQ(DateMonthOf(t, 8), 6);
    EXPECT_EQ(DateMonthOf(t, 9), 0);
}

TEST(TypedText, RangeDatesTakeWildcards) {
    frame::ReportHandOver h;
    FieldTable t = ReadFieldDefinitions(3, " Output ");
    ApplySequenceToRanges(3, 2, h, &t);
    // Fields 8-10 are the beginning date of sequence 2.
    EXPECT_TRUE(ParameterTextFits(t, 9, "??"));
    EXPECT_TRUE(ParameterTextFits(t, 10, "2?"));
    EXPECT_FALSE(ParameterTextFits(t, 10, "2a"));
}

}  // namespace
}  // namespace kr::rptsel
