// The output selection driven headless through the program's call: the
// screen file, a refused disk name and then a good one, the printer list
// with a printer routed to a spool file receiving the control strings and
// the report, a print command fed on its standard input, "NOT LISTENING",
// and the restart of the whole selection after a run-time error.
#include "frame/select_report_output.h"

#include "frame/program_test_fixture.h"
#include "frame/report_pages.h"
#include "platform/runtime/dos/dos_layer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kr::frame {
namespace {

// Feeds scripted keys to SelectReportOutput and compares the hand-over values, the screen log and
// the bytes that reach files under a test directory. SetUp describes an installation with one
// drive and five printers, each taking a different way through the printer routes. The tests then
// go through select(), which works on the block's own hand-over, and some write to file 15 as a
// report would. Files are read back in binary so that control strings and line ends compare
// exactly.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class OutputSelection : public testing::ProgramTest {
protected:
    // Members are destroyed in reverse order, so the selector and routes in `call` go before the
    // program and settings they were built from.
    rt::InstallationSettings settings;
    std::unique_ptr<Program> program;
    ReportOutputCall call;
    std::vector<std::string> notListening;  // row 25 at each pause after the message

    void SetUp() override {
        ProgramTest::SetUp();
        // Drive C is the host directory drive_c, and this is the work directory of station S1.
        // Screen and disk output are created here.
        std::filesystem::create_directories(dir / "drive_c/SUITE/WORK001");
        // LASER is matched by server and share and writes to a file; LABELS and GONE are matched
        // by device and run a command. LPT1 has no section, which leaves it to the station's print
        // directory. A pause of zero keeps the tests from waiting.
        const std::string conf =
            "[installation]\nbase_directory = C:\\SUITE\nprogram_directory = /tmp\npause_pass_microseconds = 0\n"
            "[drives]\nC = drive_c\n[module_drives]\nSX = C C\nKR = C C\nLOW = C\n[company DEMO]\nname = DEMO\n"
            "[station S1]\nuser_directory = USER1\nwork_directory = WORK001\ncompany = DEMO\n"
            "[print_route LASER]\nserver = office\nshare = LASER\nfile = spool/laser.prn\n"
            "[print_route LABELS]\ndevice = LPT3\ncommand = tee " + (dir / "printed.txt").string() + "\n"
            "[print_route GONE]\ndevice = LPT4\ncommand = no-such-print-command -d X\n";
        std::string error;
        ASSERT_TRUE(rt::InstallationSettings::parse(conf, "kr.conf", dir.string(), settings, error)) << error;
        ASSERT_TRUE(rt::dos().configure(settings, error)) << error;

        program = makeProgram(BlockForm::Long);
        CommonBlock& b = program->block();
        b.FileDirectory[0] = "C:";
        b.DataDirectory = "\\SUITE";
        b.SubDirectory[1] = "\\WORK001";
        // The index is the choice less one: 23 lines for the screen, 66 for disk. Printer output
        // takes the length from the printer's own entry instead.
        b.OutputPageLength = {0, 23, 66};
        // A recognisable value, so that a test can tell whether the selection wrote the parameter.
        b.ProgramParameter() = "3";
        const struct { const char* name; const char* device; const char* path; int length; } printers[] = {
            {"OFFICE LASER", "LPT2:", "\\\\OFFICE\\LASER", 66},
            {"DRAFT", "LPT1:", "", 60},
            {"LABELS", "LPT3:", "", 12},
            {"GONE", "LPT4:", "", 66},
            {"NO SERVER", "LPT1:", "\\\\NOWHERE", 66},
        };
        b.PrinterCount = 5;
        for (int p = 1; p <= 5; ++p) {
            // The block counts printers from 1, the local table from 0.
            const auto& pr = printers[p - 1];
            b.PrinterEntry[1][p] = pr.name;
            b.PrinterEntry[2][p] = pr.device;
            b.PrinterEntry[0][p] = pr.path;
            b.PrinterPageLength[p] = pr.length;
            // A wide report starts with the first two of these strings, a narrow one with the
            // first alone. At the end the reset goes out before wide off.
            b.PrinterCodes[1][0][p] = "\x1b@";           // initialise
            b.PrinterCodes[1][2][p] = "\x1bW1";          // wide on
            // The literal is split because E is a hexadecimal digit and would otherwise be read as
            // part of the \x1b escape.
            b.PrinterCodes[1][4][p] = "\x1b" "E";        // reset at the end
            b.PrinterCodes[2][2][p] = "\x1bW0";          // wide off
        }
        program->SetProgramTitle("REPORT SELECTION");
        // With both objects supplied here, SelectReportOutput skips building its own. The station
        // is then S1 whatever the environment says, and the Pause hook can be set.
        call.routes = std::make_unique<lib::PrinterRoutes>(settings, "S1");
        call.selector = std::make_unique<lib::OutputSelector>(program->block(), *call.routes);
        // The hook records row 25 instead of waiting, while the message is still on the screen.
        call.selector->Pause = [this](long) { notListening.push_back(rt::RowUtf8(25)); };
    }
    void TearDown() override {
        // Several tests end with file 15 still open, so it is closed before the fixture's own
        // tear-down.
        rt::dos().files.closeAll();
        ProgramTest::TearDown();
    }

    // The width code is taken by value because the selection overwrites it with its last message,
    // which is what comes back.
    std::string select(std::string widthCode) {
        SelectReportOutput(*program, widthCode, call, program->block().HandOver);
        return widthCode;
    }
    const ReportHandOver& h() { return program->block().HandOver; }
};

TEST_F(OutputSelection, ScreenOutputWritesTheScreenFile) {
    startScreen("<Down> <Enter>");
    select("N");
    EXPECT_EQ(call.Choice, 2);
    EXPECT_EQ(h().OutputDevice, 2);
    EXPECT_EQ(h().PageLength, 23);
    // The screen gives up two lines, 23 - 2 = 21; the 66-line outputs give up five and have 61.
    EXPECT_EQ(h().LinesPerPage, 21);
    // The width codes N, W and S become modes 1, 2 and 3.
    EXPECT_EQ(h().WidthMode, 1);
    EXPECT_EQ(call.FileNumber, 15);
    EXPECT_EQ(program->block().ProgramParameter(), "SXVIEW C:\\SUITE\\WORK001\\SCRN.TMP");
    EXPECT_TRUE(rt::dos().files.isOpen(15));
    EXPECT_EQ(rt::dos().files.hostPath(15), (dir / "drive_c/SUITE/WORK001/SCRN.TMP").string());
    const std::string log = screenLog();
    EXPECT_NE(log.find("OUTPUT SELECTION (Narrow):"), std::string::npos);
    EXPECT_NE(log.find("PRINTER"), std::string::npos);
    EXPECT_NE(log.find("DISK"), std::string::npos);
    EXPECT_NE(log.find("<Enter>=Select,   <Esc>=Return to Menu"), std::string::npos);
}

TEST_F(OutputSelection, DiskNameIsRefusedUntilItIsADosName) {
    // The first name has a dot and the second a space. The third is accepted, put in upper case
    // and given the extension OUT.
    startScreen("<Down> <Down> <Enter> \"BAD.NAME\" <Enter> \"A B\" <Enter> \"rep1\" <Enter>");
    const std::string message = select("W");
    EXPECT_EQ(call.Choice, 3);
    EXPECT_EQ(h().PageLength, 66);
    EXPECT_EQ(h().LinesPerPage, 61);
    EXPECT_EQ(h().WidthMode, 2);
    EXPECT_EQ(message, lib::BadDiskNamePrompt);  // the last text the selection put there
    EXPECT_EQ(program->block().ProgramParameter(), "SXVIEW C:\\SUITE\\WORK001\\REP1.OUT");
    EXPECT_TRUE(std::filesystem::exists(dir / "drive_c/SUITE/WORK001/REP1.OUT"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "drive_c/SUITE/WORK001"),
                            std::filesystem::directory_iterator()),
              1);  // nothing was opened for the refused names
    EXPECT_NE(screenLog().find(std::string(lib::BadDiskNamePrompt)), std::string::npos);
}

TEST_F(OutputSelection, EmptyNameAndEscReturnToTheListThenEscLeaves) {
    // The empty name and the first Esc each lead back to the list, where the bar starts at the top
    // again, hence the repeated <Down> keys. The last Esc leaves the list itself.
    startScreen("<Down> <Down> <Enter> <Enter> <Down> <Down> <Enter> <Esc> <Esc>");
    program->block().HandOver.OutputDevice = 0;
    const std::string message = select("S");
    EXPECT_EQ(call.Choice, 0);
    EXPECT_EQ(message.find("<Home> <End>"), 0u);
    // The message now holds key help, but the kept code still has the width code.
    EXPECT_EQ(call.KeptCode, "S");
    EXPECT_EQ(h().WidthMode, 3);
    EXPECT_EQ(program->block().ProgramParameter(), "3");  // unchanged
    EXPECT_FALSE(rt::dos().files.isOpen(15));
    EXPECT_NE(screenLog().find("OUTPUT SELECTION (Special): "), std::string::npos);
}

TEST_F(OutputSelection, PrinterRoutedToASpoolFileGetsTheControlStringsAndTheReport) {
    startScreen("<Enter> <Enter>");  // PRINTER, then the first printer of the list
    select("W");
    EXPECT_EQ(call.Choice, 1);
    EXPECT_EQ(h().PrinterNumber, 1);
    EXPECT_EQ(h().OutputDevice, 1);
    EXPECT_EQ(h().PageLength, 66);
    EXPECT_EQ(h().LinesPerPage, 61);
    EXPECT_EQ(program->block().ProgramParameter(), "3");  // printer output leaves it alone
    EXPECT_NE(screenLog().find("SELECT PRINTER"), std::string::npos);
    EXPECT_NE(screenLog().find("OFFICE LASER"), std::string::npos);
    EXPECT_EQ(rt::RowText(25).substr(0, lib::InitializingPrinterText.size()), lib::InitializingPrinterText);

    ReportWriter w(*program, PageValuesOf(h()));
    // A fixed time and a key poll that finds nothing make the report the same on every run.
    w.TimeOfDay = [] { return std::string("10:00:00"); };
    w.PollKey = [] { return std::string(); };
    w.Width = 20;
    w.Title = "TEST";
    program->block().ProcessingDate = "01/02/00";
    w.PrintPageHeading();
    w.PrintLine("ONE LINE");
    // The line just printed is counted here, by the caller.
    w.LineNumber += 1;
    w.FinishReport();
    // The file is closed first, so the whole report is in the spool before the connection ends.
    rt::dos().files.close(15);
    EXPECT_EQ(CancelReportPrinter(*call.routes, program->block(), 1), 0);

    const std::string spool = readBytes(dir / "spool/laser.prn");
    // Two characters of initialise, three of wide on, then the first two of the date make seven.
    ASSERT_EQ(spool.substr(0, 7), "\x1b@\x1bW1" "01");
    EXPECT_NE(spool.find("ONE LINE\r\n"), std::string::npos);
    // The last line end, the reset and wide off: 2 + 2 + 3 = 7 characters.
    EXPECT_EQ(spool.substr(spool.size() - 7), "\r\n\x1b" "E\x1bW0");
    // 66 lines on the page: heading (date, company, rule), one line, the fill.
    std::size_t lines = 0;
    for (char c : spool) lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 66u);
}

TEST_F(OutputSelection, PrinterWithoutASettingSpoolsInTheStationsPrintDirectory) {
    startScreen("<Enter> <Down> <Enter>");
    select("N");
    EXPECT_EQ(h().PrinterNumber, 2);
    EXPECT_EQ(h().PageLength, 60);
    rt::dos().files.write(15, "REPORT");
    rt::dos().files.close(15);
    // A narrow report gets the initialise string but no wide on.
    EXPECT_EQ(readBytes(dir / "print/S1/LPT1.PRN"), "\x1b@REPORT");
}

TEST_F(OutputSelection, PrintCommandReceivesTheReportOnItsStandardInput) {
    startScreen("<Enter> <Down> <Down> <Enter>");
    select("W");
    EXPECT_EQ(h().PrinterNumber, 3);
    rt::dos().files.write(15, "LABEL TEXT\r\n");
    rt::dos().files.close(15);
    EXPECT_FALSE(std::filesystem::exists(dir / "printed.txt"));  // printed when the report ends
    // Cancelling runs the command, and tee copies its standard input to printed.txt.
    EXPECT_EQ(CancelReportPrinter(*call.routes, program->block(), 3), 0);
    EXPECT_EQ(readBytes(dir / "printed.txt"), "\x1b@\x1bW1LABEL TEXT\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "print/S1"));  // the job is gone
}

TEST_F(OutputSelection, UnreachablePrinterIsNotListeningAndTheUserChoosesAgain) {
    // The command of GONE is not installed; NO SERVER has no share.
    startScreen("<Enter> <Down> <Down> <Down> <Enter> <Enter> <End> <Enter> <Esc>");
    // After GONE fails, the next <Enter> chooses PRINTER in the output list again and <End> goes
    // to NO SERVER. The final <Esc> leaves with choice 0.
    select("N");
    EXPECT_EQ(call.Choice, 0);
    ASSERT_EQ(notListening.size(), 2u);
    EXPECT_NE(notListening[0].find("PRINTER LPT4: NOT LISTENING"), std::string::npos) << notListening[0];
    EXPECT_NE(notListening[1].find("PRINTER \\\\NOWHERE"), std::string::npos) << notListening[1];
    EXPECT_NE(notListening[1].find("NOT LISTENING"), std::string::npos);
    EXPECT_FALSE(rt::dos().files.isOpen(15));
}

TEST_F(OutputSelection, FourthDeviceWithItsOwnExtension) {
    // The part before the comma is the text for the list, the part after it the file extension.
    call.Items.device[3] = "WORKSHEET,WK1";
    startScreen("<End> <Enter> \"sheet\" <Enter>");
    select("N");
    EXPECT_EQ(call.Choice, 4);
    EXPECT_EQ(program->block().ProgramParameter(), "SXVIEW C:\\SUITE\\WORK001\\SHEET.WK1");
    EXPECT_TRUE(std::filesystem::exists(dir / "drive_c/SUITE/WORK001/SHEET.WK1"));
    EXPECT_EQ(call.Items.device[3], "WORKSHEET,WK1");  // the caller's text is back
    EXPECT_EQ(screenLog().find("WORKSHEET,WK1"), std::string::npos);
}

TEST_F(OutputSelection, OnePrinterShowsNoPrinterList) {
    // With a single printer the first <Enter> already settles the choice.
    program->block().PrinterCount = 1;
    startScreen("<Enter>");
    select("N");
    EXPECT_EQ(call.Choice, 1);
    EXPECT_EQ(h().PrinterNumber, 1);
    EXPECT_EQ(screenLog().find("SELECT PRINTER"), std::string::npos);
}

TEST_F(OutputSelection, RunTimeErrorRestartsTheWholeSelection) {
    std::filesystem::remove_all(dir / "drive_c/SUITE/WORK001");  // the screen file cannot be opened
    // The first <Enter> picks the screen and the open fails; the second answers the error window;
    // <Esc> leaves the restarted list.
    startScreen("<Down> <Enter> <Enter> <Esc>");
    const std::string message = select("W");
    EXPECT_EQ(call.Choice, 0);
    EXPECT_EQ(call.KeptCode, "W");  // the selection started over from the width code
    // A second heading shows that the list was drawn again after the error.
    EXPECT_GE(count(screenLog(), "OUTPUT SELECTION (Wide):"), 2);
    EXPECT_FALSE(rt::dos().files.isOpen(15));
}

}  // namespace
}  // namespace kr::frame
