// Start of transaction entry: the work file, the forced-balancing answer, the
// last document number, and a new batch on a blank page 1, or in correction
// mode the selected transactions loaded from KRTRAN.
#include "entry/entry_program.h"

#include "frame/file_status.h"
#include "maint/records/control_records.h"
#include "platform/runtime/screen/screen.h"

namespace kr::entry {

namespace {

std::vector<frame::LineEntryField> PageFields() {
    std::vector<frame::LineEntryField> fields;
    for (const FieldSpec& s : EntryFields()) {
        frame::LineEntryField f;
        f.row = s.row;
        f.labelColumn = s.column;
        f.dataColumn = s.column;
        f.length = s.length;
        f.start = s.start;
        f.type = s.type;
        fields.push_back(f);
    }
    return fields;
}

}  // namespace

EntryProgram::EntryProgram()
    : prog_("KRTRNENT"),
      b_(prog_.block()),
      pages_(prog_, LinesPerPage, PageFields(), LineLength, WorkSlot,
             {[this] { drawEntryScreen(); },
              [this](int f, int n, int fg, int bg) { showField(f, n, fg, bg, showFull_); }}),
      lines_(pages_.PageLines),
      page_(pages_.CurrentPage),
      lastPage_(pages_.LastPage),
      line_(pages_.CurrentLine),
      field_(pages_.CurrentField),
      offset_(pages_.CursorOffset) {
    pages_.HelpTexts = {"", std::string(EntryHelpText)};
    pages_.HelpIndex = 1;
}

int EntryProgram::run() {
    return prog_.run([this] {
        startUp();
        editBatch();
    });
}

void EntryProgram::startUp() {
    mode_ = b_.HandOver.ListingType;
    prog_.SetProgramTitle(std::string(mode_ == 1 ? CorrectionTitle : EntryTitle));
    prog_.ReturnProgram = "KRMENU";
    prog_.WorkSlot = WorkSlot;
    prog_.OpenDataFile(WorkSlot, "KRTRAN.TMP", frame::PlainRandomFile, 0, WorkRecordLength);
    // A refusal says why where "NOT FOUND" shows, left of the totals.
    rt::SetRefusalNotice([this](std::string_view reason) { showRow23Message(rt::FitText(reason, MessageWidth)); });

    std::string key = "R0";
    const int options = prog_.PerformFileOperation(ControlSlot, 5, key, 0);
    forcedBalancing_ = 'N';
    if (options == frame::StatusOk &&
        records::OptionsRecord(b_.RecordBuffer[ControlSlot]).forceEntryBalancing() == 'Y')
        forcedBalancing_ = 'Y';

    key = "R1";
    lastDocumentNo_ = -1;
    if (prog_.PerformFileOperation(ControlSlot, 5, key, 0) == frame::StatusOk)
        lastDocumentNo_ = records::NumberingRecord(b_.RecordBuffer[ControlSlot]).nextDocumentNo() - 1;
    seenNextDocumentNo_ = lastDocumentNo_ + 1;

    if (mode_ == 1) {
        // Correction: the transactions of report selection's ranges.
        for (std::string& l : lines_) l.assign(LineLength, ' ');
        loadSelection();
        beginBatch();
    } else {
        newBatch();
    }
}

void EntryProgram::newBatch() {
    for (std::string& l : lines_) l.assign(LineLength, ' ');
    lastPage_ = 1;
    beginBatch();
}

// The batch in the page lines and the work file, shown from line 1 of page 1.
void EntryProgram::beginBatch() {
    page_ = 1;
    line_ = 1;
    field_ = 1;
    offset_ = 1;
    changed_ = false;
    amountPending_ = false;
    showFull_ = false;
    leftByArrow_ = true;  // no checks for the first field of a batch
    enterPending_ = true;
    otherPages_ = {};
    totals_ = {};
    drawEntryScreen();
    displayPageLines();
    drawBottomLines();
}

}  // namespace kr::entry
