// The user menu added to the menu's groups: one more item at the end of the
// main group, which runs the user's command or leads to a new group of the
// user's commands.
#pragma once

#include "menu/definition/menu_definition.h"
#include "menu/definition/user_menu.h"

namespace kr::menu {

inline constexpr int UserCommandOption = 600;

// Adds `user` to `menu`. Nothing is added for an empty user menu, to a main
// group that holds 25 items already, or as a sixteenth group.
void AddUserMenu(const UserMenu& user, MenuDefinition& menu);

}  // namespace kr::menu
