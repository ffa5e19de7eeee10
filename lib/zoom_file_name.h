// The name of the zoom definition file, kept in the communication area.
#pragma once

#include "platform/runtime/dos/comm_area.h"

#include <string>
#include <string_view>

namespace kr::lib {

// The 8 bytes at offset 224 of the area.
std::string GetZoomFileName(const rt::CommunicationArea& area);
// Writes `name` into those 8 bytes (cut or blank-padded).
void SetZoomFileName(rt::CommunicationArea& area, std::string_view name);

}  // namespace kr::lib
