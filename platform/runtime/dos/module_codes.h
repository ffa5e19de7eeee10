// The suite's module codes in the order of the drive-letter table of the
// communication area: three characters per entry (the code and a blank), the
// system manager first and this module at index 10.
#pragma once

#include <string_view>

namespace kr::rt {

inline constexpr std::string_view kModuleCodeList = "SX GL AR AP PR IC OE PO JC FA KR ";

// Modules listed above, and module places in the drive-letter table.
inline constexpr int kModuleCount = static_cast<int>(kModuleCodeList.size() / 3);
inline constexpr int kDriveTableModules = 14;

// Index of a file's module: the 1-based position of the name's first two
// characters (upper-cased) in the list, divided by 3; 0 when not listed.
int moduleIndexOf(std::string_view fileName);

// The code of module `index` ("KR" for 10), empty outside the list.
std::string_view moduleCodeAt(int index);

}  // namespace kr::rt
