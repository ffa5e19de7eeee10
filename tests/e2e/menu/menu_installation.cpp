// The menu sessions' installation: kr-setup, kr-db and kr run from argument
// vectors, records placed through the record manager.
#include "tests/e2e/menu/menu_installation.h"

#include "platform/recman/record_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <chrono>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kr::menutest {

// Stored low byte first, and bits above the sixteenth are dropped: 132 gives the bytes 0x84 0x00,
// and 258 gives 0x02 0x01.
std::string Word(int value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

Run RunProgram(const std::vector<std::string>& argv) {
    return testsupport::RunProgram(argv, testsupport::Collect::OutputAndErrors);
}

// KRMENU is the only program linked here; a test adds others with Install. The caller's settings
// are appended right after the two lock lines, so they fall in the same [area] section and must be
// whole lines with their own line ends.
MenuInstallation::MenuInstallation(const std::string& name, const std::string& areaSettings)
    : KrInstallation("menu", name) {
    // The directory has to exist before Install can place a link in it.
    fs::create_directories(programs());
    Install(std::string(KR_BIN_DIR) + "/KRMENU", "KRMENU");
    std::ofstream(home() + "/kr.conf", std::ios::app)
        << "\n[area]\nlock_retry_limit = 1\nlock_wait_count = 1\n" << areaSettings;
}

// create_symlink throws when the name is already taken, so each name can be installed once per
// installation, and KRMENU already is.
void MenuInstallation::Install(const std::string& path, const std::string& name) {
    fs::create_symlink(path, programs() + "/" + name);
}

void MenuInstallation::Insert(const std::string& directory, const std::string& file,
                              const std::vector<std::string>& records) {
    std::string path = directory + "/" + file + std::string(1, '\0');
    std::string data;
    // A failed assertion leaves only this function; the calling test goes on with the failure
    // recorded.
    ASSERT_EQ(recman::call(recman::kOpOpen, path, 0, data, 90), 0) << file;
    for (const std::string& r : records) {
        std::string key(30, ' ');
        data = r;
        const int status = recman::call(recman::kOpInsert, key, 0, data, 90);
        ASSERT_EQ(status, 0) << file << " " << r.size();
    }
    std::string key(30, ' ');
    recman::call(recman::kOpClose, key, 0, data, 90);
}

std::string MenuInstallation::Dump(const std::string& directory, const std::string& file) const {
    return RunProgram({std::string(KR_BIN_DIR) + "/kr-db", "dump", directory, file}).output;
}

// The environment is changed in the forked child only, so one session's settings don't reach the
// test process or a later session.
int MenuInstallation::Session(const std::string& station, const std::string& keys, std::string& log,
                              const std::vector<std::string>& environment) {
    const std::string keysPath = home() + "/" + station + ".keys";
    const std::string logPath = home() + "/" + station + ".log";
    std::ofstream(keysPath) << keys << "\n";
    // Without this, a session that fails before it writes its log could be judged by the log of an
    // earlier one on the same station.
    fs::remove(logPath);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("KR_PAUSE_US", "0", 1);
        ::setenv("KR_PROGRAM_DIR", programs().c_str(), 1);
        // putenv keeps the pointer rather than a copy; the strings stay alive in the child until
        // execl. Coming after the two setenv calls, an entry here can override them.
        for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
        const std::string kr = std::string(KR_BIN_DIR) + "/kr";
        ::execl(kr.c_str(), kr.c_str(), "--home", home().c_str(), "--station", station.c_str(), "--date", "03/15/24",
                "--headless", "--keys", keysPath.c_str(), "--screen-log", logPath.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    log = testsupport::ReadFile(logPath);
    // A normal exit gives kr's own status, or 127 if kr could not be started; death by signal 9
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int MenuInstallation::StartStation(const std::string& station, const std::string& keys) {
    return Start(station, keys, {"KR_PROGRAM_DIR=" + programs(), "KR_SIGNAL_DIR=" + home()});
}

bool MenuInstallation::AwaitSignal(const std::string& name) const {
    for (int i = 0; i < 3000; ++i) {
        if (fs::exists(home() + "/" + name + ".signal")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The -1 for an offset past the end, or for a file that can't be read, can't be mistaken for data:
// bytes are widened unsigned, so 0xFF comes back as 255. The offset must not be negative.
int MenuInstallation::AreaByte(const std::string& station, int offset) const {
    std::ifstream in(home() + "/stations/" + station + ".area", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return offset < static_cast<int>(bytes.size()) ? static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset)])
                                                   : -1;
}

}  // namespace kr::menutest
