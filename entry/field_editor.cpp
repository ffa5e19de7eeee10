// The field editor of the entry page: the cursor runs field by field and line
// by line; each key edits the field, moves the cursor, changes the page,
// processes the batch or leaves.
#include "entry/entry_program.h"

#include "lib/zoom_field.h"
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"

namespace kr::entry {

namespace {

bool isTypedCharacter(unsigned char c) { return c >= 32 && c <= 126; }

}  // namespace

// The loop has no exit of its own; the program ends from within the methods it calls. Moves do not
// enter the new field themselves but set enterPending_, and the next pass does it before it waits
// for a key.
void EntryProgram::editBatch() {
    for (;;) {
        if (enterPending_) {
            enterField();
            enterPending_ = false;
        }
        // Set after enterField, whose checks may have moved the cursor to a field of another type.
        prog_.KeyReaderModes[0] = static_cast<int>(FieldKeyMode(field_));
        const std::string keyText = prog_.WaitForKey();
        const unsigned char k = keyText.empty() ? 0 : static_cast<unsigned char>(keyText[0]);
        const int length = Field(field_).length;
        // The flag is copied and cleared for every key, so a "/" is ignored only as the very first
        // key after a date part filled itself.
        const bool slashIgnored = slashIgnorable_;
        slashIgnorable_ = false;
        switch (k) {
        case rt::key::Ins: insert_ = !insert_; break;
        case rt::key::Del: {
            beginAmountChange();
            std::string text = FieldText(currentLine(), field_);
            text.erase(static_cast<std::size_t>(offset_ - 1), 1);
            // The blank at the end keeps the field's length: deleting the second place of "12345"
            // gives "1345 ".
            text += ' ';
            SetFieldText(currentLine(), field_, text);
            changed_ = true;
            showCurrentFieldEdited();
            break;
        }
        case rt::key::Backspace:
            if (offset_ > 1) {
                beginAmountChange();
                --offset_;
                std::string text = FieldText(currentLine(), field_);
                // In an amount the rest closes up: a blank inside would split
                // the number in two.
                if (Field(field_).type == TypeAmount) {
                    // With the cursor on the 4 of "1234", an amount becomes "124 ", while a text
                    // field "ABCD" becomes "AB D".
                    text.erase(static_cast<std::size_t>(offset_ - 1), 1);
                    text += ' ';
                } else {
                    text[static_cast<std::size_t>(offset_ - 1)] = ' ';
                }
                SetFieldText(currentLine(), field_, text);
                changed_ = true;
                showCurrentFieldEdited();
            }
            break;
        case rt::key::CtrlLeft:
            if (offset_ > 1) {
                beginAmountChange();
                --offset_;
                pages_.PlaceFieldCursor();
            }
            break;
        case rt::key::CtrlRight:
            if (offset_ < length) {
                // Merely moving inside an amount already takes the line out of the totals;
                // typeCharacter relies on this for places after the first.
                beginAmountChange();
                ++offset_;
                pages_.PlaceFieldCursor();
            }
            break;
        case rt::key::Enter:
        case rt::key::Right:
            // An empty document number is filled before the move, since the checks for field 2
            // read it and carry on counting from it.
            if (field_ == 1 && offset_ == 1 && FieldText(currentLine(), 1) == std::string(6, ' ')) nextDocumentNumber();
            moveTo(k == rt::key::Enter ? MoveKey::Enter : MoveKey::Right);
            break;
        case rt::key::Left: moveTo(MoveKey::Left); break;
        case rt::key::Up: moveTo(MoveKey::Up); break;
        case rt::key::Down: moveTo(MoveKey::Down); break;
        case rt::key::Home: moveTo(MoveKey::Home); break;
        case rt::key::End: moveTo(MoveKey::End); break;
        case rt::key::PgDn: moveTo(MoveKey::PgDn); break;
        case rt::key::PgUp: moveTo(MoveKey::PgUp); break;
        case rt::key::F1: process(); break;
        // The function keys have consecutive codes, so F1 + 1 is F2, F1 + 2 is F3 and F1 + 6 is
        // F7.
        case rt::key::F1 + 1: clearLine(); break;
        case rt::key::F1 + 2: repeatFromLineAbove(); break;
        case rt::key::F1 + 3:
            showFull_ = true;
            showCurrentFieldEdited();
            break;
        case rt::key::F1 + 6: browse(false); break;
        case rt::key::F1 + 7: browse(true); break;
        case rt::key::F1 + 4:
        case rt::key::F1 + 5:
        case rt::key::F1 + 8:
        case rt::key::F10: showCurrentFieldEdited(); break;
        case lib::ZoomKey: zoomField(); break;
        case rt::key::Escape:
            // From a later page Esc goes back to page 1 and a second Esc leaves. leaveField comes
            // first because it needs the old line and field and the old page's screen.
            if (page_ != 1) {
                leaveField();
                changePage(1);
                line_ = 1;
                field_ = 1;
                leftByArrow_ = false;
                enterPending_ = true;
            } else {
                // The question is asked when something in the batch was changed; an untouched
                // batch is left at once.
                leaveProgram(changed_);
            }
            break;
        default:
            if (k == '/' && FieldKeyMode(field_) == rt::KeyMode::DatePart) {
                if (!slashIgnored) endDatePart();
            } else if (isTypedCharacter(k))
                typeCharacter(static_cast<char>(k));
            else
                rt::Beep();
            break;
        }
    }
}

// The checks come first because they can set field_ back, and everything after them must work on
// the field finally chosen. The cells beneath the hidden part are saved before the field is drawn
// in full over them.
void EntryProgram::enterField() {
    insert_ = false;
    amountPending_ = false;
    if (!leftByArrow_) runFieldChecks();
    refreshTotals();
    showTotals();
    offset_ = 1;
    showFull_ = true;
    if (Field(field_).maskLength > 0) saveMaskCells();
    showCurrentFieldEdited();
}

// Undoes enterField: the field is drawn short, the covered cells are put back and the line counts
// in the totals again. Call it while line_ and field_ still name the field being left.
void EntryProgram::leaveField() {
    showFull_ = false;
    showFieldNormal(field_, line_);
    if (Field(field_).maskLength > 0) restoreMaskCells();
    amountPending_ = false;
    refreshTotals();
    showTotals();
}

void EntryProgram::moveTo(MoveKey key) {
    const CursorMove m = MoveFor(key, {line_, field_}, offset_ == 1, page_, lastPage_);
    if (m.stays) return;
    leaveField();
    // A target page of 0 means the move stays on this page. The new line and field are set after
    // the page change, so they hold whatever the page routines did to the shared state.
    if (m.targetPage != 0) changePage(m.targetPage);
    if (m.wrapped) drawBottomLines();
    line_ = m.to.line;
    field_ = m.to.field;
    // After an arrow key the next field is entered without checks, so the cursor can pass through
    // an unfinished line; Enter, a filled field and the other moves have them made.
    leftByArrow_ = key == MoveKey::Left || key == MoveKey::Right || key == MoveKey::Up || key == MoveKey::Down;
    enterPending_ = true;
}

// Takes the line out of the totals once, at the first change: with debits of 150 of which this
// line has 50, the screen shows 100 until the field is left.
void EntryProgram::beginAmountChange() {
    if (Field(field_).type != TypeAmount || amountPending_) return;
    amountPending_ = true;
    refreshTotals();
    showTotals();
}

void EntryProgram::typeCharacter(char c) {
    const int length = Field(field_).length;
    std::string text = FieldText(currentLine(), field_);
    // The text is judged as it would stand with the character in it, before anything is altered,
    // so a refused key leaves the field, the totals and changed_ as they were.
    if (!rt::NumberTextFits(FieldKeyMode(field_), rt::TypedFieldText(text, offset_, insert_, c))) {
        rt::RefuseInput(rt::NotANumberText);
        return;
    }
    changed_ = true;
    if (insert_) {
        beginAmountChange();
        text.insert(static_cast<std::size_t>(offset_ - 1), 1, c);
        // Inserting pushes the last character out of the field: "X" at place 2 of a full "ABCDEF"
        // gives "AXBCDE".
        text.resize(static_cast<std::size_t>(length));
        SetFieldText(currentLine(), field_, text);
        showCurrentFieldEdited();
    } else {
        // Overtyping the first place starts a new value, so the old one is cleared and the text
        // read again. At later places the line is already out of the totals, through this branch,
        // an insertion or Ctrl+Right.
        if (offset_ == 1) {
            beginAmountChange();
            prog_.UseReverseColours();
            pages_.ClearFieldText();
            text = FieldText(currentLine(), field_);
        }
        text[static_cast<std::size_t>(offset_ - 1)] = c;
        SetFieldText(currentLine(), field_, text);
        const FieldSpec& s = Field(field_);
        prog_.UseReverseColours();
        rt::PrintAt(s.row + line_ - 1, s.column + offset_ - 1, std::string(1, c));
    }
    ++offset_;
    if (offset_ > length) {
        // Keeps offset_ inside the field in case the move leaves the cursor where it is.
        offset_ = length;
        // Taken before moveTo, which changes field_.
        const bool intoDatePart = field_ == 2 || field_ == 3;
        moveTo(MoveKey::FieldFilled);
        // The "/" a user types out of habit after a part that moved on by
        // itself is not taken as an empty next part.
        slashIgnorable_ = intoDatePart;
        return;
    }
    pages_.PlaceFieldCursor();
}

// "/" in a date part: the part padded ("5" becomes "05") and left as if its
// last place had been typed.
void EntryProgram::endDatePart() {
    // A part that cannot be padded, such as "1a", becomes "00".
    const std::string padded = rt::PaddedDatePart(FieldText(currentLine(), field_)).value_or("00");
    SetFieldText(currentLine(), field_, padded);
    changed_ = true;
    showCurrentFieldEdited();
    moveTo(MoveKey::FieldFilled);
}

void EntryProgram::clearLine() {
    currentLine().assign(LineLength, ' ');
    changed_ = true;
    amountPending_ = false;
    for (int f = 1; f <= FieldCount; ++f) showField(f, line_, b_.NormalForeground, b_.NormalBackground, f == field_);
    // Restoring empties maskCells_, so the cells are saved again at once; otherwise leaving the
    // field would have nothing to put back over its hidden part.
    if (Field(field_).maskLength > 0) restoreMaskCells();
    if (Field(field_).maskLength > 0) saveMaskCells();
    refreshTotals();
    showTotals();
    offset_ = 1;
    showCurrentFieldEdited();
}

void EntryProgram::repeatFromLineAbove() {
    const std::string blank(static_cast<std::size_t>(Field(field_).length), ' ');
    if (FieldText(currentLine(), field_) != blank) {
        showCurrentFieldEdited();
        return;
    }
    if (field_ == 1) {
        nextDocumentNumber();
    } else if (line_ > 1) {
        SetFieldText(currentLine(), field_, FieldText(lines_[static_cast<std::size_t>(line_ - 2)], field_));
        changed_ = true;
    }
    moveTo(MoveKey::FieldFilled);
}

}  // namespace kr::entry
