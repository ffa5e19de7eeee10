// The zoom definition file name lives in 8 bytes of the communication area.
#include "lib/zoom_file_name.h"

#include "platform/runtime/dos/comm_area_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace kr::lib {
namespace {

TEST(ZoomFileName, EightBytesAtOffset224) {
    const auto path = std::filesystem::temp_directory_path() / ("kr_zoom_" + std::to_string(::getpid()) + ".area");
    rt::CommunicationArea area;
    std::string error;
    ASSERT_TRUE(area.attach(path.string(), error)) << error;
    area.writeByte(rt::area::kZoomFileName + 8, 'X');  // the byte after the name

    SetZoomFileName(area, "KRZOOM");
    EXPECT_EQ(area.read(rt::area::kZoomFileName, 8), "KRZOOM  ");
    EXPECT_EQ(GetZoomFileName(area), "KRZOOM  ");
    SetZoomFileName(area, "LONGERNAME");
    EXPECT_EQ(GetZoomFileName(area), "LONGERNA");
    EXPECT_EQ(area.readByte(rt::area::kZoomFileName + 8), 'X') << "nothing past the 8 bytes";
    area.detach();
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace kr::lib
