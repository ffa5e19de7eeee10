// Fuzz target: compiled menu definition files (KRMENU.MDF), as the menu reads
// them at every start.
#include "menu/definition/menu_definition.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kr::menu::MenuDefinition menu;
    kr::menu::ReadMenuDefinition(bytes, menu);
    return 0;
}
