// The listings' range test, character by character with "?" and "*", and the
// texts of the range bounds.
#include "reports/lists/listing_range.h"

#include "platform/runtime/values/mbf.h"

#include <cstdint>

namespace kr::lists {
namespace {

// Decides whether a record's field lies below, within or above a from and to pair, and formats
// bounds, accounts and dates for headings. HandedOverListingRange picks the pair out of the
// hand-over, and MatchListingRange compares it with the record, decoding numeric types and walking
// the others character by character. Dates are first brought into year, month, day order with a
// century, so that text order is calendar order.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A YYMMDD text with its century in front: 80-99 are 1980-1999, 00-79
// 2000-2079. A year that is not two digits gets two characters of the same
// kind, so "?" stays a wildcard, blanks stay below and "z"s above every
// digit; a leading "*" matches all and stays as it is.
std::string withCentury(std::string_view yymmdd) {
    if (yymmdd.empty() || yymmdd[0] == '*') return std::string(yymmdd);
    if (yymmdd.size() >= 2 && isDigit(yymmdd[0]) && isDigit(yymmdd[1]))
        return std::string(yymmdd[0] >= '8' ? "19" : "20") + std::string(yymmdd);
    const char c = yymmdd[0] == '?' || (yymmdd.size() >= 2 && yymmdd[1] == '?') ? '?' : yymmdd[0];
    return std::string(2, c) + std::string(yymmdd);
}

double numberOf(int type, std::string_view bytes) {
    if (type == 1) {
        // Too few bytes for the type count as zero, for a bound as well as for the record's field.
        if (bytes.size() < 2) return 0;
        // The low byte comes first, and the step through 16 bits restores the sign: bytes FF FF
        // give -1, not 65535.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) |
                                                                    (static_cast<unsigned char>(bytes[1]) << 8)));
    }
    if (type == 2) return bytes.size() >= 4 ? rt::decodeMbfSingle(bytes.substr(0, 4)) : 0;
    return bytes.size() >= 8 ? rt::decodeMbfDouble(bytes.substr(0, 8)) : 0;
}

// The field character at `i`, or -1 past its end (below every code).
int at(std::string_view field, std::size_t i) {
    return i < field.size() ? static_cast<unsigned char>(field[i]) : -1;
}

}  // namespace

ListingRange HandedOverListingRange(const frame::ReportHandOver& h, int range) {
    const auto r = static_cast<std::size_t>(range);
    // Bounds are numbered from 1 in pairs, so range 1 uses values 1 and 2, and range 2 uses 3 and
    // 4. The result only views the strings in the hand-over, which must outlive it.
    return ListingRange{h.RangeType[r], h.RangePosition[r], h.RangeLength[r], h.RangeValue[2 * r - 1],
                        h.RangeValue[2 * r]};
}

int MatchListingRange(const ListingRange& range, std::string_view record) {
    // Positions count from 1. A field starting beyond the record's end becomes empty instead of
    // making substr throw.
    const std::size_t start = range.position > 0 ? static_cast<std::size_t>(range.position - 1) : 0;
    const std::string_view rest = start < record.size() ? record.substr(start) : std::string_view();

    if (range.type == 1 || range.type == 2 || range.type == 4) {
        const double field = numberOf(range.type, rest);
        if (numberOf(range.type, range.from) > field) return SkipRecord;
        if (numberOf(range.type, range.to) < field) return PastRange;
        return InRange;
    }

    std::string field, from(range.from), to(range.to);
    if (range.type == 5) {
        const std::string_view mmddyy = rest.substr(0, 6);
        // A stored 123199 becomes 991231 and then 19991231, which sorts before 20000101 although
        // 99 is above 00.
        const std::string yymmdd = mmddyy.size() == 6 ? std::string(mmddyy.substr(4, 2)) + std::string(mmddyy.substr(0, 4))
                                                      : std::string(mmddyy);
        field = withCentury(yymmdd);
        from = withCentury(range.from);
        to = withCentury(range.to);
    } else {
        field = std::string(rest.substr(0, static_cast<std::size_t>(range.length > 0 ? range.length : 0)));
    }

    for (std::size_t i = 0; i < from.size(); ++i) {
        const char b = from[i];
        if (b == '?') continue;
        if (b == '*') break;
        // The first differing character decides. With from "1?3", field "125" passes because 5 is
        // above 3, while "122" is skipped. A field that ends early gives -1 and so lies below the
        // bound.
        const int f = at(field, i);
        const int c = static_cast<unsigned char>(b);
        if (f > c) break;
        if (f < c) return SkipRecord;
    }
    bool wildcardBefore = false;
    for (std::size_t i = 0; i < to.size(); ++i) {
        const char b = to[i];
        if (b == '?') {
            wildcardBefore = true;
            continue;
        }
        if (b == '*') break;
        const int f = at(field, i);
        const int c = static_cast<unsigned char>(b);
        if (f < c) break;
        // Without a wildcard, a field above the bound is past the range. After "?" that no longer
        // holds for the records behind it: with to "1?5", field "127" is too high, yet the later
        // "130" matches, so only this record is skipped.
        if (f > c) return wildcardBefore ? SkipRecord : PastRange;
    }
    return InRange;
}

std::string AccountText(std::string_view account) {
    std::string a(account.substr(0, 8));
    // Short accounts are filled with blanks so that the second substr has its four characters.
    a.resize(8, ' ');
    return a.substr(0, 4) + "-" + a.substr(4, 4);
}

std::string DateText(std::string_view mmddyy) {
    std::string d(mmddyy.substr(0, 6));
    d.resize(6, ' ');
    return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
}

std::string RangeBoundText(const frame::ReportHandOver& h, int bound) {
    const auto k = static_cast<std::size_t>(bound);
    // Odd bounds are the from values and even ones the to values.
    if (h.RangeDefault[k] == 1) return bound % 2 == 1 ? "<FIRST>" : "<LAST>";
    const std::string& v = h.RangeValue[k];
    // Maps bounds 1 and 2 to range 1, and 3 and 4 to range 2.
    const int type = h.RangeType[static_cast<std::size_t>((bound + 1) / 2)];
    if (type == 5) {
        std::string d = v.substr(0, 6);
        d.resize(6, ' ');
        // Unlike DateText, this starts from a bound in YYMMDD order: 240315 shows as 03/15/24.
        return d.substr(2, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 2);
    }
    if (type == 6) return AccountText(v);
    return v;
}

}  // namespace kr::lists
