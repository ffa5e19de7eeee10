// KRCHNL and KRCHNS: test programs on the program frame that chain each
// other. KRCHNL declares the long shared block (with the report hand-over),
// KRCHNS the short one. Started with a role as argument a program begins a
// chain or takes part in a contention scenario; chained, it finds its step
// in ProgramParameter. Every finding is appended as one line to the file
// named by KR_CHAIN_REPORT, which the chain test reads.
#include "frame/common_block_codec.h"
#include "frame/file_status.h"
#include "frame/program.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/module_codes.h"
#include "platform/runtime/screen/screen.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using kr::frame::BlockForm;
using kr::frame::CommonBlock;
using kr::frame::Program;
namespace rt = kr::rt;
namespace area = kr::rt::area;

namespace {

constexpr int DataSlot = 1;        // KRTEST, a record-manager file
constexpr int ReportSlot = 15;     // a sequential plain file
constexpr int RandomSlot = 16;     // a plain random file opened by slot
constexpr const char* ReportPath = "C:\\SUITE\\WORK001\\REPORT.OUT";

// Opens, appends and closes for each line, so programs of one chain and two stations running side
// by side can share the file, and a line is written out before the process chains or ends. Without
// the variable the finding is dropped.
void report(const std::string& line) {
    const char* path = std::getenv("KR_CHAIN_REPORT");
    if (path == nullptr) return;
    std::ofstream out(path, std::ios::app);
    out << line << "\n";
}

// Both ends of the first chain derive this name from the same variable: begin writes the encoded
// block there and step2 reads it back for comparison.
std::string expectedBlockPath() {
    const char* path = std::getenv("KR_CHAIN_REPORT");
    return std::string(path != nullptr ? path : "/tmp/kr-chain") + ".block";
}

// The values a chain begins with, as a menu would fill them.
void fillBlock(Program& p) {
    CommonBlock& b = p.block();
    b.Blanks255 = std::string(255, ' ');
    b.KeyEnter = "\r";
    b.KeyEscape = "\x1b";
    // Gives the ten key codes the characters 128 to 137, one byte each.
    for (int i = 1; i <= 10; ++i) b.KeyCode[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>(127 + i));
    b.NormalForeground = 7;
    b.NormalBackground = 1;
    b.HighlightForeground = 15;
    b.ProcessingDate = "12/31/99";
    b.ModuleCodeList = std::string(rt::kModuleCodeList);
    b.DriveTableOffset = area::kDriveTable;
    b.DataDirectory = "\\SUITE";
    b.DataRootSuffix = "\\DATA";
    b.SubDirectory = {"\\DEMO", "\\WORK001", "\\USER1"};
    b.FileDirectory[0] = "C:";
    b.SystemCode = "KR";
    b.LockRetryLimit = 2;
    b.LockWaitCount = 0;
    b.CashAccount[1] = {"10001000", "MAIN CHECKING"};
    b.CashAccountCount = 1;
    b.SourceSystem[4] = {"", "4", "K/R"};
    b.SourceSystemCount = 4;
    b.CompanyName = "DEMO COMPANY";
    b.PrinterEntry[2][1] = "LPT1:";
    b.PrinterCodes[1][2][1] = "\x1b&k2S";
    b.PrinterCount = 1;
    // The short form does not declare the hand-over, so it is filled for the long form only. These
    // values differ from the defaults, which lets step2 see that they arrived and step4 see that
    // the short program zeroed them.
    if (p.form() == BlockForm::Long) {
        b.HandOver.ListingType = 1;
        b.HandOver.SequenceKeyNumber[1] = 2;
        b.HandOver.FieldValue[3] = "X";
        b.HandOver.FieldNumber[50] = 1234.5;
        b.HandOver.RangeValue[1] = "991231";
        b.HandOver.OutputDevice = 2;
    }
    p.SetProgramTitle("CHAIN TEST BY: KEY");
    // Fills the whole drive table with drive C, the single drive the test installation sets up.
    for (int i = 0; i < area::kDriveTableLength; ++i) p.area().writeByte(area::kDriveTable + i, 'C');
}

// Longer text is cut as well, so the result has exactly the wanted length, as the 10-byte records
// and 30-byte keys need.
std::string padded(std::string text, std::size_t length) {
    text.resize(length, ' ');
    return text;
}

// The key is a copy, so the key an operation returns is lost here. Steps that report the returned
// key call PerformFileOperation themselves.
int fileOp(Program& p, int op, std::string key, int slot = DataSlot) {
    return p.PerformFileOperation(slot, op, key, 0);
}

// Another process tries to lock the record with `key` of KRTEST; its status.
int probeLock(Program& p, const std::string& key) {
    // The path is resolved to its host form before the fork, because the probe runs without the
    // frame and its drive mapping.
    const rt::HostPath where = rt::dos().fs.resolve(p.block().FileDirectory[DataSlot] + "\\KRTEST");
    const std::string self = rt::dos().fs.programPath(p.name());
    const pid_t child = ::fork();
    // The child only replaces itself or leaves with 127, so it never runs the parent's cleanup or
    // touches its open files.
    if (child == 0) {
        ::execl(self.c_str(), self.c_str(), "probe-lock", where.host.c_str(), key.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The probe's exit code is the record-manager status, so 0 means the record could be locked
    // and 84 that it is in use. An abnormal end gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The probe itself: the record manager alone, no frame.
int runProbe(const char* hostPath, const char* key) {
    // The open operation takes its path from the key buffer, ended by a zero byte.
    std::string path = std::string(hostPath) + std::string(1, '\0');
    std::string data(10, ' ');
    int status = kr::recman::call(kr::recman::kOpOpen, path, 0, data, 3);
    // An offset of 100 keeps a failed open apart from the lock result: status 12 on opening comes
    // back as 112, while a held lock comes back as 84.
    if (status != 0) return 100 + status;
    std::string k = padded(key, 30);
    return kr::recman::call(kr::recman::kOpGetEqual + kr::recman::kLockBias, k, 0, data, 3);
}

// Chains without the exit routine, which would close the work slot and set the data directory
// again. That is how begin passes on its open random file and its changed directory for step2 to
// check.
void chainNow(Program& p, const std::string& next) {
    p.ReturnProgram = next;
    p.PrepareForChain();
    p.hooks().chain(p.ReturnProgram);
}

// ---- the hand-over chain: begin -> STEP-2 (long) -> STEP-3 (short) -> STEP-4 (long)

void begin(Program& p) {
    // The order in this step matters: files, lock, screen and directory are set up first, the
    // parameter next, and the block is saved and chained last.
    fillBlock(p);
    p.area().writeByte(area::kMenuGroup, 7);
    p.area().SetScreenTitle("CHAIN TEST TITLE");

    // Foreground 14 on background 4 gives attribute 4 * 16 + 14 = 78, which step2 reads back at
    // row 10, column 5. Normal colours are restored afterwards, so the text alone carries it.
    rt::SetColours(14, 4);
    rt::PrintAt(10, 5, "CHAIN SCREEN TEXT");
    p.UseNormalColours();

    rt::dos().files.openSequential(ReportSlot, ReportPath, rt::PlainFileMode::Output);
    // Six characters plus carriage return and line feed make 8 bytes, the offset step2 expects.
    // Its own line of the same length brings step4 to 16.
    rt::dos().files.writeLine(ReportSlot, "LINE 1");
    p.OpenDataFile(RandomSlot, "KRCHAIN.TMP", kr::frame::PlainRandomFile, 0, 10);
    // Writing record 2 of an empty file leaves record 1 as a gap, which step2 reads as blanks.
    rt::dos().files.putRecord(RandomSlot, 2, "REC2");

    p.OpenDataFile(DataSlot, "KRTEST", kr::frame::RequestRecordFile);
    // The lock on B is taken here and never released in this step, so step2 can test whether it
    // survives the change of program.
    report("begin: lock " + std::to_string(fileOp(p, 205, "B")));
    report("begin: directory " + std::to_string(fileOp(p, kr::frame::OpSetDirectory,
                                                       std::string("C:\\SUITE\\WORK001") + '\0', 0)));
    p.block().ProgramParameter() = "STEP-2";
    // Written after the parameter is set, since step2 compares the whole block, parameter
    // included. The unnamed stream closes at the end of the statement, so the file is complete
    // before the program is replaced.
    std::ofstream(expectedBlockPath(), std::ios::binary) << kr::frame::EncodeCommonBlock(p.block(), BlockForm::Long);
    chainNow(p, "KRCHNL");
}

void step2(Program& p) {
    std::ifstream in(expectedBlockPath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    CommonBlock expected;
    // The decoder returns an error text, empty on success. A decoding error and a difference in
    // content both end up as "differs", the former with its text.
    const std::string error = kr::frame::DecodeCommonBlock(bytes.str(), BlockForm::Long, expected);
    report("step2: block " + std::string(error.empty() && expected == p.block() ? "intact" : "differs " + error));
    report("step2: title " + p.ProgramTitle());
    report("step2: directory " + rt::dos().fs.currentDirectory());
    report("step2: offset15 " + std::to_string(rt::dos().files.offset(ReportSlot)));
    rt::dos().files.writeLine(ReportSlot, "LINE 2");
    std::string record;
    rt::dos().files.getRecord(RandomSlot, 2, record);
    report("step2: record2 [" + record + "]");
    rt::dos().files.getRecord(RandomSlot, 1, record);
    report("step2: record1 [" + record + "]");
    // The row text counts from 0 and the screen from 1, so column 5 is offset 4; 17 is the length
    // of the text begin printed.
    report("step2: screen [" + rt::RowText(10).substr(4, 17) + "] attribute " +
           std::to_string(rt::AttributeAt(10, 5)));
    report("step2: area " + std::to_string(p.area().readByte(area::kMenuGroup)) + " [" +
           p.area().GetScreenTitle() + "]");
    // Slot 20 is used for the three questions and must still be free afterwards, which the empty
    // brackets show. For the missing file only "not 0" is reported, not the status itself.
    report("step2: exists " + std::to_string(p.CheckDataFileExists(20, "KRTEST")) + " " +
           std::to_string(p.CheckDataFileExists(20, "KRCHAIN.TMP")) + " " +
           std::to_string(p.CheckDataFileExists(20, "KRNONE") != 0) + " [" + p.block().FileDirectory[20] + "]");
    report("step2: lock held " + std::to_string(probeLock(p, "B")));
    // No read comes before this update. It works on the record begin made current, so success
    // shows that the position crossed the chain, and the probes before and after show that the
    // update gives up the lock.
    p.block().RecordBuffer[DataSlot] = padded("BCHANGED", 10);
    report("step2: update " + std::to_string(fileOp(p, 3, "B")));
    report("step2: lock after update " + std::to_string(probeLock(p, "B")));
    // The key goes in blank, so the C that comes back can only come from the position on B.
    std::string key(30, ' ');
    const int status = p.PerformFileOperation(DataSlot, 6, key, 0);
    report("step2: next " + std::to_string(status) + " " + key.substr(0, 1));

    p.block().ProgramParameter() = "STEP-3";
    // Naming slot 16 as the work slot makes the exit close it; step3 checks that, and that slot 1
    // stayed open.
    p.WorkSlot = RandomSlot;
    p.ReturnProgram = "KRCHNS";
    p.ExitAndChain();
}

void step3(Program& p) {
    report("step3: directory " + rt::dos().fs.currentDirectory());
    std::string key(65, ' ');
    const int status = p.PerformFileOperation(0, kr::frame::OpGetDirectory, key, 0);
    // The directory comes back ended by a zero byte in a buffer of 65, so the text is cut there.
    report("step3: get directory " + std::to_string(status) + " [" + key.substr(0, key.find('\0')) + "]");
    // Closed means both sides agree: the shared block has no directory for the slot and the file
    // layer has no open file in it.
    report("step3: slot16 " + std::string(p.block().FileDirectory[RandomSlot].empty() &&
                                                  !rt::dos().files.isOpen(RandomSlot)
                                              ? "closed"
                                              : "open"));
    report("step3: slot1 " + std::to_string(fileOp(p, 5, "A")));
    p.block().ProgramParameter() = "STEP-4";
    p.ReturnProgram = "KRCHNL";
    p.ExitAndChain();
}

void step4(Program& p) {
    // This long program was chained from the short one, whose block form has no room for the
    // hand-over, so it must equal a fresh one.
    report("step4: handover " + std::string(p.block().HandOver == kr::frame::ReportHandOver{} ? "zeroed" : "present"));
    report("step4: offset15 " + std::to_string(rt::dos().files.offset(ReportSlot)));
    rt::dos().files.close(ReportSlot);
    p.CloseAllFileSlots();
    report("step4: done");
}

// ---- contention between two stations

void hold(Program& p) {
    fillBlock(p);
    p.OpenDataFile(DataSlot, "KRTEST", kr::frame::RequestRecordFile);
    report("hold: lock " + std::to_string(fileOp(p, 205, "B")));
    p.GetKey();  // the script signals the lock and waits for the contender
    report("hold: unlock " + std::to_string(fileOp(p, kr::frame::OpUnlock, "")));
    // Keeps this station running until its script sends the last Enter; the script can announce
    // the release while this call waits.
    p.GetKey();
}

void contend(Program& p) {
    fillBlock(p);
    p.OpenDataFile(DataSlot, "KRTEST", kr::frame::RequestRecordFile);
    p.GetKey();  // until the holder has its lock
    // A variable of its own rather than fileOp, because the returned key is part of the finding.
    std::string key = "B";
    const int status = p.PerformFileOperation(DataSlot, 205, key, 0);
    report("contend: " + std::to_string(status) + " " + key.substr(0, 1));
}

void contendAndLeave(Program& p) {
    fillBlock(p);
    p.OpenDataFile(DataSlot, "KRTEST", kr::frame::RequestRecordFile);
    p.GetKey();
    report("leave: begin " + std::to_string(fileOp(p, kr::frame::OpBeginTransaction, "")));
    p.block().RecordBuffer[DataSlot] = padded("ZINSERTED", 10);
    report("leave: insert " + std::to_string(fileOp(p, 2, "")));
    // Parameter and return program are set before the locked read, because Esc at the lock
    // question leaves from inside that call. The chain then starts VERIFY-ROLLBACK, and the line
    // after the read must not appear in the report.
    p.block().ProgramParameter() = "VERIFY-ROLLBACK";
    p.ReturnProgram = "KRCHNS";
    fileOp(p, 205, "B");
    report("leave: not left");
}

void verifyRollback(Program& p) {
    // The file is still open in slot 1 after the chain, so the lookup needs no new open. Status 4,
    // key not found, means the insert of Z was rolled back.
    report("rollback: get " + std::to_string(fileOp(p, 5, "Z")));
    p.GetKey();  // the script tells the holder to go
}

void change(Program& p) {
    fillBlock(p);
    p.OpenDataFile(DataSlot, "KRTEST", kr::frame::RequestRecordFile);
    p.GetKey();  // until the other station has read the record
    // An update needs a current record, so C is read first. The key letter stays the same and only
    // the rest of the record changes.
    fileOp(p, 5, "C");
    p.block().RecordBuffer[DataSlot] = padded("CTHEIRS", 10);
    report("change: update " + std::to_string(fileOp(p, 3, "C")));
    p.GetKey();
}

void conflict(Program& p) {
    fillBlock(p);
    p.OpenDataFile(DataSlot, "KRTEST", kr::frame::RequestRecordFile);
    // This read fixes the version that the later update is compared with. It has to come before
    // the key wait, in which the other station makes its change.
    report("conflict: read " + std::to_string(fileOp(p, 5, "C")));
    p.GetKey();  // the other station changes the record meanwhile
    p.block().RecordBuffer[DataSlot] = padded("CMINE", 10);
    report("conflict: update " + std::to_string(fileOp(p, 3, "C")));
    // Reads the record again, since the buffer still holds this station's text and would not show
    // what is on file.
    fileOp(p, 5, "C");
    report("conflict: record [" + p.block().RecordBuffer[DataSlot] + "]");
}

void fatal(Program& p) {
    fillBlock(p);
    // Gives the unopened slot a file name, which the error window shows. Where to go next is also
    // set before the call, because the failing operation does not return.
    p.block().FileName[9] = "KRNONE";
    p.block().ProgramParameter() = "AFTER-FATAL";
    p.ReturnProgram = "KRCHNS";
    fileOp(p, 5, "A", 9);  // slot 9 was never opened
    report("fatal: not left");
}

// Common target of fatal and escape: its line proves that the exit chained on after the error.
void afterFatal(Program&) { report("after fatal: chained"); }

// A run-time error outside any marked step.
void escape(Program& p) {
    fillBlock(p);
    p.block().ProgramParameter() = "AFTER-FATAL";
    p.ReturnProgram = "KRCHNS";
    // Thrown with no handler in the step itself, so it passes out to the frame's run, which shows
    // the error and leaves through ReturnProgram.
    throw kr::frame::RuntimeError(53, "OPEN C:\\SUITE\\NONE.DAT", "File not found");
}

}  // namespace

int main(int argc, char** argv) {
    // One source serves both programs: the file name after the last slash decides which it is, and
    // with it the block form.
    const std::string name = std::strrchr(argv[0], '/') != nullptr ? std::strrchr(argv[0], '/') + 1 : argv[0];
    const std::string role = argc > 1 ? argv[1] : "";
    // Comes before the Program object is built, because the probe has to test the lock without a
    // frame.
    if (role == "probe-lock" && argc == 4) return runProbe(argv[2], argv[3]);

    // The last argument is true when a role is given, letting the program start without a
    // hand-over. With no role and no hand-over it is refused, as the tests check.
    Program p(name, name == "KRCHNL" ? BlockForm::Long : BlockForm::Short, !role.empty());
    return p.run([&] {
    // A role on the command line wins; a chained program has none and takes its step from the
    // shared block.
    const std::string step = role.empty() ? p.block().ProgramParameter() : role;
    if (step == "begin") begin(p);
    else if (step == "STEP-2") step2(p);
    else if (step == "STEP-3") step3(p);
    else if (step == "STEP-4") step4(p);
    else if (step == "hold") hold(p);
    else if (step == "contend") contend(p);
    else if (step == "contend-esc") contendAndLeave(p);
    else if (step == "VERIFY-ROLLBACK") verifyRollback(p);
    else if (step == "change") change(p);
    else if (step == "conflict") conflict(p);
    else if (step == "fatal") fatal(p);
    else if (step == "AFTER-FATAL") afterFatal(p);
    else if (step == "escape") escape(p);
    else report(name + ": unknown step " + step);
    // Reached by steps that finish without chaining, such as step4 or afterFatal, and after an
    // unknown step.
    p.hooks().endProcess(0);
    });
}
