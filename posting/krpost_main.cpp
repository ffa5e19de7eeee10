// KRPOST: posts the receivables, payables and payroll interface files into
// the bank book.
#include "frame/program.h"
#include "posting/interface_posting.h"

int main() {
    kr::frame::Program program("KRPOST");
    return program.run([&] {
        kr::posting::InterfacePosting posting(program);
        posting.PostOtherSystems();
        // The exit closes the interface files this run opened.
        program.ShowStatusLine(1, program.Message);
        for (const auto& s : kr::posting::SourceSystemFiles) program.CloseDataFile(s.slot);
        program.ExitAndChain();
    });
}
