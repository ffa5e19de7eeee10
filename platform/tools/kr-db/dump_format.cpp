// Escaping and unescaping records for kr-db dump and load.
#include "platform/tools/kr-db/dump_format.h"

namespace kr::tools {
namespace {

// Converts a record to one printable line and back. hexValue answers -1 for a character that is
// not a hex digit, which unescapeRecord uses to refuse an escape. Reading is wider than writing:
// capital digits and escapes of printable bytes are accepted too, so a line may change when read
// and written again, but a record does not.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string byteText(unsigned char c) {
  static const char* digits = "0123456789abcdef";
  return std::string("0x") + digits[c >> 4] + digits[c & 15];
}

}  // namespace

std::string escapeRecord(std::string_view record) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(record.size());
  // Unsigned bytes keep the digit index in 0 to 15: 0xE9 gives 14 and 9, written "e9".
  for (unsigned char c : record) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c <= 0x7E) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    }
  }
  return out;
}

// Builds the result in a local string, so record stays as it was when the line is refused.
bool unescapeRecord(std::string_view line, std::string& record, std::string& error) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\\') {
      if (i + 1 < line.size() && line[i + 1] == '\\') {
        out.push_back('\\');
        ++i;
        continue;
      }
      // Both digits must be inside the line. "\x0d" gives 0 * 16 + 13, and the loop's own step
      // passes the fourth character.
      if (i + 3 < line.size() && line[i + 1] == 'x' && hexValue(line[i + 2]) >= 0 && hexValue(line[i + 3]) >= 0) {
        out.push_back(static_cast<char>(hexValue(line[i + 2]) * 16 + hexValue(line[i + 3])));
        i += 3;
        continue;
      }
      error = "bad escape at column " + std::to_string(i + 1) + " (use \\\\ or \\xHH)";
      return false;
    }
    if (c < 0x20 || c > 0x7E) {
      error = "byte " + byteText(c) + " at column " + std::to_string(i + 1) + " must be written as \\xHH";
      return false;
    }
    out.push_back(static_cast<char>(c));
  }
  record = std::move(out);
  return true;
}

}  // namespace kr::tools
