// FormatByMask, MaskDecimals and MergeIntoMask.
#include "lib/format_by_mask.h"

#include <cmath>

#include "lib/number_text.h"

namespace kr::lib {
namespace {

// Fits a number's rounded digits into a "#" mask. FormatByMask adds half a unit of the last shown
// decimal, lets NumberText cut the result to text, and splits it into a 20-character integer part
// and five fraction digits. MergeIntoMask places both parts, and FormatByMask then accepts the
// result only if it starts with a blank or "-".
constexpr std::size_t kIntegerWidth = 20;
constexpr std::size_t kFractionWidth = 5;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// TEXT must not be longer than kIntegerWidth, or the unsigned subtraction wraps; FormatByMask
// checks the length first.
std::string rightAligned(std::string_view text) {
    return std::string(kIntegerWidth - text.size(), ' ') + std::string(text);
}

}  // namespace

int MaskDecimals(std::string_view mask) {
    const std::size_t point = mask.find('.');
    if (point == std::string_view::npos) return 0;
    int count = 0;
    for (char c : mask.substr(point + 1)) count += c == '#';
    return count;
}

std::string MergeIntoMask(std::string_view integer, std::string_view fraction,
                          std::string_view mask) {
    const std::size_t point = mask.find('.');
    const std::string_view integerMask = mask.substr(0, point);

    std::string fractionResult;
    if (point != std::string_view::npos) {
        std::size_t next = 0;
        for (char m : mask.substr(point + 1)) {
            if (m == '#') {
                fractionResult += next < fraction.size() ? fraction[next] : '0';
                ++next;
            } else {
                fractionResult += m;
            }
        }
    }

    std::string integerResult(integerMask.size(), ' ');
    std::size_t left = integer.size();  // characters of INTEGER not yet placed
    // A literal uses up a mask position but no character: "1234" under "#,###" places 4, 3, 2,
    // keeps the "," because 1 is still to come, then places 1.
    for (std::size_t pos = integerMask.size(); pos-- > 0 && left > 0;) {
        const char next = integer[left - 1];
        if (integerMask[pos] == '#') {
            integerResult[pos] = next;
            --left;
        } else if (isDigit(next)) {
            integerResult[pos] = integerMask[pos];
        } else if (next == '-') {
            integerResult[pos] = '-';
            --left;
        }
    }
    // Leftover blanks are only padding; a leftover digit or "-" means the number is too wide.
    if (left > 0 && integer[left - 1] != ' ') return std::string(mask);
    if (point == std::string_view::npos) return integerResult;
    return integerResult + "." + fractionResult;
}

std::string FormatByMask(double value, std::string_view mask) {
    if (mask.empty()) return "";
    const int decimals = MaskDecimals(mask);
    const double half = 0.5 / std::pow(10.0, decimals);
    // NumberText cuts and does not round, so the half is added here, away from zero: 0.125 with
    // two decimals becomes 0.13.
    const std::string text = NumberText(value < 0 ? value - half : value + half);

    const std::size_t point = text.find('.');
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1, kFractionWidth);
    fraction.resize(kFractionWidth, '0');
    std::string before = text.substr(0, point);
    if (before.size() > kIntegerWidth) return std::string(mask);  // far too wide for any mask
    if (before.empty()) before = "0";
    std::string integer = rightAligned(before);
    // Without decimals a bare sign would show no digit: -0.3 becomes -0.8, whose integer part is
    // "-", so "-0" is used.
    if (decimals == 0) {
        if (integer.back() == '-') integer = rightAligned("-0");
        if (integer.back() == ' ') integer = rightAligned("0");
    }

    const std::string result = MergeIntoMask(integer, fraction, mask);
    const bool negative = value < 0;
    if ((result[0] != ' ' && result[0] != '-') ||
        (negative && result.find('-') == std::string::npos)) {
        return std::string(mask);
    }
    return result;
}

}  // namespace kr::lib
