// The .tpl text form of a file definition (syntax in FORMAT.md).
#pragma once

#include <string>
#include <string_view>

#include "platform/recman/file_definition.h"

namespace kr::recman {

// Parses a template. False with "line N: reason" when the text is not a usable
// definition; `def` is left untouched then.
bool parseTemplate(std::string_view text, FileDefinition& def, std::string& error);

// One key in template form, e.g. "key 1 14/8/text 8/6/text duplicates modifiable".
std::string formatKeyLine(int keyNumber, const KeyDefinition& key);

// A whole template for the definition.
std::string formatTemplate(const FileDefinition& def);

}  // namespace kr::recman
