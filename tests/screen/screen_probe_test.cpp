// The screen test program SCRPROBE run as a user runs it: headless with a key
// script, its screen log compared with a golden file, and in a real terminal
// under tmux, keys sent and the screen read back.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs argv (no shell) with `env` added to the environment; stdout and stderr
// go through files so that a large output cannot block the child.
Outcome run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    const fs::path dir = fs::temp_directory_path();
    const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(std::rand());
    const fs::path outPath = dir / ("scrprobe_out_" + tag);
    const fs::path errPath = dir / ("scrprobe_err_" + tag);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* out = std::freopen(outPath.c_str(), "w", stdout);
        std::FILE* err = std::freopen(errPath.c_str(), "w", stderr);
        if (out == nullptr || err == nullptr) ::_exit(126);
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    Outcome r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readAll(outPath);
    r.err = readAll(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return r;
}

class ProbeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("scrprobe_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ProbeFiles, HeadlessRunWritesTheGoldenScreenLog) {
    const fs::path log = dir_ / "screen.log";
    const Outcome r = run({KR_PROBE}, {"KR_KEYS=" KR_SCREEN_TESTS "/probe.keys", "KR_SCREEN_LOG=" + log.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string golden = readAll(KR_SCREEN_TESTS "/probe.golden.log");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(readAll(log), golden);
}

TEST_F(ProbeFiles, AScriptEndingDuringAKeyWaitStopsTheRunWithAClearError) {
    const fs::path keys = dir_ / "short.keys";
    std::ofstream(keys) << "<F1> <F3> \"Sm\"\n";
    const fs::path log = dir_ / "screen.log";
    const Outcome r = run({KR_PROBE}, {"KR_KEYS=" + keys.string(), "KR_SCREEN_LOG=" + log.string()});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "SCRPROBE: the key script " + keys.string() +
                         " ended while the program waits for a key (wait 5)\n");
    const std::string text = readAll(log);
    EXPECT_NE(text.find("--- SCRPROBE wait 5 ---\n"), std::string::npos);
    EXPECT_NE(text.find("    Name: Sm"), std::string::npos);
    EXPECT_EQ(text.substr(text.rfind("---")), "--- SCRPROBE: the key script " + keys.string() +
                                                  " ended while the program waits for a key (wait 5)\n");
}

// ---- the real terminal ----

class Tmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(KR_TMUX).empty()) GTEST_SKIP() << "tmux is not installed";
        socket_ = "krscreen" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override {
        if (!socket_.empty()) run(tmux({"kill-server"}));
    }

    std::vector<std::string> tmux(std::vector<std::string> args) const {
        std::vector<std::string> argv = {KR_TMUX, "-u", "-L", socket_, "-f", "/dev/null"};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    void tmuxOk(std::vector<std::string> args) const {
        const Outcome r = run(tmux(args), {"LC_ALL=C.UTF-8"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Starts SCRPROBE in a 100x30 window whose pane stays after the program ends.
    void startProbe() {
        tmuxOk({"start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";", "new-session", "-d", "-s",
                "probe", "-x", "100", "-y", "30", "-e", "LC_ALL=C.UTF-8", KR_PROBE});
        waitForScreen("SCREEN PROBE");
    }
    std::string screen(bool withColours = false) const {
        std::vector<std::string> args = {"capture-pane", "-p", "-t", "probe"};
        if (withColours) args.push_back("-e");
        return run(tmux(args), {"LC_ALL=C.UTF-8"}).out;
    }
    std::string line(int row) const {
        std::istringstream in(screen());
        std::string text;
        for (int r = 1; r <= row && std::getline(in, text); ++r) {
        }
        return text;
    }
    std::string format(const std::string& f) const {
        std::string out = run(tmux({"display-message", "-p", "-t", "probe", f}), {"LC_ALL=C.UTF-8"}).out;
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    void keys(std::vector<std::string> names) {
        std::vector<std::string> args = {"send-keys", "-t", "probe"};
        args.insert(args.end(), names.begin(), names.end());
        tmuxOk(args);
    }
    // Waits (up to a minute: the machine may be loaded) until the screen holds
    // `text` (or lacks it) and says what it holds otherwise.
    void waitForScreen(const std::string& text, bool present = true) {
        std::string shown;
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < until;) {
            shown = screen();
            if ((shown.find(text) != std::string::npos) == present) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << (present ? "never shown: " : "never gone: ") << text << "\nscreen:\n" << shown;
    }
    // Waits until row `row` reads `text` (trailing blanks are not captured).
    void waitForLine(int row, const std::string& text) {
        std::string shown;
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < until;) {
            shown = line(row);
            if (shown == text) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "row " << row << " reads \"" << shown << "\", not \"" << text << "\"";
    }
    // "status N" or "signal N" once the pane's program has ended: as tmux
    // reports it, or read from the program's process entry while tmux has
    // not collected it yet.
    std::string howItEnded(const std::string& pid) const {
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < until;) {
            if (format("#{pane_dead}") == "1") {
                if (const std::string s = format("#{pane_dead_status}"); !s.empty()) return "status " + s;
                if (const std::string s = format("#{pane_dead_signal}"); !s.empty()) return "signal " + s;
                std::istringstream stat(readAll("/proc/" + pid + "/stat"));
                std::string field;
                std::vector<std::string> fields;
                while (stat >> field) fields.push_back(field);
                if (fields.size() >= 52 && fields[2] == "Z") {  // the command has no blanks here
                    const int code = std::stoi(fields[51]);
                    return WIFSIGNALED(code) ? "signal " + std::to_string(WTERMSIG(code))
                                             : "status " + std::to_string(WEXITSTATUS(code));
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "still running";
    }

    std::string socket_;
};

TEST_F(Tmux, KeysArriveAsTheSystemsCodesAndBoxCharactersAreShown) {
    startProbe();
    EXPECT_EQ(line(3), "    ╔════════════════════════════╗");
    EXPECT_EQ(line(4), "    ║        ► ITEM ONE ◄        ║");
    EXPECT_EQ(line(5), "    ║  ↑↓→← ░▒▓ │─┌┐└┘           ║");
    EXPECT_EQ(line(6), "    ╚════════════════════════════╝");
    EXPECT_EQ(line(25).substr(0, 23), "<F3>=Input  <F4>=Save/R");
    EXPECT_EQ(format("#{alternate_on}"), "1");

    // Each key is sent alone, after the one before has been shown, so that
    // Esc-prefixed sequences cannot run into each other.
    const std::vector<std::pair<std::string, int>> cases = {
        {"F1", 128},   {"F10", 137},  {"Up", 141},   {"Down", 149},  {"Left", 144},   {"Right", 146},
        {"Home", 140}, {"End", 148},  {"PPage", 142}, {"NPage", 150}, {"IC", 151},     {"DC", 152},
        {"C-Left", 184}, {"C-Right", 185}, {"C-Home", 188}, {"M-z", 233}, {"M-q", 205}, {"M-1", 191},
        {"C-q", 17},   {"C-\\", 28},  {"C-]", 29},   {"Enter", 13},  {"BSpace", 8},   {"a", 97},
        {"F9", 136},
    };
    for (const auto& [name, code] : cases) {
        keys({name});
        waitForLine(10, "    Last key: " + std::to_string(code));
    }
    keys({"F2"});
    waitForLine(11, "    Raw key:");
    keys({"NPage"});
    waitForScreen("Raw key: 0 81");
    keys({"F2"});
    waitForLine(11, "    Raw key:");
    keys({"M-m"});
    waitForScreen("Raw key: 0 50");
    // A typed "é" reaches the raw reader as its CP437 byte.
    keys({"F2"});
    waitForLine(11, "    Raw key:");
    tmuxOk({"send-keys", "-t", "probe", "-l", "é"});
    waitForScreen("Raw key: 130");
}

TEST_F(Tmux, InputSaveRestoreColoursAndChaining) {
    startProbe();
    keys({"F3"});
    waitForScreen("Name: ABC");
    tmuxOk({"send-keys", "-t", "probe", "-l", "Smith"});
    waitForScreen("Name: Smith");
    keys({"Enter"});
    waitForScreen("Answer: [Smith] key 13");

    keys({"F4"});
    waitForScreen("SCREEN SAVED");
    waitForScreen("ITEM ONE", false);
    keys({"Enter"});
    waitForScreen("SCREEN SAVED", false);
    EXPECT_EQ(line(4), "    ║        ► ITEM ONE ◄        ║");
    EXPECT_NE(screen().find("Answer: [Smith] key 13"), std::string::npos);

    // Colours: the normal colours are light grey on blue; the title and the
    // status line are reversed, blue on light grey.
    const std::string coloured = screen(true);
    EXPECT_NE(coloured.find("\x1b[34m\x1b[47m"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\x1b[37m\x1b[44m"), std::string::npos) << coloured;

    // The next program starts on the screen this one left.
    keys({"F5"});
    waitForScreen("Chained.");
    EXPECT_EQ(line(4), "    ║        ► ITEM ONE ◄        ║");
    EXPECT_NE(screen().find("Answer: [Smith] key 13"), std::string::npos);
    keys({"F7"});
    waitForLine(10, "    Last key: 134");

    const std::string pid = format("#{pane_pid}");
    keys({"Escape"});
    EXPECT_EQ(howItEnded(pid), "status 0");
    EXPECT_EQ(format("#{alternate_on}"), "0");  // the terminal's own screen is back
}

TEST_F(Tmux, ACommandGetsTheTerminalAndTheScreenComesBackAfterIt) {
    startProbe();
    keys({"F1"});
    waitForLine(10, "    Last key: 128");
    keys({"F8"});
    waitForScreen("COMMAND RUNNING, Enter ends it");
    waitForScreen("ITEM ONE", false);  // the terminal's own screen
    EXPECT_EQ(format("#{alternate_on}"), "0");
    keys({"Enter"});
    waitForScreen("Command ended with 0");
    EXPECT_EQ(line(4), "    ║        ► ITEM ONE ◄        ║");
    EXPECT_EQ(line(10), "    Last key: 135");
    keys({"F1"});
    waitForLine(10, "    Last key: 128");
}

TEST_F(Tmux, ASmallTerminalIsToldSoAndTheScreenComesBack) {
    startProbe();
    tmuxOk({"resize-window", "-t", "probe", "-x", "70", "-y", "20"});
    waitForScreen("This screen needs a terminal of at least 80 columns and 25 rows;");
    waitForScreen("this one has 70 columns and 20 rows.");
    tmuxOk({"resize-window", "-t", "probe", "-x", "90", "-y", "26"});
    waitForScreen("ITEM ONE");
    EXPECT_EQ(line(3), "    ╔════════════════════════════╗");
    keys({"F1"});
    waitForLine(10, "    Last key: 128");
}

TEST_F(Tmux, AKilledProgramPutsTheTerminalBack) {
    startProbe();
    const std::string pid = format("#{pane_pid}");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(::kill(static_cast<pid_t>(std::stoi(pid)), SIGTERM), 0);
    EXPECT_EQ(howItEnded(pid), "signal 15");
    EXPECT_EQ(format("#{alternate_on}"), "0");  // the terminal's own screen is back
}

}  // namespace
