// The checks made when the cursor enters a field (document number and account
// in their stored form, the type and G/L account look-ups, the default date
// and the date check), the automatic document number, and browsing the type
// file or the G/L chart with F7 and F8.
#include "entry/entry_program.h"
#include "platform/recman/operations.h"

#include "frame/file_status.h"
#include "frame/normalise_key.h"
#include "frame/numeric_helpers.h"
#include "maint/records/distribution_type_record.h"
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"

namespace kr::entry {

namespace {


constexpr std::string_view LedgerLabel = "G/L ACCT: ";
constexpr std::string_view LedgerNotFound = "NOT FOUND       ";

// `length` bytes of a record from `position` (0-based), blank-padded.
std::string part(const std::string& record, std::size_t position, std::size_t length) {
    // The position is tested first because substr throws when it lies beyond the end. A 20-byte
    // record read from 8 for 16 gives its last 12 bytes and 4 blanks.
    std::string text = position < record.size() ? record.substr(position, length) : std::string();
    text.resize(length, ' ');
    return text;
}

}  // namespace

// Checks what was keyed before the field now being entered, and sets field_ back when it fails.
// The order matters, because later tests see the changed field_: an unknown type moves the cursor
// from 6 to 5, and the date check for field 5 then still runs and may move it on to 2.
void EntryProgram::runFieldChecks() {
    if (field_ == 6 && !typeLookUp()) field_ = 5;
    if (field_ == 9 && !ledgerLookUp()) field_ = 8;
    if (field_ == 2) documentNumberForm();
    // Needed although ledgerLookUp stores the same form, because without an open chart that method
    // returns before it touches the account.
    if (field_ == 9) accountForm();
    // Field 3 is reached with an empty date when the month was passed over blank. The processing
    // date is filled in, the cursor skips to the type, and the default goes through the date check
    // below like a typed one.
    if (field_ == 3 && dateIsBlank()) {
        defaultDate();
        field_ = 5;
    }
    if (field_ == 5 && !dateCheck()) field_ = 2;
}

void EntryProgram::documentNumberForm() {
    const std::string stored = frame::NormaliseKey(FieldText(currentLine(), 1));
    SetFieldText(currentLine(), 1, stored);
    showFieldNormal(1, line_);
    // Automatic numbering goes on from a typed number: after 250 the next blank document number
    // becomes 251. A number with a point in it leaves the count as it was.
    if (stored.find('.') == std::string::npos) lastDocumentNo_ = frame::NumericValue(stored);
}

void EntryProgram::accountForm() {
    for (int f : {7, 8}) {
        SetFieldText(currentLine(), f, frame::NormaliseKey(FieldText(currentLine(), f)));
        showFieldNormal(f, line_);
    }
}

// startUp sets lastDocumentNo_ one below the stored next number, so the first call yields that
// number itself. If the control record could not be read, it starts at -1 and the first number is
// 0.
void EntryProgram::nextDocumentNumber() {
    lastDocumentNo_ += 1;
    const int kept = field_;
    // field_ is a reference to the page routines' current field, so the formatting call runs with
    // field 1 current whatever field the caller is in; the old value must be put back afterwards.
    field_ = 1;
    SetFieldText(currentLine(), 1, pages_.FormatAmountField(lastDocumentNo_, 100));
    field_ = kept;
}

// Looks at all three date parts at once (line positions 7 to 12), so a date with a single digit in
// it is not blank and gets no default.
bool EntryProgram::dateIsBlank() { return currentLine().substr(6, 6) == std::string(6, ' '); }

// The size tests keep substr within a short or empty processing date; a part that is not there is
// stored as blanks.
void EntryProgram::defaultDate() {
    const std::string& date = b_.ProcessingDate;  // MM/DD/YY
    SetFieldText(currentLine(), 2, date.substr(0, std::min<std::size_t>(2, date.size())));
    SetFieldText(currentLine(), 3, date.size() >= 5 ? date.substr(3, 2) : "");
    SetFieldText(currentLine(), 4, date.size() >= 8 ? date.substr(6, 2) : "");
    for (int f : {2, 3, 4}) showFieldNormal(f, line_);
}

bool EntryProgram::dateCheck() {
    // The parts padded ("5" is "05"), then a calendar check with the
    // two-digit year read through the century window; the machine's clock is
    // never touched.
    const std::string padded = PaddedDate(currentLine());
    // Field f takes its two characters from 2 * (f - 2): field 2 from 0, field 3 from 2, field 4
    // from 4. The padded parts are stored even when the date then proves invalid.
    for (int f : {2, 3, 4}) {
        SetFieldText(currentLine(), f, padded.substr(static_cast<std::size_t>(2 * (f - 2)), 2));
        showFieldNormal(f, line_);
    }
    if (rt::StoredDate(padded).isValid()) return true;
    for (int f : {2, 3, 4}) showField(f, line_, b_.AttentionForeground, b_.NormalForeground, false);
    prog_.AlertUser();
    rt::Pause(2000);
    for (int f : {2, 3, 4}) showFieldNormal(f, line_);
    // Keys typed during the flash were meant for the fields after the date.
    rt::ExplainRefusal(rt::InvalidDateText);
    return false;
}

// Expects the type record just read in the slot's buffer. The description and both account parts
// of the line are overwritten, including anything keyed there before.
void EntryProgram::showTypeFound() {
    const records::DistributionTypeRecord type(b_.RecordBuffer[TypeSlot]);
    SetFieldText(currentLine(), 5, type.typeCode());
    SetFieldText(currentLine(), 6, part(b_.RecordBuffer[TypeSlot], 2, 30));
    SetFieldText(currentLine(), 7, type.defaultAccount().mainPart());
    SetFieldText(currentLine(), 8, type.defaultAccount().subPart());
    // The message takes 25 of the description's 30 characters, the width left of the totals.
    showRow23Message(part(b_.RecordBuffer[TypeSlot], 2, 25));
    for (int f = 5; f <= 8; ++f) showFieldNormal(f, line_);
}

bool EntryProgram::typeLookUp() {
    std::string key = frame::NormaliseKey(FieldText(currentLine(), 5));
    SetFieldText(currentLine(), 5, key);
    if (prog_.PerformFileOperation(TypeSlot, recman::kOpGetEqual, key, 0) == frame::StatusOk) {
        showTypeFound();
        return true;
    }
    // Only the failure redraws field 5 here; on success showTypeFound has drawn fields 5 to 8.
    showFieldNormal(5, line_);
    showRow23Message(TypeNotFoundText);
    prog_.AlertUser();
    // Keys typed ahead were meant for the description and would otherwise land in the type field,
    // where the cursor returns.
    rt::ClearTypeAhead();
    return false;
}

void EntryProgram::showLedgerName(std::string_view name) {
    std::string text(LedgerLabel);
    text += name;
    showRow23Message(text);
}

bool EntryProgram::ledgerLookUp() {
    if (!chartOpen()) return true;
    // The key is both parts in stored form joined to 8 characters: "1000" and "1" give "10000001".
    // It is split again at 4 to fill the two fields.
    std::string key =
        frame::NormaliseKey(FieldText(currentLine(), 7)) + frame::NormaliseKey(FieldText(currentLine(), 8));
    SetFieldText(currentLine(), 7, key.substr(0, 4));
    SetFieldText(currentLine(), 8, key.substr(4, 4));
    showFieldNormal(7, line_);
    showFieldNormal(8, line_);
    if (prog_.PerformFileOperation(ChartSlot, recman::kOpGetEqual, key, 0) == frame::StatusOk) {
        // The name is the 16 bytes after the 8-byte account.
        showLedgerName(part(b_.RecordBuffer[ChartSlot], 8, 16));
        return true;
    }
    showLedgerName(LedgerNotFound);
    prog_.AlertUser();
    rt::ClearTypeAhead();
    return false;
}

void EntryProgram::browse(bool forward) {
    const bool type = field_ == 5;
    const bool account = field_ == 7 || field_ == 8;
    if (!type && !account) {
        prog_.AlertUser();
        return;
    }
    const int slot = type ? TypeSlot : ChartSlot;
    if (account && !chartOpen()) {
        prog_.AlertUser();
        return;
    }
    std::string key = type ? frame::NormaliseKey(FieldText(currentLine(), 5))
                           : frame::NormaliseKey(FieldText(currentLine(), 7)) +
                                 frame::NormaliseKey(FieldText(currentLine(), 8));
    // A blank field normalises to zeros as well, so browsing from an empty field does nothing.
    if (frame::IsZerosOnly(key)) return;
    // With the cursor in the first place the file steps from its current position. Once something
    // is typed the search starts at that key: "1" in the type field puts the cursor in place 2,
    // and F8 then finds the first type at or above "01".
    const bool stepping = offset_ == 1;
    int op = stepping ? (forward ? recman::kOpGetNext : recman::kOpGetPrevious) : (forward ? recman::kOpGetGreaterOrEqual : recman::kOpGetLessOrEqual);
    int status = prog_.PerformFileOperation(slot, op, key, 0);
    // Stepping off an end of the file (or from no position yet) starts again
    // from the other end.
    if (stepping && (status == frame::StatusEndOfFile || status == frame::StatusInvalidPositioning)) {
        op = forward ? recman::kOpGetFirst : recman::kOpGetLast;
        status = prog_.PerformFileOperation(slot, op, key, 0);
    }
    if (status != frame::StatusOk) {
        if (type) {
            showRow23Message(TypeNotFoundText);
        } else {
            showLedgerName(LedgerNotFound);
        }
        prog_.AlertUser();
    } else if (type) {
        showTypeFound();
    } else {
        const std::string& r = b_.RecordBuffer[ChartSlot];
        SetFieldText(currentLine(), 7, part(r, 0, 4));
        SetFieldText(currentLine(), 8, part(r, 4, 4));
        showFieldNormal(7, line_);
        showFieldNormal(8, line_);
        showLedgerName(part(r, 8, 16));
    }
    if (status == frame::StatusOk) changed_ = true;
    // Back in the first place, the next F7 or F8 steps on from the record just found. The redraw
    // comes last because the found fields, the current one included, were drawn in normal colours.
    offset_ = 1;
    showFull_ = true;
    showCurrentFieldEdited();
}

}  // namespace kr::entry
