// Fuzz target: sort command texts ("S(1,21,C,A) F(FE) R(60)").
#include "platform/sort/sort_command.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kr::sortpkg::parseSortCommand(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
