// Helpers of the layout tests: a record's bytes at 1-based positions.
#pragma once

#include <string>
#include <string_view>

namespace kr::records::test {

inline std::string at(const std::string& bytes, int position, int width) {
    return bytes.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(width));
}

// The bytes with positions from..to (1-based, inclusive) removed, to check that
// a setter touched nothing else.
inline std::string without(const std::string& bytes, int from, int to) {
    std::string out = bytes;
    out.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
    return out;
}

inline const std::string kMbfZero(8, '\0');

}  // namespace kr::records::test
