// KRMLTLST: prints the file listing chosen in report selection.
#include "frame/program.h"
#include "frame/report_pages.h"
#include "reports/common/report_program_exit.h"
#include "reports/lists/file_listing.h"

// Runs the file listing inside program.run, with a report writer built from the handed-over page
// values and registered with the exit object before the listing starts.
int main() {
    kr::frame::Program program("KRMLTLST");
    return program.run([&] {
        kr::reports::ReportProgramExit exit(program, {});
        exit.Install();
        kr::frame::ReportWriter writer(program, kr::frame::PageValuesOf(program.block().HandOver));
        exit.UseReportWriter(&writer);
        kr::lists::FileListing listing(program, writer, exit);
        listing.RunFileListing();
    });
}
