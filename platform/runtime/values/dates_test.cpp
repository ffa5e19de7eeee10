// Dates: the century window, the calendar check, the stored forms and the
// four-digit-year ordering.
#include "platform/runtime/values/dates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kr::rt {
namespace {

// Checks the date rules from the year window upward, through the calendar, the stored forms and
// typed text to the ordering. Expected values are written out as literals rather than computed, so
// a mistake in the window or in the field order cannot cancel itself out. Dates around 1999 and
// 2000 recur because there the two-digit years run backwards.
TEST(Dates, CenturyWindow) {
    const std::pair<int, int> cases[] = {{80, 1980}, {89, 1989}, {99, 1999},
                                         {0, 2000},  {1, 2001},  {79, 2079}};
    for (auto [yy, year] : cases) EXPECT_EQ(windowYear(yy), year) << yy;
}

TEST(Dates, CalendarCheck) {
    struct Case {
        int month, day, yy;
        bool valid;
    };
    // February 29 is refused for year 99 and accepted for year 0. The second case would fail if
    // the window read 0 as 1900, which was not a leap year.
    const Case cases[] = {
        {2, 29, 0, true},    // 2000 is a leap year (divisible by 400)
        {2, 29, 96, true},   {2, 29, 99, false}, {2, 29, 1, false}, {2, 29, 4, true},
        {2, 28, 99, true},   {2, 30, 0, false},  {12, 31, 99, true}, {1, 1, 0, true},
        {4, 31, 90, false},  {4, 30, 90, true},  {13, 1, 90, false}, {0, 1, 90, false},
        {1, 0, 90, false},   {1, 32, 90, false}, {12, 31, 79, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isCalendarDate(c.month, c.day, c.yy), c.valid)
            << c.month << "/" << c.day << "/" << c.yy;
    }
    // Asked of isLeapYear() directly, since the window ends at 2079 and no two-digit year reaches
    // 2100.
    EXPECT_FALSE(isLeapYear(2100));
    EXPECT_TRUE(isLeapYear(2000));
}

TEST(Dates, StoredDateForms) {
    const StoredDate d = StoredDate::fromParts(1, 5, 89);
    EXPECT_EQ(d.mmddyy(), "010589");  // single digits stored with a leading zero
    EXPECT_EQ(d.month(), "01");
    EXPECT_EQ(d.day(), "05");
    EXPECT_EQ(d.year(), "89");
    EXPECT_EQ(d.yymmdd(), "890105");
    EXPECT_EQ(d.slashText(), "01/05/89");
    EXPECT_EQ(StoredDate::fromYymmdd("000229"), StoredDate("022900"));
    EXPECT_EQ(StoredDate("12").mmddyy(), "12    ");
    // Only the first six characters count, so the seventh is dropped and the year is 99.
    EXPECT_EQ(StoredDate("1231991").mmddyy(), "123199");
    EXPECT_THROW(StoredDate::fromParts(100, 1, 1), std::out_of_range);
}

TEST(Dates, Validity) {
    EXPECT_TRUE(StoredDate("022900").isValid());
    EXPECT_FALSE(StoredDate("022999").isValid());
    EXPECT_FALSE(StoredDate("      ").isValid());
    // The day here is " 5": a blank in place of the leading zero makes the date invalid.
    EXPECT_FALSE(StoredDate("01 589").isValid());
    EXPECT_FALSE(StoredDate("0105-9").isValid());
}

TEST(Dates, SlashTextParsing) {
    struct Case {
        const char* text;
        const char* mmddyy;  // nullptr: refused
    };
    // The refusals cover each check in turn: a wrong length ("1/5/89"), wrong separators
    // ("01-05-89"), a character that is no digit ("0a/05/89") and a day outside the calendar
    // ("02/29/99").
    const Case cases[] = {
        {"12/31/99", "123199"}, {"01/01/00", "010100"}, {"02/29/00", "022900"},
        {"02/29/99", nullptr},  {"1/5/89", nullptr},    {"01-05-89", nullptr},
        {"01/05/8", nullptr},   {"01/05/890", nullptr}, {"  /  /  ", nullptr},
        {"13/01/89", nullptr},  {"0a/05/89", nullptr},  {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto date = StoredDate::fromSlashText(c.text);
        if (c.mmddyy == nullptr) {
            EXPECT_FALSE(date.has_value()) << c.text;
        } else {
            // ASSERT leaves the test on failure, because the next line reads the optional and that
            // is undefined when it is empty.
            ASSERT_TRUE(date.has_value()) << c.text;
            EXPECT_EQ(date->mmddyy(), c.mmddyy);
        }
    }
}

// The order differs from that of the raw text, where "010100" would come first. Year 79 must come
// last, its key being 20791231.
TEST(Dates, OrderingUsesTheFourDigitYear) {
    // 12/31/89 < 01/01/90 < 12/31/99 < 01/01/00 < 02/29/00 < 12/31/79
    std::vector<StoredDate> dates = {StoredDate("123179"), StoredDate("010100"),
                                     StoredDate("123199"), StoredDate("022900"),
                                     StoredDate("010190"), StoredDate("123189")};
    // The strict "less than 0" matters: std::sort needs a comparison that is false for equal
    // elements.
    std::sort(dates.begin(), dates.end(),
              [](const StoredDate& a, const StoredDate& b) { return compareDates(a, b) < 0; });
    std::vector<std::string> order;
    for (const auto& d : dates) order.push_back(d.slashText());
    EXPECT_EQ(order, (std::vector<std::string>{"12/31/89", "01/01/90", "12/31/99", "01/01/00",
                                               "02/29/00", "12/31/79"}));
    EXPECT_EQ(StoredDate("010100").orderKey(), "20000101");
    EXPECT_EQ(StoredDate("123199").orderKey(), "19991231");
}

TEST(Dates, YymmddComparison) {
    EXPECT_LT(compareYymmdd("991231", "000101"), 0);  // text order would say the opposite
    EXPECT_GT(compareYymmdd("000101", "991231"), 0);
    EXPECT_EQ(compareYymmdd("000229", "000229"), 0);
    EXPECT_LT(compareYymmdd("891231", "900101"), 0);
    EXPECT_EQ(yymmddOrderKey("790101"), "20790101");
    // A blank or damaged date orders before every real date.
    EXPECT_LT(compareYymmdd("      ", "800101"), 0);
    // 01/01/80 is the earliest date the window can express, key 19800101, so a blank date below it
    // is below all valid ones.
    EXPECT_LT(compareDates(StoredDate("      "), StoredDate("010180")), 0);
}

}  // namespace
}  // namespace kr::rt
