// KRTRNENT: transaction entry, chained from the menu.
#include "entry/entry_program.h"

int main() {
    kr::entry::EntryProgram program;
    return program.run();
}
