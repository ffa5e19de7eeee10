// KRRPTMNT, report selection: the one road to every report, to the
// correction of manual transactions and to the two reconciliation runs. The
// menu starts it with the report number in the communication area; it lets
// the user choose the sequence, a saved parameter set (KRPARAMS) or the
// values on the parameter screen, asks for the output where the report
// prints, fills the ReportHandOver and chains the report's program.
//
// One object per run; its parts live in their own files:
//   report_selection.cpp  start-up, the selection loop, the action dispatch
//   saved_sets.cpp        the SELECTION list and the set actions on KRPARAMS
//   parameter_screen.cpp  painter, values shown, key labels, action bar
//   field_editor.cpp      the field editor of the parameter screen
//   range_conversion.cpp  bounds into their hand-over form, the order check
//   field_checks.cpp      cash accounts, dates, answers, all fields at F1
//   hand_over.cpp         the screen into the hand-over, Process, the exit
#pragma once

#include "frame/program.h"
#include "frame/select_report_output.h"
#include "rptsel/field_table.h"
#include "rptsel/report_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace kr::rptsel {

inline constexpr int ParamsSlot = 14;
inline constexpr int ImageLength = 255;
inline constexpr int ListLines = 50;

inline constexpr std::string_view ParameterLegend =
    "<F1>=Process, <F2>=Clear Screen, <F9>-<F10>=Switch Action, <Esc>=Return to Menu";
inline constexpr std::string_view RecordNotFoundText = "RECORD NOT FOUND";
inline constexpr std::string_view NoKeyGivenText = "NO KEY GIVEN";
inline constexpr std::string_view EndOfKeyText = "   END OF KEY - '";
inline constexpr std::string_view StartOfKeyText = "   START OF KEY - '";
inline constexpr std::string_view AccountNotFoundText = "ACCOUNT NOT FOUND             ";
inline constexpr std::string_view EndsBeforeBeginningText = "ENDING BEFORE BEGINNING";
inline constexpr std::string_view FirstMarker = "<< FIRST >>";
inline constexpr std::string_view LastMarker = "<< LAST >>";
inline constexpr std::string_view BlankDateTemplate = "  /  /     ";
inline constexpr std::string_view BlankAccountTemplate = "    -      ";

class ReportSelection {
public:
    explicit ReportSelection(frame::Program& program);

    // The program's body after the frame's start-up; never returns.
    [[noreturn]] void ReportSelectionMain();

    // ---- start-up and loop (report_selection.cpp) ----
    // Reads the report number and sets up the tables; false for a number
    // outside 1..10.
    bool StartUp(int reportNumber);
    void SelectReportDefinition();
    [[noreturn]] void ReportParameterLoop();
    int ChooseSequence();
    void ParameterActionDispatch();

    // ---- saved sets (saved_sets.cpp) ----
    void ChooseSavedParameterSet();
    void PrepareSavedSetForRun();
    void PackParameterRecord();
    void UnpackParameterRecord();
    void FindInquiryKey();
    void InquireSet();
    void AddSet();
    void ChangeSet();
    void DeleteSet();
    void NextSet(bool forward);
    void ShowFirstParameterSet();
    void ShowLastParameterSet();
    void ShowFoundParameterSet();
    void ShowMessageAndWait(std::string_view message);
    void ShowRecordManagerError(int status);

    // ---- parameter screen (parameter_screen.cpp) ----
    void InitMaintenanceScreen();
    void PaintParameterScreen();
    void MarkKeyLabels();
    void ShowAllValues();
    void DrawParameterBottomLines();
    void HighlightCurrentAction();
    void ShowPurgeWarning();

    // ---- field editor (field_editor.cpp) ----
    // Returns the last key (Esc, or F1 after a successful check).
    unsigned char EditParameterFields();

    // ---- range conversion (range_conversion.cpp) ----
    // With `cf` on the field after the bound's last part.
    void ConvertRangeField();
    void NormaliseAccountPart(int f);

    // ---- checks (field_checks.cpp), each with `cf` on the field after the
    // one checked ----
    void ValidateAllFields();
    // Every date typed as "@" in `asTyped` back into the screen image.
    void RestoreTodayMarks(const std::string& asTyped);
    void CheckCashAccount();
    void CheckAnswerField();
    void ValidateDateField();
    void ShowDateParts(int month);

    // ---- hand-over and exit (hand_over.cpp) ----
    void CollectHandOverValues();
    [[noreturn]] void ProcessReportRequest();
    [[noreturn]] void ExitReportSelection();

    // ---- image helpers ----
    std::string text(int f) const;
    void setText(int f, std::string_view value);
    void showText(int f);  // the field's text at its row and input column, current colours
    int processAction() const { return 9; }
    char actionLetter() const { return screenImage[0]; }

    // ---- state ----
    frame::Program& p;
    frame::CommonBlock& b;
    frame::ReportHandOver& h;

    int reportNumber = 0;
    const ReportDefinition* report = nullptr;
    std::string chainedProgram = "KRMLTLST";
    std::string widthCode = "W";
    std::string subtitle = " Output ";
    int altScan = 24;
    std::string prefix;  // ParameterSetPrefix
    std::string baseTitle;
    std::vector<SequenceDefinition> sequences;
    int sequenceIndex = 1;
    FieldTable t;

    std::string screenImage;  // ParameterScreenImage
    std::string recordImage;  // ParameterRecordImage

    // The SELECTION list and the SEQUENCE BY names.
    std::vector<std::string> listDescriptions;
    std::vector<std::string> listRecords;
    std::vector<std::string> sequenceNames;
    std::string sequenceListState;
    bool sequenceListShown = false;
    int chosenSet = 0;
    int setCount = 0;
    // Whether the screen shows a set that Change and Delete may act on: the
    // one last shown by the SELECTION list, Inquire, First, Last, Next or
    // Prior, or last written by Add or Change. A search that finds nothing
    // and a refused write leave none, whatever the file is positioned on.
    bool currentSet = false;
    int runtimeField = 0;
    bool startOnRuntimeField = false;

    bool escFlag = false;
    bool preparedFlag = false;
    bool processFlag = false;
    bool processingFlag = false;
    bool refusal = false;

    // Today's date as MMDDYY, from the processing date.
    std::string today;

    // The action bar.
    int currentAction = 9;
    int previousAction = 1;

    // The set actions' key.
    std::string keyText;
    int keyNumber = 0;
    std::string savedKeyText;
    int savedKeyNumber = 0;
    std::string inquiryLabel;

    // The editor.
    int cf = 2;  // the current-field index
    bool backward = false;
    unsigned char lastKey = 0;

    frame::ReportOutputCall outputCall;
};

}  // namespace kr::rptsel
