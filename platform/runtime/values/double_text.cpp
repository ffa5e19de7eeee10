// The run time's double-to-text conversion.
#include "platform/runtime/values/double_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kr::rt {

// Lets snprintf round the magnitude to 16 significant digits in exponent form, then splits that
// text into digits and a decimal exponent and places the point itself. NaN and the infinities are
// answered first because they do not print in that form. The sign is kept apart throughout.
std::string doubleToText(double value) {
    if (value == 0.0 || std::isnan(value)) return " 0";
    const std::string sign = value < 0 ? "-" : " ";
    if (std::isinf(value)) return sign + "1D+309";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15e", std::fabs(value));
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    std::string digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
    const int exponent = std::atoi(buffer + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    if (exponent < -2 || exponent > 15) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "D%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + tail;
    }
    if (exponent < 0) {
        // Only -1 and -2 get here: 0.01 has exponent -2, so one zero precedes its digit.
        return sign + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        // Restores zeros stripped above: 100 has the digit "1" and exponent 2, so two are added.
        return sign + digits + std::string(integerDigits - digits.size(), '0');
    }
    return sign + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

}  // namespace kr::rt
