// The plain text menu source of kr-menu (its syntax is described at the top
// of kr_menu_main.cpp): parsed into a menu definition, and written back from
// one, so that a compiled file can be listed and compiled again.
#pragma once

#include "menu/definition/menu_definition.h"

#include <string>
#include <string_view>

namespace kr::tools {

// Empty result: `menu` holds the source's menu. Else "line N: ..." for the
// first line at fault.
std::string ParseMenuSource(std::string_view source, menu::MenuDefinition& menu);

// The source text of a menu (the defaults of each group as stored).
std::string MenuSourceText(const menu::MenuDefinition& menu);

// Source to file bytes, checked by reading them back as the menu does.
// Empty result: `bytes` holds the file.
std::string CompileMenuSource(std::string_view source, std::string& bytes);

}  // namespace kr::tools
