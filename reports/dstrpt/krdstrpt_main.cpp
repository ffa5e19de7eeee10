// KRDSTRPT: the distribution to G/L report, chained by report selection.
#include "frame/program.h"
#include "reports/common/report_program_exit.h"
#include "reports/dstrpt/distribution_report.h"

int main() {
    kr::frame::Program program("KRDSTRPT");
    kr::reports::ReportProgramExit exit(program, {20, 21, 14, 17, 16, 19});
    return program.run([&] {
        exit.Install();
        kr::reports::DistributionReport report(program, exit);
        report.Run();
    });
}
