// A test program that stands in for report selection (KRRPTMNT) in the
// program directory of a session's installation: it fills the
// ReportHandOver for the report the menu chose (the option number of the
// communication area) from $KR_HOME/handover.<report>, runs the output
// selection for the reconciliation report, and chains the report's program
// as report selection does. Each start is noted in $KR_HOME/rptsel-starts.log;
// a hand-over file is used once (renamed to .used), and a start without one
// goes back to the menu.
//
// Hand-over file lines: "key N" (SequenceKeyNumber(1)), "field F TEXT"
// (FieldValue(F), the text after one blank as it stands), "number F VALUE"
// (FieldNumber(F)), "pagelength N" (after the output selection: pages of N
// lines, N - 5 of them usable).
#include "frame/program.h"
#include "frame/select_report_output.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/installation_settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int pageLength = 0;

void FillHandOver(kr::frame::ReportHandOver& h, int report, std::istream& in) {
    h.SequenceNumber = 1;
    h.SequenceKeyNumber[1] = report == 6 ? 3 : 1;
    h.RangeType[1] = report == 6 ? 6 : 3;
    h.RangePosition[1] = report == 6 ? 45 : 14;
    h.RangeLength[1] = 8;
    h.RangeType[2] = 3;
    h.FieldValue[1] = report == 8 ? "M" : "O";
    h.ProgramTitle = report == 6 ? "PRINT & POST RECONCILIATION" : "RECONCILE BALANCES BY: DATE";
    h.ListingType = h.ReportListingType;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what;
        int index = 0;
        words >> what >> index;
        std::string rest;
        if (words.peek() == ' ') words.get();
        std::getline(words, rest);
        if (what == "key") h.SequenceKeyNumber[1] = index;
        if (what == "field") h.FieldValue.at(static_cast<std::size_t>(index)) = rest;
        if (what == "number") h.FieldNumber.at(static_cast<std::size_t>(index)) = std::strtod(rest.c_str(), nullptr);
        if (what == "sequence") h.SequenceNumber = index;
        if (what == "pagelength") pageLength = index;
    }
}

}  // namespace

int main() {
    kr::frame::Program p("KRRPTMNT");
    return p.run([&p] {
        const std::string home = std::getenv(kr::rt::kHomeVariable);
        const int report = p.area().readByte(kr::rt::area::kOptionNumber);
        std::ofstream(home + "/rptsel-starts.log", std::ios::app) << "report=" << report << "\n";
        const std::string handOver = home + "/handover." + std::to_string(report);
        p.ReturnProgram = "KRMENU";
        std::ifstream in(handOver);
        if (!in) p.ExitAndChain({kr::frame::ExitSteps::Message::None});
        kr::frame::ReportHandOver& h = p.block().HandOver;
        FillHandOver(h, report, in);
        in.close();
        std::filesystem::rename(handOver, handOver + ".used");
        if (report == 6) {
            kr::frame::ReportOutputCall call;
            std::string message;
            p.runOutputSelection("output selection", message, call.KeptCode, [&] {
                message = "";
                kr::frame::SelectReportOutput(p, message, call, h);
            });
            if (call.Choice == 0) p.ExitAndChain({kr::frame::ExitSteps::Message::None});
            if (pageLength > 0) {
                h.PageLength = pageLength;
                h.LinesPerPage = pageLength - 5;
            }
        }
        p.ReturnProgram = report == 6 ? "KRRECRPT" : "KRRECENT";
        p.ExitAndChain({kr::frame::ExitSteps::Message::None});
    });
}
