// KRRECRPT: the reconciliation report and its posting, chained by report
// selection.
#include "recon/report_program.h"

int main() {
    kr::recon::ReconReportProgram program;
    return program.run();
}
