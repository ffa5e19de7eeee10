// Key codes: the Alt-key scan codes and the forms ReadKey and GetRawKey give.
#include "platform/runtime/screen/key_codes.h"

#include <cctype>
#include <cstring>

namespace kr::rt {

namespace {

// Letters in scan-code order of the three letter rows of the keyboard.
struct LetterRow {
    // Consecutive keys of a row have consecutive scan codes, so a letter's place in this string
    // plus firstScan is its code: "E" is at place 2 of the first row, 16 + 2 = 18. Reordering the
    // letters would change the codes.
    const char* letters;
    std::uint8_t firstScan;
};
constexpr LetterRow letterRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};

// Make codes of the keys of the top row: "1" is 2 ... "0" is 11, "-" 12, "=" 13.
constexpr const char* topRow = "1234567890-=";
// Added to a key's place in topRow when readKeyCode forms the Alt codes of digits, "-" and "=".
constexpr std::uint8_t topRowFirstScan = 2;

// Lists the codes one by one because the range has gaps: 74, 76 and 78 lie among them but must not
// get a ReadKey code.
bool isNavigationScan(std::uint8_t s) {
    switch (s) {
    case scan::Home: case scan::Up: case scan::PgUp: case scan::Left: case scan::Right:
    case scan::End: case scan::Down: case scan::PgDn: case scan::Ins: case scan::Del:
    case scan::CtrlLeft: case scan::CtrlRight: case scan::CtrlHome:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::optional<Key> altKey(char c) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a char above 127 can be.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const LetterRow& row : letterRows) {
        // strchr also finds the terminating zero of a string, so without the test for '\0' a zero
        // character would count as a key just past the row's end.
        if (const char* p = std::strchr(row.letters, upper); p != nullptr && upper != '\0') {
            return Key::scan(static_cast<std::uint8_t>(row.firstScan + (p - row.letters)));
        }
    }
    if (const char* p = std::strchr(topRow, c); p != nullptr && c != '\0') {
        return Key::scan(static_cast<std::uint8_t>(scan::AltDigit1 + (p - topRow)));
    }
    return std::nullopt;
}

std::optional<std::uint8_t> readKeyCode(Key k) {
    if (!k.extended) {
        // Codes from 128 up belong to the function and other extended keys in ReadKey's
        // single-byte form.
        if (k.code == 0 || k.code > 127) return std::nullopt;
        return k.code;
    }
    const std::uint8_t s = k.code;
    if (s >= 16 && s <= 50) return static_cast<std::uint8_t>(key::AltBase + s);
    if (s >= scan::AltDigit1 && s <= scan::AltEquals) {
        // Alt with a top-row key has a raw code of its own, 120 and up, so it is first turned back
        // into the key's place: Alt+3 is 122, place 2, giving 189 + 2 + 2 = 193.
        return static_cast<std::uint8_t>(key::AltBase + topRowFirstScan + (s - scan::AltDigit1));
    }
    if ((s >= scan::F1 && s <= scan::F10) || isNavigationScan(s)) {
        // One distance, 128 - 59 = 69, serves all these keys: Home 71 becomes 140 and Ctrl+Home
        // 119 becomes 188, just below AltBase.
        return static_cast<std::uint8_t>(s + (key::F1 - scan::F1));
    }
    return std::nullopt;
}

std::string rawKeyText(Key k) {
    if (!k.extended) return std::string(1, static_cast<char>(k.code));
    // The braces build a string of exactly two characters. Made from a C string, it would end at
    // the leading zero and come out empty.
    return std::string{'\0', static_cast<char>(k.code)};
}

std::string keyName(Key k) {
    if (!k.extended) {
        // These names must come before the Ctrl+letter rule below, which would otherwise call
        // Enter (13) "Ctrl+M" and Backspace (8) "Ctrl+H".
        switch (k.code) {
        case key::Enter: return "Enter";
        case key::Escape: return "Esc";
        case key::Backspace: return "Backspace";
        case key::Tab: return "Tab";
        default: break;
        }
        if (k.code >= 1 && k.code <= 26) return std::string("Ctrl+") + static_cast<char>('A' + k.code - 1);
        if (k.code == key::CtrlBackslash) return "Ctrl+\\";
        if (k.code == key::CtrlRightBracket) return "Ctrl+]";
        if (k.code >= 32 && k.code < 127) return std::string("'") + static_cast<char>(k.code) + "'";
        return "character " + std::to_string(k.code);
    }
    const std::uint8_t s = k.code;
    if (s >= scan::F1 && s <= scan::F10) return "F" + std::to_string(s - scan::F1 + 1);
    switch (s) {
    case scan::Home: return "Home";
    case scan::Up: return "Up";
    case scan::PgUp: return "PgUp";
    case scan::Left: return "Left";
    case scan::Right: return "Right";
    case scan::End: return "End";
    case scan::Down: return "Down";
    case scan::PgDn: return "PgDn";
    case scan::Ins: return "Ins";
    case scan::Del: return "Del";
    case scan::CtrlLeft: return "Ctrl+Left";
    case scan::CtrlRight: return "Ctrl+Right";
    case scan::CtrlHome: return "Ctrl+Home";
    default: break;
    }
    for (const LetterRow& row : letterRows) {
        const auto n = static_cast<int>(std::strlen(row.letters));
        // The upper bound is exclusive: the first row has 10 letters and covers 16 to 25, so 19
        // gives letter 3, "R".
        if (s >= row.firstScan && s < row.firstScan + n) {
            return std::string("Alt+") + row.letters[s - row.firstScan];
        }
    }
    if (s >= scan::AltDigit1 && s <= scan::AltEquals) return std::string("Alt+") + topRow[s - scan::AltDigit1];
    return "scan code " + std::to_string(s);
}

}  // namespace kr::rt
