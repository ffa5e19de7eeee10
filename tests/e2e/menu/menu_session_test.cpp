// Headless sessions of the menu on an installation made by kr-setup, with the
// module's own menu definition: a full start through a sub-menu to a program
// that is not installed and out again with the work directory removed; the
// missing company data notice; items and a sub-menu refused by the security
// file; an item refused because another station holds a conflicting lock
// group; and what each entry mode refreshes, seen by a stand-in program.
#include "menu/definition/security_records.h"
#include "platform/recman/record_manager.h"
#include "tests/e2e/menu/menu_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using kr::menutest::MenuInstallation;
using kr::menutest::Padded;
using kr::menutest::Word;

namespace {

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A work directory left with a work file, as a session that ended badly leaves it.
fs::path leftWorkDirectory(const MenuInstallation& inst) {
    const fs::path work = fs::path(inst.suite()) / "WORK001";
    fs::create_directories(work);
    std::ofstream(work / "KRTRAN.TMP") << "left";
    return work;
}

TEST(MenuSession, FullStartThroughSubMenuToMissingProgramAndOut) {
    MenuInstallation inst(testName());
    ASSERT_EQ(inst.error(), "");
    const fs::path work = leftWorkDirectory(inst);
    std::string log;
    EXPECT_EQ(inst.Session("S1", "<Enter> <Enter> <Esc> <Down> <Esc> <Esc>", log), 0) << log;
    EXPECT_NE(log.find("BANK BOOK MAIN MENU"), std::string::npos) << log;
    EXPECT_NE(log.find("PROCESSING COMPANY: DEMO - DEMO COMPANY"), std::string::npos) << log;
    EXPECT_NE(log.find("RECONCILIATION FILE"), std::string::npos) << "the sub-menu was opened";
    EXPECT_NE(log.find("SITUATION: Can not access selection: RECONCILIATION FILE"), std::string::npos) << log;
    EXPECT_NE(log.find("on menu: FILE MAINTENANCE."), std::string::npos) << log;
    EXPECT_NE(log.find("CAUSE:     Unable to find program file: KRMAINT.EXE"), std::string::npos) << log;
    EXPECT_NE(log.find("<Esc>=Return to Menu"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(work)) << "leaving by Esc removes the work directory and its work files";
    EXPECT_EQ(inst.AreaByte("S1", 84), 0);
    EXPECT_EQ(inst.AreaByte("S1", 82), 0) << "Esc from the top group leaves with its parent group, 0";
}

TEST(MenuSession, MissingCompanyDataLeavesWithTheNoticeAndKeepsTheWorkDirectory) {
    MenuInstallation inst(testName());
    ASSERT_EQ(inst.error(), "");
    ASSERT_EQ(kr::recman::deleteFile(inst.company() + "/KRPARAMS"), 0);
    const fs::path work = leftWorkDirectory(inst);
    std::string log;
    EXPECT_EQ(inst.Session("S1", "<Esc>", log), 0) << log;
    EXPECT_NE(log.find("SITUATION:  Can not access system: K/R BANK BOOK"), std::string::npos) << log;
    EXPECT_NE(log.find("for company: DEMO - DEMO COMPANY"), std::string::npos) << log;
    EXPECT_NE(log.find("CAUSE:     Unable to find company data file(s) for this system"), std::string::npos) << log;
    EXPECT_NE(log.find("in directory: C:\\SUITE\\DEMO"), std::string::npos) << log;
    EXPECT_EQ(log.find("BANK BOOK MAIN MENU"), std::string::npos) << "the menu is not shown";
    EXPECT_TRUE(fs::exists(work / "KRTRAN.TMP")) << "an error leave keeps the work directory";
}

// A company database cut to half its size is damaged, not missing: the notice
// names the file and sends the user to the backup, never to initialising.
TEST(MenuSession, DamagedCompanyDatabaseIsToldApartFromMissingFiles) {
    MenuInstallation inst(testName());
    ASSERT_EQ(inst.error(), "");
    const fs::path database = inst.company() + "/records.sqlite";
    ASSERT_TRUE(fs::exists(database));
    ASSERT_FALSE(fs::exists(inst.company() + "/records.sqlite-wal") && fs::file_size(inst.company() + "/records.sqlite-wal") > 0);
    fs::resize_file(database, fs::file_size(database) / 2);
    const std::string before = kr::testsupport::ReadFile(database.string());
    std::string log;
    EXPECT_EQ(inst.Session("S1", "<Esc>", log), 0) << log;
    EXPECT_NE(log.find("SITUATION:  Can not access system: K/R BANK BOOK"), std::string::npos) << log;
    EXPECT_NE(log.find("CAUSE:     The company database is damaged (status 109):"), std::string::npos) << log;
    const std::string shown = database.string().size() <= 68 ? database.string()
                                                              : database.string().substr(database.string().size() - 65);
    EXPECT_NE(log.find(shown), std::string::npos) << log;
    EXPECT_NE(log.find("SOLUTION:  Restore this company's data from its backup"), std::string::npos) << log;
    EXPECT_EQ(log.find("INITIALIZE"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unable to find company data"), std::string::npos) << log;
    EXPECT_EQ(log.find("BANK BOOK MAIN MENU"), std::string::npos) << "the menu is not shown";
    EXPECT_EQ(kr::testsupport::ReadFile(database.string()), before) << "the damaged file is left as it was";
}

TEST(MenuSession, SecurityDeniesAnItemAndASubMenuAndHandsOnTheAccessLevel) {
    MenuInstallation inst(testName(), "security_active = 1\n");
    ASSERT_EQ(inst.error(), "");
    inst.Install(std::string(KR_PROBE_DIR) + "/KRTRNENT", "KRTRNENT");
    using kr::menu::SecurityRecord;
    inst.Insert(inst.suite() + "/USER1", "SXSEC",
                {SecurityRecordBytes(SecurityRecord{"*2", 1, 'N', ' '}),  // the menu's security number is 1
                 SecurityRecordBytes(SecurityRecord{"KRTPOST", 0, 'N', ' '}),
                 SecurityRecordBytes(SecurityRecord{"KRTRNENT", 0, 'Y', 'R'})});
    const std::string calls = inst.home() + "/calls.log";
    std::string log;
    // File maintenance (Esc at the notice is not Enter), transaction posting,
    // then transaction entry, which starts; back in the menu, Esc leaves.
    EXPECT_EQ(inst.Session("S1", "<Enter> <Esc> <Enter> <Down> <Down> <Down> <Enter> <Enter> <Up> <Up> <Enter> <Esc>", log,
                           {"MENU_PROBE_LOG=" + calls, "MENU_PROBE_MODE=1"}),
              0)
        << log;
    EXPECT_EQ(count(log, "Access Denied  -  Press <Enter> to continue"), 3u) << log;
    EXPECT_EQ(log.find("RECONCILIATION FILE"), std::string::npos) << "the denied sub-menu was not opened";
    EXPECT_EQ(log.find("KRTPOST.EXE"), std::string::npos) << "the denied item did not start";
    EXPECT_NE(readText(calls).find("call 1: option 0, parameter [R]"), std::string::npos) << readText(calls);
}

TEST(MenuSession, ConflictingLockGroupOfAnotherStationIsRefusedAndNamed) {
    MenuInstallation inst(testName());
    ASSERT_EQ(inst.error(), "");
    // Another station runs transaction posting: it holds token 132, and its
    // holder record names user USER2 at station 2.
    std::string path = inst.company() + "/LOCKFILE" + std::string(1, '\0');
    std::string data;
    ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 91), 0);
    std::string key = Word(133);
    ASSERT_EQ(kr::recman::call(kr::recman::kOpGetEqual, key, 0, data, 91), 0);
    const std::string holder = "USER2   " + Word(2) + Padded("TRANSACTION POSTING", 30);
    data.replace(2, holder.size(), holder);
    ASSERT_EQ(kr::recman::call(kr::recman::kOpUpdate, key, 0, data, 91), 0);
    key = Word(132);
    ASSERT_EQ(kr::recman::call(kr::recman::kOpGetEqual + 200, key, 0, data, 91), 0);

    std::string log;
    // Period end (lock group 4) is refused; so is transaction posting (its own group).
    EXPECT_EQ(inst.Session("S1", "<End> <Enter> <Esc> <Enter> <Up> <Up> <Up> <Up> <Enter> <Enter> <Esc>", log), 0) << log;
    EXPECT_EQ(count(log, "ACCESS DENIED - TRANSACTION POSTING is currently in use by user USER2.002"), 3u)
        << "shown at each key wait of the two notices, and taken down after them: " << log;
    EXPECT_NE(log.find("<Enter>=Continue"), std::string::npos) << log;
    EXPECT_EQ(log.find("KRPEND.EXE"), std::string::npos) << "period end did not start";
    EXPECT_EQ(log.find("KRTPOST.EXE"), std::string::npos) << "transaction posting did not start";

    // The refused items left no token locked in this station's name.
    for (int token : {130, 134, 136}) {
        key = Word(token);
        EXPECT_EQ(kr::recman::call(kr::recman::kOpGetEqual + 200, key, 0, data, 91), 0) << token;
    }
}

// What a menu start refreshes, by the entry mode a program leaves: the
// stand-in renames the company in the options record, adds a cash account and
// changes the lock retry limit of the area, then returns with the mode; its
// second call shows what the menu handed on after that start.
TEST(MenuSession, EntryModeTable) {
    const struct {
        int mode;
        bool options, accounts, settings;
    } cases[] = {
        {0, true, true, true},    {1, false, false, false}, {2, true, true, false},
        {3, false, false, false}, {4, false, true, false},  {9, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("entry mode " + std::to_string(c.mode));
        MenuInstallation inst(testName() + std::to_string(c.mode));
        ASSERT_EQ(inst.error(), "");
        inst.Install(std::string(KR_PROBE_DIR) + "/KRTRNENT", "KRTRNENT");
        const std::string calls = inst.home() + "/calls.log";
        std::string log;
        ASSERT_EQ(inst.Session("S1", "<Down> <Enter> <Enter> <Esc>", log,
                               {"MENU_PROBE_LOG=" + calls, "MENU_PROBE_MODE=" + std::to_string(c.mode)}),
                  0)
            << log;
        const std::string text = readText(calls);
        std::smatch m;
        const std::regex line(R"(call (\d): option 0, parameter \[\], company \[([^\]]*)\], cash accounts (\d+), lock retries (\d+))");
        std::vector<std::smatch> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
            found.push_back(*it);
        ASSERT_EQ(found.size(), 2u) << text;
        EXPECT_EQ(found[0][2], "DEMO COMPANY");
        EXPECT_EQ(found[0][4], "1");
        EXPECT_EQ(found[1][2], c.options ? "RENAMED COMPANY" : "DEMO COMPANY") << text;
        EXPECT_EQ(std::stoi(found[1][3]), std::stoi(found[0][3]) + (c.accounts ? 1 : 0)) << text;
        EXPECT_EQ(found[1][4], c.settings ? "7" : "1") << text;
        EXPECT_EQ(inst.AreaByte("S1", 84), 0);
    }
}

}  // namespace
