// The report-program exit: next program, exit message, closing the report's
// files and output, the data directory again, and the chain.
#include "reports/common/report_program_exit.h"

#include "frame/file_status.h"
#include "frame/runtime_error.h"
#include "frame/select_report_output.h"
#include "platform/runtime/dos/dos_layer.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kr::reports {

ReportProgramExit::ReportProgramExit(frame::Program& program, std::vector<int> privateSlots)
    : program_(program), privateSlots_(std::move(privateSlots)) {}

ReportProgramExit::~ReportProgramExit() {
    if (!installed_) return;
    program_.SetLeaveSteps([&program = program_, slots = privateSlots_] { CloseReportFiles(program, slots); });
}

void ReportProgramExit::Install() {
    // The frame's exit runs these on every way out, before its message, so
    // the message already tells where the user goes next.
    installed_ = true;
    program_.SetLeaveSteps([this] {
        ChooseNextProgram();
        CloseReportFiles(program_, privateSlots_);
    });
}

void ReportProgramExit::ChooseNextProgram() {
    const frame::CommonBlock& b = program_.block();
    const int pages = writer_ ? writer_->PageNumber : 0;
    if (b.HandOver.OutputDevice != 1 && pages > 0) {
        std::string next(b.FileName[1], 0, std::min<std::size_t>(2, b.FileName[1].size()));
        next.append("SHELL");
        program_.ReturnProgram = std::move(next);
        program_.TransferFlag.assign(1, 'Y');
    }
}

void ReportProgramExit::CloseReportFiles(frame::Program& program, const std::vector<int>& privateSlots) {
    frame::CommonBlock& b = program.block();
    for (const int slot : privateSlots) {
        if (b.FileState[static_cast<std::size_t>(slot)] != frame::SlotFree) program.CloseDataFile(slot);
    }
    program.runStep("closing the report", [] {
        const int error = rt::dos().files.close(frame::ReportOutputFile);
        if (error != 0) throw frame::RuntimeError(error, "CLOSE 15");
    });
    // The printer's route receives the report: a command route gets the
    // collected job, a device or spool route has nothing left to do.
    if (b.HandOver.OutputDevice == 1) frame::CancelReportPrinter(program, b.HandOver.PrinterNumber);
}

void ReportProgramExit::Leave() {
    // The next program and the closing are the exit's leave steps; the
    // message, the data directory and the chain are the frame's.
    Install();
    frame::ExitSteps steps;
    steps.closeWorkSlot = false;
    program_.ExitAndChain(steps);
}

}  // namespace kr::reports
