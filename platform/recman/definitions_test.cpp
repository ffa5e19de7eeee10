// File definitions: the Stat layout both ways, the .tpl syntax and its
// errors, and the shipped templates against the bank-book file layouts.
#include "platform/recman/recman_test_support.h"
#include "platform/recman/template_format.h"

namespace kr::recman {
namespace {

// Checks file definitions from three sides: binary Stat bytes, template text, and the templates
// that ship with the program. The first two tests go out and back, encoding or formatting a
// definition and requiring an equal one on return, then feed in malformed input one fault at a
// time. The last test parses each shipped template and compares it with the record length and key
// lines written out here, so a layout change has to be made in both places.
TEST(Definitions, StatLayoutRoundTripsAndRefusesRubbish) {
  FileDefinition def;
  // 300 needs both bytes of the length field (0x012C, stored as 2C 01), so a swapped or dropped
  // byte would show.
  def.recordLength = 300;
  def.keys.push_back(KeyDefinition{{Segment{1, 6, SegmentType::kText}}, true, true});
  // The segments are deliberately not in record order (14 before 7), because segment order decides
  // how the key compares and must survive the round trip.
  def.keys.push_back(KeyDefinition{{Segment{14, 8, SegmentType::kText}, Segment{7, 2, SegmentType::kInt16}}, false, false});
  const std::string stat = encodeStat(def, 70000);
  // Header bytes: length 300 is 2C 01, two keys are 02 00, and 70000 records (0x00011170) are 70
  // 11 01 00. The explicit size 8 keeps the embedded zero bytes in the string.
  EXPECT_EQ(stat.substr(0, 8), std::string("\x2c\x01\x02\x00\x70\x11\x01\x00", 8));
  FileDefinition back;
  std::string why;
  // The trailing blanks stand for the unused rest of a caller's larger buffer; decoding stops
  // after the last key and must ignore them.
  ASSERT_TRUE(decodeStat(stat + std::string(100, ' '), back, why)) << why;
  EXPECT_EQ(back, def);

  struct Bad {
    const char* what;
    std::string bytes;
  };
  // Apart from the blanks, the hand-written entries differ from a valid definition in one place.
  // For example, position 3 with length 5 ends at byte 7 of a 4-byte record. The blanks fail at
  // the key count, which reads as 0x2020 = 8224.
  const Bad bad[] = {
      {"too short", stat.substr(0, 5)},
      {"no keys", std::string("\x10\x00\x00\x00\x00\x00\x00\x00", 8)},
      {"cut inside a key", stat.substr(0, stat.size() - 3)},
      {"segment beyond the record", std::string("\x04\x00\x01\x00\x00\x00\x00\x00\x01\x00\x03\x00\x05\x00T", 15)},
      {"unknown segment type", std::string("\x10\x00\x01\x00\x00\x00\x00\x00\x01\x00\x01\x00\x02\x00X", 15)},
      {"int16 of three bytes", std::string("\x10\x00\x01\x00\x00\x00\x00\x00\x01\x00\x01\x00\x03\x00I", 15)},
      {"unknown flag", std::string("\x10\x00\x01\x00\x00\x00\x00\x00\x01\x04\x01\x00\x02\x00T", 15)},
      {"blanks", std::string(400, ' ')},
  };
  for (const Bad& b : bad) {
    // Starts from a filled definition, so a decoder that wrote part of its result before failing
    // would be caught by the comparison below.
    FileDefinition untouched = def;
    EXPECT_FALSE(decodeStat(b.bytes, untouched, why)) << b.what;
    EXPECT_EQ(untouched, def) << b.what;
  }
}

TEST(Definitions, TemplateSyntaxAndItsErrors) {
  FileDefinition def;
  std::string why;
  // Covers comments on their own line and after a value, a blank line, and a key made of two
  // segments of different types.
  ASSERT_TRUE(parseTemplate("# items\nrecord 20   # length\n\nkey 0 1/4/text duplicates modifiable\n"
                            "key 1 5/2/int16 9/3/text unique fixed\n",
                            def, why))
      << why;
  EXPECT_EQ(def.recordLength, 20);
  ASSERT_EQ(def.keys.size(), 2u);
  EXPECT_EQ(def.keys[1].segments[0], (Segment{5, 2, SegmentType::kInt16}));
  EXPECT_FALSE(def.keys[1].duplicates);
  FileDefinition again;
  // Formatting need not reproduce the comments or spacing of the source, so definitions are
  // compared rather than text.
  ASSERT_TRUE(parseTemplate(formatTemplate(def), again, why));
  EXPECT_EQ(again, def);

  struct Bad {
    const char* text;
    const char* error;
  };
  // Errors tied to one line carry its number. Those that concern the whole definition do not, such
  // as a missing length or a segment at 9/4 that ends at byte 12 of a 10-byte record.
  const Bad bad[] = {
      {"key 0 1/2/text unique fixed\n", "no record length"},
      {"record 10\n", "a file needs 1 to 24 keys"},
      {"record 10\nrecord 10\n", "line 2: record length given twice"},
      {"record ten\n", "line 1: expected \"record LENGTH\""},
      {"record 10\nkey 1 1/2/text unique fixed\n", "line 2: expected \"key 0\""},
      {"record 10\nkey 0 1/2/date unique fixed\n", "line 2: bad segment \"1/2/date\" (position/length/text or int16)"},
      {"record 10\nkey 0 1/2/text unique\n", "line 2: a key needs one of duplicates/unique and one of modifiable/fixed"},
      {"record 10\nkey 0 unique fixed\n", "line 2: a key needs at least one segment"},
      {"record 10\nkey 0 9/4/text unique fixed\n", "key 0: segment lies outside the record"},
      {"record 10\nindex 0\n", "line 2: unknown word \"index\""},
      {"record 0\nkey 0 1/1/text unique fixed\n", "record length must be 1 to 4096"},
  };
  for (const Bad& b : bad) {
    FileDefinition untouched;
    EXPECT_FALSE(parseTemplate(b.text, untouched, why)) << b.text;
    EXPECT_EQ(why, b.error) << b.text;
  }
  testing::ScratchDir dir;
  // A template that does not parse must come back from creation as a status code; this one has no
  // keys.
  EXPECT_EQ(createFromTemplate(dir.path(), "BAD", "record 10\n"), kStatusBadCreateData);
}

TEST(Definitions, ShippedTemplatesFollowTheFileLayouts) {
  struct Expected {
    const char* name;
    int recordLength;
    std::vector<std::string> keys;
  };
  // Key lines are listed in key number order, and the segments within a line in comparison order;
  // both are part of what is checked.
  const Expected files[] = {
      {"KRRECON", 75,
       {"key 0 1/6/text duplicates modifiable", "key 1 14/8/text 8/6/text duplicates modifiable",
        "key 2 14/8/text 1/6/text duplicates modifiable", "key 3 14/8/text 7/1/text duplicates modifiable"}},
      {"KRACCNT", 55, {"key 0 1/8/text unique fixed"}},
      {"KRTYPE", 40, {"key 0 1/2/text unique fixed"}},
      {"KRDIST", 65, {"key 0 1/6/text duplicates modifiable", "key 1 7/2/text 39/8/text duplicates modifiable"}},
      {"KRDISTH", 65, {"key 0 1/6/text duplicates modifiable", "key 1 7/2/text 39/8/text duplicates modifiable"}},
      {"KRTRAN", 60,
       {"key 0 1/6/text duplicates modifiable", "key 1 45/8/text 7/6/text duplicates modifiable",
        "key 2 45/8/text 1/6/text duplicates modifiable"}},
      {"KRONE", 255, {"key 0 1/2/text unique fixed"}},
  };
  for (const Expected& e : files) {
    FileDefinition def;
    std::string why;
    // A template that fails to parse ends the test here, since the checks below would only compare
    // an empty definition.
    ASSERT_TRUE(parseTemplate(testing::templateText(e.name), def, why)) << e.name << ": " << why;
    EXPECT_EQ(def.recordLength, e.recordLength) << e.name;
    std::vector<std::string> keys;
    // Turning each key back into its template line makes a mismatch readable, and numbering by
    // index also checks the order of the keys.
    for (std::size_t k = 0; k < def.keys.size(); ++k) keys.push_back(formatKeyLine(static_cast<int>(k), def.keys[k]));
    EXPECT_EQ(keys, e.keys) << e.name;
  }
}

}  // namespace
}  // namespace kr::recman
