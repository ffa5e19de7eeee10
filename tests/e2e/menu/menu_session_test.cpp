// Headless sessions of the menu: full start, moving through the boxes, an
// item whose program is not built, leaving the module, the missing company
// data notice, and an item refused because another station holds a
// conflicting lock group.
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/comm_area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string word(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

std::string record(std::string text, int w31, int w33, int w35, int w37 = 0, int w39 = 0, std::string tail = "") {
    text.resize(30, ' ');
    std::string r = text + word(w31) + word(w33) + word(w35) + word(w37) + word(w39);
    tail.resize(24, ' ');
    return r + tail;
}

struct Item {
    const char* text;
    int option;
    int lockGroup;
    const char* program;
};

// A small menu: the main group with a sub-menu of maintenance and two
// programs of conflicting lock groups.
std::string menuDefinition() {
    std::string mdf = record("K/R BANK BOOK", 2, 7, 0);
    mdf += record("K/R MAIN MENU", 3, 0, 0, 11, 2);
    for (const Item& i : {Item{"Master File Maintenance", 0, -1, "*2"}, Item{"Transaction Posting", 20, 2, "KRTPOST"},
                          Item{"Period End", 22, 3, "KRPEND"}})
        mdf += record(i.text, i.option, i.lockGroup, 4, 0, 0, i.program);
    mdf += record("MAINTENANCE", 2, 1, 1, 13, 6);
    for (const Item& i : {Item{"Bank Accounts", 1, -1, "KRMAINT"}, Item{"Transaction Types", 2, -1, "KRMAINT"}})
        mdf += record(i.text, i.option, i.lockGroup, 8, 0, 0, i.program);
    return mdf;
}

class MenuSession : public ::testing::Test {
protected:
    fs::path home, company, work;

    void SetUp() override {
        home = fs::temp_directory_path() /
               ("kr_e2e_menu_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        company = home / "drive_c" / "SUITE" / "DEMO";
        work = home / "drive_c" / "SUITE" / "WORK001";
        fs::create_directories(company);
        fs::create_directories(home / "drive_c" / "SUITE" / "USER1");
        fs::create_directories(home / "drive_c" / "SUITE" / "RESOURCE");
        fs::create_directories(home / "stations");
        std::ofstream(home / "kr.conf") << "[installation]\nbase_directory = C:\\SUITE\n"
                                           "program_directory = " KR_BIN_DIR "\npause_pass_microseconds = 0\n"
                                           "[drives]\nC = drive_c\n"
                                           "[module_drives]\nSX = C C\nKR = C C\nLOW = C\n"
                                           "[company DEMO]\nname = DEMO COMPANY\n"
                                           "[area]\nlock_retry_limit = 1\nlock_wait_count = 1\n"
                                           "[station S1]\nuser_directory = USER1\nwork_directory = WORK001\n"
                                           "company = DEMO\n";
        std::ofstream(home / "drive_c" / "SUITE" / "RESOURCE" / "KRMENU.MDF", std::ios::binary) << menuDefinition();
        for (const char* name : {"KRRECON", "KRACCNT", "KRTYPE", "KRDIST", "KRTRAN", "KRONE"}) {
            std::ifstream in(std::string(KR_SOURCE_DIR) + "/install/templates/" + name + ".tpl");
            std::stringstream text;
            text << in.rdbuf();
            ASSERT_EQ(kr::recman::createFromTemplate(company.string(), name, text.str()), 0) << name;
        }
        ASSERT_EQ(kr::recman::createFromTemplate(company.string(), "KRPARAMS", "record 255\nkey 0 1/4/text unique fixed\n"), 0);
        ASSERT_EQ(kr::recman::createFromTemplate(company.string(), "LOCKFILE", "record 50\nkey 0 1/2/text unique fixed\n"), 0);
        std::string options = "R0DEMO COMPANY";
        options.resize(102, ' ');
        options += "SPRINGFIELD         IL627041234";
        options.resize(136, ' ');
        options += "N";
        options.resize(254, ' ');
        options += "1";
        insert("KRONE", {options});
        std::vector<std::string> locks;
        for (int n = 130; n <= 137; ++n) locks.push_back(word(n) + std::string(48, ' '));
        insert("LOCKFILE", locks);
    }
    void TearDown() override {
        kr::recman::closeAll();
        fs::remove_all(home);
    }

    void insert(const std::string& file, const std::vector<std::string>& records) {
        std::string path = (company / file).string() + std::string(1, '\0');
        std::string data;
        ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 90), 0);
        for (const std::string& r : records) {
            std::string key(30, ' ');
            data = r;
            ASSERT_EQ(kr::recman::call(kr::recman::kOpInsert, key, 0, data, 90), 0);
        }
        std::string key(30, ' ');
        kr::recman::call(kr::recman::kOpClose, key, 0, data, 90);
    }

    // Runs a headless session; returns kr's exit status and the screen log.
    int session(const std::string& keys, std::string& log) {
        std::ofstream(home / "keys.txt") << keys << "\n";
        const std::string logPath = (home / "screen.log").string();
        fs::remove(logPath);
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("KR_PAUSE_US", "0", 1);
            const std::string kr = std::string(KR_BIN_DIR) + "/kr";
            const std::string keysPath = (home / "keys.txt").string();
            const std::string homeText = home.string();
            execl(kr.c_str(), kr.c_str(), "--home", homeText.c_str(), "--station", "S1", "--date", "03/15/24",
                  "--headless", "--keys", keysPath.c_str(), "--screen-log", logPath.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int areaByte(int n) {
        std::ifstream in(home / "stations" / "S1.area", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return n < static_cast<int>(bytes.size()) ? static_cast<unsigned char>(bytes[static_cast<std::size_t>(n)]) : -1;
    }
};

TEST_F(MenuSession, FullStartThroughSubMenuToMissingProgramAndOut) {
    std::string log;
    const int status = session("<Enter> <Enter> <Esc> <Down> <Esc> <Esc>", log);
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("K/R MAIN MENU"), std::string::npos) << log;
    EXPECT_NE(log.find("PROCESSING COMPANY: DEMO - DEMO COMPANY"), std::string::npos) << log;
    EXPECT_NE(log.find("MAINTENANCE"), std::string::npos) << log;
    EXPECT_NE(log.find("SITUATION: Can not access selection: Bank Accounts"), std::string::npos) << log;
    EXPECT_NE(log.find("CAUSE:     Unable to find program file: KRMAINT.EXE"), std::string::npos) << log;
    EXPECT_NE(log.find("on menu: MAINTENANCE."), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(work)) << "the work directory is removed when the module is left";
    EXPECT_EQ(areaByte(84), 0);
    EXPECT_EQ(areaByte(82), 0) << "Esc from the top group leaves with its parent group, 0";
}

TEST_F(MenuSession, MissingCompanyDataLeavesWithTheNotice) {
    ASSERT_EQ(kr::recman::deleteFile((company / "KRPARAMS").string()), 0);
    std::string log;
    EXPECT_EQ(session("<Esc>", log), 0) << log;
    EXPECT_NE(log.find("CAUSE:     Unable to find company data file(s) for this system"), std::string::npos) << log;
    EXPECT_NE(log.find("for company: DEMO - DEMO COMPANY"), std::string::npos) << log;
}

TEST_F(MenuSession, ConflictingLockGroupOfAnotherStationIsRefusedAndNamed) {
    // Another station runs transaction posting: it holds token 132 and its
    // holder record names user USER2 at station 2.
    std::string path = (company / "LOCKFILE").string() + std::string(1, '\0');
    std::string data;
    ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 91), 0);
    std::string key = word(133);
    ASSERT_EQ(kr::recman::call(kr::recman::kOpGetEqual, key, 0, data, 91), 0);
    std::string holder = "USER2   " + word(2) + "Transaction Posting";
    data.replace(2, holder.size(), holder);
    ASSERT_EQ(kr::recman::call(kr::recman::kOpUpdate, key, 0, data, 91), 0);
    key = word(132);
    ASSERT_EQ(kr::recman::call(kr::recman::kOpGetEqual + 200, key, 0, data, 91), 0);

    std::string log;
    EXPECT_EQ(session("<End> <Enter> <Enter> <Esc>", log), 0) << log;
    EXPECT_NE(log.find("ACCESS DENIED - Transaction Posting is currently in use by user USER2.002"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Unable to find program file: KRPEND.EXE"), std::string::npos) << "the item did not start";
}

}  // namespace
