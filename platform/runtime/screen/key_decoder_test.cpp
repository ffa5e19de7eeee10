// Terminal byte sequences of xterm, rxvt and the linux console to the system's keys.
#include "platform/runtime/screen/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kr::rt {
namespace {

// Feeds byte strings straight to decodeKey and checks both halves of its answer: how many bytes
// were taken and which key, if any, they make. No terminal or clock is needed, since the second
// argument plays the timeout: false while more bytes may follow, true once it has passed. The
// table of complete sequences comes first, then unfinished ones, Esc before another key, and input
// that makes no key.
struct Case {
    // Only a label for failure messages; decodeKey is not told which terminal sent the bytes, so
    // one table has to serve them all.
    const char* terminal;
    std::string bytes;
    Key key;
};

Key ch(std::uint8_t c) { return Key::character(c); }
// Takes an int because a sum such as scan::F1 + 1 is promoted to int; the cast brings it back to
// the one byte a Key holds.
Key ex(int s) { return Key::scan(static_cast<std::uint8_t>(s)); }

TEST(KeyDecoder, SequencesOfEachTerminalGiveTheSystemsKeys) {
    // The literal for Alt+1 is split in two because a \x escape takes in every hex digit after it,
    // so "1" would become part of the escape. The last two rows are UTF-8 characters that must
    // arrive as one CP437 byte.
    const std::vector<Case> cases = {
        {"xterm", "\x1bOP", ex(scan::F1)},        {"xterm", "\x1bOQ", ex(scan::F1 + 1)},
        {"xterm", "\x1bOR", ex(scan::F1 + 2)},    {"xterm", "\x1bOS", ex(scan::F1 + 3)},
        {"xterm", "\x1b[15~", ex(scan::F1 + 4)},  {"xterm", "\x1b[17~", ex(scan::F1 + 5)},
        {"xterm", "\x1b[18~", ex(scan::F1 + 6)},  {"xterm", "\x1b[19~", ex(scan::F1 + 7)},
        {"xterm", "\x1b[20~", ex(scan::F1 + 8)},  {"xterm", "\x1b[21~", ex(scan::F10)},
        {"xterm", "\x1b[A", ex(scan::Up)},        {"xterm", "\x1b[B", ex(scan::Down)},
        {"xterm", "\x1b[C", ex(scan::Right)},     {"xterm", "\x1b[D", ex(scan::Left)},
        {"xterm app", "\x1bOA", ex(scan::Up)},    {"xterm app", "\x1bOD", ex(scan::Left)},
        {"xterm", "\x1b[H", ex(scan::Home)},      {"xterm", "\x1b[F", ex(scan::End)},
        {"xterm app", "\x1bOH", ex(scan::Home)},  {"xterm app", "\x1bOF", ex(scan::End)},
        {"xterm", "\x1b[2~", ex(scan::Ins)},      {"xterm", "\x1b[3~", ex(scan::Del)},
        {"xterm", "\x1b[5~", ex(scan::PgUp)},     {"xterm", "\x1b[6~", ex(scan::PgDn)},
        {"xterm", "\x1b[1;5D", ex(scan::CtrlLeft)}, {"xterm", "\x1b[1;5C", ex(scan::CtrlRight)},
        {"xterm", "\x1b[1;5H", ex(scan::CtrlHome)},
        {"rxvt", "\x1b[11~", ex(scan::F1)},       {"rxvt", "\x1b[14~", ex(scan::F1 + 3)},
        {"rxvt", "\x1b[7~", ex(scan::Home)},      {"rxvt", "\x1b[8~", ex(scan::End)},
        {"rxvt", "\x1bOd", ex(scan::CtrlLeft)},   {"rxvt", "\x1bOc", ex(scan::CtrlRight)},
        {"rxvt", "\x1b[7^", ex(scan::CtrlHome)},
        {"linux", "\x1b[[A", ex(scan::F1)},       {"linux", "\x1b[[E", ex(scan::F1 + 4)},
        {"linux", "\x1b[1~", ex(scan::Home)},     {"linux", "\x1b[4~", ex(scan::End)},
        {"any", "\x1bq", ex(16)},                 {"any", "\x1bM", ex(50)},
        {"any", "\x1b" "1", ex(scan::AltDigit1)},  {"any", "\x1b-", ex(scan::AltMinus)},
        {"any", "\r", ch(key::Enter)},            {"any", "\x7f", ch(key::Backspace)},
        {"any", "\x08", ch(key::Backspace)},      {"any", "\x11", ch(key::CtrlQ)},
        {"any", "\x1c", ch(key::CtrlBackslash)},  {"any", "\x1d", ch(key::CtrlRightBracket)},
        {"any", "a", ch('a')},                    {"utf-8", "\xc3\xa9", ch(130)},
        {"utf-8", "\xe2\x95\x94", ch(201)},
    };
    for (const Case& c : cases) {
        // With false here, a complete sequence has to be recognised at once, without waiting for
        // the timeout.
        const DecodedKey d = decodeKey(c.bytes, false);
        // A smaller count would leave the tail of the sequence in the input, to be read as typed
        // characters.
        EXPECT_EQ(d.consumed, c.bytes.size()) << c.terminal << " " << keyName(c.key);
        ASSERT_TRUE(d.key.has_value()) << c.terminal << " " << keyName(c.key);
        EXPECT_EQ(*d.key, c.key) << c.terminal << " wanted " << keyName(c.key) << ", got " << keyName(*d.key);
    }
}

TEST(KeyDecoder, EscWaitsForTheRestOfASequenceUntilTheTimeout) {
    // Each of these can still grow into something longer: "[1;5" has no final letter yet, and 0xC3
    // is the first byte of a two-byte UTF-8 character. A count of 0 tells the caller to keep the
    // bytes and ask again with more.
    for (const std::string prefix : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;5", "\x1bO", "\xc3"}) {
        EXPECT_EQ(decodeKey(prefix, false).consumed, 0u) << prefix.size();
    }
    // The same single byte as the first prefix above; only the final flag turns it from a wait
    // into a key.
    const DecodedKey lone = decodeKey("\x1b", true);
    EXPECT_EQ(lone.consumed, 1u);
    EXPECT_EQ(lone.key, ch(key::Escape));
    // Esc then "[" with nothing after it: the Esc key, the bracket read next.
    const DecodedKey broken = decodeKey("\x1b[", true);
    EXPECT_EQ(broken.consumed, 1u);
    EXPECT_EQ(broken.key, ch(key::Escape));
    // Alt+O alone is not the start of a sequence once the timeout has passed.
    EXPECT_EQ(decodeKey("\x1bO", true).key, ex(24));
}

TEST(KeyDecoder, EscFollowedByEscOrAnotherKeyIsTheEscKeyFirst) {
    // Only the first Esc is taken, even though more bytes may follow; the remaining "Esc [ A" is
    // then whole and decodes as Up on the next call.
    EXPECT_EQ(decodeKey("\x1b\x1b[A", false).consumed, 1u);
    EXPECT_EQ(decodeKey("\x1b\x1b[A", false).key, ch(key::Escape));
    // Enter has no Alt form in altKey, so Esc stands alone and the Enter stays in the input as the
    // next key.
    EXPECT_EQ(decodeKey("\x1b\r", false).key, ch(key::Escape));
    EXPECT_EQ(decodeKey("\x1b\r", false).consumed, 1u);
}

TEST(KeyDecoder, KeysTheSystemDoesNotUseAreSkippedWhole) {
    for (const std::string seq : {"\x1b[1;3D", "\x1b[23~", "\x1b[1;2P", "\x1bOx"}) {
        // The added "a" shows that the skip ends with the sequence: "Esc [ 2 3 ~" takes 5 bytes
        // and leaves the letter to be read as typed.
        const DecodedKey d = decodeKey(seq + "a", false);
        EXPECT_EQ(d.consumed, seq.size());
        EXPECT_FALSE(d.key.has_value());
    }
    const DecodedKey noGlyph = decodeKey("\xe2\x82\xac", false);  // the euro sign: not in CP437
    EXPECT_EQ(noGlyph.consumed, 3u);
    EXPECT_FALSE(noGlyph.key.has_value());
    // 0xFF can never start a UTF-8 character, so waiting for more would be no use; dropping one
    // byte lets decoding go on.
    EXPECT_EQ(decodeKey("\xff", false).consumed, 1u);
}

}  // namespace
}  // namespace kr::rt
