// The output-selection call inside its restart region.
#include "frame/select_report_output.h"

#include <cstdlib>

namespace kr::frame {

// Connects a program's block and station to the library's output selector and printer routes. The
// first selection builds both objects and keeps them in the caller's ReportOutputCall, so later
// calls reuse them. The cancel call on a Program works out its routes afresh and needs no earlier
// selection.
lib::PrinterRoutes PrinterRoutesOf(const Program& program) {
    const char* station = std::getenv(rt::kStationVariable);
    return lib::PrinterRoutes(program.settings(), station != nullptr ? station : "");
}

void SelectReportOutput(Program& program, std::string& message, ReportOutputCall& call, int& widthMode,
                        int& outputDevice, int& linesPerPage, int& pageLength, int& printerNumber) {
    // A selector already supplied by the caller is kept, together with its routes.
    if (!call.selector) {
        call.routes = std::make_unique<lib::PrinterRoutes>(PrinterRoutesOf(program));
        call.selector = std::make_unique<lib::OutputSelector>(program.block(), *call.routes);
    }
    // The lambda captures by reference, so a repeated run sees the variables as the failed run
    // left them.
    program.runOutputSelection("SelectReportOutput", message, call.KeptCode, [&] {
        call.selector->SelectOutput(program.ProgramTitle(), message, call.KeptCode, call.Items, call.FileNumber,
                                    widthMode, outputDevice, linesPerPage, pageLength, call.Choice, printerNumber);
    });
}

void SelectReportOutput(Program& program, std::string& message, ReportOutputCall& call, ReportHandOver& h) {
    SelectReportOutput(program, message, call, h.WidthMode, h.OutputDevice, h.LinesPerPage, h.PageLength,
                       h.PrinterNumber);
}

int CancelReportPrinter(const Program& program, int printerNumber) {
    return CancelReportPrinter(PrinterRoutesOf(program), program.block(), printerNumber);
}

int CancelReportPrinter(const lib::PrinterRoutes& routes, const CommonBlock& b, int printerNumber) {
    // Numbers outside 1 to 50, such as 0 or 51, return 0 before the printer table is indexed.
    if (printerNumber < 1 || printerNumber > 50) return 0;
    const auto p = static_cast<std::size_t>(printerNumber);
    return lib::CancelPrinterRedirection(routes, b.PrinterEntry[2][p], b.PrinterEntry[0][p]);
}

}  // namespace kr::frame
