// Reading the menu definition file and the user menu into the menu's tables,
// and the check that the groups' parents lead back to the top group.
#include "menu/program/menu_tables.h"

#include <algorithm>
#include <cstdint>

namespace kr::menu {
namespace {

// The file is a row of records of this size: a header, then for each group its own record followed
// by one for each of its items.
constexpr std::size_t RecordSize = 64;

std::string trimRight(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return trimRight(text.substr(first));
}

// The low byte comes first, so position 31 reads indexes 30 and 31. The result is signed, so two
// bytes of 255 give -1, which the range checks on the counts can then refuse.
int word(std::string_view record, std::size_t position) {  // 1-based position, signed 16-bit
    const auto lo = static_cast<unsigned char>(record[position - 1]);
    const auto hi = static_cast<unsigned char>(record[position]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

}  // namespace

// Gives 0 for a program name and for a "*" without digits, and the number for a sub menu: "*12"
// gives 12. Reading stops once the number reaches 1000, so it stays below 10000 and can't
// overflow.
int SubMenuTarget(std::string_view program) {
    if (program.empty() || program[0] != '*') return 0;
    int k = 0;
    for (std::size_t i = 1; i < program.size() && program[i] >= '0' && program[i] <= '9' && k < 1000; ++i)
        k = k * 10 + (program[i] - '0');
    return k;
}

// Returns an empty text when all went well and a message otherwise. After a message the tables may
// be partly filled and should not be used.
std::string ParseMenuDefinition(std::string_view bytes, MenuTables& tables) {
    tables = MenuTables();
    std::size_t next = 0;
    auto record = [&](std::string_view& out) {
        // A record counts when all its 64 bytes are there: 130 bytes hold two records, and the
        // last two bytes are ignored.
        if ((next + 1) * RecordSize > bytes.size()) return false;
        out = bytes.substr(next * RecordSize, RecordSize);
        ++next;
        return true;
    };
    std::string_view r;
    if (!record(r)) return "the menu definition file has no header record";
    tables.title = trimRight(r.substr(0, 30));
    const int groupCount = word(r, 31);
    tables.securityNumber = word(r, 33);
    if (groupCount < 1 || groupCount > MaxGroups)
        return "the menu definition file gives " + std::to_string(groupCount) + " groups (1 to " +
               std::to_string(MaxGroups) + " allowed)";
    // All groups are made before the first is read, so an item can set the parent of a group that
    // comes later in the file.
    tables.groups.resize(static_cast<std::size_t>(groupCount));
    for (int g = 1; g <= groupCount; ++g) {
        if (!record(r)) return "the menu definition file ends before group " + std::to_string(g);
        MenuGroup& group = tables.group(g);
        group.name = trimRight(r.substr(0, 30));
        const int itemCount = word(r, 31);
        if (itemCount < 0 || itemCount > MaxItems)
            return "group " + std::to_string(g) + " of the menu definition file gives " + std::to_string(itemCount) +
                   " items (0 to " + std::to_string(MaxItems) + " allowed)";
        // A parent already set by an item of an earlier group takes precedence over the one stored
        // in this group's record.
        if (group.parentGroup < 1 || group.parentItem < 1) {
            group.parentGroup = word(r, 33);
            group.parentItem = word(r, 35);
        }
        group.topRow = word(r, 37);
        group.helpContext = word(r, 39);
        for (int i = 1; i <= itemCount; ++i) {
            if (!record(r))
                return "the menu definition file ends inside group " + std::to_string(g) + " at item " +
                       std::to_string(i);
            MenuItem item;
            item.text = trimRight(r.substr(0, 30));
            // A blank stands in for a missing text, so the items read here have at least one
            // character.
            if (item.text.empty()) item.text = " ";
            item.optionNumber = word(r, 31);
            item.lockGroup = word(r, 33);
            item.helpContext = word(r, 35);
            item.program = trimRight(r.substr(40, 24));
            const int k = SubMenuTarget(item.program);
            // Just links to later groups set a parent. A link back to an earlier group, such as
            // one to the top menu, must not change that group's place in the tree.
            if (k > g && k <= groupCount) {
                tables.group(k).parentGroup = g;
                tables.group(k).parentItem = i;
            }
            group.items.push_back(std::move(item));
        }
    }
    return {};
}

// Climbs from each group until the parent lies outside 1 to n, as the top group's 0 does. A climb
// without repeats passes at most n groups, so more steps than that prove a circle.
std::string CheckParentChains(const MenuTables& tables) {
    const int n = tables.groupCount();
    for (int start = 1; start <= n; ++start) {
        int g = start;
        for (int steps = 0; g >= 1 && g <= n; ++steps) {
            if (steps > n)
                return "the groups of the menu definition lead round in a circle (group " + std::to_string(start) +
                       " never reaches the top menu)";
            g = tables.group(g).parentGroup;
        }
    }
    return {};
}

// A quoted field runs to the next quote and may hold commas: "Smith, Co",5 gives Smith, Co. An
// unquoted one ends at the first comma. If the closing quote or comma is missing, the rest of the
// line is taken.
std::string FirstField(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    line.remove_prefix(first);
    if (line[0] == '"') {
        line.remove_prefix(1);
        return std::string(line.substr(0, line.find('"')));
    }
    return std::string(line.substr(0, line.find(',')));
}

// The first field is the title and the others are pairs of text and program. They become a new
// group with an entry in the top group, or a single entry when one lone line follows the title.
void AddUserMenu(const std::vector<std::string>& fields, MenuTables& tables) {
    if (fields.empty() || tables.groups.empty()) return;
    const std::string title = trim(fields[0]);
    if (title.empty()) return;
    std::vector<MenuItem> items;
    std::size_t f = 1;
    bool loneLine = false;
    while (items.size() < 14 && f < fields.size()) {
        MenuItem item;
        item.text = trim(fields[f]).substr(0, BarWidth);
        // A last field without a partner counts as a command if it is the first after the title.
        // After complete pairs it is dropped.
        if (f + 1 >= fields.size()) {
            // The title and one more line: that line is a command of the main group.
            loneLine = items.empty();
            if (loneLine) items.push_back(item);
            break;
        }
        item.program = trim(fields[f + 1]);
        item.optionNumber = 600;
        items.push_back(std::move(item));
        f += 2;
    }
    if (items.empty()) return;
    MenuGroup& main = tables.group(1);
    if (static_cast<int>(main.items.size()) >= MaxItems) return;
    MenuItem entry;
    entry.text = title.substr(0, BarWidth);
    entry.optionNumber = 600;
    entry.helpContext = (main.items.empty() ? 0 : main.items.back().helpContext) + 2;
    if (loneLine) {
        entry.program = items[0].text;
        main.items.push_back(std::move(entry));
        return;
    }
    // The room for a group is tested before the entry is added, so the top group does not get an
    // entry that leads nowhere.
    if (tables.groupCount() >= MaxGroups) return;
    const int g = tables.groupCount() + 1;
    entry.program = "*" + std::to_string(g);
    main.items.push_back(std::move(entry));
    MenuGroup group;
    // The ornament takes two characters at each end, so a title cut to BarWidth - 4 makes a name
    // of at most BarWidth.
    group.name = std::string("\xC4 ") + title.substr(0, BarWidth - 4) + " \xC4";
    group.parentGroup = 1;
    // The entry has just been added at the end, so the size is its number counted from 1, and
    // Escape brings the bar back to it.
    group.parentItem = static_cast<int>(main.items.size());
    const int n = static_cast<int>(items.size()) + 1;
    // Longer menus start higher, but not above row 9: 7 items give n = 8 and row 11, while 14 give
    // n = 15 and 8, raised to 9.
    group.topRow = std::max(9, 15 - n / 2);
    group.helpContext = tables.group(g - 1).helpContext + 2;
    group.items = std::move(items);
    // This may move the groups in memory, so main must not be used after it.
    tables.groups.push_back(std::move(group));
}

}  // namespace kr::menu
