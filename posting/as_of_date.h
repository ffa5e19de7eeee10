// The AS OF date of interface posting and period end: the typed text checked
// as a calendar date (the two-digit year read with the century window) and in
// its form MM/DD/YY, and its comparison with the dates of the records, which
// always goes by the four-digit year.
#pragma once

#include <string>
#include <string_view>

namespace kr::posting {

// 0 when the text is a calendar date MM/DD/YY, 1 when it is refused. Nothing
// reads or sets the machine's clock.
int ValidateAsOfDate(std::string_view text);

// True when the text is exactly 8 characters with "/" at positions 3 and 6.
bool HasAsOfForm(std::string_view text);

// The YYMMDD text of an accepted "MM/DD/YY".
std::string AsOfYymmdd(std::string_view text);

// True when a record dated mmddyy lies after the AS OF date (YYMMDD), by
// the four-digit years: with AS OF 12/31/99 an item of 01/05/00 is after it.
bool DatedAfter(std::string_view recordMmddyy, std::string_view asOfYymmdd);

}  // namespace kr::posting
