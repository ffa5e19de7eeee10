// The menu screen: the cascaded boxes of the current group and the groups
// that lead to it, the selection bar, the keys of the menu loop and the
// notices the menu shows.
#include "frame/numeric_helpers.h"
#include "menu/program/menu_program.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/screen/screen.h"

#include <algorithm>
#include <cctype>

namespace kr::menu {
namespace {

std::string ch(int code, int count = 1) { return std::string(static_cast<std::size_t>(count), static_cast<char>(code)); }

// A text centred in 31 characters.
std::string centred31(std::string_view text) {
    // The leading blank stands where drawBar prints its left marker, so a text keeps its column
    // whether the bar is on it or not. The final resize pads a short text and cuts a long one,
    // which keeps the box's right border in line.
    std::string s(static_cast<std::size_t>(1 + frame::CentreColumn(BarWidth, text)), ' ');
    s += text;
    s.resize(31, ' ');
    return s;
}

// Compared with the first byte of the key string taken as unsigned, so codes above 127 match
// whether or not char is signed.
constexpr int KeyF6 = 133, KeyUp = 141, KeyDown = 149, KeyHome = 140, KeyEnd = 148, KeyCtrlHome = 188;
constexpr int KeyEscape = 27, KeyEnter = 13, KeyAltP = 214, KeyAltR = 208, KeyAltC = 235, KeyTopMenu = 201;

std::string stripDashes(std::string_view name) {
    std::string s(name);
    // Besides dashes and blanks this takes off the CP437 line character that UserMenuGroupName
    // puts around a user group's title, so a notice shows the bare title.
    auto strip = [](char c) { return c == '-' || c == ' ' || c == '\xC4'; };
    while (!s.empty() && strip(s.front())) s.erase(s.begin());
    while (!s.empty() && strip(s.back())) s.pop_back();
    return s;
}

}  // namespace

// Redraws the whole screen from group_ and startItem_. Callers set both first, since item_ is
// overwritten from startItem_ here. A group number outside the menu falls back to group 1, an item
// number outside the group to item 1.
void MenuProgram::drawMenu() {
    if (group_ < 1 || group_ > groupCount()) group_ = 1;
    DefinitionGroup& g = group(group_);
    item_ = startItem_;
    if (item_ < 1 || item_ > static_cast<int>(g.items.size())) item_ = 1;

    // The menu is drawn on a clear screen: no box of a group drawn before, no
    // notice and nothing the file opens wrote on row 25 stays behind it.
    prog_.UseNormalColours();
    rt::ClearScreen();
    rt::DrawScreenTitle(prog_.ProgramTitle());
    prog_.UseNormalColours();
    rt::PrintAt(3, 5, versionText_);
    // The current group comes first, then its parents up to a group whose parent is 0. If group 5
    // hangs under 3 and 3 under 1, the chain is 5, 3, 1. The size test ends the walk even if the
    // parents ran in a circle.
    std::vector<int> chain;
    for (int at = group_; at >= 1 && at <= groupCount() && chain.size() <= static_cast<std::size_t>(MdfMaxGroups);
         at = group(at).parentGroup)
        chain.push_back(at);
    // Drawn from the far end: the outermost ancestor first, the current group last at depth 1, so
    // nearer boxes overlap the ones that lead to them. Counting d down to 1 and indexing d - 1
    // keeps the unsigned counter from wrapping.
    for (std::size_t d = chain.size(); d >= 1; --d) drawBox(chain[d - 1], static_cast<int>(d));
    prog_.UseReverseColours();
    rt::PrintAt(25, frame::CentreColumn(80, banner_) + 1, banner_);
    prog_.UseNormalColours();
    prog_.area().SetScreenTitle(g.name);
    b_.HelpContext = g.helpContext;
    drawBar(item_);
}

// Depth 1 is the current group; ancestors have higher depths and lie further up and to the left.
void MenuProgram::drawBox(int gn, int depth) {
    const DefinitionGroup& g = group(gn);
    // Two rows up per level, but not above row 9, which leaves rows 6 to 8 for the frame and the
    // name. With topRow 12, depth 1 gives row 12, depth 2 row 10, and depth 3 would give 8 and is
    // held at 9.
    const int top = std::max(9, g.topRow - 2 * depth + 2);
    // Columns 24, 12 and then 1 for depth 3 and beyond. At depth 1 the solid edge is in column 24
    // and the border in 25, so the inside begins at column 26, which is BarLeft.
    const int left = std::max(1, 24 - 12 * (depth - 1));
    const int c = static_cast<int>(g.items.size());
    prog_.UseReverseColours();
    // The top border starts one column further right than the rows below, because the strip of
    // solid blocks down the left side begins at the name row. The same strip closes the box
    // underneath.
    rt::PrintAt(top - 3, left + 1, ch(201) + ch(205, 31) + ch(187));
    rt::PrintAt(top - 2, left, ch(219) + ch(186) + centred31(g.name) + ch(186));
    rt::PrintAt(top - 1, left, ch(219) + ch(204) + ch(205, 31) + ch(185));
    for (int i = 0; i < c; ++i)
        rt::PrintAt(top + i, left, ch(219) + ch(186) + centred31(g.items[static_cast<std::size_t>(i)].text) + ch(186));
    rt::PrintAt(top + c, left, ch(219) + ch(200) + ch(205, 31) + ch(188));
    rt::PrintAt(top + c + 1, left, ch(219, 30));
    prog_.UseNormalColours();
}

void MenuProgram::drawBar(int item) {
    const DefinitionGroup& g = group(group_);
    const std::string& text = g.items[static_cast<std::size_t>(item - 1)].text;
    // Has to give the same row as drawBox at depth 1, where the depth term cancels out. clearBar
    // and the Enter case in menuLoop repeat this formula, so a change here belongs there too.
    const int row = std::max(9, g.topRow) + item - 1;
    prog_.UseMarkerColours();
    rt::PrintAt(row, BarLeft, ch(16));
    prog_.UseHighlightColours();
    // Marker, 29 characters and marker fill the 31 columns inside the box, 26 to 56. The later
    // pieces are printed at the cursor, so they depend on the left marker having just been
    // printed.
    std::string s(static_cast<std::size_t>(frame::CentreColumn(BarWidth, text)), ' ');
    s += text;
    s.resize(BarWidth, ' ');
    rt::PrintAtCursor(s);
    prog_.UseMarkerColours();
    rt::PrintAtCursor(ch(17));
    prog_.UseNormalColours();
}

void MenuProgram::clearBar(int item) {
    const DefinitionGroup& g = group(group_);
    prog_.UseReverseColours();
    // Prints the item as drawBox does, over the full 31 columns, so both markers of the bar go as
    // well.
    rt::PrintAt(std::max(9, g.topRow) + item - 1, BarLeft, centred31(g.items[static_cast<std::size_t>(item - 1)].text));
    prog_.UseNormalColours();
}

// Cases that redraw the whole menu end in continue; those that just move the bar end in break and
// reach the clearBar and drawBar pair at the bottom.
void MenuProgram::menuLoop() {
    drawMenu();
    for (;;) {
        DefinitionGroup& g = group(group_);
        const int count = static_cast<int>(g.items.size());
        const std::string k = prog_.WaitForKey();
        // An empty key string becomes 0, which matches no case and finds no item in the letter
        // search.
        const int key = k.empty() ? 0 : static_cast<unsigned char>(k[0]);
        if (key == KeyF6) {
            // The shell opens on the fourth F6 in a row; another key in between sets the count
            // back to 0.
            if (++f6Count_ == 4) {
                f6Count_ = 0;
                startShell();
                // drawMenu takes the bar's place from startItem_, so it is set to the current item
                // to keep the bar where it was.
                startItem_ = item_;
                drawMenu();
            }
            continue;
        }
        f6Count_ = 0;
        const int previous = item_;
        // An empty group has no item to select or move to, so just the two leaving keys go on to
        // the switch.
        if (count == 0 && key != KeyEscape && key != KeyCtrlHome) continue;
        switch (key) {
        // Up and Down wrap around: in a group of 5 items, Up from 1 goes to 5 and Down from 5 goes
        // to 1.
        case KeyUp: item_ = item_ == 1 ? count : item_ - 1; break;
        case KeyDown: item_ = item_ == count ? 1 : item_ + 1; break;
        case KeyHome: item_ = 1; break;
        case KeyEnd: item_ = count; break;
        // The function does not return, so no break is needed; the same holds for the three
        // launchUtility cases below.
        case KeyCtrlHome: returnToOperatingSystem();
        case KeyEscape:
            // The bar lands on the item that leads to the group being left. Both parent values are
            // read through g, which still refers to that group after group_ changes.
            startItem_ = g.parentItem;
            group_ = g.parentGroup;
            // Parent 0 means there is no menu above, and the call does not return. Without this
            // test drawMenu would turn group 0 back into group 1.
            if (group_ == 0) returnToMasterMenu(true);
            drawMenu();
            continue;
        case KeyEnter: {
            const DefinitionItem& it = g.items[static_cast<std::size_t>(item_ - 1)];
            const int k2 = SubMenuGroup(it.program);
            // A program field that begins with "*" but gives no usable number also counts as a
            // sub-menu: k2 is then 0, and drawMenu shows group 1.
            if (k2 != 0 || (!it.program.empty() && it.program[0] == '*')) {
                // The range test has to come before the lookup, as accessFlags_ is indexed by
                // group number. A refusal keeps both the group and the item.
                if (k2 >= 1 && k2 <= groupCount() && accessFlags_[static_cast<std::size_t>(k2)] == "N") {
                    showAccessDenied();
                    startItem_ = item_;
                } else {
                    group_ = k2;
                    startItem_ = 1;
                }
                drawMenu();
                continue;
            }
            prog_.UseMarkerColours();
            // Repaints the chosen item in the marker colours over the full inside width while its
            // program is being started.
            rt::PrintAt(std::max(9, g.topRow) + item_ - 1, BarLeft, centred31(it.text));
            prog_.UseNormalColours();
            prog_.area().SetScreenTitle(it.text);
            // The area field holds one byte, so an option number above 255 loses its high part:
            // 300 is stored as 44. These values are set before runSelection, which may hand
            // control to another program.
            prog_.area().writeByte(rt::area::kOptionNumber, it.optionNumber & 0xFF);
            prog_.area().writeByte(rt::area::kMenuGroup, group_);
            prog_.area().writeByte(rt::area::kMenuItem, item_);
            prog_.ReturnProgram = it.program;
            runSelection(it);
            startItem_ = item_;
            drawMenu();
            continue;
        }
        case KeyAltP: launchUtility("VQMACP/T /P");
        case KeyAltR: launchUtility("VQMACR/T /P");
        case KeyAltC: launchUtility("VQCOLORS");
        default:
            // With the bar already on item 1 of group 1 there is nowhere to go, and the key drops
            // through to the letter search.
            if (key == KeyTopMenu && !(group_ == 1 && item_ == 1)) {
                group_ = 1;
                startItem_ = 1;
                drawMenu();
                continue;
            }
            {
                // A key string of more than one character gives 0 and skips the search. The key is
                // upper-cased but the item text is not, so an item beginning with a small letter
                // is not found this way.
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(k.size() == 1 ? k[0] : 0)));
                int found = 0;
                for (int step = 1; step <= count && c != 0; ++step) {
                    // The search starts after the current item, wraps, and tries the current one
                    // last, so repeating a letter steps through the items that share it. With 5
                    // items and the bar on 4 the order is 5, 1, 2, 3, 4.
                    const int i = (item_ - 1 + step) % count + 1;
                    if (!g.items[static_cast<std::size_t>(i - 1)].text.empty() &&
                        g.items[static_cast<std::size_t>(i - 1)].text[0] == c) {
                        found = i;
                        break;
                    }
                }
                if (found == 0) continue;
                item_ = found;
            }
        }
        clearBar(previous);
        drawBar(item_);
    }
}

// The shell key: the shell is an item of the menu's security (program
// KRSHELL, option 0) and can be switched off in the installation settings;
// either way a refusal is a notice and the menu stays where it was.
void MenuProgram::startShell() {
    // The shell is not in the menu file, so an item is made up for the security check and the
    // disabled notice, which both expect one.
    DefinitionItem shell;
    shell.text = "Shell";
    shell.program = b_.SystemCode + "SHELL";
    shell.optionNumber = 0;
    if (!prog_.settings().shellAllowed()) {
        showOptionDisabled(shell);
        return;
    }
    // itemSecurityAllows shows its own notice when it refuses, so nothing more is needed here.
    if (!itemSecurityAllows(shell)) return;
    prog_.UseNormalColours();
    rt::ClearScreen();
    // The shell runs its parameter as a command: the access level is not one.
    b_.ProgramParameter().clear();
    prog_.ReturnProgram = shell.program;
    chainModuleProgram(nullptr);
}

void MenuProgram::waitForEscape() {
    prog_.ShowStatusLine(prog_.LastStatusMode, "<Esc>=Return to Menu");
    rt::HideCursor();
    prog_.AlertUser();
    // Other keys are ignored without a further alert, unlike showAccessDenied, which alerts again
    // after each wrong key.
    while (prog_.GetKey() != b_.KeyEscape) {
    }
    prog_.ShowStatusLine(1, "<Esc>=Return to Menu");
}

void MenuProgram::programMissingNotice(const DefinitionItem& item, const std::string& program) {
    const std::array<int, 4> info{0, 1, 0, 1};
    const std::array<int, 4> more{0, 1, 0, 0};
    prog_.PromptInput(9, 1, "SITUATION: Can not access selection: " + item.text, 0, info, "");
    prog_.PromptInput(10, 29, "on menu: " + stripDashes(group(group_).name) + ".", 0, more, "");
    prog_.PromptInput(14, 1, "CAUSE:     Unable to find program file: " + program + ".EXE", 0, more, "");
    prog_.PromptInput(15, 12, "Most likely, the software is not installed properly.", 0, more, "");
    prog_.PromptInput(19, 1, "SOLUTION:  Re-install software from Master Diskettes.", 0, more, "");
    waitForEscape();
}

void MenuProgram::applicationMissingNotice(const DefinitionItem& item) {
    prog_.PromptInput(12, 0, "Application Unavailable:", 0, {0, 1, 0, 1}, "");
    prog_.PromptInput(14, 0, item.text + " is not currently installed.", 0, {0, 1, 0, 0}, "");
    waitForEscape();
}

void MenuProgram::showOptionDisabled(const DefinitionItem& item) {
    // A copy is needed because the title is replaced on the next line and put back after Esc.
    const std::string title = prog_.ProgramTitle();
    prog_.SetProgramTitle(item.text);
    // Row 24, centred: the status line on row 25 that waits for Esc would
    // cover it.
    prog_.PromptInput(24, 0, "This Option is currently disabled.", 0, {0, 1, 0, 1}, "");
    waitForEscape();
    prog_.SetProgramTitle(title);
}

void MenuProgram::showAccessDenied() {
    prog_.ShowStatusLine(3, "Access Denied  -  Press <Enter> to continue");
    do {
        prog_.AlertUser();
    } while (prog_.GetKey() != b_.KeyEnter);
}

// The first lines of the company notices: the system and the company that
// cannot be reached.
void MenuProgram::companySituationLines() {
    // Begins the notice, so callers print their cause and solution lines after it.
    prog_.PromptInput(8, 1, "SITUATION:  Can not access system: " + prog_.ProgramTitle(), 0, {0, 1, 0, 1}, "");
    prog_.PromptInput(9, 23, "for company: " + companyCode_ + " - " + companyName_, 0, {0, 1, 0, 0}, "");
}

void MenuProgram::companyDataNotice(const std::string& testedPath) {
    const std::string& title = prog_.ProgramTitle();
    // Drops the last 9 characters of the tested path to leave its directory: a path of 20
    // characters shows its first 11. One of 9 characters or fewer is shown whole.
    const std::string dir = testedPath.size() > 9 ? testedPath.substr(0, testedPath.size() - 9) : testedPath;
    const std::array<int, 4> more{0, 1, 0, 0};
    companySituationLines();
    prog_.PromptInput(12, 1, "CAUSE:     Unable to find company data file(s) for this system", 0, more, "");
    prog_.PromptInput(13, 12, "in directory: " + dir, 0, more, "");
    prog_.PromptInput(16, 1, "SOLUTION:  If this is the first time you have accessed this system for", 0, more, "");
    prog_.PromptInput(17, 12, "this company, you must use the INITIALIZE FILES option on the", 0, more, "");
    prog_.PromptInput(18, 12, "System Manager COMPANY SETUP menu to initialize ALL data", 0, more, "");
    prog_.PromptInput(19, 12, "files for " + title + ".", 0, more, "");
    prog_.PromptInput(20, 12, "If you have already configured data for this system/company,", 0, more, "");
    prog_.PromptInput(21, 12, "you must restore a backup of this data before proceeding.", 0, more, "");
    waitForEscape();
}

void MenuProgram::damagedCompanyNotice(const std::string& database, int status) {
    const std::array<int, 4> more{0, 1, 0, 0};
    // The file's name on a line of its own, its end kept when it is longer.
    const std::string file = database.size() <= 68 ? database : "..." + database.substr(database.size() - 65);
    companySituationLines();
    prog_.PromptInput(12, 1, "CAUSE:     The company database is damaged (status " + std::to_string(status) + "):", 0,
                      more, "");
    prog_.PromptInput(13, 12, file, 0, more, "");
    prog_.PromptInput(16, 1, "SOLUTION:  Restore this company's data from its backup before", 0, more, "");
    prog_.PromptInput(17, 12, "proceeding. The damaged file is kept as it is.", 0, more, "");
    waitForEscape();
}

void MenuProgram::conversionNotice() {
    b_.ProgramParameter() = "1";
    prog_.PromptInput(0, 0, "", 0, {0, 1, 0, 1}, "");
    rt::SelectBarColours();
    rt::PrintAt(6, 27, "NOTICE: CONVERSION REQUIRED");
    rt::PrintAt(13, 3, "BACKUP DATA      -");
    rt::PrintAt(16, 3, "NO MULTI-USER    -");
    rt::PrintAt(20, 3, "ALLOW TIME       -");
    rt::SelectWindowHighlight();
    // The texts on rows 13, 16 and 20 belong to the three headings printed above in other colours,
    // so their rows must change together.
    const struct {
        int row, column;
        const char* text;
    } lines[] = {
        {8, 3, "Before you can access this new version of K/R,  the system must convert some"},
        {9, 3, "of your company's data.  The conversion will take place automatically if you"},
        {10, 3, "proceed.  Before proceeding, please consider the following points:"},
        {13, 23, "You should have a complete BACKUP of all company data"},
        {14, 22, "prior to running this conversion."},
        {16, 22, "In a multi-user (i.e. network) environment, make sure"},
        {17, 22, "that there are NO other users accessing Veltrane while"},
        {18, 22, "this conversion is running."},
        {20, 22, "The time required for this conversion is directly"},
        {21, 22, "proportional to the amount of company data on file."},
        {22, 22, "Allow plenty of time, and please be patient."},
    };
    rt::PrintAt(3, 5, versionText_);
    for (const auto& l : lines) rt::PrintAt(l.row, l.column, l.text);
    prog_.ShowStatusLine(3, "<F1>=Proceed,  <Esc>=Return to System Manager");
    rt::MoveCursor(20, 20);
    rt::HideCursor();
    prog_.AlertUser();
    for (;;) {
        const std::string k = prog_.GetKey();
        // Leaves without converting; the call does not return, so F1 is the one way on to
        // KRCONVRT.
        if (k == b_.KeyEscape) returnToMasterMenu(true);
        if (k == b_.KeyCode[1]) break;
    }
    prog_.PromptInput(0, 0, "", 0, {0, 1, 0, 1}, "");
    prog_.ShowStatusLine(1, "");
    prog_.PrepareForChain();
    prog_.hooks().chain("KRCONVRT");
    // Reached just if the chain comes back; the menu must not go on with data that still needs
    // converting.
    std::abort();
}

}  // namespace kr::menu
