// KRMAINT, master file maintenance: one table-driven screen for the five
// bank-book files and the three control records. The user edits the screen
// and ends with F1 (carry out the chosen action, or save the control record)
// or Esc (back to the menu).
#pragma once

#include "frame/program.h"
#include "maint/program/field_packing.h"
#include "maint/program/screen_definitions.h"

#include <optional>
#include <string>
#include <vector>

namespace kr::maint {

inline constexpr int ChartSlot = 30;
inline constexpr int TypeSlot = 3;

// The messages of the actions.
inline constexpr std::string_view RecordNotFoundText = "RECORD NOT FOUND";
inline constexpr std::string_view NoKeyGivenText = "NO KEY GIVEN";
inline constexpr std::string_view InvalidActionText = "INVALID ACTION CODE";
inline constexpr std::string_view PressEnterText = "Press <ENTER> to continue .";
inline constexpr std::string_view LegendText = "<F1> = Process, <F2> = Clear Screen, <Esc> = Return to Menu";

class MaintenanceProgram {
public:
    explicit MaintenanceProgram(frame::Program& program);
    // The whole run after the frame's start: never returns (the exit chains
    // the menu).
    [[noreturn]] void Run();

    // ---- pieces the tests drive ----
    const ScreenDefinition& screen() const { return screen_; }
    std::string& image() { return image_; }

private:
    enum class Ending { Process, Leave };
    enum class LookupMode { Entered, BrowsePrior, BrowseNext, Clear };

    // start and screen (maintenance_screen.cpp)
    void SelectScreen();
    void PaintMaintenanceScreen();
    void PrintFieldLabel(int f);
    void HighlightAction(char letter);
    void MarkKeyLabels();
    void ReadControlRecord();
    [[noreturn]] void Leave();

    // values and fields (maintenance_fields.cpp)
    void ShowFields();
    void ShowField(int f);
    void TakeRecord(const std::string& recordImage);
    // The field whose look-up failed, 0 when none did.
    int RefreshLookups(int enteredField, LookupMode mode);
    bool LookupCode(int f, LookupMode mode, int slot, int descriptionPos, int descriptionLength, int offset);
    bool LookupGLAccount(int mainField, LookupMode mode);
    bool LookupDistributionType(int f, LookupMode mode);
    bool LookupSystemId(int f, LookupMode mode);
    bool CheckChoiceField(int f, std::string_view letters);
    bool NormaliseDateField(int monthField, bool check = true);
    std::string DateLabel(int monthField) const;
    int UnfinishedNumberField();
    // 0 when every check passes, else the field to go back to.
    int ValidateBeforeProcess(bool clearMode);

    // editor (maintenance_editor.cpp)
    Ending EditFields();
    void EnterField(int f, bool runChecks);
    int EntryChecks(int f);
    void ShowCurrent(int f);
    void ReleaseCurrent(int f);
    void ClearScreenFields();
    void TypeCharacter(char c);
    void DeleteAtCursor();
    void ZoomCurrentField();
    void SelectActionByKey(int code);
    void StepAction(int direction);
    void NormaliseKeyTexts();

    // actions (maintenance_actions.cpp)
    void ActionLoop();
    void SaveControlRecord();
    void RunFileAction(char letter);
    void Inquire();
    void AddRecord();
    void ChangeRecord();
    void DeleteRecord();
    void Browse(int op, bool forward);
    void FirstOrLast(int op);
    int BuildKeyFromScreen(std::string& keyValue);
    void ShowRead();
    bool ShownRecordIsCurrent();
    void ShowMessage(std::string_view message);
    std::vector<std::optional<std::string>> KeptBytes() const;
    void RememberShown(const std::string& record);
    std::optional<std::string> CurrentPosition();
    void PlaceCursor();
    void EndDatePart();
    void DrawLegend(std::string_view reason = {});
    std::string KeyLabel() const;

    frame::Program& prog_;
    frame::CommonBlock& b_;
    ScreenDefinition screen_;
    int screenNumber_ = 0;
    bool chartOpen_ = false;
    std::string image_;  // the MaintenanceScreenImage
    FieldValues values_;
    // The record shown and its stored bytes: an unedited field keeps them.
    std::vector<std::optional<std::string>> storedBytes_;
    std::vector<std::string> shownTexts_;
    std::optional<std::string> shownPosition_;  // the record manager's position of the record shown
    std::string shownRecord_;
    char controlByte255_ = ' ';

    std::string key_;  // the wrapper's key buffer
    int keyNumber_ = 0;
    std::string savedKey_;
    int savedKeyNumber_ = 0;
    int lastKeyField_ = 2;  // key field of the last key built from the screen
    bool processed_ = false;

    // editor state
    int current_ = 1;
    int offset_ = 1;
    bool insert_ = false;
    // The field was reached by the date part before it filling itself, and
    // nothing was typed in it yet.
    bool slashIgnorable_ = false;
    bool clearMode_ = false;
    int lastRawStatus_ = 0;  // the record manager's own answer to the last call
};

}  // namespace kr::maint
