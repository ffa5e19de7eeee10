// The selection-range filter: text bounds with "?", accounts, dates across
// 1999/2000 and numeric fields, as tables of field, bounds and answer.
#include "frame/range_filter.h"

#include "platform/runtime/values/mbf.h"

#include <gtest/gtest.h>

#include <string>

namespace kr::frame {
namespace {

struct Case {
    int type;
    std::string from, to, field;
    int expected;
};

// The field sits at position 3 of a record, after two bytes of other data.
int match(const Case& c, const RangeFilterRules& rules = {}) {
    const std::string record = "XX" + c.field;
    const int length = c.type == RangeDate ? 6 : static_cast<int>(c.field.size());
    return MatchSelectionRange(SelectionRange{c.type, 3, length, c.from, c.to}, record, rules);
}

TEST(RangeFilter, TextAndAccountBounds) {
    const Case cases[] = {
        {RangeText, "A", "C?", "B123", RangeInside},
        {RangeText, "A", "C?", "A", RangeInside},
        {RangeText, "A", "C?", "D1", RangeOutside},  // a "?" in the to value: only skip
        {RangeText, "A", "C", "D1", RangeBeyond},
        {RangeText, "1?3", "999", "153", RangeInside},
        {RangeText, "1?3", "999", "123", RangeInside},
        {RangeText, "1?3", "999", "103", RangeInside},
        {RangeText, "1?3", "999", "100", RangeOutside},
        {RangeText, "AB", "AZ", "A", RangeOutside},  // the short field ends below every code
        {RangeText, "   ", "zzz", "MID", RangeInside},
        {RangeText, "B", "B", "B", RangeInside},
        {RangeText, "\x80", "\xF0", "\xA0", RangeInside},  // codes compare unsigned
        {RangeAccount, "10000000", "19999999", "15000100", RangeInside},
        {RangeAccount, "10000000", "19999999", "09999999", RangeOutside},
        {RangeAccount, "10000000", "19999999", "20000000", RangeBeyond},
        {RangeAccount, "1???0000", "1???9999", "12340500", RangeInside},
        {RangeAccount, "1???0000", "1???9999", "22340500", RangeOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match(c), c.expected) << c.field << " in " << c.from << ".." << c.to;
}

TEST(RangeFilter, DatesCompareByFourDigitYearAndNeverStopTheRead) {
    // Bounds come as YYMMDD, fields as MMDDYY.
    const Case cases[] = {
        {RangeDate, "900101", "901231", "063090", RangeInside},
        {RangeDate, "900101", "901231", "010191", RangeOutside},  // above, but never "stop"
        {RangeDate, "900101", "901231", "123189", RangeOutside},
        {RangeDate, "991201", "000131", "121599", RangeInside},   // across 1999/2000
        {RangeDate, "991201", "000131", "011500", RangeInside},
        {RangeDate, "991201", "000131", "113099", RangeOutside},
        {RangeDate, "991201", "000131", "020100", RangeOutside},
        {RangeDate, "000101", "001231", "123199", RangeOutside},  // 1999 sorts before 2000
        {RangeDate, "991231", "991231", "123199", RangeInside},
        {RangeDate, "      ", "zzzzzz", "070479", RangeInside},  // empty bounds: first and last
        {RangeDate, "      ", "zzzzzz", "070480", RangeInside},
        {RangeDate, "      ", "991231", "010100", RangeOutside},
        {RangeDate, "9?0101", "9?1231", "061595", RangeInside},  // a year wildcard keeps its century
        {RangeDate, "9?0101", "9?1231", "061505", RangeOutside},
        {RangeDate, "??0601", "??0630", "061505", RangeInside},
        {RangeDate, "??0601", "??0630", "071505", RangeOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match(c), c.expected) << c.field << " in " << c.from << ".." << c.to;
}

TEST(RangeFilter, NumericFieldsAgainstTheValueOfTheBounds) {
    const auto integer = [](int v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    };
    const Case cases[] = {
        {RangeInteger, "5", "10", integer(4), RangeOutside},
        {RangeInteger, "5", "10", integer(11), RangeBeyond},
        {RangeInteger, "5", "10", integer(10), RangeInside},
        {RangeInteger, " 5", "10 ITEMS", integer(5), RangeInside},  // blanks skipped, text after the number ignored
        {RangeInteger, "-3", "", integer(1), RangeBeyond},          // an empty bound is 0
        {RangeInteger, "-3", "0", integer(-4), RangeOutside},
        {RangeSingle, "0.5", "2.5", rt::encodeMbfSingle(0.5), RangeInside},
        {RangeSingle, "0.5", "2.5", rt::encodeMbfSingle(2.75), RangeBeyond},
        {RangeDouble, "100.00", "200.00", rt::encodeMbfDouble(99.99), RangeOutside},
        {RangeDouble, "100.00", "200.00", rt::encodeMbfDouble(200.0), RangeInside},
    };
    for (const Case& c : cases) EXPECT_EQ(match(c), c.expected) << c.type << " " << c.from << ".." << c.to;
}

TEST(RangeFilter, CashBalanceBuilderRules) {
    const RangeFilterRules builder{true};
    // A "*" ends the lower-bound test for the builder only.
    EXPECT_EQ(match({RangeText, "B*", "Z", "A9", RangeOutside}, builder), RangeOutside);
    EXPECT_EQ(match({RangeText, "B*", "Z", "B0", RangeInside}, builder), RangeInside);
    EXPECT_EQ(match({RangeText, "B*", "Z", "B0", RangeInside}), RangeInside);
    EXPECT_EQ(match({RangeText, "B*", "Z", "B)", RangeInside}), RangeOutside);  // ")" is below "*"
    EXPECT_EQ(match({RangeText, "B*", "Z", "B)", RangeInside}, builder), RangeInside);
    // Type 7 is a text range in the builder and unknown elsewhere.
    EXPECT_EQ(match({RangeBuilderText, "M", "P", "Q", 0}, builder), RangeBeyond);
    EXPECT_EQ(match({RangeBuilderText, "M", "P", "Q", 0}), RangeInside);
}

TEST(RangeFilter, ReadsTheHandOverAndTheSlotBuffer) {
    CommonBlock block;
    ReportHandOver& h = block.HandOver;
    h.RangeType = {0, RangeAccount, RangeDate};
    h.RangePosition = {0, 1, 9};
    h.RangeLength = {0, 8, 6};
    h.RangeValue = {"", "10000000", "19999999", "991201", "000131"};
    block.RecordBuffer[2] = "12345678011500";
    EXPECT_EQ(MatchSelectionRange(block, 1, 2), RangeInside);
    EXPECT_EQ(MatchSelectionRange(block, 2, 2), RangeInside);
    block.RecordBuffer[2] = "20000000020100";
    EXPECT_EQ(MatchSelectionRange(block, 1, 2), RangeBeyond);
    EXPECT_EQ(MatchSelectionRange(block, 2, 2), RangeOutside);
    block.RecordBuffer[2] = "1234";  // the date runs past the record's end: below every bound
    EXPECT_EQ(MatchSelectionRange(block, 2, 2), RangeOutside);
}

}  // namespace
}  // namespace kr::frame
