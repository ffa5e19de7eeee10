// A plain INI reader: "[section]" or "[kind label]" headers, "key = value"
// lines, comment lines beginning with ";" or "#", blank lines. Section and key
// names compare without regard to case; values keep their case and lose the
// blanks around them. A malformed line, a key outside a section, a key given
// twice in a section or a section given twice is an error naming the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kr::rt {

struct IniEntry {
  std::string key;  // lower case
  std::string value;
  int line = 0;
};

struct IniSection {
  std::string kind;   // lower case: "station" of "[station S1]"
  std::string label;  // as written: "S1"; empty for "[drives]"
  int line = 0;
  std::vector<IniEntry> entries;

  const IniEntry* find(std::string_view key) const;
};

class IniFile {
 public:
  // sourceName names the file in messages ("/home/kr/kr.conf line 7: ...").
  static bool parse(std::string_view text, std::string sourceName, IniFile& out, std::string& error);
  static bool load(const std::string& path, IniFile& out, std::string& error);

  const std::string& sourceName() const { return sourceName_; }
  const std::vector<IniSection>& sections() const { return sections_; }
  // The section of that kind and label (label compared without case).
  const IniSection* find(std::string_view kind, std::string_view label = {}) const;
  // "<source> line N: <what>", for messages about the file's contents.
  std::string at(int line, std::string_view what) const;

 private:
  std::string sourceName_;
  std::vector<IniSection> sections_;
};

}  // namespace kr::rt
