// The stored form of a key text typed into a key field.
//
// Maintenance, transaction entry and report selection all store and look up
// keys in this form, so a key typed in one program is found by the others:
//   - a text of digits only (blanks around them ignored) is right-aligned and
//     filled with zeros to the field's length: "12    " -> "000012";
//   - a blank text becomes all zeros: "      " -> "000000", which the callers
//     read as "no key given";
//   - any other text stays exactly as typed, blanks included: "AB    ".
// The field's length is the length of the text passed.
#pragma once

#include <string>
#include <string_view>

namespace kr::frame {

std::string NormaliseKey(std::string_view text);

// True when the text is made of "0" characters only (and is not empty): a key
// field in its stored form that holds no key.
bool IsZerosOnly(std::string_view text);

}  // namespace kr::frame
