// The program frame: one object per running program holding its frame state
// (the CommonBlock, ReturnProgram, print mode, transfer flag, work slot, the
// current message and the last status-line mode) and the routines every
// program of the module starts, works and ends with: start-up on the
// hand-over of the previous program, the run-time error trap, files opened by
// slot, the record-manager wrapper with its lock and conflict handling, the
// screen and key routines, and the exit that chains the next program.
#pragma once

#include "frame/common_block.h"
#include "frame/common_block_codec.h"
#include "frame/runtime_error.h"
#include "platform/runtime/dos/chain_image.h"
#include "platform/runtime/dos/comm_area.h"
#include "platform/runtime/dos/installation_settings.h"

#include <array>
#include <initializer_list>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace kr::frame {

// What a program's exit does besides chaining ReturnProgram.
struct ExitSteps {
    enum class Message {
        ByTransferFlag,  // "TRANSFERRING CONTROL" when the transfer flag is "Y", else "RETURNING TO MENU"
        None,            // report selection's exit shows nothing
    };
    Message message = Message::ByTransferFlag;
    bool closeWorkSlot = true;   // close the slot in WorkSlot (when it is set)
    bool closeAllSlots = false;  // the conversion program closes all forty slots
};

// Answer of a row-25 prompt.
struct PromptAnswer {
    std::string answer;
    std::string key;  // the key that ended the input
};

// The row-25 status-line texts of the record-manager wrapper.
inline constexpr std::string_view LockActiveText =
    "LOCK ACTIVE                                 <Enter>=Retry,   <Esc>=Abort/Exit";
inline constexpr std::string_view UpdateConflictText =
    "UPDATE CONFLICT - Must Re-Inquire & Update                   <Enter>=Continue";
inline constexpr std::string_view ConflictPassAbortedText =
    "UPDATE CONFLICT - Pass Aborted, Nothing Changed              <Enter>=Continue";
inline constexpr std::string_view ServerLostText = "Server no longer active";
inline constexpr std::string_view ReturnToDosText = "<Esc>=Return to Dos";

class Program {
public:
    // Where the program's life ends and how it reaches the record manager.
    // The defaults chain for real, end the process and call the record
    // manager through CallRecordManager; tests put their own in.
    struct Hooks {
        std::function<void(const std::string& program)> chain;   // must not return
        std::function<void(int exitCode)> endProcess;             // must not return
        std::function<int(int op, std::string& key, int keyNumber, std::string& data, int fileNumber)>
            recordManager;
    };

    // `form` is the block the program declares; the constructor without it
    // takes the form from the program's name (the eight report-side programs
    // declare the long block).
    Program(std::string name, BlockForm form);
    explicit Program(std::string name);
    // A program that may start without a hand-over: KRMENU, and test programs
    // that begin a chain.
    Program(std::string name, BlockForm form, bool entry);

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const std::string& name() const { return name_; }
    BlockForm form() const { return form_; }
    CommonBlock& block() { return block_; }
    const CommonBlock& block() const { return block_; }
    Hooks& hooks() { return hooks_; }
    // The installation settings and the station's communication area, both
    // ready after StartProgram.
    const rt::InstallationSettings& settings() const { return settings_; }
    rt::CommunicationArea& area() { return area_; }

    // ---- frame variables ----
    std::string ReturnProgram;
    std::string TransferFlag;
    int WorkSlot = 0;
    int PrintMode = 1;
    std::string Message;  // the current message text
    int LastStatusMode = 1;
    std::array<int, 3> KeyReaderModes{};  // the three mode numbers of the key reader

    // The running program's title: part of the hand-over in the report-side
    // programs, a variable of the program otherwise.
    const std::string& ProgramTitle() const;
    void SetProgramTitle(std::string title);

    // ---- start-up and exit ----
    // Takes over the hand-over of the previous program (the block, open files,
    // record-manager handles, screen, current directory) and attaches the
    // station's communication area. A program other than KRMENU without a
    // valid hand-over refuses to run: the reason goes to standard error and
    // the process ends with exit code 2.
    void StartProgram();

    // The common exit: aborts an open record-manager transaction, runs the
    // program's leave steps, shows the exit message, closes the program's own
    // files, sets the record manager's directory back to the data directory
    // and chains ReturnProgram. A failure inside the exit (which leads back
    // here through the fatal window or the trap) skips the remaining steps
    // and chains at once.
    [[noreturn]] void ExitAndChain(const ExitSteps& steps = {});

    // The program's own closing steps, run by the exit on every way out that
    // goes through it (the program's own call, the fatal record-manager
    // window, Esc in the run-time error window, Esc at LOCK ACTIVE): once,
    // after an open transaction is rolled back and before the exit message,
    // so they may still choose ReturnProgram and the transfer flag. A lost
    // server ends the program without the exit and without them. A failure
    // inside them is a failure inside the exit: a fatal status or Esc in the
    // error window of a marked step chains at once, and a run-time error that
    // escapes them is shown in the error window and then chains at once.
    // Setting new steps replaces the earlier ones.
    void SetLeaveSteps(std::function<void()> steps) { leaveSteps_ = std::move(steps); }

    // Hands every section of state to the chain transport; the last call
    // before the next program starts.
    void PrepareForChain();

    // ---- run-time error trap ----
    // Runs one step of the program. A run-time error inside it shows the error
    // window: Enter redraws the title and status line and runs the step again,
    // Esc leaves through the exit.
    template <class Step>
    void runStep(std::string_view place, Step&& step) {
        for (;;) {
            try {
                step();
                return;
            } catch (const RuntimeError& e) {
                TrapRuntimeError(e, place);
                RestoreAfterErrorWindow();
            }
        }
    }

    // The output-selection region: after a run-time error inside it, Enter
    // puts the kept width code back into `message` and runs the whole
    // selection again, so the user chooses the output afresh.
    template <class Step>
    void runOutputSelection(std::string_view place, std::string& message, const std::string& keptCode,
                            Step&& step) {
        for (;;) {
            try {
                step();
                return;
            } catch (const RuntimeError& e) {
                TrapRuntimeError(e, place);
                message = keptCode;
            }
        }
    }

    // Shows the error window; returns when the user pressed Enter, leaves
    // through the exit on Esc.
    void TrapRuntimeError(const RuntimeError& error, std::string_view place);

    // Runs a program's body: the start-up, then `body` inside the trap. A
    // run-time error that escapes every marked step cannot be repeated: the
    // window is shown and the program leaves through the exit.
    int run(const std::function<void()>& body);

    // ---- files by slot ----
    // Opens `name` on `slot`: `state` is RequestRecordFile for a record-manager
    // file or PlainRandomFile for a plain random file (record length
    // `recordLength`, 255 when below 1); `openMode` is the record manager's
    // open mode. Any failure ends the program through the fatal window (a
    // plain file that cannot be opened raises a run-time error).
    void OpenDataFile(int slot, std::string_view name, int state, int openMode = 0, int recordLength = 0);
    void CloseDataFile(int slot);
    void CloseAllFileSlots();
    // 0 when the file exists (record-manager or plain file), non-zero when not.
    int CheckDataFileExists(int slot, std::string_view name);
    // Drive and directory of a file by the frame's directory rule.
    std::string ResolveDataFilePath(std::string_view name) const;

    // ---- record-manager wrapper ----
    // One record-manager operation on `slot`'s record buffer. Comes back with
    // 0, 4, 5, 8, 9 or 10 (3 after a Close or Unlock of a file that is not
    // open); locks are retried and asked about, an update conflict is reported
    // and comes back as 0, a lost server ends the program, every other status
    // ends it through the fatal window. Inside a transaction an update
    // conflict aborts the transaction and leaves through the exit instead.
    int PerformFileOperation(int slot, int op, std::string& key, int keyNumber);
    // The one-shot quiet flag: the next call returns every status but 80, 84,
    // 85 and 91 to the caller.
    void SetQuietFlag() { quiet_ = true; }
    // While on, Esc at the LOCK ACTIVE question does not leave the program:
    // the call gives its lock status (84 or 85) back to the caller, and
    // LockQuestionEscaped tells that it was the user's Esc. A program that
    // holds typed work it can keep turns it on around the recording.
    void SetLockEscapeToCaller(bool on) {
        lockEscapeToCaller_ = on;
        if (on) lockEscaped_ = false;
    }
    bool LockQuestionEscaped() const { return lockEscaped_; }
    // The run-time's record-manager service: DOS paths in keys become host
    // paths; Set and Get Directory act on the emulated current directory.
    int CallRecordManager(int op, std::string& key, int keyNumber, std::string& data, int fileNumber);
    // Shows the record-manager error window and leaves through the exit.
    [[noreturn]] void AbortOnRecordManagerError(int slot, int op, int keyNumber, const std::string& key,
                                                int status);

    // ---- screen, message and key routines ----
    static std::string TrimText(std::string_view text);
    void AlertUser();
    void ShowMessageText(std::string_view message);
    void PositionCursor(int row, int column);
    void ClearDisplay();
    std::string WaitForKey();
    std::string GetKey();
    std::string PollKey();
    void ClearTypeAheadOnly();
    static std::string NormaliseKeyField(std::string_view key);
    PromptAnswer PromptInput(int row, int column, std::string_view message, int length,
                             const std::array<int, 4>& options, std::string_view defaultAnswer);
    // A one-letter question on row 25: the row cleared, the alert, the
    // question with its default answer, asked again until the answer is one
    // of `accepted`; the answer comes back.
    std::string AskQuestion(std::string_view question, std::string_view defaultAnswer,
                            std::initializer_list<std::string_view> accepted);
    void ShowStatusLine(int mode, std::string_view message);
    void DrawAreaFrame(int top, int left, int width, int height);
    void UseChosenColours(int foreground, int background);
    void UseNormalColours();
    void UseReverseColours();
    void UseHighlightColours();
    void UseMarkerColours();
    void UseAttentionColours();
    // Blanks from the cursor to column 79 of its line.
    std::string BlankToLineEnd() const;
    // The prompt column after ShowStatusLine (0 until a caller sets it).
    int PromptColumn = 0;

    // ---- error windows of the run time ----
    // Returns the key that closed the window (Enter or Esc).
    std::string ShowRuntimeErrorWindow(int number, std::string_view place, std::string_view detail);
    void ShowFileErrorWindow(int slot, int op, int keyNumber, std::string_view key, std::string_view fileName,
                             std::string_view detail, int status);

private:
    // Platform glue (platform_glue.cpp): the run time's services the frame
    // stands on.
    void InstallDefaultHooks();
    unsigned char AreaByte(int offset) const;
    void OpenPlainRandomFile(int slot, const std::string& dosPath, int recordLength);
    void ClosePlainFile(int slot);
    // Writes what the plain files' buffers hold; a write error is a run-time
    // error. Every End Transaction comes after it, so a pass's log is in its
    // file before the pass's changes are.
    void FlushPlainFiles();
    int FindFirstFile(const std::string& dosPath);
    void runtimePause(int passes);
    void RedrawScreenTitle();
    void HideCursorForExit();

    void RestoreAfterErrorWindow();
    void RunLeaveSteps();
    [[noreturn]] void FinishChain();
    bool HandleLockWait(int& retryCount);
    [[noreturn]] void ServerLost();
    void UpdateConflictNotice();
    bool TransactionOpen();
    void AbortOpenTransaction();

    [[noreturn]] void Refuse(const std::string& reason);
    void TrackTransaction(int slot, int op, int status);

    std::string name_;
    BlockForm form_;
    bool entry_ = false;
    CommonBlock block_;
    rt::InstallationSettings settings_;
    rt::CommunicationArea area_;
    rt::ChainImage pendingImage_;
    // Directories with an open transaction, and the slot it was begun on.
    std::map<std::string, int> openTransactions_;
    Hooks hooks_;
    std::function<void()> leaveSteps_;
    std::string ownTitle_;
    bool quiet_ = false;
    bool lockEscapeToCaller_ = false;
    bool lockEscaped_ = false;
    bool exiting_ = false;
    bool firstOpenDone_ = false;
};

// Esc at the LOCK ACTIVE question comes back to the caller while this lives.
class LockEscapeToCaller {
public:
    explicit LockEscapeToCaller(Program& program) : program_(program) { program_.SetLockEscapeToCaller(true); }
    ~LockEscapeToCaller() { program_.SetLockEscapeToCaller(false); }
    LockEscapeToCaller(const LockEscapeToCaller&) = delete;
    LockEscapeToCaller& operator=(const LockEscapeToCaller&) = delete;

private:
    Program& program_;
};

}  // namespace kr::frame
