// Blank-padded texts as the records and screens hold them: a field's text
// with its blanks cut off, and a text cut or blank-padded to a field's width.
// Only the blank (32) counts; tabs and other characters are kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kr::rt {

// The text without its leading and trailing blanks ("" for an all-blank text).
std::string trimBlanks(std::string_view text);

// The text without its trailing blanks.
std::string trimTrailingBlanks(std::string_view text);

// The first `width` characters of the text, blank-padded when it is shorter.
std::string blankPadded(std::string_view text, std::size_t width);

}  // namespace kr::rt
