// Dates as the system stores and compares them. Records and keys hold six
// characters MMDDYY; comparisons rebuild YYMMDD; the processing date and AS OF
// dates are typed as "MM/DD/YY". A two-digit year is read with a window:
// 80-99 are 1980-1999, 00-79 are 2000-2079, and every ordering of dates uses
// the four-digit year. Date checks are pure calendar checks; nothing here reads
// or sets the machine's clock.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kr::rt {

// The four-digit year of a two-digit year 0-99.
int windowYear(int twoDigitYear);

bool isLeapYear(int year);

// Days in a month 1-12 of a four-digit year (0 for a month outside 1-12).
int daysInMonth(int month, int year);

// Whether month/day/two-digit year is a date of the calendar, the year read
// with the window.
bool isCalendarDate(int month, int day, int twoDigitYear);

// A stored date: six characters MMDDYY, held as they are (a blank or damaged
// date stays what it is; isValid() tells).
class StoredDate {
public:
    StoredDate() : text_(6, ' ') {}
    // The first six characters of mmddyy, blank-padded when shorter.
    explicit StoredDate(std::string_view mmddyy);
    // A date from its three parts, each written with two digits and leading
    // zeros ("05", not " 5"); a part outside 0-99 throws std::out_of_range.
    static StoredDate fromParts(int month, int day, int twoDigitYear);
    // A YYMMDD text (the cash-balance work file, comparison keys).
    static StoredDate fromYymmdd(std::string_view yymmdd);
    // A typed date: exactly "MM/DD/YY" with digits and a calendar date;
    // nothing otherwise.
    static std::optional<StoredDate> fromSlashText(std::string_view text);

    const std::string& mmddyy() const { return text_; }
    std::string_view month() const { return std::string_view(text_).substr(0, 2); }
    std::string_view day() const { return std::string_view(text_).substr(2, 2); }
    std::string_view year() const { return std::string_view(text_).substr(4, 2); }

    // Six digits that form a calendar date.
    bool isValid() const;
    std::string yymmdd() const;
    // "MM/DD/YY", the parts as stored.
    std::string slashText() const;
    // YYYYMMDD for ordering: texts compare in calendar order across 1999/2000.
    // A date whose year is not two digits gets "00" as its century, so blank
    // and damaged dates order before every real one.
    std::string orderKey() const;

    bool operator==(const StoredDate&) const = default;

private:
    std::string text_;
};

// Calendar comparison by four-digit year: negative, 0 or positive.
int compareDates(const StoredDate& a, const StoredDate& b);

// The same for two YYMMDD texts (a record's date rebuilt as YYMMDD against an
// AS OF date, for example).
int compareYymmdd(std::string_view a, std::string_view b);

// The YYYYMMDD order key of a YYMMDD text, as StoredDate::orderKey.
std::string yymmddOrderKey(std::string_view yymmdd);

// The same key without building a text, for a test made on every record of
// a file; compare two of them with std::memcmp, as texts compare.
using OrderBytes = std::array<char, 8>;
OrderBytes yymmddOrderBytes(std::string_view yymmdd);

}  // namespace kr::rt
