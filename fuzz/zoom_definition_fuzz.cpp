// Fuzz target: records of the zoom definition file, as the zoom window reads
// them: a reference record, a definition record and a field list, and the
// line a read field list builds from a record.
#include "lib/zoom_definition.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    kr::lib::ZoomReference reference;
    kr::lib::ReadZoomReference(record, reference);
    kr::lib::ZoomDefinition definition;
    if (kr::lib::ReadZoomDefinition(record, definition).empty()) kr::lib::CheckZoomGeometry(definition.geometry);
    kr::lib::ZoomFieldList fields;
    if (kr::lib::ReadZoomFieldList(record, fields).empty())
        kr::lib::BuildZoomLine(fields, record, record.substr(0, record.size() < 4 ? record.size() : 4));
    return 0;
}
