// Shared routines of the maintenance and transaction-entry screens: the
// record-manager operation for browsing with Next and Prior and its
// wrap-around, the access-denied notice, and the field zoom (the window's
// services for a program and the placing of its result into the fields).
#pragma once

#include "platform/recman/operations.h"
#include "frame/program.h"
#include "lib/zoom_window.h"

#include <functional>
#include <string>
#include <string_view>

namespace kr::frame {

inline constexpr int OpGetNext = recman::kOpGetNext;
inline constexpr int OpGetPrevious = recman::kOpGetPrevious;
inline constexpr int OpGetGreaterOrEqual = recman::kOpGetGreaterOrEqual;
inline constexpr int OpGetLessOrEqual = recman::kOpGetLessOrEqual;
inline constexpr int OpGetFirst = recman::kOpGetFirst;
inline constexpr int OpGetLast = recman::kOpGetLast;

// ChooseBrowseOp: the operation for a browse that the caller set up as Get
// Previous (prior) or Get Next (next). A key of zeros only (no key given)
// gives Get First for Prior and Get Last for Next; a cursor past the field's
// first place (the user typed) gives Get Less or Equal for Prior and Get
// Greater or Equal for Next; otherwise `op` stays.
int ChooseBrowseOp(std::string_view keyText, bool prior, bool next, int cursorPlace, int op);

// ChooseWrapBrowseOp: after a browse ran off an end of the file, Prior goes
// on from the last record and Next from the first.
int ChooseWrapBrowseOp(bool prior, bool next, int op);

inline constexpr std::string_view AccessDeniedText = "Access Denied  -  Press <Enter> to continue";

// ShowAccessDenied: the notice on the status line (mode 3), then the alert
// and a key wait until Enter. Resetting the program's action choice is the
// caller's.
void ShowAccessDenied(Program& program);

// The zoom window's services for a running program: its communication area,
// the data-file location rule of its station, its record-manager service.
// Definitions cannot be made on this system, so where one would be made the
// window says that the utility is not installed.
lib::ZoomServices ZoomServicesFor(Program& program);

// Where a zoom result goes: the fields of one line from `field` on.
struct ZoomResultTarget {
    int lastField = 0;                                    // last field of the line
    std::function<int(int field)> length;                 // screen length of a field
    std::function<void(int field, std::string_view text)> setText;
    std::function<void(int field)> show;                  // prints a placed part in normal colours
};

// Places a zoom result: its first characters, as many as the field is long,
// into `field`; while the result is longer than what was placed and there is
// a next field, the placed part is shown and the next part goes into the next
// field (an account's main and sub part). Returns the field that got the last
// part; nothing is placed for an empty result (then `field` comes back).
int PlaceZoomResult(std::string_view result, int field, const ZoomResultTarget& target);

}  // namespace kr::frame
