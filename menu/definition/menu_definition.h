// The menu definition file KRMENU.MDF: 64-byte records (header, then each
// group followed by its items), read record by record into groups and items
// with the parents of the groups resolved, and written back from them (the
// kr-menu compiler). A malformed file gives a message naming the record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kr::menu {

inline constexpr std::size_t MdfRecordSize = 64;
inline constexpr int MdfMaxGroups = 15;
inline constexpr int MdfMaxItems = 25;
inline constexpr std::size_t MdfTextWidth = 30;     // title, group name, item text
inline constexpr std::size_t MdfProgramWidth = 24;  // program field, positions 41-64

struct DefinitionItem {
    std::string text;     // trailing blanks removed; an empty text reads as one blank
    int optionNumber = 0;
    int lockGroup = -1;   // -1 none, 1 to 4
    int helpContext = 0;
    int word37 = 0;       // read and kept; the menu does not use them
    int word39 = 0;
    std::string program;  // program, command, "*" + group, or "^..." (disabled)
};

struct DefinitionGroup {
    std::string name;
    int defaultParentGroup = 0;  // as stored in the group record
    int defaultParentItem = 0;
    int topRow = 0;
    int helpContext = 0;
    int parentGroup = 0;  // resolved: the last lower group whose sub-menu item leads here,
    int parentItem = 0;   // else the record's defaults
    std::vector<DefinitionItem> items;
};

struct MenuDefinition {
    std::string title;
    int securityNumber = 0;
    int headerWord = 0;  // positions 35-36; read, not used
    std::vector<DefinitionGroup> groups;  // group g is groups[g - 1]
};

// The group number after "*" of a sub-menu item's program field; 0 when the
// field does not begin with "*" and a number.
int SubMenuGroup(std::string_view program);

// Reads the bytes of a menu definition file. Empty result: `out` holds the
// menu. Else a message naming the record at fault ("record 7 (group 2, item
// 3): ..."): a short file, a counted group or item count outside 1-15 / 0-25,
// a sub-menu item leading to a group that is not defined, a parent outside
// the menu, or groups whose parents lead round in a circle.
std::string ReadMenuDefinition(std::string_view bytes, MenuDefinition& out);

// Empty when following the parent groups from every group ends at a group
// whose parent is 0; else a message naming a group on the circle.
std::string CheckGroupCycles(const MenuDefinition& menu);

// The bytes of the file for `menu` (the stored defaults of each group are
// written; parents are resolved again when the file is read). Empty result:
// `bytes` is filled; else what does not fit (a text too long, too many
// groups or items, a number outside 16 bits).
std::string WriteMenuDefinition(const MenuDefinition& menu, std::string& bytes);

}  // namespace kr::menu
