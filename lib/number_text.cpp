// NumberText over the run time's number-to-text conversion: the value is moved
// a millionth away from zero first, so that values held just below their
// decimal form (2.674999999...) show as written.
#include "lib/number_text.h"

#include <cstdlib>
#include <string_view>

#include "platform/runtime/values/double_text.h"

namespace kr::lib {
namespace {

// The conversion's exponent form (" 1.235D-03") for magnitudes below 0.01, as
// the sign, ".", the leading zeros, the first digit and up to six more, cut to
// 7 characters. At 10^16 and above the digits are written out whole.
std::string rewriteExponentForm(const std::string& text, std::size_t d) {
    const char sign = text[0];
    std::string digits;
    for (std::size_t k = 1; k < d; ++k) {
        if (text[k] != '.') digits += text[k];
    }
    const int exponent = std::atoi(text.c_str() + d + 1);
    if (exponent > 0) {
        const auto length = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() < length) digits.append(length - digits.size(), '0');
        return std::string(1, sign) + digits;
    }
    const int lastTwo = std::abs(exponent) % 100;
    std::string out(1, sign);
    out += '.';
    if (lastTwo > 1) out.append(static_cast<std::size_t>(lastTwo - 1), '0');
    out += digits.substr(0, 7);
    return out.substr(0, 7);
}

}  // namespace

std::string NumberText(double value) {
    if (value == 0.0) return " 0";
    const double moved = value > 0 ? value + 0.000001 : value - 0.000001;
    std::string text = kr::rt::doubleToText(moved);
    const std::size_t d = text.find('D');
    if (d != std::string::npos) text = rewriteExponentForm(text, d);

    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
        std::string decimals = text.substr(point + 1, 5);
        decimals.resize(5, ' ');
        while (!decimals.empty() && (decimals.back() == '0' || decimals.back() == ' ')) {
            decimals.pop_back();
        }
        std::string before = text.substr(0, point);
        if (!decimals.empty()) {
            text = before + "." + decimals;
        } else if (before == " ") {
            text = " 0";
        } else if (before == "-") {
            text = "-0";
        } else {
            text = before;
        }
    }
    if (value < 0) text[0] = '-';
    return text;
}

}  // namespace kr::lib
