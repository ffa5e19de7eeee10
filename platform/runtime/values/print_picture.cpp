// Picture printing: the picture is split into literal characters and fields,
// then the items are printed through the fields in turn.
#include "platform/runtime/values/print_picture.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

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

std::vector<Element> parsePicture(std::string_view p) {
    std::vector<Element> elements;
    elements.reserve(p.size());
    const auto at = [&](std::size_t i) { return i < p.size() ? p[i] : '\0'; };
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        Element e;
        if (c == '#' || (c == '.' && at(i + 1) == '#')) {
            e.kind = Element::Kind::kNumber;
            std::size_t j = i;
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

// The digits of a positive finite value rounded to 15 significant digits
// (the most a double holds for every value), so that an amount such as 2.675
// (held as 2.67499999...) rounds as written: digits[0] is the first digit, of
// weight 10^exponent; no trailing zeros.
struct SignificantDigits {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// Adds one at the last of `count` decimal digits; true when it carries out
// of the first (every digit was a 9 and is now a 0).
bool addOneAtLast(char* digits, int count) {
    int k = count - 1;
    for (; k >= 0 && digits[k] == '9'; --k) digits[k] = '0';
    if (k < 0) return true;
    ++digits[k];
    return false;
}

// Reads to_chars' scientific form "d.ddde+XX" into `out`.
void readScientific(const char* first, const char* last, SignificantDigits& out) {
    out.count = 0;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p != '.') out.digits[out.count++] = *p;
    out.exponent = 0;
    const bool negativeExponent = p + 1 < last && p[1] == '-';
    for (p += 2; p < last; ++p) out.exponent = out.exponent * 10 + (*p - '0');
    if (negativeExponent) out.exponent = -out.exponent;
}

SignificantDigits fifteenDigits(double value) {
    SignificantDigits d;
    char buffer[64];
    // The shortest text that reads back as the value: with 15 digits or
    // fewer it is the value to 15 digits. With 16 or 17 digits it is rounded
    // to 15 here, which gives the same digits unless its 16th digit is a 5
    // that may stand for a value on either side of the half; that case, and
    // values below the normal range, are converted exactly to 15 digits.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    readScientific(buffer, r.ptr, d);
    if (value < DBL_MIN || (d.count == 16 && d.digits[15] == '5')) {
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
        readScientific(buffer, r.ptr, d);
    } else if (d.count > 15) {
        const bool up = d.digits[15] >= '5';
        d.count = 15;
        if (up && addOneAtLast(d.digits, d.count)) {
            d.digits[0] = '1';
            ++d.exponent;
        }
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

// The value rounded half away from zero to `decimals` decimals, as the
// integer of its scaled value: digits[0..count) followed by `zeros` zeros
// (count + zeros = 0 for zero).
struct ScaledDigits {
    char digits[24];
    int count = 0;
    int zeros = 0;
    int length() const { return count + zeros; }
    char at(int i) const { return i < count ? digits[i] : '0'; }
};

ScaledDigits roundToDecimals(const SignificantDigits& d, int decimals) {
    ScaledDigits s;
    const int kept = d.exponent + 1 + decimals;  // digits of weight 10^-decimals or more
    if (kept >= d.count) {
        std::memcpy(s.digits, d.digits, static_cast<std::size_t>(d.count));
        s.count = d.count;
        s.zeros = kept - d.count;
        return s;
    }
    if (kept < 0) return s;
    std::memcpy(s.digits, d.digits, static_cast<std::size_t>(kept));
    s.count = kept;
    if (d.digits[kept] >= '5' && addOneAtLast(s.digits, s.count)) {
        std::memmove(s.digits + 1, s.digits, static_cast<std::size_t>(s.count));
        s.digits[0] = '1';
        ++s.count;
    }
    return s;
}

void formatNumber(double value, const Element& field, std::string& out) {
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "%NaN" : "%Inf";
        return;
    }
    const int decimals = field.decimals;
    ScaledDigits n;
    if (value != 0) n = roundToDecimals(fifteenDigits(std::fabs(value)), decimals);
    const bool negative = value < 0 && n.length() > 0;  // a value that rounds to zero has no sign
    const int integerDigits = std::max(0, n.length() - decimals);
    const int tailLength = field.point ? 1 + decimals : 0;
    const int signLength = negative ? 1 : 0;
    // Below 1: "0" before the point when the field has room for it.
    const bool zeroBeforePoint =
        integerDigits == 0 && (!field.point || signLength + 1 + tailLength <= field.width);
    const int commas = field.commas && integerDigits > 0 ? (integerDigits - 1) / 3 : 0;
    const int length = signLength + (integerDigits > 0 ? integerDigits + commas : zeroBeforePoint ? 1 : 0) + tailLength;

    if (length > field.width) out += '%';
    else out.append(static_cast<std::size_t>(field.width - length), ' ');
    if (negative) out += '-';
    if (zeroBeforePoint) out += '0';
    for (int k = 0; k < integerDigits; ++k) {
        if (k > 0 && commas > 0 && (integerDigits - k) % 3 == 0) out += ',';
        out += n.at(k);
    }
    if (field.point) {
        out += '.';
        // The fraction: the last `decimals` digits, zeros first when the
        // scaled integer is shorter.
        for (int k = n.length() - decimals; k < n.length(); ++k) out += k < 0 ? '0' : n.at(k);
    }
}

void formatItem(std::string_view picture, const Element& field, const PrintItem& item, std::string& out) {
    if (field.kind == Element::Kind::kNumber) {
        if (!item.isNumber()) {
            throw PictureError(kErrorTypeMismatch, "Type mismatch: a text for the number field of \"" +
                                                       std::string(picture) + "\"");
        }
        formatNumber(item.number(), field, out);
        return;
    }
    if (item.isNumber()) {
        throw PictureError(kErrorTypeMismatch, "Type mismatch: a number for the text field of \"" +
                                                   std::string(picture) + "\"");
    }
    const auto width = static_cast<std::size_t>(field.width);
    const std::string& text = item.text();
    out.append(text, 0, std::min(width, text.size()));
    if (text.size() < width) out.append(width - text.size(), ' ');
}

// The pictures parsed last: a report prints a few pictures over and over.
const std::vector<Element>& parsedPicture(std::string_view picture) {
    struct Parsed {
        std::string picture;
        std::vector<Element> elements;
    };
    static thread_local std::array<Parsed, 8> parsed;
    static thread_local std::size_t next = 0;
    for (const Parsed& p : parsed)
        if (!p.elements.empty() && p.picture == picture) return p.elements;
    std::vector<Element> elements = parsePicture(picture);
    bool hasField = false;
    for (const Element& e : elements) hasField = hasField || e.kind != Element::Kind::kLiteral;
    if (!hasField) refuse(picture, "no field to print into");
    Parsed& slot = parsed[next++ % parsed.size()];
    slot.picture = std::string(picture);
    slot.elements = std::move(elements);
    return slot.elements;
}

std::string printItems(std::string_view picture, const PrintItem* items, std::size_t count) {
    const std::vector<Element>& elements = parsedPicture(picture);
    if (count == 0) refuse(picture, "nothing to print");

    std::string out;
    out.reserve(picture.size() + 8);
    std::size_t next = 0;
    for (std::size_t k = 0;; k = (k + 1) % elements.size()) {
        const Element& e = elements[k];
        if (e.kind == Element::Kind::kLiteral) {
            out += e.literal;
        } else {
            if (next == count) break;
            formatItem(picture, e, items[next++], out);
        }
        if (k + 1 == elements.size() && next == count) break;
    }
    return out;
}

}  // namespace

std::string printUsing(std::string_view picture, const std::vector<PrintItem>& items) {
    return printItems(picture, items.data(), items.size());
}

std::string printUsing(std::string_view picture, std::initializer_list<PrintItem> items) {
    return printItems(picture, items.begin(), items.size());
}

}  // namespace kr::rt
