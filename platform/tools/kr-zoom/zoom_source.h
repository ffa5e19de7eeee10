// The plain text zoom source of kr-zoom (its syntax is described at the top
// of kr_zoom_main.cpp): sources parsed into the records of a zoom definition
// file, and the file written through the record manager.
#pragma once

#include "lib/zoom_definition.h"

#include <string>
#include <string_view>
#include <vector>

namespace kr::tools {

// The statements of one or more sources.
struct ZoomSource {
    std::vector<lib::ZoomReference> references;
    std::vector<lib::ZoomDefinition> definitions;
};

// Adds the statements of one source. Empty result when it is sound, else
// "NAME line N: ..." for the first line at fault (NAME is `sourceName`).
std::string ParseZoomSource(std::string_view text, std::string_view sourceName, ZoomSource& into);

// The file's records, definitions first, each checked by reading it back as
// the zoom window reads it: names used twice, a reference to a definition
// no source gives, and a window off the screen are refused. Empty result:
// `records` holds them.
std::string ZoomFileRecords(const ZoomSource& source, std::vector<std::string>& records);

// Writes the records as the record-manager file at `hostPath`
// ("DIRECTORY/NAME.ZDF"): the file is created empty (or emptied) and filled
// in one transaction. Empty result, or the reason it failed.
std::string WriteZoomFile(std::string_view hostPath, const std::vector<std::string>& records);

}  // namespace kr::tools
