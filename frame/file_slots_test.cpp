// Files by slot: the open of a record-manager and a plain file, a slot in use,
// closing, and the file-exists test on the directory rule.
#include "frame/file_status.h"
#include "frame/program_test_fixture.h"
#include "platform/runtime/dos/comm_area_map.h"

namespace kr::frame {
namespace {

using testing::Chained;
using testing::ProgramTest;

// Opens, closes and refuses files by slot and checks the slot's entries in the common block along
// with the calls made. Tests start from makeWithArea, which attaches an area file and sets the
// module list, subdirectories and drive letters that the path rule draws on. With these, a KR file
// resolves to D:\VELT\CO1. `answer` plays the record manager, and may fill the buffer as well as
// return a status.
class FileSlots : public ProgramTest {
protected:
    std::unique_ptr<Program> makeWithArea() {
        auto p = makeProgram();
        std::string error;
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a pointer.
        EXPECT_TRUE(p->area().attach((dir / "S1.area").string(), error)) << error;
        CommonBlock& b = p->block();
        b.ModuleCodeList = "SX GL AR AP PR IC OE PO JC FA KR ";
        b.DriveTableOffset = rt::area::kDriveTable;
        b.SubDirectory = {"\\CO1", "\\WORK001", "\\USER1"};
        // KR is entry 10 of ModuleCodeList, counted from 0. With two bytes for each module, data
        // before work, its pair starts at 10 * 2 = 20.
        p->area().writeByte(rt::area::kDriveTable + 20, 'D');  // KR data
        p->area().writeByte(rt::area::kDriveTable + 21, 'E');  // KR work
        return p;
    }
};

TEST_F(FileSlots, RecordManagerFileGetsItsLengthFromStat) {
    startScreen("");
    auto p = makeWithArea();
    answer = [](int op, int, std::string& data) {
        if (op == OpStat) {
            // The record length, low byte first: 93 + 0 * 256 = 93.
            data[0] = 93;
            data[1] = 0;
        }
        return 0;
    };
    p->OpenDataFile(7, "KRRECON", RequestRecordFile);
    const CommonBlock& b = p->block();
    EXPECT_EQ(b.FileDirectory[7], "D:\\VELT\\CO1");
    EXPECT_EQ(b.FileState[7], RecordFileOpen);
    EXPECT_EQ(b.RecordLength[7], 93);
    EXPECT_EQ(b.BufferLength[7], 93);
    EXPECT_EQ(b.RecordBuffer[7], std::string(93, ' '));
    ASSERT_EQ(opsCalled(), (std::vector<int>{OpOpen, OpStat}));
    // The path with its closing zero byte is 20 characters long, so padding adds 10. The Stat key
    // below has 64 and is passed as it is.
    EXPECT_EQ(calls[0].key, std::string("D:\\VELT\\CO1\\KRRECON\0", 20) + std::string(10, ' '));
    EXPECT_EQ(calls[1].key, std::string(64, ' '));
    EXPECT_NE(rt::RowText(25).find("OPENING FILE: KRRECON"), std::string::npos) << rt::RowText(25);

    calls.clear();
    p->CloseDataFile(7);
    EXPECT_EQ(opsCalled(), (std::vector<int>{OpClose}));
    EXPECT_EQ(b.FileDirectory[7], "");
    EXPECT_EQ(b.FileName[7], "");
    EXPECT_EQ(b.FileState[7], SlotFree);
    EXPECT_EQ(b.RecordLength[7], 0);

    calls.clear();
    p->CloseDataFile(7);
    EXPECT_TRUE(calls.empty()) << "a free slot makes no call";
}

TEST_F(FileSlots, SlotInUseEndsTheProgramWithItsDetailLine) {
    startScreen("<Esc>");
    auto p = makeWithArea();
    // The directory alone marks the slot as taken; name and state stay unset.
    p->block().FileDirectory[7] = "D:\\VELT\\CO1";
    EXPECT_THROW(p->OpenDataFile(7, "KRTYPE", RequestRecordFile), Chained);
    EXPECT_GE(count(screenLog(), "File No. 7 in use prior to open"), 1) << screenLog();
    EXPECT_EQ(opsCalled(), (std::vector<int>{OpSetDirectory})) << "no open was tried";
}

TEST_F(FileSlots, MissingFileIsFatal) {
    startScreen("<Esc>");
    auto p = makeWithArea();
    // Only the open fails, so the directory reset on the way out succeeds and no second error
    // arises.
    answer = [](int op, int, std::string&) { return op == OpOpen ? 12 : 0; };
    EXPECT_THROW(p->OpenDataFile(9, "KRDISTH", RequestRecordFile), Chained);
    EXPECT_GE(count(screenLog(), "Status: 12"), 1);
}

TEST_F(FileSlots, CloseAllFreesEverySlot) {
    startScreen("");
    auto p = makeWithArea();
    for (int slot : {1, 2, 40}) {
        p->block().FileDirectory[static_cast<std::size_t>(slot)] = "D:\\VELT\\CO1";
        p->block().FileName[static_cast<std::size_t>(slot)] = "KRX";
        // The state must be set too: CloseDataFile calls the record manager only for a positive
        // one, which is why the free slots add no calls to the three expected.
        p->block().FileState[static_cast<std::size_t>(slot)] = RecordFileOpen;
    }
    answer = [](int, int, std::string&) { return 3; };  // not open: accepted
    p->CloseAllFileSlots();
    EXPECT_EQ(opsCalled(), (std::vector<int>{OpClose, OpClose, OpClose}));
    for (int slot = 1; slot <= SlotCount; ++slot)
        EXPECT_EQ(p->block().FileDirectory[static_cast<std::size_t>(slot)], "") << slot;
}

}  // namespace
}  // namespace kr::frame
