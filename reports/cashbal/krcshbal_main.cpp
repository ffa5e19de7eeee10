// KRCSHBAL: prints the cash balance report from the sorted work file and
// leaves through the report-program exit.
#include "frame/program.h"
#include "frame/report_pages.h"
#include "reports/cashbal/cash_balance_report.h"
#include "reports/cashbal/cash_work_record.h"
#include "reports/common/report_program_exit.h"

int main() {
    kr::frame::Program program("KRCSHBAL");
    return program.run([&] {
        kr::reports::ReportProgramExit exit(program, {kr::reports::CashWorkSlot});
        exit.Install();
        kr::frame::ReportWriter writer(program, kr::frame::PageValuesOf(program.block().HandOver));
        exit.UseReportWriter(&writer);
        kr::reports::CashBalanceReport report(program, writer);
        report.Print();
        exit.Leave();
    });
}
