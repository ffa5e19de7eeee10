// The action loop of KRMAINT: F1 carries out the action of the action bar on
// the screen's file (Inquire, Add, Change, Delete, First, Last, Next, Prior)
// or saves the control record; the messages on row 25.
#include "maint/program/maintenance_program.h"

#include "frame/file_status.h"
#include "frame/hook_override.h"
#include "frame/maintenance_browse.h"
#include "frame/normalise_key.h"
#include "frame/numeric_helpers.h"
#include "lib/record_manager_status_text.h"
#include "platform/runtime/screen/screen.h"

#include <cmath>

namespace kr::maint {
namespace {

// An empty text counts as blank too, because find_first_not_of finds nothing in it.
bool allBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

// Each round lets the user edit, turns the image into values and carries out one action, until the
// editor reports Leave. The actions share the file position, the key and the remembered record, so
// what one round reads is what the next may change or delete.
void MaintenanceProgram::ActionLoop() {
    // The record manager's own answer to each call is kept, so that an update
    // conflict (which the wrapper reports and passes on as 0) is not taken
    // for a save. The watch ends with the loop.
    const frame::HookOverride watch(prog_.hooks().recordManager, [this](const auto& inner) {
        return [this, inner](int op, std::string& key, int keyNumber, std::string& data, int file) {
            // The status is passed on unaltered; only a copy is kept. Each later file operation
            // overwrites it, so it must be read before the next call.
            lastRawStatus_ = inner(op, key, keyNumber, data, file);
            return lastRawStatus_;
        };
    });
    for (;;) {
        MarkKeyLabels();
        // Change, Delete, Browse and First/Last go back to this key, so whatever an operation
        // writes into key_ does not shift the user's place.
        savedKey_ = key_;
        savedKeyNumber_ = keyNumber_;
        const Ending ending = EditFields();
        const char letter = screen_.fileScreen() ? image_[0] : ' ';
        prog_.ShowStatusLine(1, "");
        // Leaving returns before the values are taken from the image, so typed but unprocessed
        // text is dropped.
        if (ending == Ending::Leave) return;
        // Must follow EditFields, which may still rewrite key texts in the image when F1 is
        // pressed.
        values_ = ScreenToValues(screen_, image_);
        const bool readOnly = b_.ProgramParameter() == "R";
        if (!screen_.fileScreen()) {
            if (readOnly)
                frame::ShowAccessDenied(prog_);
            else
                SaveControlRecord();
            continue;
        }
        // A read-only user can still inquire and browse; just the three letters that write are
        // turned away, before any file operation is made.
        if (readOnly && (letter == 'A' || letter == 'C' || letter == 'D')) {
            frame::ShowAccessDenied(prog_);
            continue;
        }
        RunFileAction(letter);
    }
}

// Gives the stored bytes for each field whose text is still the one shown, and nothing for an
// edited one, which is then packed from its value. A stored 123456 shown as 12345 is thus written
// back as 123456 unless the text is changed. Retyping the same text counts as unchanged.
std::vector<std::optional<std::string>> MaintenanceProgram::KeptBytes() const {
    std::vector<std::optional<std::string>> kept(storedBytes_.size());
    for (int f = screen_.firstEditable(); f <= screen_.lastField; ++f) {
        const auto i = static_cast<std::size_t>(f);
        if (storedBytes_[i] && ImageText(screen_.field(f), image_) == shownTexts_[i]) kept[i] = storedBytes_[i];
    }
    return kept;
}

// Takes the snapshot on which KeptBytes and ShownRecordIsCurrent rely. It belongs after a
// successful read or write, while the file is still positioned on that record.
void MaintenanceProgram::RememberShown(const std::string& record) {
    shownRecord_ = record;
    // A control record begins with its two-character id, which is not part of the screen image.
    // The fields' bytes start after it.
    const std::string image = screen_.fileScreen() ? record : record.substr(2);
    storedBytes_ = StoredFieldBytes(screen_, image);
    // The texts come from the screen image and not from the record, since KeptBytes later compares
    // screen text with screen text.
    for (int f = screen_.firstEditable(); f <= screen_.lastField; ++f)
        shownTexts_[static_cast<std::size_t>(f)] = ImageText(screen_.field(f), image_);
    shownPosition_ = CurrentPosition();
}

// Btrieve operation 22 (Get Position) returns the record's 4-byte address in the data buffer, or
// this method returns nothing if the call fails. It works with its own key, so key_ is untouched.
std::optional<std::string> MaintenanceProgram::CurrentPosition() {
    std::string& buffer = b_.RecordBuffer[static_cast<std::size_t>(screen_.slot)];
    // The answer overwrites the slot's record buffer, so the record there is put aside and
    // restored afterwards.
    const std::string keep = buffer;
    std::string key(30, ' ');
    std::optional<std::string> position;
    if (prog_.PerformFileOperation(screen_.slot, 22, key, keyNumber_ < 0 ? 0 : keyNumber_) == 0)
        position = buffer.substr(0, 4);
    buffer = keep;
    return position;
}

bool MaintenanceProgram::ShownRecordIsCurrent() {
    // Change, Delete and the control-record save act only on the record the
    // screen shows: with none shown, the record manager's answer for a
    // missing position is given; when the file's position has moved off it,
    // the record is reached again by its position, and one that another
    // station changed or removed meanwhile is not touched.
    if (!shownPosition_) {
        ShowMessage(lib::BtrieveErrorText(frame::StatusInvalidPositioning));
        return false;
    }
    // The usual case: the file still stands on the shown record, and no second read is needed. A
    // failed position call gives an empty value, which does not match and leads to the read below.
    if (CurrentPosition() == shownPosition_) return true;
    std::string& buffer = b_.RecordBuffer[static_cast<std::size_t>(screen_.slot)];
    const std::string keep = buffer;
    // Operation 23 (Get Direct) expects the 4-byte address at the front of the data buffer. The
    // rest is blanked so that the buffer keeps its length.
    buffer = *shownPosition_ + std::string(keep.size() > 4 ? keep.size() - 4 : 0, ' ');
    std::string key(30, ' ');
    const int status = prog_.PerformFileOperation(screen_.slot, 23, key, keyNumber_ < 0 ? 0 : keyNumber_);
    // Compares the whole record, not just the fields on the screen, so a change by another station
    // in bytes the screen does not show also counts.
    const bool same = status == 0 && buffer == shownRecord_;
    // Restored on success and failure alike, so callers must load their new record into the buffer
    // after this check.
    buffer = keep;
    if (!same) {
        prog_.AlertUser();
        prog_.ShowStatusLine(prog_.LastStatusMode, frame::UpdateConflictText);
        while (prog_.GetKey() != b_.KeyEnter) {
        }
        prog_.ShowStatusLine(1, "");
        return false;
    }
    // The direct read returned the record's key on the current key number; the update or delete
    // that follows uses it.
    key_ = key;
    return true;
}

void MaintenanceProgram::SaveControlRecord() {
    const std::string image = FieldsToRecord(screen_, values_, KeptBytes());
    // The two-byte id plus at most 253 image bytes make the 255-byte record. Its last byte is then
    // set from controlByte255_, whatever the fields hold there.
    std::string record = screen_.recordId + image.substr(0, std::min<std::size_t>(253, image.size()));
    record.resize(255, ' ');
    record[254] = controlByte255_;
    if (!ShownRecordIsCurrent()) return;
    b_.RecordBuffer[static_cast<std::size_t>(screen_.slot)] = record;
    std::string key = screen_.recordId;
    const int status = prog_.PerformFileOperation(screen_.slot, 3, key, 0);
    if (status != 0) {
        ShowMessage(lib::BtrieveErrorText(status));
        return;
    }
    // A conflict comes back as status 0 but with a nonzero raw status. The old snapshot then
    // stays, because the new text did not reach the file.
    if (lastRawStatus_ == 0) RememberShown(record);
}

void MaintenanceProgram::RunFileAction(char letter) {
    switch (letter) {
    case 'I': Inquire(); break;
    case 'A': AddRecord(); break;
    case 'C': ChangeRecord(); break;
    case 'D': DeleteRecord(); break;
    case 'N': Browse(frame::OpGetNext, true); break;
    case 'P': Browse(frame::OpGetPrevious, false); break;
    case 'L': FirstOrLast(frame::OpGetLast); break;
    case 'F': FirstOrLast(frame::OpGetFirst); break;
    default: ShowMessage(InvalidActionText); break;
    }
}

// Derives the key from the first filled field after the action and returns its key number, or -1
// if that field is no key, even when a later field is one. An entirely empty screen gives an empty
// value on key 0. The field found is also noted for the label in browse messages.
int MaintenanceProgram::BuildKeyFromScreen(std::string& keyValue) {
    int f = 0;
    for (int i = 2; i <= screen_.lastField && f == 0; ++i) {
        const std::string text = ImageText(screen_.field(i), image_);
        // A key field in its stored form of zeros holds no key.
        const bool empty = allBlank(text) || (screen_.field(i).keyNumber != -1 && frame::IsZerosOnly(text));
        if (!empty) f = i;
    }
    if (f == 0) {
        lastKeyField_ = 2;
        keyValue.clear();
        return 0;
    }
    lastKeyField_ = f;
    const MaintenanceField& fd = screen_.field(f);
    // An account is one key spread over two fields: "1000" and "0200" are joined to "10000200".
    // Other fields are encoded as they are stored, so a number is looked up by its binary form and
    // not by its digits.
    if (fd.type == TypeAccount && f < screen_.lastField)
        keyValue = ImageText(fd, image_) + ImageText(screen_.field(f + 1), image_);
    else
        keyValue = FieldBytes(fd, ImageText(fd, image_), values_.number[static_cast<std::size_t>(f)]);
    return fd.keyNumber;
}

// Shared by Inquire, Browse and First/Last after a successful read. The record is kept at full
// length for the later comparison, while the copy for the screen is cut or padded to the image
// length.
void MaintenanceProgram::ShowRead() {
    std::string record = b_.RecordBuffer[static_cast<std::size_t>(screen_.slot)];
    std::string image = record;
    image.resize(static_cast<std::size_t>(screen_.imageLength), ' ');
    TakeRecord(image);
    // Comes after TakeRecord because the snapshot includes the texts now in the screen image.
    RememberShown(record);
    for (int f = 2; f <= screen_.lastField; ++f) RefreshLookups(f, LookupMode::Entered);
}

void MaintenanceProgram::Inquire() {
    std::string value;
    const int keyNumber = BuildKeyFromScreen(value);
    if (keyNumber == -1) {
        ShowMessage(NoKeyGivenText);
        return;
    }
    key_ = value;
    keyNumber_ = keyNumber;
    // Looks for the first key at or above the typed one, so a partial entry can find a record;
    // whether the find really fits is decided below.
    const int status = prog_.PerformFileOperation(screen_.slot, frame::OpGetGreaterOrEqual, key_, keyNumber_);
    if (status != 0) {
        // The screen no longer stands for a record that was read, so Change and Delete are refused
        // until a read or an Add succeeds.
        shownPosition_.reset();
        ShowMessage(status == frame::StatusEndOfFile ? std::string(RecordNotFoundText) : lib::BtrieveErrorText(status));
        return;
    }
    // Trailing blanks are left out of the comparison: "SMI" accepts "SMITH" but not "SMYTHE". With
    // nothing typed the length is 0, and whichever record was found is accepted.
    const std::size_t typed = value.find_last_not_of(' ') == std::string::npos ? 0 : value.find_last_not_of(' ') + 1;
    if (key_.compare(0, typed, value, 0, typed) != 0) {
        shownPosition_.reset();
        ShowMessage(RecordNotFoundText);
        return;
    }
    ShowRead();
}

// Writes the screen as a new record. Fields left as shown keep their stored bytes, so a record can
// be copied by changing its key without rounding its amounts.
void MaintenanceProgram::AddRecord() {
    const std::string image = FieldsToRecord(screen_, values_, KeptBytes());
    const MaintenanceField& first = screen_.field(2);
    // Only a text field is tested for blank; a numeric first field is let through as it is.
    if (!first.numeric() && allBlank(ImageText(first, image_))) {
        ShowMessage("BAD " + first.label);
        return;
    }
    key_ = std::string(30, ' ');
    keyNumber_ = 0;
    std::string& buffer = b_.RecordBuffer[static_cast<std::size_t>(screen_.slot)];
    buffer = image;
    // The file's record may be longer than the screen image, and the extra bytes are filled with
    // blanks.
    buffer.resize(static_cast<std::size_t>(b_.RecordLength[static_cast<std::size_t>(screen_.slot)]), ' ');
    // Copied before the call, so that the snapshot is what was handed over, whatever the operation
    // leaves in the buffer.
    const std::string written = buffer;
    const int status = prog_.PerformFileOperation(screen_.slot, 2, key_, keyNumber_);
    if (status != 0) {
        ShowMessage(lib::BtrieveErrorText(status));
        return;
    }
    RememberShown(written);
}

// The record is packed first, then the position is checked, and only then is the buffer filled.
// The check borrows that same buffer and puts its old content back.
void MaintenanceProgram::ChangeRecord() {
    const std::string image = FieldsToRecord(screen_, values_, KeptBytes());
    if (!ShownRecordIsCurrent()) return;
    std::string& buffer = b_.RecordBuffer[static_cast<std::size_t>(screen_.slot)];
    buffer = image;
    buffer.resize(static_cast<std::size_t>(b_.RecordLength[static_cast<std::size_t>(screen_.slot)]), ' ');
    const std::string written = buffer;
    const int status = prog_.PerformFileOperation(screen_.slot, 3, key_, keyNumber_);
    // Taken at once: RememberShown makes a file call of its own, which replaces the raw status.
    const int raw = lastRawStatus_;
    key_ = savedKey_;
    keyNumber_ = savedKeyNumber_;
    if (status == frame::StatusKeyNotFound || status == frame::StatusDuplicateKey ||
        status == frame::StatusInvalidPositioning || status == frame::StatusKeyNotModifiable) {
        ShowMessage(lib::BtrieveErrorText(status));
        return;
    }
    // The snapshot moves on only if the record manager itself reported success. After a conflict
    // it remains that of the last read or save.
    if (raw == 0) RememberShown(written);
}

void MaintenanceProgram::DeleteRecord() {
    if (!ShownRecordIsCurrent()) return;
    const int status = prog_.PerformFileOperation(screen_.slot, 4, key_, keyNumber_);
    key_ = savedKey_;
    keyNumber_ = savedKeyNumber_;
    if (status != 0) {
        ShowMessage(lib::BtrieveErrorText(status));
        return;
    }
    // A second Delete or a Change now finds no shown record. The texts and stored bytes stay, so
    // Add can still write the same fields again.
    shownPosition_.reset();
}

// Next and Prior start from the key of the last round, not from text typed since. The flag forward
// chooses just the wording at the end of the file.
void MaintenanceProgram::Browse(int op, bool forward) {
    key_ = savedKey_;
    keyNumber_ = savedKeyNumber_;
    // The key is blank after F2, for example; there is then no place from which to step.
    if (allBlank(savedKey_)) {
        ShowMessage(NoKeyGivenText);
        return;
    }
    const int status = prog_.PerformFileOperation(screen_.slot, op, key_, keyNumber_);
    if (status == 0) {
        ShowRead();
    } else if (status == frame::StatusEndOfFile) {
        ShowMessage(std::string(forward ? "   END OF KEY - '" : "   START OF KEY - '") + KeyLabel() + "'");
    } else {
        ShowMessage(lib::BtrieveErrorText(status));
    }
}

// With no key in hand, the filled field on the screen decides which key order is used, and an
// empty screen means key 0. Get First and Get Last go by the key number, so the key's value does
// not limit the result.
void MaintenanceProgram::FirstOrLast(int op) {
    key_ = savedKey_;
    keyNumber_ = savedKeyNumber_;
    if (allBlank(savedKey_)) {
        std::string value;
        const int keyNumber = BuildKeyFromScreen(value);
        if (keyNumber == -1) {
            ShowMessage(NoKeyGivenText);
            return;
        }
        key_ = value;
        keyNumber_ = keyNumber;
    }
    const int status = prog_.PerformFileOperation(screen_.slot, op, key_, keyNumber_);
    if (status == 0)
        ShowRead();
    else
        ShowMessage(lib::BtrieveErrorText(status));
}

// The label's padding is cut so that the closing quote follows the last letter. For an all-blank
// label npos + 1 is 0, and the whole text is erased.
std::string MaintenanceProgram::KeyLabel() const {
    std::string label = screen_.field(lastKeyField_).label;
    label.erase(label.find_last_not_of(' ') + 1);
    return label;
}

void MaintenanceProgram::ShowMessage(std::string_view message) {
    prog_.UseNormalColours();
    const int length = static_cast<int>(message.size());
    rt::PrintAt(25, 1, std::string(message) + frame::BlankToLineEnd(length + 1));
    // Centres the prompt in the space right of the message, reckoning with 27 places for it. A
    // 21-character message leaves 32, half of that is 16, and the prompt starts at column 38.
    const int column =
        length + static_cast<int>(std::nearbyint(((80.0 - length) - 27.0) / 2.0)) + 1;
    rt::PrintAt(25, column, PressEnterText);
    rt::MoveCursor(25, column + static_cast<int>(PressEnterText.size()) - 1);
    prog_.AlertUser();
    // Keys other than Enter are read and thrown away, so none of them reaches the editor as input.
    while (prog_.GetKey() != b_.KeyEnter) {
    }
    rt::PrintAt(25, 1, frame::BlankToLineEnd(1));
}

}  // namespace kr::maint
