// A stand-in for the programs report selection chains (installed under
// their names): it appends the ReportHandOver it received to the file named
// by RPTSEL_PROBE_LOG, one "name=value" line per item, and goes back to the
// menu.
#include "frame/program.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int, char** argv) {
    std::string name = argv[0];
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    kr::frame::Program p(name, kr::frame::BlockForm::Long);
    return p.run([&p, &name] {
        const kr::frame::ReportHandOver& h = p.block().HandOver;
        std::ostringstream out;
        out << "program=" << name << "\n";
        out << "ListingType=" << h.ListingType << "\nReportListingType=" << h.ReportListingType
            << "\nSequenceNumber=" << h.SequenceNumber << "\nSequenceKeyNumber1=" << h.SequenceKeyNumber[1] << "\n";
        for (int r = 1; r <= 2; ++r)
            out << "Range" << r << "=" << h.RangePosition[r] << "," << h.RangeLength[r] << "," << h.RangeType[r] << ","
                << h.RangeInputLength[r] << "\n";
        for (int k = 1; k <= 4; ++k) out << "RangeValue" << k << "=[" << h.RangeValue[k] << "]" << h.RangeDefault[k] << "\n";
        for (int f = 1; f <= 13; ++f) out << "FieldValue" << f << "=[" << h.FieldValue[f] << "]\n";
        out << "FieldNumber9=" << h.FieldNumber[9] << "\n";
        out << "ProgramTitle=[" << h.ProgramTitle << "]\nOutputDevice=" << h.OutputDevice << "\nWidthMode=" << h.WidthMode
            << "\n";
        const char* log = std::getenv("RPTSEL_PROBE_LOG");
        if (log != nullptr) std::ofstream(log, std::ios::app) << out.str() << "end\n";
        p.ReturnProgram = "KRMENU";
        p.ExitAndChain();
    });
}
