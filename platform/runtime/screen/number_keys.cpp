// The numeric modes of the key reader: characters per mode, the typing form
// of a number and the value of a finished number text.
#include "platform/runtime/screen/number_keys.h"

#include "platform/runtime/values/blank_text.h"

#include <cctype>
#include <charconv>
#include <string>

namespace kr::rt {

namespace {

// Checks number input at two levels, single characters and whole texts, and converts or formats
// the finished text. KeyFitsMode looks at one character without its position; NumberTextFits
// checks the order, and NumberTextValue and PaddedDatePart both rely on it before producing a
// result.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool signedAllowed(KeyMode mode) { return mode == KeyMode::Money; }
int decimalsAllowed(KeyMode mode) { return mode == KeyMode::Money ? 2 : 0; }

}  // namespace

// Any number other than 1 to 3 gives the unrestricted mode.
KeyMode KeyModeOf(int modeNumber) {
    switch (modeNumber) {
    case 1: return KeyMode::Money;
    case 2: return KeyMode::Whole;
    case 3: return KeyMode::DatePart;
    default: return KeyMode::Any;
    }
}

bool KeyFitsMode(KeyMode mode, char c) {
    switch (mode) {
    case KeyMode::Any: return true;
    case KeyMode::Money: return isDigit(c) || c == '.' || c == '-';
    case KeyMode::Whole: return isDigit(c);
    case KeyMode::DatePart: return isDigit(c) || c == '/';
    }
    return true;
}

// Unfinished texts fit as well: "", "-" and "5." pass in Money mode, while "1.234" has too many
// decimals and "1-2" stops before its end.
bool NumberTextFits(KeyMode mode, std::string_view text) {
    if (mode == KeyMode::Any) return true;
    const std::string t = trimBlanks(text);
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-' && signedAllowed(mode)) ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i < t.size() && t[i] == '.' && decimalsAllowed(mode) > 0) {
        ++i;
        int decimals = 0;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++decimals;
        }
        if (decimals > decimalsAllowed(mode)) return false;
    }
    return i == t.size();
}

// Blank text counts as 0, but "-" or "." alone has no digit and gives nothing. "-.5" loses its
// sign, becomes "0.5" and returns -0.5.
std::optional<double> NumberTextValue(KeyMode mode, std::string_view text) {
    std::string t = trimBlanks(text);
    if (t.empty()) return 0.0;
    if (!NumberTextFits(mode, t)) return std::nullopt;
    bool digit = false;
    for (char c : t) digit = digit || isDigit(c);
    if (!digit) return std::nullopt;
    // "5." and ".5" are numbers; from_chars wants a digit before the point.
    const bool negative = t[0] == '-';
    if (negative) t.erase(0, 1);
    if (t[0] == '.') t.insert(0, 1, '0');
    double value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return negative ? -value : value;
}

// "YN" gives "ANSWER Y OR N"; characters other than capital letters are skipped.
std::string AnswerReason(std::string_view letters) {
    std::string reason = "ANSWER";
    bool first = true;
    for (char c : letters) {
        if (c < 'A' || c > 'Z') continue;
        reason += first ? " " : " OR ";
        reason += c;
        first = false;
    }
    return reason;
}

std::string TypedFieldText(std::string_view text, int offset, bool insert, char c) {
    std::string t(text);
    // offset counts from 1. A smaller one wraps to a huge index, so the next test returns the text
    // unchanged.
    const auto at = static_cast<std::size_t>(offset - 1);
    if (at >= t.size()) return t;
    if (insert) {
        // The field keeps its length: inserting X at offset 2 of "ABCD" gives "AXBC".
        t.insert(at, 1, c);
        t.pop_back();
    } else {
        // Overwriting the first position clears the rest: "125" with 9 becomes "9" and two blanks.
        if (at == 0) t.assign(t.size(), ' ');
        t[at] = c;
    }
    return t;
}

std::optional<std::string> PaddedDatePart(std::string_view text) {
    const std::string t = trimBlanks(text);
    // The length test also keeps 2 - t.size() below from wrapping. "5" gives "05" and blank text
    // "00".
    if (t.size() > 2 || !NumberTextFits(KeyMode::Whole, t)) return std::nullopt;
    std::string padded(2 - t.size(), '0');
    padded += t;
    return padded;
}

}  // namespace kr::rt
