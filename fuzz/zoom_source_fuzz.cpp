// Fuzz target: zoom sources (*.zoom) as kr-zoom reads them; the records of a
// sound source are written as kr-zoom writes them.
#include "lib/zoom_definition.h"
#include "platform/tools/kr-zoom/zoom_source.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kr::tools::ZoomSource source;
    if (!kr::tools::ParseZoomSource(text, "fuzz.zoom", source).empty()) return 0;
    std::string record;
    for (const auto& r : source.references) kr::lib::WriteZoomReference(r, record);
    for (const auto& d : source.definitions) kr::lib::WriteZoomDefinition(d, record);
    return 0;
}
