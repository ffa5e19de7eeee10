// Parsing of INI text into sections and entries, with line numbers.
#include "platform/runtime/dos/ini_file.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace kr::rt {
namespace {

// Reads INI text line by line into sections that hold their entries, and stops at the first
// malformed or repeated item with a message giving the source name and line. Kinds and keys are
// stored in lower case, while labels and values keep their case. Lookups ignore case for kinds,
// labels and keys, and the parser uses the same lookups to detect duplicates.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool sameText(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

bool isNameText(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

// Stored keys are lower case already, so only the key asked for is folded. The pointer goes into
// the entries vector and is valid only while that is unchanged.
const IniEntry* IniSection::find(std::string_view key) const {
  for (const auto& e : entries)
    if (e.key == lower(key)) return &e;
  return nullptr;
}

const IniSection* IniFile::find(std::string_view kind, std::string_view label) const {
  for (const auto& s : sections_)
    if (s.kind == lower(kind) && sameText(s.label, label)) return &s;
  return nullptr;
}

std::string IniFile::at(int line, std::string_view what) const {
  return sourceName_ + " line " + std::to_string(line) + ": " + std::string(what);
}

bool IniFile::parse(std::string_view text, std::string sourceName, IniFile& out, std::string& error) {
  IniFile file;
  file.sourceName_ = std::move(sourceName);
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    // Steps past the newline; a last line without one puts start beyond the size, which ends the
    // loop.
    start = end + 1;
    ++lineNumber;
    // A UTF-8 byte order mark can stand only at the start of the text; left in place, it would
    // become part of the first header or key.
    if (lineNumber == 1 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    // Trimming also removes the "\r" of Windows line ends.
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // This also refuses a lone "[", so the length minus 2 below cannot wrap around.
      if (line.back() != ']') {
        error = file.at(lineNumber, "a section header must end with \"]\"");
        return false;
      }
      const std::string_view inner = trim(line.substr(1, line.size() - 2));
      const auto blank = inner.find_first_of(" \t");
      IniSection section;
      section.kind = lower(inner.substr(0, blank));
      // For "[drive C]" the kind is "drive" and the label "C". A third word would stay in the
      // label and be refused below for its blank.
      section.label = blank == std::string_view::npos ? std::string() : std::string(trim(inner.substr(blank)));
      section.line = lineNumber;
      if (!isNameText(section.kind) || (!section.label.empty() && !isNameText(section.label))) {
        error = file.at(lineNumber, "a section header is \"[name]\" or \"[kind label]\" of letters, digits, \"_\", \"-\" and \".\"");
        return false;
      }
      if (const IniSection* earlier = file.find(section.kind, section.label)) {
        error = file.at(lineNumber, "section [" + std::string(inner) + "] was begun already on line " +
                                        std::to_string(earlier->line));
        return false;
      }
      file.sections_.push_back(std::move(section));
      continue;
    }
    // Only the first "=" divides the line, so "a = b=c" gives the value "b=c".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      error = file.at(lineNumber, "expected \"key = value\", a \"[section]\" header or a comment");
      return false;
    }
    const std::string_view key = trim(line.substr(0, eq));
    if (!isNameText(key)) {
      error = file.at(lineNumber, "a key is letters, digits, \"_\", \"-\" and \".\", before the \"=\"");
      return false;
    }
    if (file.sections_.empty()) {
      error = file.at(lineNumber, "key \"" + std::string(key) + "\" comes before any [section]");
      return false;
    }
    IniSection& section = file.sections_.back();
    // Keys must be unique only within their own section.
    if (const IniEntry* earlier = section.find(key)) {
      error = file.at(lineNumber, "key \"" + std::string(key) + "\" was given already on line " +
                                      std::to_string(earlier->line));
      return false;
    }
    // The value may be empty, and a ";" or "#" inside it is kept as text.
    section.entries.push_back({lower(key), std::string(trim(line.substr(eq + 1))), lineNumber});
  }
  // The result is handed over only after the whole text has parsed, so a failure leaves the
  // caller's object as it was.
  out = std::move(file);
  return true;
}

bool IniFile::load(const std::string& path, IniFile& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path, out, error);
}

}  // namespace kr::rt
