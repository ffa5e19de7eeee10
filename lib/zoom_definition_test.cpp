// Zoom definition records: written and read back, damaged records refused
// with a message, the window's geometry checked, and the lines built from
// field lists and data records.
#include "lib/zoom_definition.h"

#include "platform/runtime/values/mbf.h"

#include <gtest/gtest.h>

#include <string>

namespace kr::lib {
namespace {

// Shorthand for text fields. The separator defaults to Single, so a field followed by another adds
// " │ " unless the case passes something else, and trailing blanks are dropped unless `keep` is
// set.
ZoomFieldEntry text(int position, int length, std::string picture = "", int separator = zoomseparator::Single,
                    bool keep = false) {
    return ZoomFieldEntry{zoomtype::Text, position, length, keep, separator, std::move(picture)};
}

// Covers the types other than text. Literals and the record position read nothing from the data
// record, so cases pass 0 for their position and length.
ZoomFieldEntry entry(int type, int position, int length, std::string picture = "",
                     int separator = zoomseparator::Single) {
    return ZoomFieldEntry{type, position, length, false, separator, std::move(picture)};
}

// The sound definition the write and damage tests start from. Its variable part takes 53 bytes:
// heading 16, display list 19 (entries of 10 and 8 plus the end byte), returned and restriction
// lists 9 each. The byte counts in the damage messages depend on these sizes, so a changed heading
// or field changes them too.
ZoomDefinition typesDefinition() {
    ZoomDefinition d;
    d.name = "TYPES";
    d.title = "Distribution Types";
    d.geometry = {4, 10, 50, 12};
    d.dataFile = "KRTYPE";
    d.keyNumber = 0;
    d.upperCaseSearch = true;
    d.heading = "Ty \xB3 Description";
    d.display = {text(1, 2, "##"), text(3, 30, "", zoomseparator::None)};
    d.returned = {text(1, 2, "", zoomseparator::None, true)};
    d.restriction = {text(33, 4)};
    return d;
}

// Fixed offsets are checked besides the round trip, because a reader and a writer that shared the
// same wrong layout would still agree with each other.
TEST(ZoomDefinition, RecordsAreWrittenAndReadBack) {
    std::string record;
    const ZoomDefinition d = typesDefinition();
    ASSERT_EQ(WriteZoomDefinition(d, record), "");
    ASSERT_EQ(record.size(), static_cast<std::size_t>(ZoomRecordLength));
    EXPECT_EQ(record.substr(0, 21), "1TYPES" + std::string(15, ' '));
    EXPECT_EQ(record.substr(85, 12), "KRTYPE      ");
    ZoomDefinition back;
    ASSERT_EQ(ReadZoomDefinition(record, back), "");
    // Holds only because reading strips the blanks that writing pads with: "KRTYPE" is stored as
    // 12 characters and comes back as 6.
    EXPECT_EQ(back, d);

    const ZoomReference r{"KRMAINT 003000002", "TYPES", {3, 12, 46, 15}, "Types"};
    ASSERT_EQ(WriteZoomReference(r, record), "");
    EXPECT_EQ(record.substr(0, 21), "0KRMAINT 003000002   ");
    EXPECT_EQ(record.substr(81, 4), std::string("\x03\x0C\x2E\x0F"));
    ZoomReference rb;
    ASSERT_EQ(ReadZoomReference(record, rb), "");
    EXPECT_EQ(rb, r);
}

TEST(ZoomDefinition, WritingRefusesWhatTheRecordCannotHold) {
    std::string record;
    // Each lambda runs at once on its own fresh definition, so a case breaks exactly one rule. The
    // 897 in the heading case is the 1008-byte record less the 111 bytes of fixed fields.
    const struct {
        const char* name;
        ZoomDefinition d;
        const char* message;
    } cases[] = {
        {"name over 20", [] { auto d = typesDefinition(); d.name = std::string(21, 'N'); return d; }(),
         "longer than 20"},
        {"file name over 12", [] { auto d = typesDefinition(); d.dataFile = "KRTYPE.LONGNAME"; return d; }(),
         "longer than 12"},
        {"heading over the record", [] { auto d = typesDefinition(); d.heading = std::string(900, 'H'); return d; }(),
         "a record holds 897"},
        {"integer of 3 bytes", [] { auto d = typesDefinition(); d.display = {entry(zoomtype::Integer, 1, 3, "###")}; return d; }(),
         "display list: field 1: a binary integer field is 1, 2 or 4 bytes long"},
        {"window value over a byte", [] { auto d = typesDefinition(); d.geometry.width = 300; return d; }(),
         "does not fit in one byte"},
    };
    for (const auto& c : cases) {
        const std::string error = WriteZoomDefinition(c.d, record);
        // Searches for a part of the message, so the wording around it may change. If a write
        // wrongly succeeds, the empty error contains no such part and the case fails.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// A sound definition record with bytes changed at 1-based positions.
std::string damaged(std::initializer_list<std::pair<int, std::string>> changes, std::size_t size = ZoomRecordLength) {
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void and this
    // one returns the record.
    std::string record;
    EXPECT_EQ(WriteZoomDefinition(typesDefinition(), record), "");
    // Replaces as many bytes as it writes, so everything behind the change stays at its position.
    for (const auto& [position, bytes] : changes) record.replace(static_cast<std::size_t>(position - 1), bytes.size(), bytes);
    // Cuts the record when `size` is smaller, which gives the short-record cases; at full length
    // it changes nothing.
    record.resize(size, ' ');
    return record;
}

TEST(ZoomDefinition, DamagedRecordsAreRefusedWithTheReason) {
    // The typesDefinition record: the heading from 112, then the display
    // list (entry 1: 8 + 2 bytes, entry 2: 8 bytes, end byte).
    const int display = 112 + static_cast<int>(typesDefinition().heading.size());
    // Positions 104-105 hold the display list's length, low byte first. FF 03 is 1023, and with
    // the other 34 bytes gives 1057. 0C 00 is 12, which ends the list 2 bytes into entry 2, as
    // entry 1 takes 10. Strings with a zero byte are built with an explicit length, since a plain
    // literal would stop there.
    const struct {
        const char* name;
        std::string record;
        const char* message;
    } cases[] = {
        {"shorter than its fields", damaged({}, 60), "a definition record of 60 bytes is shorter than the 111"},
        {"a reference where a definition belongs", damaged({{1, "0"}}), "not a definition record"},
        {"lists longer than the record", damaged({{104, std::string("\xFF\x03", 2)}}), "take 1057 bytes, the record holds 897"},
        {"lists longer than a short record", damaged({}, 140), "the record holds 29"},
        {"a list that ends inside an entry", damaged({{104, std::string("\x0C\x00", 2)}}),
         "display list: field 2: the list ends inside the field's entry"},
        {"a picture past the list's end", damaged({{display + 6, "\x30"}}),
         "display list: field 1: the picture of 48 characters runs past the list's end"},
        {"a binary integer of 3 bytes", damaged({{display, std::string("\x01", 1)}, {display + 5, "\x03"}}),
         "display list: field 1: a binary integer field is 1, 2 or 4 bytes long, not 3"},
        {"a floating field of 2 bytes", damaged({{display, "\x09"}}),
         "display list: field 1: a floating field is 4 or 8 bytes long, not 2"},
        {"a text field of no length", damaged({{display + 5, std::string(1, '\0')}}),
         "display list: field 1: a field length must be 1 or more"},
        {"a text field at position 0", damaged({{display + 3, std::string(2, '\0')}}),
         "display list: field 1: a field position must be 1 or more"},
    };
    for (const auto& c : cases) {
        ZoomDefinition d;
        const std::string error = ReadZoomDefinition(c.record, d);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }

    ZoomReference r;
    // The length is tested before the type: 100 blanks are not a reference either, yet the message
    // is about the size.
    EXPECT_NE(ReadZoomReference(std::string(100, ' '), r).find("shorter than the 125"), std::string::npos);
    EXPECT_NE(ReadZoomReference(damaged({}), r).find("not a reference record"), std::string::npos);
    // Long enough and of the right type, but the definition name is all blanks and so empty once
    // trimmed.
    EXPECT_NE(ReadZoomReference("0NAME" + std::string(200, ' '), r).find("names no definition"), std::string::npos);
}

TEST(ZoomDefinition, FieldListsMayEndWithoutTheEndMarkAndIgnoreUnknownTypes) {
    ZoomFieldList fields;
    // Type 0, position 1, length 3, no picture, flags 6. Bits 1-2 of the flags give separator 3,
    // None, and bit 0 is clear.
    const std::string entryBytes("\x00\x00\x00\x01\x00\x03\x00\x06", 8);
    ASSERT_EQ(ReadZoomFieldList(entryBytes + std::string("\x2A\x00\x00\x02\x00\x01\x00\x00", 8), fields), "");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], text(1, 3, "", zoomseparator::None));
    EXPECT_EQ(BuildZoomLine(fields, "ABCDE", ""), "ABC") << "type 42 adds nothing";
    // The end mark comes first, so the entry behind it is ignored. The list still held two fields
    // from the read above, which shows that reading replaces the old content.
    ASSERT_EQ(ReadZoomFieldList("\xFF" + entryBytes, fields), "");
    EXPECT_TRUE(fields.empty());
}

TEST(ZoomDefinition, WindowMustFitTheScreen) {
    // The rows run out when top + lines exceeds 20: 3 + 17 fits, 3 + 18 does not. The last column
    // is left + width - 1, so 41 + 40 - 1 = 80 fits and starting at 42 does not. With 21 lines the
    // rows would overflow as well, but the line count is what gets reported.
    const struct {
        ZoomGeometry g;
        const char* message;  // empty: fits
    } cases[] = {
        {{1, 1, 80, 19}, ""},
        {{3, 10, 40, 17}, ""},
        {{3, 10, 40, 18}, "does not fit on rows 1 to 25"},
        {{0, 10, 40, 5}, "does not fit on rows 1 to 25"},
        {{3, 10, 40, 0}, "1 to 20 lines"},
        {{1, 10, 40, 21}, "1 to 20 lines"},
        {{3, 41, 40, 10}, ""},
        {{3, 42, 40, 10}, "does not fit on columns 1 to 80"},
        {{3, 0, 40, 10}, "does not fit on columns 1 to 80"},
        {{3, 10, 6, 10}, "at least 7 columns"},
    };
    for (const auto& c : cases) {
        const std::string error = CheckZoomGeometry(c.g);
        // Needs its own branch: searching for an empty text succeeds in every string, so a fitting
        // window wrongly refused would pass the check below.
        if (std::string(c.message).empty()) {
            EXPECT_EQ(error, "") << c.g.top << "," << c.g.left << "," << c.g.width << "," << c.g.lines;
        } else {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
}

TEST(ZoomDefinition, FieldsMustLieInsideTheDataRecord) {
    // The last field ends at 33 + 8 - 1 = 40. The literal reads no record bytes and is not
    // checked, but it still counts in the numbering, hence "field 3".
    const ZoomFieldList fields = {text(1, 2), entry(zoomtype::Literal, 0, 0, "-"), text(33, 8)};
    EXPECT_EQ(CheckZoomFieldsFit(fields, 40), "");
    EXPECT_EQ(CheckZoomFieldsFit(fields, 39), "field 3 (positions 33-40) lies past the end of the 39-byte record");
}

TEST(ZoomDefinition, TextThroughAPicture) {
    // "ABC" through "###-#####" uses up its characters before the dash, so the dash is left out
    // and blanks fill the 9 places. With `keep` the trailing blanks count as characters and the
    // dash is copied. The same rule drops the closing bracket of "(##)".
    const struct {
        const char* value;
        const char* picture;
        bool keep;
        const char* expected;
    } cases[] = {
        {"ABC     ", "###-#####", false, "ABC      "},
        {"ABC     ", "###-#####", true, "ABC-     "},
        {"12345678", "####-####", false, "1234-5678"},
        {"1234    ", "####-####", false, "1234     "},
        {"ABCDEFGH", "###", false, "ABC"},
        {"AB", "(##)", false, "(AB "},
        {"AB", "(##)", true, "(AB)"},
        {"AB  ", "", false, "AB  "},
        {"    ", "####", false, "    "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureText(c.value, c.picture, c.keep), c.expected) << c.value << " / " << c.picture;
}

TEST(ZoomDefinition, LinesFromFieldsOfEveryType) {
    // A record: "AB" text, a byte 200, a 16-bit -2, a 32-bit 70000, a single
    // 1.5, a double -1234.5, a numeric text " $1,2.50x", "tail".
    std::string record = "AB";
    record += static_cast<char>(200);
    record += std::string("\xFE\xFF", 2);
    // 70000 is hex 11170, stored low byte first.
    record += std::string("\x70\x11\x01\x00", 4);
    record += rt::encodeMbfSingle(1.5);
    record += rt::encodeMbfDouble(-1234.5);
    record += " $1,2.50x";
    record += "tail";
    const std::string position("\x07\x00\x00\x00", 4);
    const struct {
        const char* name;
        ZoomFieldList fields;
        // A std::string, because the record position contains zero bytes that a C string
        // comparison would stop at.
        std::string expected;
    } cases[] = {
        {"text", {text(1, 2, "##")}, "AB"},
        {"unsigned byte", {entry(zoomtype::Integer, 3, 1, "####")}, " 200"},
        {"signed 16 bits", {entry(zoomtype::Integer, 4, 2, "###")}, " -2"},
        {"signed 32 bits", {entry(zoomtype::Integer, 6, 4, "###,###")}, " 70,000"},
        {"single", {entry(zoomtype::Floating, 10, 4, "##.##")}, " 1.50"},
        {"double", {entry(zoomtype::Floating, 14, 8, "###,###.##")}, " -1,234.50"},
        {"numeric text keeps digits, sign and point", {entry(zoomtype::NumericText, 22, 9, "####.##")}, "  12.50"},
        {"literal", {entry(zoomtype::Literal, 0, 0, "->")}, "->"},
        {"record position", {entry(zoomtype::Position, 0, 0)}, position},
        {"past the record's end reads blanks", {text(33, 6, "######", zoomseparator::Single, true)}, "il    "},
        {"separators, the last one removed",
         {text(1, 1, "#", zoomseparator::Single), text(2, 1, "#", zoomseparator::Double),
          text(1, 1, "#", zoomseparator::Blank), text(2, 1, "#", zoomseparator::None), text(1, 2, "##")},
         "A \xB3 B \xBA A BAB"},
        {"last separator 0 removed too", {text(1, 2, "##", zoomseparator::None), text(31, 4, "####")}, "ABtail"},
        {"no fields", {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildZoomLine(c.fields, record, position), c.expected) << c.name;
}

}  // namespace
}  // namespace kr::lib
