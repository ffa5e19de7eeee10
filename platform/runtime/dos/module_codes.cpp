// Module index of a file name and module code of an index.
#include "platform/runtime/dos/module_codes.h"

#include <cctype>
#include <string>

namespace kr::rt {

int moduleIndexOf(std::string_view fileName) {
  if (fileName.size() < 2) return 0;
  std::string prefix;
  for (int i = 0; i < 2; ++i)
    prefix += static_cast<char>(std::toupper(static_cast<unsigned char>(fileName[i])));
  // Only whole entries match, so a prefix such as " G" finds nothing.
  for (int m = 0; m < kModuleCount; ++m)
    if (moduleCodeAt(m) == prefix) return m;
  return 0;
}

std::string_view moduleCodeAt(int index) {
  if (index < 0 || index >= kModuleCount) return {};
  return kModuleCodeList.substr(static_cast<size_t>(index) * 3, 2);
}

}  // namespace kr::rt
