// The printer table: SXPRNTR. records (record length 255) and printer driver
// files, read into the printer part of the CommonBlock; the one built-in
// printer when SXPRNTR. holds no record.
#pragma once

#include "frame/common_block.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kr::frame {
class Program;
}

namespace kr::menu {

inline constexpr int PrinterRecordLength = 255;
inline constexpr int MaxPrinters = 50;
inline constexpr int PrinterFileSlot = 3;  // free while the menu loads the table
inline constexpr int PrinterDriverFileNumber = 4;

// Eight control strings in stored order: initialise, narrow on, narrow off,
// wide on, wide off, special on, special off, reset.
using PrinterStrings = std::array<std::string, 8>;

struct PrinterRecord {
    std::string name;         // positions 3-22, trimmed
    std::string device;       // 23-32, trimmed
    int pageLength = 0;       // 33-34
    std::string driverFile;   // 35-44 as stored (ten blanks: codes in the record)
    std::string networkPath;  // "\\server\share" when both 45-60 and 61-76 are given
    PrinterStrings codes;     // 77-172, when there is no driver file
    bool usesDriverFile() const;
};

// A record shorter than 255 bytes reads as if blank-padded.
PrinterRecord ParsePrinterRecord(std::string_view record);

// The control strings of 48 16-bit codes from position 77: a 0 is skipped
// while its string is still empty.
PrinterStrings PrinterCodesFromRecord(std::string_view record);

// A driver file's text: decimal codes, one field per line, or several codes
// each followed by "\"; 999 ends a string. `stored` is how many strings were
// completed (the string being built when the file ends is dropped).
struct DriverStrings {
    PrinterStrings strings;
    int stored = 0;
};
DriverStrings ParsePrinterDriver(std::string_view text);

// The DOS path of a driver file: the system manager's data drive (area byte
// 52) + ":" + DataDirectory + SubDirectory(2) + "\" + the stored name without
// its trailing blanks.
std::string PrinterDriverPath(const frame::CommonBlock& block, char systemManagerDrive, std::string_view storedName);

// Places the strings of printer p into PrinterCodes.
void StorePrinterStrings(frame::CommonBlock& block, int p, const PrinterStrings& strings);

// Fills PrinterCount, PrinterEntry, PrinterCodes and PrinterPageLength from the
// records in key order (at most 50 printers are kept). A driver file is read
// through `readDriver` (its DOS path in, its text out, nothing when it cannot
// be opened: the printer's strings stay empty).
using DriverReader = std::function<std::optional<std::string>(const std::string& dosPath)>;
void FillPrinterTable(frame::CommonBlock& block, const std::vector<std::string>& records, char systemManagerDrive,
                      const DriverReader& readDriver);

// The menu's load at a full start: SXPRNTR. opened on slot 3, read in key-0
// order through the record-manager wrapper, closed again; driver files read
// as plain file 4.
void LoadPrinterTable(frame::Program& program);

}  // namespace kr::menu
