// Terminal byte sequences to keys.
#include "platform/runtime/screen/key_decoder.h"

#include "platform/runtime/screen/cp437.h"

#include <array>

namespace kr::rt {

namespace {

struct Sequence {
    std::string_view bytes;
    Key key;
};

constexpr Key ext(std::uint8_t s) { return Key{true, s}; }

// Every sequence starts with Esc; the table leaves it out.
constexpr std::array<Sequence, 48> sequences = {{
    // cursor keys, normal and application mode (all terminals)
    {"[A", ext(scan::Up)}, {"[B", ext(scan::Down)}, {"[C", ext(scan::Right)}, {"[D", ext(scan::Left)},
    {"OA", ext(scan::Up)}, {"OB", ext(scan::Down)}, {"OC", ext(scan::Right)}, {"OD", ext(scan::Left)},
    // Home and End: xterm, application mode, tmux/screen and linux console, rxvt
    {"[H", ext(scan::Home)}, {"[F", ext(scan::End)}, {"OH", ext(scan::Home)}, {"OF", ext(scan::End)},
    {"[1~", ext(scan::Home)}, {"[4~", ext(scan::End)}, {"[7~", ext(scan::Home)}, {"[8~", ext(scan::End)},
    // editing keypad
    {"[2~", ext(scan::Ins)}, {"[3~", ext(scan::Del)}, {"[5~", ext(scan::PgUp)}, {"[6~", ext(scan::PgDn)},
    // Ctrl+Left, Ctrl+Right, Ctrl+Home: xterm, rxvt
    {"[1;5D", ext(scan::CtrlLeft)}, {"[1;5C", ext(scan::CtrlRight)}, {"[1;5H", ext(scan::CtrlHome)},
    {"Od", ext(scan::CtrlLeft)}, {"Oc", ext(scan::CtrlRight)}, {"[7^", ext(scan::CtrlHome)},
    // F1-F4: xterm, rxvt, linux console; F5 of the linux console
    {"OP", ext(scan::F1)}, {"OQ", ext(scan::F1 + 1)}, {"OR", ext(scan::F1 + 2)}, {"OS", ext(scan::F1 + 3)},
    {"[11~", ext(scan::F1)}, {"[12~", ext(scan::F1 + 1)}, {"[13~", ext(scan::F1 + 2)}, {"[14~", ext(scan::F1 + 3)},
    {"[[A", ext(scan::F1)}, {"[[B", ext(scan::F1 + 1)}, {"[[C", ext(scan::F1 + 2)}, {"[[D", ext(scan::F1 + 3)},
    {"[[E", ext(scan::F1 + 4)},
    // F5-F10 (all terminals)
    {"[15~", ext(scan::F1 + 4)}, {"[17~", ext(scan::F1 + 5)}, {"[18~", ext(scan::F1 + 6)},
    {"[19~", ext(scan::F1 + 7)}, {"[20~", ext(scan::F1 + 8)}, {"[21~", ext(scan::F1 + 9)},
    // keypad Enter in application mode
    {"OM", Key{false, key::Enter}},
    // Ctrl+Left, Ctrl+Right of older xterms
    {"[5D", ext(scan::CtrlLeft)}, {"[5C", ext(scan::CtrlRight)},
}};

constexpr char Esc = '\x1b';

// The length of a control sequence "Esc [ parameters final" or "Esc O x",
// 0 while it is unfinished.
std::size_t controlSequenceLength(std::string_view bytes) {
    if (bytes.size() < 3) return 0;
    if (bytes[1] == 'O') return 3;
    std::size_t i = 2;
    if (bytes[i] == '[') ++i;  // the linux console's "Esc [ [ x"
    for (; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x40 && c <= 0x7E) return i + 1;
        if (c == '^' || c == '$') return i + 1;
        if (c < 0x20 || c > 0x7E) return i;  // broken off: stop before the stray byte
    }
    return 0;
}

DecodedKey decodeEscape(std::string_view bytes, bool final) {
    const std::string_view rest = bytes.substr(1);
    if (rest.empty()) {
        if (final) return {1, Key::character(key::Escape)};
        return {0, std::nullopt};
    }
    for (const Sequence& s : sequences) {
        // No sequence of the table is the beginning of another one.
        if (rest.substr(0, s.bytes.size()) == s.bytes) return {1 + s.bytes.size(), s.key};
    }
    if (rest[0] == '[' || rest[0] == 'O') {
        const std::size_t length = controlSequenceLength(bytes);
        if (length > 0) return {length, std::nullopt};  // a key the system does not use
        if (!final) return {0, std::nullopt};
        if (rest.size() == 1 && rest[0] == 'O') return {2, altKey('O')};  // Alt+O alone
        return {1, Key::character(key::Escape)};
    }
    if (rest[0] == Esc) return {1, Key::character(key::Escape)};
    if (auto alt = altKey(rest[0])) return {2, alt};
    // Esc and then some other character: the Esc key alone, the character next.
    return {1, Key::character(key::Escape)};
}

}  // namespace

DecodedKey decodeKey(std::string_view bytes, bool final) {
    if (bytes.empty()) return {0, std::nullopt};
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == static_cast<unsigned char>(Esc)) return decodeEscape(bytes, final);
    if (first == 127 || first == key::Backspace) return {1, Key::character(key::Backspace)};
    if (first == 0) return {1, std::nullopt};
    if (first < 0x80) return {1, Key::character(first)};
    char32_t c = 0;
    const int length = cp437::decodeUtf8(bytes, c);
    if (length == 0) {
        if (!final) return {0, std::nullopt};
        return {bytes.size(), std::nullopt};
    }
    if (length < 0) return {1, std::nullopt};
    const auto byte = cp437::fromUnicode(c);
    if (!byte) return {static_cast<std::size_t>(length), std::nullopt};
    return {static_cast<std::size_t>(length), Key::character(*byte)};
}

}  // namespace kr::rt
