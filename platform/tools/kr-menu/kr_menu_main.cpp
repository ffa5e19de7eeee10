// kr-menu: compiles a plain text menu source into a menu definition file
// (KRMENU.MDF), or lists a definition file as source.
//
//   kr-menu SOURCE OUTPUT.MDF     compile
//   kr-menu --list FILE.MDF       print the file as source text
//
// Source syntax, one statement per line; "#" outside a quoted text starts a
// comment; blank lines are ignored. Texts are in double quotes (a text holds
// no double quote); numbers are 16-bit whole numbers.
//
//   menu  "TITLE" security=N [word=N]
//         once, first: the menu's title (30 characters at most), the option
//         number used in security keys of sub-menu items, and the header
//         word at positions 35-36 (read by the menu, not used; default 0).
//   group "NAME" top=ROW help=N parent=G.I
//         a group (numbered 1, 2, ... in the order of the source): the title
//         of its box, the screen row of its first item, its help context and
//         the group and item shown on Esc when no lower group's sub-menu item
//         leads here (parent=0.0 for the top menu). Every setting defaults
//         to 0.
//   item  "TEXT" program=NAME [option=N] [lock=G] [help=N] [words=A,B]
//         an item of the group above it: its text (30 characters), the
//         program or command (24 characters; "*" + a group number opens that
//         group as a sub-menu; a first "^" disables the item), the option
//         number (below 300 a program of the module, 300-599 another
//         application, 600 and above a user command), the lock group (-1 for
//         none, the default, or 1 to 4), the help context and the two words at
//         positions 37-40 (not used by the menu).
//
// The compiled file is read back as the menu reads it before it is written:
// a sub-menu naming no group, a parent outside the menu, groups whose parents
// go round in a circle, or more than 15 groups or 25 items in a group are
// refused with a message. Errors go to standard error with exit status 2.
#include "platform/tools/kr-menu/menu_source.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int fail(const std::string& message) {
    std::cerr << "kr-menu: " << message << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: kr-menu SOURCE OUTPUT.MDF | kr-menu --list FILE.MDF");
    const std::string first = argv[1];
    const std::string second = argv[2];
    std::string input;
    if (first == "--list") {
        if (!readFile(second, input)) return fail("cannot read " + second);
        kr::menu::MenuDefinition menu;
        if (std::string error = kr::menu::ReadMenuDefinition(input, menu); !error.empty())
            return fail(second + ": " + error);
        std::cout << kr::tools::MenuSourceText(menu);
        return 0;
    }
    if (!readFile(first, input)) return fail("cannot read " + first);
    std::string bytes;
    if (std::string error = kr::tools::CompileMenuSource(input, bytes); !error.empty())
        return fail(first + ": " + error);
    // Written beside the target and renamed over it, so that a failed write
    // never leaves half a menu.
    const std::string partial = second + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(partial.c_str());
            return fail("cannot write " + second);
        }
    }
    if (std::rename(partial.c_str(), second.c_str()) != 0) {
        std::remove(partial.c_str());
        return fail("cannot write " + second);
    }
    return 0;
}
