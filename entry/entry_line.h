// One line of the transaction entry screen: its ten fields side by side in a
// 74-character text, the work-file record that holds it, and what the line
// becomes when it is recorded (the KRTRAN record, its amount, its share of
// the batch totals).
#pragma once

#include "platform/runtime/screen/number_keys.h"

#include <array>
#include <string>
#include <string_view>

namespace kr::entry {

inline constexpr int FieldCount = 10;
inline constexpr int LinesPerPage = 17;
inline constexpr int LineLength = 74;
inline constexpr int WorkRecordLength = 82;
inline constexpr int WorkSlot = 12;

// Field types.
inline constexpr int TypeText = 3;
inline constexpr int TypeAmount = 4;
inline constexpr int TypeMonth = 5;
inline constexpr int TypeAccount = 6;

struct FieldSpec {
    int row;          // screen row of the field on line 1
    int column;       // data column (the labels are empty)
    int length;
    int type;
    int maskColumn;   // first screen column hidden while the field is not edited
    int maskLength;
    int start;        // 1-based position in the line text
};

// Fields 1 to 10 (index 0 is field 1).
const std::array<FieldSpec, FieldCount>& EntryFields();
const FieldSpec& Field(int f);
// The key reader's mode for field f: the amounts take money, the three date
// parts digits and "/", the others every key.
rt::KeyMode FieldKeyMode(int f);

std::string FieldText(std::string_view line, int f);
// The value cut or blank-padded to the field's length.
void SetFieldText(std::string& line, int f, std::string_view value);

// A line that is not recorded: document number, date, type and the first six
// characters of the description all blank.
bool IsUnrecordedLine(std::string_view line);

// The typed amounts of a line, each its field's number rounded to cents (a
// field that is not wholly a number counts as 0; F1 refuses such a line).
double DebitFieldValue(std::string_view line);
double CreditFieldValue(std::string_view line);

// The line's date MMDDYY with each part padded ("5 1 2 " gives "050102"); a
// part that cannot be padded stays as it is.
std::string PaddedDate(std::string_view line);

// What keeps F1 from recording a line: its padded date not a date of the
// calendar, or an amount field that is not a number.
enum class LineFault { None, Date, Debit, Credit };
LineFault FaultOf(std::string_view line);

// A line showing a debit and a credit, both at least 0.005 after rounding:
// such a line is refused, since only one of them could be recorded.
bool CarriesBothAmounts(std::string_view line);

// The amount recorded for the line, in cents: the size of the debit when it
// is 0.005 or more, otherwise minus the size of the credit.
double RecordedAmount(std::string_view line);

struct Totals {
    double debits = 0;
    double credits = 0;
    void add(const Totals& t) {
        debits += t.debits;
        credits += t.credits;
    }
    // Forced balancing passes below a difference of 0.005.
    bool balanced() const;
};

// The line's share of the totals as it will be recorded, in cents: nothing
// for a line that is not recorded; a recorded debit in the debits, a
// recorded credit (its size) in the credits.
Totals LineTotals(std::string_view line);

// The KRTRAN record of a line (60 bytes): document number, type and the two
// account parts in their stored form, the padded date, the description as it
// is, the recorded amount as an 8-byte MBF double.
std::string TransactionRecord(std::string_view line);

}  // namespace kr::entry
