// Picture printing with the pictures the reports, logs and screens use.
#include "platform/runtime/values/print_picture.h"

#include <gtest/gtest.h>

#include "platform/runtime/values/value_errors.h"

namespace kr::rt {
namespace {

struct NumberCase {
    const char* picture;
    double value;
    const char* printed;
};

TEST(PrintPicture, Numbers) {
    const NumberCase cases[] = {
        // Amount columns of the posting log and the entry totals.
        {"#,###,###.##", 1234.5, "    1,234.50"},
        {"#,###,###.##", 0.0, "        0.00"},
        {"#,###,###.##", 0.5, "        0.50"},
        {"#,###,###.##", 1234567.891, "1,234,567.89"},
        {"#,###,###.##", -5.0, "       -5.00"},
        {"#,###,###.##", -1234.5, "   -1,234.50"},
        {"#,###,###.##", -0.25, "       -0.25"},
        // Half a cent rounds away from zero, also where the double lies just below it.
        {"#,###,###.##", 2.675, "        2.68"},
        {"#,###,###.##", -2.675, "       -2.68"},
        {"#,###,###.##", 1.005, "        1.01"},
        {"#,###,###.##", 0.125, "        0.13"},
        {"#,###,###.##", 0.00499, "        0.00"},
        {"#,###,###.##", -0.004, "        0.00"},  // rounds to zero: no sign
        // Too wide: the whole number after "%".
        {"#,###,###.##", 12345678.9, "%12,345,678.90"},
        {"#,###,###.##", 9999999.995, "%10,000,000.00"},  // rounding makes it too wide
        {"#,###,###.##", -1234567.89, "%-1,234,567.89"},  // the sign needs a place
        {"TOTAL DEBITS:#,###,###.##", 1234.5, "TOTAL DEBITS:    1,234.50"},
        // Counts and page numbers.
        {"##,###", 12.0, "    12"},
        {"##,###", 12345.0, "12,345"},
        {"##,###", 2.5, "     3"},
        {"##,###", 0.0, "     0"},
        {"##,###", 123456.0, "%123,456"},
        {"PAGE ##", 1.0, "PAGE  1"},
        {"PAGE ##", 99.0, "PAGE 99"},
        {"PAGE ##", 100.0, "PAGE %100"},
        {"###,###,###,###", 5.0, "              5"},
        // Balances that may be negative, pictures without separators.
        {"    ##,###,###,###.##", -1234.5, "            -1,234.50"},
        {"    ##,###,###,###.##", 98765432101.23, "    98,765,432,101.23"},
        {"########.##", -200.0, "    -200.00"},
        {"########.##", 12345678.9, "12345678.90"},
        {"########.##", -12345678.9, "%-12345678.90"},
        {"###########.##", -1234567.5, "   -1234567.50"},
        {"##,####,###.##", 1234567.891, "  1,234,567.89"},
        // A leading "-" is text like any other.
        {"-#,###.##", 5.0, "-    5.00"},
        {"-#,###.##", -5.0, "-   -5.00"},
        // No place before the point: no leading zero.
        {".##", 0.5, ".50"},
        {"#.##", -0.5, "-.50"},
        {"MISC.  ENTRY : ##,###,###,###.##", 12.0, "MISC.  ENTRY :             12.00"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(printUsing(c.picture, {c.value}), c.printed) << c.picture << " " << c.value;
    }
}

TEST(PrintPicture, TextFields) {
    // The posting log's detail line: 54 characters.
    const std::string line = printUsing("\\    \\ \\\\/\\\\/\\\\ \\\\ \\                      \\ \\  \\-\\  \\ ",
                                        {"000123", "01", "05", "89", "01",
                                         "OFFICE SUPPLIES FOR THE BRANCH", "1000", "2000"});
    EXPECT_EQ(line, "000123 01/05/89 01 OFFICE SUPPLIES FOR THE  1000-2000 ");
    EXPECT_EQ(line.size(), 54u);
    // Short texts are padded, "!" takes the first character or a blank.
    EXPECT_EQ(printUsing("\\    \\|!|!|", {"12", "YES", ""}), "12    |Y| |");
    EXPECT_EQ(printUsing("\\\\", {"ABCD"}), "AB");
}

TEST(PrintPicture, ReportLinesLandInTheirColumns) {
    // The bank-book listing's line: book amount 82-98, bank amount 102-118,
    // reconciled flag 127, the difference mark follows at 129.
    const std::string listing = printUsing(
        "\\    \\     \\     \\    \\\\/\\\\/\\\\     \\  \\-\\  \\     "
        "\\                            \\  ##,###,###,###.##   ##,###,###,###.##        ! ",
        {"000123", "1 - A/P", "12", "31", "99", "1000", "2000", "RENT", -1500.0, 0.0, "N"});
    ASSERT_EQ(listing.size(), 128u);
    EXPECT_EQ(listing.substr(0, 6), "000123");
    EXPECT_EQ(listing.substr(11, 7), "1 - A/P");
    EXPECT_EQ(listing.substr(22, 8), "12/31/99");
    EXPECT_EQ(listing.substr(35, 9), "1000-2000");
    EXPECT_EQ(listing.substr(49, 30), "RENT" + std::string(26, ' '));
    EXPECT_EQ(listing.substr(81, 17), "        -1,500.00");
    EXPECT_EQ(listing.substr(101, 17), "             0.00");
    EXPECT_EQ(listing.substr(126, 2), "N ");
    // The reconciliation report's item line: the amount in columns 57-67.
    const std::string item = printUsing(
        "     \\                            \\ \\    \\     \\\\/\\\\/\\\\ ########.##",
        {"DEPOSIT", "000777", "01", "02", "00", 10.0});
    ASSERT_EQ(item.size(), 67u);
    EXPECT_EQ(item.substr(47, 8), "01/02/00");
    EXPECT_EQ(item.substr(56, 11), "      10.00");
}

TEST(PrintPicture, MixedItemsAndReuse) {
    EXPECT_EQ(printUsing("\\  \\-\\  \\ ###########.##", {"1000", "2000", -12.5}),
              "1000-2000         -12.50");
    // More items than fields: the picture starts again.
    EXPECT_EQ(printUsing(" ##,###,###.##", {1234.5, 0.0}), "      1,234.50          0.00");
    // Fewer items than fields: printing stops before the next field, after the
    // text leading up to it.
    EXPECT_EQ(printUsing("TOTALS--->  ##,###.##   ##,###.##", {10.0}), "TOTALS--->      10.00   ");
    EXPECT_EQ(printUsing("##,###.## DR", {10.0}), "    10.00 DR");
    // Whole numbers of any type and texts of any kind are items.
    const int page = 7;
    const std::size_t count = 1234;
    const std::string text = "AB";
    EXPECT_EQ(printUsing("PAGE ## ##,### \\\\ \\\\", {page, count, text, std::string_view("CD")}),
              "PAGE  7  1,234 AB CD");
}

TEST(PrintPicture, RefusedPicturesAndItems) {
    const char* refused[] = {"&",          "\\  \\ &",  "##.##-", "+##.##", "##.##+", "**##.##",
                             "$$##.##",   "##.##^^^^", "_###",   "\\ abc",  "##.",    "##,",
                             "NO FIELDS"};
    for (const char* picture : refused) {
        EXPECT_THROW(printUsing(picture, {"X"}), PictureError) << picture;
        EXPECT_THROW(printUsing(picture, {1.0}), PictureError) << picture;
    }
    try {
        printUsing("##.##", {"12"});
        ADD_FAILURE() << "a text in a number field was printed";
    } catch (const PictureError& e) {
        EXPECT_EQ(e.number(), kErrorTypeMismatch);
    }
    EXPECT_THROW(printUsing("\\  \\", {12.0}), PictureError);
    EXPECT_THROW(printUsing("!", {12.0}), PictureError);
    EXPECT_THROW(printUsing("##", {}), PictureError);
}

}  // namespace
}  // namespace kr::rt
