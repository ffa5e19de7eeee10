// The 8.3 name rule, device names and wildcard matching.
#include "platform/runtime/dos/dos_names.h"

#include <array>
#include <cctype>

namespace kr::rt {
namespace {

// Reduces names and patterns to one canonical upper-case form, then compares them as fixed fields
// of 8 + 3 characters. Matching expects both sides to be canonical already, because it does not
// fold case or check characters itself. An empty result means refusal.
bool isNameChar(char c, bool allowWildcards) {
  const unsigned char u = static_cast<unsigned char>(c);
  // The limit of 128 keeps out accented letters that some locales count as alphanumeric.
  if (std::isalnum(u) && u < 128) return true;
  if (allowWildcards && (c == '*' || c == '?')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

std::string canonical(std::string_view part, bool allowWildcards) {
  if (!part.empty() && part.back() == '.') part.remove_suffix(1);  // "SXSEC." = "SXSEC"
  const auto dot = part.find('.');
  std::string_view name = part.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : part.substr(dot + 1);
  if (name.empty() || name.size() > 8 || ext.size() > 3) return {};
  // A dot is still present after one trailing dot was dropped, so an empty extension here is an
  // error.
  if (dot != std::string_view::npos && ext.empty()) return {};  // "A.." and the like
  std::string out;
  for (char c : name) {
    if (!isNameChar(c, allowWildcards)) return {};
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (!ext.empty()) {
    out += '.';
    for (char c : ext) {
      if (!isNameChar(c, allowWildcards)) return {};
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

// The name padded to 8 + 3 characters; a pattern's "*" becomes "?" to the end
// of its field.
std::array<char, 11> fields(std::string_view name) {
  // Blanks stand for absent characters, so names of different lengths compare position by
  // position.
  std::array<char, 11> f;
  f.fill(' ');
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  auto fill = [&f](std::string_view part, size_t at, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        for (size_t j = i; j < width; ++j) f[at + j] = '?';
        return;
      }
      f[at + i] = part[i];
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return f;
}

}  // namespace

std::string canonicalDosName(std::string_view part) { return canonical(part, false); }

std::string canonicalDosPattern(std::string_view part) { return canonical(part, true); }

bool isDeviceName(std::string_view n) {
  if (n == "PRN" || n == "AUX" || n == "NUL" || n == "CON") return true;
  return n.size() == 4 && (n.substr(0, 3) == "LPT" || n.substr(0, 3) == "COM") && n[3] >= '1' &&
         n[3] <= '9';
}

bool matchesDosPattern(std::string_view canonicalName, std::string_view canonicalPattern) {
  const auto name = fields(canonicalName);
  const auto pattern = fields(canonicalPattern);
  // A blank in the pattern matches only a blank, so "*" alone rejects names with an extension.
  for (size_t i = 0; i < name.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

}  // namespace kr::rt
