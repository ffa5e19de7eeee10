// The numeric modes of the key reader and the rules that keep a numeric
// field a number while it is typed: which characters a mode lets through,
// whether a field text is still (or already) a number of its kind, and the
// value of a finished field text. A value is never "the number at the start"
// of a text: a text that is not wholly a number has no value.
//
// The mode is the first mode number of ReadKey: in a numeric mode the key
// reader refuses, as they are typed, the characters no number of that kind
// can hold (with the bell and the reason "NOT A NUMBER"); the field editors
// refuse with NumberTextFits what would break the number at its place (a
// second ".", a "-" past the first place, a third decimal).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kr::rt {

enum class KeyMode : int {
    Any = 0,       // every key
    Money = 1,     // digits, one ".", a leading "-", at most two decimals
    Whole = 2,     // digits only (document numbers, counters)
    DatePart = 3,  // digits and "/", which ends the part
};

inline constexpr std::string_view NotANumberText = "NOT A NUMBER";
inline constexpr std::string_view InvalidDateText = "INVALID DATE";
inline constexpr std::string_view RequiredText = "REQUIRED";

// The reason an answer field is refused with: "ANSWER Y OR N" for the
// capitals of its answer letters ("YNyn").
std::string AnswerReason(std::string_view letters);

// The mode as ReadKey's first mode number gives it (unknown numbers: Any).
KeyMode KeyModeOf(int modeNumber);

// Whether the key reader lets printable character `c` through in `mode`.
bool KeyFitsMode(KeyMode mode, char c);

// Whether `text` (a field's text, blank-padded) is a number of the mode's
// kind being typed: blanks around it, none inside; for Money an optional
// leading "-", digits, at most one "." and two digits after it (a lone "-"
// or "." is still being typed); for Whole and DatePart digits only.
bool NumberTextFits(KeyMode mode, std::string_view text);

// The value of a finished field text: a blank text is 0; a text that fits
// its mode and holds at least one digit is its number; anything else
// (letters, "1,234.50", a lone "-") has no value.
std::optional<double> NumberTextValue(KeyMode mode, std::string_view text);

// The field's text after `c` is typed at place `offset` (1-based) as the
// field editors type: inserting moves the rest one place right, its last
// character falling off; overwriting at the first place blanks the rest.
// The editors test the result with NumberTextFits before they take the key.
std::string TypedFieldText(std::string_view text, int offset, bool insert, char c);

// A typed two-place date part in its padded form: a blank part "00", one or
// two digits (blanks around them) with a leading zero ("5 " -> "05"); a part
// with anything else (a letter, a blank between digits) has none.
std::optional<std::string> PaddedDatePart(std::string_view text);

}  // namespace kr::rt
