// KRRECENT, reconciliation entry: a cash account's bank-book items up to an
// AS OF date loaded into the work file KRREC.TMP and shown 19 to a page,
// the bank amount keyed against each, and with F1 every loaded item
// replaced by the same item with its bank amount, in one record-manager
// transaction. Items that another station changed or removed since the load
// stop the recording with nothing changed; items added since are left alone.
#pragma once

#include "frame/line_entry_pages.h"
#include "frame/program.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kr::recon {

inline constexpr int EntryWorkSlot = 12;
inline constexpr std::string_view EntryTitle = "RECONCILE BALANCES";
inline constexpr std::string_view EntryHelpText = "<F1>=Process, <Home>, <End>, <PgUp>, <PgDn>, <Esc>=Abort";
inline constexpr std::string_view EntryColumnHeading =
    "DOC NO.  SYS     DATE            DESCRIPTION            BOOK AMT    BANK AMT   ";
inline constexpr std::string_view EntryAbortQuestion = "Abort without processing entries (Y/N)? ";
inline constexpr std::string_view RecordingText = "RECORDING SESSION";

class ReconEntryProgram {
public:
    ReconEntryProgram();
    int run();

private:
    // An item as the load took it: its record, its position in KRRECON and
    // the bank text its line started with.
    struct LoadedItem {
        std::string record;
        std::string position;
        std::string bankText;
        // Enter took the book amount into the bank field; nothing typed since.
        bool bankIsBook = false;
    };
    using ItemVisitor = std::function<bool(const std::string& record, const std::string& position)>;

    // start-up and reading (entry_load.cpp)
    void startUp();
    bool takenByLoad(const std::string& record) const;
    // Reads the account's items in the chosen order and hands each one the
    // load takes to `visit`, which answers false to stop the reading.
    void readAccountItems(const ItemVisitor& visit);
    void load();
    std::string systemName(char id) const;

    // screen (entry_screen.cpp)
    void drawEntryScreen();
    void drawSeparators(int row);
    void showField(int f, int n);
    void enterLine();
    void leaveLine();
    void showBankField();
    void drawBottomLines();

    // keys (entry_keys.cpp)
    [[noreturn]] void editLoop();
    void toLine(int n);
    void toPage(int target);
    void afterTyping();
    void typeCharacter(char c);
    std::string bankText() const;
    void setBankText(const std::string& text);
    LoadedItem* currentItem();
    bool unfinishedBankAmount();

    // F1 and Esc (entry_recording.cpp)
    void process();
    bool recordItems();
    bool replaceLoadedItems();
    void notice(std::string_view text);
    [[noreturn]] void conflict();
    // Asks first when `ask`: "N" goes back to the screen.
    void askAndLeave(bool ask);
    [[noreturn]] void leave();

    frame::Program prog_;
    frame::CommonBlock& b_;
    frame::LineEntryPages pages_;
    int& page_;
    int& lastPage_;
    int& line_;
    int& offset_;

    std::string account_;
    std::string asOf_;  // YYMMDD
    bool leaveVerifiedOut_ = false;
    int keyNumber_ = 1;
    std::vector<LoadedItem> loaded_;
    std::map<std::string, std::size_t> loadedAt_;  // position -> index in loaded_
    bool insert_ = false;
    bool changed_ = false;
};

}  // namespace kr::recon
