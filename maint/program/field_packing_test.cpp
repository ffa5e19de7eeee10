// Field packing and checks: the screen tables' derived values, record bytes
// of every field type, unedited fields keeping their stored bytes, screen
// texts of numbers, and the date check with the century window.
#include "maint/program/field_packing.h"

#include "platform/runtime/values/mbf.h"

#include <gtest/gtest.h>

namespace kr::maint {
namespace {

// Returned by value, so a reference to one of its fields stays valid only while the copy lives.
// Use within a single expression is fine, but a test that keeps a field must first give the screen
// a name.
ScreenDefinition screenOf(int n, bool chart = true) {
    auto s = SelectMaintenanceScreen(n, chart);
    EXPECT_TRUE(s.has_value());
    return *s;
}

TEST(ScreenTables, DerivedColumnsPlacesAndLengths) {
    struct Case {
        int screen, field, inputColumn, recordPos, byteCount;
    };
    // recordPos counts from 1. On screen 1, field 10 starts at 52 and takes 8 bytes, so its last
    // byte is 59, and the one byte of field 12 at 68 closes the record.
    const Case cases[] = {
        {1, 2, 44, 1, 6},   {1, 5, 47, 10, 2},   {1, 8, 51, 18, 4},  {1, 10, 44, 52, 8}, {1, 12, 44, 68, 1},
        {2, 3, 51, 5, 4},   {2, 8, 44, 45, 8},   {3, 5, 50, 37, 4},  {4, 10, 43, 53, 8}, {5, 9, 51, 49, 4},
        {6, 13, 33, 142, 1}, {7, 6, 51, 36, 3},  {8, 4, 52, 7, 4},
    };
    for (const Case& c : cases) {
        const ScreenDefinition screen = screenOf(c.screen);  // the field lives in it
        const MaintenanceField& f = screen.field(c.field);
        EXPECT_EQ(f.inputColumn, c.inputColumn) << c.screen << "/" << c.field;
        EXPECT_EQ(f.recordPos, c.recordPos) << c.screen << "/" << c.field;
        EXPECT_EQ(f.byteCount, c.byteCount) << c.screen << "/" << c.field;
    }
    const int titleColumns[] = {25, 26, 23, 22, 22, 24, 20, 22};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(screenOf(n).titleColumn, titleColumns[n - 1]) << n;
    // imageLength and recordBytes differ: on screen 1 the image has 75 bytes but the fields end at
    // 68, which leaves 7 bytes that belong to no field.
    EXPECT_EQ(screenOf(1).imageLength, 75);
    EXPECT_EQ(screenOf(1).recordBytes, 68);
    EXPECT_EQ(screenOf(6).recordBytes, 142);
    // Screen numbers run from 1 to 8; a number on either side gives an empty optional instead of a
    // definition.
    EXPECT_FALSE(SelectMaintenanceScreen(0, true));
    EXPECT_FALSE(SelectMaintenanceScreen(9, true));
    EXPECT_EQ(screenOf(2, false).field(2).zoomFlag, 0) << "no chart: the account loses its look-up";
    EXPECT_EQ(screenOf(2, true).field(2).zoomFlag, 1);
}

TEST(FieldPacking, RecordBytesOfEveryType) {
    ScreenDefinition s = screenOf(1);
    FieldValues v(s);
    v.text[2] = "000123";
    v.text[3] = "4";
    v.text[4] = "01", v.text[5] = "05", v.text[6] = "89";
    v.text[7] = "1000", v.text[8] = "0200";
    v.text[9] = "RENT";
    v.number[10] = -1234.5;
    v.number[11] = 0;
    v.text[12] = "N";
    const std::string image = FieldsToRecord(s, v);
    ASSERT_EQ(image.size(), 75u);
    // Fields 2 to 8 lie end to end without separators: 6+1+2+2+2 bytes make the first 13
    // characters, and the two 4-byte parts bring it to 21.
    EXPECT_EQ(image.substr(0, 21), "0001234010589" "10000200");
    EXPECT_EQ(image.substr(21, 30), "RENT" + std::string(26, ' '));
    // substr counts from 0, so field 10 with recordPos 52 is found at offset 51. Numbers are
    // stored in Microsoft binary format, not as digits.
    EXPECT_EQ(image.substr(51, 8), rt::encodeMbfDouble(-1234.5));
    // A zero amount is stored as eight NUL bytes, which is not the same as eight blanks.
    EXPECT_EQ(image.substr(59, 8), std::string(8, '\0'));
    EXPECT_EQ(image.substr(67), "N" + std::string(7, ' ')) << "bytes no field covers are blank";

    FieldValues back = RecordToFields(s, image);
    EXPECT_EQ(back.text[2], "000123");
    EXPECT_EQ(back.number[10], -1234.5);

    // This screen's date starts in field 1, so text[1] to text[3] fill bytes 1 to 6 and the number
    // follows as a 4-byte single.
    ScreenDefinition numbering = screenOf(8);
    FieldValues n(numbering);
    n.text[1] = "12", n.text[2] = "31", n.text[3] = "99";
    n.number[4] = 12345;
    const std::string body = FieldsToRecord(numbering, n);
    EXPECT_EQ(body.substr(0, 6), "123199");
    EXPECT_EQ(body.substr(6, 4), rt::encodeMbfSingle(12345));
    EXPECT_EQ(RecordToFields(numbering, body).number[4], 12345) << "a stored single reads back exactly";
}

TEST(FieldPacking, UneditedFieldsKeepTheirStoredBytes) {
    // An amount with more mantissa bits than the screen shows, and a
    // document number wider than its 5-wide field.
    ScreenDefinition s = screenOf(8);
    // The number 123456 has six digits, one more than its field can show, so a plain trip through
    // the screen would lose the last one.
    std::string stored = "010124" + rt::encodeMbfSingle(123456);
    stored.resize(static_cast<std::size_t>(s.imageLength), ' ');
    FieldValues v = RecordToFields(s, stored);
    EXPECT_EQ(FieldScreenText(s, v, 4), "12345") << "the screen cuts the number";
    std::string screenImage(static_cast<std::size_t>(s.imageLength), ' ');
    // Copies each shown text into a blank image, as if the user had looked at the record and
    // changed nothing.
    for (int f = 1; f <= 4; ++f) SetImageText(s.field(f), screenImage, FieldScreenText(s, v, f));
    FieldValues typed = ScreenToValues(s, screenImage);
    EXPECT_EQ(typed.number[4], 12345);
    EXPECT_EQ(FieldsToRecord(s, typed).substr(6, 4), rt::encodeMbfSingle(12345)) << "the cut value, without kept bytes";
    // The third argument wins over the value: typed still holds 12345, yet the stored bytes of
    // 123456 are written because they are handed in for that field.
    EXPECT_EQ(FieldsToRecord(s, typed, StoredFieldBytes(s, stored)).substr(6, 4), rt::encodeMbfSingle(123456));

    ScreenDefinition cash = screenOf(2);
    std::string account(56, ' ');
    const double precise = 1234.56789012345;
    // Field 8 starts at byte 45, hence offset 44. The screen shows three decimals padded to 11
    // places, while the record must keep the full double.
    account.replace(44, 8, rt::encodeMbfDouble(precise));
    FieldValues a = RecordToFields(cash, account);
    EXPECT_EQ(FieldScreenText(cash, a, 8), "1234.568   ");
    const auto kept = StoredFieldBytes(cash, account);
    EXPECT_EQ(FieldsToRecord(cash, a, kept).substr(44, 8), rt::encodeMbfDouble(precise));
}

TEST(FieldPacking, ScreenTextsOfNumbers) {
    ScreenDefinition s = screenOf(1);
    struct Case {
        double value;
        const char* text;
    };
    // Three decimals are shown at most, and the text is padded or cut to 11 places. -0.0004 rounds
    // to 0 and loses its sign, 0.0005 rounds up to .001 without a leading zero, and a 12-digit
    // number loses its last digit.
    for (const Case& c : {Case{-0.0004, "0          "}, Case{1234.5, "1234.5     "}, Case{-12.25, "-12.25     "},
                          Case{0.0005, ".001       "}, Case{123456789012.0, "12345678901"}, Case{0, "0          "}}) {
        FieldValues v(s);
        v.number[10] = c.value;
        EXPECT_EQ(FieldScreenText(s, v, 10), c.text) << c.value;
    }
    std::string image(75, ' ');
    // Leading blanks in a typed number do not count, so "  12.5" reads as 12.5.
    SetImageText(s.field(10), image, "  12.5");
    SetImageText(s.field(11), image, "");
    FieldValues v = ScreenToValues(s, image);
    EXPECT_EQ(v.number[10], 12.5);
    EXPECT_EQ(v.number[11], 0) << "a blank number is 0";
}

TEST(FieldChecks, DatesAreCalendarDatesWithTheCenturyWindow) {
    struct Case {
        const char *m, *d, *y;
        bool valid;
    };
    // 29 February tests the century: "00" is valid only as 2000, since 1900 was not a leap year.
    // "81" and "79" are not leap years in either century. A part must also be two digits, so "1 "
    // fails although 1 is a month.
    const Case cases[] = {
        {"01", "05", "89", true},  {"02", "29", "00", true},  {"02", "29", "80", true}, {"02", "29", "81", false},
        {"02", "29", "79", false}, {"12", "31", "79", true},  {"13", "01", "24", false}, {"00", "00", "00", false},
        {"04", "31", "24", false}, {"1 ", "05", "89", false}, {"AB", "01", "24", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DateIsValid(c.m, c.d, c.y), c.valid) << c.m << c.d << c.y;
}

}  // namespace
}  // namespace kr::maint
