// Parsing and writing the .tpl text form of file definitions.
#include "platform/recman/template_format.h"

#include <charconv>
#include <vector>

namespace kr::recman {
namespace {

// Converts between file definitions and their line-based text. Reading cuts each line into words,
// lets the first word choose between the record length and a key, and builds a local definition
// that reaches the caller only after checkDefinition has passed the whole. Writing emits the same
// words in the order the reader demands, so the two directions must be changed together. The words
// are views into the caller's text and are copied only into messages.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word must be digits, with an optional minus: "12x" fails because parsing stops before
// the end. Six characters at most always fit an int. Negative values get through, so this is no
// range check, and `out` may have been changed even when the answer is false.
bool number(std::string_view w, int& out) {
  if (w.empty() || w.size() > 6) return false;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size();
}

bool segment(std::string_view w, Segment& seg) {
  const std::size_t a = w.find('/');
  if (a == std::string_view::npos) return false;
  // For "14/8/text" the slashes are at 2 and 4, giving position 14, length 8 and type "text". A
  // third slash would stay in the type word and be refused there.
  const std::size_t b = w.find('/', a + 1);
  if (b == std::string_view::npos) return false;
  if (!number(w.substr(0, a), seg.position) || !number(w.substr(a + 1, b - a - 1), seg.length))
    return false;
  const std::string_view type = w.substr(b + 1);
  if (type == "text") {
    seg.type = SegmentType::kText;
  } else if (type == "int16") {
    seg.type = SegmentType::kInt16;
  } else {
    return false;
  }
  return true;
}

bool parseKey(const std::vector<std::string_view>& w, int expected, KeyDefinition& key,
              std::string& why) {
  int n = -1;
  // Keys must be numbered from 0 without gaps, in file order: `expected` is the count of keys read
  // so far.
  if (w.size() < 2 || !number(w[1], n) || n != expected) {
    why = "expected \"key " + std::to_string(expected) + "\"";
    return false;
  }
  int dupWords = 0, modWords = 0;
  for (std::size_t i = 2; i < w.size(); ++i) {
    if (w[i] == "duplicates" || w[i] == "unique") {
      key.duplicates = w[i] == "duplicates";
      ++dupWords;
    } else if (w[i] == "modifiable" || w[i] == "fixed") {
      key.modifiable = w[i] == "modifiable";
      ++modWords;
    } else {
      Segment seg;
      // Segments come first: once a duplicates or modifiable word has been seen, a further segment
      // is an error. Those two words may stand in either order.
      if (dupWords || modWords || !segment(w[i], seg)) {
        why = "bad segment \"" + std::string(w[i]) + "\" (position/length/text or int16)";
        return false;
      }
      key.segments.push_back(seg);
    }
  }
  if (key.segments.empty()) {
    why = "a key needs at least one segment";
    return false;
  }
  // Counting catches repeats as well as omissions: "unique unique fixed" gives 2 and 1 and is
  // refused.
  if (dupWords != 1 || modWords != 1) {
    why = "a key needs one of duplicates/unique and one of modifiable/fixed";
    return false;
  }
  return true;
}

}  // namespace

bool parseTemplate(std::string_view text, FileDefinition& def, std::string& error) {
  FileDefinition d;
  bool haveLength = false;
  int lineNo = 0;
  std::size_t at = 0;
  // The test is <= so that empty text and the empty piece after a final newline still count as a
  // line. For "record 10\n", 10 bytes long, `at` goes 0, 10, 11 and the loop ends.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::vector<std::string_view> w = words(line);
    if (w.empty()) continue;
    std::string why;
    if (w[0] == "record") {
      if (haveLength) {
        why = "record length given twice";
      } else if (w.size() != 2 || !number(w[1], d.recordLength)) {
        why = "expected \"record LENGTH\"";
      }
      haveLength = true;
    } else if (w[0] == "key") {
      KeyDefinition key;
      if (parseKey(w, static_cast<int>(d.keys.size()), key, why)) d.keys.push_back(key);
    } else {
      why = "unknown word \"" + std::string(w[0]) + "\"";
    }
    if (!why.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
  }
  if (!haveLength) {
    error = "no record length";
    return false;
  }
  // This looks at the definition as a whole, so its message carries no line number. On success it
  // leaves `error` empty.
  error = checkDefinition(d);
  if (!error.empty()) return false;
  def = std::move(d);
  return true;
}

std::string formatKeyLine(int keyNumber, const KeyDefinition& key) {
  std::string out = "key " + std::to_string(keyNumber);
  for (const Segment& s : key.segments) {
    out += ' ' + std::to_string(s.position) + '/' + std::to_string(s.length) + '/' +
           (s.type == SegmentType::kInt16 ? "int16" : "text");
  }
  out += key.duplicates ? " duplicates" : " unique";
  out += key.modifiable ? " modifiable" : " fixed";
  return out;
}

std::string formatTemplate(const FileDefinition& def) {
  std::string out = "record " + std::to_string(def.recordLength) + "\n";
  for (std::size_t k = 0; k < def.keys.size(); ++k)
    out += formatKeyLine(static_cast<int>(k), def.keys[k]) + "\n";
  return out;
}

}  // namespace kr::recman
