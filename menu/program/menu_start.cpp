// The menu's start: the shared context built as the entry mode asks (a full
// start reads the settings, makes the work directories and opens the shared
// files), the menu definition and the user menu read into the tables.
#include "frame/data_file_path.h"
#include "platform/recman/directory.h"
#include "platform/recman/record_manager.h"
#include "frame/file_status.h"
#include "frame/numeric_helpers.h"
#include "menu/definition/printer_table.h"
#include "menu/definition/security_records.h"
#include "menu/definition/user_menu.h"
#include "menu/program/menu_program.h"
#include "menu/program/user_menu_group.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/module_codes.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/blank_text.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kr::menu {
namespace {

// The variable is read afresh at each call. When it is not set the name is empty, as a string must
// not be built from a null pointer.
std::string stationName() {
    const char* s = std::getenv(rt::kStationVariable);
    return s == nullptr ? std::string() : std::string(s);
}

// Gives the callers a string of their own, since the file operations take the key by reference and
// can write to it.
std::string keyOf(std::string_view text) { return std::string(text); }

}  // namespace

// One row for each lock number, with the numbers that go with it. The relation is not symmetric:
// row 136 names 130, but row 130 names none, so one row can't be derived from another. The table
// is static, which keeps the returned reference valid.
const std::array<LockGroup, 5>& LockGroups() {
    static const std::array<LockGroup, 5> table = {{
        {0, {}},
        {130, {}},
        {132, {134, 136}},
        {134, {132, 136}},
        {136, {130, 132, 134}},
    }};
    return table;
}

// Joins the parts for printing: "Dayton", "OH" and "454021234" give "Dayton, OH 45402-1234".
// Without a state the comma is left out and the zip stays in one piece, however long it is.
std::string CompanyCityLine(std::string_view city, std::string_view state, std::string_view zip) {
    std::string line = rt::trimBlanks(city);
    const bool hasState = rt::trimBlanks(state) != "";
    line += hasState ? ", " + std::string(state) + " " : std::string(" ");
    std::string z = rt::trimBlanks(zip);
    if (hasState && z.size() > 5) z = z.substr(0, 5) + "-" + z.substr(5);
    return line + z;
}

// Decides how much of the shared context must be built again. A start from outside the module has
// no context yet, so it is full whatever the mode says, and so is a chained start with mode 0 or
// an unlisted mode.
EntryRefresh RefreshForEntryMode(int mode, bool chained) {
    if (!chained) return EntryRefresh::Full;
    switch (mode) {
    case 1:
    case 3: return EntryRefresh::Nothing;
    case 2: return EntryRefresh::Options;
    case 4: return EntryRefresh::CashAccounts;
    default: return EntryRefresh::Full;
    }
}

// b_ refers to the block inside prog_, so prog_ must be declared before b_ in the class for the
// reference to be taken from a finished object.
MenuProgram::MenuProgram() : prog_("KRMENU", frame::BlockForm::Short, true), b_(prog_.block()) {
    // The frame's exits chain ReturnProgram, which in the menu is the suite's
    // master menu: that is a run request, made after an error as the menu's
    // error leave makes it.
    auto chain = prog_.hooks().chain;
    // The former hook is captured by value before it is replaced, otherwise the new one would call
    // itself.
    prog_.hooks().chain = [this, chain](const std::string& program) {
        // Programs other than the master menu go to the former hook, which is expected not to
        // return. If it did, control would go on to the master menu request below.
        if (program != "SXMENU") chain(program);
        rt::CommunicationArea area;
        std::string error;
        // If the area can't be attached, the process ends without a request. Otherwise the bar
        // position is saved, and entry mode 0 makes the next start of the menu a full one.
        if (area.attach(prog_.settings().stationAreaPath(stationName()), error)) {
            area.writeByte(rt::area::kMenuGroup, group_);
            area.writeByte(rt::area::kMenuItem, item_);
            area.writeByte(rt::area::kMenuEntryMode, 0);
            area.ExecRequest("SXMENU", "", 100);
        }
        prog_.hooks().endProcess(0);
        // Callers of the hook count on it not returning, so abort stands behind endProcess.
        std::abort();
    };
}

// The start comes first because menuLoop draws from the tables, the group and the item that
// startUp fills in.
int MenuProgram::run() {
    return prog_.run([this] {
        startUp();
        menuLoop();
    });
}

void MenuProgram::startUp() {
    // A block that came through a chain always carries the system code; a
    // start from outside the module has none.
    const bool chained = !b_.SystemCode.empty();
    prog_.ReturnProgram = "SXMENU";
    rt::MoveCursor(1, 1);
    rt::HideCursor();
    // This may be set just after chained has been worked out, since a code that is already there
    // is the sign of a chained start.
    b_.SystemCode = "KR";
    // The request is made before the steps that can fail, so it already stands in the area if the
    // start breaks off.
    prog_.area().ExecRequest("SXMENU", "", 100);
    // readVersionText and loadUserMenu both open their text files as number 15, so it is freed
    // before either runs.
    rt::dos().files.close(15);
    readVersionText();
    // Slot 0 means that security is off. openSharedFiles then leaves the security file closed, and
    // the access flags stay empty, which menuLoop treats as allowed.
    securitySlot_ = prog_.area().readByte(rt::area::kSecurityActive) == 1 ? SecurityFileSlot : 0;
    // An unknown station or company leaves the code or name empty instead of ending the start.
    const rt::StationSettings* station = prog_.settings().station(stationName());
    companyCode_ = station != nullptr ? station->company : std::string();
    const rt::CompanySettings* company = prog_.settings().company(companyCode_);
    companyName_ = company != nullptr ? company->name : std::string();
    // The definition has to be read before the entry mode is handled, because it sets the program
    // title that the company data notice prints.
    openMenuDefinition();
    initializeByEntryMode(chained);

    const std::string rule(5, '\xC4');
    banner_ = " " + rule + " PROCESSING COMPANY: " + companyCode_ + " - " + companyName_ + " " + rule + " ";

    // Drops the record locks on each slot before the menu waits for keys. The key is made anew for
    // each call, as the operation may write to it.
    for (int slot = 1; slot <= frame::SlotCount; ++slot) {
        std::string key(30, ' ');
        prog_.PerformFileOperation(slot, frame::OpUnlock, key, 0);
    }
    // This runs before loadUserMenu, so a group added by the user menu is not looked up in the
    // security file. Its flag stays empty and the group can be opened.
    if (securitySlot_ == SecurityFileSlot) readSubMenuAccess();
    // The two bytes are taken unchecked. drawMenu puts them right if they don't fit the menu.
    group_ = prog_.area().readByte(rt::area::kMenuGroup);
    startItem_ = prog_.area().readByte(rt::area::kMenuItem);
    loadUserMenu();
}

// Shows "Ver ?" when the file can't be opened. The text is cut to 15 characters by the resize, and
// the blanks it may have added are trimmed off again.
void MenuProgram::readVersionText() {
    std::string line;
    if (rt::dos().files.openSequential(15, "KRVER", rt::PlainFileMode::Input) != 0) {
        versionText_ = "Ver ?";
        return;
    }
    rt::dos().files.readLine(15, line);
    rt::dos().files.close(15);
    std::string text = UserMenuField(line);
    text.resize(15, ' ');
    versionText_ = rt::trimBlanks(text);
}

// Builds the places to look in order, the station's own directory first, and returns the host path
// of the first file that exists. An empty result means that none was found.
std::string MenuProgram::menuPath(std::string_view name) const {
    const rt::StationSettings* station = prog_.settings().station(stationName());
    const std::string base = prog_.settings().baseDirectory();
    std::vector<std::string> candidates;
    if (station != nullptr) candidates.push_back(base + "\\" + station->userDirectory + "\\" + std::string(name));
    candidates.push_back(std::string(1, prog_.settings().driveFor("LOW")) + base.substr(std::min<std::size_t>(2, base.size())) +
                         "\\RESOURCE\\" + std::string(name));
    candidates.push_back(base + "\\RESOURCE\\" + std::string(name));
    for (const std::string& c : candidates)
        if (rt::dos().fs.fileExists(c)) return rt::dos().fs.resolve(c).host;
    return {};
}

void MenuProgram::openMenuDefinition() {
    const std::string path = menuPath("KRMENU.MDF");
    // definitionError must not return, as the lines below would go on with an empty path or a
    // table that was not fully read.
    if (path.empty()) definitionError("The menu definition file KRMENU.MDF is not installed.");
    // Binary mode keeps the bytes as they are. The records hold two-byte numbers, which a
    // translation of line ends could change.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string error = ReadMenuDefinition(bytes, menu_);
    if (!error.empty()) definitionError("KRMENU.MDF: " + error + ".");
    // There is one flag more than there are groups, so that a group number from 1 up serves
    // directly as the index.
    accessFlags_.assign(menu_.groups.size() + 1, std::string());
    prog_.SetProgramTitle(menu_.title);
}

// Builds what the mode asks for and leaves the rest as the previous program left it in the block.
// The steps of a full start depend on their order: the parameters give the directories that the
// file check, the work directories and the opens all use.
void MenuProgram::initializeByEntryMode(bool chained) {
    const EntryRefresh refresh = RefreshForEntryMode(prog_.area().readByte(rt::area::kMenuEntryMode), chained);
    if (refresh == EntryRefresh::Nothing) return;
    if (refresh == EntryRefresh::Full) {
        // A program that came back asking for a full start left the shared
        // files open on their slots: they are opened afresh.
        if (chained) prog_.CloseAllFileSlots();
        readSystemParameters();
        // The user has already seen the notice at this point, and the call must not return, since
        // the files opened next would be missing.
        if (!checkCompanyDataFiles()) returnToMasterMenu(false);
        createWorkDirectories();
        prog_.area().SetSystemCode(b_.SystemCode);
        prog_.area().write(rt::area::kZoomFileName, rt::area::kZoomFileNameLength, b_.SystemCode + "ZOOM");
        openSharedFiles();
    }
    // A refresh of the cash accounts alone skips the options and the ledger chart and goes
    // straight to loadCashAccounts.
    if (refresh != EntryRefresh::CashAccounts) {
        // readOptions must come before openLedgerChart, which tests the G/L switch it reads. Both
        // need slot 13 open.
        if (!readOptions()) conversionNotice();
        openLedgerChart();
        b_.SourceSystemCount = 4;
        const char* names[] = {"A/P", "P/R", "A/R", "K/R"};
        for (int i = 1; i <= 4; ++i) {
            b_.SourceSystem[static_cast<std::size_t>(i)][1] = std::to_string(i);
            b_.SourceSystem[static_cast<std::size_t>(i)][2] = names[i - 1];
        }
        // Mode 1 tells the next chained start that nothing needs to be read again, unless a
        // program sets another mode before it returns.
        prog_.area().writeByte(rt::area::kMenuEntryMode, 1);
    }
    loadCashAccounts();
}

// Fills the block with values that later steps and the chained programs use: the key strings, the
// colours, the directories and the limits from the communication area.
void MenuProgram::readSystemParameters() {
    rt::CommunicationArea& a = prog_.area();
    b_.Blanks255 = std::string(255, ' ');
    b_.DriveTableOffset = rt::area::kDriveTable;
    b_.ModuleCodeList = std::string(rt::kModuleCodeList);
    // The first character of this entry is the default drive for workDrive and
    // createWorkDirectories.
    b_.FileDirectory[0] = std::string(1, rt::dos().fs.currentDrive()) + ":";
    // Each part is padded to two digits, so 3, 7 and 94 become "03/07/94".
    b_.ProcessingDate = frame::ZeroPadNumber(a.read(rt::area::kDateMonth, 2), 2) + "/" +
                        frame::ZeroPadNumber(a.read(rt::area::kDateDay, 2), 2) + "/" +
                        frame::ZeroPadNumber(a.read(rt::area::kDateYear, 2), 2);
    auto key = [](int code) { return std::string(1, static_cast<char>(code)); };
    b_.KeyCtrlHome = key(188);
    b_.KeyEscape = key(27);
    b_.KeyEnter = key(13);
    b_.KeyInsert = key(151);
    b_.KeyDelete = key(152);
    b_.KeyCtrlLeft = key(184);
    b_.KeyCtrlRight = key(185);
    for (int i = 1; i <= 4; ++i) b_.KeyAltDigit[static_cast<std::size_t>(i)] = key(188 + i);
    b_.KeyHome = key(140);
    b_.KeyEnd = key(148);
    b_.KeyPageUp = key(142);
    b_.KeyPageDown = key(150);
    // Entries 1 to 10 are the function keys, codes 128 to 137. The conversion notice tests entry 1
    // for F1.
    for (int i = 1; i <= 10; ++i) b_.KeyCode[static_cast<std::size_t>(i)] = key(127 + i);
    const int more[] = {141, 149, 146, 144, 8, 17, 29, 28};
    // The further keys follow at entries 11 to 18. Entry 11 is 141, the Up key, and entry 12 is
    // 149, the Down key.
    for (int i = 0; i < 8; ++i) b_.KeyCode[static_cast<std::size_t>(11 + i)] = key(more[i]);
    b_.NormalForeground = a.readByte(rt::area::kNormalForeground);
    b_.NormalBackground = a.readByte(rt::area::kNormalBackground);
    b_.HighlightForeground = a.readByte(rt::area::kHighlightForeground);
    b_.MarkerForeground = a.readByte(rt::area::kMarkerForeground);
    b_.AttentionForeground = a.readByte(rt::area::kAttentionForeground);
    b_.CurrentLineForeground = a.readByte(rt::area::kCurrentLineForeground);
    const rt::StationSettings* station = prog_.settings().station(stationName());
    // Entries 0, 1 and 2 hold the company, work and user directories. Each starts with a
    // backslash, so it can be put straight behind a root path.
    b_.SubDirectory[0] = "\\" + (station != nullptr ? station->company : std::string());
    b_.CursorStartLine = a.readByte(rt::area::kCursorStartLine);
    b_.CursorStopLine = a.readByte(rt::area::kCursorStopLine);
    b_.MessageDelay = a.read16(rt::area::kMessageDelay);
    b_.PrintCompanyAddress = a.readByte(rt::area::kPrintCompanyAddress);
    b_.OutputPageLength[1] = a.readByte(rt::area::kScreenPageLength);
    b_.OutputPageLength[2] = a.readByte(rt::area::kDiskPageLength);
    b_.LockRetryLimit = a.readByte(rt::area::kLockRetryLimit);
    b_.LockWaitCount = a.read16(rt::area::kLockWaitCount);
    b_.SubDirectory[2] = "\\" + (station != nullptr ? station->userDirectory : std::string());
    b_.SubDirectory[1] = "\\" + (station != nullptr ? station->workDirectory : std::string());
    b_.DataRootSuffix = "\\DATA";
    // The operation writes the current directory into this blank buffer, and the blanks and null
    // bytes behind the path are then taken off.
    std::string dir(65, ' ');
    prog_.PerformFileOperation(0, frame::OpGetDirectory, dir, 0);
    while (!dir.empty() && (dir.back() == ' ' || dir.back() == '\0')) dir.pop_back();
    b_.DataDirectory = dir;
    LoadPrinterTable(prog_);
}

namespace {

// The menu's path rule: the frame's, except that a G/L name that is not a
// work file lies with the G/L module's company data even when it has a ".".
std::string menuDirectory(frame::Program& prog, std::string_view name) {
    std::string rule(name);
    const bool glData = rule.size() >= 2 && rule.compare(0, 2, "GL") == 0 &&
                        !(rule.size() >= 3 && rule.compare(rule.size() - 3, 3, "TMP") == 0);
    // The cut applies to the name used for the lookup: "GLCHART.ABC" is looked up as "GLCHART",
    // while a name ending in TMP keeps its form. Callers add the full file name to the result
    // themselves.
    if (glData) rule = rule.substr(0, rule.find('.'));
    return frame::ResolveDataFilePath(prog.block(), rule, [&prog](int n) {
        return static_cast<unsigned char>(prog.area().readByte(n));
    });
}

// A file counts as present if either the DOS layer or the record manager finds it. The second test
// is skipped when the path can't be resolved to the host.
bool fileExists(const std::string& dosPath) {
    return rt::dos().fs.fileExists(dosPath) || [&] {
        const rt::HostPath where = rt::dos().fs.resolve(dosPath);
        return where.error == 0 && recman::checkFileExists(where.host) == 0;
    }();
}

}  // namespace

// A company database that is there but cannot be read (damaged) is told
// apart from missing files: initialising would wipe what a backup can save.
bool MenuProgram::checkCompanyDataFiles() {
    const std::string path = menuDirectory(prog_, "KRPARAMS") + "\\KRPARAMS";
    if (rt::dos().fs.fileExists(path)) return true;
    const rt::HostPath where = rt::dos().fs.resolve(path);
    const int status = where.error == 0 ? recman::checkFileExists(where.host) : recman::kStatusFileNotFound;
    if (status == recman::kStatusOk) return true;
    if (status == recman::kStatusFileNotFound) {
        companyDataNotice(path);
    } else {
        const std::string host = where.host.substr(0, where.host.rfind('/') + 1) + recman::kDatabaseName;
        damagedCompanyNotice(host, status);
    }
    return false;
}

// Finds the drive by resolving the path of a work file and taking its first letter in upper case.
// If no path comes back, the default drive is used. The cast is there because this method is const
// and reading the area is not.
char MenuProgram::workDrive() const {
    const std::string dir = frame::ResolveDataFilePath(b_, "KRSX.TMP", [this](int n) {
        return static_cast<unsigned char>(const_cast<MenuProgram*>(this)->prog_.area().readByte(n));
    });
    return dir.empty() ? b_.FileDirectory[0][0] : static_cast<char>(std::toupper(static_cast<unsigned char>(dir[0])));
}

void MenuProgram::createWorkDirectories() {
    auto makeOn = [this](char drive) {
        const std::string d(1, drive);
        const std::string root = d + ":" + b_.DataDirectory;
        const std::string work = root + b_.SubDirectory[1];
        prog_.runStep("making the work directory", [&] {
            for (const std::string& dir : {root, work}) {
                if (rt::dos().fs.changeDirectory(dir) == 0) continue;
                const int error = rt::dos().fs.makeDirectory(dir);
                if (error != 0) throw frame::RuntimeError(error, "MKDIR " + dir);
            }
            rt::dos().fs.changeDirectory(root);
        });
    };
    const char drive = workDrive();
    makeOn(drive);
    if (drive != b_.FileDirectory[0][0]) makeOn(b_.FileDirectory[0][0]);
}

void MenuProgram::openSharedFiles() {
    const struct {
        int slot;
        const char* name;
    } files[] = {{1, "KRRECON"}, {2, "KRACCNT"}, {3, "KRTYPE"}, {4, "KRDIST"}, {5, "KRTRAN"}, {24, "LOCKFILE"}};
    // The slot numbers are fixed, because later code names them directly: loadCashAccounts reads
    // slot 2, and readOptions and openLedgerChart read slot 13.
    for (const auto& f : files) prog_.OpenDataFile(f.slot, f.name, frame::RequestRecordFile);
    if (securitySlot_ == SecurityFileSlot) prog_.OpenDataFile(SecurityFileSlot, "SXSEC.", frame::RequestRecordFile);
    prog_.OpenDataFile(13, "KRONE", frame::RequestRecordFile);
}

// Takes the company details and interface switches from record "R0". The result tells whether the
// data is in the present form, and false leads to the conversion notice.
bool MenuProgram::readOptions() {
    std::string key = keyOf("R0");
    prog_.PerformFileOperation(13, 5, key, 0);
    std::string r = b_.RecordBuffer[13];
    // The padding keeps the substr calls and the test of r[254] inside the string when the record
    // is shorter.
    r.resize(255, ' ');
    b_.CompanyName = rt::trimBlanks(r.substr(2, 50));
    b_.CompanyAddress = rt::trimBlanks(r.substr(52, 50));
    // The fields lie one behind the other: city at 102 for 20, state at 122 for 2 and zip at 124
    // for 9, which ends where the switches begin at 133.
    b_.CompanyCityLine = CompanyCityLine(r.substr(102, 20), r.substr(122, 2), r.substr(124, 9));
    b_.ARInterface = r.substr(133, 1);
    b_.APInterface = r.substr(134, 1);
    b_.PRInterface = r.substr(135, 1);
    glSwitch_ = r.substr(136, 1);
    b_.LastInterfaceDate = r.substr(137, 6);
    return r[254] == '1';
}

// Leaves slot 30 holding the ledger chart, or closed if G/L is not in use or no chart file is
// found. The chart code comes from the company's "GL" record first, and from the G/L module's own
// file if that chart does not exist.
void MenuProgram::openLedgerChart() {
    std::string key = keyOf("GL");
    const int status = prog_.PerformFileOperation(13, 5, key, 0);
    chartCode_ = status == 0 ? b_.RecordBuffer[13].substr(37, 3) : std::string("   ");
    chartCode_.resize(3, ' ');
    prog_.CloseDataFile(30);
    if (glSwitch_ != "Y") return;
    // The path is worked out at each call, because chartCode_ can change between the first test
    // and the second.
    auto chartPath = [this] { return menuDirectory(prog_, "GLCHART." + chartCode_) + "\\GLCHART." + chartCode_; };
    if (!fileExists(chartPath())) {
        const std::string glone = menuDirectory(prog_, "GLONE") + "\\GLONE";
        if (!fileExists(glone)) return;
        openOnSlot30("GLONE");
        std::string r0 = keyOf("R0");
        prog_.PerformFileOperation(30, 5, r0, 0);
        chartCode_ = b_.RecordBuffer[30].substr(153, 3);
        chartCode_.resize(3, ' ');
        // The G/L file borrows slot 30 just to read the code, so it must be closed before the
        // chart is opened there.
        prog_.CloseDataFile(30);
        if (!fileExists(chartPath())) return;
    }
    openOnSlot30("GLCHART." + chartCode_);
}

void MenuProgram::openOnSlot30(const std::string& name) {
    // The frame's open with the menu's directory for G/L names.
    constexpr std::size_t f = 30;
    b_.FileName[f] = name;
    b_.FileState[f] = frame::RecordFileOpen;
    b_.FileDirectory[f] = menuDirectory(prog_, name);
    // The path is passed in the key with a null byte to mark its end.
    std::string key = b_.FileDirectory[f] + "\\" + name + std::string(1, '\0');
    prog_.PerformFileOperation(30, frame::OpOpen, key, 0);
    key = std::string(64, ' ');
    b_.RecordBuffer[f] = std::string(400, ' ');
    prog_.PerformFileOperation(30, frame::OpStat, key, 0);
    const std::string& stat = b_.RecordBuffer[f];
    // The length is stored low byte first, so the bytes 44 and 1 give 300. The casts stop a byte
    // above 127 from turning negative.
    b_.RecordLength[f] = static_cast<unsigned char>(stat[0]) | (static_cast<unsigned char>(stat[1]) << 8);
    b_.BufferLength[f] = b_.RecordLength[f];
    // stat refers to this same buffer, so the lengths have to be taken before the buffer is
    // replaced.
    b_.RecordBuffer[f] = std::string(static_cast<std::size_t>(b_.BufferLength[f]), ' ');
}

void MenuProgram::loadCashAccounts() {
    // The count starts again at 0, so a second load replaces the list instead of adding to it.
    b_.CashAccountCount = 0;
    std::string key(5, ' ');
    int status = prog_.PerformFileOperation(2, 12, key, 0);
    // The same key is passed from call to call to keep the place in the file. Reading stops at the
    // first status other than 0 or after 500 accounts, which are stored from index 1.
    while (status == 0 && b_.CashAccountCount < 500) {
        const std::string& r = b_.RecordBuffer[2];
        ++b_.CashAccountCount;
        auto& entry = b_.CashAccount[static_cast<std::size_t>(b_.CashAccountCount)];
        entry[0] = r.substr(0, 8);
        // The length test is needed because substr throws if it starts beyond the end of a short
        // record.
        entry[1] = r.size() > 8 ? r.substr(8, 30) : std::string();
        status = prog_.PerformFileOperation(2, 6, key, 0);
    }
}

// Looks up the items that lead to sub menus and keeps the answer by target group, where menuLoop
// tests it for "N". If several items lead to one group, the last one read decides.
void MenuProgram::readSubMenuAccess() {
    for (int g = 1; g <= groupCount(); ++g) {
        for (const DefinitionItem& item : group(g).items) {
            const int k = SubMenuGroup(item.program);
            // Items that start a program give 0 and are passed over, as are numbers that would
            // fall outside accessFlags_.
            if (k < 1 || k > groupCount()) continue;
            std::string key = SecurityKey(item.program, menu_.securityNumber);
            const int status = prog_.PerformFileOperation(SecurityFileSlot, 5, key, 0);
            accessFlags_[static_cast<std::size_t>(k)] =
                status == 0 ? std::string(1, ParseSecurityRecord(b_.RecordBuffer[SecurityFileSlot]).accessFlag)
                            : std::string("A");
        }
    }
}

void MenuProgram::loadUserMenu() {
    const std::string name = b_.SystemCode + "MENU.";
    // The first of the two places where the file opens is used. If neither has it, the menu simply
    // stays as the definition gave it.
    std::vector<std::string> paths = {menuDirectory(prog_, name) + "\\" + name, b_.DataDirectory + "\\" + name};
    for (const std::string& path : paths) {
        if (rt::dos().files.openSequential(15, path, rt::PlainFileMode::Input) != 0) continue;
        std::string text;
        std::string line;
        // The title and at most 15 pairs of lines are all the reader uses.
        for (int n = 0; n < 1 + 2 * 15 && rt::dos().files.readLine(15, line) == 0; ++n) text += line + "\n";
        rt::dos().files.close(15);
        AddUserMenu(ReadUserMenu(TextFileFields(text)), menu_);
        // The user menu may have added a group. The flags grow with it, and the new one is empty,
        // which lets the group open.
        accessFlags_.resize(menu_.groups.size() + 1);
        return;
    }
}

}  // namespace kr::menu
