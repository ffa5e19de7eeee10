// Conversions between a maintenance field's screen text, value and record
// bytes, and the date check.
#include "maint/program/field_packing.h"

#include "frame/numeric_helpers.h"
#include "lib/number_text.h"
#include "platform/runtime/values/amounts.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/mbf.h"

#include <cmath>

namespace kr::maint {
namespace {

// Returns exactly `length` characters: "abcdef" at 4 gives "abcd", "ab" at 4 gives "ab" and two
// blanks. A negative length counts as 0, since cast to size_t it would become a huge size.
std::string fit(std::string_view text, int length) {
    std::string s(text.substr(0, static_cast<std::size_t>(std::max(length, 0))));
    s.resize(static_cast<std::size_t>(std::max(length, 0)), ' ');
    return s;
}

// On a file screen field 1 takes no part in the record conversions: RecordToFields leaves its
// value at the default, StoredFieldBytes leaves its entry empty and FieldsToRecord does not write
// it.
int firstPacked(const ScreenDefinition& screen) { return screen.fileScreen() ? 2 : 1; }

}  // namespace

std::string ImageText(const MaintenanceField& field, std::string_view image) {
    const auto at = static_cast<std::size_t>(field.imagePos - 1);
    // Positions count from 1, so `at` is the 0-based offset. An image that ends before the field
    // reads as blanks; without this test substr would throw for an offset past the end.
    if (at >= image.size()) return std::string(static_cast<std::size_t>(field.length), ' ');
    return fit(image.substr(at, static_cast<std::size_t>(field.length)), field.length);
}

void SetImageText(const MaintenanceField& field, std::string& image, std::string_view text) {
    const auto at = static_cast<std::size_t>(field.imagePos - 1);
    const std::string value = fit(text, field.length);
    // A short image is first grown with blanks to the field's end, because replace throws when it
    // starts past the end. The text put in is exactly as long as the stretch it replaces, so later
    // fields keep their places.
    if (image.size() < at + value.size()) image.resize(at + value.size(), ' ');
    image.replace(at, value.size(), value);
}

FieldValues RecordToFields(const ScreenDefinition& screen, std::string_view recordImage) {
    FieldValues v(screen);
    // Padding to the larger of the two lengths lets a short record image still give bytes for the
    // later fields. `bytes` below is a view into this local copy, which is why text values are
    // copied out of it.
    std::string record = fit(recordImage, std::max(screen.imageLength, screen.recordBytes));
    for (int f = firstPacked(screen); f <= screen.lastField; ++f) {
        const MaintenanceField& fd = screen.field(f);
        const std::string_view bytes =
            std::string_view(record).substr(static_cast<std::size_t>(fd.recordPos - 1), static_cast<std::size_t>(fd.byteCount));
        switch (fd.type) {
        case TypeInteger: v.number[f] = rt::decodeInt16(bytes); break;
        case TypeSingle: v.number[f] = rt::decodeMbfSingleAsPrinted(bytes); break;
        case TypeAmount: v.number[f] = rt::decodeMbfDouble(bytes); break;
        default: v.text[f] = std::string(bytes); break;
        }
    }
    return v;
}

std::string FieldBytes(const MaintenanceField& field, const std::string& text, double number) {
    switch (field.type) {
    case TypeInteger: return rt::encodeInt16(rt::roundToInt16(number));
    case TypeSingle: return rt::encodeMbfSingle(number);
    case TypeAmount: return rt::encodeMbfDouble(number);
    default: return fit(text, field.length);
    }
}

std::string FieldsToRecord(const ScreenDefinition& screen, const FieldValues& values,
                           const std::vector<std::optional<std::string>>& keptBytes) {
    // The image is built at the larger length so that a field past imageLength still has room to
    // be written; the resize at the end then cuts the result back to imageLength.
    std::string image(static_cast<std::size_t>(std::max(screen.imageLength, screen.recordBytes)), ' ');
    for (int f = firstPacked(screen); f <= screen.lastField; ++f) {
        const MaintenanceField& fd = screen.field(f);
        // The size test must come before the index: the default argument is an empty vector, which
        // means that every field is encoded from its value.
        const bool kept = static_cast<std::size_t>(f) < keptBytes.size() && keptBytes[static_cast<std::size_t>(f)];
        const std::string bytes = kept ? *keptBytes[static_cast<std::size_t>(f)]
                                       : FieldBytes(fd, values.text[static_cast<std::size_t>(f)],
                                                    values.number[static_cast<std::size_t>(f)]);
        image.replace(static_cast<std::size_t>(fd.recordPos - 1), bytes.size(), bytes);
    }
    image.resize(static_cast<std::size_t>(screen.imageLength), ' ');
    return image;
}

std::vector<std::optional<std::string>> StoredFieldBytes(const ScreenDefinition& screen, std::string_view recordImage) {
    // One entry more than lastField, so the field number is the index. Entry 0 stays empty; an
    // empty entry makes FieldsToRecord encode the field's value instead of copying bytes.
    std::vector<std::optional<std::string>> kept(static_cast<std::size_t>(screen.lastField + 1));
    const std::string record = fit(recordImage, std::max(screen.imageLength, screen.recordBytes));
    for (int f = firstPacked(screen); f <= screen.lastField; ++f) {
        const MaintenanceField& fd = screen.field(f);
        kept[static_cast<std::size_t>(f)] =
            record.substr(static_cast<std::size_t>(fd.recordPos - 1), static_cast<std::size_t>(fd.byteCount));
    }
    return kept;
}

FieldValues ScreenToValues(const ScreenDefinition& screen, std::string_view screenImage) {
    FieldValues v(screen);
    // Starts at 1 even on a file screen, so field 1 gets a value here although the record
    // conversions pass over it.
    for (int f = 1; f <= screen.lastField; ++f) {
        const MaintenanceField& fd = screen.field(f);
        const std::string text = ImageText(fd, screenImage);
        if (fd.numeric())
            v.number[static_cast<std::size_t>(f)] = rt::NumberTextValue(FieldKeyMode(screen, f), text).value_or(0);
        else
            v.text[static_cast<std::size_t>(f)] = text;
    }
    return v;
}

std::string FieldScreenText(const ScreenDefinition& screen, FieldValues& values, int f) {
    const MaintenanceField& fd = screen.field(f);
    if (!fd.numeric()) return fit(values.text[static_cast<std::size_t>(f)], fd.length);
    // A reference, so the rounding below also changes the caller's value: 2.3456 becomes 2.346 in
    // `values` as well as on the screen.
    double& value = values.number[static_cast<std::size_t>(f)];
    value = frame::RoundToPrecision(value, 1000);
    // Tested on the magnitude after rounding, so -0.0004 shows as "0" without a sign.
    if (std::fabs(value) < 0.001) return fit("0", fd.length);
    std::string text = lib::NumberText(value);
    // The first character of the number's text is the sign place. It is dropped for zero and
    // above, so 12.5 starts at the field's left edge, and kept for -12.5, where it is the "-".
    if (value >= 0 && !text.empty()) text.erase(0, 1);
    return fit(text, fd.length);
}

rt::KeyMode FieldKeyMode(const ScreenDefinition& screen, int f) {
    const MaintenanceField& fd = screen.field(f);
    if (fd.type == TypeAmount) return rt::KeyMode::Money;
    if (fd.type == TypeInteger || fd.type == TypeSingle) return rt::KeyMode::Whole;
    if (IsDatePart(screen, f)) return rt::KeyMode::DatePart;
    return rt::KeyMode::Any;
}

bool IsDatePart(const ScreenDefinition& screen, int f) {
    const MaintenanceField& fd = screen.field(f);
    // The date type sits on the group's head field, and the other parts reach it through
    // groupHead. The test for above 0 comes first, so a field without a head is never looked up.
    return fd.type == TypeDate || (fd.groupHead > 0 && screen.field(fd.groupHead).type == TypeDate);
}

bool DateIsValid(std::string_view month, std::string_view day, std::string_view year) {
    auto number = [](std::string_view two, int& out) {
        // Exactly two digits are required: "5" and " 5" both fail, "05" gives 5.
        if (two.size() != 2 || two[0] < '0' || two[0] > '9' || two[1] < '0' || two[1] > '9') return false;
        out = (two[0] - '0') * 10 + (two[1] - '0');
        return true;
    };
    int m = 0, d = 0, y = 0;
    // The chain stops at the first part that fails, so the calendar test sees only parsed numbers.
    // "02", "29", "00" arrives as 2, 29, 0 and is valid, 2000 being a leap year; with year "01" it
    // is not.
    return number(month, m) && number(day, d) && number(year, y) && rt::isCalendarDate(m, d, y);
}

}  // namespace kr::maint
