// The communication area: its byte map, its byte services and the library
// operations on run requests, system code, title and menu flags.
#include "platform/runtime/dos/comm_area.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_test_support.h"

namespace kr::rt {
namespace {

using testing::ScratchDir;

// Exercises the area through a real file: the fixture attaches a new area for each test, the
// services write to it, and the raw bytes are compared with literal positions and contents. The
// byte map is checked separately without a file. Further tests attach the same file more than once
// to prove sharing and persistence, or use a path that cannot be opened.
class AreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal assertion here keeps the test body from running on an unattached area.
    ASSERT_TRUE(area.attach(dir / "S1.area", error)) << error;
  }
  // Copies the bytes untrimmed, unlike read(), so padding and zero bytes show in the comparison.
  std::string bytes(int offset, int length) {
    return std::string(reinterpret_cast<const char*>(area.address() + offset), static_cast<size_t>(length));
  }
  // Declared before the area, so the area is unmapped before the directory object is destroyed.
  ScratchDir dir;
  CommunicationArea area;
};

// Every field of the map, by the byte numbers the outside programs use.
TEST(AreaMap, EveryFieldSitsAtItsByteNumber) {
  struct Expected {
    const char* name;
    int offset;
    int width;
  };
  // Literal numbers, not the map's constants, so that a changed constant fails the test. The order
  // has to match kFields, as entries are compared by index.
  const Expected expected[] = {
      {"AreaDateDay", 3, 2},          {"AreaDateYear", 7, 2},
      {"AreaDateMonth", 9, 2},        {"AreaNormalForeground", 13, 1},
      {"AreaNormalBackground", 14, 1}, {"AreaSpareColour", 15, 1},
      {"AreaHighlightForeground", 16, 1}, {"AreaMarkerForeground", 17, 1},
      {"AreaAttentionForeground", 18, 1}, {"AreaCurrentLineForeground", 19, 1},
      {"AreaCursorStartLine", 20, 1}, {"AreaCursorStopLine", 21, 1},
      {"AreaMessageDelay", 22, 2},    {"AreaPrintCompanyAddress", 24, 1},
      {"DriveTable", 52, 28},         {"ApplicationNumber", 80, 1},
      {"OptionNumber", 81, 1},        {"MenuGroup", 82, 1},
      {"MenuItem", 83, 1},            {"MenuEntryMode", 84, 1},
      {"SecurityActive", 85, 1},      {"AreaByte90", 90, 1},
      {"AreaLockRetryLimit", 91, 1},  {"AreaLockWaitCount", 92, 2},
      {"CurrentSystemCode", 95, 2},   {"AreaScreenPageLength", 97, 1},
      {"AreaDiskPageLength", 98, 1},  {"CurrentTitle", 174, 30},
      {"ZoomFileName", 224, 8},       {"RequestCode", 256, 1},
      {"RequestMarker", 257, 1},      {"RequestFlag", 258, 1},
      {"RequestReturnProgram", 260, 80}, {"RequestCommand", 340, 80},
      {"MenuStateA", 449, 1},         {"MenuStateB", 450, 1},
      {"PopupState", 502, 1},
  };
  // Fatal, because the loop below indexes expected by the size of kFields.
  ASSERT_EQ(std::size(expected), area::kFields.size());
  for (size_t i = 0; i < area::kFields.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(area::kFields[i].name, expected[i].name);
    EXPECT_EQ(area::kFields[i].offset, expected[i].offset);
    EXPECT_EQ(area::kFields[i].width, expected[i].width);
    EXPECT_LE(area::kFields[i].offset + area::kFields[i].width, area::kSize);
  }
  // No two fields overlap.
  for (size_t i = 0; i < area::kFields.size(); ++i)
    for (size_t j = i + 1; j < area::kFields.size(); ++j) {
      const auto& a = area::kFields[i];
      const auto& b = area::kFields[j];
      // Two ranges are apart when one ends at or before the other's start: the day field ends at 3
      // + 2 = 5, before the year at 7.
      EXPECT_TRUE(a.offset + a.width <= b.offset || b.offset + b.width <= a.offset) << a.name << " " << b.name;
    }
  // The drive letters of module m: data at 52 + 2m, work at 53 + 2m.
  EXPECT_EQ(area::driveByte(0, false), 52);
  EXPECT_EQ(area::driveByte(10, false), 72);
  EXPECT_EQ(area::driveByte(10, true), 73);
  // 52 + 2 * 13 + 1 = 79 is the last byte of the 28-byte table; the next field starts at 80.
  EXPECT_EQ(area::driveByte(13, true), 79);
}

TEST_F(AreaTest, FreshAreaIsZeroAndReadsAsEmptyTexts) {
  for (int i = 0; i < area::kSize; ++i) ASSERT_EQ(area.readByte(i), 0) << i;
  EXPECT_EQ(area.read(area::kCurrentTitle, 30), "");
  // The code comes from the default in GetSystemCode(); the bytes themselves are still zero.
  EXPECT_EQ(area.GetSystemCode(), "SX");
}

TEST_F(AreaTest, ByteServices) {
  area.write16(area::kMessageDelay, 9000);
  // 9000 is 0x2328, so byte 22 holds 0x28 (40) and byte 23 holds 0x23 (35).
  EXPECT_EQ(area.readByte(22), 9000 & 0xFF);  // low byte first
  EXPECT_EQ(area.readByte(23), 9000 >> 8);
  EXPECT_EQ(area.read16(22), 9000);
  area.writeByte(area::kOptionNumber, 300);  // an option number above 255: its low byte
  EXPECT_EQ(area.readByte(81), 44);
  area.write(area::kZoomFileName, 8, "KRZOOM");
  EXPECT_EQ(bytes(224, 8), "KRZOOM  ");
  area.write(area::kZoomFileName, 8, "LONGERNAME");
  EXPECT_EQ(bytes(224, 8), "LONGERNA");
  // Byte 232 is the first one after the field (224 + 8), so the cut text did not spill over.
  EXPECT_EQ(area.readByte(232), 0);
  // 510 + 3 = 513, one byte past the end.
  EXPECT_THROW(area.read(510, 3), std::out_of_range);
  EXPECT_THROW(area.writeByte(-1, 0), std::out_of_range);
}

TEST_F(AreaTest, ExecRequestWritesCodeMarkerFlagAndBothTexts) {
  EXPECT_EQ(area.ExecRequest("SXMENU", "", 100), 0);
  // The length is given because the expected text begins with a zero byte, which would otherwise
  // end it at once.
  EXPECT_EQ(bytes(256, 3), std::string("\0\1\1", 3));
  EXPECT_EQ(bytes(340, 80), "SXMENU\r" + std::string(73, ' '));
  // An empty program name still gets its carriage return, in the first byte of the field.
  EXPECT_EQ(bytes(260, 80), "\r" + std::string(79, ' '));
  area.ExecRequest("VQCOLORS", "KRMENU", 99);
  EXPECT_EQ(area.readByte(258), 0);  // request number not above 99
  EXPECT_EQ(bytes(260, 7), "KRMENU\r");
}

TEST_F(AreaTest, RequestTextsKeepTheirCarriageReturnWhenTooLong) {
  const std::string command(100, 'X');
  // A guard value just past the command field: 340 + 80 = 420.
  area.writeByte(420, 0x55);
  area.ExecRequest(command, "KRMENU", 100);
  EXPECT_EQ(bytes(340, 80), std::string(79, 'X') + "\r");
  EXPECT_EQ(area.readByte(420), 0x55);
}

TEST_F(AreaTest, ExitRequestKeepsMarkerAndFlag) {
  area.ExecRequest("SXMENU", "", 100);
  area.ExitRequest("KRMENU");
  EXPECT_EQ(area.readByte(256), '1');
  EXPECT_EQ(area.readByte(257), 1);
  // Still 1 from the request numbered 100; ExitRequest() does not touch it.
  EXPECT_EQ(area.readByte(258), 1);
  EXPECT_EQ(bytes(340, 7), "KRMENU\r");
  EXPECT_EQ(bytes(260, 7), "KRMENU\r");
  area.ExecRequestTwo();
  EXPECT_EQ(area.readByte(256), '2');
  EXPECT_EQ(bytes(340, 7), "KRMENU\r");
}

TEST_F(AreaTest, SystemCodeAndTitle) {
  area.SetSystemCode("kr");
  EXPECT_EQ(bytes(95, 2), "KR");
  EXPECT_EQ(area.GetSystemCode(), "KR");
  area.SetScreenTitle("BANK BOOK MENU");
  // 14 characters of title and 16 blanks fill the 30 bytes, and the getter below returns the
  // blanks too.
  EXPECT_EQ(bytes(174, 30), "BANK BOOK MENU" + std::string(16, ' '));
  EXPECT_EQ(area.GetScreenTitle(), "BANK BOOK MENU" + std::string(16, ' '));
  area.SetScreenTitle(std::string(40, 'T'));
  // Byte 204 is 174 + 30, so the 40-character title was cut at the field's end.
  EXPECT_EQ(area.readByte(204), 0);
}

TEST_F(AreaTest, MenuFlags) {
  area.writeByte(449, 7);
  EXPECT_EQ(area.MenuFlagA(-1), 7);  // reads, changes nothing
  EXPECT_EQ(area.readByte(449), 7);
  EXPECT_EQ(area.MenuFlagA(65), 65);
  EXPECT_EQ(area.readByte(449), 65);
  EXPECT_EQ(area.MenuFlagA(300), 65);  // writes nothing, answers the previous result
  EXPECT_EQ(area.readByte(449), 65);
  EXPECT_EQ(area.MenuFlagB(2), 2);
  EXPECT_EQ(area.readByte(450), 2);
  EXPECT_EQ(area.readByte(449), 65);
  // 256 is the smallest value that is ignored, and the answer is B's own last result, not the 65
  // of A.
  EXPECT_EQ(area.MenuFlagB(256), 2);
}

TEST_F(AreaTest, EveryAttachmentSeesTheSameBytes) {
  // A second mapping of the same file stands in for another program of the station.
  CommunicationArea other;
  std::string error;
  ASSERT_TRUE(other.attach(dir / "S1.area", error)) << error;
  area.writeByte(area::kMenuEntryMode, 4);
  EXPECT_EQ(other.readByte(84), 4);
  // Both mappings are dropped first, so the value read below has to come from the file.
  area.detach();
  other.detach();
  CommunicationArea again;
  ASSERT_TRUE(again.attach(dir / "S1.area", error)) << error;
  EXPECT_EQ(again.readByte(84), 4);  // kept in the station's file
}

TEST(AreaAttach, ImpossiblePathGivesAMessage) {
  ScratchDir dir;
  CommunicationArea area;
  std::string error;
  // Opening may create the file but not its missing parent directory, so it fails before any
  // mapping is made.
  EXPECT_FALSE(area.attach(dir / "missing/S1.area", error));
  EXPECT_NE(error.find("missing/S1.area"), std::string::npos) << error;
  EXPECT_FALSE(area.attached());
}

}  // namespace
}  // namespace kr::rt
