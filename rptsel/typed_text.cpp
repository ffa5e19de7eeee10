// The typing rules of the parameter fields.
#include "rptsel/typed_text.h"

#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/values/blank_text.h"

#include <algorithm>
#include <string>

namespace kr::rptsel {

namespace {

// "!" or "@" alone, at the field's first place.
bool isMarker(std::string_view text, std::string_view markers) {
    // The length test comes first, because text[0] may not be read on an empty view. "!" followed
    // by blanks passes, "!5" does not.
    return !text.empty() && markers.find(text[0]) != std::string_view::npos && rt::trimBlanks(text).size() == 1;
}

}  // namespace

int DateMonthOf(const FieldTable& t, int f) {
    // Looks back at most two fields: with the month in field 5, fields 5 to 7 give 5 and field 8
    // gives 0.
    for (int m = f; m >= f - 2 && m >= 1; --m)
        if (t.role(m) == RoleMonth) return m;
    return 0;
}

bool ParameterTextFits(const FieldTable& t, int f, std::string_view text) {
    if (f < 1 || f > t.count) return true;
    if (t[f].type == TypeNumber) return isMarker(text, "!") || rt::NumberTextFits(rt::KeyMode::Money, text);
    const int month = DateMonthOf(t, f);
    if (month == 0) return true;
    if (f == month && isMarker(text, "!@")) return true;
    // The range role is read from the year part, two fields after the month; only such dates
    // accept "?".
    const bool rangeDate = IsRangeRole(t.role(month + 2));
    const std::string part = rt::trimBlanks(text);
    // A blank part passes, as there is no character to object to.
    return std::all_of(part.begin(), part.end(),
                       [&](char c) { return (c >= '0' && c <= '9') || (rangeDate && c == '?'); });
}

}  // namespace kr::rptsel
