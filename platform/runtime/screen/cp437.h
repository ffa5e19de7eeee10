// Code page 437, the character set of the screen cells, and Unicode: the
// glyph every byte shows on the terminal and in the screen log, the byte a
// typed Unicode character stands for, and the UTF-8 helpers around them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kr::rt::cp437 {

// The glyph of a CP437 byte: control codes 1-31 and 127 show their graphic
// characters (16 "►", 17 "◄", 24 "↑", ...); 0 shows as a blank.
char32_t toUnicode(std::uint8_t byte);

// The CP437 byte of a typed character: printable ASCII and the characters of
// bytes 128-255. Nothing for the graphic characters of the control codes (a
// typed "☺" must not become Ctrl+A) and for characters CP437 lacks.
std::optional<std::uint8_t> fromUnicode(char32_t c);

// CP437 bytes as UTF-8 text.
std::string toUtf8(std::string_view bytes);

// One Unicode character as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Decodes one UTF-8 character at the start of `bytes`: the number of bytes it
// takes, 0 when `bytes` holds only the beginning of one, and -1 for a byte
// that cannot start or continue one (taken as one byte, decoded as U+FFFD).
int decodeUtf8(std::string_view bytes, char32_t& c);

}  // namespace kr::rt::cp437
