// The menu program KRMENU: its start (the shared context built by entry
// mode), the cascaded menu boxes and their keys, the security and lock-group
// checks of a chosen item, and the ways it hands control on: chaining a
// program of the module, a run request, or leaving the module.
#pragma once

#include "frame/program.h"
#include "menu/program/menu_tables.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kr::menu {

inline constexpr int LockSlot = 24;
inline constexpr int SecurityFileSlot = 25;
inline constexpr int BarLeft = 26;

// One lock group: its own token and the tokens it must not run beside.
struct LockGroup {
    int ownToken = 0;
    std::vector<int> conflicts;
};
// Groups 1 to 4 (index 0 is unused).
const std::array<LockGroup, 5>& LockGroups();

// The company's city line from the options record's city, state and zip.
std::string CompanyCityLine(std::string_view city, std::string_view state, std::string_view zip);

// What a start does by the entry-mode byte: a start without a chained block
// is a full start whatever the byte says.
enum class EntryRefresh { Full, Options, CashAccounts, Nothing };
EntryRefresh RefreshForEntryMode(int mode, bool chained);

class MenuProgram {
public:
    MenuProgram();
    int run();

private:
    // start-up
    void startUp();
    void readVersionText();
    void openMenuDefinition();
    void initializeByEntryMode(bool chained);
    void readSystemParameters();
    bool checkCompanyDataFiles();
    void createWorkDirectories();
    void openSharedFiles();
    bool readOptions();
    void openLedgerChart();
    void loadCashAccounts();
    void openOnSlot30(const std::string& name);
    void readSubMenuAccess();
    void loadUserMenu();
    std::string menuPath(std::string_view name) const;
    char workDrive() const;

    // screen and keys
    [[noreturn]] void menuLoop();
    void drawMenu();
    void drawBox(int g, int depth);
    void drawBar(int item);
    void clearBar(int item);
    void waitForEscape();
    void programMissingNotice(const MenuItem& item, const std::string& program);
    void applicationMissingNotice(const MenuItem& item);
    void showOptionDisabled(const MenuItem& item);
    void showAccessDenied();
    void conversionNotice();
    void companyDataNotice(const std::string& testedPath);

    // security and lock groups
    bool itemSecurityAllows(const MenuItem& item);
    bool checkProgramLocks(const MenuItem& item);
    int lockToken(int token);
    void holderNotice(int token);
    void writeHolderRecord(const MenuItem& item);

    // starting programs and leaving
    void runSelection(const MenuItem& item);
    void chainModuleProgram(const MenuItem* item);
    void launchExternalProgram(const MenuItem& item);
    [[noreturn]] void launchUtility(std::string_view command);
    void leaveMenuCleanup(std::string_view message);
    void removeWorkDirectories();
    [[noreturn]] void returnToMasterMenu(bool normal);
    [[noreturn]] void returnToOperatingSystem();
    [[noreturn]] void endRun();
    [[noreturn]] void definitionError(const std::string& message);

    frame::Program prog_;
    frame::CommonBlock& b_;
    MenuTables tables_;
    std::string versionText_;
    std::string companyCode_;
    std::string companyName_;
    std::string banner_;
    std::string chartCode_ = "   ";
    std::string glSwitch_;
    int securitySlot_ = 0;
    int group_ = 1;
    int item_ = 1;
    int startItem_ = 1;
    int f6Count_ = 0;
    bool leaving_ = false;
};

}  // namespace kr::menu
