// The selection-range filter of the report programs: tests the field of one
// handed-over range (type, position, length, from and to value) against a
// record and says whether the record lies inside, outside, or beyond the end
// of the range in the field's key order.
#pragma once

#include "frame/common_block.h"

#include <string_view>

namespace kr::frame {

// Answers of MatchSelectionRange.
inline constexpr int RangeInside = 0;
inline constexpr int RangeOutside = 1;  // skip the record
inline constexpr int RangeBeyond = 2;   // above the to value; no later record in key order can be inside

// Range field types of the hand-over.
inline constexpr int RangeInteger = 1;
inline constexpr int RangeSingle = 2;
inline constexpr int RangeText = 3;
inline constexpr int RangeDouble = 4;
inline constexpr int RangeDate = 5;
inline constexpr int RangeAccount = 6;
inline constexpr int RangeBuilderText = 7;  // the cash balance builder's own text range

// Rules that only the cash balance builder uses: a "*" in the from value ends
// the lower-bound test, and type 7 is a text range.
struct RangeFilterRules {
    bool cashBalanceBuilder = false;
};

// One range as the filter reads it.
struct SelectionRange {
    int type = 0;
    int position = 0;  // from 1
    int length = 0;
    std::string_view from;
    std::string_view to;
};

// Range `range` (1 or 2) of the hand-over.
SelectionRange HandedOverRange(const ReportHandOver& handOver, int range);

// Tests the range against `record`. Texts compare by character codes: a "?"
// in a bound matches any character, and a field shorter than a bound ends in
// characters below every code. Dates (MMDDYY in the record, YYMMDD in the
// bounds) compare by four-digit year. RangeBeyond is never the answer for a
// date: keys hold dates as MMDDYY, so key order is not date order and a later
// record can still be inside. A type the filter does not know lets every
// record through.
int MatchSelectionRange(const SelectionRange& range, std::string_view record, const RangeFilterRules& rules = {});

// The record in `slot`'s buffer against range `range` of the block's hand-over.
int MatchSelectionRange(const CommonBlock& block, int range, int slot, const RangeFilterRules& rules = {});

}  // namespace kr::frame
