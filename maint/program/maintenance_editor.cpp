// The field editor of KRMAINT: the cursor from field to field and place to
// place, typing, inserting and deleting, the checks when a field is entered,
// browsing look-up files, choosing the action, the zoom, F1 and F2.
#include "maint/program/maintenance_program.h"

#include "frame/maintenance_browse.h"
#include "frame/normalise_key.h"
#include "frame/numeric_helpers.h"
#include "lib/zoom_field.h"
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"

namespace kr::maint {
namespace {

constexpr int AltZ = 233;

// The codes that are taken as action keys. AltZ lies inside the range and is left out so that it
// gets through to the zoom.
bool altFlag(int code) { return code >= 205 && code <= 239 && code != AltZ; }

}  // namespace

// offset_ counts places from 1, hence the -1: with the input column at 44, offset 3 puts the
// cursor at 46.
void MaintenanceProgram::PlaceCursor() {
    const MaintenanceField& fd = screen_.field(current_);
    rt::MoveCursor(fd.row, fd.inputColumn + offset_ - 1);
    rt::ShowCursor(b_.CursorStartLine, b_.CursorStopLine);
}

void MaintenanceProgram::ShowCurrent(int f) {
    const MaintenanceField& fd = screen_.field(f);
    // Fields of a group share one label, which belongs to the head. Its position, text and look-up
    // flag are therefore taken from there, while the input shown is that of the field itself.
    const int head = fd.groupHead > 0 ? fd.groupHead : f;
    const MaintenanceField& labelField = screen_.field(head);
    if (labelField.zoomFlag == 1)
        prog_.UseChosenColours(b_.CurrentLineForeground, b_.NormalBackground);
    else
        prog_.UseHighlightColours();
    rt::PrintAt(labelField.row, labelField.column, labelField.label);
    prog_.UseReverseColours();
    ShowField(f);
    prog_.UseNormalColours();
    // The cursor goes back to the first place, so each caller that redraws the current field also
    // loses the place within it.
    offset_ = 1;
    PlaceCursor();
}

// The counterpart of ShowCurrent, to be called before current_ changes; otherwise the old field
// would stay highlighted.
void MaintenanceProgram::ReleaseCurrent(int f) {
    const MaintenanceField& fd = screen_.field(f);
    const int head = fd.groupHead > 0 ? fd.groupHead : f;
    const MaintenanceField& labelField = screen_.field(head);
    prog_.UseReverseColours();
    rt::PrintAt(labelField.row, labelField.column, labelField.label);
    prog_.UseNormalColours();
    ShowField(f);
}

// Entering a field checks what lies before it as well as its own look-ups. The result is 0, or the
// number of the field to which the cursor must go back. The first failure ends the checks.
int MaintenanceProgram::EntryChecks(int f) {
    if (int failed = RefreshLookups(f, LookupMode::Entered); failed != 0) return failed;
    // On this screen the choices are in fields 6 to 8, each tested when the next one is entered.
    if (screen_.number == 6 && f >= 7 && f <= 9 && !CheckChoiceField(f - 1, "YN")) return f - 1;
    // A date takes three fields with its type on the first, so it is complete when the field after
    // the third is entered: a date in 4, 5 and 6 is checked on entering 7. The lower bound limits
    // this to dates that start at field 3 or later.
    if (f > 5 && f - 3 >= 1 && screen_.field(f - 3).type == TypeDate && !NormaliseDateField(f - 3)) return f - 3;
    return 0;
}

// A failed check replaces the wanted field by the faulty one. Callers that must reach a field
// whatever its neighbours hold, such as the arrow keys, pass false.
void MaintenanceProgram::EnterField(int f, bool runChecks) {
    if (runChecks)
        if (int failed = EntryChecks(f); failed != 0) f = failed;
    current_ = f;
    ShowCurrent(f);
    // Insert mode lasts for one field only; each newly entered field starts in overtype.
    insert_ = false;
}

void MaintenanceProgram::TypeCharacter(char c) {
    const MaintenanceField& fd = screen_.field(current_);
    const std::string text = rt::TypedFieldText(ImageText(fd, image_), offset_, insert_, c);
    // The text as it would become is tested before it is stored, so a refused character changes
    // neither the image nor the cursor.
    if (!rt::NumberTextFits(FieldKeyMode(screen_, current_), text)) {
        rt::RefuseInput(rt::NotANumberText);
        return;
    }
    SetImageText(fd, image_, text);
    prog_.UseReverseColours();
    ShowField(current_);
    prog_.UseNormalColours();
    ++offset_;
    // Past the last place the cursor moves on by itself: in a 2-place field the second character
    // makes offset_ 3. From the last field it wraps to the first editable one.
    if (offset_ <= fd.length) {
        PlaceCursor();
        return;
    }
    const int next = current_ + 1;
    // True just for a move within the same date. A next field of TypeDate starts another date, and
    // there a slash has its normal effect.
    const bool intoDatePart = IsDatePart(screen_, current_) && next <= screen_.lastField &&
                              IsDatePart(screen_, next) && screen_.field(next).type != TypeDate;
    ReleaseCurrent(current_);
    EnterField(current_ < screen_.lastField ? next : screen_.firstEditable(), true);
    // The "/" a user types out of habit after a part that moved on by itself
    // is not taken as an empty next part.
    slashIgnorable_ = intoDatePart && current_ == next;
}

// "/" in a date part: the part padded ("5" becomes "05") and left as if its
// last place had been typed.
void MaintenanceProgram::EndDatePart() {
    const MaintenanceField& fd = screen_.field(current_);
    // A part that cannot be padded becomes "00", which leaves it to the date check to object.
    SetImageText(fd, image_, rt::PaddedDatePart(ImageText(fd, image_)).value_or("00"));
    ReleaseCurrent(current_);
    EnterField(current_ < screen_.lastField ? current_ + 1 : screen_.firstEditable(), true);
}

// The key legend, or a refusal's reason in its place until the next key
// (an empty reason puts the legend back).
void MaintenanceProgram::DrawLegend(std::string_view reason) {
    const std::string_view text = reason.empty() ? LegendText : reason;
    prog_.UseReverseColours();
    rt::PrintAt(25, 1, std::string(79, ' '));
    rt::PrintAt(25, 1 + frame::CentreColumn(80, text), text);
    prog_.UseNormalColours();
}

// Also does the work of key 15, which first steps offset_ back by one place.
void MaintenanceProgram::DeleteAtCursor() {
    const MaintenanceField& fd = screen_.field(current_);
    std::string text = ImageText(fd, image_);
    text.erase(static_cast<std::size_t>(offset_ - 1), 1);
    // The blank at the end keeps the text at field length: deleting at place 2 turns "1234" into
    // "134 ".
    text.push_back(' ');
    SetImageText(fd, image_, text);
    prog_.UseReverseColours();
    ShowField(current_);
    prog_.UseNormalColours();
    PlaceCursor();
}

// Codes that count as action keys but are not in this table change nothing.
void MaintenanceProgram::SelectActionByKey(int code) {
    static const std::pair<int, char> keys[] = {{219, 'A'}, {235, 'C'}, {212, 'I'}, {221, 'D'},
                                                {222, 'F'}, {227, 'L'}, {238, 'N'}, {214, 'P'}};
    for (const auto& [k, letter] : keys)
        if (k == code) HighlightAction(letter);
}

// A letter that matches no action word is treated as the first one, so stepping always has a place
// to start.
void MaintenanceProgram::StepAction(int direction) {
    int at = 0;
    for (int i = 0; i < 8; ++i)
        if (ActionWords[i].letter == image_[0]) at = i;
    // The added 8 keeps the index from going negative, since % keeps the sign in C++: from 0 one
    // step back gives 7, the last word.
    HighlightAction(ActionWords[(at + direction + 8) % 8].letter);
}

// Hands the field's text to the zoom and puts the answer back into the fields. An account goes out
// as one text made of two fields, and an empty answer leaves the image as it was.
void MaintenanceProgram::ZoomCurrentField() {
    const MaintenanceField& fd = screen_.field(current_);
    const bool account = fd.type == TypeAccount && current_ < screen_.lastField;
    std::string initial = ImageText(fd, image_);
    if (account) initial += ImageText(screen_.field(current_ + 1), image_);
    // The chart's file name is passed just for an account and while the chart is open; otherwise
    // the zoom gets an empty name.
    const std::string chart = account && chartOpen_ ? b_.FileName[ChartSlot] : std::string();
    const std::string result = lib::ZoomField(frame::ZoomServicesFor(prog_), lib::ZoomPrefix("KRMAINT"), screenNumber_,
                                              current_, initial, chart);
    if (result.empty()) {
        ShowCurrent(current_);
        return;
    }
    frame::ZoomResultTarget target{screen_.lastField, [this](int f) { return screen_.field(f).length; },
                                   [this](int f, std::string_view t) { SetImageText(screen_.field(f), image_, t); },
                                   [this](int f) {
                                       prog_.UseNormalColours();
                                       ShowField(f);
                                   }};
    ReleaseCurrent(current_);
    // The answer can fill more than one field. The field number returned becomes the current one,
    // so the cursor goes on behind it and not behind the field where the zoom began.
    current_ = frame::PlaceZoomResult(result, current_, target);
    ReleaseCurrent(current_);
    if (current_ < screen_.lastField)
        EnterField(current_ + 1, true);
    else
        ShowCurrent(current_);
}

void MaintenanceProgram::ClearScreenFields() {
    prog_.UseNormalColours();
    for (int f = screen_.firstEditable(); f <= screen_.lastField; ++f) {
        SetImageText(screen_.field(f), image_, "");
        ShowField(f);
    }
    // The result is not used: with everything blank there is no field to send the user back to.
    ValidateBeforeProcess(true);
    key_ = std::string(30, ' ');
    keyNumber_ = 0;
    // The saved key was taken before editing began, so clearing key_ alone would still let Next
    // and Prior go on from the old record.
    savedKey_ = std::string(30, ' ');
    savedKeyNumber_ = 0;
    MarkKeyLabels();
    // The screen shows no record now: Change and Delete wait for a new read.
    storedBytes_.assign(storedBytes_.size(), std::nullopt);
    shownPosition_.reset();
    // No checks here, as they would run on fields that have just been emptied.
    EnterField(screen_.firstEditable(), false);
}

// Runs after the checks and before the action loop reads the image, so both the search key and the
// written record hold the normalised text.
void MaintenanceProgram::NormaliseKeyTexts() {
    prog_.UseNormalColours();
    auto normalise = [this](int f) {
        const MaintenanceField& fd = screen_.field(f);
        const std::string text = ImageText(fd, image_);
        // A blank key field stays blank: it holds no key.
        if (text.find_first_not_of(' ') == std::string::npos) return;
        SetImageText(fd, image_, frame::NormaliseKey(text));
        ShowField(f);
    };
    if (!screen_.fileScreen()) return;
    if (screen_.field(2).type == TypeText) normalise(2);
    // Field 2 is done for each action, but the other key fields only for those that look up or
    // write by them. Delete and the browse actions leave their texts alone.
    const char action = image_[0];
    if (action != 'C' && action != 'I' && action != 'A') return;
    switch (screen_.number) {
    case 1: normalise(7), normalise(8); break;
    case 2: normalise(3); break;
    case 3: normalise(4), normalise(5); break;
    case 4: normalise(5), normalise(6); break;
    case 5: normalise(8), normalise(9); break;
    default: break;
    }
}

// Handles one key per turn until F1 passes its checks or Escape is pressed. Branches that finish a
// key use continue, which goes back to the top of the loop even from inside the switch; what falls
// out of the switch is taken as typed text.
MaintenanceProgram::Ending MaintenanceProgram::EditFields() {
    prog_.UseHighlightColours();
    rt::PrintAt(24, 1, std::string(79, static_cast<char>(196)));
    DrawLegend();
    rt::SetRefusalNotice([this](std::string_view reason) { DrawLegend(reason); });
    EnterField(screen_.firstEditable(), true);

    // Gives the key's place in the KeyCode table, or 0 for a key not listed, which then counts as
    // a character.
    auto keyIndex = [this](const std::string& k) {
        for (int i = 1; i <= 16; ++i)
            if (b_.KeyCode[static_cast<std::size_t>(i)] == k) return i;
        return 0;
    };
    auto moveTo = [this](int f, bool checks) {
        ReleaseCurrent(current_);
        EnterField(f, checks);
    };
    const int first = screen_.firstEditable(), last = screen_.lastField;
    const bool groups = screen_.groups.size() > 1;
    for (;;) {
        // Set anew before each key, because the previous one may have moved to a field that takes
        // other characters.
        prog_.KeyReaderModes[0] = static_cast<int>(FieldKeyMode(screen_, current_));
        prog_.KeyReaderModes[1] = 0;
        PlaceCursor();
        const std::string k = prog_.WaitForKey();
        if (k.empty()) continue;
        const int code = static_cast<unsigned char>(k[0]);
        // The permission lasts for one key: it is cleared here whatever was pressed, so a slash is
        // swallowed only straight after the automatic move.
        const bool slashIgnored = slashIgnorable_;
        slashIgnorable_ = false;
        if (altFlag(code)) {
            if (!screen_.fileScreen())
                prog_.AlertUser();
            else
                SelectActionByKey(code);
            continue;
        }
        if (k == b_.KeyEnter) {
            // On the last field Enter does nothing; it neither wraps nor processes.
            if (current_ < last) moveTo(current_ + 1, true);
            continue;
        }
        if (k == b_.KeyEscape) {
            // Leaves without any check, so a faulty field cannot hold the user on the screen.
            ReleaseCurrent(current_);
            return Ending::Leave;
        }
        if (k == b_.KeyHome) {
            moveTo(first, true);
            continue;
        }
        if (k == b_.KeyEnd) {
            moveTo(last, true);
            continue;
        }
        if (k == b_.KeyPageDown || k == b_.KeyPageUp) {
            const bool down = k == b_.KeyPageDown;
            int target;
            if (groups) {
                int g = 0;
                // The last group that starts at or before the current field is the present one.
                // The step then wraps at both ends.
                for (std::size_t i = 0; i < screen_.groups.size(); ++i)
                    if (screen_.groups[i].first <= current_) g = static_cast<int>(i);
                const int count = static_cast<int>(screen_.groups.size());
                g = down ? (g + 1) % count : (g - 1 + count) % count;
                target = screen_.groups[static_cast<std::size_t>(g)].first;
            } else {
                target = current_ + (down ? 3 : -3);
                // Without groups the step is three fields, and overshooting either end goes to the
                // first field: from 11 of 12, Page Down would give 14 and so lands on the first.
                if (target > last || target < first) target = first;
            }
            moveTo(target, false);
            continue;
        }
        if (k == b_.KeyInsert) {
            insert_ = !insert_;
            continue;
        }
        if (k == b_.KeyDelete) {
            DeleteAtCursor();
            continue;
        }
        if (k == b_.KeyCtrlLeft) {
            // Changes the offset alone; the cursor is placed at the top of the loop.
            if (offset_ > 1) --offset_;
            continue;
        }
        if (k == b_.KeyCtrlRight) {
            if (offset_ < screen_.field(current_).length) ++offset_;
            continue;
        }
        if (code == AltZ) {
            ZoomCurrentField();
            continue;
        }
        const int index = keyIndex(k);
        // Keys 1 to 8 take the highlight off first, so each of their branches must show or enter a
        // field again, unless it ends the editing.
        if (index >= 1 && index <= 8) ReleaseCurrent(current_);
        switch (index) {
        case 1: {
            const char action = screen_.fileScreen() ? image_[0] : ' ';
            // Screens 6 and 7 are always checked, file screens only when the action writes field
            // contents. Inquire, Delete and browsing work with half-filled fields.
            const bool check = screen_.number == 6 || screen_.number == 7 ||
                               (screen_.fileScreen() && (action == 'C' || action == 'A'));
            if (check)
                if (int failed = ValidateBeforeProcess(false); failed != 0) {
                    // Entered without checks: the validation has already named the field, and a
                    // second round could move the cursor elsewhere.
                    EnterField(failed, false);
                    continue;
                }
            processed_ = true;
            NormaliseKeyTexts();
            return Ending::Process;
        }
        case 2: ClearScreenFields(); continue;
        case 3: case 4: case 5: case 6: ShowCurrent(current_); continue;
        case 7:
        case 8:
            // The look-up steps through its file from the current field; ShowCurrent then restores
            // the highlight that was removed above.
            RefreshLookups(current_, index == 7 ? LookupMode::BrowsePrior : LookupMode::BrowseNext);
            ShowCurrent(current_);
            continue;
        case 9:
        case 10:
            if (screen_.fileScreen()) StepAction(index == 9 ? -1 : 1);
            ShowCurrent(current_);
            continue;
        case 12:
        case 13:
            if (current_ < last) moveTo(current_ + 1, false);
            continue;
        case 11:
        case 14:
            if (current_ > first) moveTo(current_ - 1, false);
            continue;
        case 15:
            // At the first place there is nothing to the left, so the key has no effect and does
            // not go back to the previous field.
            if (offset_ > 1) {
                --offset_;
                DeleteAtCursor();
            }
            continue;
        default: break;
        }
        // Typed into the field: printable characters only; control codes and
        // the codes of keys this screen does not use are refused.
        if (code == '/' && FieldKeyMode(screen_, current_) == rt::KeyMode::DatePart) {
            // An ignored slash is dropped silently; it must not reach the character branch, where
            // it would be tried as text.
            if (!slashIgnored) EndDatePart();
        } else if (k.size() == 1 && code >= 32 && code < 127)
            TypeCharacter(k[0]);
        else
            rt::Beep();
    }
}

}  // namespace kr::maint
