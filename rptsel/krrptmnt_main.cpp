// KRRPTMNT: report selection, chained from the menu with a report number.
#include "rptsel/report_selection.h"

int main() {
    kr::frame::Program program("KRRPTMNT");
    return program.run([&program] {
        kr::rptsel::ReportSelection selection(program);
        selection.ReportSelectionMain();
    });
}
