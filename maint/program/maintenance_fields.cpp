// Field values on the screen of KRMAINT: showing a record's fields, the
// look-ups of codes in other files (G/L chart, distribution types, source
// systems), the letter and date checks and the checks before F1.
#include "maint/program/maintenance_program.h"

#include "frame/file_status.h"
#include "frame/maintenance_browse.h"
#include "frame/normalise_key.h"
#include "platform/runtime/screen/number_keys.h"
#include "platform/runtime/screen/screen.h"

namespace kr::maint {
// Keeps the screen, the screen image and the record's values in step, and decides whether what was
// typed may be processed. The shared state is image_: record values are written into it, printing
// and the checks read it back, and the look-ups store the code they reached there before showing
// it. RefreshLookups serves the field just left or a browse through codes, while
// ValidateBeforeProcess runs the look-ups and checks that belong to the current screen; both
// return the number of the failed field, or 0. TakeRecord records the texts as shown, which
// UnfinishedNumberField needs to tell edited numbers from untouched ones.
void MaintenanceProgram::ShowFields() {
    prog_.UseNormalColours();
    for (int f = screen_.firstEditable(); f <= screen_.lastField; ++f) {
        SetImageText(screen_.field(f), image_, FieldScreenText(screen_, values_, f));
        ShowField(f);
    }
}

// Prints from image_ alone, so a new value must go through SetImageText first. The colours are
// whatever the caller has set, which is how NormaliseDateField flashes a date without changing its
// text.
void MaintenanceProgram::ShowField(int f) {
    const MaintenanceField& fd = screen_.field(f);
    rt::PrintAt(fd.row, fd.inputColumn, ImageText(fd, image_));
}

// ShowFields must come before the loop, because it fills image_ and the loop copies the texts from
// there. shownTexts_ must already hold at least lastField + 1 elements, since it is indexed by
// field number and not resized here.
void MaintenanceProgram::TakeRecord(const std::string& recordImage) {
    values_ = RecordToFields(screen_, recordImage);
    storedBytes_ = StoredFieldBytes(screen_, recordImage);
    ShowFields();
    for (int f = screen_.firstEditable(); f <= screen_.lastField; ++f)
        shownTexts_[static_cast<std::size_t>(f)] = ImageText(screen_.field(f), image_);
}

// On entry, enteredField is the field being moved to, so the one checked is the field before it. A
// browse works on the current field instead, and setting enteredField to current_ + 1 lets both
// cases share the same arithmetic.
int MaintenanceProgram::RefreshLookups(int enteredField, LookupMode mode) {
    const bool browse = mode == LookupMode::BrowsePrior || mode == LookupMode::BrowseNext;
    const int remembered = current_;
    if (browse) enteredField = current_ + 1;
    const int look = enteredField - 1;
    int failed = 0;
    if (look >= screen_.firstEditable() && look <= screen_.lastField) {
        // An account is looked up once its sub part has been left: with the main part in field 5
        // and the sub part in 6, entering field 7 gives look = 6 and a look-up on 5. Entering
        // field 6 looks nothing up, as the key is still half typed. The test for 1 keeps the
        // unused fields[0] out.
        if (look - 1 >= 1 && screen_.field(look - 1).type == TypeAccount) {
            // The main part is returned as the failed field, even though the sub part was the one
            // just left.
            if (!LookupGLAccount(look - 1, mode)) failed = look - 1;
        } else if (browse && screen_.field(look).type == TypeAccount) {
            // Only a browse may start from the main part, with the sub part taken as it stands.
            if (!LookupGLAccount(look, mode)) failed = look;
        } else if (screen_.number == 1 && look == 3) {
            if (!LookupSystemId(look, mode)) failed = look;
        } else if ((screen_.number == 4 && look == 3) || (screen_.number == 5 && look == 6)) {
            if (!LookupDistributionType(look, mode)) failed = look;
        } else if (browse) {
            prog_.AlertUser();
        }
    } else if (browse) {
        prog_.AlertUser();
    }
    if (browse) {
        // Reset after the look-up and not before, because LookupCode hands offset_ to
        // ChooseBrowseOp.
        offset_ = 1;
        current_ = remembered;
    }
    return failed;
}

bool MaintenanceProgram::LookupGLAccount(int mainField, LookupMode mode) {
    // With no chart open, every account passes and nothing is printed, for a browse as well.
    if (b_.FileState[ChartSlot] == frame::SlotFree) return true;
    // The description is bytes 9 to 31 of the chart record, printed 13 columns right of the input
    // column.
    return LookupCode(mainField, mode, ChartSlot, 9, 23, 13);
}

bool MaintenanceProgram::LookupDistributionType(int f, LookupMode mode) {
    return LookupCode(f, mode, TypeSlot, 3, 30, 4);
}

bool MaintenanceProgram::LookupCode(int f, LookupMode mode, int slot, int descriptionPos, int descriptionLength,
                                    int offset) {
    prog_.UseNormalColours();
    const MaintenanceField& fd = screen_.field(f);
    const bool account = fd.type == TypeAccount && f + 1 <= screen_.lastField;
    std::string key = frame::NormaliseKey(ImageText(fd, image_));
    // Main and sub part are normalised separately and then joined, so the two screen fields form
    // one file key.
    if (account) key += frame::NormaliseKey(ImageText(screen_.field(f + 1), image_));
    const bool prior = mode == LookupMode::BrowsePrior, next = mode == LookupMode::BrowseNext;
    int op = prior ? frame::OpGetPrevious : next ? frame::OpGetNext : 5;
    if (prior || next) op = frame::ChooseBrowseOp(key, prior, next, offset_, op);
    std::string description;
    bool ok = true;
    // On entry or clearing, a zeros-only key counts as no code: the field and its description are
    // blanked and the look-up succeeds without reading the file. A browse still goes to the file
    // with such a key.
    if (!prior && !next && frame::IsZerosOnly(key)) {
        SetImageText(fd, image_, "");
        ShowField(f);
        if (account) {
            SetImageText(screen_.field(f + 1), image_, "");
            ShowField(f + 1);
        }
        description.assign(static_cast<std::size_t>(descriptionLength), ' ');
    } else {
        std::string reached = key;
        int status = prog_.PerformFileOperation(slot, op, reached, 0);
        // Running off either end of the file during a browse is not a failure. The operation is
        // swapped for the wrapping one and tried once more from the original key.
        if (status == frame::StatusEndOfFile && (op == frame::OpGetNext || op == frame::OpGetPrevious)) {
            op = frame::ChooseWrapBrowseOp(prior, next, op);
            reached = key;
            status = prog_.PerformFileOperation(slot, op, reached, 0);
        }
        if (status != 0) {
            description = "** NOT FOUND **";
            // Padding to the full description width wipes out a longer description printed
            // earlier.
            description.resize(static_cast<std::size_t>(descriptionLength), ' ');
            ok = false;
            reached = key;
        } else {
            std::string record = b_.RecordBuffer[static_cast<std::size_t>(slot)];
            // Pads a short record so that substr stays in range; for the chart this makes 32
            // bytes, of which 23 are taken from offset 8.
            record.resize(static_cast<std::size_t>(descriptionPos + descriptionLength), ' ');
            description = record.substr(static_cast<std::size_t>(descriptionPos - 1), static_cast<std::size_t>(descriptionLength));
        }
        // The sub part is characters 5 to 8 of the key, so a shorter key is padded to 8 before it
        // is split. After a failure this is the user's own key, shown again in normalised form.
        reached.resize(std::max<std::size_t>(reached.size(), 8), ' ');
        SetImageText(fd, image_, reached.substr(0, static_cast<std::size_t>(fd.length)));
        ShowField(f);
        if (account) {
            SetImageText(screen_.field(f + 1), image_, reached.substr(4, 4));
            ShowField(f + 1);
        }
    }
    prog_.UseHighlightColours();
    rt::PrintAt(fd.row, fd.inputColumn + offset, description);
    prog_.UseNormalColours();
    if (!ok) prog_.AlertUser();
    return ok;
}

bool MaintenanceProgram::LookupSystemId(int f, LookupMode mode) {
    const MaintenanceField& fd = screen_.field(f);
    const char c = ImageText(fd, image_)[0];
    // A blank id is accepted only while clearing; on entry it is searched for in the table like
    // any other character.
    if (mode == LookupMode::Clear && c == ' ') {
        prog_.UseHighlightColours();
        rt::PrintAt(fd.row, fd.inputColumn + 2, std::string(15, ' '));
        prog_.UseNormalColours();
        return true;
    }
    const int count = b_.SourceSystemCount;
    int found = 0;
    // Entries count from 1, which leaves 0 free to mean no match. If an id occurs twice, the later
    // entry wins.
    for (int i = 1; i <= count; ++i)
        if (b_.SourceSystem[static_cast<std::size_t>(i)][1] == std::string(1, c)) found = i;
    // Browsing goes round in a circle: with 4 systems, Prior from 1 gives 4 and Next from 4 gives
    // 1. An empty table leaves found at 0 and ends as not found.
    if (count > 0 && mode == LookupMode::BrowsePrior) found = found == 0 ? 1 : (found == 1 ? count : found - 1);
    if (count > 0 && mode == LookupMode::BrowseNext) found = found == 0 ? count : (found == count ? 1 : found + 1);
    std::string description;
    if (found != 0) {
        SetImageText(fd, image_, b_.SourceSystem[static_cast<std::size_t>(found)][1]);
        prog_.UseNormalColours();
        ShowField(f);
        description = b_.SourceSystem[static_cast<std::size_t>(found)][2] + std::string(15, ' ');
    } else {
        description = "*** NOT FOUND *** ";
    }
    prog_.UseHighlightColours();
    rt::PrintAt(fd.row, fd.inputColumn + 2, description);
    prog_.UseNormalColours();
    if (found == 0) prog_.AlertUser();
    return found != 0;
}

// Looks at the first character only and is case-sensitive: with "YN", both a blank and "y" are
// refused.
bool MaintenanceProgram::CheckChoiceField(int f, std::string_view letters) {
    const char c = ImageText(screen_.field(f), image_)[0];
    if (c != ' ' && letters.find(c) != std::string_view::npos) return true;
    rt::RefuseInput(rt::AnswerReason(letters));
    return false;
}

// The label a refusal names a date by: the label of its month part.
std::string MaintenanceProgram::DateLabel(int monthField) const {
    return frame::Program::TrimText(screen_.field(monthField).label);
}

// Takes month, day and year from three consecutive fields. With check false it only pads and shows
// the parts and always returns true.
bool MaintenanceProgram::NormaliseDateField(int monthField, bool check) {
    prog_.UseNormalColours();
    std::string parts[3];
    bool blank = true;
    for (int i = 0; i < 3; ++i) {
        const MaintenanceField& fd = screen_.field(monthField + i);
        const std::string text = ImageText(fd, image_);
        // Stays true only if all three parts are blank; it later chooses between the "required"
        // and the "invalid date" message.
        blank = blank && text.find_first_not_of(' ') == std::string::npos;
        // A part that cannot be padded keeps the text as typed, so the user sees what was refused.
        parts[i] = rt::PaddedDatePart(text).value_or(text);
        SetImageText(fd, image_, parts[i]);
        ShowField(monthField + i);
    }
    if (!check || DateIsValid(parts[0], parts[1], parts[2])) return true;
    prog_.UseAttentionColours();
    for (int i = 0; i < 3; ++i) ShowField(monthField + i);
    prog_.AlertUser();
    rt::Pause(2000);
    prog_.UseNormalColours();
    for (int i = 0; i < 3; ++i) ShowField(monthField + i);
    // Keys typed during the flash were meant for the fields after the date.
    rt::ExplainRefusal(blank ? DateLabel(monthField) + " " + std::string(rt::RequiredText)
                             : std::string(rt::InvalidDateText));
    return false;
}

// Every number field the user changed must be a number of its kind (a lone
// "-" or "." is not); one shown from the record and left alone keeps its
// stored bytes.
int MaintenanceProgram::UnfinishedNumberField() {
    for (int f = screen_.firstEditable(); f <= screen_.lastField; ++f) {
        const MaintenanceField& fd = screen_.field(f);
        if (!fd.numeric()) continue;
        const std::string text = ImageText(fd, image_);
        // Skipped before parsing, so a stored value whose shown text would not parse cannot block
        // F1.
        if (text == shownTexts_[static_cast<std::size_t>(f)]) continue;
        if (!rt::NumberTextValue(FieldKeyMode(screen_, f), text)) {
            rt::RefuseInput(rt::NotANumberText);
            return f;
        }
    }
    return 0;
}

// Stops at the first failure, so the user is sent back to one field at a time. Clearing skips the
// date and number checks.
int MaintenanceProgram::ValidateBeforeProcess(bool clearMode) {
    const std::string keptKey = key_;
    const int keptKeyNumber = keyNumber_;
    const LookupMode mode = clearMode ? LookupMode::Clear : LookupMode::Entered;
    auto choice = [&](int f, std::string_view letters) { return CheckChoiceField(f, letters) ? 0 : f; };
    int failed = 0;
    switch (screen_.number) {
    case 1:
        if (!LookupSystemId(3, mode)) failed = 3;
        if (failed == 0) failed = choice(12, "YN");
        break;
    case 4:
        if (!LookupDistributionType(3, mode)) failed = 3;
        break;
    case 5:
        if (!LookupDistributionType(6, mode)) failed = 6;
        break;
    case 6:
        for (int f : {6, 7, 8, 13})
            if (failed == 0) failed = choice(f, "YN");
        break;
    case 7:
        failed = choice(2, "SD");
        if (failed == 0) failed = choice(3, "DI");
        if (failed == 0) failed = choice(5, "YN");
        break;
    default: break;
    }
    if (failed == 0 && !clearMode)
        for (int f = 3; f <= screen_.lastField - 3 && failed == 0; ++f)
            if (screen_.field(f).type == TypeDate && !NormaliseDateField(f)) failed = f;
    if (failed == 0 && !clearMode) failed = UnfinishedNumberField();
    // The look-ups perform file operations of their own, so the key and key number are put back
    // whether or not the checks passed.
    key_ = keptKey;
    keyNumber_ = keptKeyNumber;
    return failed;
}

}  // namespace kr::maint
