// The menu program KRMENU: its start (the shared context built by entry
// mode), the cascaded menu boxes and their keys, the security and lock-group
// checks of a chosen item, and the ways it hands control on: chaining a
// program of the module, a run request, or leaving the module.
#pragma once

#include "frame/program.h"
#include "menu/definition/menu_definition.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kr::menu {

inline constexpr int LockSlot = 24;
inline constexpr int SecurityFileSlot = 25;
inline constexpr int BarWidth = 29;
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
    void programMissingNotice(const DefinitionItem& item, const std::string& program);
    void applicationMissingNotice(const DefinitionItem& item);
    void showOptionDisabled(const DefinitionItem& item);
    void showAccessDenied();
    void startShell();
    void conversionNotice();
    void companySituationLines();
    void companyDataNotice(const std::string& testedPath);
    void damagedCompanyNotice(const std::string& database, int status);

    // security and lock groups
    bool itemSecurityAllows(const DefinitionItem& item);
    bool checkProgramLocks(const DefinitionItem& item);
    int lockToken(int token);
    void holderNotice(int token);
    void writeHolderRecord(const DefinitionItem& item);

    // starting programs and leaving
    void runSelection(const DefinitionItem& item);
    void chainModuleProgram(const DefinitionItem* item);
    void launchExternalProgram(const DefinitionItem& item);
    [[noreturn]] void launchUtility(std::string_view command);
    void leaveMenuCleanup(std::string_view message);
    void removeWorkDirectories();
    [[noreturn]] void returnToMasterMenu(bool normal);
    [[noreturn]] void returnToOperatingSystem();
    [[noreturn]] void endRun();
    [[noreturn]] void definitionError(const std::string& message);

    frame::Program prog_;
    frame::CommonBlock& b_;
    int groupCount() const { return static_cast<int>(menu_.groups.size()); }
    DefinitionGroup& group(int g) { return menu_.groups[static_cast<std::size_t>(g - 1)]; }

    MenuDefinition menu_;
    std::vector<std::string> accessFlags_;  // per group from 1: "N" denies the sub-menu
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
