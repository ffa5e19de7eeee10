// The entry line's field table, its amounts and its recorded form.
#include "entry/entry_line.h"

#include "frame/normalise_key.h"
#include "frame/numeric_helpers.h"
#include "maint/records/manual_transaction_record.h"

#include <cmath>

namespace kr::entry {

namespace {

// Treats an entry line as one fixed-width string, cut into ten fields by a table built at compile
// time. FieldText reads a field through that table, and the date, amount and fault functions build
// on it. TransactionRecord turns the line into its stored bytes, folding debit and credit into one
// signed amount. It does not call FaultOf, so checking the line first is up to the caller.
constexpr std::array<FieldSpec, FieldCount> MakeFields() {
    std::array<FieldSpec, FieldCount> f = {{
        {5, 1, 6, TypeText, 0, 0, 0},
        {5, 8, 2, TypeMonth, 0, 0, 0},
        {5, 11, 2, TypeText, 0, 0, 0},
        {5, 14, 2, TypeText, 0, 0, 0},
        {5, 17, 2, TypeText, 0, 0, 0},
        {5, 20, 30, TypeText, 47, 3, 0},
        {5, 48, 4, TypeAccount, 0, 0, 0},
        {5, 53, 4, TypeText, 0, 0, 0},
        {5, 58, 11, TypeAmount, 0, 0, 0},
        {5, 70, 11, TypeAmount, 0, 0, 0},
    }};
    // Starts count from 1 and follow from the lengths: 6, 2, 2, 2 and 2 put the sixth field at 15,
    // and the two amounts come to 53 and 64.
    int start = 1;
    for (FieldSpec& s : f) {
        s.start = start;
        start += s.length;
    }
    return f;
}

constexpr std::array<FieldSpec, FieldCount> Fields = MakeFields();
static_assert(Fields[9].start + Fields[9].length - 1 == LineLength);

}  // namespace

const std::array<FieldSpec, FieldCount>& EntryFields() { return Fields; }
// Fields count from 1; a number outside 1 to 10 throws from at().
const FieldSpec& Field(int f) { return Fields.at(static_cast<std::size_t>(f - 1)); }

rt::KeyMode FieldKeyMode(int f) {
    if (Field(f).type == TypeAmount) return rt::KeyMode::Money;
    if (f >= 2 && f <= 4) return rt::KeyMode::DatePart;
    return rt::KeyMode::Any;
}

// A line that ends before the field gives blanks, as the start is held to the line's size and
// substr cannot throw.
std::string FieldText(std::string_view line, int f) {
    const FieldSpec& s = Field(f);
    std::string text(line.substr(std::min(line.size(), static_cast<std::size_t>(s.start - 1)),
                                 static_cast<std::size_t>(s.length)));
    text.resize(static_cast<std::size_t>(s.length), ' ');
    return text;
}

// Replaces exactly the field's width, cutting or blank-filling the value, so the fields after it
// never shift.
void SetFieldText(std::string& line, int f, std::string_view value) {
    const FieldSpec& s = Field(f);
    line.resize(LineLength, ' ');
    std::string text(value.substr(0, std::min(value.size(), static_cast<std::size_t>(s.length))));
    text.resize(static_cast<std::size_t>(s.length), ' ');
    line.replace(static_cast<std::size_t>(s.start - 1), text.size(), text);
}

// The 20 characters cover fields 1 to 5 and the first six of field 6; a line with nothing but an
// amount counts as unrecorded.
bool IsUnrecordedLine(std::string_view line) {
    return line.substr(0, 20).find_first_not_of(' ') == std::string_view::npos;
}

namespace {

// Text that is no number counts as 0 here; FaultOf is what tells it from a real zero.
double amountOf(std::string_view line, int f) {
    return frame::RoundToPrecision(rt::NumberTextValue(rt::KeyMode::Money, FieldText(line, f)).value_or(0), 100);
}

}  // namespace

double DebitFieldValue(std::string_view line) { return amountOf(line, 9); }

double CreditFieldValue(std::string_view line) { return amountOf(line, 10); }

std::string PaddedDate(std::string_view line) {
    std::string date;
    for (int f = 2; f <= 4; ++f) {
        const std::string part = FieldText(line, f);
        date += rt::PaddedDatePart(part).value_or(part);
    }
    return date;
}

// Only the first fault is told, in the order date, debit, credit.
LineFault FaultOf(std::string_view line) {
    const std::string date = PaddedDate(line);
    if (!rt::StoredDate(date).isValid()) return LineFault::Date;
    if (!rt::NumberTextValue(rt::KeyMode::Money, FieldText(line, 9))) return LineFault::Debit;
    if (!rt::NumberTextValue(rt::KeyMode::Money, FieldText(line, 10))) return LineFault::Credit;
    return LineFault::None;
}

bool CarriesBothAmounts(std::string_view line) {
    return std::fabs(DebitFieldValue(line)) >= 0.005 && std::fabs(CreditFieldValue(line)) >= 0.005;
}

// The sign tells the column: a debit of 12.50 gives 12.5, a credit of 12.50 gives -12.5. With both
// filled, the debit alone is kept.
double RecordedAmount(std::string_view line) {
    const double debit = std::fabs(DebitFieldValue(line));
    if (debit >= 0.005) return debit;
    return -std::fabs(CreditFieldValue(line));
}

bool Totals::balanced() const { return std::fabs(debits - credits) < 0.005; }

Totals LineTotals(std::string_view line) {
    Totals t;
    if (IsUnrecordedLine(line)) return t;
    const double amount = RecordedAmount(line);
    if (amount >= 0)
        t.debits = amount;
    else
        t.credits = -amount;
    return t;
}

std::string TransactionRecord(std::string_view line) {
    records::ManualTransactionRecord r;
    r.setDocumentNo(frame::NormaliseKey(FieldText(line, 1)));
    r.setDocumentDate(rt::StoredDate(PaddedDate(line)));
    r.setTypeCode(frame::NormaliseKey(FieldText(line, 5)));
    r.setDescription(FieldText(line, 6));
    r.setAccount(records::AccountNumber::fromParts(frame::NormaliseKey(FieldText(line, 7)),
                                                   frame::NormaliseKey(FieldText(line, 8))));
    r.setAmount(RecordedAmount(line));
    return r.bytes();
}

}  // namespace kr::entry
