// Reads the sort command text into key fields and a record length.
#include "platform/sort/sort_command.h"

namespace kr::sortpkg {

namespace {

// Splits the items of a clause at commas; an empty item stays an empty item.
std::vector<std::string_view> splitItems(std::string_view body) {
  // An empty body yields one empty item, not none, and parseKeys relies on this to refuse "S()": 1
  // is not a multiple of 4.
  std::vector<std::string_view> items;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = body.find(',', start);
    if (comma == std::string_view::npos) {
      items.push_back(body.substr(start));
      return items;
    }
    items.push_back(body.substr(start, comma - start));
    start = comma + 1;
  }
}

// A positive decimal number of at most five digits.
std::optional<std::size_t> parseCount(std::string_view item) {
  // Five digits cap the value at 99999, so value cannot overflow. Leading zeros count as digits:
  // "060" is 60, but "000060" is refused.
  if (item.empty() || item.size() > 5) return std::nullopt;
  std::size_t value = 0;
  for (char c : item) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  if (value == 0) return std::nullopt;
  return value;
}

// Appends fields as it goes, so keys may be partly filled when this returns false;
// parseSortCommand then drops the whole command.
bool parseKeys(std::string_view body, std::vector<KeyField>& keys) {
  std::vector<std::string_view> items = splitItems(body);
  if (items.size() % 4 != 0) return false;
  for (std::size_t i = 0; i < items.size(); i += 4) {
    std::optional<std::size_t> start = parseCount(items[i]);
    std::optional<std::size_t> length = parseCount(items[i + 1]);
    if (!start || !length) return false;
    if (items[i + 2] != "C") return false;
    bool descending;
    if (items[i + 3] == "A") {
      descending = false;
    } else if (items[i + 3] == "D") {
      descending = true;
    } else {
      return false;
    }
    // Positions in the text count from 1, and parseCount refuses 0, so the subtraction cannot
    // wrap.
    keys.push_back(KeyField{*start - 1, *length, descending});
  }
  return true;
}

}  // namespace

// Walks the text clause by clause, with pos at the next unread character, and gives up at the
// first mismatch. The three flags catch repeated clauses inside the loop and missing ones after
// it.
std::optional<SortCommand> parseSortCommand(std::string_view text) {
  SortCommand command;
  bool haveKeys = false;
  bool haveFormat = false;
  bool haveLength = false;
  std::size_t pos = 0;
  while (true) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos == text.size()) break;
    // A clause: one letter, "(", its items, ")", then a blank or the end.
    if (pos + 1 >= text.size() || text[pos + 1] != '(') return std::nullopt;
    char letter = text[pos];
    std::size_t close = text.find(')', pos + 2);
    if (close == std::string_view::npos) return std::nullopt;
    if (close + 1 < text.size() && text[close + 1] != ' ') return std::nullopt;
    std::string_view body = text.substr(pos + 2, close - pos - 2);
    pos = close + 1;
    switch (letter) {
      case 'S':
        // The flag is tested first, so a second S clause adds nothing to keys.
        if (haveKeys || !parseKeys(body, command.keys)) return std::nullopt;
        haveKeys = true;
        break;
      case 'F':
        if (haveFormat || body != "FE") return std::nullopt;
        haveFormat = true;
        break;
      case 'R': {
        std::optional<std::size_t> length = parseCount(body);
        if (haveLength || !length || *length > kMaxRecordLength) return std::nullopt;
        command.recordLength = *length;
        haveLength = true;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  if (!haveKeys || !haveFormat || !haveLength) return std::nullopt;
  // Checked last because R may come before or after S. With 60-byte records, S(41,21,C,A) gives 40
  // + 21 = 61 and is refused, while S(60,1,C,A) gives 59 + 1 = 60 and fits.
  for (const KeyField& key : command.keys) {
    if (key.offset + key.length > command.recordLength) return std::nullopt;
  }
  return command;
}

}  // namespace kr::sortpkg
