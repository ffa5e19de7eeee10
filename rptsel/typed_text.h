// What a parameter field lets the user type: the balance takes money (or "!"
// for a run-time field); the parts of a date take digits, the month also "!"
// or "@" alone at its first place, and the parts of a range date "?"; other
// fields take every character.
#pragma once

#include "rptsel/field_table.h"

#include <string_view>

namespace kr::rptsel {

// The month part of the date field f belongs to; 0 when f is no date part.
int DateMonthOf(const FieldTable& t, int f);

// Whether field f may hold `text` (its text after a typed character).
bool ParameterTextFits(const FieldTable& t, int f, std::string_view text);

}  // namespace kr::rptsel
