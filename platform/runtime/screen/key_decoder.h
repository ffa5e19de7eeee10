// Bytes from a terminal to keys: the escape sequences of xterm, rxvt and the
// linux console (and of tmux and screen, which send xterm's), Esc followed by
// a letter or digit as Alt, Backspace as either 127 or 8, and UTF-8 typed
// characters as their CP437 bytes.
#pragma once

#include "platform/runtime/screen/key_codes.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace kr::rt {

struct DecodedKey {
    // Bytes taken from the front of the input; 0 when they are only the
    // beginning of a sequence and more may follow.
    std::size_t consumed = 0;
    // The key they make; nothing for bytes that make no key of the system
    // (a sequence of a key it does not use, a character CP437 lacks).
    std::optional<Key> key;
};

// Decodes the first key of `bytes` (not empty). With `final` set no more bytes
// are coming soon (the Esc timeout passed): a lone Esc is the Esc key and an
// unfinished sequence is taken as Esc followed by its other bytes.
DecodedKey decodeKey(std::string_view bytes, bool final);

}  // namespace kr::rt
