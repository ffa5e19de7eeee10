// The exit of the programs that print a report chosen in report selection.
// Besides closing the program's files and chaining, it closes the report
// output (file 15), hands a printer's collected job to its route, and sends
// the user to the viewer (through KRSHELL) when the report went to the screen
// or to a disk file and at least one page heading was printed.
//
// Every way out of a report program ends here: the program calls Leave() at
// the end of the report and after a confirmed abort; Install() makes the
// frame's own ways out (the fatal record-manager window, Esc in the run-time
// error window and Esc at LOCK ACTIVE, which leave through
// Program::ExitAndChain) choose the same next program and close the same
// files, as the exit's leave steps, before its message and its chain.
#pragma once

#include "frame/program.h"
#include "frame/report_pages.h"

#include <vector>

namespace kr::reports {

class ReportProgramExit {
public:
    // `privateSlots`: the program's own files, closed in this order, each
    // only when it is open.
    ReportProgramExit(frame::Program& program, std::vector<int> privateSlots);

    // Destroyed before the program leaves only when a run-time error left the
    // program's body: the leave steps then no longer refer to this object
    // (nor to the report writer, which may be gone too) and only close the
    // report's files.
    ~ReportProgramExit();
    ReportProgramExit(const ReportProgramExit&) = delete;
    ReportProgramExit& operator=(const ReportProgramExit&) = delete;

    // The report writer whose page number tells whether a page was printed;
    // none (page 0) until it is set.
    void UseReportWriter(const frame::ReportWriter* writer) { writer_ = writer; }

    // Makes the next program and the report's closing steps the program's
    // leave steps. Called once after StartProgram; the exit object must live
    // until the program leaves.
    void Install();

    // The report-program exit; never returns.
    [[noreturn]] void Leave();

private:
    // ReturnProgram and the transfer flag by the output and the pages printed.
    void ChooseNextProgram();
    // The program's private files, the report output and the printer's job.
    static void CloseReportFiles(frame::Program& program, const std::vector<int>& privateSlots);

    frame::Program& program_;
    std::vector<int> privateSlots_;
    const frame::ReportWriter* writer_ = nullptr;
    bool installed_ = false;
};

}  // namespace kr::reports
