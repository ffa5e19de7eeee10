// Fuzz target: the installation settings (kr.conf): the INI reader and the
// schema checks over it.
#include "platform/runtime/dos/installation_settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kr::rt::InstallationSettings settings;
    std::string error;
    kr::rt::InstallationSettings::parse(text, "kr.conf", "/nonexistent-kr-home", settings, error);
    return 0;
}
