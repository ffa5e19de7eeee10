// KRTRNENT, transaction entry: a batch of manual bank-book transactions keyed
// on pages of 17 lines (kept in the work file KRTRAN.TMP), checked field by
// field, with running totals, recorded into KRTRAN with F1 together with the
// next document number, or dropped with Esc.
#pragma once

#include "entry/cursor_moves.h"
#include "entry/entry_line.h"
#include "frame/line_entry_pages.h"
#include "frame/program.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kr::entry {

inline constexpr int TypeSlot = 3;
inline constexpr int TransactionSlot = 5;
inline constexpr int ControlSlot = 13;
inline constexpr int ChartSlot = 30;

inline constexpr std::string_view EntryTitle = "TRANSACTION ENTRY";
inline constexpr std::string_view CorrectionTitle = "CORRECT TRANSACTIONS";
inline constexpr std::string_view EntryHelpText =
    "<F1>=Process, <F2>=Clear, <F3>=Repeat, <Home> <End> <PgUp> <PgDn>, <Esc>=Exit";
inline constexpr std::string_view ColumnHeading =
    "DOC NO.  DATE   TYP        DESCRIPTION          ACCOUNT      DEBIT    CREDIT   ";
inline constexpr std::string_view NotBalancedText = "Entries DO NOT balance - Press <ENTER> to continue";
inline constexpr std::string_view AbortQuestion = "Abort without processing entries (Y/N)? ";
inline constexpr std::string_view TypeNotFoundText = "   *** NOT FOUND ***     ";
inline constexpr int MessageWidth = 25;  // row 23, left of the totals

class EntryProgram {
public:
    EntryProgram();
    int run();

private:
    // start-up (entry_start.cpp)
    void startUp();
    void newBatch();
    void beginBatch();

    // screen and pages (entry_screen.cpp)
    void drawEntryScreen();
    void showField(int f, int n, int foreground, int background, bool full);
    void showFieldNormal(int f, int n) { showField(f, n, b_.NormalForeground, b_.NormalBackground, false); }
    void showCurrentFieldEdited();
    void showTotals();
    void showRow23Message(std::string_view text);
    void displayPageLines();
    void drawBottomLines();
    void changePage(int target);
    void saveMaskCells();
    void restoreMaskCells();
    void recomputeOtherPages();
    void refreshTotals();

    // field editor (field_editor.cpp)
    [[noreturn]] void editBatch();
    void enterField();
    void leaveField();
    void moveTo(MoveKey key);
    void typeCharacter(char c);
    void endDatePart();
    void beginAmountChange();
    void repeatFromLineAbove();
    void clearLine();
    void zoomField();
    std::string& currentLine() { return lines_[static_cast<std::size_t>(line_ - 1)]; }

    // field checks and look-ups (field_checks.cpp)
    void runFieldChecks();
    bool typeLookUp();
    bool ledgerLookUp();
    void documentNumberForm();
    void accountForm();
    bool dateIsBlank();
    void defaultDate();
    bool dateCheck();
    void nextDocumentNumber();
    void browse(bool forward);
    bool chartOpen() const { return !b_.FileDirectory[ChartSlot].empty(); }
    void showTypeFound();
    void showLedgerName(std::string_view name);

    // recording and leaving (recording.cpp)
    void process();
    bool batchRefusal();
    bool lineRefusal();
    void waitForEnterNotice(std::string_view text);
    bool recordBatch();
    double nextDocumentNo(double stored);
    // Asks first when `ask`: "N" goes back to the screen.
    void leaveProgram(bool ask);

    // correction mode (correction.cpp)
    struct LoadedTransaction {
        std::string record;    // the KRTRAN record as the load read it
        std::string position;  // its record-manager position
        std::string line;      // the line made of it
    };
    // Called for each selected transaction in reading order with the record
    // and its position; false ends the reading.
    using SelectionVisitor = std::function<bool(const std::string& record, const std::string& position)>;
    void readSelection(bool locked, const SelectionVisitor& visit);
    void loadSelection();
    bool deleteLoadedSelection();
    // Line n of the batch as a line taken over from the load unchanged.
    bool isLoadedLineUnchanged(long n, const std::string& line) const;
    std::string recordOfLine(long n, const std::string& line) const;

    frame::Program prog_;
    frame::CommonBlock& b_;
    frame::LineEntryPages pages_;
    // The page state lives in the page routines.
    std::vector<std::string>& lines_;
    int& page_;
    int& lastPage_;
    int& line_;
    int& field_;
    int& offset_;
    int mode_ = 0;
    char forcedBalancing_ = 'N';
    double lastDocumentNo_ = 0;
    // "R1"'s next document number as this program last read or wrote it:
    // a different stored value means another station recorded since.
    double seenNextDocumentNo_ = 0;

    bool insert_ = false;
    bool changed_ = false;
    bool showFull_ = false;
    // The current line's amounts are being changed: the line is out of the
    // totals until the field is left.
    bool amountPending_ = false;
    bool leftByArrow_ = true;
    // The field was reached by the date part before it filling itself, and
    // nothing was typed in it yet.
    bool slashIgnorable_ = false;
    bool enterPending_ = true;
    std::string maskCells_;
    Totals otherPages_;
    Totals totals_;
    std::vector<LoadedTransaction> loaded_;
    std::map<std::string, std::size_t> loadedAt_;  // position -> index in loaded_
};

}  // namespace kr::entry
