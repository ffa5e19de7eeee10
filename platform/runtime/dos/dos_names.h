// DOS file names: the 8.3 rule, upper case, a lone trailing "." meaning no
// extension, device names, and the "*" / "?" patterns of file deletion.
#pragma once

#include <string>
#include <string_view>

namespace kr::rt {

// The canonical form of one path part: upper case, "NAME." becomes "NAME".
// Empty when the part is not a DOS 8.3 name (1-8 name characters, at most one
// ".", 0-3 extension characters, letters, digits and !#$%&'()-@^_`{}~ only).
std::string canonicalDosName(std::string_view part);

// A device name such as "LPT1" or "PRN" (upper case, no ":").
bool isDeviceName(std::string_view canonicalName);

// Whether a canonical name matches a pattern such as "*.TMP" or "KR??.OUT".
// An empty string means the pattern itself is not a valid DOS pattern; see
// canonicalDosPattern.
std::string canonicalDosPattern(std::string_view part);
bool matchesDosPattern(std::string_view canonicalName, std::string_view canonicalPattern);

}  // namespace kr::rt
