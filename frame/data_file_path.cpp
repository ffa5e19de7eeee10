// Directory rule of the file slots.
#include "frame/data_file_path.h"

#include <algorithm>
#include <cctype>

namespace kr::frame {
namespace {

// A file's first two characters, upper-cased, and the presence of a dot in its name together
// select the drive byte and the subdirectory.
std::string upperPrefix(std::string_view name) {
    std::string p(name.substr(0, 2));
    std::transform(p.begin(), p.end(), p.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return p;
}

}  // namespace

int ModuleIndexOf(const CommonBlock& block, std::string_view fileName) {
    const std::string prefix = upperPrefix(fileName);
    if (prefix.empty()) return 0;
    const auto at = block.ModuleCodeList.find(prefix);
    if (at == std::string::npos) return 0;
    // Codes stand three characters apart: "KR" found at offset 30 gives 31 / 3 = 10.
    return static_cast<int>((at + 1) / 3);
}

std::string ResolveDataFilePath(const CommonBlock& block, std::string_view fileName,
                                const AreaByteReader& areaByte) {
    const int dot = fileName.find('.') != std::string_view::npos ? 1 : 0;
    const int module = ModuleIndexOf(block, fileName);
    int sub = dot;
    // The prefix is compared because index 0 also covers unknown codes, which stay in
    // SubDirectory[1].
    if (dot == 1 && upperPrefix(fileName) == block.ModuleCodeList.substr(0, 2)) sub = 2;
    // Each module has two drive bytes, the second for dotted names: table offset 52, module 10 and
    // a dot read byte 73.
    const auto drive = static_cast<char>(areaByte(block.DriveTableOffset + 2 * module + dot));
    return std::string(1, drive) + ":" + block.DataDirectory + block.SubDirectory[static_cast<std::size_t>(sub)];
}

}  // namespace kr::frame
