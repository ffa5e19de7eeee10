// Tests of the printer records, the driver-file parser and the table filled
// into the CommonBlock (the built-in printer when there is no record).
#include "menu/definition/printer_table.h"

#include "menu/definition/security_records.h"

#include <gtest/gtest.h>

#include <map>

namespace kr::menu {
namespace {

// Checks the printer table from the single record up to the filled CommonBlock. Records are built
// as raw bytes from blank-padded texts and 16-bit codes, then given to the parsers directly or to
// FillPrinterTable as a list. Driver files are never opened: the table tests pass a function that
// answers from a map or finds nothing. The expected control strings are built from code numbers,
// because they may contain zero characters.
std::string text(std::string_view s, std::size_t width) {
    std::string out(s);
    out.resize(width, ' ');
    return out;
}

// The fields before the codes take 2 + 20 + 10 + 2 + 10 + 16 + 16 = 76 bytes, so the 48 codes
// start at position 77. Codes not given become 0, which the parser skips, so a record without
// codes yields empty strings.
std::string record(std::string_view name, std::string_view device, int lines, std::string_view driver,
                   std::string_view server, std::string_view share, const std::vector<int>& codes = {}) {
    std::string r = "01" + text(name, 20) + text(device, 10) + Int16Bytes(lines) + text(driver, 10) +
                    text(server, 16) + text(share, 16);
    for (int i = 0; i < 48; ++i) r += Int16Bytes(i < static_cast<int>(codes.size()) ? codes[i] : 0);
    return text(r, 255);
}

// Built character by character so that zeros count towards the length; a string made from a plain
// literal would end at the first zero.
std::string chars(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

TEST(PrinterRecord, FieldsAndNetworkPath) {
    const PrinterRecord p = ParsePrinterRecord(record(" LASER ", "LPT2:", 60, "", "SERVER", "LASERQ"));
    EXPECT_EQ(p.name, "LASER");
    EXPECT_EQ(p.device, "LPT2:");
    EXPECT_EQ(p.pageLength, 60);
    EXPECT_FALSE(p.usesDriverFile());
    EXPECT_EQ(p.networkPath, "\\\\SERVER\\LASERQ");
    EXPECT_EQ(ParsePrinterRecord(record("A", "LPT1:", 66, "", "SERVER", "")).networkPath, "") << "share missing";
    EXPECT_EQ(ParsePrinterRecord(record("A", "LPT1:", 66, "", "", "Q")).networkPath, "") << "server missing";
    EXPECT_TRUE(ParsePrinterRecord(record("A", "LPT1:", 66, "EPSON.DRV", "", "")).usesDriverFile());
    // The name starts at the third byte, so "short" loses "sh" and the rest is filled with blanks
    // and trimmed.
    EXPECT_EQ(ParsePrinterRecord("short").name, "ort") << "a short record reads blank-padded";
}

TEST(PrinterRecord, CodesSkipLeadingZeros) {
    std::vector<int> codes(48, 0);
    const int first[] = {27, 69, 0, 0, 0, 0};
    const int second[] = {0, 0, 27, 64, 0, 0};
    const int last[] = {300, 18, 0, 0, 0, 0};  // a code outside the character set is left out
    for (int i = 0; i < 6; ++i) {
        // Six codes belong to each string, so index 0 starts the first, 6 the second and 42 the
        // eighth.
        codes[static_cast<std::size_t>(i)] = first[i];
        codes[static_cast<std::size_t>(6 + i)] = second[i];
        codes[static_cast<std::size_t>(42 + i)] = last[i];
    }
    const PrinterStrings s = PrinterCodesFromRecord(record("A", "LPT1:", 66, "", "", "", codes));
    EXPECT_EQ(s[0], chars({27, 69, 0, 0, 0, 0}));
    EXPECT_EQ(s[1], chars({27, 64, 0, 0}));
    EXPECT_EQ(s[2], "");
    // 300 is dropped and leaves the string empty; 18 then starts it, and the four zeros after it
    // are kept, which makes five characters.
    EXPECT_EQ(s[7], chars({18, 0, 0, 0, 0}));
}

// The texts show the doubled backslash of C++ literals; the parser sees one. Each row pairs a text
// with the number of strings completed and the first strings themselves. The cut file also expects
// an empty second string, proving that the unfinished codes 12 and 14 are not stored.
TEST(PrinterDriver, Fields) {
    struct Case {
        const char* what;
        const char* text;
        int stored;
        std::vector<std::string> strings;  // the first strings expected
    } cases[] = {
        {"list then fields", "27\\69\\999\r\n27\r\n999\r\n", 2, {chars({27, 69}), chars({27})}},
        {"zero in a list is kept, alone ignored", "27\\0\\999\r\n0\r\n15\r\n999\r\n", 2,
         {chars({27, 0}), chars({15})}},
        {"empty rest after the last slash is the ignored 0", "27\\\r\n999\r\n", 1, {chars({27})}},
        {"999 inside a list goes on with the rest", "27\\999\\18\\999\r\n", 2, {chars({27}), chars({18})}},
        {"string cut by the end of the file is dropped", "27\r\n999\r\n12\r\n14\r\n", 1, {chars({27}), ""}},
        {"text and blanks read as numbers", " 27 \r\nESC\r\n999\r\n", 1, {chars({27})}},
    };
    for (const Case& c : cases) {
        const DriverStrings d = ParsePrinterDriver(c.text);
        EXPECT_EQ(d.stored, c.stored) << c.what;
        for (std::size_t i = 0; i < c.strings.size(); ++i) EXPECT_EQ(d.strings[i], c.strings[i]) << c.what << " " << i;
    }
    std::string eight;
    for (int i = 1; i <= 9; ++i) eight += std::to_string(i) + "\\999\r\n";
    const DriverStrings full = ParsePrinterDriver(eight);
    EXPECT_EQ(full.stored, 8) << "the ninth string is not read";
    EXPECT_EQ(full.strings[7], chars({8}));
}

TEST(PrinterTable, EmptyFileGivesTheBuiltInPrinter) {
    frame::CommonBlock b;
    // Leftovers of an earlier table, set on purpose: the fill must reset the count and clear
    // printer 3 although it writes only printer 1.
    b.PrinterCount = 7;
    b.PrinterEntry[1][3] = "OLD";
    FillPrinterTable(b, {}, 'C', [](const std::string&) { return std::nullopt; });
    EXPECT_EQ(b.PrinterCount, 1);
    EXPECT_EQ(b.PrinterEntry[1][1], "DEFALUT PRINTER");
    EXPECT_EQ(b.PrinterEntry[2][1], "LPT1:");
    EXPECT_EQ(b.PrinterPageLength[1], 66);
    EXPECT_EQ(b.PrinterCodes[1][0][1], "");
    EXPECT_EQ(b.PrinterEntry[1][3], "") << "an earlier table leaves nothing behind";
}

TEST(PrinterTable, RecordsAndDriverFiles) {
    frame::CommonBlock b;
    b.DataDirectory = "\\SUITE";
    b.SubDirectory[2] = "\\USER1";
    std::vector<int> codes(48, 0);
    // Index 6 * n is the first code of string n, so these four set strings 0, 1, 2 and 7, and the
    // other four stay empty.
    codes[0] = 27;
    codes[6] = 15;   // narrow on
    codes[12] = 18;  // narrow off
    codes[42] = 64;  // reset
    const std::vector<std::string> records = {
        record("DOT", "LPT1:", 66, "", "", "", codes),
        record("LASER", "LPT2:", 60, "LASER.DRV", "SRV", "Q"),
        record("MISSING", "LPT3:", 50, "NONE.DRV", "", ""),
    };
    std::vector<std::string> asked;
    const std::map<std::string, std::string> files = {{"D:\\SUITE\\USER1\\LASER.DRV", "27\\69\\999\r\n27\r\n999\r\n"}};
    // Records each path asked for. The list checked below has two entries for three printers,
    // which shows that a record with its own codes never causes a driver file to be read.
    FillPrinterTable(b, records, 'D', [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    });
    ASSERT_EQ(b.PrinterCount, 3);
    EXPECT_EQ(asked, (std::vector<std::string>{"D:\\SUITE\\USER1\\LASER.DRV", "D:\\SUITE\\USER1\\NONE.DRV"}));
    // The codes after 27 are zeros that follow a character, so they are kept and the string has
    // six characters. The same code from the driver file of printer 2 gives just the characters
    // listed there.
    EXPECT_EQ(b.PrinterCodes[1][0][1], chars({27, 0, 0, 0, 0, 0}));  // initialise
    EXPECT_EQ(b.PrinterCodes[1][1][1], chars({15, 0, 0, 0, 0, 0}));  // narrow on
    EXPECT_EQ(b.PrinterCodes[2][1][1], chars({18, 0, 0, 0, 0, 0}));  // narrow off
    EXPECT_EQ(b.PrinterCodes[1][4][1], chars({64, 0, 0, 0, 0, 0}));  // reset
    EXPECT_EQ(b.PrinterEntry[0][2], "\\\\SRV\\Q");
    EXPECT_EQ(b.PrinterPageLength[2], 60);
    EXPECT_EQ(b.PrinterCodes[1][0][2], chars({27, 69}));
    EXPECT_EQ(b.PrinterCodes[1][1][2], chars({27}));
    EXPECT_EQ(b.PrinterCodes[2][1][2], "") << "a driver file that ends early leaves the rest empty";
    EXPECT_EQ(b.PrinterEntry[1][3], "MISSING");
    EXPECT_EQ(b.PrinterCodes[1][0][3], "") << "a missing driver file leaves the strings empty";
}

TEST(PrinterTable, AtMostFiftyPrinters) {
    frame::CommonBlock b;
    // Ten records more than the table holds; the surplus is ignored without an error.
    std::vector<std::string> records(60, record("P", "LPT1:", 66, "", "", ""));
    FillPrinterTable(b, records, 'C', [](const std::string&) { return std::nullopt; });
    EXPECT_EQ(b.PrinterCount, 50);
}

}  // namespace
}  // namespace kr::menu
