// Number fields of print pictures against the formatter they replaced (kept
// here only as the reference): it took the value's 15 significant digits from
// printf's "%.14e" text and rounded those half away from zero. The printed
// text must be the same for every value: random amounts of every size, the
// halves that doubles hold just below or above (2.675, 1.005, -0.005), values
// whose 16th digit is a 5, values around each field's width, and the
// extremes.
#include "platform/runtime/values/print_picture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace kr::rt {
namespace {

struct Field {
    int integerWidth = 0;  // digit and comma positions before the point
    int decimals = 0;
    bool point = false;
    bool commas = false;
    int width() const { return integerWidth + (point ? 1 + decimals : 0); }
};

std::string referenceIncrement(std::string digits) {
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return digits;
        }
        digits[k] = '0';
    }
    return "1" + digits;
}

std::string referenceCommas(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out;
}

// The formatter as it was.
std::string referenceFormat(double value, const Field& field) {
    if (!std::isfinite(value)) return "%" + std::string(std::isnan(value) ? "NaN" : "Inf");
    bool negative = value < 0;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    const std::string digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
    const int exponent = std::atoi(buffer + e + 1);
    std::string integerDigits;
    std::string fraction;
    if (exponent >= 0) {
        const auto n = static_cast<std::size_t>(exponent) + 1;
        integerDigits = digits.substr(0, n);
        if (integerDigits.size() < n) integerDigits.append(n - integerDigits.size(), '0');
        if (digits.size() > n) fraction = digits.substr(n);
    } else {
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto decimals = static_cast<std::size_t>(field.decimals);
    std::string kept = integerDigits + fraction.substr(0, std::min(decimals, fraction.size()));
    kept.append(integerDigits.size() + decimals - kept.size(), '0');
    if (fraction.size() > decimals && fraction[decimals] >= '5') kept = referenceIncrement(kept);
    integerDigits = kept.substr(0, kept.size() - decimals);
    fraction = kept.substr(kept.size() - decimals);
    const std::size_t firstNonZero = integerDigits.find_first_not_of('0');
    integerDigits = firstNonZero == std::string::npos ? "" : integerDigits.substr(firstNonZero);
    if (integerDigits.empty() && fraction.find_first_not_of('0') == std::string::npos) negative = false;
    const std::string sign = negative ? "-" : "";
    const std::string tail = field.point ? "." + fraction : "";
    std::string body;
    if (integerDigits.empty()) {
        const std::string withZero = sign + "0" + tail;
        const bool room = withZero.size() <= static_cast<std::size_t>(field.width());
        body = (room || !field.point) ? withZero : sign + tail;
    } else {
        body = sign + (field.commas ? referenceCommas(integerDigits) : integerDigits) + tail;
    }
    const auto width = static_cast<std::size_t>(field.width());
    if (body.size() > width) return "%" + body;
    return std::string(width - body.size(), ' ') + body;
}

// The picture of a field: "#" positions, a "," among them when asked.
std::string pictureOf(const Field& field) {
    std::string picture(static_cast<std::size_t>(field.integerWidth), '#');
    if (field.commas) picture[1] = ',';
    if (field.point) picture += "." + std::string(static_cast<std::size_t>(field.decimals), '#');
    return picture;
}

std::vector<Field> fields() {
    std::vector<Field> all;
    // The pictures of the reports and logs first.
    all.push_back({14, 2, true, true});   // "    ##,###,###,###.##" without its blanks
    all.push_back({9, 2, true, true});    // "#,###,###.##"
    all.push_back({8, 2, true, false});   // "########.##"
    all.push_back({6, 0, false, true});   // "##,###"
    all.push_back({3, 0, false, false});  // "PAGE ###"
    all.push_back({0, 2, true, false});   // ".##"
    all.push_back({1, 2, true, false});   // "#.##"
    for (int integerWidth : {1, 2, 5, 12, 17})
        for (int decimals : {0, 1, 3, 4, 6})
            for (bool commas : {false, true})
                all.push_back({integerWidth, decimals, decimals > 0, commas && integerWidth >= 3});
    return all;
}

void expectSame(double value, const Field& field) {
    const std::string picture = pictureOf(field);
    ASSERT_EQ(printUsing(picture, {value}), referenceFormat(value, field))
        << "picture \"" << picture << "\" value " << std::hexfloat << value << std::defaultfloat << " ("
        << value << ")";
}

TEST(PrintPictureReference, HalvesAndChosenValues) {
    const double values[] = {0.0, -0.0, 2.675, -2.675, 1.005, -1.005, -0.005, 0.005, 0.015, 0.125, 0.5, -0.5,
                             1.5, 2.5, 0.045, 1.0000000000000049, 1.000000000000005, 1.0000000000000051,
                             1000000000000005.0, 1000000000000015.0, 999999999999999.5, 99999999999999.95,
                             0.9999999999999999, 9.995, 99.995, 999.995, 9999999.995, 12345678.905, 0.0049999,
                             1e-5, 5e-7, 4.9999999999999996e-7, 1e15, 1e16, 1e17, 1.2345678901234567e22, 1e300,
                             -1e300, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_MIN / 3, DBL_TRUE_MIN,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const Field& field : fields())
        for (double v : values) expectSame(v, field);
}

// Below the normal range a double holds fewer than 15 digits: its shortest
// text is not its value to 15 digits, which shows with decimals enough.
TEST(PrintPictureReference, ValuesBelowTheNormalRange) {
    const Field tiny{1, 330, true, false};
    for (double v : {DBL_TRUE_MIN, 3 * DBL_TRUE_MIN, DBL_MIN / 7, -DBL_MIN / 1000, DBL_MIN})
        expectSame(v, tiny);
}

TEST(PrintPictureReference, RandomValuesOfEverySize) {
    std::mt19937_64 random(17);
    std::uniform_int_distribution<int> exponent(-12, 20);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<long long> cents(-100000000000LL, 100000000000LL);
    std::uniform_int_distribution<int> halfCents(-2000000, 2000000);
    std::uniform_int_distribution<std::uint64_t> bits;
    const std::vector<Field> all = fields();
    for (int i = 0; i < 4000; ++i) {
        const double sign = (i & 1) ? -1.0 : 1.0;
        const double values[] = {
            sign * mantissa(random) * std::pow(10.0, exponent(random)),  // any size
            static_cast<double>(cents(random)) / 100,                  // amounts in cents
            (halfCents(random) + 0.5) / 100,                            // halves of a cent
            (halfCents(random) * 10 + 5) / 10000.0,                     // halves at the third decimal
            std::nextafter(static_cast<double>(cents(random)) / 1000, 0.0),
        };
        for (double v : values)
            for (const Field& field : all) expectSame(v, field);
        double any = 0;  // any bit pattern
        const std::uint64_t b = bits(random);
        std::memcpy(&any, &b, sizeof any);
        expectSame(any, all[static_cast<std::size_t>(i) % all.size()]);
    }
}

TEST(PrintPictureReference, ValuesAroundEachFieldsWidth) {
    for (const Field& field : fields()) {
        // The largest value that fits, reached through rounding or not, and
        // the first that does not; both signs.
        const int digits = field.integerWidth - (field.commas ? (field.integerWidth + 1) / 4 : 0);
        for (int d = std::max(1, digits - 2); d <= digits + 1; ++d) {
            const double top = std::pow(10.0, d);
            const double step = std::pow(10.0, -field.decimals);
            for (double v : {top, top - step, top - step / 2, top - step / 2 - step / 1000, top + step, top / 10})
                for (double s : {1.0, -1.0}) expectSame(s * v, field);
        }
    }
}

}  // namespace
}  // namespace kr::rt
