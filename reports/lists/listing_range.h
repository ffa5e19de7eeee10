// The file listings' range test and range texts. The listings compare a
// record's field with the handed-over from and to values character by
// character, where "?" in a bound matches any character and "*" ends the test
// of that bound; the numeric types compare decoded values. A date compares
// by its four-digit year (keys hold MMDDYY, the bounds YYMMDD).
#pragma once

#include "frame/common_block.h"

#include <string>
#include <string_view>

namespace kr::lists {

// Answers of MatchListingRange.
inline constexpr int InRange = 0;
inline constexpr int SkipRecord = 1;
inline constexpr int PastRange = 2;  // the field is above the to bound

struct ListingRange {
    int type = 0;      // 1 integer, 2 single, 3 text, 4 double, 5 date, 6 account
    int position = 0;  // from 1
    int length = 0;
    std::string_view from;
    std::string_view to;
};

// Range `range` (1 or 2) of the hand-over.
ListingRange HandedOverListingRange(const frame::ReportHandOver& handOver, int range);

int MatchListingRange(const ListingRange& range, std::string_view record);

// The text a range bound shows in the page heading: "<FIRST>" or "<LAST>" for
// a bound left at its default, MM/DD/YY for a date, XXXX-XXXX for an account,
// otherwise the value as stored. `bound` is 1..4 (range 1 from, to; range 2
// from, to).
std::string RangeBoundText(const frame::ReportHandOver& handOver, int bound);

// An account as XXXX-XXXX.
std::string AccountText(std::string_view account);
// A stored MMDDYY date as MM/DD/YY.
std::string DateText(std::string_view mmddyy);

}  // namespace kr::lists
