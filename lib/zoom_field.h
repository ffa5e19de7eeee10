// The field zoom of the maintenance and transaction-entry screens: the zoom
// name of a screen field and the call into the zoom window for it. Placing
// the result into the screen's fields is the calling program's.
#pragma once

#include "lib/zoom_window.h"

#include <string>
#include <string_view>

namespace kr::lib {

// The key that opens the zoom from a field (Alt+Z as ReadKey gives it).
inline constexpr int ZoomKey = 233;

// The zoom-name prefix of a program: its name padded with blanks (or cut) to
// 8 characters ("KRMAINT ", "KRTRNENT").
std::string ZoomPrefix(std::string_view programName);

// The zoom name of a field: the prefix, `number` in 3 digits (the
// maintenance screen number, the entry mode), "000" and the field number in
// 3 digits: "KRMAINT 002000002". Numbers are written with leading zeros.
std::string FieldZoomName(std::string_view prefix, int number, int field);

// The zoom of one field. With
// `chartFileName` given (an account field; the G/L chart open on slot 30),
// the window reads that file (option "f") and `initial` should hold the main
// and the sub part together. Returns the window's result (empty: nothing
// chosen); the caller places it: its first characters, as many as the field
// is long, into the field, the rest into the fields that follow.
std::string ZoomField(const ZoomServices& services, std::string_view prefix, int number, int field,
                      std::string_view initial, std::string_view chartFileName = {});

}  // namespace kr::lib
