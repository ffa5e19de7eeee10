// Listing sessions from the menu on an installation made by kr-setup: the
// listing item leads to a test program in place of report selection, which
// writes the hand-over and opens the disk output, then KRMLTLST prints the
// listing and the shell program shows it through the viewer before the
// menu comes back.
#include "platform/recman/operations.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/values/mbf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace rm = kr::recman;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

int runProgram(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string bin(const char* name) { return std::string(KR_BIN_DIR) + "/" + name; }

class ListingSession : public ::testing::Test {
protected:
    fs::path home, company;

    void SetUp() override {
        home = fs::temp_directory_path() / ("kr_e2e_lists_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        ASSERT_EQ(runProgram({bin("kr-setup"), "--home", home.string()}), 0);
        company = home / "drive_c" / "SUITE" / "DEMO";
        const fs::path programs = home / "programs";
        fs::create_directories(programs);
        for (const char* p : {"KRMENU", "KRSHELL", "KRMLTLST"}) fs::create_symlink(bin(p), programs / p);
        fs::create_symlink(KR_LAUNCHER, programs / "KRRPTMNT");
        std::string settings = readAll(home / "kr.conf");
        const std::size_t at = settings.find("program_directory = ");
        ASSERT_NE(at, std::string::npos);
        settings.replace(at, settings.find('\n', at) - at, "program_directory = " + programs.string());
        std::ofstream(home / "kr.conf", std::ios::trunc) << settings;
    }
    void TearDown() override {
        rm::closeAll();
        fs::remove_all(home);
    }

    void insert(const std::string& name, const std::vector<std::string>& records) {
        std::string path = (company / name).string() + std::string(1, '\0'), data;
        ASSERT_EQ(rm::call(rm::kOpOpen, path, 0, data, 90), 0);
        for (const std::string& r : records) {
            std::string key(30, ' ');
            data = r;
            ASSERT_EQ(rm::call(rm::kOpInsert, key, 0, data, 90), 0);
        }
        std::string key(30, ' ');
        rm::call(rm::kOpClose, key, 0, data, 90);
    }

    std::string session(const std::string& handOver, const std::string& keys) {
        std::ofstream(home / "handover.txt") << handOver;
        const fs::path keysPath = home / "keys.txt", logPath = home / "screen.log";
        std::ofstream(keysPath) << keys << "\n";
        runProgram({bin("kr"), "--home", home.string(), "--date", "03/15/24", "--headless", "--keys",
                    keysPath.string(), "--screen-log", logPath.string()},
                   {{"KR_PAUSE_US", "0"}});
        return readAll(logPath);
    }
};

// From the top menu: REPORTS AND LISTINGS, then its first item.
const std::string kListingItem = "<Down> <Down> <Down> <Down> <Down> <Enter> <Enter>";

TEST_F(ListingSession, CashAccountListingIsShownThroughTheViewerAndTheMenuComesBack) {
    insert("KRACCNT", {pad("10000001FIRST NATIONAL CHECKING", 38) + "022924" + kr::rt::encodeMbfDouble(15234.56) + "   ",
                       pad("10000002PAYROLL ACCOUNT", 38) + "      " + kr::rt::encodeMbfDouble(0) + "   "});
    const std::string log = session("listing 1\nsequence 1\nkey 0\ntitle CASH ACCOUNT LISTING\nrange1 6,1,8\n",
                                    kListingItem + " <Esc> <Esc> <Esc> <Esc>");
    EXPECT_NE(log.find("CASH ACCOUNT LISTING"), std::string::npos) << log;
    EXPECT_NE(log.find("1000-0001      FIRST NATIONAL CHECKING             02/29/24           15,234.56"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("LISTED:                     2"), std::string::npos);
    EXPECT_NE(log.find("REPORTS AND LISTINGS"), std::string::npos);
}

TEST_F(ListingSession, EmptyFileSaysNoRecordsAndGoesBackToTheMenu) {
    const std::string log = session("listing 2\nsequence 1\nkey 0\ntitle DISTRIBUTION TYPE LISTING\nrange1 3,1,2\n",
                                    kListingItem + " <Esc> <Esc> <Esc>");
    EXPECT_EQ(log.find("TOTAL LISTED"), std::string::npos);
    EXPECT_EQ(log.find("SXVIEW"), std::string::npos);
    EXPECT_NE(log.find("REPORTS AND LISTINGS"), std::string::npos);
}

}  // namespace
