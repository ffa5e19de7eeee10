// The key-script language of headless runs.
#include "platform/runtime/screen/key_script.h"

#include <gtest/gtest.h>

namespace kr::rt {
namespace {

// Runs parseKeyScript on small scripts and compares the resulting steps, or the exact error text,
// with written-out expectations. The helper reduces steps to their keys for the tests where only
// the key order matters; the tests of signals and polls look at kinds and names as well. The
// expected keys are plain numbers rather than the named constants, so a changed constant shows up
// as a failure.
std::vector<Key> keysOf(const std::vector<ScriptStep>& steps) {
    std::vector<Key> keys;
    for (const auto& s : steps) keys.push_back(s.key);
    return keys;
}

TEST(KeyScript, EveryTokenMakesItsKey) {
    std::vector<ScriptStep> steps;
    std::string error;
    // Names are mixed in case on purpose of coverage: <f10> and <alt+1> must read like <F10> and
    // <Alt+1>. In the C++ literal, <Ctrl+\\> is a single backslash in the script.
    ASSERT_TRUE(parseKeyScript(
        "<Enter> <Esc> <F1> <f10> <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn>\n"
        "<Ins> <Del> <Backspace> <Tab> <Ctrl+Left> <Ctrl+Right> <Ctrl+Home> <Alt+Z> <alt+1> <Ctrl+Q> <Ctrl+\\> <Ctrl+]>",
        steps, error))
        << error;
    const std::vector<Key> expected = {
        Key::character(13), Key::character(27), Key::scan(59), Key::scan(68), Key::scan(72), Key::scan(80),
        Key::scan(75),      Key::scan(77),      Key::scan(71), Key::scan(79), Key::scan(73), Key::scan(81),
        Key::scan(82),      Key::scan(83),      Key::character(8), Key::character(9), Key::scan(115),
        Key::scan(116),     Key::scan(119),     Key::scan(44), Key::scan(120), Key::character(17),
        Key::character(28), Key::character(29),
    };
    EXPECT_EQ(keysOf(steps), expected);
    // The first line holds twelve tokens, so index 12 is <Ins>, the first step after the newline.
    EXPECT_EQ(steps[12].line, 2);
}

TEST(KeyScript, TextIsTypedCharacterByCharacterAndCommentsAreSkipped) {
    std::vector<ScriptStep> steps;
    std::string error;
    // After C++ unescaping the quoted part reads "Ab \"c\\é", so both script escapes are covered,
    // and the two comments must add no keys.
    ASSERT_TRUE(parseKeyScript("# log in\n\"Ab \\\"c\\\\é\" # the name\n<Enter>\n", steps, error)) << error;
    // The two UTF-8 bytes of é must arrive as the single code 130.
    const std::vector<Key> expected = {Key::character('A'), Key::character('b'), Key::character(' '),
                                       Key::character('"'), Key::character('c'), Key::character('\\'),
                                       Key::character(130), Key::character(13)};
    EXPECT_EQ(keysOf(steps), expected);
    EXPECT_EQ(steps.back().line, 3);
}

TEST(KeyScript, SignalsBetweenStations) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parseKeyScript("<Signal posted> <WaitFor station-2.ready>", steps, error)) << error;
    // Asserted rather than expected, because the indexing below needs both steps to exist.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Signal);
    EXPECT_EQ(steps[0].name, "posted");
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::WaitFor);
    // A name may hold '-', digits and '.', as long as the dot is not in front.
    EXPECT_EQ(steps[1].name, "station-2.ready");
}

TEST(KeyScript, PollTakesAnyKeyToken) {
    std::vector<ScriptStep> steps;
    std::string error;
    // The second token has extra blanks on both sides of its key and the fourth is in capitals;
    // both must parse like the plain form.
    ASSERT_TRUE(parseKeyScript("<Poll Esc> <poll  f10 > <Poll Alt+Z> <POLL Ctrl+\\> \"N\"", steps, error)) << error;
    const std::vector<ScriptStep> expected = {
        {ScriptStep::Kind::Poll, Key::character(27), {}, 1},   {ScriptStep::Kind::Poll, Key::scan(68), {}, 1},
        {ScriptStep::Kind::Poll, Key::scan(44), {}, 1},        {ScriptStep::Kind::Poll, Key::character(28), {}, 1},
        {ScriptStep::Kind::Press, Key::character('N'), {}, 1},
    };
    // Whole steps are compared, so kind and line count too. The quoted "N" after the polls must
    // stay a Press.
    EXPECT_EQ(steps, expected);
}

TEST(KeyScript, MistakesAreNamedWithTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Several rows sit on a boundary: F0 and F11 lie just outside 1 to 10, F010 is one digit too
    // long, and the long F number must be refused without being converted. <Poll Y> fails because
    // a letter is a key only inside quotes, and <Poll Signal done> because its argument parses but
    // is not a key press.
    const Case cases[] = {
        {"<Enter>\n<F11>", "line 2: unknown key <F11>"},
        {"<Alt+!>", "line 1: unknown key <Alt+!>"},
        {"<Enter>\n\n<F99999999999>", "line 3: unknown key <F99999999999>"},
        {"<F010>", "line 1: unknown key <F010>"},
        {"<F0>", "line 1: unknown key <F0>"},
        {"\n\n\"open", "line 3: text without its closing '\"'"},
        {"<Enter", "line 1: '<' without '>'"},
        {"Enter", "line 1: 'Enter' is neither a <key> nor \"text\""},
        {"\"€\"", "line 1: a character that code page 437 lacks"},
        {"<Signal ../etc>", "line 1: a signal name is letters, digits, '_', '-' and '.': <Signal ../etc>"},
        {"<WaitFor >", "line 1: a signal name is letters, digits, '_', '-' and '.': <WaitFor >"},
        {"<Poll>", "line 1: <Poll> takes one key, as in <Poll Esc>: <Poll>"},
        {"\n<Poll Y>", "line 2: <Poll> takes one key, as in <Poll Esc>: <Poll Y>"},
        {"<Poll Poll Esc>", "line 1: <Poll> takes one key, as in <Poll Esc>: <Poll Poll Esc>"},
        {"<Poll Signal done>", "line 1: <Poll> takes one key, as in <Poll Esc>: <Poll Signal done>"},
    };
    for (const Case& c : cases) {
        // Fresh for every case, so no message can carry over from the one before.
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(parseKeyScript(c.script, steps, error)) << c.script;
        // The full text is compared, so any change of wording in the parser has to be made here as
        // well.
        EXPECT_EQ(error, c.message) << c.script;
    }
}

}  // namespace
}  // namespace kr::rt
