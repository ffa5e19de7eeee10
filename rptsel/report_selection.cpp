// Report selection's start-up, the selection loop (sequence, saved set,
// parameter screen) and the dispatch of the parameter screen's actions.
#include "rptsel/report_selection.h"

#include "frame/numeric_helpers.h"
#include "lib/pick_list.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/screen/screen.h"

namespace kr::rptsel {

namespace {
// Runs the selection from the report number to the chained program. Start-up fixes the report's
// definition, sequences and field table; the outer loop then takes a sequence and a saved set, and
// either processes at once or opens the parameter screen. The inner loop edits, collects the
// values into the hand-over and dispatches the action, and it has no exit of its own: control
// leaves through ProcessReportRequest or ExitReportSelection, neither of which returns. The
// helpers at the end give the class access to single fields of the shared screen image.
constexpr std::string_view SequenceLegend =
    "<Home End \x18 \x19>=Move Window,  <Enter>=Select,  <Esc>=Return to Menu";
constexpr std::string_view SequenceTitle = "     SEQUENCE BY:     ";
}  // namespace

// Both images get their full 255 blanks here because fields are later read and replaced in place
// by position. The list vectors have ListLines + 1 elements, so index 50 is valid.
ReportSelection::ReportSelection(frame::Program& program)
    : p(program), b(program.block()), h(program.block().HandOver) {
    screenImage.assign(ImageLength, ' ');
    recordImage.assign(ImageLength, ' ');
    listDescriptions.assign(ListLines + 1, "");
    listRecords.assign(ListLines + 1, "");
    keyText.assign(30, ' ');
    savedKeyText = keyText;
}

void ReportSelection::ReportSelectionMain() {
    const int number = p.area().readByte(rt::area::kOptionNumber);
    // Set before StartUp, so that a refused report number also leads back to the menu.
    p.ReturnProgram = "KRMENU";
    if (!StartUp(number)) ExitReportSelection();
    ReportParameterLoop();
}

bool ReportSelection::StartUp(int number) {
    reportNumber = number;
    // Must come before SelectReportDefinition, which uses the report pointer without a test.
    if (FindReport(number) == nullptr) return false;
    h.ListingType = number;
    // Two digits and a place for the sequence digit: report 3 gives "03 ", which becomes "032"
    // once sequence 2 is chosen.
    prefix = frame::ZeroPadNumber(std::to_string(number), 2) + " ";
    SelectReportDefinition();
    InitMaintenanceScreen();
    p.OpenDataFile(ParamsSlot, "KRPARAMS", frame::RequestRecordFile, 0, ImageLength);
    p.WorkSlot = ParamsSlot;
    recordImage.assign(ImageLength, ' ');
    SelectReportDefinition();
    sequences = SequencesOf(number);
    if (sequences.size() == 1) ApplySequenceToRanges(number, 1, h, nullptr);
    t = ReadFieldDefinitions(number, subtitle);
    // Kept without any sequence name, so each pass of the loop can build its title afresh instead
    // of adding a second " BY: ".
    baseTitle = p.ProgramTitle();
    return true;
}

void ReportSelection::SelectReportDefinition() {
    report = FindReport(reportNumber);
    p.SetProgramTitle(report->title);
    chainedProgram = report->program;
    widthCode = report->widthCode;
    // Reports 4, 5, 6 and 8 have -1 here and leave the value already in the hand-over.
    if (report->listingType >= 0) h.ReportListingType = report->listingType;
    subtitle = report->subtitle;
    altScan = report->altScan;
}

void ReportSelection::ReportParameterLoop() {
    for (;;) {
        // 1. A fresh field table: an earlier pass may have split or dropped fields.
        processFlag = false;
        t = ReadFieldDefinitions(reportNumber, subtitle);

        // 2. The sequence.
        sequenceListShown = false;
        if (sequences.size() > 1) {
            sequenceIndex = ChooseSequence();
            sequenceListShown = true;
        } else {
            // Report 5 has no sequence at all: the index is still 1, but the name stays empty and
            // the ranges are set up with sequence 0.
            sequenceIndex = 1;
            sequenceNames = {sequences.empty() ? std::string() : sequences[0].name};
        }
        // Holds one digit, so a report can have at most 9 sequences.
        prefix[2] = static_cast<char>('0' + sequenceIndex);
        ApplySequenceToRanges(reportNumber, sequences.empty() ? 0 : sequenceIndex, h, &t);

        // 3. The saved sets.
        ChooseSavedParameterSet();
        if (escFlag) {
            escFlag = false;
            // With no sequence list to go back to, Esc leaves the program; otherwise the loop
            // starts again at the sequence choice.
            if (sequences.size() < 2) ExitReportSelection();
            h.SequenceNumber = sequenceIndex;
            continue;
        }

        // 4. What the choice leads to.
        if (setCount > 0 && chosenSet == setCount) {
            // The last list entry opens the screen without values: 0 never equals sequenceIndex,
            // which is at least 1, so step 7 skips ShowAllValues.
            h.SequenceNumber = 0;
        } else if (setCount > 0 && runtimeField > 0) {
            // Equal numbers make step 7 show the values held in the hand-over.
            h.SequenceNumber = sequenceIndex;
            prefix[2] = static_cast<char>('0' + sequenceIndex);
        } else if (setCount > 0) {
            PrepareSavedSetForRun();
        }

        // 5. The title.
        std::string title = baseTitle;
        if (sequences.size() > 1) title += " BY: " + sequences[static_cast<std::size_t>(sequenceIndex - 1)].name;
        p.SetProgramTitle(title);

        // 6. A saved set that runs as it stands.
        if (processFlag) {
            // The parameter screen is bypassed on this path, so the values are collected here
            // before the request, which does not return.
            CollectHandOverValues();
            ProcessReportRequest();
        }

        // 7. The parameter screen.
        if (preparedFlag)
            preparedFlag = false;
        else
            DropSecondRange(reportNumber, sequenceIndex, t);
        // Blanked before painting, because the painter writes the action letter into the first
        // character.
        screenImage.assign(ImageLength, ' ');
        PaintParameterScreen();
        if (h.SequenceNumber == sequenceIndex)
            ShowAllValues();
        else
            h.SequenceNumber = sequenceIndex;

        // 8 and 9. The action loop; every set action comes back here.
        for (;;) {
            MarkKeyLabels();
            // Snapshot of the key as it stood before the editor can change it.
            savedKeyText = keyText;
            savedKeyNumber = keyNumber;
            lastKey = EditParameterFields();
            p.ShowStatusLine(1, p.Message);
            // Collected before the dispatch, so every action finds the edited values in the
            // hand-over.
            CollectHandOverValues();
            ParameterActionDispatch();
        }
    }
}

// Returns the chosen sequence counted from 1. Leaving the list without a choice ends the program,
// so callers never see 0 or less, and the list state is stored only after a real choice.
int ReportSelection::ChooseSequence() {
    rt::WriteStatusLine(1, "");
    sequenceNames.clear();
    for (const SequenceDefinition& s : sequences) sequenceNames.push_back(s.name);
    p.ShowStatusLine(0, SequenceLegend);
    lib::PickListOptions options;
    options.lines = 10;
    options.style = -99;
    options.title = SequenceTitle;
    options.help = b.HelpContext;
    options.helpContext = &b.HelpContext;
    std::string state = sequenceListState;
    const int chosen = lib::PickList(options, sequenceNames, state);
    if (chosen <= 0) {
        p.ReturnProgram = "KRMENU";
        ExitReportSelection();
    }
    sequenceListState = state;
    return chosen;
}

void ReportSelection::ParameterActionDispatch() {
    // Tested first, because the image still holds an action letter when Esc is pressed.
    if (lastKey == rt::key::Escape) {
        p.ReturnProgram = "KRMENU";
        ExitReportSelection();
    }
    switch (actionLetter()) {
        case 'N': NextSet(true); return;
        case 'L': ShowLastParameterSet(); return;
        case 'F': ShowFirstParameterSet(); return;
        case 'P': NextSet(false); return;
        case 'I': InquireSet(); return;
        case 'C': ChangeSet(); return;
        case 'A': AddSet(); return;
        case 'D': DeleteSet(); return;
        default: break;
    }
    // ProcessReportRequest does not return, so the inquiry below is reached only with a letter
    // that matches no action.
    if (actionLetter() == report->processLetter()) ProcessReportRequest();
    InquireSet();
}

std::string ReportSelection::text(int f) const {
    const FieldDefinition& d = t[f];
    return screenImage.substr(static_cast<std::size_t>(d.position - 1), static_cast<std::size_t>(d.length));
}

// Cuts or pads to the field's exact length, so the image keeps its size and the other fields their
// positions: in a field of 4, "12" is stored with two blanks and "12345" as "1234".
void ReportSelection::setText(int f, std::string_view value) {
    const FieldDefinition& d = t[f];
    std::string v(value.substr(0, static_cast<std::size_t>(d.length)));
    v.resize(static_cast<std::size_t>(d.length), ' ');
    screenImage.replace(static_cast<std::size_t>(d.position - 1), v.size(), v);
}

void ReportSelection::showText(int f) { rt::PrintAt(t[f].row, t[f].inputColumn, text(f)); }

}  // namespace kr::rptsel
