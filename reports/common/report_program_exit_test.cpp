// The report-program exit: the next program and its message by output and
// pages printed, the private files closed in their order before the data
// directory is set, the report output closed, and the frame's own ways out
// taking the same way.
#include "reports/common/report_program_exit.h"

#include "frame/file_status.h"
#include "frame/program_test_fixture.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kr::reports {
namespace {

namespace fs = std::filesystem;
using frame::testing::Chained;

// Runs the report-program exit against a program whose file calls the test fixture records in
// `calls` and whose chain arrives as a Chained exception. `start` creates the program with its
// files and report output open, so it must run before an exit object is built on it. A test then
// installs the exit, leaves through Leave or one of the frame's own ways out, and compares the
// chained program, the message on row 25 and the sequence of closes. The state in `calls` and on
// the screen outlasts one start, so tests that loop over cases reset both.
class ReportExit : public frame::testing::ProgramTest {
protected:
    std::unique_ptr<frame::Program> p;

    void SetUp() override {
        ProgramTest::SetUp();
        rt::dos().files.closeAll();
        rt::dos().fs.setDrive('C', dir.string());
        ASSERT_EQ(rt::dos().fs.setCurrentDrive('C'), 0);
    }
    void TearDown() override {
        // The program goes first, while the files and the base fixture it was made from still
        // exist.
        p.reset();
        rt::dos().files.closeAll();
        ProgramTest::TearDown();
    }
    void start(int device, std::string_view keys = "") {
        startScreen(keys);
        p = makeProgram(frame::BlockForm::Long);
        frame::CommonBlock& b = p->block();
        // The exit takes the first two characters of this name for the viewer's program: "KR" and
        // "SHELL" give "KRSHELL".
        b.FileName[1] = "KRRECON";
        b.FileState[1] = frame::RecordFileOpen;  // shared: stays open
        // The tests hand the exit slots 20, 21, 14, 17, 16 and 19. Since 21, 17 and 19 are not
        // opened here, the closes expected are 20, 14 and 16, in the order of the exit's list.
        for (const int slot : {20, 14, 16}) {
            b.FileName[static_cast<std::size_t>(slot)] = "FILE" + std::to_string(slot);
            b.FileState[static_cast<std::size_t>(slot)] = frame::RecordFileOpen;
        }
        b.HandOver.OutputDevice = device;
        // Opened anew at each start because the exit closes it; the later isOpen checks mean
        // something only if it was open before.
        ASSERT_EQ(rt::dos().files.openSequential(frame::ReportOutputFile, "C:\\REPORT.OUT", rt::PlainFileMode::Output),
                  0);
    }
    // The file numbers of the Close calls and where Set Directory came.
    std::vector<int> closesThenDirectory() const {
        std::vector<int> seen;
        for (const auto& c : calls) {
            if (c.op == frame::OpClose) seen.push_back(c.fileNumber);
            // -1 cannot be a slot, so it marks the directory call within the list: {20, 14, 16,
            // -1} means that the three closes came first.
            if (c.op == frame::OpSetDirectory) seen.push_back(-1);
        }
        return seen;
    }
    std::string leave(ReportProgramExit& exit) {
        try {
            exit.Leave();
        } catch (const Chained& c) {
            return c.program;
        }
        return "";
    }
};

TEST_F(ReportExit, NextProgramAndMessageByOutputAndPages) {
    struct Case {
        int device;
        int pages;
        const char* next;
        const char* message;
    };
    const Case cases[] = {
        {2, 1, "KRSHELL", "TRANSFERRING CONTROL"},  // screen, one page
        {3, 3, "KRSHELL", "TRANSFERRING CONTROL"},  // disk, aborted on page 3
        {1, 5, "KRMENU", "RETURNING TO MENU"},      // printer, whatever was printed
        {2, 0, "KRMENU", "RETURNING TO MENU"},      // screen, nothing printed
        {3, 0, "KRMENU", "RETURNING TO MENU"},      // disk, no writer yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.device) + "/" + std::to_string(c.pages));
        // Calls pile up across the cases of one test.
        calls.clear();
        start(c.device);
        frame::ReportWriter writer(*p, frame::PageValuesOf(p->block().HandOver));
        writer.PageNumber = c.pages;
        ReportProgramExit exit(*p, {20, 21, 14, 17, 16, 19});
        exit.Install();
        // The two cases with 0 pages leave the exit without a writer, which it counts as page 0;
        // that keeps KRMENU as the next program.
        if (c.pages > 0) exit.UseReportWriter(&writer);
        EXPECT_EQ(leave(exit), c.next);
        // The flag is set together with the viewer's name; on the way to the menu the exit leaves
        // it as it was.
        EXPECT_EQ(p->TransferFlag, std::string(c.next) == "KRSHELL" ? "Y" : "");
        EXPECT_EQ(rt::RowText(25).substr(0, std::string_view(c.message).size()), c.message);
        EXPECT_FALSE(rt::dos().files.isOpen(frame::ReportOutputFile));
        rt::screen::shutdown();
    }
}

TEST_F(ReportExit, PrivateFilesClosedInOrderBeforeTheDataDirectory) {
    start(2);
    ReportProgramExit exit(*p, {20, 21, 14, 17, 16, 19});
    exit.Install();
    leave(exit);
    EXPECT_EQ(closesThenDirectory(), (std::vector<int>{20, 14, 16, -1}));
    EXPECT_EQ(p->block().FileState[20], frame::SlotFree);
    // Slot 1 is not among the private slots, so the exit must leave this shared file open.
    EXPECT_EQ(p->block().FileState[1], frame::RecordFileOpen);
    ASSERT_EQ(calls.back().op, frame::OpSetDirectory);
    // The directory is passed ended by a NUL: the 7 characters of C:\VELT and the NUL make the 8
    // compared.
    EXPECT_EQ(calls.back().key.substr(0, 8), std::string("C:\\VELT") + '\0');
}

TEST_F(ReportExit, FramesWaysOutCloseTheSameFilesAndShowTheReport) {
    struct Case {
        const char* name;
        std::function<void(frame::Program&)> way;
    };
    const Case cases[] = {
        {"the fatal window",
         [](frame::Program& q) {
             std::string key(8, ' ');
             q.AbortOnRecordManagerError(4, 4, 1, key, 46);
         }},
        {"Esc in the run-time error window",
         [](frame::Program& q) { q.runStep("printing", [] { throw frame::RuntimeError(68, "", "Device unavailable"); }); }},
        {"Esc at LOCK ACTIVE",
         [](frame::Program& q) {
             q.block().LockRetryLimit = 0;
             std::string key(8, ' ');
             q.PerformFileOperation(4, 205, key, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Device 3 with a page printed must lead to the viewer; the scripted Esc answers the
        // window that each way out opens.
        start(3, "<Esc>");
        auto inner = p->hooks().recordManager;
        // Operation 205 gets status 84 without reaching the inner hook; other operations pass
        // through, so the closes are still recorded.
        p->hooks().recordManager = [inner](int op, std::string& key, int keyNumber, std::string& data, int file) {
            return op == 205 ? 84 : inner(op, key, keyNumber, data, file);
        };
        frame::ReportWriter writer(*p, frame::PageValuesOf(p->block().HandOver));
        writer.PageNumber = 2;
        ReportProgramExit exit(*p, {20, 21, 14, 17, 16, 19});
        exit.Install();
        exit.UseReportWriter(&writer);
        std::string chained;
        try {
            c.way(*p);
        } catch (const Chained& ch) {
            chained = ch.program;
        }
        EXPECT_EQ(chained, "KRSHELL");
        EXPECT_EQ(rt::RowText(25).substr(0, 20), "TRANSFERRING CONTROL");
        EXPECT_EQ(closesThenDirectory(), (std::vector<int>{20, 14, 16, -1}));
        EXPECT_FALSE(rt::dos().files.isOpen(frame::ReportOutputFile));
        // Closing the output must not remove it, since the viewer is where the user goes next.
        EXPECT_TRUE(fs::exists(dir / "REPORT.OUT"));
        rt::screen::shutdown();
    }
}

TEST_F(ReportExit, AnExitObjectGoneBeforeTheExitStillHasTheReportClosed) {
    // A run-time error that leaves the program's body destroys the exit
    // object and the writer before the frame's exit runs.
    start(2);
    {
        frame::ReportWriter writer(*p, frame::PageValuesOf(p->block().HandOver));
        writer.PageNumber = 1;
        ReportProgramExit exit(*p, {20, 21, 14, 17, 16, 19});
        exit.Install();
        // At the end of this block the exit is destroyed before the writer. Its destructor
        // replaces the leave steps with ones that hold their own copy of the slot list.
        exit.UseReportWriter(&writer);
    }
    std::string chained;
    try {
        p->ExitAndChain(frame::ExitSteps{});
    } catch (const Chained& c) {
        chained = c.program;
    }
    // A page was printed to the screen, yet the menu follows: the replaced steps close the files
    // but no longer choose a next program.
    EXPECT_EQ(chained, "KRMENU");
    EXPECT_EQ(closesThenDirectory(), (std::vector<int>{20, 14, 16, -1}));
    EXPECT_FALSE(rt::dos().files.isOpen(frame::ReportOutputFile));
}

}  // namespace
}  // namespace kr::reports
