// Adding the user menu to the menu's groups.
#include "menu/program/user_menu_group.h"

namespace kr::menu {

// Appends one item to the main group, groups[0], and for a user menu of kind Group also appends
// the new group that item leads to. The limits are checked before the first change, so a menu that
// does not fit leaves the definition untouched.
void AddUserMenu(const UserMenu& user, MenuDefinition& menu) {
    if (user.kind == UserMenu::Kind::None || menu.groups.empty()) return;
    if (menu.groups[0].items.size() >= static_cast<std::size_t>(MdfMaxItems)) return;
    if (user.kind == UserMenu::Kind::Group && menu.groups.size() >= static_cast<std::size_t>(MdfMaxGroups)) return;

    std::vector<DefinitionItem>& mainItems = menu.groups[0].items;
    DefinitionItem entry;
    entry.text = user.title;
    entry.optionNumber = UserCommandOption;
    entry.helpContext = (mainItems.empty() ? 0 : mainItems.back().helpContext) + 2;
    if (user.kind == UserMenu::Kind::Command) {
        entry.program = user.command;
        mainItems.push_back(std::move(entry));
        return;
    }
    const int g = static_cast<int>(menu.groups.size()) + 1;
    // The number the new group will have once it is pushed: with 3 groups present the item gets
    // "*4".
    entry.program = "*" + std::to_string(g);
    mainItems.push_back(std::move(entry));

    DefinitionGroup group;
    group.name = UserMenuGroupName(user.title);
    group.parentGroup = group.defaultParentGroup = 1;
    // Read after the push, so the size is the new item's 1-based place in the main group.
    group.parentItem = group.defaultParentItem = static_cast<int>(mainItems.size());
    group.topRow = UserMenuTopRow(static_cast<int>(user.items.size()));
    group.helpContext = menu.groups.back().helpContext + 2;
    for (const UserMenuItem& u : user.items) {
        DefinitionItem item;
        item.text = u.text.empty() ? std::string(" ") : u.text;
        item.program = u.program;
        item.optionNumber = UserCommandOption;
        item.helpContext = 0;
        group.items.push_back(std::move(item));
    }
    // mainItems refers into menu.groups and may dangle after this push.
    menu.groups.push_back(std::move(group));
}

}  // namespace kr::menu
