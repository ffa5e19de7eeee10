// The system's key codes and the two forms in which the key readers hand a key
// back: ReadKey's one character per key (F1-F10 128-137, Home 140, ...,
// Alt+key 189 + the key's scan code) and GetRawKey's text, where an extended
// key is a zero character followed by its scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kr::rt {

// One key as the keyboard gave it: a character (CP437 code 1-255, control
// codes included: Enter 13, Esc 27, Backspace 8, Ctrl+Q 17, Ctrl+\ 28,
// Ctrl+] 29) or an extended key named by its scan code.
struct Key {
    bool extended = false;
    std::uint8_t code = 0;

    static Key character(std::uint8_t c) { return Key{false, c}; }
    static Key scan(std::uint8_t s) { return Key{true, s}; }
    bool operator==(const Key&) const = default;
};

// Codes of the key reader ReadKey (one character per key).
namespace key {
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t CtrlQ = 17;
inline constexpr std::uint8_t Escape = 27;
inline constexpr std::uint8_t CtrlBackslash = 28;
inline constexpr std::uint8_t CtrlRightBracket = 29;
inline constexpr std::uint8_t F1 = 128;  // F1..F10 = 128..137
inline constexpr std::uint8_t F10 = 137;
inline constexpr std::uint8_t Home = 140;
inline constexpr std::uint8_t Up = 141;
inline constexpr std::uint8_t PgUp = 142;
inline constexpr std::uint8_t Left = 144;
inline constexpr std::uint8_t Right = 146;
inline constexpr std::uint8_t End = 148;
inline constexpr std::uint8_t Down = 149;
inline constexpr std::uint8_t PgDn = 150;
inline constexpr std::uint8_t Ins = 151;
inline constexpr std::uint8_t Del = 152;
inline constexpr std::uint8_t CtrlLeft = 184;
inline constexpr std::uint8_t CtrlRight = 185;
inline constexpr std::uint8_t CtrlHome = 188;
inline constexpr std::uint8_t AltBase = 189;  // Alt+key = 189 + the key's scan code
}  // namespace key

// Scan codes of the extended keys (GetRawKey's second character).
namespace scan {
inline constexpr std::uint8_t F1 = 59;  // F1..F10 = 59..68
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PgUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PgDn = 81;
inline constexpr std::uint8_t Ins = 82;
inline constexpr std::uint8_t Del = 83;
inline constexpr std::uint8_t CtrlLeft = 115;
inline constexpr std::uint8_t CtrlRight = 116;
inline constexpr std::uint8_t CtrlHome = 119;
inline constexpr std::uint8_t AltDigit1 = 120;  // Alt+1..Alt+9, Alt+0 = 120..129
inline constexpr std::uint8_t AltMinus = 130;
inline constexpr std::uint8_t AltEquals = 131;
}  // namespace scan

// The raw key of Alt with a letter (either case), a digit, "-" or "=": the
// zero character's scan code (Alt+Q 16 ... Alt+M 50, Alt+1 120 ... Alt+0 129,
// Alt+- 130, Alt+= 131). Nothing for any other character.
std::optional<Key> altKey(char c);

// The key as ReadKey returns it: one character. Nothing for a key that has no
// code of its own there (a typed character above 127, which would read as a
// function key, and extended keys the system does not use).
// Alt+letter gives 189 + its scan code (Alt+Q 205 ... Alt+M 239); Alt+digit,
// Alt+- and Alt+= give 189 + the scan code of their key on the keyboard's top
// row (Alt+1 191 ... Alt+0 200, Alt+- 201, Alt+= 202).
std::optional<std::uint8_t> readKeyCode(Key k);

// The key as GetRawKey returns it: one character, or a zero character and the
// scan code.
std::string rawKeyText(Key k);

// A readable name for messages and tests: "Enter", "F1", "Alt+X", "'a'", ...
std::string keyName(Key k);

}  // namespace kr::rt
