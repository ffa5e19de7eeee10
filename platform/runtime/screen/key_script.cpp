// Parsing of headless key scripts.
#include "platform/runtime/screen/key_script.h"

#include "platform/runtime/screen/cp437.h"

#include <algorithm>
#include <cctype>

namespace kr::rt {

namespace {

// Turns script text into a flat list of steps in one left-to-right pass. The scanner at the end of
// the file skips blanks and comments, turns quoted text into one Press step per character itself,
// and hands the inside of each <...> to the bracket parser. That parser appends to the same step
// list, and calls itself on a scratch list to read the key of a <Poll>. The first mistake ends the
// pass with a message that names the line, so the line counter has to follow every newline.
struct NamedKey {
    std::string_view name;
    Key key;
};

// The names are in lower case because they are compared with the lowered token. Function keys, Alt
// keys and Ctrl with a single character are worked out by rule in parseBracketToken instead.
constexpr NamedKey namedKeys[] = {
    {"enter", Key{false, key::Enter}},      {"esc", Key{false, key::Escape}},
    {"tab", Key{false, key::Tab}},          {"backspace", Key{false, key::Backspace}},
    {"up", Key{true, scan::Up}},            {"down", Key{true, scan::Down}},
    {"left", Key{true, scan::Left}},        {"right", Key{true, scan::Right}},
    {"home", Key{true, scan::Home}},        {"end", Key{true, scan::End}},
    {"pgup", Key{true, scan::PgUp}},        {"pgdn", Key{true, scan::PgDn}},
    {"ins", Key{true, scan::Ins}},          {"del", Key{true, scan::Del}},
    {"ctrl+left", Key{true, scan::CtrlLeft}}, {"ctrl+right", Key{true, scan::CtrlRight}},
    {"ctrl+home", Key{true, scan::CtrlHome}},
};

// The result has the same length as the input, so an offset found in the lowered name also holds
// in the original body. The unsigned char parameter matters: std::tolower is undefined for
// negative char values.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Accepts 1 to 64 characters. The emptiness test has to come first because front() needs a
// character. With '/' not in the set and no leading '.', a name such as "../etc" is refused.
bool validSignalName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    }) && name.front() != '.';
}

// Appends exactly one step and returns true, or leaves steps as they were, sets error and returns
// false. Matching uses the lowered name, while arguments and messages are cut from body to keep
// the script's own spelling.
bool parseBracketToken(std::string_view body, int line, std::vector<ScriptStep>& steps, std::string& error) {
    const std::string name = lower(body);
    for (const NamedKey& k : namedKeys) {
        if (name == k.name) {
            steps.push_back({ScriptStep::Kind::Press, k.key, {}, line});
            return true;
        }
    }
    // F1 to F10; any other digits (F0, F11, F99999999999) are unknown keys.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && std::all_of(name.begin() + 1, name.end(), ::isdigit)) {
        // At most two digits get here, so stoi cannot overflow. A leading zero is accepted within
        // that length: "f05" gives 5, while "f010" is too long and ends as an unknown key.
        const int n = std::stoi(name.substr(1));
        if (n >= 1 && n <= 10) {
            // The scan codes of F1 to F10 are consecutive: F10 gives 59 + 10 - 1 = 68.
            steps.push_back({ScriptStep::Kind::Press, Key::scan(static_cast<std::uint8_t>(scan::F1 + n - 1)), {}, line});
            return true;
        }
    }
    // Length 5 means exactly one character after "alt+". When altKey has no key for it, as with
    // "Alt+!", control falls through to the unknown key message.
    if (name.size() == 5 && name.rfind("alt+", 0) == 0) {
        if (auto k = altKey(body[4])) {
            steps.push_back({ScriptStep::Kind::Press, *k, {}, line});
            return true;
        }
    }
    if (name.size() == 6 && name.rfind("ctrl+", 0) == 0) {
        const char c = name[5];
        // Zero means that no control code was found. Letters count from 1, so Ctrl+Q gives 'q' -
        // 'a' + 1 = 17; backslash and ']' have their own constants.
        std::uint8_t code = 0;
        if (c >= 'a' && c <= 'z') code = static_cast<std::uint8_t>(c - 'a' + 1);
        if (c == '\\') code = key::CtrlBackslash;
        if (c == ']') code = key::CtrlRightBracket;
        if (code != 0) {
            steps.push_back({ScriptStep::Kind::Press, Key::character(code), {}, line});
            return true;
        }
    }
    // The bare word is matched too, so that <Poll> without a key gets the message about its form
    // and not the unknown key one.
    if (name == "poll" || name.rfind("poll ", 0) == 0) {
        std::string_view argument = body.substr(4);
        while (!argument.empty() && argument.front() == ' ') argument.remove_prefix(1);
        while (!argument.empty() && argument.back() == ' ') argument.remove_suffix(1);
        // The argument is parsed as a token of its own into a scratch list, so a nested Poll or
        // Signal that parses well never reaches the caller's steps. The inner message is dropped
        // in favour of one that shows the whole token.
        std::vector<ScriptStep> inner;
        std::string innerError;
        if (!parseBracketToken(argument, line, inner, innerError) || inner.size() != 1 || inner.front().kind != ScriptStep::Kind::Press) {
            error = "line " + std::to_string(line) + ": <Poll> takes one key, as in <Poll Esc>: <" +
                    std::string(body) + ">";
            return false;
        }
        steps.push_back({ScriptStep::Kind::Poll, inner.front().key, {}, line});
        return true;
    }
    // Each word includes its blank, so <Signal> alone is an unknown key, while "<WaitFor >"
    // matches and then fails on its empty name.
    for (const auto& [word, kind] : {std::pair{std::string_view("signal "), ScriptStep::Kind::Signal},
                                     std::pair{std::string_view("waitfor "), ScriptStep::Kind::WaitFor}}) {
        if (name.rfind(word, 0) == 0) {
            std::string_view argument = body.substr(word.size());
            while (!argument.empty() && argument.front() == ' ') argument.remove_prefix(1);
            while (!argument.empty() && argument.back() == ' ') argument.remove_suffix(1);
            if (!validSignalName(argument)) {
                error = "line " + std::to_string(line) + ": a signal name is letters, digits, '_', '-' and '.': <" +
                        std::string(body) + ">";
                return false;
            }
            // The name comes from body, not from the lowered copy, so its case is kept.
            steps.push_back({kind, {}, std::string(argument), line});
            return true;
        }
    }
    error = "line " + std::to_string(line) + ": unknown key <" + std::string(body) + ">";
    return false;
}

}  // namespace

// On failure steps still holds what was parsed before the mistake, so a caller must look at the
// result first. On success error is left untouched.
bool parseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // A carriage return counts as a blank, so lines ending in CR LF are accepted between
            // tokens. Blanks are not required: "<Enter><Esc>" gives two steps.
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '<') {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t newline = text.find('\n', i + 1);
            // A '>' on a later line does not close the token. On the last line newline is npos,
            // the largest value, so the comparison still lets a found '>' through.
            if (close == std::string_view::npos || close > newline) {
                error = "line " + std::to_string(line) + ": '<' without '>'";
                return false;
            }
            if (!parseBracketToken(text.substr(i + 1, close - i - 1), line, steps, error)) return false;
            i = close + 1;
        } else if (c == '"') {
            const int startLine = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char ch = text[i];
                if (ch == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Quoted text cannot run over a line end; the newline leaves closed false and the
                // error below follows.
                if (ch == '\n') break;
                if (ch == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    ++i;
                    ch = text[i];
                }
                char32_t u = 0;
                int length = cp437::decodeUtf8(text.substr(i), u);
                // Zero stands for a character cut short by the end of the text. No more bytes can
                // follow here, so it is an error just like a negative length.
                if (length <= 0) {
                    error = "line " + std::to_string(line) + ": text that is not UTF-8";
                    return false;
                }
                const auto byte = cp437::fromUnicode(u);
                if (!byte) {
                    error = "line " + std::to_string(line) + ": a character that code page 437 lacks";
                    return false;
                }
                steps.push_back({ScriptStep::Kind::Press, Key::character(*byte), {}, line});
                // Advances by the UTF-8 length, not by one: "é" takes two bytes but makes one
                // step, code 130.
                i += static_cast<std::size_t>(length);
            }
            if (!closed) {
                error = "line " + std::to_string(startLine) + ": text without its closing '\"'";
                return false;
            }
        } else {
            // Collects the stray word up to the next blank, only to quote it in the message.
            std::size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\t') ++end;
            error = "line " + std::to_string(line) + ": '" + std::string(text.substr(i, end - i)) +
                    "' is neither a <key> nor \"text\"";
            return false;
        }
    }
    return true;
}

}  // namespace kr::rt
