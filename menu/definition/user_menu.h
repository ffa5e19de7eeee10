// The user menu file KRMENU.: one delimited text field per line (leading
// blanks skipped; a field ends at a comma or the end of the line; a field that
// begins with a double quote ends at the next double quote). Line 1 is the
// title, then item text and program lines in pairs; at most 14 items are used.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kr::menu {

inline constexpr std::size_t UserMenuTextWidth = 29;  // the width of a menu bar
inline constexpr int UserMenuMaxItems = 14;

// The field of one line by the rule above.
std::string UserMenuField(std::string_view line);

// The fields of a text file, one per line (CR LF or LF line ends; a last line
// without an end counts; a DOS end-of-file mark, character 26, ends the file).
std::vector<std::string> TextFileFields(std::string_view text);

struct UserMenuItem {
    std::string text;     // trimmed, cut to 29 characters
    std::string program;  // trimmed
};

struct UserMenu {
    enum class Kind {
        None,     // no user menu: empty title, or nothing after it
        Command,  // the title and one line: one main-menu item running `command`
        Group,    // a main-menu item leading to a group of `items`
    };
    Kind kind = Kind::None;
    std::string title;    // trimmed, cut to 29 characters (the main-menu item's text)
    std::string command;  // Kind::Command: the line after the title, trimmed
    std::vector<UserMenuItem> items;  // Kind::Group: 1 to 14 items
};

// The user menu given by the fields of the file (TextFileFields).
UserMenu ReadUserMenu(const std::vector<std::string>& fields);

// The user group's box: its name "─ " + title cut to 25 + " ─" (CP437 bytes)
// and its top row, 15 − (items + 1) / 2, at least 9.
std::string UserMenuGroupName(std::string_view title);
int UserMenuTopRow(int itemCount);

}  // namespace kr::menu
