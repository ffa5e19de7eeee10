// A test program in place of report selection (KRRPTMNT): started by the menu
// for a listing item, it writes the ReportHandOver from the lines of
// $KR_HOME/handover.txt ("name value", values to the end of the line), opens
// the report output (file 15) on LISTING.OUT in the station's work directory
// as a disk report, leaves the viewer command for the shell program, and
// chains KRMLTLST.
#include "frame/program.h"
#include "frame/report_pages.h"
#include "platform/runtime/dos/dos_layer.h"

#include <cstdlib>
#include <fstream>
#include <string>

int main() {
    kr::frame::Program program("KRRPTMNT");
    return program.run([&] {
        kr::frame::CommonBlock& b = program.block();
        kr::frame::ReportHandOver& h = b.HandOver;
        h.RangeDefault = {0, 1, 1, 1, 1};
        h.RangeValue = {"", std::string(8, ' '), std::string(8, 'z'), std::string(6, ' '), std::string(6, 'z')};
        const char* home = std::getenv("KR_HOME");
        std::ifstream in(std::string(home != nullptr ? home : ".") + "/handover.txt");
        for (std::string line; std::getline(in, line);) {
            const auto space = line.find(' ');
            const std::string name = line.substr(0, space);
            const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
            const int n = std::atoi(value.c_str());
            if (name == "listing") h.ListingType = n;
            else if (name == "sequence") h.SequenceNumber = n;
            else if (name == "key") h.SequenceKeyNumber[1] = n;
            else if (name == "title") h.ProgramTitle = value;
            else if (name == "range1" || name == "range2") {
                const auto r = static_cast<std::size_t>(name[5] - '0');
                h.RangeType[r] = std::atoi(value.substr(0, value.find(',')).c_str());
                h.RangePosition[r] = std::atoi(value.substr(value.find(',') + 1).c_str());
                h.RangeLength[r] = std::atoi(value.substr(value.rfind(',') + 1).c_str());
            } else if (name.size() == 6 && name.substr(0, 5) == "bound") {
                const auto k = static_cast<std::size_t>(name[5] - '0');
                h.RangeValue[k] = value;
                h.RangeDefault[k] = 0;
            }
        }
        h.OutputDevice = 3;
        h.PageLength = 66;
        h.LinesPerPage = 60;
        h.WidthMode = 1;
        h.PrinterNumber = 0;
        const std::string output = b.FileDirectory[0] + b.DataDirectory + b.SubDirectory[1] + "\\LISTING.OUT";
        if (kr::rt::dos().files.openSequential(kr::frame::ReportOutputFile, output, kr::rt::PlainFileMode::Output) != 0)
            std::exit(3);
        b.ProgramParameter() = "SXVIEW " + output;
        program.ReturnProgram = "KRMLTLST";
        kr::frame::ExitSteps steps;
        steps.message = kr::frame::ExitSteps::Message::None;
        steps.closeWorkSlot = false;
        program.ExitAndChain(steps);
    });
}
