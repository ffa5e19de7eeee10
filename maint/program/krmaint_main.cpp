// KRMAINT: master file maintenance, chained by the menu with the screen
// number in the communication area's option-number byte.
#include "maint/program/maintenance_program.h"

int main() {
    kr::frame::Program program("KRMAINT");
    return program.run([&program] {
        kr::maint::MaintenanceProgram maintenance(program);
        maintenance.Run();
    });
}
