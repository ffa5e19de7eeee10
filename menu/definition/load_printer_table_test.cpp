// Tests of the menu's load of the printer table through the record-manager
// wrapper: SXPRNTR. opened on slot 3, read in key order and closed again.
#include "menu/definition/printer_table.h"

#include "frame/file_status.h"
#include "frame/program_test_fixture.h"
#include "menu/definition/security_records.h"
#include "platform/runtime/dos/comm_area_map.h"

#include <gtest/gtest.h>

namespace kr::menu {
namespace {

// Runs the printer table load against a scripted record manager instead of a real file. A test
// fills the list of raw printer records, starts the screen, builds the program and calls the load,
// then checks the common block and the calls that were made. The script reads the list at call
// time, through the fixture.
class LoadPrinterTableTest : public frame::testing::ProgramTest {
protected:
    std::vector<std::string> printers;

    // Prepares what the load takes its path from: the drive table and the subdirectories. The
    // attach is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<frame::Program> program() {
        auto p = makeProgram();
        std::string error;
        EXPECT_TRUE(p->area().attach((dir / "S1.area").string(), error)) << error;
        frame::CommonBlock& b = p->block();
        b.ModuleCodeList = "SX GL AR AP PR IC OE PO JC FA KR ";
        b.DriveTableOffset = rt::area::kDriveTable;
        b.SubDirectory = {"\\CO1", "\\WORK001", "\\USER1"};
        p->area().writeByte(rt::area::kDriveTable, 'F');      // the system manager's data
        p->area().writeByte(rt::area::kDriveTable + 1, 'F');
        // Op 12 returns the first record and op 6 record nth + 1, so nth 0 gives the second. Past
        // the list comes end of file; other calls succeed, with OpStat reporting the record length
        // in its first two bytes.
        answer = [this](int op, int nth, std::string& data) {
            if (op == frame::OpStat) data.replace(0, 2, Int16Bytes(PrinterRecordLength));
            const bool read = op == 12 || op == 6;
            if (!read) return frame::StatusOk;
            const std::size_t n = op == 12 ? 0 : static_cast<std::size_t>(nth) + 1;
            if (n >= printers.size()) return frame::StatusEndOfFile;
            data = printers[n];
            return frame::StatusOk;
        };
        return p;
    }
};

TEST_F(LoadPrinterTableTest, EmptyFileGivesTheBuiltInPrinterAndClosesTheSlot) {
    startScreen("");
    auto p = program();
    LoadPrinterTable(*p);
    EXPECT_EQ(p->block().PrinterCount, 1);
    EXPECT_EQ(p->block().PrinterEntry[1][1], "DEFALUT PRINTER");
    EXPECT_EQ(p->block().FileName[PrinterFileSlot], "");
    EXPECT_EQ(p->block().FileDirectory[PrinterFileSlot], "") << "slot 3 is free again";
    const std::vector<int> ops = opsCalled();
    // End of file on the first read ends the reading at once, and the file is still closed.
    EXPECT_EQ(ops, (std::vector<int>{frame::OpOpen, frame::OpStat, 12, frame::OpClose}));
}

TEST_F(LoadPrinterTableTest, RecordsInKeyOrder) {
    // Number 2, name 20, device 10 and page length 2 bytes, then blanks up to 255.
    std::string a = "01" + std::string("LASER") + std::string(15, ' ') + "LPT2:     " + Int16Bytes(60);
    a.resize(255, ' ');
    std::string b = "02" + std::string("DOT") + std::string(17, ' ') + "LPT1:     " + Int16Bytes(66);
    b.resize(255, ' ');
    printers = {a, b};
    startScreen("");
    auto p = program();
    LoadPrinterTable(*p);
    EXPECT_EQ(p->block().PrinterCount, 2);
    EXPECT_EQ(p->block().PrinterEntry[1][1], "LASER");
    EXPECT_EQ(p->block().PrinterEntry[2][2], "LPT1:");
    EXPECT_EQ(p->block().PrinterPageLength[1], 60);
    // The key buffer holds the path ended by a zero byte, so the comparison stops there.
    EXPECT_EQ(calls.front().key.substr(0, calls.front().key.find('\0')), "F:\\VELT\\USER1\\SXPRNTR.") << "in the user's directory";
}

}  // namespace
}  // namespace kr::menu
