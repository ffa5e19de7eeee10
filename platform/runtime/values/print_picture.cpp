// Picture printing: the picture is split into literal characters and fields,
// then the items are printed through the fields in turn.
#include "platform/runtime/values/print_picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/values/value_errors.h"

namespace kr::rt {
namespace {

// Prints numbers and texts by position. printUsing has parsePicture measure the whole picture
// first, so a bad picture throws before an item is formatted. It then walks the elements in a
// cycle and gives each field the next item through formatItem, which checks the kind and sends
// numbers to formatNumber. The formatters work from the measured Element; the picture text goes
// along only for error messages. Nothing is kept between calls.
struct Element {
    enum class Kind { kLiteral, kText, kFirstCharacter, kNumber } kind = Kind::kLiteral;
    char literal = ' ';
    int width = 0;           // whole field width
    int integerWidth = 0;    // digit and comma positions before the point
    int decimals = 0;
    bool point = false;
    bool commas = false;
};

[[noreturn]] void refuse(std::string_view picture, const std::string& why) {
    throw PictureError(kErrorIllegalFunctionCall,
                       "Illegal function call: picture \"" + std::string(picture) + "\": " + why);
}

// Each pass consumes one literal or one whole field and moves i past it, so the elements stay in
// picture order.
std::vector<Element> parsePicture(std::string_view p) {
    std::vector<Element> elements;
    // Reads past the end give '\0', which matches no picture character, so the lookaheads below
    // need no bounds checks.
    const auto at = [&](std::size_t i) { return i < p.size() ? p[i] : '\0'; };
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        Element e;
        // A "." opens a field only with a "#" right after it; otherwise it is printed as text, as
        // in "MISC.  ENTRY".
        if (c == '#' || (c == '.' && at(i + 1) == '#')) {
            e.kind = Element::Kind::kNumber;
            std::size_t j = i;
            // A comma belongs to the field only when a "#" follows. In "##," the scan stops at the
            // comma, and the check after the decimals refuses the picture.
            while (at(j) == '#' || (at(j) == ',' && at(j + 1) == '#')) {
                if (at(j) == ',') e.commas = true;
                ++j;
            }
            e.integerWidth = static_cast<int>(j - i);
            if (at(j) == '.' && at(j + 1) == '#') {
                e.point = true;
                ++j;
                while (at(j) == '#') {
                    ++e.decimals;
                    ++j;
                }
            }
            const char next = at(j);
            if (next == '-' || next == '+' || next == '^' || next == ',' || next == '.') {
                refuse(p, std::string("\"") + next + "\" after a number field");
            }
            e.width = static_cast<int>(j - i);
            i = j;
        } else if (c == '\\') {
            std::size_t j = i + 1;
            while (at(j) == ' ') ++j;
            if (at(j) != '\\') refuse(p, "a \"\\\" field without its closing \"\\\"");
            e.kind = Element::Kind::kText;
            e.width = static_cast<int>(j - i + 1);
            i = j + 1;
        } else if (c == '!') {
            e.kind = Element::Kind::kFirstCharacter;
            e.width = 1;
            ++i;
        } else if (c == '&' || c == '+' || c == '*' || c == '$' || c == '^' || c == '_') {
            refuse(p, std::string("\"") + c + "\" is not a picture character of this system");
        } else {
            e.literal = c;
            ++i;
        }
        elements.push_back(e);
    }
    return elements;
}

// Adds one to a string of decimal digits; "999" becomes "1000".
void incrementDigits(std::string& digits) {
    // The carry runs leftwards and stops at the first digit below 9. An empty string falls through
    // to the insert and becomes "1", which is how 0.5 rounds up in a field without decimals.
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return;
        }
        digits[k] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// A comma goes in where the digits still to come are a multiple of three: 1234567 gets one with
// six left and one with three left.
std::string withCommas(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out;
}

std::string formatNumber(double value, const Element& field) {
    // The text of a NaN or infinity has no exponent to split at, so these leave early, whatever
    // the field width.
    if (!std::isfinite(value)) return "%" + std::string(std::isnan(value) ? "NaN" : "Inf");
    bool negative = value < 0;
    // The value's 15 significant digits, so that an amount such as 2.675 (held
    // as 2.67499999...) rounds as written.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    // Dropping the point leaves 15 bare digits: 1234.5 gives "123450000000000" with exponent 3,
    // split below into "1234" and "50000000000".
    const std::string digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
    const int exponent = std::atoi(buffer + e + 1);

    std::string integerDigits;
    std::string fraction;
    if (exponent >= 0) {
        const auto n = static_cast<std::size_t>(exponent) + 1;
        integerDigits = digits.substr(0, n);
        // From 1e15 on the integer part is longer than the 15 digits, and zeros fill the rest.
        if (integerDigits.size() < n) integerDigits.append(n - integerDigits.size(), '0');
        if (digits.size() > n) fraction = digits.substr(n);
    } else {
        // 0.05 has exponent -2, so one zero goes before its digits.
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto decimals = static_cast<std::size_t>(field.decimals);
    // Both parts are joined so that a carry can cross the point: 9999999.995 with two decimals
    // keeps "999999999", which becomes "1000000000" and splits into "10000000" and "00".
    std::string kept = integerDigits + fraction.substr(0, std::min(decimals, fraction.size()));
    kept.append(integerDigits.size() + decimals - kept.size(), '0');
    if (fraction.size() > decimals && fraction[decimals] >= '5') incrementDigits(kept);
    // Cut from the right, because a carry may have made the string one digit longer.
    integerDigits = kept.substr(0, kept.size() - decimals);
    fraction = kept.substr(kept.size() - decimals);

    const std::size_t firstNonZero = integerDigits.find_first_not_of('0');
    integerDigits = firstNonZero == std::string::npos ? "" : integerDigits.substr(firstNonZero);
    if (integerDigits.empty() && fraction.find_first_not_of('0') == std::string::npos) {
        negative = false;  // rounds to zero: no sign
    }
    const std::string sign = negative ? "-" : "";
    const std::string tail = field.point ? "." + fraction : "";
    std::string body;
    if (integerDigits.empty()) {
        const std::string withZero = sign + "0" + tail;
        const bool room = withZero.size() <= static_cast<std::size_t>(field.width);
        // In ".##" the value 0.5 has no room for "0.50" and prints as ".50". Without a point the
        // zero must stay, or nothing would be printed.
        body = (room || !field.point) ? withZero : sign + tail;
    } else {
        body = sign + (field.commas ? withCommas(integerDigits) : integerDigits) + tail;
    }
    const auto width = static_cast<std::size_t>(field.width);
    // This test also keeps the unsigned subtraction below from wrapping.
    if (body.size() > width) return "%" + body;
    return std::string(width - body.size(), ' ') + body;
}

std::string formatItem(std::string_view picture, const Element& field, const PrintItem& item) {
    if (field.kind == Element::Kind::kNumber) {
        if (!item.isNumber()) {
            throw PictureError(kErrorTypeMismatch, "Type mismatch: a text for the number field of \"" +
                                                       std::string(picture) + "\"");
        }
        return formatNumber(item.number(), field);
    }
    if (item.isNumber()) {
        throw PictureError(kErrorTypeMismatch, "Type mismatch: a number for the text field of \"" +
                                                   std::string(picture) + "\"");
    }
    // "!" has width 1, so the same cut and padding give its first character, or a blank for an
    // empty text.
    std::string text = item.text().substr(0, static_cast<std::size_t>(field.width));
    text.resize(static_cast<std::size_t>(field.width), ' ');
    return text;
}

}  // namespace

std::string printUsing(std::string_view picture, const std::vector<PrintItem>& items) {
    const std::vector<Element> elements = parsePicture(picture);
    bool hasField = false;
    for (const Element& e : elements) hasField = hasField || e.kind != Element::Kind::kLiteral;
    // Without a field no item would ever be used up and the loop below would not end.
    if (!hasField) refuse(picture, "no field to print into");
    if (items.empty()) refuse(picture, "nothing to print");

    std::string out;
    std::size_t next = 0;
    for (std::size_t k = 0;; k = (k + 1) % elements.size()) {
        const Element& e = elements[k];
        if (e.kind == Element::Kind::kLiteral) {
            out += e.literal;
        } else {
            // Items have run out at a field; the literals before it are already in the output.
            if (next == items.size()) break;
            out += formatItem(picture, e, items[next++]);
        }
        // Ending here lets text after the last field print, but keeps the picture's leading text
        // from being repeated once the items are used up.
        if (k + 1 == elements.size() && next == items.size()) break;
    }
    return out;
}

std::string printUsing(std::string_view picture, std::initializer_list<PrintItem> items) {
    return printUsing(picture, std::vector<PrintItem>(items));
}

}  // namespace kr::rt
