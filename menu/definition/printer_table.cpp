// The printer table of the CommonBlock from SXPRNTR. records and printer
// driver files.
#include "menu/definition/printer_table.h"

#include "frame/file_status.h"
#include "frame/program.h"
#include "menu/definition/security_records.h"
#include "menu/definition/user_menu.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/values/blank_text.h"

namespace kr::menu {
namespace {

// Turns printer records and driver files into the printer arrays of the CommonBlock.
// LoadPrinterTable collects the raw records and hands them to FillPrinterTable together with a
// function that reads driver files, so the filling itself touches no file and can be run with any
// reader. Each record is parsed, and its eight control strings come either from codes inside the
// record or from the named driver file, never from both. Printers are numbered from 1, and the
// arrays are cleared before they are filled. The value 999 ends a control string in a driver file.
constexpr int EndOfString = 999;

// The decimal number at the start of a text (leading blanks and a sign
// allowed); 0 when there is none.
int leadingNumber(std::string_view text) {
    // Reading stops at the first character that is not a digit, so " 27 " gives 27 and "ESC" gives
    // 0. Callers cannot tell a missing number from a written 0.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops before a long run of digits can overflow. The value is then above 100000, so it is
        // neither a character code nor 999, and append drops it.
        if (value > 100000) break;
    }
    return static_cast<int>(negative ? -value : value);
}

// Only codes of the character set become characters; anything else (a
// damaged field) is left out.
void append(std::string& s, int code) {
    if (code >= 0 && code <= 255) s += static_cast<char>(code);
}

// PrinterCodes(v, k, p) of each stored string.
constexpr struct {
    // The members are listed k first, while PrinterCodes takes v first: entry 2, {1, 2}, goes to
    // PrinterCodes[2][1][p]. The row order must match the stored order of the strings.
    int k;
    int v;
} Places[8] = {{0, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1}};

}  // namespace

bool PrinterRecord::usesDriverFile() const { return driverFile.find_first_not_of(' ') != std::string::npos; }

// Offsets here count from 0, so offset 2 is position 3. Padding to the full length first keeps
// every substr within the text, even for an empty record.
PrinterRecord ParsePrinterRecord(std::string_view record) {
    std::string r(record.substr(0, PrinterRecordLength));
    r.resize(PrinterRecordLength, ' ');
    PrinterRecord p;
    p.name = rt::trimBlanks(r.substr(2, 20));
    p.device = rt::trimBlanks(r.substr(22, 10));
    p.pageLength = Int16At(r, 32);
    // Kept with its blanks: ten blanks mean that the codes are in the record, and
    // PrinterDriverPath removes the trailing ones later.
    p.driverFile = r.substr(34, 10);
    const std::string server = rt::trimBlanks(r.substr(44, 16));
    const std::string share = rt::trimBlanks(r.substr(60, 16));
    if (!server.empty() && !share.empty()) p.networkPath = "\\\\" + server + "\\" + share;
    // With a driver file named, the codes stay empty even when the record holds some. In a record
    // padded with blanks, a missing code reads as 0x2020 = 8224, which append leaves out, so the
    // strings stay empty.
    if (!p.usesDriverFile()) p.codes = PrinterCodesFromRecord(r);
    return p;
}

PrinterStrings PrinterCodesFromRecord(std::string_view record) {
    PrinterStrings strings;
    // Eight strings of six 2-byte codes fill bytes 76 to 171, so string n starts at 76 + 12 * n.
    std::size_t at = 76;
    for (std::string& s : strings) {
        for (int n = 0; n < 6; ++n, at += 2) {
            const int code = Int16At(record, at);
            // A 0 counts only once the string has a character, and from then on it is kept: 27,
            // 69, 0, 0, 0, 0 gives six characters, while 0, 0, 27, 64, 0, 0 gives four.
            if (code == 0 && s.empty()) continue;
            append(s, code);
        }
    }
    return strings;
}

// The string being built lives outside the loop over the fields, so its codes may be spread over
// several lines; only 999 closes it. The lines "27\69\999" and "27" and "999" give two strings.
DriverStrings ParsePrinterDriver(std::string_view text) {
    DriverStrings out;
    std::string current;
    for (const std::string& field : TextFileFields(text)) {
        std::string_view f = field;
        for (;;) {
            const auto slash = f.find('\\');
            const int value = leadingNumber(f.substr(0, slash));
            if (value == EndOfString) {
                out.strings[static_cast<std::size_t>(out.stored++)] = current;
                current.clear();
                // Leaves at the eighth string, which keeps the index within the array whatever
                // else the file holds.
                if (out.stored == 8) return out;
            } else if (slash != std::string_view::npos || value != 0) {
                append(current, value);
            }
            if (slash == std::string_view::npos) break;
            f.remove_prefix(slash + 1);
        }
    }
    return out;
}

std::string PrinterDriverPath(const frame::CommonBlock& block, char systemManagerDrive, std::string_view storedName) {
    std::string name(storedName);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The separator is added only before the name, so the directories must bring their own: 'D',
    // "\SUITE" and "\USER1" give "D:\SUITE\USER1\LASER.DRV".
    return std::string(1, systemManagerDrive) + ":" + block.DataDirectory + block.SubDirectory[2] + "\\" + name;
}

void StorePrinterStrings(frame::CommonBlock& block, int p, const PrinterStrings& strings) {
    for (std::size_t i = 0; i < strings.size(); ++i)
        block.PrinterCodes[static_cast<std::size_t>(Places[i].v)][static_cast<std::size_t>(Places[i].k)]
                          [static_cast<std::size_t>(p)] = strings[i];
}

void FillPrinterTable(frame::CommonBlock& block, const std::vector<std::string>& records, char systemManagerDrive,
                      const DriverReader& readDriver) {
    // Clears index 0 and all 50 printers, so a shorter list leaves nothing of an earlier one.
    // Later steps rely on it: a driver file that cannot be opened simply leaves the strings empty.
    for (int p = 0; p <= MaxPrinters; ++p) {
        for (auto& entry : block.PrinterEntry) entry[static_cast<std::size_t>(p)].clear();
        StorePrinterStrings(block, p, PrinterStrings());
        block.PrinterPageLength[static_cast<std::size_t>(p)] = 0;
    }
    block.PrinterCount = 0;
    if (records.empty()) {
        block.PrinterCount = 1;
        block.PrinterEntry[1][1] = "DEFALUT PRINTER";
        block.PrinterEntry[2][1] = "LPT1:";
        block.PrinterPageLength[1] = 66;
        return;
    }
    for (const std::string& record : records) {
        if (block.PrinterCount == MaxPrinters) break;
        const int p = ++block.PrinterCount;
        const auto at = static_cast<std::size_t>(p);
        const PrinterRecord printer = ParsePrinterRecord(record);
        // Row 1 holds the name, row 2 the device and row 0 the network path, which is empty unless
        // server and share are both given.
        block.PrinterEntry[1][at] = printer.name;
        block.PrinterEntry[2][at] = printer.device;
        block.PrinterEntry[0][at] = printer.networkPath;
        block.PrinterPageLength[at] = printer.pageLength;
        if (!printer.usesDriverFile()) {
            StorePrinterStrings(block, p, printer.codes);
            continue;
        }
        const std::optional<std::string> text =
            readDriver(PrinterDriverPath(block, systemManagerDrive, printer.driverFile));
        if (text) StorePrinterStrings(block, p, ParsePrinterDriver(*text).strings);
    }
}

void LoadPrinterTable(frame::Program& program) {
    frame::CommonBlock& block = program.block();
    program.OpenDataFile(PrinterFileSlot, "SXPRNTR.", frame::RequestRecordFile);
    std::vector<std::string> records;
    std::string key(30, ' ');
    int status = program.PerformFileOperation(PrinterFileSlot, 12, key, 0);
    // Each record is copied out of the slot's buffer before the next operation. A status other
    // than StatusOk ends the loop, also on the very first read, and an empty list then leads to
    // the built-in printer.
    while (status == frame::StatusOk && static_cast<int>(records.size()) < MaxPrinters) {
        records.push_back(block.RecordBuffer[PrinterFileSlot]);
        status = program.PerformFileOperation(PrinterFileSlot, 6, key, 0);
    }
    program.CloseDataFile(PrinterFileSlot);
    const char drive = static_cast<char>(program.area().readByte(rt::area::kDriveTable));
    FillPrinterTable(block, records, drive, [](const std::string& dosPath) -> std::optional<std::string> {
        rt::PlainFileTable& files = rt::dos().files;
        if (files.openSequential(PrinterDriverFileNumber, dosPath, rt::PlainFileMode::Input) != 0) return std::nullopt;
        std::string text;
        // Each line gets its line end back, since ParsePrinterDriver takes the whole text and
        // splits it into fields itself.
        std::string line;
        while (files.readLine(PrinterDriverFileNumber, line) == 0) text += line + "\n";
        files.close(PrinterDriverFileNumber);
        return text;
    });
}

}  // namespace kr::menu
