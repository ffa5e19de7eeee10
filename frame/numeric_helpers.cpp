// Number and text helpers of the program frame.
#include "frame/numeric_helpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kr::frame {
namespace {

// The decimal text of a value as the run time prints it: whole numbers without
// a point, other values with as many digits as a double holds.
std::string decimalText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

double RoundToPrecision(double x, double p) {
    // X * P is taken at the fifteen significant digits a double holds, so that
    // 1.005 * 100, which the machine makes 100.49999999999999, counts as the
    // 100.5 it stands for and rounds away from zero.
    const double scaled = std::strtod(decimalText(x * p).c_str(), nullptr);
    const double sign = scaled < 0 ? -1.0 : (scaled > 0 ? 1.0 : 0.0);
    const double rounded = std::trunc(scaled + 0.5 * sign) / p;
    return rounded == 0.0 ? 0.0 : rounded;  // never a negative zero
}

int CentreColumn(int width, std::string_view text) {
    const int spare = width - static_cast<int>(text.size());
    return spare > 0 ? spare / 2 : 0;
}

std::string ZeroPadNumber(std::string_view text, int count) {
    const std::string digits = decimalText(NumericValue(text) + 10000000000.0);
    if (count <= 0) return {};
    if (static_cast<std::size_t>(count) >= digits.size()) return digits;
    return digits.substr(digits.size() - static_cast<std::size_t>(count));
}

std::string BlankToLineEnd(int column) {
    return std::string(column < 80 ? static_cast<std::size_t>(80 - column) : 0, ' ');
}

double NumericValue(std::string_view text) {
    std::string number;
    bool digitSeen = false, pointSeen = false, exponentSeen = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        const bool atStart = number.empty() || number.back() == 'e';
        if ((c == '+' || c == '-') && atStart) {
            number.push_back(c);
        } else if (c >= '0' && c <= '9') {
            number.push_back(c);
            digitSeen = true;
        } else if (c == '.' && !pointSeen && !exponentSeen) {
            number.push_back(c);
            pointSeen = true;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && digitSeen && !exponentSeen) {
            number.push_back('e');
            exponentSeen = true;
        } else {
            break;
        }
    }
    if (!digitSeen) return 0.0;
    // strtod stops at an exponent without digits, as the run time does.
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace kr::frame
