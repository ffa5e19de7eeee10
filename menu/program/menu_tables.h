// The menu's tables: groups and items as the menu definition file gives them,
// the user menu added to them, and the reading of both files into the tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kr::menu {

inline constexpr int MaxGroups = 15;
inline constexpr int MaxItems = 25;
inline constexpr int BarWidth = 29;

struct MenuItem {
    std::string text;
    std::string program;
    int optionNumber = 0;
    int lockGroup = -1;
    int helpContext = 0;
};

struct MenuGroup {
    std::string name;
    int topRow = 9;
    int helpContext = 0;
    int parentGroup = 0;
    int parentItem = 0;
    std::string accessFlag;  // "N" denies the sub-menu (security on)
    std::vector<MenuItem> items;
};

struct MenuTables {
    std::string title;
    int securityNumber = 0;
    std::vector<MenuGroup> groups;  // group g is groups[g - 1]
    int groupCount() const { return static_cast<int>(groups.size()); }
    MenuGroup& group(int g) { return groups[static_cast<std::size_t>(g - 1)]; }
    const MenuGroup& group(int g) const { return groups[static_cast<std::size_t>(g - 1)]; }
};

// The group number after "*" of a sub-menu item's program field; 0 when the
// field is not a sub-menu.
int SubMenuTarget(std::string_view program);

// Reads the bytes of a menu definition file (64-byte records: header, then
// each group followed by its items). Empty error: the tables are filled; else
// what is wrong with the file (short file, counts out of range).
std::string ParseMenuDefinition(std::string_view bytes, MenuTables& tables);

// Empty when following the parent groups from every group ends at a group
// whose parent is 0; else a message naming the group on the cycle.
std::string CheckParentChains(const MenuTables& tables);

// Adds the user menu (the lines of the user menu file) to the tables: one
// item of the main group that runs a command, or an item leading to a new
// group of at most 14 commands.
void AddUserMenu(const std::vector<std::string>& fields, MenuTables& tables);

// The field rule of the user menu file for one line: leading blanks skipped,
// the field ends at a comma or the end of the line; a field that begins with
// a double quote ends at the next double quote.
std::string FirstField(std::string_view line);

}  // namespace kr::menu
