// KRCSHBLD: builds and sorts the cash balance work file, then chains KRCSHBAL.
#include "frame/program.h"
#include "reports/cashbal/cash_balance_builder.h"

int main() {
    kr::frame::Program program("KRCSHBLD");
    return program.run([&] {
        kr::reports::CashBalanceBuilder builder(program);
        builder.Install();
        builder.BuildCashBalanceFile();
    });
}
