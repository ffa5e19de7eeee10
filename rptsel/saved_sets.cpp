// Saved parameter sets in KRPARAMS: the SELECTION list, running a chosen set
// without the screen, packing the screen into a record, and the set actions
// of the action bar (Add, Change, Delete, Inquire, First, Last, Next, Prior).
#include "rptsel/report_selection.h"

#include "frame/file_status.h"
#include "lib/pick_list.h"
#include "lib/record_manager_status_text.h"
#include "platform/runtime/screen/screen.h"
#include "platform/recman/operations.h"

#include <cmath>

namespace kr::rptsel {

namespace {

constexpr int OpInsert = recman::kOpInsert;
constexpr int OpUpdate = recman::kOpUpdate;
constexpr int OpDelete = recman::kOpDelete;
constexpr int OpGetEqual = recman::kOpGetEqual;
constexpr int OpGetNext = recman::kOpGetNext;
constexpr int OpGetPrevious = recman::kOpGetPrevious;
constexpr int OpGetGreaterOrEqual = recman::kOpGetGreaterOrEqual;
constexpr int OpGetLessOrEqual = recman::kOpGetLessOrEqual;

constexpr std::string_view SelectionTitle = "     SELECTION:     ";
constexpr std::string_view SequenceTitle = "     SEQUENCE BY:     ";
constexpr std::string_view SelectionLegend =
    "<Home>,<End>,<PgUp>,<PgDn>,<\x18>,<\x19>=Move Window;   <Enter>=Select;   <Esc>=Exit";
const std::string MaintenanceLine = std::string(4, '\xC4') + "MAINTENANCE" + std::string(4, '\xC4');

// An empty string counts as blank too.
bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string Trim(std::string_view s) { return frame::Program::TrimText(s); }

// The set's prefix (record positions 252-254).
std::string PrefixOf(const std::string& record) { return record.size() >= 254 ? record.substr(251, 3) : ""; }

}  // namespace

// The outcome is left in members. A setCount of 0 means there was nothing to list, and escFlag
// means the list was left without a choice. Otherwise recordImage and the field values hold the
// chosen entry.
void ReportSelection::ChooseSavedParameterSet() {
    setCount = 0;
    currentSet = false;
    escFlag = false;
    runtimeField = 0;
    startOnRuntimeField = true;

    // The prefix followed by blanks starts the search at the low end of this prefix's keys; the
    // loop ends at the first key with another prefix.
    std::string key = prefix + "   ";
    int status = p.PerformFileOperation(ParamsSlot, OpGetGreaterOrEqual, key, 0);
    const int descriptionLength = t[3].length;
    // The list holds 49 sets and the maintenance line.
    while (status == frame::StatusOk && key.substr(0, 3) == prefix && setCount < ListLines - 1) {
        ++setCount;
        std::string record = b.RecordBuffer[ParamsSlot];
        // The padding makes the fixed offsets used here and later valid even when the buffer is
        // shorter.
        record.resize(ImageLength, ' ');
        // The description follows the two-character code at the start of the record.
        listDescriptions[static_cast<std::size_t>(setCount)] =
            Trim(record.substr(2, static_cast<std::size_t>(descriptionLength)));
        listRecords[static_cast<std::size_t>(setCount)] = record;
        status = p.PerformFileOperation(ParamsSlot, OpGetNext, key, 0);
    }
    if (setCount == 0) return;

    ++setCount;
    listDescriptions[static_cast<std::size_t>(setCount)] = MaintenanceLine;
    // Entries count from 1 and run to ListLines, so the vector needs ListLines + 1 elements.
    // Clearing the tail removes descriptions left by a longer list.
    for (int i = setCount + 1; i <= ListLines; ++i) listDescriptions[static_cast<std::size_t>(i)].clear();

    rt::WriteStatusLine(1, "");
    p.ShowStatusLine(0, SelectionLegend);
    if (sequenceListShown) lib::RedrawPickList(8, 10, SequenceTitle, sequenceNames, sequenceListState);

    lib::PickListOptions options;
    options.lines = 10;
    options.style = -99;
    options.title = SelectionTitle;
    options.help = b.HelpContext;
    options.helpContext = &b.HelpContext;
    // The slice leaves out the unused element 0, so the list's answer serves directly as an index
    // into listRecords.
    std::vector<std::string> items(listDescriptions.begin() + 1, listDescriptions.begin() + 1 + setCount);
    std::string state;
    chosenSet = lib::PickList(options, items, state);
    if (chosenSet <= 0) {
        escFlag = true;
        return;
    }

    recordImage = listRecords[static_cast<std::size_t>(chosenSet)];
    recordImage.resize(ImageLength, ' ');
    // Key 0 is the prefix followed by the two-character code: prefix "XYZ" and code "A1" give
    // "XYZA1".
    keyText = recordImage.substr(251, 3) + recordImage.substr(0, 2);
    keyNumber = 0;
    // 4 for the maintenance line: not an error. The maintenance line opens a
    // blank screen, so no set is current even when a longer list of this run
    // left a record on its line.
    const int found = p.PerformFileOperation(ParamsSlot, OpGetEqual, keyText, 0);
    // setCount includes the maintenance line by now. With three sets it is 4, so choices 1 to 3
    // can become current and choice 4 cannot.
    currentSet = found == frame::StatusOk && chosenSet < setCount;
    UnpackParameterRecord();
    // Fields 2 and 3 are the code and the description, so the search starts at 4. The first value
    // beginning with "!" is noted; runtimeField stays 0 when there is none.
    for (int f = 4; f <= t.count; ++f) {
        if (!h.FieldValue[static_cast<std::size_t>(f)].empty() && h.FieldValue[static_cast<std::size_t>(f)][0] == '!') {
            runtimeField = f;
            break;
        }
    }
}

void ReportSelection::PrepareSavedSetForRun() {
    DropSecondRange(reportNumber, sequenceIndex, t);
    // With this flag on, ConvertRangeField and NormaliseAccountPart do their work without printing
    // the values.
    preparedFlag = true;
    // The leading letter fills the action position and moves each record byte one place right, to
    // where the field positions expect it. The cut to 255 drops only the record's last byte, which
    // lies behind the prefix.
    screenImage = ("I" + recordImage).substr(0, ImageLength);
    refusal = false;
    processingFlag = true;
    // The loop stops at the first refused bound, and processFlag is then not set below.
    for (int f = 2; f <= t.count && !refusal; ++f) {
        if (IsRangeRole(t[f].role)) {
            cf = f + 1;
            ConvertRangeField();
        } else if (t[f].role == RoleMonth && text(f)[0] == '@') {
            // A date saved as "@" becomes today's date at each run: "031599" is spread over month,
            // day and year as 03, 15 and 99.
            setText(f, today.substr(0, 2));
            setText(f + 1, today.substr(2, 2));
            setText(f + 2, today.substr(4, 2));
        }
    }
    processingFlag = false;
    h.SequenceNumber = sequenceIndex;
    if (!refusal) processFlag = true;
}

// Packs from h.FieldValue, not from the screen image, so the field values must be up to date
// before the call. Each value is padded or cut to its field's length: lengths 2 and 30 put field 4
// at offset 32.
void ReportSelection::PackParameterRecord() {
    recordImage.assign(ImageLength, ' ');
    std::size_t at = 0;
    for (int f = 2; f <= t.count; ++f) {
        std::string v = h.FieldValue[static_cast<std::size_t>(f)];
        v.resize(static_cast<std::size_t>(t[f].length), ' ');
        // The first field that would reach the prefix ends the packing, and the fields after it
        // are left out as well.
        if (at + v.size() > 251) break;  // the prefix's positions stay free
        recordImage.replace(at, v.size(), v);
        at += v.size();
    }
}

// Mirrors PackParameterRecord: the same fields in the same order and lengths. Changing a length in
// the field table moves everything behind it in records already saved. Values keep their padding,
// so test them with AllBlank and not with empty().
void ReportSelection::UnpackParameterRecord() {
    std::size_t at = 0;
    for (int f = 2; f <= t.count; ++f) {
        const auto length = static_cast<std::size_t>(t[f].length);
        h.FieldValue[static_cast<std::size_t>(f)] = recordImage.substr(at, length);
        at += length;
    }
}

// Takes the first field that is not blank on the screen as the search field. Its key number is
// negative when the field is no key; InquireSet refuses that, while First and Last fall back to
// key 0.
void ReportSelection::FindInquiryKey() {
    int field = 0;
    for (int f = 2; f <= t.count; ++f) {
        if (!AllBlank(text(f))) {
            field = f;
            break;
        }
    }
    // On a blank screen the search runs on key 0 with a blank code, so it begins at the low end of
    // the prefix.
    if (field == 0) {
        field = 2;
        keyNumber = 0;
        keyText = std::string(static_cast<std::size_t>(t[2].length), ' ');
    } else {
        keyNumber = t[field].keyNumber;
        keyText = h.FieldValue[static_cast<std::size_t>(field)];
    }
    inquiryLabel = Trim(t[field].label);
    // Key 0 starts with the prefix, so it is put before the typed code; other keys are searched by
    // the field value alone.
    if (keyNumber == 0) keyText = prefix + keyText;
}

void ReportSelection::InquireSet() {
    // Cleared first, so that each early return below leaves no set for Change or Delete to act on.
    currentSet = false;
    FindInquiryKey();
    if (keyNumber < 0) return ShowMessageAndWait(NoKeyGivenText);
    // The file operation puts the key it found into keyText, so the wanted key is kept for the
    // comparison.
    const std::string search = keyText;
    const int status = p.PerformFileOperation(ParamsSlot, OpGetGreaterOrEqual, keyText, keyNumber);
    if (status != frame::StatusOk && status != frame::StatusEndOfFile) return ShowRecordManagerError(status);
    if (status == frame::StatusEndOfFile) return ShowMessageAndWait(RecordNotFoundText);
    const std::string trimmed = Trim(search);
    const std::string& record = b.RecordBuffer[ParamsSlot];
    // A greater-or-equal search also succeeds on the next higher key, so the found key must begin
    // with the wanted one. Trimming lets a partial entry match: "XYZA" accepts "XYZA1".
    if (keyText.compare(0, trimmed.size(), trimmed) != 0 || PrefixOf(record).substr(0, 2) != prefix.substr(0, 2))
        return ShowMessageAndWait(RecordNotFoundText);
    ShowFoundParameterSet();
}

void ReportSelection::AddSet() {
    currentSet = false;
    PackParameterRecord();
    if (AllBlank(h.FieldValue[2])) return ShowMessageAndWait("INVALID " + t[2].label);
    std::string key = prefix + h.FieldValue[2];
    std::string record = recordImage;
    // The prefix goes into the last positions but one of the record, which packing left blank.
    // PrefixOf reads it back from there.
    record.replace(251, 3, prefix);
    b.RecordBuffer[ParamsSlot] = record;
    const int status = p.PerformFileOperation(ParamsSlot, OpInsert, key, 0);
    if (status != frame::StatusOk) return ShowRecordManagerError(status);
    // The key and currentSet are set only after a successful insert, so a refused one leaves no
    // current set.
    keyText = key;
    keyNumber = 0;
    currentSet = true;
    rt::WriteStatusLine(1, "");
}

void ReportSelection::ChangeSet() {
    if (!currentSet) return ShowMessageAndWait(NoKeyGivenText);
    PackParameterRecord();
    std::string record = recordImage;
    record.replace(251, 3, prefix);
    b.RecordBuffer[ParamsSlot] = record;
    std::string key = keyText;
    const int status = p.PerformFileOperation(ParamsSlot, OpUpdate, key, keyNumber);
    // The saved key comes back only after the update has used the present one; DeleteSet keeps the
    // same order.
    keyText = savedKeyText;
    keyNumber = savedKeyNumber;
    if (status == frame::StatusKeyNotFound || status == frame::StatusInvalidPositioning ||
        status == frame::StatusKeyNotModifiable) {
        currentSet = false;
        return ShowRecordManagerError(status);
    }
    rt::WriteStatusLine(1, "");
}

void ReportSelection::DeleteSet() {
    // Besides currentSet, the record in the buffer must carry this prefix, so another report's set
    // is not deleted from here.
    if (!currentSet || PrefixOf(b.RecordBuffer[ParamsSlot]) != prefix) return ShowMessageAndWait(NoKeyGivenText);
    // Cleared before the operation, since neither a deleted set nor a failed delete may leave one
    // current.
    currentSet = false;
    std::string key = keyText;
    const int status = p.PerformFileOperation(ParamsSlot, OpDelete, key, keyNumber);
    keyText = savedKeyText;
    keyNumber = savedKeyNumber;
    if (status != frame::StatusOk) return ShowRecordManagerError(status);
    rt::WriteStatusLine(1, "");
}

void ReportSelection::NextSet(bool forward) {
    keyText = savedKeyText;
    keyNumber = savedKeyNumber;
    // A blank saved key means there is no place to move on from.
    if (AllBlank(keyText)) return ShowMessageAndWait(NoKeyGivenText);
    const int status = p.PerformFileOperation(ParamsSlot, forward ? OpGetNext : OpGetPrevious, keyText, keyNumber);
    if (status == frame::StatusOk && PrefixOf(b.RecordBuffer[ParamsSlot]) == prefix) return ShowFoundParameterSet();
    // A step that read a record of another prefix is taken back, so the file stays positioned
    // inside this prefix. At the end of the file no record was passed, so there is nothing to
    // undo.
    if (status != frame::StatusEndOfFile)
        p.PerformFileOperation(ParamsSlot, forward ? OpGetPrevious : OpGetNext, keyText, keyNumber);
    ShowMessageAndWait(std::string(forward ? EndOfKeyText : StartOfKeyText) + inquiryLabel + "'");
}

void ReportSelection::ShowLastParameterSet() {
    currentSet = false;
    FindInquiryKey();
    if (keyNumber < 0) keyNumber = 0;
    // The run of "z" sorts above codes made of letters and digits, so less-or-equal lands on the
    // prefix's last set. ShowFirstParameterSet does the reverse with blanks and greater-or-equal.
    keyText = prefix + std::string(30, 'z');
    const int status = p.PerformFileOperation(ParamsSlot, OpGetLessOrEqual, keyText, keyNumber);
    // Landing on another prefix means the same as the end of the file: there is no set for this
    // one.
    if (status == frame::StatusEndOfFile || (status == frame::StatusOk && PrefixOf(b.RecordBuffer[ParamsSlot]) != prefix))
        return ShowMessageAndWait(EndOfKeyText);
    if (status == frame::StatusOk) return ShowFoundParameterSet();
    ShowRecordManagerError(status);
}

void ReportSelection::ShowFirstParameterSet() {
    currentSet = false;
    FindInquiryKey();
    if (keyNumber < 0) keyNumber = 0;
    keyText = prefix + std::string(30, ' ');
    const int status = p.PerformFileOperation(ParamsSlot, OpGetGreaterOrEqual, keyText, keyNumber);
    if (status == frame::StatusEndOfFile || (status == frame::StatusOk && PrefixOf(b.RecordBuffer[ParamsSlot]) != prefix))
        return ShowMessageAndWait(EndOfKeyText);
    if (status == frame::StatusOk) return ShowFoundParameterSet();
    ShowRecordManagerError(status);
}

void ReportSelection::ShowFoundParameterSet() {
    recordImage = b.RecordBuffer[ParamsSlot];
    recordImage.resize(ImageLength, ' ');
    currentSet = true;
    // Must come before ShowAllValues, which displays the field values and not the record.
    UnpackParameterRecord();
    ShowAllValues();
}

void ReportSelection::ShowMessageAndWait(std::string_view message) {
    p.AlertUser();
    const std::string text(message);
    const int length = static_cast<int>(text.size());
    p.UseReverseColours();
    // The maximum keeps a message longer than 80 characters from turning into a huge unsigned
    // count of blanks.
    rt::PrintAt(25, 1, text + std::string(static_cast<std::size_t>(std::max(0, 80 - length)), ' '));
    // Centres the prompt in the space right of the message: a length of 16 gives 35.5, so column
    // 36.
    const int column = static_cast<int>(std::lround(length + (53.0 - length) / 2.0 + 1));
    rt::PrintAt(25, std::max(1, std::min(80, column)), "Press <ENTER> to continue ");
    p.UseNormalColours();
    // Keys typed ahead are dropped, so that an earlier Enter cannot dismiss the message unread.
    p.ClearTypeAheadOnly();
    while (static_cast<unsigned char>(p.GetKey()[0]) != rt::key::Enter) {
    }
    rt::WriteStatusLine(1, "");
}

void ReportSelection::ShowRecordManagerError(int status) { ShowMessageAndWait(lib::BtrieveErrorText(status)); }

}  // namespace kr::rptsel
