// Fuzz target: menu sources as kr-menu compiles them. A source that compiles
// must give a menu definition file the menu reads.
#include "menu/definition/menu_definition.h"
#include "platform/tools/kr-menu/menu_source.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    std::string bytes;
    if (!kr::tools::CompileMenuSource(source, bytes).empty()) return 0;
    kr::menu::MenuDefinition menu;
    if (!kr::menu::ReadMenuDefinition(bytes, menu).empty()) std::abort();
    return 0;
}
