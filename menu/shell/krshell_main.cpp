// KRSHELL: shows a report through the viewer or opens the command shell, then
// chains the menu.
#include "menu/shell/shell_program.h"

int main() {
    kr::frame::Program program("KRSHELL", kr::frame::BlockForm::Short);
    return program.run([&program] { kr::menu::RunShellProgram(program); });
}
