// Fuzz target: key scripts of headless sessions.
#include "platform/runtime/screen/key_script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<kr::rt::ScriptStep> steps;
    std::string error;
    // The result and error text are ignored, so a refused script passes; the explicit size matters
    // because the input has no terminating zero.
    kr::rt::parseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size), steps, error);
    return 0;
}
