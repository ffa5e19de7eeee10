// The one-line text form of a record used by kr-db dump and load: bytes
// 0x20-0x7E stand as themselves except backslash, written "\\"; every other
// byte is "\xHH".
#pragma once

#include <string>
#include <string_view>

namespace kr::tools {

std::string escapeRecord(std::string_view record);

// False with a reason when the line is not in that form.
bool unescapeRecord(std::string_view line, std::string& record, std::string& error);

}  // namespace kr::tools
