// KRPEND: period end, the purge of old distribution records.
#include "frame/program.h"
#include "posting/period_end.h"

int main() {
    kr::frame::Program program("KRPEND");
    return program.run([&] {
        kr::posting::PeriodEnd periodEnd(program);
        periodEnd.RunPeriodEnd();
        program.ExitAndChain();
    });
}
