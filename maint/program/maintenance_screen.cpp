// Start and screen of KRMAINT: the screen chosen by the option number, its
// painting, the action bar, the key-label pointers, the control record read
// (and created when missing) and the exit to the menu.
#include "maint/program/maintenance_program.h"

#include "frame/file_status.h"
#include "lib/record_manager_status_text.h"
#include "lib/zoom_help_context.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/screen/screen.h"

namespace kr::maint {
namespace {

// Chooses the screen from the option number, paints it and, for a control record, reads the record
// before the user can edit it. SelectScreen sets up the definition, the image and the per-field
// vectors first, since painting and reading depend on them. On file screens the first character of
// image_ holds the action letter, which tells the action bar which word to take the highlight
// from. The program ends through Leave, which chains to the menu and does not return.
std::string ch(int code) { return std::string(1, static_cast<char>(code)); }

}  // namespace

MaintenanceProgram::MaintenanceProgram(frame::Program& program) : prog_(program), b_(program.block()) {}

// Leave keeps the noreturn promise once ActionLoop comes back. SelectScreen can end the run
// itself, so ActionLoop starts only when a screen was found.
void MaintenanceProgram::Run() {
    // The zoom window learns and gives back the help context of this
    // program's key waits.
    lib::KeepHelpContextIn(&b_.HelpContext);
    SelectScreen();
    ActionLoop();
    Leave();
}

void MaintenanceProgram::SelectScreen() {
    screenNumber_ = prog_.area().readByte(rt::area::kOptionNumber);
    chartOpen_ = b_.FileState[ChartSlot] != frame::SlotFree;
    std::optional<ScreenDefinition> s = SelectMaintenanceScreen(screenNumber_, chartOpen_);
    // processed_ is still false at this point, so Leave does not consult screen_, which has no
    // definition yet.
    if (!s) {
        prog_.UseNormalColours();
        prog_.ClearDisplay();
        rt::PrintAt(1, 1, "*** INVALID SPEC FILE ASSIGNMENT ***");
        rt::PrintAt(3, 1, "ABORTING");
        Leave();
    }
    screen_ = std::move(*s);
    prog_.SetProgramTitle(screen_.title);
    image_.assign(static_cast<std::size_t>(screen_.imageLength), ' ');
    // The letter must be in place before painting, because HighlightAction reads it as the
    // previous action.
    if (screen_.fileScreen()) image_[0] = 'I';
    values_ = FieldValues(screen_);
    // Fields are numbered from 1 and index these vectors directly, hence one element more than
    // lastField.
    shownTexts_.assign(static_cast<std::size_t>(screen_.lastField + 1), std::string());
    storedBytes_.assign(static_cast<std::size_t>(screen_.lastField + 1), std::nullopt);
    key_ = std::string(30, ' ');
    keyNumber_ = 0;
    PaintMaintenanceScreen();
    if (!screen_.fileScreen()) ReadControlRecord();
}

void MaintenanceProgram::PaintMaintenanceScreen() {
    const bool file = screen_.fileScreen();
    const int frameRows = file ? 4 : 3;
    prog_.UseNormalColours();
    prog_.ClearDisplay();
    prog_.UseReverseColours();
    for (int r = 1; r <= frameRows; ++r) rt::PrintAt(r, 1, std::string(79, ' '));
    prog_.DrawAreaFrame(1, 1, 79, frameRows);
    rt::PrintAt(2, screen_.titleColumn, screen_.title);

    prog_.UseHighlightColours();
    for (int f = screen_.firstEditable(); f <= screen_.lastField; ++f)
        if (screen_.field(f).type == TypeAccount && f + 1 <= screen_.lastField) {
            const MaintenanceField& sub = screen_.field(f + 1);
            rt::PrintAt(sub.row, sub.inputColumn - 3, " - ");
        }

    prog_.UseReverseColours();
    if (screen_.groupCount != -1)
        for (const auto& [first, last] : screen_.groups) {
            const MaintenanceField& a = screen_.field(first);
            const MaintenanceField& z = screen_.field(last);
            // The box reaches one row above the first field and one below the last: for rows 6 to
            // 9, top is 5 and height 6, and rows 6 to 9 are blanked inside. Its width comes from
            // the first label alone, with room for a pointer and a border on each side. The labels
            // are printed later, since the blanking would wipe them.
            const int top = a.row - 1, left = a.column - 2;
            const int width = static_cast<int>(a.label.size()) + 4;
            const int height = z.row - top + 2;
            prog_.DrawAreaFrame(top, left, width, height);
            for (int r = top + 1; r < top + height - 1; ++r)
                rt::PrintAt(r, a.column - 1, std::string(static_cast<std::size_t>(width - 2), ' '));
        }
    for (int f = 1; f <= screen_.lastField; ++f) {
        const MaintenanceField& fd = screen_.field(f);
        if (!fd.label.empty()) {
            prog_.UseReverseColours();
            PrintFieldLabel(f);
        }
        if (fd.type == TypeDate && f + 2 <= screen_.lastField) {
            prog_.UseHighlightColours();
            rt::PrintAt(fd.row, screen_.field(f + 1).inputColumn - 1, "/");
            rt::PrintAt(fd.row, screen_.field(f + 2).inputColumn - 1, "/");
        }
    }
    if (file) HighlightAction('I');
}

// A keyNumber of -1 marks a field that is no key. Its label gets blanks where a key label has its
// pointers, so both kinds take the same width.
void MaintenanceProgram::PrintFieldLabel(int f) {
    const MaintenanceField& fd = screen_.field(f);
    const bool keyed = fd.keyNumber != -1;
    rt::PrintAt(fd.row, fd.column - 1, (keyed ? ch(16) : " ") + fd.label + (keyed ? ch(17) : " "));
}

// The previous word is reset before the new one is lit, so choosing the same letter again leaves
// it highlighted. The letter is stored last because the old one is needed first.
void MaintenanceProgram::HighlightAction(char letter) {
    const char previous = image_[0];
    for (const ActionWord& w : ActionWords) {
        if (w.letter == previous) {
            prog_.UseReverseColours();
            rt::PrintAt(3, w.column, w.word);
        }
    }
    for (const ActionWord& w : ActionWords) {
        if (w.letter == letter) {
            prog_.UseHighlightColours();
            rt::PrintAt(3, w.column, w.word);
        }
    }
    image_[0] = letter;
    prog_.UseNormalColours();
}

// The saved key's pointers are put back to reverse before the current key's are drawn, so when
// both numbers are equal the attention colours win. savedKeyNumber_ is only read here; the caller
// has to keep it up to date.
void MaintenanceProgram::MarkKeyLabels() {
    for (int f = 1; f <= screen_.lastField; ++f) {
        const MaintenanceField& fd = screen_.field(f);
        if (fd.keyNumber == -1) continue;
        const int after = fd.column + static_cast<int>(fd.label.size());
        if (fd.keyNumber == savedKeyNumber_) {
            prog_.UseReverseColours();
            rt::PrintAt(fd.row, fd.column - 1, ch(16));
            rt::PrintAt(fd.row, after, ch(17));
        }
        if (fd.keyNumber == keyNumber_) {
            prog_.UseAttentionColours();
            rt::PrintAt(fd.row, fd.column - 1, ch(16));
            rt::PrintAt(fd.row, after, ch(17));
        }
    }
    prog_.UseNormalColours();
}

void MaintenanceProgram::ReadControlRecord() {
    std::string& buffer = b_.RecordBuffer[static_cast<std::size_t>(screen_.slot)];
    std::string key = screen_.recordId;
    int status = prog_.PerformFileOperation(screen_.slot, 5, key, 0);
    if (status != 0) {
        // A missing record is created as the id and blanks; a created options
        // record carries the conversion flag, so the company is not taken
        // for one that still needs the upgrade conversion.
        std::string created = screen_.recordId + std::string(253, ' ');
        // The two-character id and 253 blanks make 255 characters, so index 254 is the last byte,
        // the one kept below in controlByte255_.
        if (screen_.recordId == "R0") created[254] = '1';
        buffer = created;
        key = screen_.recordId;
        status = prog_.PerformFileOperation(screen_.slot, 2, key, 0);
        if (status != 0) {
            ShowMessage(lib::BtrieveErrorText(status));
            Leave();
        }
        // The new record is read back by its id, so that the code below works on a record that was
        // read in either case. The key is set again because the insert may have changed it.
        key = screen_.recordId;
        status = prog_.PerformFileOperation(screen_.slot, 5, key, 0);
        if (status != 0) {
            ShowMessage(lib::BtrieveErrorText(status));
            Leave();
        }
    }
    std::string record = buffer;
    // A shorter record is padded to 255 so that index 254 exists.
    record.resize(255, ' ');
    controlByte255_ = record[254];
    shownRecord_ = record;
    std::string position;
    std::string posKey(30, ' ');
    // The position call returns its answer in the record buffer, overwriting the record, so the
    // contents are kept and put back afterwards. If the call fails, shownPosition_ is left as it
    // was.
    std::string keep = buffer;
    if (prog_.PerformFileOperation(screen_.slot, 22, posKey, 0) == 0) shownPosition_ = buffer.substr(0, 4);
    buffer = keep;
    // The two-character id is cut off, as the fields are unpacked from what follows it.
    TakeRecord(record.substr(2));
}

// The menu entry mode is written only after something was processed: 2 for a control record, 4 for
// screen 2. For the other file screens it stays as it is.
void MaintenanceProgram::Leave() {
    if (processed_) {
        if (!screen_.fileScreen())
            prog_.area().writeByte(rt::area::kMenuEntryMode, 2);
        else if (screenNumber_ == 2)
            prog_.area().writeByte(rt::area::kMenuEntryMode, 4);
    }
    frame::ExitSteps steps;
    steps.closeWorkSlot = false;
    prog_.ExitAndChain(steps);
}

}  // namespace kr::maint
