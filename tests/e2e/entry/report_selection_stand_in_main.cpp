// A test program that stands in for report selection (KRRPTMNT) in the
// program directory of a correction session's installation. It fills the
// ReportHandOver of report 7, "CORRECT TRANSACTIONS", from
// $KR_HOME/handover.7 the way report selection does for the chosen sequence
// and chains KRTRNENT. Each start is noted in $KR_HOME/rptsel-starts.log with
// row 25 of the screen it found; the hand-over file is used once (renamed to
// .used), and a start without one goes back to the menu.
//
// Hand-over file lines: "sequence N" (1 document number, 2 account and date,
// 3 account and document number) and "value K TEXT" (RangeValue(K), the text
// after one blank as it stands, in the record's form: accounts of 8
// characters, dates YYMMDD).
#include "frame/program.h"
#include "platform/runtime/dos/installation_settings.h"
#include "platform/runtime/screen/screen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct RangeSlot {
    int position;
    int length;
    int type;
};

// Range slots 1 and 2 of report 7's sequences.
void SetSequence(kr::frame::ReportHandOver& h, int sequence) {
    constexpr RangeSlot Document{1, 6, 3};
    constexpr RangeSlot Account{45, 8, 6};
    constexpr RangeSlot Date{7, 6, 5};
    const RangeSlot first = sequence == 1 ? Document : Account;
    const RangeSlot second = sequence == 2 ? Date : Document;
    static const char* const Names[] = {"", "DOCUMENT NO.", "ACCOUNT NO./DATE", "ACCOUNT NO./DOCUMENT NO."};
    h.SequenceNumber = sequence;
    h.SequenceKeyNumber[1] = sequence - 1;
    h.RangePosition[1] = first.position;
    h.RangeLength[1] = first.length;
    h.RangeType[1] = first.type;
    h.RangePosition[2] = second.position;
    h.RangeLength[2] = second.length;
    h.RangeType[2] = second.type;
    h.ProgramTitle = std::string("CORRECT TRANSACTIONS BY: ") + Names[sequence];
}

std::string Row25() {
    std::string row;
    for (int c = 1; c <= 80; ++c) row += static_cast<char>(kr::rt::CharacterAt(25, c));
    return row;
}

}  // namespace

int main() {
    kr::frame::Program p("KRRPTMNT");
    return p.run([&p] {
        const std::string home = std::getenv(kr::rt::kHomeVariable);
        std::ofstream(home + "/rptsel-starts.log", std::ios::app) << "row 25: " << Row25() << "\n";
        const std::string handOver = home + "/handover.7";
        p.ReturnProgram = "KRMENU";
        std::ifstream in(handOver);
        if (!in) p.ExitAndChain({kr::frame::ExitSteps::Message::None});
        kr::frame::ReportHandOver& h = p.block().HandOver;
        h.ReportListingType = 1;
        h.ListingType = 1;
        h.FieldValue[1] = "M";
        SetSequence(h, 1);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string what;
            int index = 0;
            words >> what >> index;
            std::string rest;
            if (words.peek() == ' ') words.get();
            std::getline(words, rest);
            if (what == "sequence") SetSequence(h, index);
            if (what == "value") h.RangeValue.at(static_cast<std::size_t>(index)) = rest;
        }
        in.close();
        std::filesystem::rename(handOver, handOver + ".used");
        p.ReturnProgram = "KRTRNENT";
        p.ExitAndChain({kr::frame::ExitSteps::Message::None});
    });
}
