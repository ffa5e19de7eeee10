// Byte map of the communication area: every field the module reads or writes,
// by byte number from 0. The map is shared with the programs outside the module
// (the session launcher fills it and carries out the run request), so the
// numbers and widths here are fixed.
#pragma once

#include <array>
#include <string_view>

namespace kr::rt::area {

inline constexpr int kSize = 512;  // bytes in a station's area file

inline constexpr int kDateDay = 3;                 // 2 ASCII digits
inline constexpr int kDateYear = 7;                // 2 ASCII digits
inline constexpr int kDateMonth = 9;               // 2 ASCII digits
inline constexpr int kNormalForeground = 13;
inline constexpr int kNormalBackground = 14;
inline constexpr int kSpareColour = 15;
inline constexpr int kHighlightForeground = 16;
inline constexpr int kMarkerForeground = 17;
inline constexpr int kAttentionForeground = 18;
inline constexpr int kCurrentLineForeground = 19;
inline constexpr int kCursorStartLine = 20;
inline constexpr int kCursorStopLine = 21;
inline constexpr int kMessageDelay = 22;           // 16-bit little-endian
inline constexpr int kPrintCompanyAddress = 24;
inline constexpr int kDriveTable = 52;             // 14 x 2 letters
inline constexpr int kDriveTableLength = 28;
inline constexpr int kApplicationNumber = 80;
inline constexpr int kOptionNumber = 81;
inline constexpr int kMenuGroup = 82;
inline constexpr int kMenuItem = 83;
inline constexpr int kMenuEntryMode = 84;
inline constexpr int kSecurityActive = 85;
inline constexpr int kAreaByte90 = 90;
inline constexpr int kLockRetryLimit = 91;
inline constexpr int kLockWaitCount = 92;          // 16-bit little-endian
inline constexpr int kCurrentSystemCode = 95;      // 2 characters
inline constexpr int kScreenPageLength = 97;
inline constexpr int kDiskPageLength = 98;
inline constexpr int kCurrentTitle = 174;          // 30 characters
inline constexpr int kCurrentTitleLength = 30;
inline constexpr int kZoomFileName = 224;          // 8 characters
inline constexpr int kZoomFileNameLength = 8;
inline constexpr int kRequestCode = 256;
inline constexpr int kRequestMarker = 257;
inline constexpr int kRequestFlag = 258;
inline constexpr int kRequestReturnProgram = 260;  // text + carriage return, 80 bytes
inline constexpr int kRequestCommand = 340;        // text + carriage return, 80 bytes
inline constexpr int kRequestFieldLength = 80;
inline constexpr int kMenuStateA = 449;
inline constexpr int kMenuStateB = 450;
inline constexpr int kPopupState = 502;

// Byte 52 + 2m: drive of module m's files without "."; + 1: of its work files.
inline constexpr int driveByte(int module, bool workFile) {
  return kDriveTable + 2 * module + (workFile ? 1 : 0);
}

// One field of the map, for dumps and for whoever fills the area.
struct Field {
  std::string_view name;
  int offset;
  int width;
};

inline constexpr std::array<Field, 37> kFields = {{
    {"AreaDateDay", kDateDay, 2},
    {"AreaDateYear", kDateYear, 2},
    {"AreaDateMonth", kDateMonth, 2},
    {"AreaNormalForeground", kNormalForeground, 1},
    {"AreaNormalBackground", kNormalBackground, 1},
    {"AreaSpareColour", kSpareColour, 1},
    {"AreaHighlightForeground", kHighlightForeground, 1},
    {"AreaMarkerForeground", kMarkerForeground, 1},
    {"AreaAttentionForeground", kAttentionForeground, 1},
    {"AreaCurrentLineForeground", kCurrentLineForeground, 1},
    {"AreaCursorStartLine", kCursorStartLine, 1},
    {"AreaCursorStopLine", kCursorStopLine, 1},
    {"AreaMessageDelay", kMessageDelay, 2},
    {"AreaPrintCompanyAddress", kPrintCompanyAddress, 1},
    {"DriveTable", kDriveTable, kDriveTableLength},
    {"ApplicationNumber", kApplicationNumber, 1},
    {"OptionNumber", kOptionNumber, 1},
    {"MenuGroup", kMenuGroup, 1},
    {"MenuItem", kMenuItem, 1},
    {"MenuEntryMode", kMenuEntryMode, 1},
    {"SecurityActive", kSecurityActive, 1},
    {"AreaByte90", kAreaByte90, 1},
    {"AreaLockRetryLimit", kLockRetryLimit, 1},
    {"AreaLockWaitCount", kLockWaitCount, 2},
    {"CurrentSystemCode", kCurrentSystemCode, 2},
    {"AreaScreenPageLength", kScreenPageLength, 1},
    {"AreaDiskPageLength", kDiskPageLength, 1},
    {"CurrentTitle", kCurrentTitle, kCurrentTitleLength},
    {"ZoomFileName", kZoomFileName, kZoomFileNameLength},
    {"RequestCode", kRequestCode, 1},
    {"RequestMarker", kRequestMarker, 1},
    {"RequestFlag", kRequestFlag, 1},
    {"RequestReturnProgram", kRequestReturnProgram, kRequestFieldLength},
    {"RequestCommand", kRequestCommand, kRequestFieldLength},
    {"MenuStateA", kMenuStateA, 1},
    {"MenuStateB", kMenuStateB, 1},
    {"PopupState", kPopupState, 1},
}};

}  // namespace kr::rt::area
