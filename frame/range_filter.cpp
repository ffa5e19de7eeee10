// The selection-range filter: numeric fields against the numeric value of the
// bounds, text, account and date fields character by character.
#include "frame/range_filter.h"

#include "frame/numeric_helpers.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/mbf.h"

#include <cstdint>
#include <string>

namespace kr::frame {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The century written before a two-digit year, so that dates compare by
// four-digit year: the year window for digits ("19" or "20"), the window of
// the decade for a digit and a "?" ("9?" lies in 1990-1999), "??" when the
// century cannot be known, and otherwise the year's first character twice,
// so the blank and "z" fill of an empty bound stays the lowest and highest.
std::string century(char a, char b) {
    if (isDigit(a) && isDigit(b)) return rt::windowYear((a - '0') * 10 + (b - '0')) >= 2000 ? "20" : "19";
    if (isDigit(a) && b == '?') return rt::windowYear((a - '0') * 10) >= 2000 ? "20" : "19";
    if (a == '?' || b == '?') return "??";
    return std::string(2, a);
}

// A YYMMDD bound as YYYYMMDD (an empty bound stays empty).
std::string fourDigitBound(std::string_view yymmdd) {
    if (yymmdd.empty()) return {};
    const char a = yymmdd[0];
    const char b = yymmdd.size() > 1 ? yymmdd[1] : ' ';
    return century(a, b) + std::string(yymmdd);
}

// Characters `length` from `position` (1-based) of the record; a field that
// runs past the record's end is shorter.
std::string_view fieldOf(std::string_view record, int position, int length) {
    if (position < 1 || length < 1 || static_cast<std::size_t>(position) > record.size()) return {};
    return record.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(length));
}

// An MMDDYY field as YYYYMMDD.
std::string fourDigitField(std::string_view mmddyy) {
    std::string d(mmddyy.substr(0, 6));
    d.resize(6, ' ');
    return century(d[4], d[5]) + d.substr(4, 2) + d.substr(0, 4);
}

// The field's bytes padded with zero bytes to `size`.
std::string numericBytes(std::string_view field, std::size_t size) {
    std::string bytes(field.substr(0, size));
    bytes.resize(size, '\0');
    return bytes;
}

double numericField(int type, std::string_view field) {
    if (type == RangeInteger) {
        const std::string b = numericBytes(field, 2);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) |
                                                                    (static_cast<unsigned char>(b[1]) << 8)));
    }
    if (type == RangeSingle) return rt::decodeMbfSingleAsPrinted(numericBytes(field, rt::kMbfSingleSize));
    return rt::decodeMbfDouble(numericBytes(field, rt::kMbfDoubleSize));
}

// The field's character i, or -1 past its end (below every code).
int charAt(std::string_view s, std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : -1; }

int characterTest(std::string_view field, std::string_view from, std::string_view to, bool starEndsLowerBound) {
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] == '?') continue;
        if (starEndsLowerBound && from[i] == '*') break;
        const int f = charAt(field, i);
        const int b = static_cast<unsigned char>(from[i]);
        if (f > b) break;
        if (f < b) return RangeOutside;
    }
    const bool toHasWildcard = to.find('?') != std::string_view::npos;
    for (std::size_t i = 0; i < to.size(); ++i) {
        if (to[i] == '?') continue;
        const int f = charAt(field, i);
        const int b = static_cast<unsigned char>(to[i]);
        if (f < b) break;
        if (f > b) return toHasWildcard ? RangeOutside : RangeBeyond;
    }
    return RangeInside;
}

}  // namespace

SelectionRange HandedOverRange(const ReportHandOver& h, int range) {
    const auto r = static_cast<std::size_t>(range);
    if (range < 1 || range > 2) return {};
    return SelectionRange{h.RangeType[r], h.RangePosition[r], h.RangeLength[r], h.RangeValue[2 * r - 1],
                          h.RangeValue[2 * r]};
}

int MatchSelectionRange(const SelectionRange& range, std::string_view record, const RangeFilterRules& rules) {
    switch (range.type) {
    case RangeInteger:
    case RangeSingle:
    case RangeDouble: {
        const double value = numericField(range.type, fieldOf(record, range.position, range.length));
        if (value < NumericValue(range.from)) return RangeOutside;
        if (value > NumericValue(range.to)) return RangeBeyond;
        return RangeInside;
    }
    case RangeDate: {
        const std::string field = fourDigitField(fieldOf(record, range.position, 6));
        const int result = characterTest(field, fourDigitBound(range.from), fourDigitBound(range.to),
                                         rules.cashBalanceBuilder);
        // Key order is not date order: a later record may still be inside.
        return result == RangeBeyond ? RangeOutside : result;
    }
    case RangeBuilderText:
        if (!rules.cashBalanceBuilder) return RangeInside;
        [[fallthrough]];
    case RangeText:
    case RangeAccount:
        return characterTest(fieldOf(record, range.position, range.length), range.from, range.to,
                             rules.cashBalanceBuilder);
    default:
        return RangeInside;
    }
}

int MatchSelectionRange(const CommonBlock& block, int range, int slot, const RangeFilterRules& rules) {
    if (slot < 1 || slot > SlotCount) return RangeInside;
    return MatchSelectionRange(HandedOverRange(block.HandOver, range),
                               block.RecordBuffer[static_cast<std::size_t>(slot)], rules);
}

}  // namespace kr::frame
