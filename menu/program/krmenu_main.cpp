// KRMENU: the module's menu, its only entry.
#include "menu/program/menu_program.h"

int main() {
    kr::menu::MenuProgram menu;
    return menu.run();
}
