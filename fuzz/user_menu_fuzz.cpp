// Fuzz target: the user menu file (KRMENU.) and text files read by its field
// rule.
#include "menu/definition/user_menu.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kr::menu::UserMenu menu = kr::menu::ReadUserMenu(kr::menu::TextFileFields(text));
    kr::menu::UserMenuGroupName(menu.title);
    kr::menu::UserMenuField(text);
    return 0;
}
