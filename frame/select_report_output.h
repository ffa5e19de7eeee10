// The output-selection call of report selection and transaction posting, and
// the end of a printer's connection for the report exits. The call is the
// program's one restart region: after a run-time error inside the output
// selection (a file or printer that cannot be opened), Enter in the error
// window puts the kept width code back and the whole selection runs again.
#pragma once

#include "frame/program.h"
#include "lib/output_selection.h"
#include "lib/printer_routes.h"

#include <memory>
#include <string>

namespace kr::frame {

// The caller's variables of the call that persist between calls.
struct ReportOutputCall {
    std::string KeptCode;
    lib::OutputSelectionTable Items;
    int FileNumber = 0;  // 0 at the first call: the output becomes file 15
    int Choice = 0;      // 0 after Esc

    std::unique_ptr<lib::PrinterRoutes> routes;
    std::unique_ptr<lib::OutputSelector> selector;
};

// The printer routes of the running program's installation and station.
lib::PrinterRoutes PrinterRoutesOf(const Program& program);

// Runs the output selection with the program's title; `message` holds the
// report's width code. The output values come back in the caller's
// variables (a report-side program passes its hand-over's).
void SelectReportOutput(Program& program, std::string& message, ReportOutputCall& call, int& widthMode,
                        int& outputDevice, int& linesPerPage, int& pageLength, int& printerNumber);
void SelectReportOutput(Program& program, std::string& message, ReportOutputCall& call, ReportHandOver& handOver);

// For the report exit, after file 15 was closed: ends printer output on
// printer `printerNumber` (a print command then receives the report).
int CancelReportPrinter(const Program& program, int printerNumber);
int CancelReportPrinter(const lib::PrinterRoutes& routes, const CommonBlock& block, int printerNumber);

}  // namespace kr::frame
