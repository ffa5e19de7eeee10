// The three forms of a maintenance field: its text in the screen image, its
// value (a text for text, date and account parts, a double for the numbers)
// and its bytes in the record image, and the conversions between them; the
// date check.
#pragma once

#include "maint/program/screen_definitions.h"
#include "platform/runtime/screen/number_keys.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kr::maint {

// One value per field, indexed by field number (index 0 unused).
struct FieldValues {
    std::vector<std::string> text;
    std::vector<double> number;

    FieldValues() = default;
    explicit FieldValues(const ScreenDefinition& screen)
        : text(static_cast<std::size_t>(screen.lastField + 1)), number(static_cast<std::size_t>(screen.lastField + 1)) {}
};

// A field's text in a screen image.
std::string ImageText(const MaintenanceField& field, std::string_view image);
void SetImageText(const MaintenanceField& field, std::string& image, std::string_view text);

// RecordToFields: the record image (cut or blank-padded to the screen's
// image length by the caller) into values. A single is read through its
// seven-digit text, so a stored 1234 gives exactly 1234.
FieldValues RecordToFields(const ScreenDefinition& screen, std::string_view recordImage);

// The bytes a field's value takes in the record: 2-byte integer, 4-byte MBF
// single, 8-byte MBF double, or the text cut or blank-padded to the length.
// Throws kr::rt::NumberOverflow for a number the stored form cannot hold.
std::string FieldBytes(const MaintenanceField& field, const std::string& text, double number);

// FieldsToRecord: a record image of blanks with every field from the first
// packed one written at its place. A field with kept bytes (an unedited field
// of the record read) gets them back unchanged, so saving never changes a
// stored value the user did not edit.
std::string FieldsToRecord(const ScreenDefinition& screen, const FieldValues& values,
                           const std::vector<std::optional<std::string>>& keptBytes = {});

// The stored bytes of every field of a record image (index by field).
std::vector<std::optional<std::string>> StoredFieldBytes(const ScreenDefinition& screen, std::string_view recordImage);

// ScreenToValues: text fields take their text, numbers the value of their
// text (blank: 0; a text that is not wholly a number of the field's kind
// counts 0, and F1 refuses such a field when the user changed it).
FieldValues ScreenToValues(const ScreenDefinition& screen, std::string_view screenImage);

// The screen text of field f (as long as the field): text fields their text;
// numbers rounded to 3 decimals (halves away from zero), "0" below 0.001,
// otherwise the number's text (with its "-" when negative), left-aligned and
// cut at the field's length. The rounded value replaces the value.
std::string FieldScreenText(const ScreenDefinition& screen, FieldValues& values, int f);

// The date check: month/day/two-digit year as a calendar date, the year read
// with the century window (80-99 are 1980-1999, 00-79 2000-2079). The parts
// are 2-digit texts as NormaliseDateField leaves them.
bool DateIsValid(std::string_view month, std::string_view day, std::string_view year);

// The key reader's mode for field f: amounts take money, the counters whole
// numbers, the three parts of a date digits and "/"; text takes every key.
rt::KeyMode FieldKeyMode(const ScreenDefinition& screen, int f);
// Field f is the month, day or year part of a date.
bool IsDatePart(const ScreenDefinition& screen, int f);

}  // namespace kr::maint
