// Reading the user menu file's fields into a user menu.
#include "menu/definition/user_menu.h"
#include "platform/runtime/values/blank_text.h"

#include <algorithm>

namespace kr::menu {
namespace {

std::string cut(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

}  // namespace

std::string UserMenuField(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    line.remove_prefix(first);
    if (line[0] == '"') {
        line.remove_prefix(1);
        return std::string(line.substr(0, line.find('"')));
    }
    return std::string(line.substr(0, line.find(',')));
}

std::vector<std::string> TextFileFields(std::string_view text) {
    text = text.substr(0, text.find('\x1A'));
    std::vector<std::string> fields;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fields.push_back(UserMenuField(line));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return fields;
}

UserMenu ReadUserMenu(const std::vector<std::string>& fields) {
    UserMenu menu;
    if (fields.empty()) return menu;
    const std::string title = rt::trimBlanks(fields[0]);
    if (title.empty()) return menu;
    menu.title = cut(title, UserMenuTextWidth);
    // Items in pairs after the title; a text line without its program line
    // ends the list (and is dropped), as does the fifteenth pair.
    std::size_t f = 1;
    while (static_cast<int>(menu.items.size()) < UserMenuMaxItems && f + 1 < fields.size()) {
        menu.items.push_back({cut(rt::trimBlanks(fields[f]), UserMenuTextWidth), rt::trimBlanks(fields[f + 1])});
        f += 2;
    }
    if (!menu.items.empty()) {
        menu.kind = UserMenu::Kind::Group;
    } else if (f < fields.size() && !rt::trimBlanks(fields[f]).empty()) {
        // The title and one more line: that line is the command.
        menu.kind = UserMenu::Kind::Command;
        menu.command = rt::trimBlanks(fields[f]);
    }
    return menu;
}

std::string UserMenuGroupName(std::string_view title) {
    return "\xC4 " + cut(rt::trimBlanks(title), UserMenuTextWidth - 4) + " \xC4";
}

int UserMenuTopRow(int itemCount) { return std::max(9, 15 - (itemCount + 1) / 2); }

}  // namespace kr::menu
