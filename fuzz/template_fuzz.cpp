// Fuzz target: record-manager file templates (.tpl), as kr-setup and kr-db
// create read them.
#include "platform/recman/template_format.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kr::recman::FileDefinition def;
    std::string error;
    kr::recman::parseTemplate(text, def, error);
    return 0;
}
