// Alt with a letter or digit turned into the plain character, for the
// pick-list's prefix search.
#pragma once

#include <optional>
#include <string_view>

namespace kr::lib {

// TranslateAltKey: `key` as GetRawKey returns it. A two-character key whose
// scan code (second character) is that of Alt with a letter or digit gives the
// upper-case letter or the digit; any other key gives nothing.
std::optional<char> TranslateAltKey(std::string_view key);

}  // namespace kr::lib
