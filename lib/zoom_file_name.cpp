// Zoom definition file name in the communication area.
#include "lib/zoom_file_name.h"

#include "platform/runtime/dos/comm_area_map.h"

namespace kr::lib {

std::string GetZoomFileName(const rt::CommunicationArea& area) {
    return area.read(rt::area::kZoomFileName, rt::area::kZoomFileNameLength);
}

void SetZoomFileName(rt::CommunicationArea& area, std::string_view name) {
    area.write(rt::area::kZoomFileName, rt::area::kZoomFileNameLength, name);
}

}  // namespace kr::lib
