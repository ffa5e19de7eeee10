// A test program that stands in for report selection (KRRPTMNT) in the
// program directory of an installation, for the cash balance report only: it
// takes the request from $KR_HOME/cashbal-request.txt (lines "from=",
// "to=", "asof=MMDDYY", "kind=S" or "D"), lets the user choose the output as
// report selection does (file 15 open on it), fills the ReportHandOver the
// way report selection hands report 4 over, and chains KRCSHBLD. Esc in the
// output selection returns to the menu.
#include "frame/program.h"
#include "frame/select_report_output.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string> ReadRequest() {
    std::map<std::string, std::string> request;
    const char* home = std::getenv("KR_HOME");
    std::ifstream in(std::string(home ? home : ".") + "/cashbal-request.txt");
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) request[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return request;
}

std::string Padded(std::string text, std::size_t width, char fill) {
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    if (blank) text.clear();
    text.resize(width, fill);
    return text;
}

}  // namespace

int main() {
    kr::frame::Program program("KRRPTMNT", kr::frame::BlockForm::Long);
    return program.run([&] {
        kr::frame::CommonBlock& b = program.block();
        kr::frame::ReportHandOver& h = b.HandOver;
        const auto request = ReadRequest();
        program.SetProgramTitle("CASH BALANCE REPORT");

        kr::frame::ReportOutputCall call;
        std::string message;
        program.runOutputSelection("output selection", message, call.KeptCode, [&] {
            message = "W";
            kr::frame::SelectReportOutput(program, message, call, h);
        });
        kr::frame::ExitSteps steps;
        steps.message = kr::frame::ExitSteps::Message::None;
        steps.closeWorkSlot = false;
        if (call.Choice == 0) program.ExitAndChain(steps);

        const std::string from = request.count("from") ? request.at("from") : "";
        const std::string to = request.count("to") ? request.at("to") : "";
        const std::string asOf = request.count("asof") ? request.at("asof") : "";
        h.SequenceNumber = 1;
        h.SequenceKeyNumber[1] = 1;
        h.RangePosition[1] = 45;
        h.RangeLength[1] = 8;
        h.RangeType[1] = 6;
        h.RangeInputLength[1] = 8;
        h.RangeType[2] = 3;
        h.RangeDefault[1] = from.find_first_not_of(' ') == std::string::npos ? 1 : 0;
        h.RangeDefault[2] = to.find_first_not_of(' ') == std::string::npos ? 1 : 0;
        h.RangeValue[1] = Padded(from, 8, ' ');
        h.RangeValue[2] = Padded(to, 8, 'z');
        h.FieldValue[1] = "O";
        h.FieldValue[4] = Padded(from, 8, ' ').substr(0, 4);
        h.FieldValue[5] = Padded(from, 8, ' ').substr(4, 4);
        h.FieldValue[6] = Padded(to, 8, ' ').substr(0, 4);
        h.FieldValue[7] = Padded(to, 8, ' ').substr(4, 4);
        h.FieldValue[8] = asOf.substr(0, 2);
        h.FieldValue[9] = asOf.substr(2, 2);
        h.FieldValue[10] = asOf.substr(4, 2);
        h.FieldValue[11] = request.count("kind") ? request.at("kind") : "D";
        h.ProgramTitle = "CASH BALANCE REPORT";
        h.ListingType = h.ReportListingType;
        program.ReturnProgram = "KRCSHBLD";
        program.ExitAndChain(steps);
    });
}
