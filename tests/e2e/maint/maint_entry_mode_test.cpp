// The menu entry mode that maintenance leaves for the menu, read as the menu
// starts again: the installation's program directory holds KRMAINT and, in
// place of KRMENU, a test program that notes byte 84 of the communication
// area and then becomes the real menu. One session goes through the screens:
// leaving after an accepted F1 writes 2 on a control screen and 4 on the
// cash-account screen (after Inquire too), other screens and leaving without
// F1 leave the byte as the menu wrote it.
#include "tests/e2e/maint/maint_session_fixture.h"

namespace kr::mainttest {
namespace {

class MaintEntryMode : public MaintSession {
protected:
    void SetUp() override {
        MaintSession::SetUp();
        const fs::path programs = home / "programs";
        fs::create_directories(programs);
        fs::create_symlink(KR_MENU_PROBE, programs / "KRMENU");
        fs::create_symlink(bin("KRMAINT"), programs / "KRMAINT");
        // The installation runs the programs of that directory.
        std::string settings = readAll(home / "kr.conf");
        const std::size_t at = settings.find("program_directory = ");
        ASSERT_NE(at, std::string::npos) << settings;
        settings.replace(at, settings.find('\n', at) - at, "program_directory = " + programs.string());
        std::ofstream(home / "kr.conf", std::ios::trunc) << settings;
    }

    // The starts of the menu, in order, with the entry mode each found.
    std::vector<std::string> chainedStarts() {
        std::vector<std::string> modes;
        std::istringstream in(readAll(home / "menu-starts.log"));
        for (std::string line; std::getline(in, line);) modes.push_back(line);
        return modes;
    }
};

TEST_F(MaintEntryMode, AcceptedF1OnControlScreensWritesTwoAndOnCashAccountsFour) {
    const std::string keys =
        "<Enter> "
        // Distribution types: Inquire (nothing on file), then back.
        "<Down> <Down> <Enter> <F1> <Enter> <Esc> "
        // Cash accounts without F1.
        "<Up> <Enter> <Esc> "
        // Cash accounts after an Inquire that finds nothing.
        "<Enter> <F1> <Enter> <Esc> "
        // Automatic numbering saved.
        "<Down> <Down> <Down> <Down> <Down> <Down> <Enter> <F1> <Esc> "
        // Name and options saved (a date of the last interface is needed).
        "<Up> <Up> <Enter> <PgDn> \"NNNN\" \"010124\" <F1> <Esc> "
        // Ledger interface saved.
        "<Down> <Enter> \"GJ\" \"SD\" <Enter> \"N\" \"001\" <F1> <Esc> "
        // Automatic numbering left without F1.
        "<Down> <Enter> <Esc>" +
        leaveModule;
    int status = -1;
    const std::string log = session(keys, "S1", &status);
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("GENERAL LEDGER INTERFACE FILE MAINTENANCE"), std::string::npos) << log;
    EXPECT_EQ(chainedStarts(), (std::vector<std::string>{
                                   "chained=no mode=0",   // the session's first start: a full start
                                   "chained=yes mode=1",  // types: F1, but not a screen the menu reloads for
                                   "chained=yes mode=1",  // cash accounts without F1
                                   "chained=yes mode=4",  // cash accounts after an accepted Inquire
                                   "chained=yes mode=2",  // numbering record saved
                                   "chained=yes mode=2",  // options record saved (after the menu's 1)
                                   "chained=yes mode=2",  // ledger-interface record saved
                                   "chained=yes mode=1",  // numbering left without F1: the menu's 1 stays
                               }))
        << log;
}

}  // namespace
}  // namespace kr::mainttest
