// KRRECENT: reconciliation entry, chained by report selection.
#include "recon/entry_program.h"

int main() {
    kr::recon::ReconEntryProgram program;
    return program.run();
}
