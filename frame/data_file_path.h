// The frame's directory rule for files opened by slot: from the file name
// alone, the drive (from the communication area's drive table) and the
// directory (company, work or user directory under the data directory).
#pragma once

#include "frame/common_block.h"

#include <functional>
#include <string>
#include <string_view>

namespace kr::frame {

// Reads byte n of the communication area.
using AreaByteReader = std::function<unsigned char(int offset)>;

// Index of a file's module in the drive table: the position (from 1) of the
// name's first two characters in ModuleCodeList, divided by 3; 0 when absent.
int ModuleIndexOf(const CommonBlock& block, std::string_view fileName);

// Drive and directory of `fileName`, e.g. "D:\VELT\CO1" for KRRECON.
std::string ResolveDataFilePath(const CommonBlock& block, std::string_view fileName,
                                const AreaByteReader& areaByte);

}  // namespace kr::frame
